/*
 * Checks how TMyTab opens a goods table and presents it: its field list and captions, the SELECT
 * it builds from folder and sort state, typed and shown values, the filter and the read-only
 * state. The fixture connects the table to a copy of the shipped database but does not open it, so
 * each test decides what is in place before Open. Changes made behind the table's back, to rows,
 * columns or the catalogue MyPropField, become visible through Requery. The shipped tab1 has no
 * rows, so a test sees just those it adds.
 */
#include "goods/TTabs.h"
#include "platform/SqlConnection.h"
#include "tests/support/ShippedDatabase.h"

#include <gtest/gtest.h>

namespace {

class TTabsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FConnection.Open(CopyShippedDatabase("db/ov.mdb")));
        FTab.SetConnection(&FConnection);
        // Spelled unlike the database on purpose: the SELECTs checked below must carry the real
        // name, "tab1".
        FTab.SetTableName("Tab1");
    }

    // Values go in the order i2, name, FIELD1 to FIELD4; empty braces are stored as NULL, which
    // for i2 means no folder.
    void AddGoods(const QVariantList &row)
    {
        ASSERT_TRUE(FConnection.Exec("INSERT INTO tab1 (i2, name, FIELD1, FIELD2, FIELD3, FIELD4) VALUES "
                                     "(?1, ?2, ?3, ?4, ?5, ?6)",
                                     row))
            << FConnection.LastError().toStdString();
    }

    // Lists a column as shown, in the current order and filter. Record numbers start at 1.
    QStringList Column(const QString &field)
    {
        QStringList values;
        for (int recNo = 1; recNo <= FTab.RecordCount(); ++recNo)
            values << FTab.RowText(recNo, FTab.FieldIndex(field));
        return values;
    }

    TSqlConnection FConnection;
    TMyTab FTab;
};

} // namespace

TEST_F(TTabsTest, FieldsLeaveSystemColumnsOutAndTakeCatalogueCaptions)
{
    ASSERT_TRUE(FTab.Open()) << FTab.LastError().toStdString();
    QStringList names, labels;
    for (int i = 0; i < FTab.FieldCount(); ++i) {
        names << FTab.Field(i).FieldName;
        labels << FTab.Field(i).DisplayLabel;
    }
    // tab1 has a DATA column too, which must not appear here. A field without a catalogue caption
    // is labelled with its own name, as i1 and ALFAV1 are.
    EXPECT_EQ(names, QStringList({ "i1", "i2", "name", "FIELD1", "FIELD2", "FIELD3", "FIELD4", "ALFAV1", "ALFAV2" }));
    EXPECT_EQ(labels, QStringList({ "i1", "i2", "name", "Товар", "Артикул", "Цена", "Страна", "ALFAV1", "ALFAV2" }));
    // Field names are looked up without regard to case. The pointer is checked first because the
    // lines below read through it.
    const TSqlField *price = FTab.FindField("field3");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->Kind, TFieldKind::Currency);
    EXPECT_TRUE(price->Currency);
    EXPECT_EQ(price->EditFormat, "#.00##");
    EXPECT_EQ(FTab.FindField("FIELD2")->Size, 50);

    // The catalogue shows at the next re-read.
    ASSERT_TRUE(
        FConnection.Exec("UPDATE MyPropField SET caption='Цена, руб.', format='0.00' WHERE fieldname='FIELD3'"));
    // Caption and format are read again with the rows, so a catalogue change needs no new Open.
    FTab.Requery();
    EXPECT_EQ(FTab.FindField("FIELD3")->DisplayLabel, "Цена, руб.");
    EXPECT_EQ(FTab.FindField("FIELD3")->DisplayFormat, "0.00");
}

