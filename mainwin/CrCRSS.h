// The progress window of long loops: opened before the loop, stepped once per item,
// closed after it. The module keeps one window at a time; the loop goes on running
// on the main thread while the window shows each step.
#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QProgressBar;
class TCaptionPanel;

class TCrCRSS_ : public QDialog
{
    Q_OBJECT

public:
    explicit TCrCRSS_(QWidget *owner = nullptr);

    // The gauge's range is 0 to the maximum (0 for none); steps stop at the maximum.
    void SetMaximum(int maximum);
    int Maximum() const { return FMaximum; }
    int Progress() const { return FProgress; }
    void SetProgress(int progress);

    QProgressBar *Gauge1;
    TCaptionPanel *Panel2;
    QProgressBar *Gauge2;

private:
    int FMaximum = 100;
    int FProgress = 0;
    QElapsedTimer FShownAt;
};

enum class TProgressFormStyle { Normal, StayOnTop };

// Opens the window (closing one still open) and returns once it is shown: with a
// caption as a dialog with that title, with an empty caption without any border.
void ShowProgress(int maximum, TProgressFormStyle style, const QString &caption);
// These do nothing while no window is open.
void StepProgress();
void ResetProgress();
void CloseProgress();
// The open window, nullptr when none is.
TCrCRSS_ *ProgressWindow();
