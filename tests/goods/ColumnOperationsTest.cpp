/*
 * Runs structure and value operations on the columns of the goods table against a copy of the
 * shipped database, so nothing a test does reaches the next one. SetUp puts three rows into tab1
 * and then opens FTab on it. The tests act through FTab or the free functions and mostly check the
 * result by querying FConnection, which shows what was stored and not just what FTab remembers.
 * Undo levels run through the tests: a successful add, drop, rename, copy or move leaves one level
 * open as its undo step, while a refusal leaves the level count as it was. Message texts are read
 * from FBoxes.Shown.
 */
#include "goods/ColumnOperations.h"

#include "goods/CrOvSetFrmt.h"
#include "goods/OvTuneConnection.h"
#include "goods/TTabs.h"
#include "platform/SqlConnection.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/ShippedDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Shared ground for the database tests. The helpers read the schema, the catalogue MyPropField and
// the stored values straight from the connection, so they also see changes made by plain SQL that
// FTab has not read yet.
class ColumnOperationsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The rows go in before FTab.Open, so the table already holds them when a test starts.
        // ASSERT is used because later steps make no sense without an open database.
        ASSERT_TRUE(FConnection.Open(CopyShippedDatabase("db/ov.mdb")));
        // Goods in no folder, in folder 5 and in folder 7.
        const QVariantList rows[] = {
            { {}, "Чай", "A-1", 12.5, "Россия" },
            { 5, "Кофе", "12,5", 7, "" },
            { 7, "Сахар", "abc", {}, {} },
        };
        // An empty {} is an invalid QVariant and is stored as NULL, while "" stays an empty text.
        // Row two has "" in FIELD4 and row three has NULL there, which lets the undo checks prove
        // that the two are not mixed up.
        for (const QVariantList &row : rows)
            ASSERT_TRUE(FConnection.Exec("INSERT INTO tab1 (i2, FIELD1, FIELD2, FIELD3, FIELD4) VALUES "
                                         "(?1, ?2, ?3, ?4, ?5)",
                                         row));
        FTab.SetConnection(&FConnection);
        FTab.SetTableName("tab1");
        ASSERT_TRUE(FTab.Open());
    }

    // Names come in the order the schema reports them, so lists taken before and after an
    // operation can be compared directly.
    QStringList ColumnNames()
    {
        QStringList names;
        for (const TSqlColumnInfo &info : FConnection.TableColumns("tab1"))
            names << info.Name;
        return names;
    }

    // The comparison is case-sensitive, so callers must spell the column as the schema does. A
    // column that does not exist gives an empty string, which fails any comparison with a real
    // type.
    QString DeclaredType(const QString &column)
    {
        for (const TSqlColumnInfo &info : FConnection.TableColumns("tab1")) {
            if (info.Name == column)
                return info.DeclaredType;
        }
        return {};
    }

    // Rows appear as "table/field/caption". Ordering by rowid puts the newest row at the end,
    // which is why tests can look at last() after adding one. A row without a caption ends in a
    // bare slash, such as "tab1/FIELD6/".
    QStringList Catalog()
    {
        QStringList rows;
        TSqlStatement query = FConnection.Prepare("SELECT tabname, fieldname, caption FROM MyPropField ORDER BY rowid");
        while (query.Step() == TSqlStep::Row)
            rows << query.Text(0) + '/' + query.Text(1) + '/' + query.Text(2);
        return rows;
    }

    // The stored values of a column by i1, NULL shown as "<null>".
    QStringList Stored(const QString &column)
    {
        QStringList values;
        // A column name cannot be bound as a parameter, so it is joined into the SQL text.
        // Ordering by i1 keeps the results in the order of the rows in SetUp, and the expected
        // lists depend on that.
        TSqlStatement query = FConnection.Prepare("SELECT " + column + " FROM tab1 ORDER BY i1");
        while (query.Step() == TSqlStep::Row)
            values << (query.IsNull(0) ? QStringLiteral("<null>") : query.Value(0).toString());
        return values;
    }

    // Members are destroyed in reverse order, so the connection must stay declared before FTab,
    // which holds a pointer to it.
    TSqlConnection FConnection;
    TMyTab FTab;
    TScriptedMessageBoxes FBoxes;
};

} // namespace