TEST_F(TTabsTest, SelectFollowsTheSortStateAndSortsTextWithoutCase)
{
    AddGoods({ {}, {}, "банан", "2", 30, {} });
    AddGoods({ {}, {}, "Апельсин", "3", 12.5, {} });
    AddGoods({ {}, {}, "вишня", "1", 7.25, {} });
    FTab.SetFolderWhere("where (i2 is null)");
    // Taken from the program's own function, so the expected SQL does not repeat the name of the
    // collation.
    const QString collate = CollateText();
    // The steps share one table and build on each other, so their order matters.
    // SetSortToggle(true) asks for one change of direction, which the next Requery uses up: asking
    // again gives descending, then ascending, and a Requery without it keeps the order. A newly
    // chosen column starts ascending. The collation is added for text only, so FIELD3 sorts by
    // number: 7.25, 12.5, 30. NoOrder and OrderByKey re-read by themselves.
    struct Step
    {
        const char *name;
        std::function<void()> act;
        QString sql;
        QStringList goods;
    } steps[] = {
        { "first open",
          [&] { FTab.Open(); },
          R"(select * from "tab1" where (i2 is null) order by i1)",
          { "банан", "Апельсин", "вишня" } },
        { "first click",
          [&] {
              FTab.SetSortColumn("FIELD1");
              FTab.SetSortToggle(true);
              FTab.Requery();
          },
          R"(select * from "tab1" where (i2 is null) order by "FIELD1")" + collate,
          { "Апельсин", "банан", "вишня" } },
        { "second click",
          [&] {
              FTab.SetSortToggle(true);
              FTab.Requery();
          },
          R"(select * from "tab1" where (i2 is null) order by "FIELD1")" + collate + " desc",
          { "вишня", "банан", "Апельсин" } },
        { "third click",
          [&] {
              FTab.SetSortToggle(true);
              FTab.Requery();
          },
          R"(select * from "tab1" where (i2 is null) order by "FIELD1")" + collate,
          { "Апельсин", "банан", "вишня" } },
        { "re-read keeps the order",
          [&] { FTab.Requery(); },
          R"(select * from "tab1" where (i2 is null) order by "FIELD1")" + collate,
          { "Апельсин", "банан", "вишня" } },
        { "another column starts ascending",
          [&] {
              FTab.SetSortColumn("field3");
              FTab.SetSortToggle(true);
              FTab.Requery();
          },
          R"(select * from "tab1" where (i2 is null) order by "FIELD3")",
          { "вишня", "Апельсин", "банан" } },
        { "no order", [&] { FTab.NoOrder(); }, R"(select * from "tab1" where (i2 is null))", {} },
        { "by key",
          [&] { FTab.OrderByKey(); },
          R"(select * from "tab1" where (i2 is null) order by "i1")",
          { "банан", "Апельсин", "вишня" } },
    };
    for (const Step &step : steps) {
        step.act();
        EXPECT_EQ(FTab.Sql(), step.sql) << step.name;
        EXPECT_EQ(FTab.RecordCount(), 3) << step.name;
        // A SELECT without ORDER BY promises no order, so that step leaves its list empty and just
        // the SQL and the count are checked.
        if (!step.goods.isEmpty()) {
            EXPECT_EQ(Column("FIELD1"), step.goods) << step.name;
        }
    }
}

TEST_F(TTabsTest, DroppedSortColumnFallsBackToTheKey)
{
    AddGoods({ {}, {}, "b", {}, {}, "Я" });
    AddGoods({ {}, {}, "a", {}, {}, "А" });
    FTab.SetSortColumn("FIELD4");
    ASSERT_TRUE(FTab.Open());
    // Sorted by FIELD4, "А" comes before "Я", the reverse of insertion order. That makes the later
    // return to key order visible.
    EXPECT_EQ(Column("FIELD1"), QStringList({ "a", "b" }));
    ASSERT_TRUE(FConnection.Exec("ALTER TABLE tab1 DROP COLUMN FIELD4"));
    FTab.Requery();
    ASSERT_TRUE(FTab.IsOpen()) << FTab.LastError().toStdString();
    // The sort column is forgotten, not merely skipped; otherwise every later SELECT would name a
    // missing column and fail.
    EXPECT_EQ(FTab.SortColumn(), "");
    EXPECT_EQ(FTab.Sql(), R"(select * from "tab1" order by i1)");
    EXPECT_EQ(Column("FIELD1"), QStringList({ "b", "a" }));
    EXPECT_EQ(FTab.FindField("FIELD4"), nullptr);
}

