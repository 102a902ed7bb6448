// The workbook import through the real Sheetbridge.so, loaded with dlopen, with a host
// that writes down every call: the workbook opens in a visible window of the module's
// office, where the test selects as the user's mouse would (as a second client of that
// office), and the wizard is driven as a user drives it.
#include "foundation/LibImportKivo.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/ModuleExports.h"
#include "mainwin/HostMassProc.h"
#include "platform/Cp1251Codec.h"
#include "platform/PathTools.h"
#include "platform/SqlConnection.h"
#include "platform/office/OfficeSession.h"
#include "platform/office/UnoValues.h"
#include "plugins/import/LibTuneFileImport.h"
#include "tests/office/OfficePluginDriver.h"
#include "tests/support/ImportHost.h"
#include "tests/support/OfficeProcesses.h"
#include "tests/support/OfficeUser.h"
#include "tests/support/OoxmlFixtures.h"
#include "tests/support/PluginModule.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/ShippedDatabase.h"
#include "tests/support/TestHome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The goods of the workbook: names, prices (12.5 a number, one price empty) and countries.
bool WriteGoodsWorkbook(const QString &path)
{
    OoxmlFixture::TXlsx book;
    // Cells of type "s" hold an index into this list, counted from 0: the 3 in B2 stands for
    // "Хлеб", the 6 in D3 for "Беларусь". A string put in the middle would shift the cells that
    // point past it.
    book.Strings = { "<t>Название</t>", "<t>Цена</t>", "<t>Страна</t>",  "<t>Хлеб</t>",
                     "<t>Россия</t>",   "<t>Соль</t>", "<t>Беларусь</t>" };
    // The table starts in column B, so a column's letter and its place in the selection differ.
    // Row 3 has no C3 element at all, which is how the empty price is made.
    book.SheetData = "<row r=\"1\"><c r=\"B1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c>"
                     "<c r=\"D1\" t=\"s\"><v>2</v></c></row>"
                     "<row r=\"2\"><c r=\"B2\" t=\"s\"><v>3</v></c><c r=\"C2\"><v>12.5</v></c>"
                     "<c r=\"D2\" t=\"s\"><v>4</v></c></row>"
                     "<row r=\"3\"><c r=\"B3\" t=\"s\"><v>5</v></c><c r=\"D3\" t=\"s\"><v>6</v></c></row>";
    return OoxmlFixture::WriteXlsx(path, book);
}

// The user's steps on the wizard once it can go on (its workbook is open) or has
// disabled itself.
std::function<void(QDialog *)> Steps(std::function<void(QDialog *)> steps, bool keepOpen = false)
{
    // Both halves of the condition are needed. A child of a disabled widget reports itself
    // disabled too, so a wait for BitBtn2 alone would not end for a wizard that has disabled
    // itself.
    return WhenReady(
        [](QDialog *dialog) {
            return !dialog->isEnabled() || dialog->findChild<QPushButton *>("BitBtn2")->isEnabled();
        },
        steps, keepOpen);
}

template<typename T> T *Named(QDialog *dialog, const QString &name)
{
    // EXPECT_NE and not ASSERT_NE, because gtest's ASSERT macros return without a value and cannot
    // stand in a function that returns one.
    T *child = dialog->findChild<T *>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
}

QCheckBox *Check(QDialog *dialog, int n)
{
    return Named<QCheckBox>(dialog, QStringLiteral("MYCH%1").arg(n));
}

// Unlike Check, a missing list is no failure here: the lists are absent before step 2, and a test
// asks for just that.
QComboBox *List(QDialog *dialog, int n)
{
    return dialog->findChild<QComboBox *>(QStringLiteral("MYCB%1").arg(n));
}

void Continue(QDialog *dialog)
{
    // click() does nothing on a disabled button, which is why Steps first waits for this one. The
    // tests read the wizard's state straight after the call.
    Named<QPushButton>(dialog, "BitBtn2")->click();
}

// The step the hidden step box shows, and each list's choice ("" for none).
QString Step(QDialog *dialog)
{
    return Named<QComboBox>(dialog, "hagi")->currentText();
}

QStringList Choices(QDialog *dialog, int fields)
{
    QStringList choices;
    // The controls are numbered from 1 in the order of the fields. "<no list>" keeps a list that
    // is absent apart from one that is there without a choice.
    for (int n = 1; n <= fields; ++n)
        choices << (List(dialog, n) ? List(dialog, n)->currentText() : QStringLiteral("<no list>"));
    return choices;
}

