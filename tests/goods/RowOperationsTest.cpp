/*
 * Runs TMyTab's bulk row operations (delete, invert marks, set, clear, paste, count, copy) on a
 * copy of the shipped database and checks what is really stored. The fixture inserts six rows and
 * shows folder 5; Stored then reads the table back in i1 order, past whatever the table object has
 * loaded. Many operations leave their change in an undo level of the connection, so a case can
 * check that Level is 1 and roll back to the same six rows. A rollback leaves the loaded rows
 * stale, so ShowFolder or Requery comes before record numbers or filters are used again. Folder -1
 * means rows in any folder, -2 rows in none.
 */
#include "goods/RowOperations.h"

#include "goods/TTabs.h"
#include "platform/SqlConnection.h"
#include "tests/support/ScriptedClipboard.h"
#include "tests/support/ShippedDatabase.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class RowOperationsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FConnection.Open(CopyShippedDatabase("db/ov.mdb")));
        // i1: folder, mark, goods, article, price, country, date column.
        const QVariantList rows[] = {
            { {}, "+", "Чай", "A-1", 12.5, "Россия", "01.02.2026" }, // 1
            { 5, "3", "Кофе", "", 7, {}, {} }, // 2
            { 5, "", {}, {}, {}, {}, "d" }, // 3: empty
            { 5, {}, {}, "", {}, "", {} }, // 4: empty, with empty texts
            { 7, "@", {}, {}, {}, {}, {} }, // 5: empty, another folder
            { 5, {}, "Сахар", {}, {}, {}, {} }, // 6
        };
        // The INSERT leaves i1 out, so the table numbers the rows itself, 1 to 6 in this order,
        // and the expected lists below name rows by those numbers. An empty pair of braces is
        // stored as NULL: row 3 has an empty mark and row 4 a NULL one, so both kinds of blank are
        // covered.
        for (const QVariantList &row : rows)
            ASSERT_TRUE(FConnection.Exec("INSERT INTO tab1 (i2, name, FIELD1, FIELD2, FIELD3, FIELD4, DATA) VALUES "
                                         "(?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                                         row));
        FTab.SetConnection(&FConnection);
        FTab.SetTableName("tab1");
        // Keeps just the key of each refusal, which lets a test tell a reported refusal from a
        // silent one.
        FTab.OnErrorModify = [this](QObject *, const QString &key, const QString &) { FReports << key; };
        ShowFolder(5);
    }

    // Returns void because the ASSERT macros need it; a failure here ends this helper, not the
    // calling test. The Requery also replaces rows that a rollback has made stale.
    void ShowFolder(int folder)
    {
        FTab.SetFolderWhere("where (" + FolderCondition(folder) + ")");
        FTab.Requery();
        ASSERT_TRUE(FTab.IsOpen());
    }

    // A column's stored values in i1 order, NULL shown as "<null>".
    QStringList Stored(const QString &column, const QString &where = "1")
    {
        QStringList values;
        // Column and condition are joined into the SQL because a column name cannot be a bound
        // parameter. The default condition 1 holds for every row.
        TSqlStatement query = FConnection.Prepare("SELECT " + column + " FROM tab1 WHERE " + where + " ORDER BY i1");
        // NULL gets its own text, since several tests depend on telling it from an empty string.
        while (query.Step() == TSqlStep::Row)
            values << (query.IsNull(0) ? QStringLiteral("<null>") : query.Value(0).toString());
        return values;
    }

    // Declared before FTab, so it is destroyed after it and FTab's pointer to it stays valid to
    // the end.
    TSqlConnection FConnection;
    TMyTab FTab;
    TScriptedClipboard FClipboard;
    QStringList FReports;
};

} // namespace