TEST_F(TTabsTest, CatalogueLookupsIgnoreLetterCase)
{
    // Gives FIELD2 a second catalogue entry and FIELD5 a caption with both kinds of quotes. The
    // names are stored in differing case, so a case-sensitive match would miss them.
    ASSERT_TRUE(FConnection.Exec("INSERT INTO MyPropField (tabname, fieldname, caption) VALUES "
                                 "('TAB1', 'FIELD5', ?1), ('tab1', 'field2', 'Код')",
                                 { "Вес 1\" 'нетто'" }));
    // An unknown field answers with its own name, an unknown caption with an empty text. FIELD5 is
    // found although tab1 has no such column, since the catalogue alone is asked. Text that looks
    // like SQL is compared as plain text.
    struct Case
    {
        const char *lookup;
        QString answer;
        bool byCaption;
    } cases[] = {
        { "FIELD3", "Цена", false },  { "field3", "Цена", false },           { "FIELD5", "Вес 1\" 'нетто'", false },
        { "FIELD2", "Код", false },   { "FIELD9", "FIELD9", false },         { "цена", "FIELD3", true },
        { "ТОВАР", "FIELD1", true },  { "вес 1\" 'НЕТТО'", "FIELD5", true }, { "Нет такого", "", true },
        { "x' OR '1'='1", "", true },
    };
    for (const Case &c : cases) {
        const QString lookup = QString::fromUtf8(c.lookup);
        EXPECT_EQ(c.byCaption ? FTab.FieldOfCaption(lookup) : FTab.CaptionOfField(lookup), c.answer) << c.lookup;
    }

    // The lookups above work on a closed table, but the caption list needs the fields of an open
    // one.
    EXPECT_FALSE(FTab.GetCaptionList().has_value());
    ASSERT_TRUE(FTab.Open());
    EXPECT_EQ(FTab.LoadUserFieldNames().value(), QStringList({ "name", "FIELD1", "FIELD2", "FIELD3", "FIELD4" }));
    // With two entries for FIELD2 this list takes the added "Код", while the list from
    // LoadCaptionList keeps the shipped "Артикул". The two cannot stand in for each other.
    EXPECT_EQ(FTab.GetCaptionList().value(), QStringList({ "name", "Товар", "Код", "Цена", "Страна" }));
    FTab.LoadCaptionList();
    EXPECT_EQ(FTab.CaptionList(), QStringList({ "name", "Товар", "Артикул", "Цена", "Страна" }));
}

TEST_F(TTabsTest, TextColumnsKeepLeadingZeros)
{
    ASSERT_TRUE(FTab.Open());
    ASSERT_TRUE(FTab.InsertRow());
    ASSERT_TRUE(FTab.SetFieldValue("FIELD1", "0460123456781"));
    ASSERT_TRUE(FTab.SetFieldValue("FIELD2", "007"));
    ASSERT_TRUE(FTab.PostRow());
    FTab.Requery();
    EXPECT_EQ(FTab.FieldText("FIELD1"), "0460123456781");
    EXPECT_EQ(FTab.FieldText("FIELD2"), "007");
    // Reads the stored type as well: a value kept as a number would come back as 7, and a barcode
    // would lose its first digit.
    EXPECT_EQ(FConnection.QueryValue("SELECT typeof(FIELD2) || ' ' || FIELD2 FROM tab1").toString(), "text 007");
}

