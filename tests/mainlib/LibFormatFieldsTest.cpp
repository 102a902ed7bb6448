// The format pass that print commands run through Calcform before they are forwarded,
// with the recording Calcform stub: it answers each cell as "[caption]value".
#include "tests/mainlib/MainLibraryFixture.h"

#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvOldTune.h"
#include "platform/Cp1251Codec.h"
#include "tests/support/TestHome.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

// Sends print commands to the main library and compares the table that reaches the print plug-in
// with the one put in. On the way the library opens Calcform's encoder, loads the barcode variant,
// asks for the formats, offers the data cells one by one and closes the encoder. The tests follow
// this through the stubs' journals, for tables given as text, as a file or on the clipboard. Two
// tests put the real Calcform in place to check actual price and barcode texts.
const char *const kMemPrint = "PrintPriceLabelsIzTxtMSWordMemLast";

} // namespace

// Helpers over the journals of the stubs. A journal grows with each command while its stub stays
// loaded, so tests that print repeatedly look at the last entries.
class LibFormatFieldsTest : public MainLibraryTest
{
protected:
    // The names of Calcform's commands in the order they came.
    QStringList CalcformCommands() const
    {
        QStringList names;
        for (const TStubCall &call : Commands(kCalcformFile))
            names.append(QString::fromUtf8(call.First));
        return names;
    }

    // One entry for each cell offered, in the order of the calls; the last is the right-hand cell
    // of the bottom row.
    QList<TStubCall> CellCalls() const
    {
        QList<TStubCall> cells;
        for (const TStubCall &call : Commands(kCalcformFile)) {
            if (call.First == "GetFieldOfFormat")
                cells.append(call);
        }
        return cells;
    }

    // Reads the plug-in's latest command and needs at least one in the journal, so the print
    // command is asserted first.
    QString SentTable(const char *plugin = kDocbridgeFile) const
    {
        return Value(Commands(plugin).last().Second, "tableTxt");
    }
};

TEST_F(LibFormatFieldsTest, MemoryPrintFormatsEveryCellByItsCaption)
{
    // The last row lacks its last cell: it is offered empty and cannot be written.
    const QString table = QString::fromUtf8("NAME\tFIELD1\tFIELD2\n+\tЦена\tКод\r+\t10\t460\r\n2\t5");
    // The table mixes "\n", "\r" and "\r\n". Each counts as one line end and leaves as "\r\n". The
    // field names and captions pass unchanged; formatting starts at the third line and includes
    // the mark column, whose caption is "+".
    ASSERT_EQ(Command(kMemPrint, Params({ { "tableTxt", table }, { "shtrih", "0" } })).Number, 1);
    EXPECT_EQ(SentTable(),
              QString::fromUtf8("NAME\tFIELD1\tFIELD2\r\n+\tЦена\tКод\r\n"
                                "[+]+\t[Цена]10\t[Код]460\r\n[+]2\t[Цена]5\r\n"));
    QStringList expected = { "CreateEAN13", "LoadDefaultEAN13", "GetFormatsCNN" };
    // Two data rows of three columns make six calls, the missing last cell included.
    for (int cell = 0; cell < 6; ++cell)
        expected.append("GetFieldOfFormat");
    expected.append("DestroyEAN13");
    // The order matters to the check that follows: index 1 is "LoadDefaultEAN13", the command that
    // carries the barcode variant.
    EXPECT_EQ(CalcformCommands(), expected);
    // The memory variant passes a barcode variant of 0 as it is.
    EXPECT_EQ(Value(Commands(kCalcformFile)[1].Second, "value"), "0");
    // The cell absent from the short row was offered under its caption with an empty value, yet
    // the row sent above still ends after "[Цена]5".
    const QList<TStubCall> cells = CellCalls();
    EXPECT_EQ(Value(cells.last().Second, "field"), QString::fromUtf8("Код"));
    EXPECT_EQ(Value(cells.last().Second, "value"), "");
    EXPECT_EQ(Value(cells.last().Second, "formats"), "");
}

