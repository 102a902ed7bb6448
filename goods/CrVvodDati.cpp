/*
 * Shows a calendar with a month list and a year box and returns the day chosen, FDate being the
 * day they follow. The arrows, the list and the box compute a new date from FDate and pass it to
 * SetDate; a day picked in the calendar comes back through selectionChanged instead. A click or
 * Enter does not close the dialog itself: it changes the shared counter and starts Timer1, whose
 * timeout decides.
 */
#include "goods/CrVvodDati.h"

#include "foundation/Clock.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "goods/WindowPlacement.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

int Clicks = 0;

QString MonthLines()
{
    const QStringList months = { TxtMonthJanuary(),   TxtMonthFebruary(), TxtMonthMarch(),    TxtMonthApril(),
                                 TxtMonthMay(),       TxtMonthJune(),     TxtMonthJuly(),     TxtMonthAugust(),
                                 TxtMonthSeptember(), TxtMonthOctober(),  TxtMonthNovember(), TxtMonthDecember() };
    return months.join(u'\n');
}

} // namespace

int TCalendarClicks::Counter()
{
    return Clicks;
}

void TCalendarClicks::SetCounter(int counter)
{
    Clicks = counter;
}

void TCalendarClicks::Click()
{
    --Clicks;
}

void TCalendarClicks::EnterKey()
{
    Clicks = 0;
}

void TCalendarClicks::OtherKey()
{
    Clicks = 2;
}

bool TCalendarClicks::TimerFired()
{
    // The answer is taken before the counter is reset. From 1 a click gives 0 and the dialog
    // closes; after a key the counter is 2, so one click leaves 1 and the dialog stays open until
    // a further click.
    const bool close = Clicks <= 0;
    Clicks = 1;
    return close;
}

TVvodDati_::TVvodDati_(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , SpeedButton1(new QToolButton(this))
    , CMes(new QComboBox(this))
    , SGod(new QSpinBox(this))
    , SpeedButton2(new QToolButton(this))
    , Calendar(new QCalendarWidget(this))
    , Timer1(new QTimer(this))
{
    setObjectName("VvodDati_");
    setWindowTitle(TxtCalendar());
    SetControlCaption(SpeedButton1, "<-");
    SetControlCaption(SpeedButton2, "->");
    SetControlCaption(CMes, MonthLines());
    SGod->setRange(100, 9999);
    // A year being typed moves the calendar once it is complete, not at every digit.
    SGod->setKeyboardTracking(false);
    Calendar->setNavigationBarVisible(false);
    Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Day names as the month names: Russian whatever the machine's language.
    Calendar->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    Calendar->setFirstDayOfWeek(Qt::Monday);
    Timer1->setInterval(100);

    for (QToolButton *button : { SpeedButton1, SpeedButton2 }) {
        button->setAutoRaise(true);
        // A click on an arrow leaves the focus where it was, so the calendar still gets the keys.
        button->setFocusPolicy(Qt::NoFocus);
    }
    auto *top = new QHBoxLayout;
    top->addWidget(SpeedButton1);
    top->addWidget(CMes, 1);
    top->addWidget(SGod);
    top->addWidget(SpeedButton2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(Calendar, 1);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SetDate(FDate.addMonths(-1)); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SetDate(FDate.addMonths(1)); });
    // The list counts from 0 and months from 1: May (4) chosen in March (3) gives 4 + 1 - 3 = 2
    // months ahead. addMonths shortens the day where needed, 31 March becoming 30 April.
    connect(CMes, &QComboBox::activated, this,
            [this](int month) { SetDate(FDate.addMonths(month + 1 - FDate.month())); });
    connect(SGod, &QSpinBox::valueChanged, this, [this](int year) {
        if (year != FDate.year())
            SetDate(FDate.addYears(year - FDate.year()));
    });
    connect(Calendar, &QCalendarWidget::selectionChanged, this, [this] {
        FDate = Calendar->selectedDate();
        ShowMonthAndYear();
    });
    connect(Calendar, &QCalendarWidget::clicked, this, &TVvodDati_::CalendarClicked);
    connect(Timer1, &QTimer::timeout, this, &TVvodDati_::TimerFired);
    // Keys reach the calendar's day grid, not the calendar itself.
    if (auto *days = Calendar->findChild<QAbstractItemView *>())
        days->installEventFilter(this);

    SetDate(CurrentDate());
    Calendar->setFocus();
}

void TVvodDati_::SetDate(QDate date)
{
    if (!date.isValid())
        return;
    FDate = date;
    Calendar->setSelectedDate(date);
    Calendar->setCurrentPage(date.year(), date.month());
    ShowMonthAndYear();
}

void TVvodDati_::ShowMonthAndYear()
{
    // setValue would otherwise emit valueChanged while the box is only being brought in line with
    // FDate.
    const QSignalBlocker monthBlocker(CMes);
    const QSignalBlocker yearBlocker(SGod);
    CMes->setCurrentIndex(FDate.month() - 1);
    SGod->setValue(FDate.year());
}

void TVvodDati_::CalendarClicked()
{
    TCalendarClicks::Click();
    // Starting a running timer begins its 100 ms anew, so a second click in that time counts down
    // again before the decision.
    Timer1->start();
}

void TVvodDati_::TimerFired()
{
    // The timer repeats by default, so it is stopped to fire once per start.
    Timer1->stop();
    if (TCalendarClicks::TimerFired()) {
        FDate = Calendar->selectedDate();
        accept();
    }
}

bool TVvodDati_::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter is consumed here, so the day grid does not handle it and the dialog closes through
        // the timer.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            TCalendarClicks::EnterKey();
            Timer1->start();
            return true;
        }
        // A key pressed while the timer runs after a click raises the counter to 2 and so keeps
        // the dialog open; Escape leaves the counter alone.
        if (key != Qt::Key_Escape)
            TCalendarClicks::OtherKey();
    }
    return QDialog::eventFilter(watched, event);
}

bool ShowDateDialog(QWidget *owner, QDateTime &value, QRect cell, bool atCursor)
{
    TVvodDati_ dialog(owner);
    dialog.SetDate(value.isValid() ? value.date() : CurrentDate());
    dialog.adjustSize();
    PlaceWindowAt(&dialog, PickerAnchor(cell, atCursor, QCursor::pos()), true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The time of day is dropped: accepting 14:30 of a day gives 00:00 of that day.
    value = QDateTime(dialog.Date(), QTime(0, 0));
    return true;
}
