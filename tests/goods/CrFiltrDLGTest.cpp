/*
 * Drives the filter dialog of a goods table and reads the effect back from the rows the table
 * shows. The dialog is not modal, so the tests call ShowFilterDialog, fetch the window with
 * FilterDialog and operate its controls directly. Changing a control refilters at once, with no
 * confirming step. The table owns the filter state, which therefore outlives the hiding of the
 * window.
 */
#include "goods/CrFiltrDLG.h"
#include "goods/TTabs.h"
#include "platform/SqlConnection.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ShippedDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Gives each test a fresh database copy with four goods and an open table over it. Two rows have
// no mark in the name column, and "чай" and "A1" occur twice, so that empty and repeated values
// are both exercised.
class CrFiltrDLGTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FConnection.Open(CopyShippedDatabase("db/ov.mdb")));
        for (const QVariantList &row : QList<QVariantList> {
                 { "+", "чай", "A1" }, { {}, "кофе", "A2" }, { "3", "сахар", "A1" }, { {}, "чай", "A3" } })
            ASSERT_TRUE(FConnection.Exec("INSERT INTO tab1 (name, FIELD1, FIELD2) VALUES (?1, ?2, ?3)", row));
        FTab.SetConnection(&FConnection);
        FTab.SetTableName("Tab1");
        ASSERT_TRUE(FTab.Open());
    }

    static QStringList Items(QComboBox *box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    QStringList Shown(const QString &field)
    {
        QStringList values;
        // Record numbers start at 1 and follow the filtered set, so the result holds just the
        // visible rows in their order.
        for (int recNo = 1; recNo <= FTab.RecordCount(); ++recNo)
            values << FTab.RowText(recNo, FTab.FieldIndex(field));
        return values;
    }

    // Declared before the table so that it is destroyed after it; the table keeps a pointer to
    // this connection.
    TSqlConnection FConnection;
    TMyTab FTab;
};

} // namespace

TEST_F(CrFiltrDLGTest, SwitchingOnFillsTheListsAndOffEmptiesThem)
{
    QToolButton button;
    button.setAutoRaise(true);
    FTab.ShowFilterDialog(&button);
    TFiltrDLG_ *dialog = FTab.FilterDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(Items(dialog->ComStolb), QStringList());
    EXPECT_EQ(Items(dialog->ComUsl1), QStringList({ "=", "<", ">", "<=", ">=", "<>" }));
    EXPECT_EQ(Items(dialog->CmbIILI), QStringList({ "И", "ИЛИ" }));

    dialog->CheckBoxOnFiltr->click();
    // The tool button shows the filter state: autoRaise goes off while the filter is on and comes
    // back when it is switched off.
    EXPECT_FALSE(button.autoRaise());
    EXPECT_EQ(Items(dialog->ComStolb), QStringList({ "name", "Товар", "Артикул", "Цена", "Страна" }));
    // The mark column has no catalogue row: its own name is its caption.
    EXPECT_EQ(FTab.FilterColumn(), "name");
    // Four rows give two entries, because the two rows without a mark add nothing to the list.
    EXPECT_EQ(Items(dialog->ComZN1), QStringList({ "+", "3" }));
    EXPECT_EQ(Items(dialog->ComZN2), QStringList({ "+", "3" }));
    EXPECT_TRUE(FTab.Filtered());
    // The first column, "=" and the first value are preselected, so the filter is already name =
    // "+" and only the first row passes.
    EXPECT_EQ(Shown("FIELD1"), QStringList({ "чай" }));

    dialog->ComStolb->setCurrentIndex(1);
    EXPECT_EQ(FTab.FilterColumn(), "FIELD1");
    // The value lists are rebuilt for the new column, sorted and without repeats: four rows give
    // three entries. The first one, "кофе", becomes the condition at once.
    EXPECT_EQ(Items(dialog->ComZN1), QStringList({ "кофе", "сахар", "чай" }));
    EXPECT_EQ(dialog->ComZN2->currentText(), "кофе");
    EXPECT_EQ(Shown("FIELD1"), QStringList({ "кофе" }));
    dialog->ComUsl1->setCurrentText("<>");
    // Excluding "кофе" leaves three of the four rows, in table order and not in the sorted order
    // of the list.
    EXPECT_EQ(Shown("FIELD1"), QStringList({ "чай", "сахар", "чай" }));

    dialog->CheckBoxOnFiltr->click();
    EXPECT_TRUE(button.autoRaise());
    EXPECT_FALSE(FTab.Filtered());
    EXPECT_EQ(FTab.RecordCount(), 4);
    EXPECT_EQ(dialog->ComStolb->count(), 0);
    EXPECT_EQ(dialog->ComZN1->count(), 0);
    EXPECT_EQ(dialog->ComZN2->count(), 0);
}