TEST_F(LibFormatFieldsTest, FormatsTextLosesTheLineBreaksAtItsEndsOnly)
{
    const QString table = QStringLiteral("NAME\tA\r\n+\ta\r\n+\t1\r\n");
    // In the first case the line break and tab at the front go, while the closing "\r\n " stays
    // because a space ends it. A text of nothing but a line break becomes empty. With a result of
    // "0" the value is not used at all.
    struct
    {
        const char *Result;
        const char *Value;
        const char *Formats;
    } const cases[] = {
        { "-1", "\r\n\tPrice=0.00\r\nEAN=ean\r\n ", "Price=0.00\r\nEAN=ean\r\n " },
        { "-1", "\r\n", "" },
        { "0", "Price=0.00", "" },
    };
    for (const auto &c : cases) {
        // Set before the print, since the formats are fetched during it; each round replaces the
        // answer of the round before.
        StubAnswer(kCalcformFile, "GetFormatsCNN", 1,
                   Params({ { "result", c.Result }, { "value", QString::fromUtf8(c.Value) } }).constData());
        ASSERT_EQ(Command(kMemPrint, Params({ { "tableTxt", table } })).Number, 1);
        const QList<TStubCall> cells = CellCalls();
        ASSERT_FALSE(cells.isEmpty());
        EXPECT_EQ(Value(cells.last().Second, "formats"), QString::fromUtf8(c.Formats)) << c.Value;
        EXPECT_EQ(SentTable(), QStringLiteral("NAME\tA\r\n+\ta\r\n[+]+\t[a]1\r\n"));
    }
}

TEST_F(LibFormatFieldsTest, ColumnsWithoutCaptionAndCellsWithoutAnswerKeepTheirText)
{
    ASSERT_EQ(Command(kMemPrint, Params({ { "tableTxt", "NAME\tA\tB\r\n+\ta\r\n+\t1\t2\r\n" } })).Number, 1);
    // Column B has a field name but no caption, so its "2" goes out as it came, while the mark and
    // column A are formatted.
    EXPECT_EQ(SentTable(), QStringLiteral("NAME\tA\tB\r\n+\ta\r\n[+]+\t[a]1\t2\r\n"));

    // An answer of 0 with no "result" key: the cell's own text stays and the text under "value" is
    // not taken.
    StubAnswer(kCalcformFile, "GetFieldOfFormat", 0, Params({ { "value", "no result key" } }).constData());
    ASSERT_EQ(Command(kMemPrint, Params({ { "tableTxt", "NAME\tA\r\n+\ta\r\n+\t1\r\n" } })).Number, 1);
    EXPECT_EQ(SentTable(), QStringLiteral("NAME\tA\r\n+\ta\r\n+\t1\r\n"));
}

TEST_F(LibFormatFieldsTest, TableWithoutMarkColumnGetsOneFormattedLikeTheRest)
{
    // The first line does not begin with NAME, so "a" and "b" are an ordinary row here, not
    // captions. Both data rows receive the mark "+", which is then formatted to "[+]+" like other
    // cells.
    ASSERT_EQ(Command(kMemPrint, Params({ { "tableTxt", "A\tB\r\na\tb\r\n1\t2\r\n" } })).Number, 1);
    // The old first line becomes the captions, under a new line of field names.
    EXPECT_EQ(SentTable(), QStringLiteral("NAME\tA\tB\r\n+\tA\tB\r\n[+]+\t[A]a\t[B]b\r\n[+]+\t[A]1\t[B]2\r\n"));
}

TEST_F(LibFormatFieldsTest, EmptyTableAsksNothingOfCalcformAndShortTableOnlyOpensTheEncoder)
{
    ASSERT_EQ(Command(kMemPrint, Params({ { "tableTxt", "" } })).Number, 1);
    // With no text there is nothing to format, so Calcform is not even loaded. The print command
    // is still forwarded, with its table key present but empty.
    EXPECT_FALSE(StubLoaded(kCalcformFile));
    EXPECT_EQ(SentTable(), "");
    EXPECT_TRUE(HasKey(Commands(kDocbridgeFile).last().Second, "tableTxt"));

    ASSERT_EQ(Command(kMemPrint, Params({ { "tableTxt", "NAME\tA\r\n+\ta\r\n" } })).Number, 1);
    // Field names and captions without a data row: the formats are asked for, but no cell is
    // offered.
    EXPECT_EQ(CalcformCommands(), QStringList({ "CreateEAN13", "LoadDefaultEAN13", "GetFormatsCNN", "DestroyEAN13" }));
}

