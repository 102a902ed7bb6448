/*
 * Checks the count dialog, whose spin box accepts 2 to 100. The first test works the spin box
 * directly without running the dialog; the second goes through ShowTagCountDialog, which reports
 * acceptance and hands the number back through its argument.
 */
#include "goods/CrMetka.h"

#include "tests/support/ModalDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

TEST(CrMetka, SpinButtonsStopAtTwoAndAtHundred)
{
    TCrMetka_ dialog;
    EXPECT_EQ(dialog.SpinEdit1->value(), 2);
    QTest::keyClick(dialog.SpinEdit1, Qt::Key_Down);
    EXPECT_EQ(dialog.SpinEdit1->value(), 2);
    // From 2 it takes 98 steps to reach 100, so 120 presses run well past the top.
    for (int i = 0; i < 120; ++i)
        QTest::keyClick(dialog.SpinEdit1, Qt::Key_Up);
    EXPECT_EQ(dialog.SpinEdit1->value(), 100);
}

TEST(CrMetka, EnterTakesTheSpinValueEscTakesNothing)
{
    struct Case
    {
        const char *name;
        std::function<void(TCrMetka_ *)> act;
        bool ok;
        int count;
    };
    const Case cases[] = {
        { "Enter at the start", [](TCrMetka_ *d) { QTest::keyClick(d->SpinEdit1, Qt::Key_Return); }, true, 2 },
        { "typed count",
          [](TCrMetka_ *d) {
              d->SpinEdit1->findChild<QLineEdit *>()->selectAll();
              QTest::keyClicks(d->SpinEdit1, "57");
              QTest::keyClick(d->SpinEdit1, Qt::Key_Enter);
          },
          true, 57 },
        { "typed past the top",
          [](TCrMetka_ *d) {
              d->SpinEdit1->findChild<QLineEdit *>()->selectAll();
              // The spin box refuses a digit that would exceed its maximum: "5" and "50" are
              // taken, the last zero is dropped, and 50 remains.
              QTest::keyClicks(d->SpinEdit1, "500");
              d->OKBtn->click();
          },
          true, 50 },
        { "Esc", [](TCrMetka_ *d) { QTest::keyClick(d->SpinEdit1, Qt::Key_Escape); }, false, -1 },
        { "close button", [](TCrMetka_ *d) { d->BtnClose->click(); }, false, -1 },
    };
    for (const Case &c : cases) {
        OnNextModalDialog([&c](QDialog *dialog) { c.act(static_cast<TCrMetka_ *>(dialog)); });
        // Lies outside the range of the spin box, so it shows that a cancelled dialog wrote
        // nothing.
        int count = -1;
        EXPECT_EQ(ShowTagCountDialog(nullptr, count), c.ok) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
    }
}