TEST_F(RowOperationsTest, DeletesTakeTheirFolderAndStayOpenAsOneUndoStep)
{
    // The folder argument picks the rows, not folder 5 that is shown. Row 3 counts as empty
    // although its DATA holds "d", as only FIELD columns are looked at. With false one blank FIELD
    // is enough: row 2 goes for its FIELD2 and FIELD4 despite having goods and a price. Deleting
    // '+' in folder 5 matches nothing, because row 2's mark is the count 3, yet it succeeds and
    // still opens a level.
    struct Case
    {
        const char *name;
        std::function<bool()> run;
        QStringList left;
    } cases[] = {
        { "all rows", [&] { return FTab.DeleteAllRows(); }, {} },
        { "rows in no folder", [&] { return FTab.DeleteFolderRows(-2); }, { "2", "3", "4", "5", "6" } },
        { "rows in any folder", [&] { return FTab.DeleteFolderRows(-1); }, { "1" } },
        { "folder 5", [&] { return FTab.DeleteFolderRows(5); }, { "1", "5" } },
        { "marked with +, no folder",
          [&] { return FTab.DeleteRowsWhere("name='+'", -2); },
          { "2", "3", "4", "5", "6" } },
        { "marked with +, folder 5: counts stay",
          [&] { return FTab.DeleteRowsWhere("name='+'", 5); },
          { "1", "2", "3", "4", "5", "6" } },
        // An empty text counts as empty in a text column.
        { "every FIELD empty in folder 5", [&] { return FTab.DeleteEmptyRows(true, 5); }, { "1", "2", "5", "6" } },
        { "some FIELD empty in folder 5", [&] { return FTab.DeleteEmptyRows(false, 5); }, { "1", "5" } },
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(c.run()) << c.name;
        EXPECT_EQ(Stored("i1"), c.left) << c.name;
        // A level count other than 1 stops the test, because one rollback would then not restore
        // the six rows the next case expects.
        ASSERT_EQ(FConnection.Level(), 1) << c.name;
        ASSERT_TRUE(FConnection.RollbackLevel());
    }

    // Inside a load the level is the load's own.
    ASSERT_GT(FConnection.BeginLevel(), 0);
    EXPECT_TRUE(FTab.DeleteFolderRowsInLoad(7));
    // Still 1: the delete joined the level opened above, so the single rollback below undoes it.
    EXPECT_EQ(FConnection.Level(), 1);
    EXPECT_EQ(Stored("i1"), QStringList({ "1", "2", "3", "4", "6" }));
    ASSERT_TRUE(FConnection.RollbackLevel());

    FTab.SetReadOnly(true);
    EXPECT_FALSE(FTab.DeleteAllRows());
    // One refused call gives exactly one report, and the count below shows that no row was lost.
    EXPECT_EQ(FReports, QStringList({ "IsNotModify" }));
    EXPECT_EQ(Stored("i1").size(), 6);
}

TEST_F(RowOperationsTest, InvertingMarksTouchesEveryRowOnceAndOnlyInItsFolder)
{
    // In folder 5 the count "3" becomes NULL, while the empty mark of row 3 and the NULL marks of
    // rows 4 and 6 become "+". Rows 1 and 5 lie outside the folder and keep theirs. NAME finds the
    // column name, so letter case does not matter.
    EXPECT_TRUE(FTab.InvertFolderMarks("NAME", "+", 5, true));
    EXPECT_EQ(Stored("name"), QStringList({ "+", "<null>", "+", "+", "@", "+" }));
    EXPECT_EQ(FConnection.Level(), 1);
    // Here "@" turns into "+" rather than into NULL, and with false as the last argument the level
    // count stays at 1.
    EXPECT_TRUE(FTab.InvertFolderMarks("NAME", "+", 7, false));
    EXPECT_EQ(Stored("name", "i2=7"), QStringList({ "+" }));
    EXPECT_EQ(FConnection.Level(), 1);
    EXPECT_TRUE(FTab.InvertFolderMarks("NAME", "+", -2, false));
    EXPECT_EQ(Stored("name", "i2 IS NULL"), QStringList({ "<null>" }));
}

