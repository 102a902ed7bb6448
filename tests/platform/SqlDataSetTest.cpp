/*
 * Checks the editable row set that TSqlDataSet keeps over a query: moving, editing, converting
 * values and filtering. The fixture makes a fresh table of three goods for each case, opens a
 * connection on it and hands that to the data set before loading rows. Tests then act through
 * FData and ask the same connection with plain SQL what was stored, so rows held in memory are not
 * mistaken for rows in the file.
 */
#include "platform/SqlDataSet.h"
#include "tests/support/TestHome.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

class SqlDataSetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = TestHomePath("dataset.mdb");
        // Every case uses the same path. Starting without the file lets the table be created and
        // the keys begin at 1 again, which the tests count on.
        QFile::remove(path);
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        // The codes have leading zeros to show that they stay text, "made" is left null, and
        // "note" is filled by its default.
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE goods (i1 INTEGER PRIMARY KEY AUTOINCREMENT, code VARCHAR(5),"
                               " title VARCHAR(40), price CURRENCY, sold BOOLEAN, made DATETIME,"
                               " note TEXT DEFAULT 'new');"
                               "INSERT INTO goods (code, title, price, sold) VALUES"
                               " ('007', 'Чай', 12.5, 0), ('010', 'кофе', 30, 1), ('020', 'O''Brien', 7.25, 1);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        ASSERT_TRUE(FConnection.Open(path));
        // The connection, the query and the table that receives changes are all set before Open
        // loads the rows.
        FData.SetConnection(&FConnection);
        FData.SetSql("SELECT * FROM goods ORDER BY i1");
        FData.SetUpdateTable("goods");
        ASSERT_TRUE(FData.Open()) << FData.LastError().toStdString();
    }

    // Reads rows by number, from 1 to the current count, so it follows the filter. The current row
    // is not moved, which lets a test check it afterwards.
    QStringList Titles()
    {
        QStringList titles;
        for (int recNo = 1; recNo <= FData.RecordCount(); ++recNo)
            titles << FData.RowValue(recNo, FData.FieldIndex("title")).toString();
        return titles;
    }

    QVariant Stored(const QString &sql) { return FConnection.QueryValue(sql); }

    // Declared before FData so that it is destroyed after it, since the data set holds a pointer
    // to this connection.
    TSqlConnection FConnection;
    TSqlDataSet FData;
};

} // namespace

TEST_F(SqlDataSetTest, SnapshotCountsMovesAndMarksRowsExactly)
{
    EXPECT_EQ(FData.RecordCount(), 3);
    EXPECT_EQ(FData.FieldCount(), 7);
    EXPECT_EQ(FData.Field(1).Kind, TFieldKind::WideString);
    // The size is taken from the declared type, VARCHAR(5).
    EXPECT_EQ(FData.Field(1).Size, 5);

    QStringList walked;
    for (FData.First(); !FData.Eof(); FData.Next())
        walked << FData.FieldText("code");
    EXPECT_EQ(walked, QStringList({ "007", "010", "020" }));
    // Running past the end sets Eof but leaves the last row current.
    EXPECT_EQ(FData.RecNo(), 3);

    ASSERT_TRUE(FData.SetRecNo(2));
    // A bookmark belongs to the row, not to its number: this row is 2 now and 3 once another has
    // been inserted at the front.
    const qint64 coffee = FData.Bookmark();
    FData.First();
    ASSERT_TRUE(FData.Insert());
    // An explicit Post stores the new row even though no value was set. Merely moving away from
    // such a row cancels it.
    ASSERT_TRUE(FData.Post());
    EXPECT_EQ(FData.RecordCount(), 4);
    ASSERT_TRUE(FData.GotoBookmark(coffee));
    EXPECT_EQ(FData.FieldText("title"), "кофе");
    EXPECT_EQ(FData.RecNo(), 3);

    // No statement is left open, so the rows outlive a rollback of the level they
    // were read in, until they are read again.
    ASSERT_EQ(FConnection.BeginLevel(), 1);
    ASSERT_TRUE(FData.Open());
    ASSERT_TRUE(FConnection.Exec("DELETE FROM goods"));
    EXPECT_TRUE(FConnection.RollbackLevel());
    EXPECT_EQ(FData.RecordCount(), 4);
    // Loaded again in key order, the row inserted at the front, with key 4, stands last, so the
    // first is 007 once more.
    EXPECT_EQ(FData.RowValue(1, FData.FieldIndex("code")).toString(), "007");
}

