#include "plugins/office/DlgPrnCNNExel.h"

#include "foundation/Bcompon.h"
#include "foundation/LibPluginWindow.h"
#include "foundation/LibTextiStrok.h"
#include "plugins/office/LibThread.h"

#include <QCloseEvent>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int PrintDelay = 1000;
constexpr int CloseDelay = 1000;
constexpr int ClosePause = 1000;

} // namespace

QString ExcelJobStepCaption(const QString &step)
{
    const QString name = step.toUpper();
    const struct
    {
        const char *Step;
        QString (*Caption)();
    } steps[] = {
        { "GETVHPRINTPAGE", TxtPageParametersSetup },
        { "CREATE_PAGE_RANGE", TxtPreparingTagTemplate },
        { "SET_NUMERACIAY_ON_FIRST_PAGE", TxtPreparingPageTemplate },
        { "ADD_PAGES", TxtPreparingDocTemplate },
        { "SET_NUMERACIAY_ON_PAGE", TxtDocTemplateSetup },
        { "SET_TEXT_ALL_RANGES", TxtFillingDocTemplate },
        { "SOXRANENIE_DOKUMENTA", TxtDocumentSaving },
    };
    for (const auto &known : steps) {
        if (name == QLatin1String(known.Step))
            return known.Caption();
    }
    return {};
}

TPrnCNNExel::TPrnCNNExel(TExcelPrintJob job, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , PanelCaption(new TCaptionPanel(this))
    , ProgressBarPrint(new QProgressBar(this))
    , TimerPrint(new QTimer(this))
    , TimerClose(new QTimer(this))
    , FJob(std::move(job))
{
    setObjectName(QStringLiteral("PrnCNNExel"));
    setWindowTitle(TxtTagsPrintOut());
    setFixedSize(391, 74);
    PanelCaption->setFixedHeight(17);
    ProgressBarPrint->setTextVisible(false);
    ProgressBarPrint->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PanelCaption);
    layout->addWidget(ProgressBarPrint, 1);

    TimerPrint->setSingleShot(true);
    TimerPrint->setInterval(PrintDelay);
    connect(TimerPrint, &QTimer::timeout, this, &TPrnCNNExel::TimerPrintTimer);
    TimerClose->setSingleShot(true);
    TimerClose->setInterval(CloseDelay);
    connect(TimerClose, &QTimer::timeout, this, &TPrnCNNExel::TimerCloseTimer);
    // The job starts a second after the window is made, shown or not.
    TimerPrint->start();
}

TPrnCNNExel::~TPrnCNNExel()
{
    StopWorker();
}

void TPrnCNNExel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CentreOnScreen(this);
}

void TPrnCNNExel::TimerPrintTimer()
{
    TimerPrint->stop();
    const TExcelPrintJob job = FJob;
    // The reports reach the window through its event queue: the window waits for the
    // worker's end before it goes, so it is there for every one of them.
    const auto report = [this](const QString &step, int maximum, int position) {
        QMetaObject::invokeMethod(
            this, [this, step, maximum, position] { JobProgress(step, maximum, position); }, Qt::QueuedConnection);
    };
    const bool started = job &&
        RunInThread(
                             [this, job, report](int32_t) {
                                 int result = XlJobFailed;
                                 try {
                                     result = job(report);
                                 } catch (...) {
                                 }
                                 QMetaObject::invokeMethod(
                                     this, [this, result] { JobEnded(result); }, Qt::QueuedConnection);
                             },
                             {});
    if (started)
        FThread = LastStartedThread();
    else
        JobEnded(XlJobFailed);
}

void TPrnCNNExel::JobProgress(const QString &step, int maximum, int position)
{
    ProgressBarPrint->setMaximum(std::max(maximum, 0));
    ProgressBarPrint->setValue(std::clamp(position, 0, std::max(maximum, 0)));
    const QString caption = ExcelJobStepCaption(step);
    if (!caption.isEmpty())
        PanelCaption->SetCaption(caption);
    PanelCaption->repaint();
}

void TPrnCNNExel::JobEnded(int result)
{
    if (FJobEnded)
        return;
    FJobEnded = true;
    FJobResult = result;
    TimerClose->start();
}

void TPrnCNNExel::TimerCloseTimer()
{
    TimerClose->stop();
    QTimer::singleShot(ClosePause, this, [this] {
        FMayClose = true;
        done(QDialog::Accepted);
    });
}

void TPrnCNNExel::StopWorker()
{
    if (const std::shared_ptr<TMyThread> thread = std::exchange(FThread, nullptr)) {
        thread->Terminate();
        thread->WaitFor();
    }
}

void TPrnCNNExel::done(int result)
{
    if (!FMayClose)
        return;
    StopWorker();
    QDialog::done(result);
}

void TPrnCNNExel::closeEvent(QCloseEvent *event)
{
    if (!FMayClose) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

int RunExcelPrintWindow(TExcelPrintJob job)
{
    TPrnCNNExel window(std::move(job), PluginOwnerWindow());
    window.exec();
    return window.JobResult();
}