// Checks the type table and the conversion of a type index and size into a declared SQL type. No
// database is needed, so this is a plain TEST without the fixture.
TEST(ColumnTypes, TableAndRecordsGiveTheDeclaredTypes)
{
    const QList<TFieldTypeEntry> &table = FieldTypeTable();
    ASSERT_EQ(table.size(), 8);
    EXPECT_EQ(table[2].TypeName, "ftCurrency");
    EXPECT_EQ(table[2].Caption, "Деньги");

    // The size matters only to the two types that carry a length: index 1 with 100 gives
    // VARCHAR(100), and 300 is cut to 255. For the others the size is ignored and the size text is
    // empty. Index 8 lies one past the eight entries and gives an empty type instead of a failure.
    struct Case
    {
        int index;
        int size;
        const char *type;
        const char *sizeText;
    } cases[] = {
        { 0, 100, "INTEGER", "" },         { 1, 100, "VARCHAR(100)", "100" },
        { 1, 300, "VARCHAR(255)", "255" }, { 2, 100, "CURRENCY", "" },
        { 3, 0, "DATETIME", "" },          { 4, 0, "BOOLEAN", "" },
        { 5, 20, "VARBINARY(20)", "20" },  { 8, 10, "", "" },
    };
    for (const Case &c : cases) {
        const TTypeSizeCaption column = InitTypeSizeCaption(c.index, c.size);
        EXPECT_EQ(TypeWordOfKind(column), c.type) << c.index << " " << c.size;
        EXPECT_EQ(SizeTextOfKind(column), c.sizeText) << c.index << " " << c.size;
        EXPECT_TRUE(column.Caption.isEmpty());
    }

    // Which types are offered is state outside any object, so a test that depends on it sets it
    // first.
    for (TFieldKind kind : { TFieldKind::Integer, TFieldKind::WideString, TFieldKind::Currency, TFieldKind::DateTime })
        SetFieldTypeOffered(kind, true);
    EXPECT_EQ(OfferedCaptions(), QStringList({ "Целое число", "Строка", "Деньги", "Дата/Время" }));
}

TEST_F(ColumnOperationsTest, AddingCreatesTheNextFieldWithItsCatalogueRowAndUndoTakesBothBack)
{
    // The table name is given as "Tab1" on purpose: it is matched without regard to case. Columns
    // FIELD1 to FIELD4 exist, so the next free number is 5.
    EXPECT_EQ(NextFieldName(&FConnection, "Tab1"), "FIELD5");
    TTypeSizeCaption price = InitTypeSizeCaption(2, 0);
    price.Caption = "Цена опт";
    EXPECT_EQ(FTab.AddColumn(price), "FIELD5");
    EXPECT_EQ(DeclaredType("FIELD5"), "CURRENCY");
    EXPECT_EQ(Catalog().last(), "tab1/FIELD5/Цена опт");
    // The new column and its catalogue row share one level, so the single rollback below has to
    // remove both.
    EXPECT_EQ(FConnection.Level(), 1);
    ASSERT_NE(FTab.FindField("FIELD5"), nullptr);
    EXPECT_EQ(FTab.FindField("FIELD5")->DisplayLabel, "Цена опт");

    // The catalogue holds five rows here, the new one last. Taking the first four gives the state
    // that undo must restore.
    const QStringList catalogBefore = Catalog().mid(0, 4);
    ASSERT_TRUE(FConnection.RollbackLevel());
    EXPECT_FALSE(ColumnNames().contains("FIELD5"));
    EXPECT_EQ(Catalog(), catalogBefore);
    EXPECT_EQ(FConnection.Level(), 0);
}