QList<bool> Ticks(QDialog *dialog, int fields)
{
    QList<bool> ticks;
    for (int n = 1; n <= fields; ++n)
        ticks << Check(dialog, n)->isChecked();
    return ticks;
}

QByteArray Bytes(const QString &path)
{
    QFile file(path);
    // The marker makes a missing file differ from an empty one, so a comparison with expected
    // bytes shows which of the two it was.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The order gives the fields their numbers in the wizard: MYCH1 and MYCB1 belong to "Товар", MYCH5
// and MYCB5 to "Остаток".
const QStringList kCaptions { "Товар", "Цена", "Страна", "Артикул", "Остаток" };

// The module is loaded once for the whole suite, while folders, recorded host calls, locale and
// workbook are set anew for each test.
class SheetbridgeImportTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { FPlugin = std::make_unique<TPluginModule>("Sheetbridge.so"); }
    static void TearDownTestSuite() { FPlugin.reset(); }
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no test calls into a
        // module that did not load.
        ASSERT_NE(FPlugin->InputOutputStr, nullptr);
        ClearTestDataFolders();
        TRecordingHost::Reset(kCaptions);
        // The expected values depend on this locale: with its decimal comma the number 12.5
        // reaches the host as "12,5".
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        Workbook = TestHomePath("Documents/Товары.март.xlsx");
        ASSERT_TRUE(WriteGoodsWorkbook(Workbook));
        // The mapping takes the workbook's name with its last suffix replaced. The dot inside
        // "Товары.март" shows that the name is not cut at the first one.
        MappingFile = QDir(XlsLoadFolder()).filePath("Товары.март.txt");
    }
    void TearDown() override
    {
        // The default locale belongs to the whole process and would otherwise reach the tests that
        // follow.
        QLocale::setDefault(QLocale::system());
        // Every run ends its own office.
        EXPECT_TRUE(ProcessesNaming(OfficeProfilesRoot()).isEmpty());
    }

    TPluginAnswer Command(const char *name, std::initializer_list<std::pair<const char *, QString>> keys)
    {
        return FPlugin->Command(name, keys);
    }
    TPluginAnswer ImportIntoHost(const QString &file)
    {
        // The host record goes as an address written into the command's text, which works because
        // the module runs in this same process.
        return Command("ImportXlsEx", { { "filename", file }, { "MassProc", RecordingHostAddress() } });
    }

    QString Workbook;
    QString MappingFile;
    static inline std::unique_ptr<TPluginModule> FPlugin;
};

TEST_F(SheetbridgeImportTest, EachSelectedRowBecomesANewRowAtTheEndOfTheHostAndTheMappingIsKept)
{
    // The wizard runs inside ImportIntoHost, so the steps are registered before that call, and the
    // locals they capture by reference are still alive when they run.
    TModalScript script;
    QStringList choices;
    QList<bool> ticks;
    script.Dialogs["ImpXLS_"] = Steps([&](QDialog *dialog) {
        TOfficeUser user(Workbook);
        ASSERT_TRUE(user.Workbook.is());
        EXPECT_EQ(Step(dialog), "Шаг 1");
        user.Select("B2:D3");
        Continue(dialog);
        EXPECT_EQ(Step(dialog), "Шаг 2");
        // Three columns for five fields; without a saved mapping nothing is ticked.
        choices = Choices(dialog, 5);
        ticks = Ticks(dialog, 5);
        // Field 4 stays unticked and field 5 is ticked without having a column. Both must end the
        // same way below: blanked, with no value set.
        for (int n : { 1, 2, 3, 5 })
            Check(dialog, n)->setChecked(true);
        Continue(dialog);
    });
    const TPluginAnswer answer = ImportIntoHost(Workbook);

    EXPECT_EQ(answer.Code, 1);
    EXPECT_EQ(answer.Text, "");
    EXPECT_TRUE(script.Boxes.isEmpty());
    // Without a saved mapping the columns are handed out by position, B to field 1, C to field 2
    // and D to field 3, and the last two fields are left without one.
    EXPECT_EQ(choices, QStringList({ "B", "C", "D", "", "" }));
    EXPECT_EQ(ticks, QList<bool>({ false, false, false, false, false }));
    // Each field is blanked, then gets its value when it is ticked and has a column; the
    // price is the cell's value in the locale's form, not its shown text.
    const QStringList row1 { "Set(Товар, )",    "Set(Товар, Хлеб)", "Set(Цена, )",
                             "Set(Цена, 12,5)", "Set(Страна, )",    "Set(Страна, Россия)",
                             "Set(Артикул, )",  "Set(Остаток, )",   "NextRow" };
    // "Set(Цена, )" stands twice on purpose: first the blanking, then the value of the empty C3.
    // An empty cell in a mapped column is still set, unlike a field without a column.
    const QStringList row2 { "Set(Товар, )",   "Set(Товар, Соль)", "Set(Цена, )",
                             "Set(Цена, )",    "Set(Страна, )",    "Set(Страна, Беларусь)",
                             "Set(Артикул, )", "Set(Остаток, )",   "NextRow" };
    // The whole sequence is compared, so the order counts as well: the host goes to its last row
    // before the first value, and formulas are recalculated once, after the last row.
    EXPECT_EQ(TRecordingHost::Loads(),
              (QStringList { "BeginLoad", "GoToLast" } + row1 + row2 + QStringList { "RecalcFormulas", "EndLoad" }));
    // Fields with a column are remembered; the one without is not.
    EXPECT_EQ(Bytes(MappingFile),
              EncodeCp1251(QStringLiteral("Соответствие поля!=>Товар\tB\r\nСоответствие поля!=>Цена\tC\r\n"
                                          "Соответствие поля!=>Страна\tD\r\n")));
    // No temporary file may stay beside the mapping after a completed import.
    EXPECT_FALSE(QFile::exists(QDir(XlsLoadFolder()).filePath("Товары.март.tmp")));
}

