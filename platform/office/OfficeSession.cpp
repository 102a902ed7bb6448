// Our own office process over UNO.
#include "platform/office/OfficeSession.h"

#include "platform/PathTools.h"
#include "platform/office/OfficeProfile.h"
#include "platform/office/UnoValues.h"

#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/DispatchHelper.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QUrl>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace com::sun::star;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Time limits: a first start with a new profile takes the office about two starts of a
// second or so; a loaded machine may take many times that.
constexpr auto kStartLimit = 60s;
constexpr auto kConnectPause = 20ms;
constexpr auto kTerminateLimit = 15s;
constexpr auto kExitLimit = 10s;
constexpr auto kKillLimit = 5s;
// Starts the office may ask for again before it answers.
constexpr int kMaxRestarts = 3;

bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The office process: its own process group, so that whatever it starts ends with it,
// and killed by the kernel when the thread that started it ends.
class TOfficeProcess
{
public:
    bool Start(const QString &program, const QStringList &arguments)
    {
        std::vector<QByteArray> texts;
        texts.push_back(QFile::encodeName(program));
        for (const QString &argument : arguments)
            texts.push_back(argument.toUtf8());
        std::vector<char *> argv;
        for (QByteArray &text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid == 0) {
            // Only async-signal-safe calls between fork and exec.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(127);
            setpgid(0, 0);
            if (devNull >= 0) {
                dup2(devNull, STDIN_FILENO);
                dup2(devNull, STDOUT_FILENO);
                dup2(devNull, STDERR_FILENO);
            }
            execv(argv[0], argv.data());
            _exit(127);
        }
        if (devNull >= 0)
            close(devNull);
        if (pid <= 0)
            return false;
        setpgid(pid, pid);
        FPid = pid;
        FEnded = false;
        FExitCode = -1;
        return true;
    }

    pid_t Pid() const { return FPid; }
    bool Exists() const { return FPid != 0; }

    // Waits for the process to end, at most limit; true when it has ended.
    bool Wait(std::chrono::milliseconds limit)
    {
        if (!FPid || FEnded)
            return true;
        const auto end = Clock::now() + limit;
        for (;;) {
            int status = 0;
            const pid_t done = waitpid(FPid, &status, WNOHANG);
            if (done == FPid || done < 0) {
                FEnded = true;
                FExitCode = done == FPid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return true;
            }
            if (Clock::now() >= end)
                return false;
            std::this_thread::sleep_for(10ms);
        }
    }
    bool Ended() { return Wait(0ms); }
    // The exit code once it ended by itself; -1 otherwise.
    int ExitCode() const { return FExitCode; }

    // Kills the whole group at once (a reaped process is never signalled: its number
    // may belong to another process by now).
    void Kill()
    {
        if (FPid && !Ended())
            kill(-FPid, SIGKILL);
    }

    // Ends the process group, politely first, and forgets the process.
    void End()
    {
        if (FPid && !Ended()) {
            kill(-FPid, SIGTERM);
            if (!Wait(2s)) {
                kill(-FPid, SIGKILL);
                Wait(kKillLimit);
            }
        }
        FPid = 0;
        FEnded = false;
    }

private:
    pid_t FPid = 0;
    bool FEnded = false;
    int FExitCode = -1;
};

// Kills the office's process group when the calls made while it lives take longer
// than the limit (a killed office makes a waiting call return). It makes no office
// call itself: office calls on a new thread would wait for the loader while this
// module is being unloaded, so the calls stay on the caller's thread.
class TWatchdog
{
public:
    TWatchdog(pid_t pid, std::chrono::milliseconds limit)
        : FThread([this, pid, limit] {
            std::unique_lock<std::mutex> lock(FMutex);
            if (!FCondition.wait_for(lock, limit, [this] { return FDone; }))
                kill(-pid, SIGKILL);
        })
    {
    }
    ~TWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FDone = true;
        }
        FCondition.notify_all();
        FThread.join();
    }

private:
    std::mutex FMutex;
    std::condition_variable FCondition;
    bool FDone = false;
    std::thread FThread;
};