// Two different reasons to refuse an add. In both the result is an empty name, and neither a
// column nor an open level may be left behind.
TEST_F(ColumnOperationsTest, AddingATakenCaptionOrWithoutANumberedNameChangesNothing)
{
    const QStringList columns = ColumnNames();
    TTypeSizeCaption column = InitTypeSizeCaption(1, 20);
    column.Caption = "цена"; // the catalogue compares captions without regard to case
    EXPECT_EQ(FTab.AddColumn(column), "");
    ASSERT_EQ(FBoxes.Shown.size(), 1);
    EXPECT_EQ(FBoxes.Shown[0].Text, "Такое имя поля уже существует, выберите другое.");

    // A FIELD column whose suffix is not a number stops the numbering.
    ASSERT_TRUE(FConnection.Exec("ALTER TABLE tab1 ADD COLUMN FIELDX VARCHAR(10)"));
    // The caption is now a free one, so the refusal below can only come from the missing field
    // name.
    column.Caption = "Новое";
    EXPECT_EQ(NextFieldName(&FConnection, "tab1"), "");
    EXPECT_EQ(FTab.AddColumn(column), "");
    // FIELDX, added by the test itself, is the only difference from the starting list.
    EXPECT_EQ(ColumnNames(), columns + QStringList { "FIELDX" });
    EXPECT_EQ(FConnection.Level(), 0);
}

TEST_F(ColumnOperationsTest, DroppingRefusesProtectedColumnsAndTakesTheCatalogueRowAlong)
{
    // The list mixes upper and lower case, and name appears in both spellings, because the
    // protection must not depend on how the caller writes the column. The level check after the
    // loop shows that a refused drop opens nothing that would need undoing.
    for (const char *column : { "i1", "i2", "DATA", "name", "NAME", "ALFAV1", "I3" })
        EXPECT_FALSE(FTab.DropColumn(column)) << column;
    EXPECT_EQ(FConnection.Level(), 0);

    EXPECT_TRUE(FTab.DropColumn("FIELD4"));
    EXPECT_FALSE(ColumnNames().contains("FIELD4"));
    EXPECT_FALSE(Catalog().contains("tab1/FIELD4/Страна"));
    // FTab must forget the field at once, without a Requery, or callers would keep using a column
    // that is gone.
    EXPECT_EQ(FTab.FindField("FIELD4"), nullptr);

    // Undo has to bring back the values as well as the column and its caption, with the empty text
    // and the NULL still distinct.
    ASSERT_TRUE(FConnection.RollbackLevel());
    EXPECT_TRUE(ColumnNames().contains("FIELD4"));
    EXPECT_TRUE(Catalog().contains("tab1/FIELD4/Страна"));
    EXPECT_EQ(Stored("FIELD4"), QStringList({ "Россия", "", "<null>" }));
}