TEST_F(SheetbridgeImportTest, ASavedMappingIsOfferedAndCancellingAfterReturnLeavesItAsItWas)
{
    // Saved: two columns of the new selection, and one it lacks.
    ASSERT_TRUE(TuneFileOpenWrite(Workbook));
    TuneFileWriteLine(MappingKey("Товар"), "B");
    TuneFileWriteLine(MappingKey("Цена"), "C");
    // AA lies outside the selection B2:C3 made below, so this saved column cannot be offered.
    TuneFileWriteLine(MappingKey("Артикул"), "AA");
    ASSERT_TRUE(TuneFileClose());
    // Kept as bytes, to show later that cancelling restores the file exactly, with the AA line
    // that the wizard itself drops.
    const QByteArray before = Bytes(MappingFile);

    TModalScript script;
    QString stepAfterColumn;
    // Starts as true so that the check for false below fails if the steps never run.
    bool listsAfterColumn = true;
    QStringList choices;
    QList<bool> ticks;
    QByteArray afterReturn;
    QString stepAfterReturn;
    script.Dialogs["ImpXLS_"] = Steps([&](QDialog *dialog) {
        TOfficeUser user(Workbook);
        ASSERT_TRUE(user.Workbook.is());
        // Without an address a whole column is selected. The wizard must refuse it with a box and
        // stay on step 1 without building its lists.
        user.Select(nullptr, 2);
        Continue(dialog);
        stepAfterColumn = Step(dialog);
        listsAfterColumn = List(dialog, 1) != nullptr;
        // The second attempt goes through the same wizard, so a refused selection must leave it
        // usable.
        user.Select("B2:C3");
        Continue(dialog);
        choices = Choices(dialog, 5);
        ticks = Ticks(dialog, 5);
        Named<QPushButton>(dialog, "BitBtn1")->click();
        stepAfterReturn = Step(dialog);
        // Read before reject(), since leaving the wizard puts the earlier mapping back and this
        // state would be lost.
        afterReturn = Bytes(MappingFile);
        dialog->reject();
    });
    // A cancelled import still answers 1. That nothing was imported shows in the host's empty call
    // list.
    EXPECT_EQ(ImportIntoHost(Workbook).Code, 1);

    ASSERT_EQ(script.Boxes.size(), 1);
    EXPECT_EQ(script.Boxes[0].Caption, "Внимание!");
    EXPECT_EQ(script.Boxes[0].Text, "Выделено не часть, а полностью весь столбец!");
    EXPECT_EQ(stepAfterColumn, "Шаг 1");
    EXPECT_FALSE(listsAfterColumn);
    // A saved column the selection lacks leaves the list without choice, the box ticked;
    // a field without a saved column is not ticked and keeps its default (none here).
    EXPECT_EQ(choices, QStringList({ "B", "C", "", "", "" }));
    // The selection has two columns, so field 3 gets no default. Field 4 is ticked for its saved
    // AA although its list is empty.
    EXPECT_EQ(ticks, QList<bool>({ true, true, false, true, false }));
    // "Возврат" saved what the lists showed; the wizard left, the mapping of before is back.
    EXPECT_EQ(stepAfterReturn, "Шаг 1");
    // "Артикул" is gone from this state because its list had no choice, so the file really was
    // rewritten. Only then does the comparison with the earlier bytes prove a restore.
    EXPECT_EQ(afterReturn,
              EncodeCp1251(QStringLiteral("Соответствие поля!=>Товар\tB\r\nСоответствие поля!=>Цена\tC\r\n")));
    EXPECT_EQ(Bytes(MappingFile), before);
    EXPECT_TRUE(TRecordingHost::Loads().isEmpty());
}

