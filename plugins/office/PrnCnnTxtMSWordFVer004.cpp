/*
 * Turns table text into a finished document behind a modal window that keeps itself alive until
 * the job is over. The three public entries differ only in where the table comes from; they meet
 * in RunPrintWindow, which fills the window's fields before exec, since the first timer reads
 * them. From there control passes from timer to engine, from the engine's queued reports back to
 * the window, and from the end report to the closing timer. The result travels in FJobResult and
 * not in exec's return value.
 */
#include "plugins/office/PrnCnnTxtMSWordFVer004.h"

#include "foundation/Bcompon.h"
#include "foundation/ClipboardText.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibPluginWindow.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/StrsText.h"
#include "goods/WindowPlacement.h"
#include "platform/PathTools.h"
#include "plugins/office/DocumentInUse.h"
#include "plugins/office/LibThread.h"
#include "plugins/office/PCOMNNMSWord.h"

#include <QCloseEvent>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

constexpr int kTimerInterval = 300;
const QString kFirmMarker = QStringLiteral("###f&");

} // namespace

QString PreparePrintTable(TTableText &table)
{
    table.DeleteUnmarkedRows();
    if (!table.ExpandMarkedRows(u"name"))
        return {};
    if (!table.isEmpty())
        table.removeFirst();
    return table.GetTableText();
}

QString PreparePrintTableFromFile(const QString &fileName)
{
    // A failed load gives the same empty string as a failed expansion, so TimerPrintTimer has one
    // sign to test for both. Exceptions not derived from std::exception pass on to the caller.
    try {
        TTableText table;
        table.LoadTableFromFile(fileName);
        return PreparePrintTable(table);
    } catch (const std::exception &) {
        return {};
    }
}

QString PreparePrintTableFromText(const QString &text)
{
    try {
        TTableText table;
        table.LoadTableFromText(text);
        return PreparePrintTable(table);
    } catch (const std::exception &) {
        return {};
    }
}

TPrnCnn::TPrnCnn(QWidget *owner)
    // A dialog border without border icons: no close box.
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , PanelCaption(new TCaptionPanel(this))
    , ProgressBar1(new QProgressBar(this))
    , TimerPrint(new QTimer(this))
    , TimerClose(new QTimer(this))
    , FJobResult(JobNotMade)
    , FEngine(std::make_unique<TCNNMSW>())
{
    setObjectName("PrnCnn");
    setWindowTitle(TxtTagsPrintOut());
    setFixedSize(394, 68);
    PanelCaption->SetBevelOuter(TCaptionPanel::BevelNone);
    PanelCaption->setFixedHeight(20);
    ProgressBar1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PanelCaption);
    layout->addWidget(ProgressBar1, 1);

    for (QTimer *timer : { TimerPrint, TimerClose }) {
        timer->setInterval(kTimerInterval);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(TimerPrint, &QTimer::timeout, this, &TPrnCnn::TimerPrintTimer);
    connect(TimerClose, &QTimer::timeout, this, &TPrnCnn::TimerCloseTimer);

    // The engine reports from its worker; the window alone touches its controls.
    FEngine->OnEnded = [this](int code) {
        // Queued with this as context: Qt drops the call if the window is destroyed before it is
        // delivered. The code is captured by value because the engine's own call has returned by
        // then.
        QMetaObject::invokeMethod(
            this, [this, code] { JobEnded(code); }, Qt::QueuedConnection);
    };
    FEngine->SetOwnerWindow(this);
}

TPrnCnn::~TPrnCnn()
{
    // The job's thread runs this module's code: it is gone before the command returns.
    if (const auto thread = FEngine->Thread()) {
        // The wait stands in the destructor's body because members are destroyed after it: FEngine
        // and the window that its callbacks point to must outlast the thread.
        thread->Terminate();
        thread->WaitFor();
    }
}

QString TPrnCnn::SheetFileFor(const QString &workFolder, const QString &templateFile)
{
    // The name depends only on the folder and the extension, so two prints with the same working
    // folder and kind of template use the same sheet path.
    return JoinPath(workFolder, QStringLiteral("list") + FileExtension(templateFile));
}

void TPrnCnn::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CentreOnScreen(this);
    // Starting by timer lets exec enter its event loop first, so even a job that fails at once
    // ends in an accept that has a running loop to leave.
    TimerPrint->start();
}

