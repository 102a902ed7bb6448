// The workbook import's steps over an office that answers as a test says: the checks
// of the selection, and what the import does when the office cannot give what it needs.
// The import over our real office is in SheetbridgeImportTest.cpp.
#include "plugins/office/ImpMSExcel.h"

#include "foundation/LibTextiStrok.h"
#include "plugins/import/LibTuneFileImport.h"
#include "plugins/office/LibExcel30032011.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TestHome.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

// An office without a program behind it. The public fields set what each call answers and may be
// changed between steps, while Calls keeps the order in which the import made its requests.
class TFakeOffice : public TXlsImportOffice
{
public:
    bool Starts = true;
    bool Opens = true;
    bool Attaches = false;
    // When false, block reads fail and NoSheet says so, which lets the import tell a missing sheet
    // from a failed read.
    bool Sheet = true;
    QString Address = "$B$2";
    int Rows = 2;
    int Columns = 2;
    bool SelectionOk = true;
    // Keyed by plain address such as "B2", without the dollar signs of a selection. A cell not set
    // here reads as empty text.
    QMap<QString, QString> Cells;
    // Runs before each block is read; false makes the read fail.
    std::function<bool(const QString &)> OnBlock;
    QStringList Calls;

    // The comma records the call first and then gives the set answer, so a refused call is listed
    // too.
    bool Start() override { return Record("Start"), Starts; }
    bool OpenWorkbook(const QString &path) override { return Record("Open " + path), Opens; }
    bool Attach() override { return Record("Attach"), Attaches; }
    bool CloseWorkbook() override { return Record("CloseWorkbook"), true; }
    bool Quit() override { return Record("Quit"), true; }
    // Not recorded, nor is NoSheet, so the expected call lists hold no entry for asking about the
    // selection.
    void SelectionInfo(QString &address, int &rows, int &columns, bool &ok) override
    {
        address = Address;
        rows = Rows;
        columns = Columns;
        ok = SelectionOk;
    }
    bool SetVisible(bool visible) override { return Record(visible ? "Show" : "Hide"), true; }
    std::optional<QList<QStringList>> BlockValues(const QString &firstCell, int rows, int columns) override
    {
        // Recorded before the failure checks, so a block that fails still appears in Calls.
        Record(QStringLiteral("Block %1 %2x%3").arg(firstCell).arg(rows).arg(columns));
        if (!Sheet || (OnBlock && !OnBlock(firstCell)))
            return std::nullopt;
        QList<QStringList> block;
        // Each address joins the shifted column with the shifted row: from B2, column 1 and row 1
        // give "C" and "3", so C3.
        for (int row = 0; row < rows; ++row) {
            QStringList line;
            for (int column = 0; column < columns; ++column)
                line << Cells.value(XlImportShiftColumn(firstCell, column) + XlImportShiftRow(firstCell, row));
            block << line;
        }
        return block;
    }
    bool NoSheet() override { return !Sheet; }

private:
    void Record(const QString &call) { Calls << call; }
};

class ImpMSExcelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Tick marks and mappings are kept in files, so what an earlier test saved must not reach
        // this one.
        ClearTestDataFolders();
        TRecordingHost::Reset({ "Товар", "Цена" });
        // Two rows of two columns from B2, the same area as the default selection.
        Office.Cells = { { "B2", "Хлеб" }, { "C2", "1,20" }, { "B3", "Соль" }, { "C3", "0,35" } };
    }

    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const TMessageBoxRequest &box : Boxes.Shown)
            texts << box.Text;
        return texts;
    }

    TFakeOffice Office;
    TScriptedMessageBoxes Boxes;
};

const QString kReadError = "Ошибка чтения данных! Проверьте наличие открытой книги Excel, отсутствие диалогов и "
                           "режима редактирования таблицы!";

// 65536 rows and 256 columns are the full size of an .xls sheet, and reaching either counts as
// whole. 65535 by 255 still passes, 65536 by 3 is a whole column, 4 by 256 a whole row, and 65536
// by 1024 reaches both and is told as the whole table.
TEST_F(ImpMSExcelTest, ASelectionOfAWholeColumnRowOrSheetIsRefusedAndTheWizardStaysAtItsFirstStep)
{
    struct Case
    {
        int rows;
        int columns;
        bool ok;
        QString box; // empty: accepted
    } cases[] = {
        { 65535, 255, true, "" },
        { 65536, 3, true, "Выделено не часть, а полностью весь столбец!" },
        { 1048576, 3, true, "Выделено не часть, а полностью весь столбец!" },
        { 4, 256, true, "Выделено не часть, а полностью вся строка!" },
        { 65536, 1024, true, "Выделено не часть, а полностью вся таблица!" },
        { 2, 2, false, kReadError },
    };
    for (const Case &c : cases) {
        Boxes.Shown.clear();
        Office.Rows = c.rows;
        Office.Columns = c.columns;
        Office.SelectionOk = c.ok;
        TXlsImport import("/w/goods.xlsx", &TRecordingHost::Full, {}, Office);
        import.Prepare();
        ASSERT_TRUE(import.OpenWorkbook(nullptr));
        // False means only that the wizard has not finished, which holds for an accepted selection
        // too. The step tells them apart: 1 when accepted, 0 when refused.
        EXPECT_FALSE(import.Continue(nullptr));
        EXPECT_EQ(import.Step(), c.box.isEmpty() ? 1 : 0) << c.rows << "x" << c.columns;
        EXPECT_EQ(BoxTexts(), c.box.isEmpty() ? QStringList() : QStringList { c.box }) << c.rows << "x" << c.columns;
        // An accepted selection gives one import column for each selected one, 255 in the first
        // case.
        if (c.box.isEmpty())
            EXPECT_EQ(import.Columns().size(), c.columns);
        else
            EXPECT_TRUE(Boxes.Shown[0].Caption == "Внимание!");
        import.Close();
    }
}