// The UNO runtime of this module: the local component context that reaches our
// offices, and every session alive, so that the module's end ends their offices.
class TUnoRuntime
{
public:
    static TUnoRuntime &Instance()
    {
        static TUnoRuntime runtime;
        return runtime;
    }

    static bool Gone() { return FGone; }

    uno::Reference<uno::XComponentContext> LocalContext()
    {
        QMutexLocker locker(&FMutex);
        if (!FContext.is()) {
            try {
                // The runtime's libraries must outlive this module: the bridges' threads
                // and caches stay in the process when a module is unloaded.
                for (const char *library : { "libuno_sal.so.3", "libuno_cppu.so.3", "libuno_cppuhelpergcc3.so.3" })
                    dlopen(library, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                // A write to the pipe of an office that died would end this process.
                signal(SIGPIPE, SIG_IGN);
                rtl::Bootstrap::set("URE_BOOTSTRAP",
                                    "vnd.sun.star.pathname:" ORNAVIK_OFFICE_PROGRAM_DIR "/fundamentalrc");
                FContext = cppu::defaultBootstrap_InitialComponentContext();
            } catch (...) {
                FContext.clear();
            }
        }
        return FContext;
    }

    void Register(TOfficeSession *session)
    {
        QMutexLocker locker(&FMutex);
        FSessions.insert(session);
    }

    void Unregister(TOfficeSession *session)
    {
        QMutexLocker locker(&FMutex);
        FSessions.erase(session);
    }

private:
    TUnoRuntime() = default;
    ~TUnoRuntime()
    {
        std::set<TOfficeSession *> sessions;
        {
            QMutexLocker locker(&FMutex);
            sessions = FSessions;
        }
        for (TOfficeSession *session : sessions)
            session->Quit();
        FGone = true;
        // The local context is left to the runtime, which outlives this module: taking
        // it down at the process's end would wait on the runtime's own locks.
        new uno::Reference<uno::XComponentContext>(std::move(FContext));
    }

    QMutex FMutex;
    uno::Reference<uno::XComponentContext> FContext;
    std::set<TOfficeSession *> FSessions;
    static inline bool FGone = false;
};

} // namespace

struct TOfficeSession::TPrivate
{
    QString ProfileRoot;
    TWindows Windows = TWindows::Automatic;
    std::unique_ptr<TOfficeProfile> Profile;
    TOfficeProcess Process;
    bool Headless = true;
    uno::Reference<bridge::XBridge> Bridge;
    uno::Reference<uno::XComponentContext> Context;
    uno::Reference<frame::XDesktop2> Desktop;
    mutable QMutex DocumentsMutex;
    QList<uno::Reference<lang::XComponent>> Documents;

    bool Connect(const QString &pipeName, Clock::time_point end);
    void Forget(const uno::Reference<lang::XComponent> &document);
    void Disconnect();
};

bool TOfficeSession::TPrivate::Connect(const QString &pipeName, Clock::time_point end)
{
    const uno::Reference<uno::XComponentContext> local = TUnoRuntime::Instance().LocalContext();
    if (!local.is())
        return false;
    try {
        const uno::Reference<connection::XConnector> connector = connection::Connector::create(local);
        uno::Reference<connection::XConnection> connection;
        while (!connection.is()) {
            try {
                connection = connector->connect(ToUno(QStringLiteral("pipe,name=") + pipeName));
            } catch (const connection::NoConnectException &) {
                if (Clock::now() >= end || Process.Ended())
                    return false;
                std::this_thread::sleep_for(kConnectPause);
            }
        }
        Bridge = bridge::BridgeFactory::create(local)->createBridge(rtl::OUString(), "urp", connection, nullptr);
        Context.set(Bridge->getInstance("StarOffice.ComponentContext"), uno::UNO_QUERY_THROW);
        Desktop = frame::Desktop::create(Context);
        return true;
    } catch (...) {
        Disconnect();
        return false;
    }
}

void TOfficeSession::TPrivate::Forget(const uno::Reference<lang::XComponent> &document)
{
    QMutexLocker locker(&DocumentsMutex);
    Documents.removeAll(document);
}