TEST_F(RowOperationsTest, SetValuesAreBoundAndConvertedByTheColumnsKind)
{
    // All cases write to row 5, the one row of folder 7. FIELD2 holds 50 characters, so 51 are
    // refused. An empty value is stored as an empty text in a text column but as NULL in a money
    // column.
    struct Case
    {
        const char *name;
        const char *column;
        int folder;
        QString value;
        bool ok;
        QStringList stored; // of the column in folder 7
    } cases[] = {
        { "quotes stay", "FIELD1", 7, "O'Brien \"1\"; --", true, { "O'Brien \"1\"; --" } },
        { "money as typed", "FIELD3", 7, "12,5", true, { "12.5" } },
        { "not money", "FIELD3", 7, "abc", false, { "<null>" } },
        { "longer than the column", "FIELD2", 7, QString(51, 'x'), false, { "<null>" } },
        { "empty text", "FIELD1", 7, "", true, { "" } },
        { "empty number", "FIELD3", 7, "", true, { "<null>" } },
        { "no such column", "FIELD99", 7, "1", false, {} },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FTab.SetFolderValue(c.column, c.value, c.folder, true), c.ok) << c.name;
        // What is stored is compared for accepted values only; FIELD99, for one, could not be
        // selected at all.
        if (c.ok) {
            EXPECT_EQ(Stored(c.column, "i2=7"), c.stored) << c.name;
        }
        // Rolls back however many levels the call left, so accepted and refused cases need no
        // separate paths.
        while (FConnection.Level() > 0)
            ASSERT_TRUE(FConnection.RollbackLevel());
    }

    // The text "7" must arrive as an integer, or comparisons with folder numbers could miss the
    // row.
    EXPECT_TRUE(FTab.SetValueByKey("i2", 1, false, "7"));
    EXPECT_EQ(FConnection.QueryValue("SELECT typeof(i2) FROM tab1 WHERE i1=1").toString(), "integer");
    // Unlike SetFolderValue above, this setter stores an empty text as NULL. With false neither
    // single-row call leaves a level behind.
    EXPECT_TRUE(FTab.SetValueByKeyNoRequery("FIELD1", 1, false, ""));
    EXPECT_EQ(Stored("FIELD1", "i1=1"), QStringList({ "<null>" }));
    EXPECT_EQ(FConnection.Level(), 0);
}

TEST_F(RowOperationsTest, ReadOnlyTableStillTakesMarksBySql)
{
    FTab.SetReadOnly(true);
    // Marks are exempt from the read-only state: setting, inverting and setting by key all pass
    // without a report.
    EXPECT_TRUE(FTab.SetFolderValue("NAME", "+", 5, true));
    EXPECT_EQ(Stored("name", "i2=5"), QStringList({ "+", "+", "+", "+" }));
    EXPECT_TRUE(FTab.InvertFolderMarks("name", "+", 5, false));
    EXPECT_TRUE(FTab.SetValueByKeyNoRequery("NAME", 1, false, "2"));
    EXPECT_TRUE(FReports.isEmpty());

    // Goods columns are not exempt, and neither is clearing the whole mark column. Three refused
    // calls make three reports.
    EXPECT_FALSE(FTab.SetFolderValue("FIELD1", "x", 5, true));
    EXPECT_FALSE(FTab.SetValueByKey("FIELD1", 1, true, "x"));
    EXPECT_FALSE(FTab.ClearColumn("NAME"));
    EXPECT_EQ(FReports.size(), 3);
    EXPECT_EQ(Stored("FIELD1", "i1=1"), QStringList({ "Чай" }));
}

