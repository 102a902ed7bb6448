// The real Sheetbridge.so, called as the main library calls it: its windows and message
// boxes are its own, so the test watches them come up and answers them as a user would.
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvOldTune.h"
#include "platform/office/OfficeConvert.h"
#include "platform/office/XlsxWorkbook.h"
#include "tests/office/ShownTagDocuments.h"
#include "tests/support/DesktopOpenings.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/OfficeProcesses.h"
#include "tests/support/OoxmlFixtures.h"
#include "tests/support/PluginModule.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const QString ShippedTemplate = QString::fromUtf8(ORNAVIK_DATA_DIR "/CNN/Ценник.xlsx");

// The module is a plain member, so each test loads its own copy of the fixture's state and checks
// at the end that no office process is left.
class SheetbridgeModuleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ClearTestDataFolders();
        ASSERT_NE(FModule.InputOutputStr, nullptr);
        FModule.SyncApp(0);
    }
    void TearDown() override
    {
        // The environment belongs to the process: without this, the tests after the one that sets
        // the variable would run without an office too.
        unsetenv("ORNAVIK_OFFICE_PROGRAM");
        EXPECT_TRUE(ProcessesNaming(TestHomePath(".local")).isEmpty()) << "an office of ours outlived its command";
    }

    // The marked rows make three tags: the first row twice, the unmarked one none.
    TPluginAnswer Print(const QString &templateFile, const QString &output,
                        const QString &table = "NAME\tFIELD1\tFIELD2\tFIELD3\tFIELD4\r\n"
                                               "NAME\tТовар\tЦена\tАртикул\tСтрана\r\n"
                                               "2\tЧай\t10,00\t101\tИндия\r\n\tКофе\t20,00\t102\tБразилия\r\n"
                                               "+\tСок\t30,00\t103\tРоссия\r\n")
    {
        // The first two lines of the table carry the field keys and their captions. In the rows
        // after them the first cell is the mark: "2" asks for two tags, "+" for one, an empty cell
        // for none.
        return FModule.Print("PrintPriceLabelsIzTxtMSExcelMemLast", table, output, templateFile);
    }

    TPluginModule FModule { "Sheetbridge.so" };
};

