/*
 * Tests the calendar dialog: moving by month and year, choosing a day by mouse or keyboard, and
 * the placing of the window. A click on a day or Enter does not close the dialog directly. It
 * starts Timer1, and when the timer fires, the click counter decides whether to close or only to
 * keep the day selected. That counter is static and shared by all calendars in the run, so tests
 * that depend on it set it first. The last tests run the modal ShowDateDialog with a handler
 * registered beforehand.
 */
#include "goods/CrVvodDati.h"

#include "foundation/Clock.h"
#include "goods/WindowPlacement.h"
#include "tests/support/ModalDialog.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The day grid of the calendar.
QTableView *Days(TVvodDati_ &dialog)
{
    return dialog.Calendar->findChild<QTableView *>();
}

// Clicks the cell that shows the day (days 13 to 22 appear once on every page).
void ClickDay(TVvodDati_ &dialog, int day)
{
    QTableView *days = Days(dialog);
    QAbstractItemModel *model = days->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            // The scan stops at the first match. Outside the range given above, a number could
            // appear twice on the page, and the earlier cell may belong to the previous month.
            if (model->data(index).toString() == QString::number(day)) {
                // The cells are drawn in the viewport, and visualRect gives its coordinates, so
                // the click has to go there and not to the table view itself.
                QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(index).center());
                return;
            }
        }
    }
    // Marks the test as failed without stopping it, so a missing cell is reported by its number.
    ADD_FAILURE() << "no cell for day " << day;
}

// Lets Timer1 fire when it runs.
void WaitForTimer(TVvodDati_ &dialog)
{
    // The wait processes events, which the timer needs in order to fire. It returns at once if the
    // timer isn't running and gives up after a second, ten times the timer's interval.
    EXPECT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.Timer1->isActive(); }, 1000));
}

// Shows the calendar without running it modally, so a test can check it between steps. Each test
// starts on 15 January 2010 with the counter at 1.
class CalendarTest : public testing::Test
{
protected:
    void SetUp() override
    {
        dialog.SetDate(QDate(2010, 1, 15));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // As after the first use in a run.
        TCalendarClicks::SetCounter(1);
    }

    TVvodDati_ dialog;
};

} // namespace

TEST_F(CalendarTest, MonthButtonsListAndYearMoveTheCalendar)
{
    struct Case
    {
        const char *name;
        QDate from;
        std::function<void(TVvodDati_ &)> act;
        QDate expected;
    };
    // The first rows cross a year boundary in both directions. The 31st of January has no
    // counterpart in February and falls back to the 28th; two steps down the month list lead from
    // January to March.
    const Case cases[] = {
        { "<- in January", { 2010, 1, 15 }, [](TVvodDati_ &d) { d.SpeedButton1->click(); }, { 2009, 12, 15 } },
        { "-> in December", { 2009, 12, 15 }, [](TVvodDati_ &d) { d.SpeedButton2->click(); }, { 2010, 1, 15 } },
        { "-> from the 31st", { 2010, 1, 31 }, [](TVvodDati_ &d) { d.SpeedButton2->click(); }, { 2010, 2, 28 } },
        { "month list",
          { 2010, 1, 15 },
          [](TVvodDati_ &d) {
              d.CMes->setFocus();
              QTest::keyClick(d.CMes, Qt::Key_Down);
              QTest::keyClick(d.CMes, Qt::Key_Down);
          },
          { 2010, 3, 15 } },
        { "year box", { 2010, 1, 15 }, [](TVvodDati_ &d) { d.SGod->setValue(2012); }, { 2012, 1, 15 } },
    };
    for (const Case &c : cases) {
        // One dialog serves all cases, so the date is set anew before each action.
        dialog.SetDate(c.from);
        c.act(dialog);
        EXPECT_EQ(dialog.Date(), c.expected) << c.name;
        EXPECT_EQ(dialog.Calendar->selectedDate(), c.expected) << c.name;
        EXPECT_EQ(dialog.Calendar->monthShown(), c.expected.month()) << c.name;
        // Months count from 1 and list entries from 0, so March, month 3, is entry 2.
        EXPECT_EQ(dialog.CMes->currentIndex(), c.expected.month() - 1) << c.name;
        EXPECT_EQ(dialog.CMes->currentText(), dialog.CMes->itemText(c.expected.month() - 1)) << c.name;
        EXPECT_EQ(dialog.SGod->value(), c.expected.year()) << c.name;
    }
    EXPECT_EQ(dialog.CMes->count(), 12);
    EXPECT_EQ(dialog.CMes->itemText(0), "Январь");
    EXPECT_EQ(dialog.CMes->itemText(11), "Декабрь");
}

TEST_F(CalendarTest, AClickOnADayClosesWithThatDayAfterTheTimer)
{
    ClickDay(dialog, 20);
    EXPECT_TRUE(dialog.isVisible()) << "closes only when the timer fires";
    EXPECT_TRUE(dialog.Timer1->isActive());
    EXPECT_EQ(dialog.Timer1->interval(), 100);
    WaitForTimer(dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Date(), QDate(2010, 1, 20));
    // Closing leaves the counter at 1, ready for the next use in the same run.
    EXPECT_EQ(TCalendarClicks::Counter(), 1);
}