TEST_F(RowOperationsTest, ClearsEmptyTheirColumnsOverTheirRows)
{
    ASSERT_TRUE(FTab.Locate("i1", 6));
    // The first flag takes the mark column along, the second DATA. Here the marks of folder 5 go
    // while "d" in row 3 stays; rows 1 and 5 keep their marks.
    EXPECT_TRUE(FTab.ClearFolderRows(true, false, 5));
    EXPECT_EQ(Stored("FIELD1"), QStringList({ "Чай", "<null>", "<null>", "<null>", "<null>", "<null>" }));
    EXPECT_EQ(Stored("name"), QStringList({ "+", "<null>", "<null>", "<null>", "@", "<null>" }));
    EXPECT_EQ(Stored("DATA"), QStringList({ "01.02.2026", "<null>", "d", "<null>", "<null>", "<null>" }));
    // The clear must leave the current row where Locate put it.
    EXPECT_EQ(FTab.FieldValue("i1").toInt(), 6);
    ASSERT_TRUE(FConnection.RollbackLevel());

    // The flags the other way round: DATA is emptied in all six rows and the marks keep their
    // first values, which also shows that the rollback brought them back.
    EXPECT_TRUE(FTab.ClearAllRows(false, true));
    EXPECT_EQ(Stored("FIELD3"), QStringList(6, "<null>"));
    EXPECT_EQ(Stored("DATA"), QStringList(6, "<null>"));
    EXPECT_EQ(Stored("name"), QStringList({ "+", "3", "", "<null>", "@", "<null>" }));
    ASSERT_TRUE(FConnection.RollbackLevel());

    // The rows shown: folder 5 with the filter FIELD1 = "сахар".
    FTab.Requery();
    FTab.SetFilterOn(true);
    FTab.SetFilterColumn("FIELD1");
    FTab.SetFilterValue1("сахар");
    ASSERT_EQ(FTab.RecordCount(), 1);
    // Only row 6 is shown, so Кофе in row 2 survives although it is in folder 5 too. "сахар" finds
    // "Сахар" because the filter ignores case.
    EXPECT_TRUE(FTab.ClearVisibleRows(true, false));
    EXPECT_EQ(Stored("FIELD1"), QStringList({ "Чай", "Кофе", "<null>", "<null>", "<null>", "<null>" }));
    ASSERT_TRUE(FConnection.RollbackLevel());
    FTab.SetFilterOn(false);
    FTab.Requery();
    // ClearColumn keeps to the folder shown: row 2 loses its 7, row 1 outside it keeps 12.5.
    EXPECT_TRUE(FTab.ClearColumn("FIELD3"));
    EXPECT_EQ(Stored("FIELD3"), QStringList({ "12.5", "<null>", "<null>", "<null>", "<null>", "<null>" }));
}