// The cases run in order on the same table and build on each other: growing to 80 starts from the
// VARCHAR(5) left by the case before. Reordering them changes the expected types.
TEST_F(ColumnOperationsTest, ResizingRebuildsTheColumnAndNeverCutsAValue)
{
    // FIELD1 holds "Сахар" (5 characters) at most.
    struct Case
    {
        const char *name;
        const char *column;
        int size;
        bool ok;
        const char *declared;
    } cases[] = {
        { "grow", "FIELD1", 300, false, "VARCHAR(255)" },
        { "shrink below a value", "FIELD1", 4, false, "VARCHAR(255)" },
        { "shrink to the longest value", "FIELD1", 5, true, "VARCHAR(5)" },
        { "grow again", "FIELD1", 80, true, "VARCHAR(80)" },
        { "money column", "FIELD3", 10, false, "CURRENCY" },
    };
    for (const Case &c : cases) {
        // Cleared before each case so that the count below covers this case alone: no message on
        // success, exactly one on refusal.
        FBoxes.Shown.clear();
        EXPECT_EQ(FTab.ResizeColumnTo(c.column, c.size), c.ok) << c.name;
        EXPECT_EQ(DeclaredType(c.column), c.declared) << c.name;
        EXPECT_EQ(FBoxes.Shown.size(), c.ok ? 0 : 1) << c.name;
    }
    // The last case is a refusal, so its message is still in the list. It names the column by its
    // caption, not as FIELD3. value(0) yields a default entry if the list is empty, so a missing
    // message fails the check without a crash.
    EXPECT_EQ(FBoxes.Shown.value(0).Text, "Ошибка при изменении размера столбца! (Цена)");
    // After the rebuilds the texts, the catalogue row and the field known to FTab must all still
    // match the column.
    EXPECT_EQ(Stored("FIELD1"), QStringList({ "Чай", "Кофе", "Сахар" }));
    EXPECT_TRUE(Catalog().contains("tab1/FIELD1/Товар"));
    EXPECT_EQ(FTab.FindField("FIELD1")->Size, 80);
    // Without a level open the resize reaches the database.
    EXPECT_EQ(FConnection.Level(), 0);

    // A value longer than the column is refused when written.
    ASSERT_TRUE(FTab.ResizeColumnTo("FIELD1", 5));
    // The new text has 11 characters against a limit of 5. Setting the field succeeds; the length
    // is enforced only when the row is posted. Cancel then drops the pending edit before the
    // structure changes again.
    ASSERT_TRUE(FTab.Locate("FIELD1", "Чай"));
    ASSERT_TRUE(FTab.EditRow());
    ASSERT_TRUE(FTab.SetFieldValue("FIELD1", "Чай зелёный"));
    EXPECT_FALSE(FTab.PostRow());
    FTab.Cancel();

    // Inside an open level, undo gives the old size back.
    ASSERT_GT(FConnection.BeginLevel(), 0);
    // A resize leaves no level of its own, as the zero level above shows, so a caller who wants it
    // undoable must open one first.
    ASSERT_TRUE(FTab.ResizeColumnTo("FIELD2", 100));
    EXPECT_EQ(DeclaredType("FIELD2"), "VARCHAR(100)");
    ASSERT_TRUE(FConnection.RollbackLevel());
    EXPECT_EQ(DeclaredType("FIELD2"), "VARCHAR(50)");
    EXPECT_EQ(Stored("FIELD2"), QStringList({ "A-1", "12,5", "abc" }));
}

TEST_F(ColumnOperationsTest, RenamingRefusesATakenCaptionAndIsOneUndoStep)
{
    // "Цена" is the caption FIELD3 already has, so even giving a column its own caption again
    // counts as taken.
    EXPECT_FALSE(FTab.SetCaption("FIELD3", "Цена"));
    EXPECT_EQ(FBoxes.Shown.size(), 1);
    EXPECT_EQ(FConnection.Level(), 0);

    EXPECT_TRUE(FTab.SetCaption("FIELD3", "Цена, руб."));
    EXPECT_EQ(FTab.FindField("FIELD3")->DisplayLabel, "Цена, руб.");
    EXPECT_EQ(FTab.CaptionOfField("FIELD3"), "Цена, руб.");
    EXPECT_EQ(FConnection.Level(), 1);
    // The rollback returns the caption to "Цена", read back through FTab, so FTab does not go on
    // reporting the undone text.
    ASSERT_TRUE(FConnection.RollbackLevel());
    EXPECT_EQ(FTab.CaptionOfField("FIELD3"), "Цена");

    // A column without a catalogue row gets one.
    ASSERT_TRUE(FConnection.Exec("ALTER TABLE tab1 ADD COLUMN FIELD9 INTEGER"));
    // FIELD9 was added by plain SQL and therefore has no catalogue row yet. The lookup below in
    // capitals shows that case is ignored for Cyrillic letters too.
    EXPECT_TRUE(StoreCaption(&FConnection, "tab1", "FIELD9", "Остаток", false));
    EXPECT_EQ(Catalog().last(), "tab1/FIELD9/Остаток");
    EXPECT_TRUE(CaptionInUse(&FConnection, "tab1", "ОСТАТОК"));
    // A caption whose column is gone is free again.
    ASSERT_TRUE(FConnection.Exec("ALTER TABLE tab1 DROP COLUMN FIELD9"));
    EXPECT_FALSE(CaptionInUse(&FConnection, "tab1", "Остаток"));
}

