// Converting and printing office files through a headless office of ours.
#include "platform/office/OfficeConvert.h"

#include "platform/PathTools.h"
#include "platform/office/OfficeProfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Starts the office may ask for again (once after it made a new profile).
constexpr int kMaxRestarts = 3;

// Guards gPrinterSource, which is shared by every TOfficeConvert in the process.
QMutex gPrinterSourceMutex;
std::function<QStringList()> gPrinterSource;

// The default printer goes first and the loop skips it, so it is listed once: default B among A,
// B, C gives B, A, C.
QStringList SystemPrinters()
{
    QStringList names;
    const QString defaultPrinter = QPrinterInfo::defaultPrinterName();
    if (!defaultPrinter.isEmpty())
        names.append(defaultPrinter);
    for (const QString &name : QPrinterInfo::availablePrinterNames())
        if (name != defaultPrinter)
            names.append(name);
    return names;
}

// The mutex stays locked while the source runs, so a source must not call SetPrinterSource itself:
// QMutex is not recursive by default.
QStringList Printers()
{
    QMutexLocker locker(&gPrinterSourceMutex);
    return gPrinterSource ? gPrinterSource() : SystemPrinters();
}

} // namespace

TOfficeConvert::TOfficeConvert(const QString &profileRoot)
    : FProfileRoot(profileRoot)
{
}

// An empty function brings the system's own printers back.
void TOfficeConvert::SetPrinterSource(std::function<QStringList()> source)
{
    QMutexLocker locker(&gPrinterSourceMutex);
    gPrinterSource = std::move(source);
}

// Blocks the calling thread until the office ends; only exit code 0 counts as success. It sets the
// error fields on failure but does not clear them, so callers reset them first.
bool TOfficeConvert::RunOffice(const QStringList &arguments)
{
    const QString program = OfficeProgram();
    if (!QFileInfo(program).isExecutable()) {
        FLastError = QStringLiteral("no office program: ") + program;
        FOfficeUnavailable = true;
        return false;
    }
    // Held over all restarts, so that an office asking to be started again finds the profile it
    // has just set up.
    TOfficeProfile profile(FProfileRoot);
    if (!profile.IsValid()) {
        FLastError = QStringLiteral("no free office profile in ") + FProfileRoot;
        return false;
    }
    // One clock covers all starts together: with a limit of 120000 ms, a first start that asks
    // again after 30000 ms leaves 90000 ms for the rest.
    QElapsedTimer clock;
    clock.start();
    for (int start = 0; start <= kMaxRestarts; ++start) {
        QProcess office;
        office.setProgram(program);
        office.setArguments(profile.CommonArguments(true) + arguments);
        office.setStandardInputFile(QProcess::nullDevice());
        office.setStandardOutputFile(QProcess::nullDevice());
        office.setStandardErrorFile(QProcess::nullDevice());
        // Its own process group, ended with the thread that runs it.
        office.setChildProcessModifier([] {
            // This runs in the child between fork and exec, so only async-signal-safe calls belong
            // here.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            setpgid(0, 0);
        });
        office.start();
        // At least 1 ms, because QProcess takes -1 as "wait without limit": a limit of 1000 ms
        // with 1001 ms elapsed would give just that.
        const int remaining = std::max<qint64>(FTimeLimit - clock.elapsed(), 1);
        if (!office.waitForStarted(remaining)) {
            FLastError = QStringLiteral("the office did not start");
            FOfficeUnavailable = true;
            return false;
        }
        const qint64 pid = office.processId();
        if (!office.waitForFinished(std::max<qint64>(FTimeLimit - clock.elapsed(), 1))) {
            // The negative number addresses the whole process group made by setpgid, so processes
            // the office started in it end too.
            kill(-static_cast<pid_t>(pid), SIGKILL);
            // Reaps the killed office before its QProcess is destroyed and the profile lock is
            // released.
            office.waitForFinished(5000);
            FLastError = QStringLiteral("the office took longer than %1 ms").arg(FTimeLimit);
            return false;
        }
        if (office.exitStatus() != QProcess::NormalExit) {
            FLastError = QStringLiteral("the office ended abnormally");
            return false;
        }
        if (office.exitCode() == 0)
            return true;
        if (!OfficeAsksRestart(office.exitCode()))
            break;
    }
    FLastError = QStringLiteral("the office failed");
    return false;
}

bool TOfficeConvert::Convert(const QString &source, const QString &target)
{
    FLastError.clear();
    FOfficeUnavailable = false;
    const QFileInfo sourceInfo(source);
    if (source.isEmpty() || !sourceInfo.isFile()) {
        FLastError = QStringLiteral("no such file: ") + source;
        return false;
    }
    // The filter depends on both files: .pdf from .xlsx gives calc_pdf_Export, from .docx
    // writer_pdf_Export. A pair such as .docx to .xlsx has none and is refused before any office
    // starts.
    const QString filter = OfficeFilterForFile(target, OfficeKindOfFile(source));
    if (target.isEmpty() || filter.isEmpty()) {
        FLastError = QStringLiteral("no format for ") + target;
        return false;
    }
    const QFileInfo targetInfo(target);
    // The folder lies beside the target because rename cannot move a file across file systems. It
    // is deleted with its contents on every return.
    QTemporaryDir output(JoinPath(targetInfo.absolutePath(), QStringLiteral(".ornavik-convert-XXXXXX")));
    if (!output.isValid()) {
        FLastError = QStringLiteral("cannot write into ") + targetInfo.absolutePath();
        return false;
    }
    // Drops the dot, so Report.PDF gives "pdf" and the argument becomes "pdf:writer_pdf_Export"
    // for a text source.
    const QString extension = FileExtension(target).mid(1).toLower();
    if (!RunOffice({ QStringLiteral("--convert-to"), extension + ':' + filter, QStringLiteral("--outdir"),
                     output.path(), sourceInfo.absoluteFilePath() }))
        return false;
    // Exit code 0 does not prove that a file was written, so the folder is checked; hidden files
    // count, as a source name may start with a dot.
    const QStringList results = QDir(output.path()).entryList(QDir::Files | QDir::Hidden);
    if (results.size() != 1) {
        FLastError = QStringLiteral("the office gave no result");
        return false;
    }
    const QByteArray from = QFile::encodeName(JoinPath(output.path(), results.first()));
    const QByteArray to = QFile::encodeName(targetInfo.absoluteFilePath());
    // Unlike QFile::rename, std::rename replaces an existing target, in one step.
    if (std::rename(from.constData(), to.constData()) != 0) {
        FLastError = QStringLiteral("cannot replace ") + target;
        return false;
    }
    return true;
}

bool TOfficeConvert::Print(const QString &file, const QString &printer)
{
    FLastError.clear();
    FOfficeUnavailable = false;
    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile()) {
        FLastError = QStringLiteral("no such file: ") + file;
        return false;
    }
    // The office prints nothing and still succeeds without a printer: so ask first.
    const QStringList printers = Printers();
    // Names must match exactly, letter case included; an empty name only needs some printer to
    // exist.
    if (printer.isEmpty() ? printers.isEmpty() : !printers.contains(printer)) {
        FLastError = printer.isEmpty() ? QStringLiteral("no printer") : QStringLiteral("no printer ") + printer;
        return false;
    }
    if (printer.isEmpty())
        return RunOffice({ QStringLiteral("-p"), info.absoluteFilePath() });
    // The printer name must come directly after --pt, before the file.
    return RunOffice({ QStringLiteral("--pt"), printer, info.absoluteFilePath() });
}