void TOfficeSession::TPrivate::Disconnect()
{
    Desktop.clear();
    Context.clear();
    try {
        uno::Reference<lang::XComponent> bridge(Bridge, uno::UNO_QUERY);
        Bridge.clear();
        if (bridge.is())
            bridge->dispose();
    } catch (...) {
    }
}

TOfficeSession::TOfficeSession(const QString &profileRoot, TWindows windows)
    : d(std::make_unique<TPrivate>())
{
    d->ProfileRoot = profileRoot;
    d->Windows = windows;
    TUnoRuntime::Instance().Register(this);
}

TOfficeSession::~TOfficeSession()
{
    Quit();
    if (!TUnoRuntime::Gone())
        TUnoRuntime::Instance().Unregister(this);
}

bool TOfficeSession::Start()
{
    if (d->Process.Exists()) {
        if (IsRunning())
            return true;
        Quit();
    }
    if (TUnoRuntime::Gone())
        return false;
    const QString program = OfficeProgram();
    if (!QFileInfo(program).isExecutable())
        return false;
    auto profile = std::make_unique<TOfficeProfile>(d->ProfileRoot);
    if (!profile->IsValid())
        return false;
    d->Headless = IsHeadless();
    const QString pipeName = QStringLiteral("ornavik-%1-%2")
                                 .arg(getpid())
                                 .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    QStringList arguments = profile->CommonArguments(d->Headless);
    arguments << QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipeName);
    const Clock::time_point end = Clock::now() + kStartLimit;
    for (int start = 0; start <= kMaxRestarts; ++start) {
        if (!d->Process.Start(program, arguments))
            break;
        if (d->Connect(pipeName, end)) {
            d->Profile = std::move(profile);
            return true;
        }
        // Now and then an office that was just ended leaves the next one ending at once
        // without an error and without answering: that one is started again too.
        if (!d->Process.Ended() || !(OfficeAsksRestart(d->Process.ExitCode()) || d->Process.ExitCode() == 0))
            break;
        d->Process.End();
    }
    d->Process.End();
    return false;
}

bool TOfficeSession::IsRunning() const
{
    return d->Process.Exists() && d->Bridge.is() && !d->Process.Ended();
}

bool TOfficeSession::IsHeadless() const
{
    if (d->Process.Exists())
        return d->Headless;
    return d->Windows == TWindows::None || !HasDisplay();
}

void TOfficeSession::Quit()
{
    if (!d->Process.Exists())
        return;
    QList<uno::Reference<lang::XComponent>> documents;
    {
        QMutexLocker locker(&d->DocumentsMutex);
        documents.swap(d->Documents);
    }
    const uno::Reference<frame::XDesktop2> desktop = d->Desktop;
    if (desktop.is() && !d->Process.Ended()) {
        // A modified document would stop the end with a question, and a call may hang
        // on a dialog the user keeps open: so documents are closed unsaved, and the
        // office is ended by force when it does not end in time.
        TWatchdog watchdog(d->Process.Pid(), kTerminateLimit);
        for (const uno::Reference<lang::XComponent> &document : documents) {
            try {
                uno::Reference<util::XModifiable> modifiable(document, uno::UNO_QUERY);
                if (modifiable.is())
                    modifiable->setModified(false);
                uno::Reference<util::XCloseable> closeable(document, uno::UNO_QUERY);
                if (closeable.is())
                    closeable->close(true);
            } catch (...) {
            }
        }
        try {
            desktop->terminate();
        } catch (...) {
        }
    }
    documents.clear();
    d->Disconnect();
    d->Process.Wait(kExitLimit);
    d->Process.End();
    d->Profile.reset();
}

uno::Reference<uno::XComponentContext> TOfficeSession::Context()
{
    return Start() ? d->Context : uno::Reference<uno::XComponentContext>();
}

uno::Reference<frame::XDesktop2> TOfficeSession::Desktop()
{
    return Start() ? d->Desktop : uno::Reference<frame::XDesktop2>();
}