TEST_F(RowOperationsTest, PastesOverwriteDownwardAndAppendPastTheEnd)
{
    // Folder 5 shows rows 2, 3, 4 and 6, so record 4 is row 6: "a" overwrites it, "b" and "c"
    // become rows 7 and 8 in folder 5, and the closing line break adds no fourth line. CR LF, LF
    // and a lone CR all end a line. Pasting with folder -1 sets i2 to NULL in the rows it
    // overwrites. In the last case the second cell is blank once its control byte is gone and is
    // stored as NULL.
    struct Case
    {
        const char *name;
        int folder;
        int recNo; // of the rows shown
        QString clipboard;
        QStringList columns; // one: a column paste
        QStringList field1; // FIELD1 of the whole table, i1 order
        QStringList field2;
        QStringList i2;
    } cases[] = {
        { "three lines at the last row of folder 5",
          5,
          4,
          "a\r\nb\nc\r\n",
          { "FIELD1" },
          { "Чай", "Кофе", "<null>", "<null>", "<null>", "a", "b", "c" },
          { "A-1", "", "<null>", "", "<null>", "<null>", "<null>", "<null>" },
          { "<null>", "5", "5", "5", "7", "5", "5", "5" } },
        { "rows shown for all folders leave their folder",
          -1,
          1,
          "x\ty\rz",
          { "FIELD1", "FIELD2" },
          { "Чай", "x", "z", "<null>", "<null>", "Сахар" },
          { "A-1", "y", "<null>", "", "<null>", "<null>" },
          { "<null>", "<null>", "<null>", "5", "7", "5" } },
        { "cells lose control bytes, short lines keep the rest",
          7,
          1,
          QString("\x01q\x05\t\x02") + "\nw",
          { "FIELD1", "FIELD2" },
          { "Чай", "Кофе", "<null>", "<null>", "q", "Сахар", "w" },
          { "A-1", "", "<null>", "", "<null>", "<null>", "<null>" },
          { "<null>", "5", "5", "5", "7", "5", "7" } },
    };
    for (const Case &c : cases) {
        // Re-reads the rows each time, since the rollback of the previous case changed the
        // database under the loaded ones.
        ShowFolder(c.folder);
        FClipboard.Held = c.clipboard;
        ASSERT_TRUE(FTab.SetRecNo(c.recNo)) << c.name;
        // One column goes through the table's own method; several go through PasteBlockSql, which
        // is handed the rows shown and the starting record.
        const bool ok = c.columns.size() == 1
            ? FTab.PasteColumn(c.columns[0], c.folder)
            : PasteBlockSql(&FConnection, RowsOfDataSet(FTab), c.folder, c.recNo, c.columns);
        EXPECT_TRUE(ok) << c.name;
        EXPECT_EQ(Stored("FIELD1"), c.field1) << c.name;
        EXPECT_EQ(Stored("FIELD2"), c.field2) << c.name;
        EXPECT_EQ(Stored("i2"), c.i2) << c.name;
        ASSERT_EQ(FConnection.Level(), 1) << c.name;
        ASSERT_TRUE(FConnection.RollbackLevel());
    }

    // The rows follow the order shown: by goods, empty ones first.
    FTab.SetSortColumn("FIELD1");
    ShowFolder(5);
    FClipboard.Held = "1\n2";
    // Sorted by goods, folder 5 runs 3, 4, 2, 6, so record 3 is row 2. The "1" lands there and the
    // "2" in row 6, not in row 3 that follows by i1.
    ASSERT_TRUE(FTab.SetRecNo(3));
    EXPECT_TRUE(FTab.PasteColumn("FIELD2", 5));
    EXPECT_EQ(Stored("FIELD2", "i2=5"), QStringList({ "1", "<null>", "", "2" }));
    ASSERT_TRUE(FConnection.RollbackLevel());
    FTab.SetSortColumn("");

    // Tag counts pasted into the mark column stop at a hundred.
    ShowFolder(5);
    FClipboard.Held = "2000000000\n7";
    ASSERT_TRUE(FTab.SetRecNo(1));
    EXPECT_TRUE(FTab.PasteColumn("NAME", 5));
    EXPECT_EQ(Stored("NAME", "i2=5").mid(0, 2), QStringList({ "100", "7" }));
    ASSERT_TRUE(FConnection.RollbackLevel());

    // A line the column cannot take ends the paste; the rows before it stay changed in
    // the paste's level.
    ShowFolder(5);
    FClipboard.Held = "1,5\nабв\n3";
    // 1,5 is stored in row 2, "абв" is refused at row 3 and the 3 is never reached. The caller
    // gets false with the level still open and has to decide whether to roll it back.
    EXPECT_FALSE(FTab.PasteColumn("FIELD3", 5));
    EXPECT_EQ(Stored("FIELD3", "i2=5"), QStringList({ "1.5", "<null>", "<null>", "<null>" }));
    EXPECT_EQ(FConnection.Level(), 1);
}

