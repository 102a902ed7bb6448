// The print window of the spreadsheet plug-in: a modal progress window without a close
// box that starts the print job on a worker thread a second after it opens, shows the
// job's steps, and closes two seconds after the job has ended.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QProgressBar;
class TMyThread;
class QTimer;
class TCaptionPanel;

// What the job ended with, kept for the print command.
enum TExcelJobResult : int {
    XlJobDone = 0,
    XlJobQuitFailed = 2, // the spreadsheet could not be ended
    XlJobFailed = 3, // failed, or nothing to print
    XlJobNoSpreadsheet = -1, // the spreadsheet (here: the conversion of a .xls) cannot run
};

// A progress report of the job: a step name, the gauge's maximum and position.
using TExcelJobProgress = std::function<void(const QString &step, int maximum, int position)>;
// The job: runs on the worker thread, reports through the callback, answers its result.
using TExcelPrintJob = std::function<int(const TExcelJobProgress &progress)>;

// What a print job is given.
struct TExcelLabelJob
{
    QString TemplateFile; // .xlsx, or .xls converted first
    QString OutputFile; // .xlsx, or .xls converted last
    // The print table: line 0 the captions, then one line a tag, cells TAB-separated.
    QString TableText;
    QString FirmName;
    bool NoFirm = false; // the tags leave the firm out (the header still names it)
    QString WorkFolder; // where .xls workbooks are converted
    QString OfficeFolder; // the profiles of the offices that convert them
};

// The print job: the template's label laid out over the pages of its first sheet as
// the printing office breaks it into pages, one copy filled per tag, the copies left
// over emptied, the firm in the header and the date and page number in the footer; the
// output written whole at the end, or not at all.
int RunExcelLabelJob(const TExcelLabelJob &job, const TExcelJobProgress &progress);

// The panel's caption for a step name (compared upper-cased); empty for a name that
// has none, which leaves the caption as it was.
QString ExcelJobStepCaption(const QString &step);

class TPrnCNNExel : public QDialog
{
    Q_OBJECT

public:
    explicit TPrnCNNExel(TExcelPrintJob job, QWidget *owner = nullptr);
    ~TPrnCNNExel() override;

    // XlJobFailed until the job has ended.
    int JobResult() const { return FJobResult; }

    TCaptionPanel *PanelCaption;
    QProgressBar *ProgressBarPrint;
    QTimer *TimerPrint;
    QTimer *TimerClose;

    // On the main thread: what the worker's reports become.
    void JobProgress(const QString &step, int maximum, int position);
    void JobEnded(int result);

public slots:
    // Nothing until the job has ended: Escape and the window manager cannot close it.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void TimerPrintTimer();
    void TimerCloseTimer();
    void StopWorker();

    TExcelPrintJob FJob;
    std::shared_ptr<TMyThread> FThread;
    int FJobResult = XlJobFailed;
    bool FJobEnded = false;
    bool FMayClose = false;
};

// Shows the window modally until the job has ended and the window closed; the job's result.
int RunExcelPrintWindow(TExcelPrintJob job);