TEST_F(SqlDataSetTest, PostsEditsInsertsAndDeletesByKey)
{
    ASSERT_TRUE(FData.Locate("code", "010"));
    ASSERT_TRUE(FData.Edit());
    ASSERT_TRUE(FData.SetFieldValue("title", "Кофе молотый"));
    ASSERT_TRUE(FData.Post());
    EXPECT_EQ(Stored("SELECT title FROM goods WHERE code='010'").toString(), "Кофе молотый");

    // What the table fills in itself comes back with the new row.
    ASSERT_TRUE(FData.Append());
    ASSERT_TRUE(FData.SetFieldValue("code", "0046"));
    ASSERT_TRUE(FData.Post());
    EXPECT_EQ(FData.RecNo(), 4);
    // The three rows of the fixture took keys 1 to 3, so the table gives this one 4.
    EXPECT_EQ(FData.FieldValue("i1").toLongLong(), 4);
    EXPECT_EQ(FData.FieldText("note"), "new");
    EXPECT_EQ(Stored("SELECT code FROM goods WHERE i1=4").toString(), "0046");

    // A new row left without a value is cancelled, not posted; with one it is posted.
    ASSERT_TRUE(FData.Insert());
    // The index counts from 0: the current row is number 4, and the new one goes in before it, at
    // index 3.
    EXPECT_EQ(FData.InsertIndex(), 3);
    ASSERT_TRUE(FData.First());
    EXPECT_EQ(FData.State(), TDataSetState::Browse);
    ASSERT_TRUE(FData.Append());
    ASSERT_TRUE(FData.SetFieldValue("code", "0047"));
    // Taking back the one value that was set makes the row count as untouched again. Setting it
    // once more is what makes the move to the first row post it.
    FData.RevertValue(FData.FieldIndex("code"));
    EXPECT_FALSE(FData.Modified());
    ASSERT_TRUE(FData.SetFieldValue("code", "0047"));
    ASSERT_TRUE(FData.First());
    // Three rows from the fixture plus 0046 and 0047; the cancelled one left no trace.
    EXPECT_EQ(Stored("SELECT count(*) FROM goods").toInt(), 5);
    ASSERT_TRUE(FData.Last());
    ASSERT_TRUE(FData.Delete());
    EXPECT_EQ(Stored("SELECT count(*) FROM goods").toInt(), 4);

    // A text longer than its column is refused, never cut.
    ASSERT_TRUE(FData.Edit());
    // The field accepts six characters for a column of five. The length is checked at Post, which
    // fails and keeps the edit open, so the text can be corrected or cancelled.
    ASSERT_TRUE(FData.SetFieldValue("code", "123456"));
    EXPECT_FALSE(FData.Post());
    EXPECT_EQ(FData.State(), TDataSetState::Edit);
    FData.Cancel();
    EXPECT_EQ(Stored("SELECT code FROM goods WHERE i1=4").toString(), "0046");

    ASSERT_TRUE(FData.SetRecNo(2));
    ASSERT_TRUE(FData.Delete());
    EXPECT_EQ(FData.RecordCount(), 3);
    // The row after the deleted one moves up into its number and becomes current.
    EXPECT_EQ(FData.FieldText("code"), "020");
    EXPECT_EQ(Stored("SELECT count(*) FROM goods WHERE code='010'").toInt(), 0);

    FData.SetReadOnly(true);
    EXPECT_FALSE(FData.Edit());
    EXPECT_FALSE(FData.Insert());
    EXPECT_FALSE(FData.Delete());
    EXPECT_EQ(Stored("SELECT count(*) FROM goods").toInt(), 3);
}