// Walks one catalogue through a series of format changes, so the later checks rely on the formats
// and columns stored earlier.
TEST_F(ColumnOperationsTest, FormatsAreStoredAndOfferedByKind)
{
    ASSERT_TRUE(StoreFieldFormat(&FConnection, "tab1", "FIELD3", false, "0.00"));
    EXPECT_EQ(FormatOfField(&FConnection, "tab1", "FIELD3"), "0.00");
    EXPECT_FALSE(MoneyFlagOfField(&FConnection, "tab1", "FIELD3"));
    TTypeSizeCaption column = InitTypeSizeCaption(2, 0);
    column.Caption = "Опт";
    // AddTableField gives FIELD5 the same kind as FIELD3, which makes the two formats comparable
    // in the list below.
    ASSERT_EQ(AddTableField(&FConnection, "tab1", column, false), "FIELD5");
    ASSERT_TRUE(StoreFieldFormat(&FConnection, "tab1", "FIELD5", true, "#.00\r\n"));
    EXPECT_TRUE(MoneyFlagOfField(&FConnection, "tab1", "FIELD5"));
    // The list gathers formats by kind, including the one of the asked column itself. The line
    // break stored with "#.00\r\n" is gone from the offered text. A text column or an unknown one
    // gives an empty list.
    EXPECT_EQ(FormatsInUse(&FConnection, "tab1", "FIELD5"), QStringList({ "0.00", "#.00" }));
    EXPECT_TRUE(FormatsInUse(&FConnection, "tab1", "FIELD1").isEmpty());
    EXPECT_TRUE(FormatsInUse(&FConnection, "tab1", "NOSUCH").isEmpty());
    // An empty format is stored as NULL.
    ASSERT_TRUE(StoreFieldFormat(&FConnection, "tab1", "FIELD3", false, ""));
    EXPECT_TRUE(FConnection.QueryValue("SELECT format FROM MyPropField WHERE fieldname='FIELD3'").isNull());
    // A column the catalogue does not know keeps its format for the next read of the rows.
    ASSERT_TRUE(FConnection.Exec("ALTER TABLE tab1 ADD COLUMN FIELD6 DATETIME"));
    // Both names are written in the wrong case and still find the column. The row created for it
    // uses the schema's spelling and has no caption, so after the Requery the label falls back to
    // the field name.
    ASSERT_TRUE(StoreFieldFormat(&FConnection, "TAB1", "field6", false, "dd.mm.yy"));
    EXPECT_EQ(FormatOfField(&FConnection, "tab1", "FIELD6"), "dd.mm.yy");
    FTab.Requery();
    ASSERT_NE(FTab.FindField("FIELD6"), nullptr);
    EXPECT_EQ(FTab.FindField("FIELD6")->DisplayFormat, "dd.mm.yy");
    EXPECT_EQ(FTab.FindField("FIELD6")->DisplayLabel, "FIELD6");
    EXPECT_TRUE(Catalog().contains("tab1/FIELD6/"));
    EXPECT_FALSE(StoreFieldFormat(&FConnection, "tab1", "NOSUCH", false, "0.00"));

    // Three outcomes must stay apart: 50 for a text column, 0 for a column without a length and -1
    // for a column that does not exist.
    EXPECT_EQ(SizeOfField(&FConnection, "tab1", "FIELD2"), 50);
    EXPECT_EQ(SizeOfField(&FConnection, "tab1", "FIELD3"), 0);
    EXPECT_EQ(SizeOfField(&FConnection, "tab1", "NOSUCH"), -1);
    EXPECT_EQ(KindOfField(&FConnection, "tab1", "DATADEL"), TFieldKind::DateTime);
    EXPECT_EQ(KindOfField(&FConnection, "tab1", "NOSUCH"), TFieldKind::Unknown);
    FTab.Requery();
    EXPECT_TRUE(FTab.IsFormattableField("FIELD5"));
    EXPECT_FALSE(FTab.IsFormattableField("FIELD1"));
}

