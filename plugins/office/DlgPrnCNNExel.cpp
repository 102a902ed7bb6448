/*
 * Fills a label template with the rows of a print table and saves the result as a workbook, and
 * runs such jobs behind a small progress window. RunExcelLabelJob converts an old template if
 * needed, has LayOutLabels build the pages, then sets headers and page breaks and saves.
 * TPrnCNNExel runs the job it is given on a worker thread; progress and result come back as queued
 * calls, so the window's own thread alone touches its widgets and flags. It closes itself after
 * the job's end and refuses to close earlier, and RunExcelPrintWindow then returns the result.
 */
#include "plugins/office/DlgPrnCNNExel.h"

#include "foundation/Bcompon.h"
#include "foundation/Clock.h"
#include "foundation/LibPluginWindow.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/LocaleFormat.h"
#include "goods/DisplayFormat.h"
#include "platform/PathTools.h"
#include "platform/office/OfficeConvert.h"
#include "plugins/office/LibExcel30032011.h"
#include "plugins/office/LibThread.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Milliseconds. CloseDelay and ClosePause run one after the other, so the window stays about two
// seconds after the job has ended.
constexpr int PrintDelay = 1000;
constexpr int CloseDelay = 1000;
constexpr int ClosePause = 1000;

const QString LabelName = QStringLiteral("cell_0");

// The print table's lines, without the end of the last one.
QStringList TableLines(const QString &text)
{
    QString normal = text;
    // The pairs go first: replacing single returns before them would turn each \r\n into two line
    // ends and put an empty line after every row.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    QStringList lines = normal.split(u'\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Header and footer texts take "&" as the start of a code: the firm's own is doubled.
QString HeaderText(const QString &text)
{
    QString escaped = text;
    // "A&B" becomes "A&&B", which prints as a single "&".
    return escaped.replace(u'&', QLatin1String("&&"));
}

bool IsOldWorkbook(const QString &path)
{
    return HasExtension(path, QStringLiteral("xls"));
}

// A workbook converted between .xls and .xlsx through our office; XlJobNoSpreadsheet
// when the office is missing or does not start.
int ConvertWorkbook(const TExcelLabelJob &job, const QString &source, const QString &target)
{
    TOfficeConvert office(job.OfficeFolder);
    if (office.Convert(source, target))
        return XlJobDone;
    // Asked only after a failed conversion, to tell an office that did not run from a file that
    // could not be converted.
    return office.OfficeUnavailable() ? XlJobNoSpreadsheet : XlJobFailed;
}

// Manual breaks where the pages end, so that every page block prints as one page.
void BreakPages(TXlsxSheet &sheet, int pageWidth, int pageHeight, int pages)
{
    // One break fewer than pages: 3 pages of 50 rows give breaks at 50 and 100, and a single page
    // gives none.
    QList<int> rows;
    for (int page = 1; page < pages; ++page)
        rows.append(page * pageHeight);
    sheet.SetRowBreaks(rows);
    sheet.SetColumnBreaks({ pageWidth });
}

// Steps 5 to 11: the pages laid out, named and filled; false when the label does not
// fit a page or the layout failed. Errors of the layout pass to the caller.
bool LayOutLabels(const TXlSheet &sheet, const TExcelLabelJob &job, const QStringList &lines,
                  const TExcelJobProgress &progress, int &pageWidth, int &pageHeight, int &pages)
{
    const TXlWorkbook &book = sheet.Workbook;
    int labelSheet = -1;
    TCellRange label;
    // The label must be on the sheet being filled; a name that points to another sheet counts as
    // no label.
    if (!book.File->DefinedNameRange(LabelName, &labelSheet, &label) || labelSheet != sheet.Index)
        return false;
    const int gapAcross = int(XlGetDocProperty(book, QStringLiteral("cell_delta_hor")));
    const int gapDown = int(XlGetDocProperty(book, QStringLiteral("cell_delta_ver")));
    // This sum is the step from one label to the next. A negative gap could bring it to zero or
    // below, and the labels would then never advance across the page.
    if (label.Columns() + gapAcross <= 0 || label.Rows() + gapDown <= 0)
        return false;
    // The extents when the spreadsheet gives no break.
    TCellRange horizontal { 1, 1, 1, 78 };
    TCellRange vertical { 1, 1, 64, 1 };
    progress(QStringLiteral("GetVHPrintPage"), 3, 1);
    if (!XlProbePageExtents(sheet, horizontal, vertical))
        return false;
    progress(QStringLiteral("GetVHPrintPage"), 3, 2);
    const int across = XlLabelsAcross(label, horizontal, gapAcross);
    progress(QStringLiteral("GetVHPrintPage"), 3, 3);
    const int down = XlLabelsDown(label, vertical, gapDown);
    if (across <= 0 || down <= 0)
        return false;
    int perPage = 0;
    if (!XlLayoutFirstPage(sheet, LabelName, across, progress, perPage, gapDown, down, gapAcross) || perPage <= 0)
        return false;
    // The first line of the table is not counted as a row. Pages are rounded up: with 12 labels a
    // page, 25 rows give (25 + 11) / 12 = 3 pages and 24 give 2. The caller ensures at least one
    // row, so there is at least one page.
    const int rows = int(lines.size()) - 1;
    // A page more only when the rows ask for it.
    pages = (rows + perPage - 1) / perPage;
    progress(QString(), 1, 0);
    // Measured again now that the first page is laid out; the added pages and the breaks go by
    // these values, not the first ones.
    if (!XlProbePageExtents(sheet, horizontal, vertical))
        return false;
    if (!XlAddPages(sheet, horizontal, vertical, progress, pages))
        return false;
    XlNamePageLabels(sheet, LabelName, pages, progress, perPage, gapDown, down, gapAcross, across);
    XlFillLabels(sheet, lines, pages, job.NoFirm, job.FirmName, progress, perPage);
    XlClearShapesFromLabels(sheet, lines, pages, progress, perPage);
    pageWidth = horizontal.Columns() - 1;
    pageHeight = vertical.Rows() - 1;
    return true;
}

} // namespace