namespace {

uno::Reference<lang::XComponent> LoadComponent(const uno::Reference<frame::XDesktop2> &desktop,
                                               const rtl::OUString &url, bool hidden, bool asTemplate)
{
    const uno::Sequence<beans::PropertyValue> arguments = NamedValues({
        NamedValue("Hidden", uno::Any(hidden)),
        NamedValue("MacroExecutionMode", uno::Any(document::MacroExecMode::NEVER_EXECUTE)),
        NamedValue("UpdateDocMode", uno::Any(document::UpdateDocMode::NO_UPDATE)),
        NamedValue("AsTemplate", uno::Any(asTemplate)),
    });
    return desktop->loadComponentFromURL(url, "_blank", 0, arguments);
}

} // namespace

uno::Reference<lang::XComponent> TOfficeSession::NewDocument(TOfficeDocumentKind kind, bool visible)
{
    const uno::Reference<frame::XDesktop2> desktop = Desktop();
    if (!desktop.is())
        return {};
    try {
        const rtl::OUString url = kind == TOfficeDocumentKind::Text ? rtl::OUString("private:factory/swriter")
                                                                    : rtl::OUString("private:factory/scalc");
        uno::Reference<lang::XComponent> document = LoadComponent(desktop, url, !visible || d->Headless, false);
        if (document.is()) {
            QMutexLocker locker(&d->DocumentsMutex);
            d->Documents.append(document);
        }
        return document;
    } catch (...) {
        return {};
    }
}

uno::Reference<lang::XComponent> TOfficeSession::OpenDocument(const QString &path, bool visible, bool asTemplate)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    const uno::Reference<frame::XDesktop2> desktop = Desktop();
    if (!desktop.is())
        return {};
    try {
        uno::Reference<lang::XComponent> document =
            LoadComponent(desktop, FileUrlOf(path), !visible || d->Headless, asTemplate);
        if (document.is()) {
            QMutexLocker locker(&d->DocumentsMutex);
            d->Documents.append(document);
        }
        return document;
    } catch (...) {
        return {};
    }
}

bool TOfficeSession::StoreDocument(const uno::Reference<lang::XComponent> &document, const QString &path)
{
    if (!document.is() || path.isEmpty())
        return false;
    const QString filter = OfficeFilterForFile(path, DocumentKind(document));
    if (filter.isEmpty())
        return false;
    RemoveStaleDocumentLock(path, d->ProfileRoot);
    try {
        uno::Reference<frame::XStorable> storable(document, uno::UNO_QUERY_THROW);
        const uno::Sequence<beans::PropertyValue> arguments =
            NamedValues({ NamedValue("FilterName", uno::Any(ToUno(filter))), NamedValue("Overwrite", uno::Any(true)) });
        // A PDF is an export: the document keeps its own file.
        if (filter.endsWith(QLatin1String("_pdf_Export")))
            storable->storeToURL(FileUrlOf(path), arguments);
        else
            storable->storeAsURL(FileUrlOf(path), arguments);
        return true;
    } catch (...) {
        return false;
    }
}

bool TOfficeSession::CloseDocument(const uno::Reference<lang::XComponent> &document)
{
    if (!document.is())
        return false;
    d->Forget(document);
    try {
        uno::Reference<util::XModifiable> modifiable(document, uno::UNO_QUERY);
        if (modifiable.is())
            modifiable->setModified(false);
        uno::Reference<util::XCloseable> closeable(document, uno::UNO_QUERY);
        if (closeable.is())
            closeable->close(true);
        else
            document->dispose();
        return true;
    } catch (...) {
        return false;
    }
}

bool TOfficeSession::ShowDocument(const uno::Reference<lang::XComponent> &document, bool visible)
{
    if (!d->Process.Exists() || d->Headless || !document.is())
        return false;
    try {
        uno::Reference<frame::XModel> model(document, uno::UNO_QUERY_THROW);
        const uno::Reference<frame::XFrame> frame = model->getCurrentController()->getFrame();
        const uno::Reference<awt::XWindow> window = frame->getContainerWindow();
        window->setVisible(visible);
        if (visible) {
            uno::Reference<awt::XTopWindow> top(window, uno::UNO_QUERY);
            if (top.is())
                top->toFront();
            frame->activate();
            window->setFocus();
        }
        return true;
    } catch (...) {
        return false;
    }
}

