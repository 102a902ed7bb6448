/*
 * Checks formulas that fill a row's fields when the row is posted, against a real table in a
 * copied database. The fixture adds a sum column, inserts three rows into folder 5, filters the
 * table to that folder and hooks the formula object to it. Formulas name columns by the captions
 * in the grid list, so a test can change their meaning by replacing that list. Posting runs the
 * formulas first and then the stamp that writes the folder key; recalculation posts the rows one
 * after another.
 */
#include "goods/RowFormulas.h"

#include "goods/OrnavikTab.h"
#include "platform/SqlConnection.h"
#include "tests/support/ShippedDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

class RowFormulasTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FConnection.Open(CopyShippedDatabase("db/ov.mdb")));
        ASSERT_TRUE(FConnection.Exec("ALTER TABLE tab1 ADD COLUMN FIELD5 CURRENCY"));
        ASSERT_TRUE(FConnection.Exec("INSERT INTO MyPropField (tabname, fieldname, caption) VALUES "
                                     "('tab1', 'FIELD5', 'Сумма')"));
        // The third row has a null price, so the recalculation test also meets an operand without
        // a value.
        for (const QVariantList &row :
             { QVariantList { "Чай", 12.5 }, QVariantList { "Кофе", 7 }, QVariantList { "Сахар", QVariant() } })
            ASSERT_TRUE(FConnection.Exec("INSERT INTO tab1 (i2, FIELD1, FIELD3) VALUES (5, ?1, ?2)", row));
        FTab.SetConnection(&FConnection);
        FTab.SetTableName("tab1");
        FTab.SetReady(true);
        ASSERT_TRUE(FTab.SetFolderFilter({ 5 }));

        FFormulas = std::make_unique<TRowFormulas>();
        // The list is read from the fixture at each call, so a test may reassign FGrid without
        // hooking again.
        FFormulas->GridColumns = [this] { return FGrid; };
        FFormulas->SetTableName("tab1");
        FFormulas->Hook(&FTab);
    }

    QString Text(const char *field) { return FTab.FieldText(field); }

    // Edits the current row, sets the values and posts.
    bool Post(const std::vector<std::pair<const char *, QVariant>> &values)
    {
        if (!FTab.Edit())
            return false;
        for (const auto &[field, value] : values)
            FTab.SetFieldValue(field, value);
        return FTab.Post();
    }

    // The first column is never substituted, so "name" takes that place and leaves the captions
    // after it usable.
    QList<TFormulaGridColumn> FGrid = {
        { "name", "name" }, { "i2", "Папка" }, { "FIELD1", "Товар" }, { "FIELD3", "Цена" }, { "FIELD5", "Сумма" }
    };
    TSqlConnection FConnection;
    TOrnavikTab FTab;
    // Declared last, so it is destroyed before the table it is hooked to; a pointer also lets a
    // test end it early.
    std::unique_ptr<TRowFormulas> FFormulas;
};

} // namespace

TEST_F(RowFormulasTest, EveryPostComputesTheRowOnceBeforeTheFolderStamp)
{
    // A second Hook on the same table must not run the formulas twice: the post starts from 0 and
    // has to give 1, not 2.
    FFormulas->Hook(&FTab);
    FFormulas->SetFormulas("<Сумма> := <Сумма>+1;\r\n");
    ASSERT_TRUE(Post({ { "FIELD5", 0 } }));
    EXPECT_EQ(Text("FIELD5"), "1");

    // On a new row the folder key is not yet there when the formulas run.
    FFormulas->SetFormulas("Сумма:=1<Папка>;");
    // Captions are replaced as text. The new row's folder is still empty, so 1<Папка> reads "1";
    // on the next post the folder is 5 and it reads "15".
    ASSERT_TRUE(FTab.Append());
    FTab.SetFieldValue("FIELD1", "Соль");
    ASSERT_TRUE(FTab.Post());
    EXPECT_EQ(Text("FIELD5"), "1");
    EXPECT_EQ(Text("i2"), "5");
    ASSERT_TRUE(Post({}));
    EXPECT_EQ(Text("FIELD5"), "15");

    // Without a table name no formula runs; the stamp still does.
    FFormulas->SetTableName("");
    ASSERT_TRUE(Post({ { "FIELD5", 3 } }));
    EXPECT_EQ(Text("FIELD5"), "3");
}