TEST_F(LibFormatFieldsTest, FilePrintFormatsACopyAndLeavesTheCallersFile)
{
    const QString file = TestHomePath("Таблица.txt");
    // Table files hold Windows-1251 text, while the command's parameters are UTF-8.
    const QByteArray original = EncodeCp1251(QString::fromUtf8("NAME\tA\r\n+\tЦена\r\n+\t1,5\r\n"));
    WriteFile(file, original);
    ASSERT_EQ(
        Command("PrintPriceLabelsIzTxtMSExcelFileLast", Params({ { "fileNameTxt", file }, { "shtrih", "1" } })).Number,
        1);
    EXPECT_EQ(ReadFile(file), original);
    // The stub recorded the path and the content while it was called. The content has to come from
    // there, as the copy no longer exists when the command returns.
    const QList<TStubCall> tables = TableFiles(kSheetbridgeFile);
    ASSERT_EQ(tables.size(), 1);
    const QString copy = QString::fromUtf8(tables[0].First);
    EXPECT_EQ(Value(Commands(kSheetbridgeFile).last().Second, "fileNameTxt"), copy);
    EXPECT_NE(copy, file);
    EXPECT_TRUE(copy.startsWith(SettingsFolder() + "/")) << copy.toStdString();
    // The copy keeps the caller's file name, so it needs a folder of its own, which is removed
    // with it.
    EXPECT_EQ(QFileInfo(copy).fileName(), QFileInfo(file).fileName());
    EXPECT_EQ(DecodeCp1251(tables[0].Second), QString::fromUtf8("NAME\tA\r\n+\tЦена\r\n[+]+\t[Цена]1,5\r\n"));
    // Gone with the command, folder and all.
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(copy).absolutePath()));
    EXPECT_EQ(CalcformCommands().last(), "DestroyEAN13");
}

// The caller prints the same file twice with the real Calcform: the second print gets
// what the first got, and the file is never touched.
TEST_F(LibFormatFieldsTest, SecondFilePrintOfTheSameFileGetsTheSameTable)
{
    // Put in place before the first command, as a plug-in once loaded stays loaded. The print
    // plug-in remains a stub, so its journal still shows the table.
    PutRealPlugin(kCalcformFile);
    // By this format 1234,5 becomes "1 234,50" and 7 becomes "7,00". The goods and mark columns
    // have no format and keep their text.
    WriteFile(FormatsFile(), EncodeCp1251(QString::fromUtf8("<Цена> := [# ###][,][00];\r\n")));
    const QString file = TestHomePath("prices.txt");
    // No mark column and bare line feeds, as a caller's own file may be.
    const QByteArray original = EncodeCp1251(QString::fromUtf8("Товар\tЦена\nЧай\t1234,5\nКофе\t7\n"));
    WriteFile(file, original);
    for (int print = 0; print < 2; ++print) {
        ASSERT_EQ(Command("PrintPriceLabelsIzTxtMSWordFileLast", Params({ { "fileNameTxt", file }, { "shtrih", "2" } }))
                      .Number,
                  1);
        EXPECT_EQ(ReadFile(file), original) << print;
    }
    const QList<TStubCall> tables = TableFiles(kDocbridgeFile);
    ASSERT_EQ(tables.size(), 2);
    EXPECT_EQ(DecodeCp1251(tables[0].Second),
              QString::fromUtf8("NAME\tТовар\tЦена\r\n+\tТовар\tЦена\r\n+\tЧай\t1 234,50\r\n+\tКофе\t7,00\r\n"));
    // Compared as raw bytes. Had the first print written its result into the caller's file, the
    // second would have started from "1 234,50".
    EXPECT_EQ(tables[1].Second, tables[0].Second);
    EXPECT_TRUE(BoxTextsAfterDelay().isEmpty());
}

TEST_F(LibFormatFieldsTest, FilePrintTakesTheBarcodeVariantFromTheSettingsBelowOne)
{
    const QString file = DefaultTableTextFile();
    struct
    {
        const char *Shtrih;
        int Setting; // 0: not set
        // Values below 1, an empty one included, fall back to the setting, and to 2 when no
        // setting is stored. A value of 1 wins over a stored 2.
        const char *Sent;
    } const cases[] = { { "0", 0, "2" }, { "", 0, "2" }, { "-3", 1, "1" }, { "0", 1, "1" }, { "1", 2, "1" } };
    for (const auto &c : cases) {
        WriteSettingInt(TxtEan13FontVariant(), c.Setting);
        // Removes the key for the "not set" cases; otherwise the 0 just written would count as a
        // stored value.
        if (!c.Setting)
            TOvOldTune(nullptr, SettingsIniFile()).DeleteKey(TxtEan13FontVariant());
        WriteFile(file, "NAME\tA\r\n+\ta\r\n+\t1\r\n");
        // An empty file name means the data folder's default table file.
        ASSERT_EQ(
            Command("PrintPriceLabelsIzTxtMSWordFileLast", Params({ { "fileNameTxt", "" }, { "shtrih", c.Shtrih } }))
                .Number,
            1);
        // One data row of two columns makes six commands: create, load, formats, two cells,
        // destroy. The fifth from the end is therefore "LoadDefaultEAN13", also in later rounds,
        // when the journal already holds earlier prints.
        EXPECT_EQ(Value(Commands(kCalcformFile)[Commands(kCalcformFile).size() - 5].Second, "value"), c.Sent)
            << c.Shtrih << " " << c.Setting;
        EXPECT_EQ(QFileInfo(QString::fromUtf8(TableFiles(kDocbridgeFile).last().First)).fileName(), "ornavik_doc.txt");
        EXPECT_EQ(TableFiles(kDocbridgeFile).last().Second, "NAME\tA\r\n+\ta\r\n[+]+\t[a]1\r\n");
        // Written afresh in each round, yet checked here too: the default table file is treated
        // like a caller's file and only its copy is formatted.
        EXPECT_EQ(ReadFile(file), "NAME\tA\r\n+\ta\r\n+\t1\r\n");
    }
}

