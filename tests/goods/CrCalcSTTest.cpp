/*
 * Drives the calculator window by its buttons and by the keyboard and compares the labels with the
 * engine behind it. The first tests work on a window they create themselves and start with zero.
 * The later ones go through ShowCalculator, where a handler set beforehand operates the modal
 * window, and check the returned flag, the value handed back and the position on screen.
 */
#include "goods/CrCalcST.h"

#include "goods/WindowPlacement.h"
#include "tests/support/ModalDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Looks buttons up by caption, so the lists in the cases must match the captions exactly. A
// missing button ends only this helper; the calling test goes on and reports its own mismatch.
void Press(TCalcST_ &calc, const QStringList &buttons)
{
    for (const QString &caption : buttons) {
        QPushButton *button = calc.Button(caption);
        ASSERT_TRUE(button) << caption.toStdString();
        button->click();
    }
}

// One unit is 10000 scaled steps: Money(100000) is 10, and adding 5 gives Money(150000).
TCurrency Money(qint64 scaled)
{
    return TCurrency::FromScaled(scaled);
}

} // namespace

TEST(CrCalcST, ButtonsAndKeysReachTheEngineAndTheDisplayFollows)
{
    struct Case
    {
        const char *name;
        QStringList buttons;
        QString keys;
        QString result;
    };
    // A second = repeats the last step: 7/2 is 3.5, halved again is 1.75. A percentage refers to
    // the first operand, so 200+10% is 220. After <- turns 12 into 1 and CE removes the 9, = adds
    // the 1 to itself and gives 2.
    const Case cases[] = {
        { "keys, repeated =", {}, "7/2==", "1.75" },
        { "buttons with x and %", { "2", "0", "0", "+", "1", "0", "%", "=" }, "", "220" },
        { "comma button is the point", { "1", ",", "5", "x", "2", "=" }, "", "3" },
        { "comma and point keys", {}, "1,5+0.25=", "1.75" },
        { "<- and CE", { "1", "2", "<-", "+", "9", "CE", "=" }, "", "2" },
        { "+/- does nothing", { "4", "+/-", "=" }, "", "4" },
        { "M+ adds the memory", { "5", "MS", "C", "2", "M+" }, "", "7" },
    };
    // A new calculator per case keeps entries and memory from carrying over.
    for (const Case &c : cases) {
        TCalcST_ calc;
        calc.Start(Money(0));
        calc.show();
        Press(calc, c.buttons);
        QTest::keyClicks(&calc, c.keys);
        EXPECT_EQ(calc.Label1->text(), c.result) << c.name;
        EXPECT_EQ(calc.Label1->text(), calc.Engine().ResultText()) << c.name;
        EXPECT_EQ(calc.Label2->text(), calc.Engine().ExpressionText()) << c.name;
    }
}

TEST(CrCalcST, MemoryMarkAndBackspaceKey)
{
    TCalcST_ calc;
    calc.Start(Money(0));
    // The mark in LM follows the memory, not the entry: typing leaves it empty, MS sets it and MC
    // clears it.
    QTest::keyClicks(&calc, "123");
    QTest::keyClick(&calc, Qt::Key_Backspace);
    EXPECT_EQ(calc.Engine().Entries(), QStringList { "12" });
    EXPECT_EQ(calc.LM->text(), "");
    Press(calc, { "MS" });
    EXPECT_EQ(calc.LM->text(), "M");
    Press(calc, { "MC" });
    EXPECT_EQ(calc.LM->text(), "");
}

TEST(CrCalcST, ShowCalculatorHandsBackOnlyARealNumber)
{
    struct Case
    {
        const char *name;
        TCurrency start;
        std::function<void(TCalcST_ *)> act;
        bool ok;
        TCurrency value;
    };
    // Enter completes a pending operation, so "+5" needs no = before it. Esc, an emptied display
    // and a division by zero all return false.
    const Case cases[] = {
        { "OK without changes keeps the sign", Money(-125000), [](TCalcST_ *c) { c->Button("OK")->click(); }, true,
          Money(-125000) },
        { "Enter finishes the calculation", Money(100000),
          [](TCalcST_ *c) {
              QTest::keyClicks(c, "+5");
              QTest::keyClick(c, Qt::Key_Return);
          },
          true, Money(150000) },
        { "Esc", Money(30000),
          [](TCalcST_ *c) {
              QTest::keyClicks(c, "9");
              QTest::keyClick(c, Qt::Key_Escape);
          },
          false, Money(30000) },
        { "after the C button there is no number", Money(30000),
          [](TCalcST_ *c) {
              c->Button("C")->click();
              c->Button("OK")->click();
          },
          false, Money(30000) },
        { "a failed division gives no number", Money(50000),
          [](TCalcST_ *c) {
              QTest::keyClicks(c, "/0=");
              QTest::keyClick(c, Qt::Key_Enter);
          },
          false, Money(50000) },
    };
    for (const Case &c : cases) {
        // Starts as the original number, so a false result can be checked for leaving the caller's
        // value untouched.
        TCurrency value = c.start;
        OnNextModalDialog([&c](QDialog *dialog) {
            auto *calc = static_cast<TCalcST_ *>(dialog);
            EXPECT_EQ(calc->windowTitle(), "Калькулятор") << c.name;
            EXPECT_EQ(calc->Label1->text(), CurrToCalcText(c.start)) << c.name;
            c.act(calc);
        });
        EXPECT_EQ(ShowCalculator(nullptr, value, QRect(20, 20, 60, 18), false), c.ok) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
}

TEST(CrCalcST, OpensInsideTheWorkAreaAtTheCursorInTheCorner)
{
    const QRect area = ScreenAreaAt(QPoint(0, 0), true);
    // Two pixels from the corner there is no room for the window below or to the right, so it has
    // to be moved back inside.
    QCursor::setPos(area.bottomRight() - QPoint(2, 2));
    TCurrency value = Money(10000);
    QRect shown;
    OnNextModalDialog([&shown](QDialog *dialog) {
        // The geometry is read while the window is open; rejecting it then lets ShowCalculator
        // return.
        shown = dialog->frameGeometry();
        dialog->reject();
    });
    ShowCalculator(nullptr, value, QRect(0, 0, 10, 10), true);
    EXPECT_TRUE(area.contains(shown)) << shown.x() << "," << shown.y();
    // The rectangle passed in lies at the top left, so touching the bottom edge shows that the
    // cursor decided the place.
    EXPECT_EQ(shown.bottom(), area.bottom());
}