TEST_F(RowFormulasTest, AnErrorEndsTheRowsStatementsAndTheMarkStaysCanonical)
{
    // In the first case 12.5*2 = 25 goes to the sum, and the next statement already reads it: 25/5
    // is stored in the text field as "5,00". An unknown target stops the row but keeps the 25
    // assigned before it. The mark "abc" becomes "+", while numbers stay as they are.
    struct Case
    {
        const char *name;
        QString formulas;
        QVariant mark;
        const char *sum;
        const char *goods;
        const char *markAfter;
    } cases[] = {
        { "statements in order", "<Сумма> := <Цена>*2; <Товар> := <Сумма>/5;", "abc", "25", "5,00", "+" },
        { "unknown target ends the row", "<Сумма> := <Цена>*2; <Нет> := 1; <Товар> := 5;", "7", "25", "Чай", "7" },
        { "text not a number empties the target", "<Сумма> := <Товар>*2;", "+", "", "Чай", "+" },
        { "no statement separator, nothing", "<Сумма> := 1", "-3", "", "Чай", "-3" },
    };
    for (const Case &c : cases) {
        FFormulas->SetFormulas(c.formulas);
        ASSERT_TRUE(FTab.Locate("FIELD1", "Чай")) << c.name;
        ASSERT_TRUE(Post({ { "name", c.mark }, { "FIELD5", QVariant() } })) << c.name;
        EXPECT_EQ(Text("FIELD5"), c.sum) << c.name;
        EXPECT_EQ(Text("FIELD1"), c.goods) << c.name;
        EXPECT_EQ(Text("name"), c.markAfter) << c.name;
        // The first case overwrites the goods name that Locate searches for. Formulas are cleared
        // before it is put back, or this post would overwrite it again.
        FFormulas->SetFormulas("");
        ASSERT_TRUE(Post({ { "FIELD1", "Чай" } }));
    }

    // The grid's first column is never substituted.
    FGrid = { { "FIELD3", "Цена" }, { "FIELD5", "Сумма" } };
    FFormulas->SetFormulas("<Сумма> := <Цена>*2;");
    // The posted 1 tells the outcomes apart: here the price is not substituted and the target is
    // emptied, while with the unknown column below the 1 stays because no statement ran.
    ASSERT_TRUE(Post({ { "FIELD5", 1 } }));
    EXPECT_EQ(Text("FIELD5"), "");
    // A grid column without a field ends the row's statements.
    FGrid = { { "name", "name" }, { "NOSUCH", "Нет" }, { "FIELD3", "Цена" } };
    ASSERT_TRUE(Post({ { "FIELD5", 1 } }));
    EXPECT_EQ(Text("FIELD5"), "1");
}

TEST_F(RowFormulasTest, RecalculationPostsEveryRowAndComesBack)
{
    FFormulas->SetFormulas("<Сумма> := <Цена>*2;");
    // Starting on the middle row makes the return visible, as neither end of the table would pass
    // for it.
    ASSERT_TRUE(FTab.SetRecNo(2));
    QList<std::pair<int, int>> progress;
    FFormulas->RecalcAllRows([&](int position, int maximum) { progress.append({ position, maximum }); });
    // The calls run from 0 to the row count, and a closing 0 of 0 resets the display.
    EXPECT_EQ(progress, (QList<std::pair<int, int>> { { 0, 3 }, { 1, 3 }, { 2, 3 }, { 3, 3 }, { 0, 0 } }));
    EXPECT_EQ(FTab.RecNo(), 2);
    QStringList sums;
    TSqlStatement query = FConnection.Prepare("SELECT FIELD5 FROM tab1 ORDER BY i1");
    while (query.Step() == TSqlStep::Row)
        sums << (query.IsNull(0) ? "<null>" : query.Value(0).toString());
    EXPECT_EQ(sums, QStringList({ "25", "14", "<null>" }));

    // A read-only table stops at the first row and still comes back.
    FFormulas->SetFormulas("<Сумма> := 1;");
    FTab.SetReadOnly(true);
    progress.clear();
    FFormulas->RecalcFormulas();
    EXPECT_EQ(FTab.RecNo(), 2);
    // The earlier sums are 25, 14 and null, so any 1 found here would come from this run.
    EXPECT_EQ(FConnection.QueryValue("SELECT count(*) FROM tab1 WHERE FIELD5=1").toInt(), 0);
}

TEST_F(RowFormulasTest, AGoneKeeperLeavesThePostToTheStamp)
{
    FFormulas->SetFormulas("<Сумма> := 9;");
    // The table outlives the formula object, so the post must no longer reach it: the sum stays
    // empty instead of 9, and the folder key is still written.
    FFormulas.reset();
    ASSERT_TRUE(FTab.Append());
    FTab.SetFieldValue("FIELD1", "Соль");
    ASSERT_TRUE(FTab.Post());
    EXPECT_EQ(Text("FIELD5"), "");
    EXPECT_EQ(Text("i2"), "5");
}
