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

class TVvodDati_ : public QDialog
{
    Q_OBJECT

public:
    explicit TVvodDati_(QWidget *owner = nullptr);

    // The calendar shows the date, the month list and the year box follow it.
    void SetDate(QDate date);
    QDate Date() const { return FDate; }

    // The clicks counted for closing by mouse, shared by every use in one run: a click
    // counts it down and starts the timer, which closes the dialog when it has come
    // to 0 or below. Enter sets it to 0, any other key to 2, so that the move a key
    // makes is never taken for a choice.
    static int ClickCounter();
    static void SetClickCounter(int counter);

    // Timer1's handler.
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
