// The calendar date input that the grid opens on a date cell: a click on a day closes
// it with that day after 100 ms; keys move through the days without closing it.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QRect>

class QCalendarWidget;
class QComboBox;
class QSpinBox;
class QTimer;
class QToolButton;

// When the calendar closes by mouse, by a counter shared by every use in one run (0 at
// the start): a click counts it down and starts the timer; when the timer fires the
// dialog closes if the counter has come to 0 or below, and the counter becomes 1.
// Enter sets it to 0 and starts the timer, any other key sets it to 2, so that a move
// made with the keys is never taken for a choice.
class TCalendarClicks
{
public:
    static int Counter();
    static void SetCounter(int counter);
    static void Click();
    static void EnterKey();
    static void OtherKey();
    // True when the dialog closes with the selected day.
    static bool TimerFired();
};

class TVvodDati_ : public QDialog
{
    Q_OBJECT

public:
    explicit TVvodDati_(QWidget *owner = nullptr);

    // The calendar shows the date, the month list and the year box follow it.
    void SetDate(QDate date);
    QDate Date() const { return FDate; }

    // Timer1's handler: closes with the selected day when TCalendarClicks says so.
    void TimerFired();

    QToolButton *SpeedButton1;
    QComboBox *CMes;
    QSpinBox *SGod;
    QToolButton *SpeedButton2;
    QCalendarWidget *Calendar;
    QTimer *Timer1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowMonthAndYear();
    void CalendarClicked();

    QDate FDate;
};

// Opens the calendar for a grid cell (screen coordinates): at the mouse cursor or 10
// pixels right of and below the cell's top-left corner, inside the work area of the
// screen there. An invalid date-time (an empty cell) starts at today. On OK the value
// becomes the chosen day and the result is true.
bool ShowDateDialog(QWidget *owner, QDateTime &value, QRect cell, bool atCursor);