TEST_F(ColumnOperationsTest, CopyConvertsAsTheTargetTakesOrChangesNothing)
{
    // An ASSERT inside a lambda leaves only the lambda, so a failed ALTER is reported but the test
    // runs on.
    auto addColumn = [&](const char *name, const char *type) {
        ASSERT_TRUE(FConnection.Exec(QStringLiteral("ALTER TABLE tab1 ADD COLUMN %1 %2").arg(name, type)));
    };
    addColumn("FIELD5", "CURRENCY");
    addColumn("FIELD6", "INTEGER");
    addColumn("FIELD7", "VARCHAR(3)");
    addColumn("FIELD8", "DATETIME");
    // Only the row in folder 5 gets a date. The first row still holds "Россия", which is no date,
    // so copying FIELD4 into the DATETIME column must fail as a whole.
    ASSERT_TRUE(FConnection.Exec("UPDATE tab1 SET FIELD4='20.12.2026' WHERE i2=5"));

    // One unfit value stops the entire copy. "12,5" would convert to money, but "A-1" and "abc" do
    // not, so the target stays NULL in the three rows; likewise 12.5 is no integer and "Кофе"
    // exceeds 3 characters. Money copied into text is written with a comma, 12.5 becoming "12,5".
    // In the last case FIELD8 still holds only NULLs, so there is nothing to convert.
    struct Case
    {
        const char *name;
        const char *source;
        const char *target;
        bool ok;
        QStringList stored;
    } cases[] = {
        { "money as text", "FIELD3", "FIELD1", true, { "12,5", "7", "<null>" } },
        { "text as typed into money", "FIELD2", "FIELD5", false, { "<null>", "<null>", "<null>" } },
        { "whole money into integers", "FIELD3", "FIELD6", false, { "<null>", "<null>", "<null>" } },
        { "text longer than the target", "FIELD1", "FIELD7", false, { "<null>", "<null>", "<null>" } },
        { "dates as typed", "FIELD4", "FIELD8", false, { "<null>", "<null>", "<null>" } },
        { "dates into money", "FIELD8", "FIELD5", true, { "<null>", "<null>", "<null>" } },
    };
    for (const Case &c : cases) {
        FBoxes.Shown.clear();
        const QStringList sourceBefore = Stored(c.source);
        // Taken before the copy so that the check below measures only what this copy adds.
        const int level = FConnection.Level();
        EXPECT_EQ(FTab.CopyValues(c.source, c.target), c.ok) << c.name;
        EXPECT_EQ(Stored(c.target), c.stored) << c.name;
        EXPECT_EQ(Stored(c.source), sourceBefore) << c.name;
        ASSERT_EQ(FBoxes.Shown.size(), c.ok ? 0 : 1) << c.name;
        if (!c.ok) {
            EXPECT_EQ(FBoxes.Shown[0].Text, "Значения поля не могут быть преобразованы в тип поля назначения!");
        }
        // A copy's level stays open as its undo step; a failed copy leaves none.
        EXPECT_EQ(FConnection.Level(), level + (c.ok ? 1 : 0)) << c.name;
        // Undoing a successful copy gives the next case the same table to start from.
        if (c.ok) {
            ASSERT_TRUE(FConnection.RollbackLevel());
        }
    }

    // Once every value converts, the copies go through.
    ASSERT_TRUE(FConnection.Exec("UPDATE tab1 SET FIELD2='3' WHERE FIELD2='A-1'"));
    ASSERT_TRUE(FConnection.Exec("UPDATE tab1 SET FIELD2=NULL WHERE FIELD2='abc'"));
    // With "3", "12,5" and NULL in the source, the comma text becomes 12.5 and the NULL stays
    // NULL.
    EXPECT_TRUE(FTab.CopyValues("FIELD2", "FIELD5"));
    EXPECT_EQ(Stored("FIELD5"), QStringList({ "3", "12.5", "<null>" }));
    // With 12.5 replaced by 12 the money values are whole, and with "Россия" removed FIELD4 holds
    // one date and NULLs. Both obstacles from the cases above are gone.
    ASSERT_TRUE(FConnection.Exec("UPDATE tab1 SET FIELD3=12 WHERE FIELD3=12.5"));
    ASSERT_TRUE(FConnection.Exec("UPDATE tab1 SET FIELD4=NULL WHERE i2 IS NULL"));
    EXPECT_TRUE(FTab.CopyValues("FIELD3", "FIELD6"));
    EXPECT_EQ(Stored("FIELD6"), QStringList({ "12", "7", "<null>" }));
    EXPECT_TRUE(FTab.CopyValues("FIELD4", "FIELD8"));
    EXPECT_EQ(Stored("FIELD8"), QStringList({ "<null>", "2026-12-20T00:00:00", "<null>" }));
}