TEST_F(TTabsTest, FieldTextFollowsTheProgramsConventions)
{
    ASSERT_TRUE(FConnection.Exec("ALTER TABLE tab1 ADD FIELD5 DATETIME"));
    ASSERT_TRUE(FTab.Open());
    ASSERT_TRUE(FTab.InsertRow());
    // Comma and point are both accepted as decimal sign, and money is rounded to four places:
    // 1234.56789 becomes 1234.5679. It is stored with a point and shown with a comma. Dates are
    // stored in ISO form with a time; midnight is left out when shown. A two-digit year 26 is read
    // as 2026.
    struct Case
    {
        const char *field;
        const char *typed;
        const char *shown;
        const char *stored;
    } cases[] = {
        { "FIELD3", "12,5", "12,5", "12.5" },
        { "FIELD3", "1234.56789", "1234,5679", "1234.5679" },
        { "FIELD5", "20.12.2026", "20.12.2026", "2026-12-20T00:00:00" },
        { "FIELD5", "5.1.26 9:30", "05.01.2026 9:30:00", "2026-01-05T09:30:00" },
    };
    for (const Case &c : cases) {
        // In the first round the row is still being inserted, so Edit has to succeed in that state
        // too; the first PostRow stores the row and later rounds change it.
        ASSERT_TRUE(FTab.Edit());
        ASSERT_TRUE(FTab.SetFieldValue(c.field, QString::fromUtf8(c.typed))) << c.typed;
        ASSERT_TRUE(FTab.PostRow()) << c.typed;
        EXPECT_EQ(FTab.FieldText(c.field), c.shown);
        EXPECT_EQ(FConnection.QueryValue(QString("SELECT %1 FROM tab1").arg(c.field)).toString(), c.stored);
    }
    ASSERT_TRUE(FTab.Edit());
    // Trailing text is refused, not cut off.
    EXPECT_FALSE(FTab.SetFieldValue("FIELD3", "12,5 руб."));
    // Times ten thousand this is -2^63, the lowest 64-bit integer; the table refuses it as a money
    // value.
    EXPECT_FALSE(FTab.SetFieldValue("FIELD3", "-922337203685477,5808"));
    // A day the month does not have is refused rather than moved into March.
    EXPECT_FALSE(FTab.SetFieldValue("FIELD5", "31.02.2026"));
    FTab.Cancel();
}

TEST_F(TTabsTest, FilterTakesValuesAsTheyAreAndCountsTrueRows)
{
    AddGoods({ {}, {}, "O'Brien", {}, 12.5, {} });
    AddGoods({ {}, {}, "Чай", {}, 30, {} });
    AddGoods({ {}, {}, "чай", {}, 7.25, {} });
    AddGoods({ {}, {}, "Кофе", {}, 100, {} });
    ASSERT_TRUE(FTab.Open());
    QStringList columns, values;
    // The table fills these two lists of the caller through the pointers: captions when the filter
    // is switched on, values when a column is chosen.
    FTab.SetFilterLists(&columns, &values);
    FTab.SetFilterOn(true);
    EXPECT_EQ(columns, QStringList({ "name", "Товар", "Артикул", "Цена", "Страна" }));
    FTab.SetFilterColumn("FIELD1");
    // Four rows give three values because "Чай" and "чай" count as one.
    EXPECT_EQ(values.size(), 3);
    EXPECT_TRUE(values.contains("O'Brien"));

    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // Filtered tells whether the conditions could be used at all. A value that is no number, an
    // empty first value or a missing second operator switches the filter off and all four rows
    // show. The value with SQL in it is a usable condition that matches nothing, so there the
    // filter is on and no row shows.
    struct Case
    {
        const char *name;
        const char *column;
        const char *op1;
        const char *value1;
        bool both;
        bool joinOr;
        const char *op2;
        const char *value2;
        bool filtered;
        QStringList goods;
    } cases[] = {
        { "a quote in the value", "FIELD1", "=", "o'brien", false, false, "", "", true, { "O'Brien" } },
        { "no injection", "FIELD1", "=", "x' or '1'='1", false, false, "", "", true, {} },
        { "two conditions joined by or",
          "FIELD1",
          "=",
          "ЧАЙ",
          true,
          true,
          "=",
          "кофе",
          true,
          { "Чай", "чай", "Кофе" } },
        { "two conditions joined by and", "FIELD3", ">", "10", true, false, "<", "50", true, { "O'Brien", "Чай" } },
        { "currency with the locale's comma", "FIELD3", ">", "12,5", false, false, "", "", true, { "Чай", "Кофе" } },
        { "a value that is no number", "FIELD3", ">", "дёшево", false, false, "", "", false, {} },
        { "an empty first value", "FIELD1", "=", "", false, false, "", "", false, {} },
        { "an empty second operator", "FIELD1", "=", "Чай", true, false, "", "чай", false, {} },
        // As a quoted '' compares: no stored text is empty, so only the first condition counts.
        { "an empty second text", "FIELD1", "=", "Кофе", true, true, "=", "", true, { "Кофе" } },
    };
    for (const Case &c : cases) {
        // Each case sets all the parts, since the table keeps those of the case before.
        FTab.SetFilterColumn(c.column);
        FTab.SetFilterBoth(c.both);
        FTab.SetFilterOr(c.joinOr);
        FTab.SetFilterOp2(QString::fromUtf8(c.op2));
        FTab.SetFilterValue2(QString::fromUtf8(c.value2));
        FTab.SetFilterOp1(QString::fromUtf8(c.op1));
        FTab.SetFilterValue1(QString::fromUtf8(c.value1));
        EXPECT_EQ(FTab.Filtered(), c.filtered) << c.name;
        if (c.filtered) {
            EXPECT_EQ(Column("FIELD1"), c.goods) << c.name;
            EXPECT_EQ(FTab.RecordCount(), c.goods.size()) << c.name;
        } else {
            EXPECT_EQ(FTab.RecordCount(), 4) << c.name;
        }
    }
    FTab.SetFilterColumn("FIELD3");
    // The last case left the second condition on.
    FTab.SetFilterBoth(false);
    FTab.SetFilterOp1(">");
    FTab.SetFilterValue1("12,5");
    // The value is given back with a decimal point, not as it was typed.
    EXPECT_EQ(FTab.FilterValue1(), "12.5");

    FTab.SetFilterOn(false);
    EXPECT_FALSE(FTab.Filtered());
    // Switching the filter off also empties the caller's lists.
    EXPECT_TRUE(columns.isEmpty());
    EXPECT_TRUE(values.isEmpty());
}