TEST_F(SqlDataSetTest, ValuesKeepTheirKindAndConvertFromText)
{
    ASSERT_TRUE(FData.First());
    EXPECT_EQ(FData.FieldText("code"), "007");
    EXPECT_EQ(FData.FieldText("price"), "12.5");
    EXPECT_EQ(FData.FieldText("sold"), "False");

    ASSERT_TRUE(FData.Edit());
    EXPECT_TRUE(FData.SetFieldValue("price", "3.14159"));
    // A refused value leaves the earlier one in place: 3.14159 is what gets posted below. A
    // fraction is likewise refused for the integer key.
    EXPECT_FALSE(FData.SetFieldValue("price", "дорого"));
    EXPECT_FALSE(FData.SetFieldValue("i1", 2.5));
    // Text "-1" counts as true and is stored as 1.
    EXPECT_TRUE(FData.SetFieldValue("sold", "-1"));
    // A date without a time is taken as midnight.
    EXPECT_TRUE(FData.SetFieldValue("made", QDate(2026, 12, 20)));
    EXPECT_TRUE(FData.SetFieldValue("title", ""));
    ASSERT_TRUE(FData.Post());

    // Money keeps four decimals, Booleans are 0/1, dates ISO-8601 text, empty text null.
    EXPECT_DOUBLE_EQ(Stored("SELECT price FROM goods WHERE i1=1").toDouble(), 3.1416);
    EXPECT_EQ(Stored("SELECT sold FROM goods WHERE i1=1").toInt(), 1);
    EXPECT_EQ(Stored("SELECT made FROM goods WHERE i1=1").toString(), "2026-12-20T00:00:00");
    EXPECT_FALSE(Stored("SELECT title FROM goods WHERE i1=1").isValid());
    // Loading again proves the way back: the ISO text becomes a date and time, and the stored 1
    // becomes true.
    ASSERT_TRUE(FData.Open());
    EXPECT_EQ(FData.FieldValue("made").toDateTime(), QDateTime(QDate(2026, 12, 20), QTime(0, 0)));
    EXPECT_EQ(FData.FieldValue("sold"), QVariant(true));
}

TEST_F(SqlDataSetTest, FilterKeepsMatchingRowsAndCountsThem)
{
    struct Case
    {
        const char *name;
        // The flag after the conditions joins them by "or"; left out, they are joined by "and".
        // With prices 12.5, 30 and 7.25, "less than 10 or at least 30" keeps the second and third
        // rows, while "greater than 12.5" keeps 30 alone.
        TSqlFilter filter;
        QStringList titles;
    } cases[] = {
        { "text without letter case", { { { "title", TFilterOperator::Equal, "ЧАЙ" } } }, { "Чай" } },
        { "quote in the value", { { { "title", TFilterOperator::Equal, "o'brien" } } }, { "O'Brien" } },
        { "number", { { { "price", TFilterOperator::Greater, 12.5 } } }, { "кофе" } },
        { "two joined by or",
          { { { "price", TFilterOperator::Less, 10.0 }, { "price", TFilterOperator::GreaterOrEqual, 30.0 } }, true },
          { "кофе", "O'Brien" } },
        { "two joined by and",
          { { { "sold", TFilterOperator::Equal, true }, { "title", TFilterOperator::NotEqual, "КОФЕ" } } },
          { "O'Brien" } },
        { "nothing matches", { { { "title", TFilterOperator::Equal, "x' or '1'='1" } } }, {} },
    };
    for (const Case &c : cases) {
        // From the second case on, the filter is already switched on, so setting a new one has to
        // take effect at once.
        FData.SetFilter(c.filter);
        FData.SetFiltered(true);
        EXPECT_EQ(Titles(), c.titles) << c.name;
        EXPECT_EQ(FData.RecordCount(), c.titles.size()) << c.name;
    }

    // The current row stays current while it passes; a row added in the filtered view
    // keeps its place among all rows.
    FData.SetFilter({ { { "sold", TFilterOperator::Equal, true } } });
    // In the filtered view row 2 is O'Brien, so the insert goes between it and "кофе".
    ASSERT_TRUE(FData.SetRecNo(2));
    ASSERT_TRUE(FData.Insert());
    ASSERT_TRUE(FData.SetFieldValue("title", "новый"));
    ASSERT_TRUE(FData.Post());
    // The new row has no value in "sold" and so does not meet the filter, yet it stays in view
    // after being posted.
    EXPECT_EQ(Titles(), QStringList({ "кофе", "новый", "O'Brien" }));
    FData.SetFiltered(false);
    EXPECT_EQ(Titles(), QStringList({ "Чай", "кофе", "новый", "O'Brien" }));
    EXPECT_EQ(FData.FieldText("title"), "новый");
}