TEST(CrVvodDati, ClickCounterDecidesWhenTheTimerCloses)
{
    // C a click, E Enter, K another key, T the timer firing: 1 where it closes.
    struct Case
    {
        const char *name;
        int counter;
        const char *events;
        const char *closes;
    };
    // The digits in closes answer the T events in order. "KKCTCT" has two of them, so "01" means
    // that the first firing leaves the calendar open and the second closes it. A counter left at 2
    // gives the same "01" even without keys in this use.
    const Case cases[] = {
        { "first click of the run", 0, "CT", "1" },
        { "a click in a later use", 1, "CT", "1" },
        { "double click", 1, "CCT", "1" },
        { "keys, then a click selects, the next closes", 1, "KKCTCT", "01" },
        { "Enter after keys", 1, "KKET", "1" },
        { "a key left over from the last use", 2, "CTCT", "01" },
    };
    for (const Case &c : cases) {
        TCalendarClicks::SetCounter(c.counter);
        QString closes;
        for (const char *e = c.events; *e; ++e) {
            if (*e == 'C')
                TCalendarClicks::Click();
            else if (*e == 'E')
                TCalendarClicks::EnterKey();
            else if (*e == 'K')
                TCalendarClicks::OtherKey();
            else
                closes += TCalendarClicks::TimerFired() ? '1' : '0';
        }
        EXPECT_EQ(closes, c.closes) << c.name;
        // Whatever the sequence was, the counter is back at 1 after the last firing, so one use
        // does not disturb the next.
        EXPECT_EQ(TCalendarClicks::Counter(), 1) << c.name;
    }
}

TEST_F(CalendarTest, AfterArrowKeysTheFirstClickOnlySelectsAndTheSecondCloses)
{
    QTest::keyClick(Days(dialog), Qt::Key_Right);
    QTest::keyClick(Days(dialog), Qt::Key_Down);
    // Right goes from the 15th to the 16th and Down adds a week, giving the 23rd.
    EXPECT_EQ(dialog.Date(), QDate(2010, 1, 23));
    WaitForTimer(dialog);
    // Arrow keys alone select days but must not close the calendar, even after waiting for the
    // timer.
    EXPECT_TRUE(dialog.isVisible());

    ClickDay(dialog, 14);
    WaitForTimer(dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Date(), QDate(2010, 1, 14));

    // The earlier click used up the effect of the keys, so this one closes like a click in a fresh
    // calendar.
    ClickDay(dialog, 21);
    WaitForTimer(dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Date(), QDate(2010, 1, 21));
}

TEST_F(CalendarTest, EnterClosesWithTheSelectedDayAndEscWithout)
{
    QTest::keyClick(Days(dialog), Qt::Key_Left);
    QTest::keyClick(Days(dialog), Qt::Key_Return);
    WaitForTimer(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Date(), QDate(2010, 1, 14));

    TVvodDati_ other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    // Escape takes effect immediately, so unlike Enter it needs no wait for the timer.
    QTest::keyClick(Days(other), Qt::Key_Escape);
    EXPECT_FALSE(other.isVisible());
    EXPECT_EQ(other.result(), QDialog::Rejected);
}

TEST(CrVvodDati, EmptyDateStartsAtTodayAndOkGivesTheDay)
{
    // Fixes today as 25 July 2013. The source is global to the program, so the previous one is
    // kept and put back at the end; the EXPECT checks between don't leave the test early.
    const TClockSource previous = SetClockSource([] { return QDateTime(QDate(2013, 7, 25), QTime(15, 30)); });
    QDateTime value;
    OnNextModalDialog([](QDialog *dialog) {
        auto *calendar = static_cast<TVvodDati_ *>(dialog);
        EXPECT_EQ(calendar->Date(), QDate(2013, 7, 25));
        EXPECT_EQ(calendar->windowTitle(), "Календарь");
        calendar->SpeedButton2->click();
        QTest::keyClick(calendar->Calendar->findChild<QTableView *>(), Qt::Key_Enter);
    });
    EXPECT_TRUE(ShowDateDialog(nullptr, value, QRect(10, 10, 50, 20), false));
    // One month forward from 25 July gives 25 August. The time is midnight: the 15:30 of the clock
    // must not get into the value.
    EXPECT_EQ(value, QDateTime(QDate(2013, 8, 25), QTime(0, 0)));

    OnNextModalDialog([](QDialog *dialog) { dialog->reject(); });
    EXPECT_FALSE(ShowDateDialog(nullptr, value, QRect(10, 10, 50, 20), false));
    // After a rejected dialog the value from the first call must survive.
    EXPECT_EQ(value, QDateTime(QDate(2013, 8, 25), QTime(0, 0)));
    SetClockSource(previous);
}

TEST(CrVvodDati, OpensInsideTheWorkAreaBesideACellInTheCorner)
{
    const QRect area = ScreenAreaAt(QPoint(0, 0), true);
    // The cell ends one pixel short of the right and bottom edges, so there is no room for the
    // calendar below it or to its right.
    const QRect cell(area.right() - 30, area.bottom() - 15, 30, 15);
    QDateTime value(QDate(2020, 5, 5), QTime(0, 0));
    QRect shown;
    OnNextModalDialog([&shown](QDialog *dialog) {
        // The geometry includes the window frame and is copied out while the dialog is still open,
        // for checking after the call.
        shown = dialog->frameGeometry();
        dialog->reject();
    });
    ShowDateDialog(nullptr, value, cell, false);
    EXPECT_TRUE(area.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
}