TEST_F(CrFiltrDLGTest, SecondConditionCountsOnlyWhenTicked)
{
    FTab.ShowFilterDialog(nullptr);
    TFiltrDLG_ *dialog = FTab.FilterDialog();
    // The controls of the second condition, labels included, are enabled and disabled together by
    // the ChMBIli tick.
    const QList<QWidget *> second = { dialog->CmbIILI, dialog->ComUsl2, dialog->ComZN2, dialog->LabelUslov2,
                                      dialog->LabelZnach2 };
    for (QWidget *control : second)
        EXPECT_FALSE(control->isEnabled());
    dialog->CheckBoxOnFiltr->click();
    dialog->ComStolb->setCurrentText("Товар");
    dialog->ComZN1->setCurrentText("чай");
    // A value chosen while the tick is off is remembered but has no effect: both "чай" rows stay
    // visible.
    dialog->ComZN2->setCurrentText("сахар");
    EXPECT_FALSE(FTab.FilterBoth());
    EXPECT_EQ(Shown("FIELD1"), QStringList({ "чай", "чай" }));

    dialog->ChMBIli->click();
    for (QWidget *control : second)
        EXPECT_TRUE(control->isEnabled());
    EXPECT_TRUE(FTab.FilterBoth());
    // No single row can equal both values, so joining them with "И" leaves nothing.
    EXPECT_EQ(Shown("FIELD1"), QStringList()) << "чай and сахар";
    dialog->CmbIILI->setCurrentIndex(1);
    EXPECT_TRUE(FTab.FilterOr());
    // With "ИЛИ" the two "чай" rows and the "сахар" row pass; only "кофе" is left out.
    EXPECT_EQ(Shown("FIELD1"), QStringList({ "чай", "сахар", "чай" }));

    // Clearing the tick returns to the first condition alone, although the second keeps its value
    // and its "ИЛИ".
    dialog->ChMBIli->click();
    EXPECT_FALSE(dialog->ComZN2->isEnabled());
    EXPECT_FALSE(FTab.FilterBoth());
    EXPECT_EQ(Shown("FIELD1"), QStringList({ "чай", "чай" }));
}

TEST_F(CrFiltrDLGTest, OneDialogForTheRunThatHidesAndKeepsTheFilter)
{
    QToolButton first, second;
    FTab.ShowFilterDialog(&first);
    TFiltrDLG_ *dialog = FTab.FilterDialog();
    dialog->CheckBoxOnFiltr->click();
    dialog->ComStolb->setCurrentText("Артикул");
    EXPECT_EQ(Shown("FIELD2"), QStringList({ "A1", "A1" }));

    // Escape only hides the window; the table stays filtered.
    QTest::keyClick(dialog->ComZN1, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(FTab.Filtered());

    FTab.ShowFilterDialog(&second);
    // The second call shows the same window again with its column still chosen, so pointers to its
    // controls stay usable.
    EXPECT_EQ(FTab.FilterDialog(), dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->ComStolb->currentText(), "Артикул");
    dialog->OKBtn->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Shown("FIELD2"), QStringList({ "A1", "A1" }));
    // Still bound to the button of its first showing.
    dialog->CheckBoxOnFiltr->click();
    EXPECT_TRUE(first.autoRaise());
    EXPECT_FALSE(second.autoRaise());
}