TEST_F(ColumnOperationsTest, MoveWorksOnItsFolderAndAFailureLeavesNothing)
{
    // The folder argument selects rows: -2 takes those without a folder, -1 those with one, and a
    // positive number that folder only. For -1, "Кофе" and "Сахар" move while "Чай" stays in the
    // source. Zero is a marker of this table alone and selects MoveValues.
    struct Case
    {
        const char *name;
        int folder; // 0: the whole table
        QStringList target;
        QStringList source;
    } cases[] = {
        { "no folder", -2, { "Чай", "<null>", "<null>" }, { "<null>", "Кофе", "Сахар" } },
        { "any folder", -1, { "<null>", "Кофе", "Сахар" }, { "Чай", "<null>", "<null>" } },
        { "folder 7", 7, { "<null>", "<null>", "Сахар" }, { "Чай", "Кофе", "<null>" } },
        { "whole table", 0, { "Чай", "Кофе", "Сахар" }, { "<null>", "<null>", "<null>" } },
    };
    ASSERT_TRUE(FConnection.Exec("ALTER TABLE tab1 ADD COLUMN FIELD5 VARCHAR(20)"));
    for (const Case &c : cases) {
        EXPECT_TRUE(c.folder ? FTab.MoveValuesInFolder("FIELD1", "FIELD5", c.folder)
                             : FTab.MoveValues("FIELD1", "FIELD5"))
            << c.name;
        EXPECT_EQ(Stored("FIELD5"), c.target) << c.name;
        EXPECT_EQ(Stored("FIELD1"), c.source) << c.name;
        // Filling the target and wiping the source form one undo step. Two levels here would let a
        // single rollback restore only half of the move.
        ASSERT_EQ(FConnection.Level(), 1) << c.name;
        ASSERT_TRUE(FConnection.RollbackLevel());
    }

    // A value the target cannot take: the source is not wiped and no level stays.
    EXPECT_FALSE(FTab.MoveValues("FIELD1", "FIELD3"));
    EXPECT_EQ(Stored("FIELD1"), QStringList({ "Чай", "Кофе", "Сахар" }));
    EXPECT_EQ(Stored("FIELD3"), QStringList({ "12.5", "7", "<null>" }));
    EXPECT_EQ(FConnection.Level(), 0);
    // Onto itself a move would only wipe.
    EXPECT_FALSE(FTab.MoveValues("FIELD1", "FIELD1"));
    EXPECT_EQ(Stored("FIELD1"), QStringList({ "Чай", "Кофе", "Сахар" }));

    // FIELD5 still exists and would take the values, so only the read-only state can cause this
    // refusal.
    FTab.SetReadOnly(true);
    EXPECT_FALSE(FTab.MoveValues("FIELD1", "FIELD5"));
    EXPECT_EQ(FConnection.Level(), 0);
}