int RunExcelLabelJob(const TExcelLabelJob &job, const TExcelJobProgress &progress)
{
    const QStringList lines = TableLines(job.TableText);
    // A table needs its first line and at least one row after it.
    if (lines.size() < 2)
        return XlJobFailed;
    QString source = job.TemplateFile;
    if (IsOldWorkbook(source)) {
        QDir().mkpath(job.WorkFolder);
        const QString converted = JoinPath(job.WorkFolder, QStringLiteral("list.xlsx"));
        if (const int result = ConvertWorkbook(job, source, converted); result != XlJobDone)
            return result;
        // From here on the converted copy is read, and the template itself is left untouched.
        source = converted;
    }
    TXlsxWorkbook workbook;
    if (!workbook.Open(source) || !workbook.Sheet(0))
        return XlJobFailed;
    const TXlSheet sheet { TXlWorkbook { &workbook, {} }, 0 };
    int result = XlJobFailed;
    try {
        int pageWidth = 0, pageHeight = 0, pages = 0;
        if (!LayOutLabels(sheet, job, lines, progress, pageWidth, pageHeight, pages))
            return XlJobFailed;
        const QString step = QStringLiteral("soxranenie_dokumenta");
        progress(step, 5, 1);
        XlSetHeaderFooter(sheet, 0, HeaderText(job.FirmName));
        progress(step, 5, 2);
        const TLocaleFormat &locale = LocaleFormat();
        XlSetHeaderFooter(sheet, 3,
                          HeaderText(FormatDateTimeDisplay(locale.ShortDateFormat, CurrentDateTime(), locale)));
        // Passed without HeaderText, because here "&P" is meant as a code, the page number, and
        // doubling would print it as text.
        XlSetHeaderFooter(sheet, 5, QStringLiteral("&P"));
        progress(step, 5, 3);
        BreakPages(*workbook.Sheet(0), pageWidth, pageHeight, pages);
        progress(step, 5, 4);
        // Written whole, or not at all: an output there before stays as it was.
        if (IsOldWorkbook(job.OutputFile)) {
            QDir().mkpath(job.WorkFolder);
            const QString made = JoinPath(job.WorkFolder, QStringLiteral("~list.xlsx"));
            result = workbook.Save(made) ? ConvertWorkbook(job, made, job.OutputFile) : XlJobFailed;
            // The intermediate file goes whether or not the conversion worked.
            QFile::remove(made);
        } else {
            result = workbook.Save(job.OutputFile) ? XlJobDone : XlJobFailed;
        }
        progress(step, 5, 5);
    } catch (...) {
        return XlJobFailed;
    }
    // An empty step has no caption, so this empties the bar and leaves the last caption standing.
    progress(QString(), 1, 0);
    return result;
}

QString ExcelJobStepCaption(const QString &step)
{
    // Compared in upper case, so the layout's GetVHPrintPage finds GETVHPRINTPAGE. An unknown step
    // gives an empty text, which JobProgress takes as "keep the caption".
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
    // The caption takes 17 of the 74 pixels and the bar stretches over the other 57.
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
    // The worker's lambda holds its own copy of the job, so it does not read the member from
    // another thread.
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
                                 // Posted after the worker's reports, and Qt delivers queued calls
                                 // from one thread in order, so the result arrives behind the last
                                 // progress. An exception from the job arrives here as
                                 // XlJobFailed.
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
    // A bar whose range is 0 to 0 would show as busy: an empty step shows as empty.
    ProgressBarPrint->setRange(0, std::max(maximum, 1));
    // Clamped, because QProgressBar ignores a value outside its range and would keep showing the
    // old position.
    ProgressBarPrint->setValue(std::clamp(position, 0, std::max(maximum, 1)));
    const QString caption = ExcelJobStepCaption(step);
    if (!caption.isEmpty())
        PanelCaption->SetCaption(caption);
    PanelCaption->repaint();
}

void TPrnCNNExel::JobEnded(int result)
{
    // The first result stands; a later call neither changes it nor restarts the closing timer.
    if (FJobEnded)
        return;
    FJobEnded = true;
    FJobResult = result;
    TimerClose->start();
}

void TPrnCNNExel::TimerCloseTimer()
{
    TimerClose->stop();
    // Tied to the window, so the call is dropped if the window is destroyed during the pause.
    // FMayClose must be set before done, which otherwise returns at once.
    QTimer::singleShot(ClosePause, this, [this] {
        FMayClose = true;
        done(QDialog::Accepted);
    });
}

void TPrnCNNExel::StopWorker()
{
    // The exchange empties FThread, so the second call, from the destructor after done, finds
    // nothing to stop.
    if (const std::shared_ptr<TMyThread> thread = std::exchange(FThread, nullptr)) {
        thread->Terminate();
        thread->WaitFor();
    }
}

void TPrnCNNExel::done(int result)
{
    // accept and reject both end in done, so this also holds off Escape while the job runs.
    if (!FMayClose)
        return;
    StopWorker();
    QDialog::done(result);
}

void TPrnCNNExel::closeEvent(QCloseEvent *event)
{
    // The window system's own close request, such as Alt+F4, is refused here.
    if (!FMayClose) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

int RunExcelPrintWindow(TExcelPrintJob job)
{
    TPrnCNNExel window(std::move(job), PluginOwnerWindow());
    // Blocks until the window has closed itself, by which time the job's result is set.
    window.exec();
    return window.JobResult();
}