namespace {

// Whether a document still answers: one closed in its window is disposed, and every
// call on it raises.
bool IsOpen(const uno::Reference<lang::XComponent> &document)
{
    try {
        uno::Reference<frame::XModel>(document, uno::UNO_QUERY_THROW)->getURL();
        return true;
    } catch (const lang::DisposedException &) {
        return false;
    } catch (...) {
        return true;
    }
}

} // namespace

QList<uno::Reference<lang::XComponent>> TOfficeSession::Documents() const
{
    QList<uno::Reference<lang::XComponent>> documents;
    {
        QMutexLocker locker(&d->DocumentsMutex);
        documents = d->Documents;
    }
    if (!IsRunning())
        return documents;
    QList<uno::Reference<lang::XComponent>> open;
    for (const uno::Reference<lang::XComponent> &document : std::as_const(documents)) {
        if (IsOpen(document))
            open.append(document);
        else
            d->Forget(document);
    }
    return open;
}

uno::Reference<drawing::XDrawPage> TOfficeSession::DrawPage(const uno::Reference<uno::XInterface> &owner)
{
    try {
        uno::Reference<drawing::XDrawPageSupplier> supplier(owner, uno::UNO_QUERY);
        if (!supplier.is())
            return {};
            // A text document has exactly one draw page; the interface that gives it is the
            // one the office has for that, though marked as old.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        return supplier->getDrawPage();
#pragma GCC diagnostic pop
    } catch (...) {
        return {};
    }
}

uno::Reference<frame::XController> TOfficeSession::ViewController(const uno::Reference<lang::XComponent> &document)
{
    const uno::Reference<frame::XController> controller =
        uno::Reference<frame::XModel>(document, uno::UNO_QUERY_THROW)->getCurrentController();
    if (!controller.is())
        throw uno::RuntimeException("no view");
    return controller;
}

bool TOfficeSession::Select(const uno::Reference<lang::XComponent> &document, const uno::Any &object)
{
    return uno::Reference<view::XSelectionSupplier>(ViewController(document), uno::UNO_QUERY_THROW)->select(object);
}

QString TOfficeSession::DocumentName(const uno::Reference<lang::XComponent> &document)
{
    const QString path = PathOfFileUrl(uno::Reference<frame::XModel>(document, uno::UNO_QUERY_THROW)->getURL());
    if (!path.isEmpty())
        return QFileInfo(path).fileName();
    return FromUno(uno::Reference<frame::XTitle>(document, uno::UNO_QUERY_THROW)->getTitle());
}

void TOfficeSession::RunCommand(const uno::Reference<lang::XComponent> &document, const char *command)
{
    if (!IsRunning() || IsHeadless())
        throw uno::RuntimeException("the office shows no windows");
    const uno::Reference<frame::XFrame> frame = ViewController(document)->getFrame();
    frame::DispatchHelper::create(d->Context)
        ->executeDispatch(uno::Reference<frame::XDispatchProvider>(frame, uno::UNO_QUERY_THROW),
                          rtl::OUString::createFromAscii(command), "", 0, {});
}

TOfficeDocumentKind TOfficeSession::DocumentKind(const uno::Reference<lang::XComponent> &document)
{
    try {
        uno::Reference<lang::XServiceInfo> info(document, uno::UNO_QUERY);
        if (info.is() && info->supportsService("com.sun.star.sheet.SpreadsheetDocument"))
            return TOfficeDocumentKind::Spreadsheet;
    } catch (...) {
    }
    return TOfficeDocumentKind::Text;
}

qint64 TOfficeSession::ProcessId() const
{
    return d->Process.Pid();
}

QString TOfficeSession::ProfileFolder() const
{
    return d->Profile ? d->Profile->Folder() : QString();
}