TEST_F(SheetbridgeImportTest, TheImportToTextGivesOneLineOfTabEndedCellsPerRow)
{
    TModalScript script;
    script.Dialogs["ImpXLS_"] = Steps([&](QDialog *dialog) {
        TOfficeUser user(Workbook);
        ASSERT_TRUE(user.Workbook.is());
        user.Select("B2:D3");
        Continue(dialog);
        for (int n : { 1, 2, 3 })
            Check(dialog, n)->setChecked(true);
        Continue(dialog);
    });
    // Here the fields come as lines of text in place of a host record, and their order gives the
    // numbers 1 to 3 ticked above.
    const TPluginAnswer answer =
        Command("ImportXlsExString", { { "filename", Workbook }, { "fieldsName", "Товар\r\nЦена\r\nСтрана\r\n" } });

    EXPECT_EQ(answer.Code, 1);
    // The last cell of a row has its tab too. The empty C3 keeps its place as two tabs in a row,
    // so later cells do not move into the wrong field.
    EXPECT_EQ(answer.Key("OutPutText"), "Хлеб\t12,5\tРоссия\t\nСоль\t\tБеларусь\t\n");
    // An import of a missing workbook answers "-1" as well, so this value does not tell success
    // from failure.
    EXPECT_EQ(answer.Key("result"), "-1");
}

TEST_F(SheetbridgeImportTest, AWorkbookClosedInTheOfficeWindowIsACommandError)
{
    TModalScript script;
    QString step;
    script.Dialogs["ImpXLS_"] = Steps([&](QDialog *dialog) {
        TOfficeUser user(Workbook);
        ASSERT_TRUE(user.Workbook.is());
        // The workbook goes away while the wizard is open, so the failure comes up at the next
        // Continue.
        user.CloseWorkbook();
        Continue(dialog);
        step = Step(dialog);
        // The wizard stays open on step 1 after the error, so the test has to dismiss it for the
        // command to return.
        dialog->reject();
    });
    EXPECT_EQ(ImportIntoHost(Workbook).Code, 1);
    ASSERT_EQ(script.Boxes.size(), 1);
    EXPECT_EQ(script.Boxes[0].Text,
              "Ошибка выполнения команды, возможно Excel находится в режиме редактирования или "
              "открыты диалоговые окна!");
    EXPECT_EQ(step, "Шаг 1");
    EXPECT_TRUE(TRecordingHost::Loads().isEmpty());
}

TEST_F(SheetbridgeImportTest, TheOpenWorkbookWithoutAnOfficeOfOursIsToldAndTheWizardClosesByItself)
{
    TModalScript script;
    QElapsedTimer sinceDisabled;
    // The wizard is left alone once it has told and disabled itself: it closes itself.
    script.Dialogs["ImpXLS_"] = Steps(
        [&](QDialog *dialog) {
            // The time runs from the moment the wizard is seen disabled, not from the start of the
            // command, which may take a while to get there.
            if (!dialog->isEnabled())
                sinceDisabled.start();
        },
        true);
    // "@" stands in place of a path and asks for the workbook already open.
    EXPECT_EQ(ImportIntoHost("@").Code, 1);

    EXPECT_EQ(script.BoxTexts(), QStringList { "Внимание!: Не открыта ни одна книга Excel!" });
    EXPECT_EQ(script.DialogsSeen, QStringList { "ImpXLS_" });
    // An unstarted timer has no meaningful elapsed(), and a timer not started would mean the
    // wizard was never seen disabled.
    ASSERT_TRUE(sinceDisabled.isValid());
    // The lower bound shows that the wizard stays long enough to be noticed, the upper one that it
    // closes by itself with room for a slow machine.
    EXPECT_GE(sinceDisabled.elapsed(), 1800);
    EXPECT_LT(sinceDisabled.elapsed(), 6000);
    EXPECT_TRUE(TRecordingHost::Loads().isEmpty());
    // No mapping may be written when there was no workbook to map.
    EXPECT_TRUE(QDir(XlsLoadFolder()).entryList(QDir::Files).isEmpty());
}

