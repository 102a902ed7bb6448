/*
 * Tests the lookup of column values by their beginning and the dialog built on it.
 * ColumnValuesWithPrefix is called directly for matching, order and bad names; the dialog tests
 * then type, move between edit box and list, and close by Enter or Escape. The tests run on a copy
 * of the shipped database, filled by the fixture before each one.
 */
#include "foundation/CrFndEd.h"
#include "platform/SqlConnection.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ShippedDatabase.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class CrFndEdTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The rows include a duplicate, an empty string and a NULL, which the lookup must leave
        // out, and quotes, percent signs and underscores, which it must take literally.
        ASSERT_TRUE(FConnection.Open(CopyShippedDatabase("db/ov.mdb")));
        for (const QVariant &value :
             { QVariant("Чай 'Бодрость'"), QVariant("чайник"), QVariant("Чай"), QVariant("Чай"), QVariant("100% сок"),
               QVariant("100 г"), QVariant("a_b"), QVariant("axb"), QVariant(""), QVariant(), QVariant("Кофе") })
            ASSERT_TRUE(FConnection.Exec("INSERT INTO tab1 (FIELD1) VALUES (?1)", { value }));
    }

    QStringList Listed(const TFndEd_ &dialog) const
    {
        QStringList values;
        for (int i = 0; i < dialog.DBLookupListBox1->count(); ++i)
            values << dialog.DBLookupListBox1->item(i)->text();
        return values;
    }

    // The dialogs get a pointer to this connection. As a fixture member it outlives them, since
    // they are local to the test bodies.
    TSqlConnection FConnection;
};

} // namespace

TEST_F(CrFndEdTest, ValuesBeginningWithTheTypedTextAsTyped)
{
    // Of the eleven rows eight values remain for an empty prefix: "Чай" is listed once, and the
    // empty and NULL rows drop out. Case is ignored, but "A_" finds "a_b" and not "axb", so the
    // underscore is no wildcard; likewise "%" finds nothing.
    struct Case
    {
        const char *typed;
        QStringList values;
    } cases[] = {
        // The Russian order puts Cyrillic before Latin letters.
        { "", { "100 г", "100% сок", "Кофе", "Чай", "Чай 'Бодрость'", "чайник", "a_b", "axb" } },
        { "ЧАЙ", { "Чай", "Чай 'Бодрость'", "чайник" } },
        { "чай '", { "Чай 'Бодрость'" } },
        { "100%", { "100% сок" } },
        { "A_", { "a_b" } },
        { "%", {} },
        { "Кофе с молоком", {} },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ColumnValuesWithPrefix(&FConnection, "TAB1", "field1", QString::fromUtf8(c.typed)), c.values)
            << c.typed;
    // A column name carrying more SQL, an unknown table and a null connection each give an empty
    // list.
    EXPECT_TRUE(ColumnValuesWithPrefix(&FConnection, "tab1", "FIELD1; drop table tab1", "").isEmpty());
    EXPECT_TRUE(ColumnValuesWithPrefix(&FConnection, "nothing", "FIELD1", "").isEmpty());
    EXPECT_TRUE(ColumnValuesWithPrefix(nullptr, "tab1", "FIELD1", "").isEmpty());
}

TEST_F(CrFndEdTest, EnterInTheListTakesTheValueAndEnterInTheEditBoxCloses)
{
    TFndEd_ dialog;
    EXPECT_EQ(dialog.windowTitle(), "Ввод данных в строку");
    dialog.SetConnection(&FConnection);
    dialog.SetTableName("tab1");
    dialog.SetColumnName("FIELD1");
    dialog.SetText("ча");
    dialog.show();
    EXPECT_EQ(dialog.EFiltr->text(), "ча");
    EXPECT_EQ(Listed(dialog), QStringList({ "Чай", "Чай 'Бодрость'", "чайник" }));

    QTest::keyClick(dialog.EFiltr, Qt::Key_Down);
    EXPECT_EQ(dialog.focusWidget(), dialog.DBLookupListBox1);
    // Entering the list makes its first row current, so one more Down reaches row 1.
    QTest::keyClick(dialog.DBLookupListBox1, Qt::Key_Down);
    EXPECT_EQ(dialog.DBLookupListBox1->currentRow(), 1);
    // Enter in the list copies the value to the edit box, which filters the list again down to
    // that one value; the dialog stays open.
    QTest::keyClick(dialog.DBLookupListBox1, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.EFiltr->text(), "Чай 'Бодрость'");
    EXPECT_EQ(dialog.focusWidget(), dialog.EFiltr);
    EXPECT_EQ(Listed(dialog), QStringList({ "Чай 'Бодрость'" }));

    // Any other key in the list goes on in the edit box.
    QTest::keyClick(dialog.EFiltr, Qt::Key_Down);
    QTest::keyClick(dialog.DBLookupListBox1, Qt::Key_Exclam);
    EXPECT_EQ(dialog.EFiltr->text(), "Чай 'Бодрость'!");
    EXPECT_TRUE(Listed(dialog).isEmpty());

    // Enter in the edit box accepts the text as typed, even though no listed value matches it.
    QTest::keyClick(dialog.EFiltr, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Text(), "Чай 'Бодрость'!");
}

TEST_F(CrFndEdTest, EscapeLeavesTheTextAsItWas)
{
    TFndEd_ dialog;
    dialog.SetConnection(&FConnection);
    dialog.SetTableName("tab1");
    dialog.SetColumnName("FIELD1");
    dialog.SetText("Кофе");
    dialog.show();
    dialog.EFiltr->setText("Чай");
    QTest::keyClick(dialog.EFiltr, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Text() gives back what SetText passed in, not what the edit box held when Escape was
    // pressed.
    EXPECT_EQ(dialog.Text(), "Кофе");
}
