// The progress window of the recalculation of all rows: a borderless strip with one
// gauge, open beside the hidden grid while the loop runs on the main thread.
#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QProgressBar;

class TCrPRBAR_ : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Position READ Position)
    Q_PROPERTY(int Maximum READ Maximum)

public:
    // Opens the window centred on the screen, not modal, with the gauge's maximum and
    // a progress of 0.
    TCrPRBAR_(QWidget *owner, int maximum, const QString &caption = QString(), bool stayOnTop = false);

    int Maximum() const { return FMaximum; }
    int Position() const { return FPosition; }
    // The loop keeps the event loop from running, so the gauge is painted here: when
    // the shown position changes, and at most every 50 ms, so that painting does not
    // slow a large table. A position of 0 is shown at once.
    void SetPosition(int position);

    QProgressBar *Gauge1;

private:
    void ExposeWindow();
    void ShowPosition();

    int FMaximum = 0;
    int FPosition = 0;
    QElapsedTimer FLastShown;
};