TEST_F(RowOperationsTest, CountWithTheFilterCountsTheRowsTheFilterShows)
{
    // Added before ShowFolder, whose re-read makes the new columns known to the table.
    ASSERT_TRUE(FConnection.Exec("ALTER TABLE tab1 ADD COLUMN FIELD5 DATETIME"));
    ASSERT_TRUE(FConnection.Exec("ALTER TABLE tab1 ADD COLUMN FIELD6 BOOLEAN"));
    ASSERT_TRUE(FConnection.Exec("UPDATE tab1 SET FIELD5='2026-12-20T09:30:00', FIELD6=1 WHERE i1 IN (2, 6)"));
    ASSERT_TRUE(FConnection.Exec("UPDATE tab1 SET FIELD5='2026-01-05', FIELD6=0 WHERE i1=3"));
    ShowFolder(-1);
    struct Case
    {
        const char *name;
        const char *column;
        const char *op1;
        const char *value1;
        const char *op2; // empty: one condition
        const char *value2;
        bool joinOr;
    } cases[] = {
        { "text without case", "FIELD1", "=", "САХАР", "", "", false },
        { "text or text", "FIELD1", "=", "кофе", "=", "Сахар", true },
        { "money above", "FIELD3", ">", "5", "", "", false },
        { "money range", "FIELD3", ">=", "7", "<", "7,5", false },
        { "date after", "FIELD5", ">", "01.06.2026", "", "", false },
        { "date equal to a date-only value", "FIELD5", "=", "05.01.2026", "", "", false },
        { "Boolean true", "FIELD6", "=", "true", "", "", false },
        { "Boolean false or empty", "FIELD6", "<>", "1", "", "", false },
        { "text not equal skips null", "FIELD2", "<>", "x", "", "", false },
    };
    for (const Case &c : cases) {
        FTab.SetFilterOn(true);
        FTab.SetFilterColumn(c.column);
        FTab.SetFilterOp1(c.op1);
        FTab.SetFilterOp2(c.op2);
        FTab.SetFilterOr(c.joinOr);
        FTab.SetFilterBoth(*c.op2 != 0);
        FTab.SetFilterValue2(c.value2);
        FTab.SetFilterValue1(c.value1);
        // Without this check a filter that failed to switch on would pass unnoticed: both sides
        // would count the same five unfiltered rows.
        ASSERT_TRUE(FTab.Filtered()) << c.name;
        // The expected number is the table's own RecordCount, which ties CountRows to the same
        // rules as the row filter for case, decimal commas, dates and NULL.
        EXPECT_EQ(FTab.CountRows("1=1", -1), FTab.RecordCount()) << c.name;
    }
    FTab.SetFilterOn(false);
    // Rows 2 and 5 have a mark and a folder; row 1 has a mark but no folder. A blank condition
    // counts nothing rather than everything.
    EXPECT_EQ(FTab.CountRows("name<>''", -1), 2);
    EXPECT_EQ(FTab.CountRows("name<>''", -2), 1);
    EXPECT_EQ(FTab.CountRows("", -1), 0);
}

TEST_F(RowOperationsTest, TextTableHoldsTheMarkedRowsShownWithCleanCells)
{
    ASSERT_TRUE(FConnection.Exec("UPDATE tab1 SET FIELD4='Рос\tсия\r\n\x06' WHERE i1=2"));
    ASSERT_TRUE(FConnection.Exec("UPDATE MyPropField SET caption='Це\tна' WHERE fieldname='FIELD3'"));
    const QString names = "name\tFIELD1\tFIELD2\tFIELD3\tFIELD4";
    // Only row 2 has a mark in folder 5. Tabs, line breaks and the control byte are dropped from
    // cell and caption, since a stray tab would shift the columns. The UPDATE must show without a
    // Requery by the caller.
    const QString captions = "name\tТовар\tАртикул\tЦена\tСтрана";
    EXPECT_EQ(FTab.GetTableText(true, false, true, true, "NAME", false),
              names + "\r\n" + captions + "\r\n" + "3\tКофе\t\t7\tРоссия");
    ShowFolder(-2);
    EXPECT_EQ(FTab.GetTableText(true, true, false, false, "name", false), "+\tЧай\tA-1\t12,5\tРоссия\t01.02.2026");
    ShowFolder(7);
    // The column named here decides which rows count as marked. FIELD1 is NULL in row 5, so no row
    // is left and the text is empty, or just the headings with no line break after them.
    EXPECT_EQ(FTab.GetTableText(true, false, false, false, "FIELD1", false), "");
    EXPECT_EQ(FTab.GetTableText(true, false, true, true, "FIELD1", false), names + "\r\n" + captions);
    // With false first, row 5 is taken without a mark. The last flag drops the name column: four
    // blank cells make three tabs and "@" does not appear.
    EXPECT_EQ(FTab.GetTableText(false, false, false, false, "FIELD1", true), "\t\t\t");
    // An unknown mark column gives no text at all, not even the headings asked for.
    EXPECT_EQ(FTab.GetTableText(true, false, true, true, "NOSUCH", false), "");
}