TEST_F(ImpMSExcelTest, WithoutAnOfficeOrAWorkbookTheNextStepTellsTheCommandErrorAndNoOfficeIsLeft)
{
    struct Case
    {
        const char *name;
        bool starts;
        bool opens;
        QStringList calls;
    } cases[] = {
        { "no office", false, true, { "Start" } },
        // The office that started is ended at once: the wizard has none.
        { "no workbook", true, false, { "Start", "Open /w/goods.xlsx", "Quit" } },
    };
    for (const Case &c : cases) {
        Boxes.Shown.clear();
        Office.Calls.clear();
        Office.Starts = c.starts;
        Office.Opens = c.opens;
        // With no workbook there is no sheet, so NoSheet answers true.
        Office.Sheet = false;
        TXlsImport import("/w/goods.xlsx", &TRecordingHost::Full, {}, Office);
        import.Prepare();
        // A failed start or opening is not told here: the call still gives true, and the error box
        // comes with the next Continue.
        EXPECT_TRUE(import.OpenWorkbook(nullptr)) << c.name;
        EXPECT_FALSE(import.Continue(nullptr));
        EXPECT_EQ(import.Step(), 0);
        EXPECT_EQ(BoxTexts(), QStringList { TxtExcelCommandError() }) << c.name;
        import.Close();
        // Compared after Close, to show that closing asks nothing more of an office that never
        // started or has already been ended.
        EXPECT_EQ(Office.Calls, c.calls) << c.name;
    }
}

TEST_F(ImpMSExcelTest, AReadFailingDuringTheImportStopsItWithTheRowsPassedKeptAndNoMappingSaved)
{
    // Rows are read 500 at a time: the second block fails.
    Office.Rows = 502;
    TXlsImport import("/w/goods.xlsx", &TRecordingHost::Full, {}, Office);
    import.Prepare();
    ASSERT_TRUE(import.OpenWorkbook(nullptr));
    ASSERT_FALSE(import.Continue(nullptr));
    // Each column needs a ticked field to be loaded; the second Continue then runs the import
    // itself.
    for (TXlsField &field : import.Fields)
        field.Ticked = true;
    // Only the second block fails: the first begins at B2 and covers 500 rows, so the next begins
    // at B502 and holds the last 2 of 502.
    Office.OnBlock = [](const QString &firstCell) { return firstCell != "B502"; };
    // Both lists are emptied so that they hold only what the import step does.
    TRecordingHost::Calls.clear();
    Office.Calls.clear();
    EXPECT_FALSE(import.Continue(nullptr));
    EXPECT_EQ(import.Step(), 1);
    EXPECT_EQ(Office.Calls, QStringList({ "Block B2 500x2", "Block B502 2x2" }));
    const QStringList loads = TRecordingHost::Loads();
    // Each field is set to empty and then to its value, and NextRow ends the record.
    EXPECT_EQ(loads.mid(0, 7),
              QStringList({ "BeginLoad", "GoToLast", "Set(Товар, )", "Set(Товар, Хлеб)", "Set(Цена, )",
                            "Set(Цена, 1,20)", "NextRow" }));
    EXPECT_EQ(loads.count("NextRow"), 500);
    // The load that was begun is also ended after a failure: formulas are recalculated and EndLoad
    // comes last, with the 500 rows kept.
    EXPECT_EQ(loads.mid(loads.size() - 3), QStringList({ "NextRow", "RecalcFormulas", "EndLoad" }));
    EXPECT_EQ(BoxTexts(), QStringList { kReadError });
    import.Close();
    // The mapping is stored only by an import that succeeds, so the key still reads as empty.
    EXPECT_EQ(TuneFileRead("/w/goods.xlsx", MappingKey("Товар")), "");

    // The import to text gives no half text, and the whole text once it can.
    TXlsImport text("/w/goods.xlsx", nullptr, "Товар\r\nЦена\r\n", Office);
    // Without a host, and with the field names given as text, the import fills OutputText instead
    // of loading records. The hook from above is still set, so its second block fails as well.
    text.Prepare();
    ASSERT_TRUE(text.OpenWorkbook(nullptr));
    ASSERT_FALSE(text.Continue(nullptr));
    text.Fields[0].Ticked = true;
    EXPECT_FALSE(text.Continue(nullptr));
    EXPECT_EQ(text.OutputText(), "");
    // With the hook gone, the same object is continued again; it reads from the first block, so no
    // row is lost or doubled.
    Office.OnBlock = nullptr;
    EXPECT_TRUE(text.Continue(nullptr));
    // Each field ends in a tab, ticked or not: "Хлеб", a tab, nothing for the unticked Цена, a
    // tab. The third row has no cells and gives two tabs alone.
    EXPECT_TRUE(text.OutputText().startsWith("Хлеб\t\t\nСоль\t\t\n\t\t\n"));
    // One line for each selected row, the empty ones included.
    EXPECT_EQ(text.OutputText().count(u'\n'), 502);
    text.Close();
}

} // namespace