TEST_F(LibFormatFieldsTest, UnreadableTableFileStopsThePassBeforeTheEncoderCloses)
{
    EXPECT_EQ(
        Command("PrintPriceLabelsIzTxtMSWordFileLast", Params({ { "fileNameTxt", TestHomePath("gone.txt") } })).Number,
        0);
    // The encoder is opened before the file is read, so these two commands are there although the
    // file is missing. No formats are asked for and nothing is printed.
    EXPECT_EQ(CalcformCommands(), QStringList({ "CreateEAN13", "LoadDefaultEAN13" }));
    EXPECT_TRUE(Commands(kDocbridgeFile).isEmpty());
}

TEST_F(LibFormatFieldsTest, ClipboardPrintFormatsTheClipboardText)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("NAME\tA\r\n+\ta\r\n+\t1"));
    ASSERT_EQ(Command("PrintPriceLabelsIzTxtMSWordClipboardLast", Params({})).Number, 1);
    // The formatted table replaces the text on the clipboard and gains the line end its last row
    // lacked.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("NAME\tA\r\n+\ta\r\n[+]+\t[a]1\r\n"));
    EXPECT_EQ(Value(Commands(kDocbridgeFile).last().Second, "enf"), "0");
}

TEST_F(LibFormatFieldsTest, WithoutCalcformTheTablePrintsUnformatted)
{
    UseStubs({ kDocbridgeFile });
    // A missing Calcform does not fail the print: the answer is still 1, and the loss is told in a
    // box afterwards.
    ASSERT_EQ(Command(kMemPrint, Params({ { "tableTxt", "A\tB\na\tb\n1\t2" } })).Number, 1);
    // Only the load's normalising: line ends and the mark column.
    EXPECT_EQ(SentTable(), QStringLiteral("NAME\tA\tB\r\n+\tA\tB\r\n+\ta\tb\r\n+\t1\t2\r\n"));
    EXPECT_EQ(BoxTextsAfterDelay(), QStringList { MissingPluginReport(kCalcformFile) });
}

TEST_F(LibFormatFieldsTest, RealCalcformFormatsPriceAndBarcodeColumns)
{
    PutRealPlugin(kCalcformFile);
    WriteFile(FormatsFile(),
              EncodeCp1251(QString::fromUtf8("<Цена> := [# ###][,][00];\r\n\r\n"
                                             "<Штрихкод> := EAN13(12+1)[000000000000];\r\n")));
    const QString table = QString::fromUtf8("NAME\tFIELD1\tFIELD2\tFIELD3\r\n+\tТовар\tЦена\tШтрихкод\r\n"
                                            "+\tЧай\t1234,5\t400638133393\r\n2\tКофе\t7\t\r\n");
    struct
    {
        // The same twelve digits give a different text for each barcode variant, so the variant
        // has to reach the encoder before the cells are formatted.
        const char *Shtrih;
        const char *Barcode;
    } const cases[] = { { "2", "%`@63HA|SSSYSq" }, { "1", "%|0@63HA|SSSYSQ|" } };
    for (const auto &c : cases) {
        ASSERT_EQ(Command(kMemPrint, Params({ { "tableTxt", table }, { "shtrih", c.Shtrih } })).Number, 1);
        // The barcode texts contain "%" themselves. They are put in by a single arg() call, which
        // replaces the %1 of the template and does not look into the inserted text. The empty
        // barcode cell of the second row stays empty.
        EXPECT_EQ(SentTable(),
                  QString::fromUtf8("NAME\tFIELD1\tFIELD2\tFIELD3\r\n+\tТовар\tЦена\tШтрихкод\r\n"
                                    "+\tЧай\t1 234,50\t%1\r\n2\tКофе\t7,00\t\r\n")
                      .arg(QString::fromLatin1(c.Barcode)))
            << c.Shtrih;
    }
    EXPECT_TRUE(BoxTextsAfterDelay().isEmpty());
}