// Through the main library, as the program's import command goes, into the program's
// own host record over a seeded goods database.
TEST(SheetbridgeImportEndToEnd, TheRowsComeAtTheEndOfTheTableTheRowsThereStayAndOneUndoTakesThemBack)
{
    // This test has no fixture, so it makes the preparations itself and undoes them at its end.
    ClearTestDataFolders();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const QString workbook = TestHomePath("Documents/goods.xlsx");
    ASSERT_TRUE(WriteGoodsWorkbook(workbook));
    ASSERT_TRUE(TuneFileOpenWrite(workbook));
    // With all three columns saved, the steps below need not tick anything: the wizard has to do
    // it from this file.
    TuneFileWriteLine(MappingKey("Товар"), "B");
    TuneFileWriteLine(MappingKey("Цена"), "C");
    TuneFileWriteLine(MappingKey("Страна"), "D");
    ASSERT_TRUE(TuneFileClose());

    TSqlConnection connection;
    ASSERT_TRUE(connection.Open(CopyShippedDatabase("db/ov.mdb")));
    // The seeded rows have a price of 1 and no country, so they can be told from the imported ones
    // in the final query.
    for (const char *name : { "Молоко", "Кефир", "Сыр", "Чай", "Кофе", "Сахар" })
        ASSERT_TRUE(connection.Exec("INSERT INTO tab1 (FIELD1, FIELD3) VALUES (?1, 1)", { QString::fromUtf8(name) }));
    TGoodsHost host(connection);
    TOrnavikTab &goods = host.Goods;
    ASSERT_EQ(goods.RecordCount(), 6);
    // First() and four Next() put the cursor on row 5 of 6. Rows added after the sixth then show
    // that the import goes to the end itself and does not insert at the cursor.
    goods.First();
    for (int i = 0; i < 4; ++i)
        goods.Next();
    ASSERT_EQ(goods.RecNo(), 5);

    TModalScript script;
    QList<bool> ticks;
    script.Dialogs["ImpXLS_"] = Steps([&](QDialog *dialog) {
        TOfficeUser user(workbook);
        ASSERT_TRUE(user.Workbook.is());
        user.Select("B2:D3");
        Continue(dialog);
        // Only ticked boxes are collected, so the count of 3 holds whatever other boxes the wizard
        // has.
        for (QCheckBox *check : dialog->findChildren<QCheckBox *>())
            if (check->isChecked())
                ticks << true;
        Continue(dialog);
    });
    BindMainLibrary();
    SetMainLibraryFolder(ORNAVIK_BIN_DIR);
    ImportFromExcel(workbook, HostMassProc());

    EXPECT_TRUE(script.Boxes.isEmpty());
    EXPECT_EQ(ticks.size(), 3) << "the saved mapping ticks its three fields";
    // The import leaves one level open on the connection. The single RollbackLevel() below must
    // take back both rows, from 8 to 6.
    EXPECT_EQ(connection.Level(), 1);
    // The inner ORDER BY fixes the order in which the rows are joined. The price reads 12.5 with a
    // point, so the text "12,5" was turned into a number on its way in, and "-" for "Соль" shows
    // that an empty price is stored as NULL.
    EXPECT_EQ(connection
                  .QueryValue("SELECT group_concat(FIELD1 || '/' || ifnull(FIELD3, '-') || '/' || "
                              "ifnull(FIELD4, '-'), '|') FROM (SELECT * FROM tab1 ORDER BY i1)")
                  .toString(),
              "Молоко/1/-|Кефир/1/-|Сыр/1/-|Чай/1/-|Кофе/1/-|Сахар/1/-|Хлеб/12.5/Россия|Соль/-/Беларусь");
    ASSERT_TRUE(connection.RollbackLevel());
    EXPECT_EQ(connection.QueryValue("SELECT count(*) FROM tab1").toInt(), 6);
    UnbindMainLibrary();
    QLocale::setDefault(QLocale::system());
    EXPECT_TRUE(ProcessesNaming(OfficeProfilesRoot()).isEmpty());
}

} // namespace