TEST_F(TTabsTest, RequeryKeepsTheRowByItsKey)
{
    for (const char *goods : { "a", "b", "c", "d" })
        AddGoods({ {}, {}, goods, {}, {}, {} });
    ASSERT_TRUE(FTab.Open());
    ASSERT_TRUE(FTab.SetRecNo(3));
    FTab.SetSortColumn("FIELD1");
    FTab.SetSortToggle(true);
    FTab.Requery();
    FTab.SetSortToggle(true);
    // The second toggle makes the order descending, d, c, b, a, so the row "c" moves from record 3
    // to 2 and must still be the current one.
    FTab.Requery();
    EXPECT_EQ(FTab.FieldText("FIELD1"), "c");
    EXPECT_EQ(FTab.RecNo(), 2);

    ASSERT_TRUE(FConnection.Exec("DELETE FROM tab1 WHERE FIELD1='c'"));
    FTab.Requery();
    // With the remembered key gone the table goes to the first row, which is "d" in the descending
    // order.
    EXPECT_EQ(FTab.RecNo(), 1);
    EXPECT_EQ(FTab.FieldText("FIELD1"), "d");
}

TEST_F(TTabsTest, ReadOnlyRefusesChangesWithOneReport)
{
    AddGoods({ {}, {}, "a", {}, {}, {} });
    ASSERT_TRUE(FTab.Open());
    QStringList reports;
    FTab.OnErrorModify = [&](QObject *sender, const QString &key, const QString &text) {
        // The handler is given the table itself as sender, so one handler can serve several
        // tables.
        EXPECT_EQ(sender, &FTab);
        reports << key + ": " + text;
    };
    FTab.SetReadOnly(true);
    EXPECT_FALSE(FTab.InsertRow());
    EXPECT_EQ(reports, QStringList({ "IsNotModify: Таблица только для чтения!" }));
    EXPECT_FALSE(FTab.EditRow());
    EXPECT_FALSE(FTab.DeleteRow());
    // Insert, edit and delete each add one report. The state checked below must still be Browse,
    // so no refused call leaves a half-started edit.
    EXPECT_EQ(reports.size(), 3);
    EXPECT_EQ(FConnection.QueryValue("SELECT count(*) FROM tab1").toInt(), 1);
    EXPECT_EQ(FTab.State(), TDataSetState::Browse);
}
