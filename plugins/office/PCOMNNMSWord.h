// The label-sheet engine of the word-processor print: it lays a template's label out
// over one page (the sheet template), fills a copy of that page for every page's worth
// of tags and joins the filled pages into one document. It edits the .docx files
// themselves on a worker thread; an office runs only to bring a .doc template in and
// the document back out as .doc.
//
// Files, beside the sheet file the caller names (tmp/list.docx):
//   sheet template   the sheet file (a .doc sheet file works on its .docx twin)
//   filled sheet N   "~" + the sheet file's base name + N + ".docx"
//   output           the document the caller names, written whole or not at all
// A job first removes the working files of the last one.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QWidget;
class TDocxDocument;
class TMyThread;

// The labels of one pitch that fit side by side into a usable extent: the largest n
// with usable > n × pitch (0 when even one does not fit, or for no pitch).
int LabelsFitting(double usable, double pitch);

// How a job ended.
enum TWordJobEnd {
    // The document was made.
    JobMade = 0,
    // It was not (the box that says why has been shown), or no job ran.
    JobNotMade = 1,
    // An office was needed for a .doc file and none can be run.
    JobNoOffice = 2,
};

class TCNNMSW
{
public:
    // Kind 0 sheet template, 1 filling sheet Number, 2 assembly.
    using TProgressProc = std::function<void(int kind, int number, int position, int maximum)>;
    using TEndedProc = std::function<void(int code)>;

    TCNNMSW();
    // Waits for a job still running.
    ~TCNNMSW();
    TCNNMSW(const TCNNMSW &) = delete;
    TCNNMSW &operator=(const TCNNMSW &) = delete;

    // Starts the job on a worker thread of its own; false when a job runs already or
    // the thread cannot be started (nothing is reported then).
    bool Print(const QString &templateFile, const QString &sheetFile, const QString &outputFile,
               const QString &firmName, const QString &firmMarker, const QString &tableText, bool noFirm,
               TProgressProc onProgress);
    TEndedProc OnEnded;
    // Owner of the job's message boxes; they are shown on its thread while the job waits.
    void SetOwnerWindow(QWidget *window);
    bool Busy() const { return FBusy; }
    // The worker of the last Print, for its owner to stop and wait for.
    std::shared_ptr<TMyThread> Thread() const { return FThread; }

    // The labels the last sheet template holds (the label and its copies).
    int LabelsPerSheet() const { return FLabelsPerSheet; }

private:
    // The job, on the worker: reports through the two handlers and ends with OnEnded.
    void RunJob();
    bool BringInTemplate(const QString &sheet, int &end);
    bool MakeSheetTemplate(const QString &sheet, int count);
    bool LayOutSheet(TDocxDocument &document, int count);
    bool FillSheets(const QString &sheet, QStringList &filled);
    bool FillSheet(const QString &sheet, int number, const QString &target);
    bool AssembleDocument(const QStringList &filled, int &end);
    QString FilledSheetFile(const QString &sheet, int number) const;
    QString AssembledFile() const;
    void RemoveWorkingFiles() const;
    void Progress(int kind, int number, int position, int maximum);
    void ShowError(int (*box)(QWidget *));

    QString FTemplateFile;
    QString FSheetFile;
    QString FOutputFile;
    QString FFirmName;
    QString FFirmMarker;
    QString FTableText;
    bool FNoFirm = false;
    TProgressProc FOnProgress;
    QStringList FLines;
    // Markers no label holds: not searched again during the job.
    QStringList FMissingMarkers;
    bool FMarkersChecked = false;
    int FCurrentRow = 1;
    int FLabelsPerSheet = 0;
    std::atomic<bool> FBusy { false };
    std::shared_ptr<TMyThread> FThread;
    QPointer<QWidget> FOwnerWindow;
};
