/*
 * Checks the goods data set on a copy of the shipped database: which rows a choice of folders
 * shows, which folder a new row is given, and how a row's mark is toggled. The data set opens only
 * after SetReady(true) and a SetFolderFilter call with at least one key. Edits go through the data
 * set, but results are mostly read back with SQL, so the tests see what was stored and not just
 * what is held in memory.
 */
#include "goods/OrnavikTab.h"
#include "goods/CrMetka.h"
#include "platform/SqlConnection.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ShippedDatabase.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class OrnavikTabTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FConnection.Open(CopyShippedDatabase("db/ov.mdb")));
        // Two rows without a folder and one each in folders 3, 7 and 8, so that each choice of
        // keys below gives a different list. An empty QVariant is stored as NULL.
        for (const QVariantList &row :
             { QVariantList { {}, "no folder 1" }, QVariantList { {}, "no folder 2" }, QVariantList { 3, "in 3" },
               QVariantList { 7, "in 7" }, QVariantList { 8, "in 8" } })
            ASSERT_TRUE(FConnection.Exec("INSERT INTO tab1 (i2, FIELD1) VALUES (?1, ?2)", row));
        FTab.SetConnection(&FConnection);
        FTab.SetTableName("tab1");
    }

    QStringList Goods()
    {
        // Record numbers start at 1, not 0.
        QStringList goods;
        for (int recNo = 1; recNo <= FTab.RecordCount(); ++recNo)
            goods << FTab.RowValue(recNo, FTab.FieldIndex("FIELD1")).toString();
        return goods;
    }

    QVariant Stored(const QString &sql) { return FConnection.QueryValue(sql); }

    // Declared before the data set that points to it, so it is destroyed after it.
    TSqlConnection FConnection;
    TOrnavikTab FTab;
};

} // namespace

TEST_F(OrnavikTabTest, FolderKeysChooseRowsAndTheStampedFolder)
{
    // Before SetReady the filter is refused and nothing is opened.
    EXPECT_FALSE(FTab.SetFolderFilter({ 7 }));
    EXPECT_FALSE(FTab.IsOpen());
    FTab.SetReady(true);
    EXPECT_FALSE(FTab.SetFolderFilter({}));

    // Key -2 means rows without a folder and -1 rows in any folder; other keys are folder numbers,
    // joined with "or". A new row is stamped only when the choice is one real folder: {7} gives 7,
    // but {3, 8} names no single folder and leaves NULL.
    struct Case
    {
        QList<int> keys;
        const char *where;
        QStringList goods;
        QVariant newRowFolder;
    } cases[] = {
        { { -2 }, "where (i2 is null)", { "no folder 1", "no folder 2" }, {} },
        { { -1 }, "where (i2 is not null)", { "in 3", "in 7", "in 8" }, {} },
        { { 7 }, "where (i2=7)", { "in 7" }, 7 },
        { { 3, 8 }, "where (i2=3)or(i2=8)", { "in 3", "in 8" }, {} },
        { { -2, -1 },
          "where (i2 is null)or(i2 is not null)",
          { "no folder 1", "no folder 2", "in 3", "in 7", "in 8" },
          {} },
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(FTab.SetFolderFilter(c.keys)) << c.where;
        EXPECT_EQ(FTab.FolderWhere(), c.where);
        EXPECT_EQ(Goods(), c.goods) << c.where;
        // After the post the data set still stands on the new row, so its key can be read for the
        // check. Deleting the row gives the next case the same five rows.
        ASSERT_TRUE(FTab.InsertRow());
        ASSERT_TRUE(FTab.PostRow());
        EXPECT_EQ(Stored("SELECT i2 FROM tab1 WHERE i1=" + FTab.FieldText("i1")), c.newRowFolder) << c.where;
        ASSERT_TRUE(FTab.DeleteRow());
    }
}