TEST_F(RowOperationsTest, CopiesPutRowTextOnTheClipboard)
{
    ASSERT_TRUE(FConnection.Exec("UPDATE tab1 SET FIELD1='Ко\r\nфе' WHERE i1=2"));
    EXPECT_TRUE(FTab.CopyFolderRows(-2, true, true));
    EXPECT_EQ(FClipboard.Held, "+\tЧай\tA-1\t12,5\tРоссия\t01.02.2026");
    // Cells follow the order of the list. The flags leave out name and DATA although they are
    // listed, and i1 and NOSUCH are skipped, so two cells remain for each of the six rows.
    EXPECT_TRUE(FTab.CopyAllRows({ "FIELD3", "name", "DATA", "i1", "FIELD1", "NOSUCH" }, false, false));
    EXPECT_EQ(FClipboard.Held, "12,5\tЧай\r\n7\tКофе\r\n\t\r\n\t\r\n\t\r\n\tСахар");
    // Takes the four rows of the folder shown; blank cells keep their lines, so the text still
    // matches the rows one to one.
    EXPECT_TRUE(FTab.CopyColumn("FIELD1"));
    EXPECT_EQ(FClipboard.Held, "Кофе\r\n\r\n\r\nСахар");
    EXPECT_TRUE(FTab.CopyVisibleRows(false, false));
    EXPECT_EQ(FClipboard.Held, "Кофе\t\t7\t\r\n\t\t\t\r\n\t\t\t\r\nСахар\t\t\t");

    FTab.SetFilterOn(true);
    FTab.SetFilterColumn("FIELD3");
    FTab.SetFilterOp1(">");
    FTab.SetFilterValue1("1");
    EXPECT_TRUE(FTab.CopyVisibleRows(true, false));
    EXPECT_EQ(FClipboard.Held, "3\tКофе\t\t7\t");
    // Three line breaks mean four rows: the filter is ignored but the folder is not.
    EXPECT_TRUE(FTab.CopyUnfilteredRows(false, false));
    EXPECT_EQ(FClipboard.Held.count("\r\n"), 3);

    // A refused clipboard keeps what it held.
    FClipboard.Refuse = true;
    FClipboard.Held = "kept";
    EXPECT_FALSE(FTab.CopyColumn("FIELD1"));
    EXPECT_FALSE(FTab.CopyColumn("NOSUCH"));
    EXPECT_EQ(FClipboard.Held, "kept");
}

TEST(RowText, PiecesAndCleanCells)
{
    EXPECT_EQ(NthPiece("a;b;;c", 2, ';'), "b");
    // Pieces count from 1. Piece 3 is there but empty, and piece 5 lies past the end; both give an
    // empty text, so PieceCount is needed to tell them apart.
    EXPECT_EQ(NthPiece("a;b;;c", 3, ';'), "");
    EXPECT_EQ(NthPiece("a;b;;c", 5, ';'), "");
    EXPECT_EQ(PieceCount("a;b;;c", ';'), 4);
    // The count is separators plus one, hence 1 for an empty text.
    EXPECT_EQ(PieceCount("", ';'), 1);
    EXPECT_EQ(CopyText("Чай", true), "ЧАЙ");
    EXPECT_EQ(RemoveCrLf("a\r\nb\tc"), "ab\tc");
    // Tab, CR, LF and characters 1, 2, 4, 5 and 6 are removed; character 3 stays.
    EXPECT_EQ(
        CleanCellText(QString("a\r\nb\tc") + QChar(1) + QChar(2) + QChar(3) + QChar(4) + QChar(5) + QChar(6) + "d"),
        QString("abc") + QChar(3) + "d");
}