TEST_F(SheetbridgeModuleTest, AMemoryPrintWithTheShippedTemplateLandsAtTheTagDocumentAndOpensThere)
{
    WriteSettingInt(TxtPrintDialogPause(), 1);
    WriteSettingInt(TxtPrinterOutput(), 0);
    const QString templateFile = TemplateFolder() + QString::fromUtf8("/Ценник.xlsx");
    ASSERT_TRUE(QFile::copy(ShippedTemplate, templateFile));
    const QString output = TagDocumentFile(".xlsx");
    // Stands before the print so that it is in place when the module asks the desktop to open the
    // result.
    TOpenedDocuments desktop;
    TPluginAnswer answer;
    const QStringList boxes = AnsweringBoxes([&] { answer = Print(templateFile, output); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("; ").toStdString();
    EXPECT_EQ(answer.Code, 1);
    // A print gives its outcome by the code alone. The commands that return a value are the ones
    // that fill an answer.
    EXPECT_FALSE(answer.Answered);
    EXPECT_EQ(desktop.Opened, QList<QUrl> { QUrl::fromLocalFile(output) });

    TXlsxWorkbook book;
    ASSERT_TRUE(book.Open(output));
    TXlsxSheet &sheet = *book.Sheet(0);
    // The sheet has room for four tags and the table makes three, so the fourth label exists but
    // must be blank.
    const char *const goods[] = { "Чай", "Чай", "Сок", "" };
    for (int label = 0; label < 4; ++label) {
        int index = -1;
        TCellRange range;
        // Each label's place is read from its defined name, cell_0 to cell_3, so the check does
        // not depend on the layout's row and column numbers.
        ASSERT_TRUE(book.DefinedNameRange(QString("cell_%1").arg(label), &index, &range)) << label;
        // The first row of a label holds the firm's name and the third the goods' name. The unused
        // label must have lost both, or its markers would be printed.
        EXPECT_EQ(sheet.CellText(range.Top + 2, range.Left), QString::fromUtf8(goods[label])) << label;
        EXPECT_EQ(sheet.CellText(range.Top, range.Left), label < 3 ? "ООО Ромашка" : "") << label;
    }
    EXPECT_EQ(sheet.HeaderFooterSection(0), "ООО Ромашка");
    // The module's windows must be destroyed and not just hidden, since a hidden top-level widget
    // is listed here too.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

TEST_F(SheetbridgeModuleTest, TagsAnOfficeShowsAreToldAndLeftAsTheyWereAndAStaleLockOfOursIsNoHindrance)
{
    WriteSettingInt(TxtPrintDialogPause(), 1);
    WriteSettingInt(TxtPrinterOutput(), 0);
    const QString templateFile = TemplateFolder() + QString::fromUtf8("/Ценник.xlsx");
    ASSERT_TRUE(QFile::copy(ShippedTemplate, templateFile));
    // The user's own office shows the workbook of the last print: a new one would go
    // unseen behind its window. Nothing is written, opened or offered.
    ExpectShownTagDocumentsLeftAlone({ TagDocumentFile(".xlsx"), TagDocumentFile(".xls") },
                                     [&](const QString &output) { return Print(templateFile, output).Code; });

    // Left by an office of ours that is no longer running: removed, and the print runs.
    const QString output = TagDocumentFile(".xlsx");
    // The lock names a profile under the folder of the module's own offices. That path is what
    // sets it apart from the user's lock in the first half of the test.
    ASSERT_TRUE(WriteShownTagDocument(output, OfficeProfilesFolder() + "/7"));
    TOpenedDocuments desktop;
    TPluginAnswer answer;
    const QStringList boxes = AnsweringBoxes([&] { answer = Print(templateFile, output); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("; ").toStdString();
    EXPECT_EQ(answer.Code, 1);
    EXPECT_EQ(desktop.Opened, QList<QUrl> { QUrl::fromLocalFile(output) });
    TXlsxWorkbook book;
    // The earlier content was plain text and no workbook, so a file that opens proves the print
    // replaced it.
    EXPECT_TRUE(book.Open(output));
    EXPECT_FALSE(QFile::exists(OfficeLockOf(output)));
}

TEST(ShippedSheetTemplate, HoldsTheEditorsDefaultsAndTheFieldsInMergedCells)
{
    TXlsxWorkbook book;
    ASSERT_TRUE(book.Open(ShippedTemplate));
    int index = -1;
    TCellRange label;
    ASSERT_TRUE(book.DefinedNameRange("cell_0", &index, &label));
    EXPECT_EQ(index, 0);
    // The range has to agree with the numbers below: column B and row 2 are left 2 and top 2, B to
    // U is 20 columns, and rows 2 to 11 are 10.
    EXPECT_EQ(label.ToString(), "B2:U11");
    const std::pair<const char *, double> properties[] = { { "cell_left", 2 },      { "cell_top", 2 },
                                                           { "cell_width", 20 },    { "cell_height", 10 },
                                                           { "cell_delta_hor", 1 }, { "cell_delta_ver", 1 } };
    for (const auto &[name, value] : properties)
        EXPECT_EQ(book.CustomNumber(name), value) << name;
    TXlsxSheet &sheet = *book.Sheet(0);
    EXPECT_EQ(sheet.SheetFormat().BaseColumnWidth, 1);
    EXPECT_EQ(sheet.SheetFormat().DefaultRowHeight, 8);
    QStringList fields;
    for (const TCellRange &merge : sheet.Merges()) {
        // Both corners are tested, because a merge that starts inside the label could still run
        // over its edge.
        EXPECT_TRUE(label.Contains(merge.Top, merge.Left) && label.Contains(merge.Bottom, merge.Right));
        fields.append(sheet.CellText(merge.Top, merge.Left));
    }
    // Sorted so that the order in which the file lists its merged cells does not matter.
    fields.sort();
    EXPECT_EQ(fields, QStringList({ "###f&", "<Артикул>", "<Страна>", "<Товар>", "<Цена>" }));
}

TEST_F(SheetbridgeModuleTest, ACaptionLineAloneClosesTheWindowAboutThreeSecondsAfterItOpenedAndNothingOpens)
{
    const QString templateFile = TemplateFolder() + QString::fromUtf8("/Ценник.xlsx");
    ASSERT_TRUE(QFile::copy(ShippedTemplate, templateFile));
    const QString output = TagDocumentFile(".xlsx");
    TOpenedDocuments desktop;
    // The clock covers the whole command, since the call returns after the window has closed. The
    // bounds leave some slack below three seconds and more above for a slow machine.
    QElapsedTimer clock;
    clock.start();
    TPluginAnswer answer;
    const QStringList boxes =
        AnsweringBoxes([&] { answer = Print(templateFile, output, "NAME\tFIELD1\r\nNAME\tТовар\r\n\tЧай\r\n"); });
    EXPECT_GE(clock.elapsed(), 2700);
    EXPECT_LT(clock.elapsed(), 6000);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("; ").toStdString();
    // The one row has an empty mark, so there is nothing to print: the code is 0, no box comes up
    // and no output file is made.
    EXPECT_EQ(answer.Code, 0);
    EXPECT_TRUE(desktop.Opened.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(output));
}

TEST_F(SheetbridgeModuleTest, WithoutAnOfficeAnOldWorkbookGetsTheInstallMessageAndTheHostLivesOn)
{
    const QString old = TestHomePath("old.xls");
    // Opening the temporary QFile for writing creates an empty file, and its destructor closes it
    // at the end of the statement. The name's suffix makes it an old workbook.
    QFile(old).open(QIODevice::WriteOnly);
    // Points to a program that does not exist, and is set before the first command so that the
    // module finds no office when it looks for one.
    setenv("ORNAVIK_OFFICE_PROGRAM", QFile::encodeName(TestHomePath("no-office")).constData(), 1);
    TPluginAnswer answer;
    EXPECT_EQ(AnsweringBoxes([&] { answer = Print(old, TestHomePath("Documents/x.xls")); }),
              QStringList { TxtAttention() + ": " + TxtNeedExcel97() });
    EXPECT_EQ(answer.Code, 0);
    // Reading a template's markers needs the office too, and answers nothing without it.
    const TPluginAnswer fields = FModule.Command("GetFieldsLabelTemplateMSExcelLast", { { "fileName", old } });
    // The two commands differ without an office: the print fails with 0 and a box, while reading
    // markers answers 1 with an empty result.
    EXPECT_EQ(fields.Code, 1);
    EXPECT_EQ(fields.Key("result"), "");
}

TEST_F(SheetbridgeModuleTest, TemplatesOfAFolderAreItsWorkbooksByName)
{
    const QString folder = TestHomePath("tags");
    // A folder with a workbook's name, which must not be listed. mkpath makes the parent folder
    // along with it.
    QDir().mkpath(folder + "/e.xlsx");
    // The suffix is matched without regard to case, so "a.XLS" and "d.Xlsx" count, while .xlsm and
    // .docx do not. The files are created out of order to show that the list is sorted.
    for (const char *name : { "b.xlsx", "a.XLS", "c.xlsm", "d.Xlsx", "f.docx" })
        QFile(folder + "/" + name).open(QIODevice::WriteOnly);
    struct Case
    {
        const char *Command;
        QString Source;
        int Code;
        QString Result;
    };
    // The second case changes two things at once, the case of the command's name and trailing
    // slashes on the folder. A folder that does not exist is an empty list with code 1; an empty
    // source is refused with 0.
    const Case cases[] = {
        { "GetListLabelTemplateLast", folder, 1, "a.XLS\nb.xlsx\nd.Xlsx" },
        { "getlistlabeltemplatelast", folder + "///", 1, "a.XLS\nb.xlsx\nd.Xlsx" },
        { "GetListLabelTemplateLast", TestHomePath("no-such-folder"), 1, "" },
        { "GetListLabelTemplateLast", "", 0, "" },
    };
    for (const Case &c : cases) {
        const TPluginAnswer answer = FModule.Command(c.Command, { { "source", c.Source } });
        EXPECT_EQ(answer.Code, c.Code) << c.Command << " " << c.Source.toStdString();
        // Even the refused empty source gets an answer. This is what tells a known command that
        // failed from an unknown one, which also returns 0 but answers nothing.
        EXPECT_TRUE(answer.Answered) << c.Command;
        EXPECT_EQ(answer.Key("result"), c.Result) << c.Command << " " << c.Source.toStdString();
    }
    // There is no such command here, though the main library sends it.
    const TPluginAnswer edit = FModule.Command("EditLabelTemplateMSExcelLast", { { "fileName", folder + "/b.xlsx" } });
    EXPECT_EQ(edit.Code, 0);
    EXPECT_FALSE(edit.Answered);
}

// A workbook whose label B2:C3 holds the cell texts, row by row; none without label.
bool WriteLabel(const QString &path, const QStringList &texts, bool named = true)
{
    OoxmlFixture::TXlsx book;
    const char *const cells[] = { "B2", "C2", "B3", "C3" };
    QString rows;
    for (int i = 0; i < texts.size(); ++i) {
        // Escaped because the texts contain "<" and ">": "<Цена>" put in as it stands would be
        // read as an XML element and break the file.
        book.Strings.append("<t>" + texts[i].toHtmlEscaped() + "</t>");
        // The same i picks the cell and the string just appended: the second text goes to C2 with
        // the index 1.
        rows += QString("<c r=\"%1\" t=\"s\"><v>%2</v></c>").arg(cells[i]).arg(i);
    }
    book.SheetData = "<row r=\"2\">" + rows + "</row>";
    // Without the name the cells are the same, but nothing marks them as a label.
    if (named)
        book.DefinedNames = "<definedName name=\"cell_0\">'Лист1'!$B$2:$C$3</definedName>";
    return OoxmlFixture::WriteXlsx(path, book);
}

TEST_F(SheetbridgeModuleTest, TheMarkersOfATemplateComeFromItsLabelInEitherFormat)
{
    const QString old = TestHomePath("shipped.xls");
    TOfficeConvert office(TestHomePath("convert"));
    // The .xls is made from the shipped template itself, so both formats must give the same
    // markers in the same order.
    ASSERT_TRUE(office.Convert(ShippedTemplate, old)) << office.LastError().toStdString();
    struct Case
    {
        const char *Name;
        QString File;
        int Code;
        QString Markers;
    };
    // The result is a list of markers, each ended by a semicolon. Words around a marker are
    // dropped, and a "<" that is not closed yields nothing. A workbook without a label gives 0,
    // but a missing file gives 1 with an empty result.
    const Case cases[] = {
        { "the shipped label", ShippedTemplate, 1, "<Товар>;<Артикул>;<Страна>;<Цена>;" },
        { "its .xls", old, 1, "<Товар>;<Артикул>;<Страна>;<Цена>;" },
        { "one marker between words", TestHomePath("between.xlsx"), 1, "<Цена>;" },
        { "a lone \"<\" before any marker", TestHomePath("open.xlsx"), 1, "" },
        { "no label", TestHomePath("nolabel.xlsx"), 0, "" },
        { "no such file", TestHomePath("none.xlsx"), 1, "" },
    };
    // The files are found by their position in the table, so a case put in above them must move
    // these indices as well. The last case gets no file on purpose.
    ASSERT_TRUE(WriteLabel(cases[2].File, { "Цена:", "<Цена> руб." }));
    ASSERT_TRUE(WriteLabel(cases[3].File, { "Цена <", "руб." }));
    ASSERT_TRUE(WriteLabel(cases[4].File, { "<Цена>" }, false));
    for (const Case &c : cases) {
        const TPluginAnswer answer = FModule.Command("GetFieldsLabelTemplateMSExcelLast", { { "fileName", c.File } });
        EXPECT_EQ(answer.Code, c.Code) << c.Name;
        EXPECT_EQ(answer.Key("result"), c.Markers) << c.Name;
    }
}

TEST_F(SheetbridgeModuleTest, AnImportOfAMissingWorkbookWarnsAndEnds)
{
    const QString missing = TestHomePath("no such book.xlsx");
    // An empty host record is enough, as the import is expected to end at the missing file before
    // it has rows to deliver.
    TMassProc host {};
    const QString hostAddress = QString::number(reinterpret_cast<intptr_t>(&host));
    const QString warning = TxtAttention() + ": " + TxtFileNotFound() + " (" + missing + ")";
    // A warning box.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString shown;
    // Set up before the command, because the box is modal and the command does not return until it
    // is answered. This box is taken by hand since the icon is checked too, and AnsweringBoxes
    // gives texts alone.
    OnNextModalDialog([&](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        shown = box->windowTitle() + ": " + box->text();
        box->accept();
    });
    TPluginAnswer answer = FModule.Command("importxlsex", { { "filename", missing }, { "MassProc", hostAddress } });
    EXPECT_EQ(shown, warning);
    EXPECT_EQ(icon, QMessageBox::Warning);
    // The command answers 1 although nothing was imported: the user has already been told by the
    // box.
    EXPECT_EQ(answer.Code, 1);
    EXPECT_TRUE(answer.Answered);
    EXPECT_EQ(answer.Text, "");
    // The import to text must give the same single warning, and its keys are filled in even so,
    // with empty text.
    EXPECT_EQ(AnsweringBoxes([&] {
                  answer = FModule.Command("ImportXlsExString", { { "filename", missing }, { "fieldsName", "Товар" } });
              }),
              QStringList { warning });
    EXPECT_EQ(answer.Code, 1);
    EXPECT_EQ(answer.Key("OutPutText"), "");
    EXPECT_EQ(answer.Key("result"), "-1");
}

} // namespace