TEST_F(OrnavikTabTest, FormulasHookedLaterRunBeforeTheFolderStamp)
{
    FTab.SetReady(true);
    ASSERT_TRUE(FTab.SetFolderFilter({ 7 }));
    // As the grid hooks the data set: its handler first, then the one it found.
    QStringList calls;
    // The handler already in place does the folder stamp, so it must be kept and called; replacing
    // it outright would lose the stamp.
    TSqlDataSet::THandler found = FTab.BeforePost;
    FTab.BeforePost = [&](TSqlDataSet &data) {
        calls << "formulas";
        data.SetFieldValue("FIELD4", "computed");
        // A wrong folder on purpose: the stamp runs last and must put 7 back.
        data.SetFieldValue("i2", 99);
        found(data);
        calls << QString::number(data.FieldValue("i2").toInt());
    };
    ASSERT_TRUE(FTab.EditRow());
    ASSERT_TRUE(FTab.PostRow());
    EXPECT_EQ(calls, QStringList({ "formulas", "7" }));
    EXPECT_EQ(Stored("SELECT FIELD4 || ' ' || i2 FROM tab1 WHERE FIELD1='in 7'").toString(), "computed 7");
}

TEST_F(OrnavikTabTest, ToggleMarkFlipsOrAsksTheCount)
{
    FTab.SetReady(true);
    ASSERT_TRUE(FTab.SetFolderFilter({ -2 }));
    // Any column but the mark column flips the mark: a filled one is cleared if it is "+" and
    // otherwise becomes "+". The mark column, matched without regard to letter case, opens the
    // count dialog instead.
    struct Case
    {
        const char *name;
        QVariant before;
        const char *column;
        const char *typed; // into the tag-count dialog; empty: no dialog; "Esc": cancelled
        QVariant after;
    } cases[] = {
        { "plus becomes empty", "+", "FIELD1", "", {} },
        { "empty becomes plus", {}, "FIELD2", "", "+" },
        { "a count becomes plus", "5", "FIELD1", "", "+" },
        { "the mark column asks the count", "+", "NAME", "37", "37" },
        { "the offered count", "+", "NAME", "Enter", "2" },
        { "a cancelled count changes nothing", "+", "name", "Esc", "+" },
    };
    for (const Case &c : cases) {
        // Written behind the data set's back, so Requery is needed before the toggle can see it.
        ASSERT_TRUE(FConnection.Exec("UPDATE tab1 SET name=?1 WHERE FIELD1='no folder 1'", { c.before }));
        FTab.Requery();
        bool asked = false;
        const QString typed = QString::fromUtf8(c.typed);
        if (!typed.isEmpty()) {
            OnNextModalDialog([&](QDialog *dialog) {
                asked = true;
                QSpinBox *count = static_cast<TCrMetka_ *>(dialog)->SpinEdit1;
                if (typed == "Esc") {
                    QTest::keyClick(count, Qt::Key_Escape);
                    return;
                }
                if (typed != "Enter") {
                    // Selects the offered 2 so that the typed digits replace it and are not added
                    // to it.
                    count->findChild<QLineEdit *>()->selectAll();
                    QTest::keyClicks(count, typed);
                }
                QTest::keyClick(count, Qt::Key_Return);
            });
        }
        FTab.ToggleMark(c.column);
        EXPECT_EQ(asked, !typed.isEmpty()) << c.name;
        EXPECT_EQ(Stored("SELECT name FROM tab1 WHERE FIELD1='no folder 1'"), c.after) << c.name;
        // The toggle posts its own edit, so the data set must not be left in an editing state.
        EXPECT_EQ(FTab.State(), TDataSetState::Browse) << c.name;
    }

    QStringList reports;
    // On a read-only data set the toggle reports through this handler and changes nothing; the "+"
    // checked below is the one left by the last case.
    FTab.OnErrorModify = [&](QObject *, const QString &key, const QString &) { reports << key; };
    FTab.SetReadOnly(true);
    FTab.ToggleMark("FIELD1");
    EXPECT_EQ(reports, QStringList({ "IsNotModify" }));
    EXPECT_EQ(Stored("SELECT name FROM tab1 WHERE FIELD1='no folder 1'"), QVariant("+"));
}