void TPrnCnn::closeEvent(QCloseEvent *event)
{
    // Neither the window manager's close nor Escape ends a print: only its end does.
    if (!FMayClose)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TPrnCnn::reject()
{
    // Qt brings Escape here without a close event, so the flag has to be tested both here and in
    // closeEvent.
    if (FMayClose)
        QDialog::reject();
}

void TPrnCnn::TimerPrintTimer()
{
    TimerPrint->stop();
    FJobResult = JobNotMade;
    const QString sheet = SheetFileFor(WorkFolder, TemplateFile);
    const auto progress = [this](int kind, int number, int position, int maximum) {
        QMetaObject::invokeMethod(
            this, [=, this] { JobProgress(kind, number, position, maximum); }, Qt::QueuedConnection);
    };
    // An empty table never reaches the engine, as the test stops at its first half. When Print
    // returns true the end comes later through OnEnded; when it returns false the code below must
    // end the window itself.
    if (!TableText.isEmpty() &&
        FEngine->Print(TemplateFile, sheet, OutputDocument, FirmName, kFirmMarker, TableText, NoFirm, progress))
        return;
    // No job started, so no end report will come: the window still closes, and says why.
    ShowDocumentCreateError(this);
    // Takes the same road as a real end report, so the window closes through TimerClose in both
    // cases.
    JobEnded(JobNotMade);
}

void TPrnCnn::JobProgress(int kind, int number, int position, int maximum)
{
    // The number matters only to kind 1, where sheet 3 adds " 3" to the caption. An unknown kind
    // keeps the last caption but still moves the bar.
    switch (kind) {
    case 0:
        PanelCaption->SetCaption(TxtSheetTemplateCreation());
        break;
    case 1:
        PanelCaption->SetCaption(TxtSheetCreation() + u' ' + QString::number(number));
        break;
    case 2:
        PanelCaption->SetCaption(TxtDocumentAssembly());
        break;
    default:
        break;
    }
    PanelCaption->repaint();
    // The maximum goes first because QProgressBar ignores a value outside its range: with an old
    // maximum of 2, position 3 of 5 would be lost if it were set before the 5.
    ProgressBar1->setMaximum(maximum);
    ProgressBar1->setValue(position);
}

void TPrnCnn::JobEnded(int code)
{
    FJobResult = code;
    TimerClose->start();
}

void TPrnCnn::TimerCloseTimer()
{
    TimerClose->stop();
    // Must be set before accept, or closeEvent and reject would still refuse to let the window go.
    FMayClose = true;
    accept();
    // Only asks the thread to end; the waiting is left to the destructor, after exec has returned.
    if (const auto thread = FEngine->Thread())
        thread->Terminate();
}

namespace {

int RunPrintWindow(const QString &templateFile, const QString &firmName, const QString &outputDocument, bool noFirm,
                   const QString &preparedText)
{
    // Checked before anything is written: an office showing the last tags would keep
    // showing them after the new print.
    if (!DocumentIsFree(outputDocument, ShowTagDocumentInUse, PluginOwnerWindow()))
        return JobNotMade;
    // A local object, so its destructor waits for the worker before this function returns; the
    // result is copied out before that.
    TPrnCnn window(PluginOwnerWindow());
    window.TemplateFile = templateFile;
    window.FirmName = firmName;
    window.OutputDocument = outputDocument;
    window.NoFirm = noFirm;
    window.WorkFolder = WorkFolder();
    window.TableText = preparedText;
    window.exec();
    return window.JobResult();
}

} // namespace

int PrintFromFile(const QString &templateFile, const QString &firmName, const QString &outputDocument, bool noFirm,
                  const QString &tableFile)
{
    // The table is prepared before the window exists. A failure here does not stop the call: the
    // window opens with an empty table and reports the error.
    return RunPrintWindow(templateFile, firmName, outputDocument, noFirm, PreparePrintTableFromFile(tableFile));
}

int PrintFromText(const QString &templateFile, const QString &firmName, const QString &outputDocument, bool noFirm,
                  const QString &tableText)
{
    return RunPrintWindow(templateFile, firmName, outputDocument, noFirm, PreparePrintTableFromText(tableText));
}

int PrintFromClipboard(const QString &templateFile, const QString &firmName, const QString &outputDocument, bool noFirm)
{
    QString text;
    try {
        text = ClipboardText();
    } catch (...) {
    }
    // A clipboard that could not be read leaves the text empty and fails here too. Only the first
    // four characters count: "Name" and "names" pass, "Nam" does not.
    if (text.left(4).toUpper() != QLatin1String("NAME"))
        return JobNoOffice;
    return PrintFromText(templateFile, firmName, outputDocument, noFirm, text);
}