TEST_F(ColumnOperationsTest, AtTheLevelCapASavedChangeLetsTheOperationRunOnAFreshLevel)
{
    TOvTuneConnection keeper;
    keeper.SetConnection(&FConnection);
    // Uses up the permitted levels, so the next operation cannot open its own without asking
    // first.
    for (int i = 0; i < TSqlConnection::MaxLevels; ++i)
        ASSERT_GT(FConnection.BeginLevel(), 0);
    TTypeSizeCaption column = InitTypeSizeCaption(0, 0);
    column.Caption = "Остаток";

    // Answering no gives up the operation: the levels stay at the maximum and no column appears.
    FBoxes.Answers = { IdNo };
    EXPECT_EQ(FTab.AddColumn(column), "");
    EXPECT_EQ(FConnection.Level(), TSqlConnection::MaxLevels);
    EXPECT_FALSE(ColumnNames().contains("FIELD5"));

    // Answering yes closes the full stack of levels, and the add then opens a new one, so the
    // count is 1. The rollback after it undoes the add alone.
    FBoxes.Answers = { IdYes };
    EXPECT_EQ(FTab.AddColumn(column), "FIELD5");
    EXPECT_EQ(FConnection.Level(), 1);
    ASSERT_TRUE(FConnection.RollbackLevel());
    EXPECT_FALSE(ColumnNames().contains("FIELD5"));
    // The connection belongs to the fixture and outlives this local keeper, so the keeper lets go
    // of it first.
    keeper.SetConnection(nullptr);
}

TEST_F(ColumnOperationsTest, ReadOnlyRefusesTheStructureOperations)
{
    int reports = 0;
    // The comparison adds 1 for the expected key and 0 for another, so the total of 3 means one
    // such report from each refused call.
    FTab.OnErrorModify = [&](QObject *, const QString &key, const QString &) { reports += key == "IsNotModify"; };
    FTab.SetReadOnly(true);
    TTypeSizeCaption column = InitTypeSizeCaption(0, 0);
    column.Caption = "Остаток";
    EXPECT_EQ(FTab.AddColumn(column), "");
    EXPECT_FALSE(FTab.DropColumn("FIELD4"));
    EXPECT_FALSE(FTab.ResizeColumnTo("FIELD2", 80));
    EXPECT_EQ(reports, 3);
    EXPECT_EQ(FConnection.Level(), 0);
    // The refusal is reported through the handler alone; no message box may appear on top of it.
    EXPECT_TRUE(FBoxes.Shown.isEmpty());
}

TEST_F(ColumnOperationsTest, FormatDialogOffersTheFormatsInUseAndStoresTheChoice)
{
    ASSERT_TRUE(StoreFieldFormat(&FConnection, "tab1", "FIELD3", true, "0.00"));
    FTab.Requery();
    // The handler must be set before EditFieldFormat, because the modal dialog runs inside that
    // call and returns only after it closes. The cast is unchecked and relies on this dialog being
    // the next one opened.
    OnNextModalDialog([](QDialog *dialog) {
        auto *form = static_cast<TOvSetFrmt_ *>(dialog);
        EXPECT_EQ(form->Lstolb->text(), "Цена");
        EXPECT_EQ(form->CFormat->itemText(0), "0.00");
        EXPECT_TRUE(form->ChCurrency->isChecked());
        // The box starts checked from the stored flag, so one click clears it.
        form->ChCurrency->click();
        // Selecting the text first makes the typed keys replace "0.00" instead of being added to
        // it.
        form->CFormat->lineEdit()->selectAll();
        QTest::keyClicks(form->CFormat->lineEdit(), "#0.0");
        form->OKBtn->click();
    });
    FTab.EditFieldFormat("FIELD3");
    // The accepted choice must reach both places: the field of the open table, without a Requery,
    // and the catalogue.
    EXPECT_EQ(FTab.FindField("FIELD3")->DisplayFormat, "#0.0");
    EXPECT_FALSE(FTab.FindField("FIELD3")->Currency);
    EXPECT_EQ(FormatOfField(&FConnection, "tab1", "FIELD3"), "#0.0");
    EXPECT_FALSE(MoneyFlagOfField(&FConnection, "tab1", "FIELD3"));
    // A text column takes no format and opens no dialog.
    FTab.EditFieldFormat("FIELD1");
    EXPECT_TRUE(FormatOfField(&FConnection, "tab1", "FIELD1").isEmpty());
}
