/*
 * Logs what event handlers throw, keeps a second copy off a data folder, and holds small start-up
 * helpers. Events pass through a wrapper whose catch block rethrows the exception in flight to
 * learn its class, message and nearest standard base for one log line. The instance object takes a
 * lock file first and only then opens a local socket named after the folder. A later start that is
 * refused the lock connects to that socket, and the connection alone, with no data sent, is the
 * request to show the window.
 */
#include "mainwin/ProgramStart.h"

#include "foundation/LibErrorLog.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <cxxabi.h>

#include <any>
#include <functional>
#include <future>
#include <ios>
#include <memory>
#include <new>
#include <optional>
#include <regex>
#include <stdexcept>
#include <system_error>
#include <typeinfo>
#include <variant>

namespace {

// True only for a class derived from T, not for T itself. A plain std::out_of_range thus skips its
// own entry and is reported with std::logic_error as its base.
template<typename T> bool IsProperBase(const std::exception &exception)
{
    return dynamic_cast<const T *>(&exception) && typeid(exception) != typeid(T);
}

// The nearest standard class the exception derives from, most derived first, so that
// a class made from std::runtime_error names std::runtime_error.
QString NearestStandardBase(const std::exception &exception)
{
    struct TBase
    {
        bool (*Is)(const std::exception &);
        const char *Name;
    };
    // The first match wins, so derived classes must stand before their bases:
    // std::ios_base::failure before std::system_error, and that before std::runtime_error. The
    // other way round, the general entry would hide the specific one.
    static const TBase bases[] = {
        { &IsProperBase<std::ios_base::failure>, "std::ios_base::failure" },
        { &IsProperBase<std::future_error>, "std::future_error" },
        { &IsProperBase<std::regex_error>, "std::regex_error" },
        { &IsProperBase<std::system_error>, "std::system_error" },
        { &IsProperBase<std::range_error>, "std::range_error" },
        { &IsProperBase<std::overflow_error>, "std::overflow_error" },
        { &IsProperBase<std::underflow_error>, "std::underflow_error" },
        { &IsProperBase<std::runtime_error>, "std::runtime_error" },
        { &IsProperBase<std::out_of_range>, "std::out_of_range" },
        { &IsProperBase<std::length_error>, "std::length_error" },
        { &IsProperBase<std::domain_error>, "std::domain_error" },
        { &IsProperBase<std::invalid_argument>, "std::invalid_argument" },
        { &IsProperBase<std::logic_error>, "std::logic_error" },
        { &IsProperBase<std::bad_array_new_length>, "std::bad_array_new_length" },
        { &IsProperBase<std::bad_alloc>, "std::bad_alloc" },
        { &IsProperBase<std::bad_any_cast>, "std::bad_any_cast" },
        { &IsProperBase<std::bad_cast>, "std::bad_cast" },
        { &IsProperBase<std::bad_typeid>, "std::bad_typeid" },
        { &IsProperBase<std::bad_function_call>, "std::bad_function_call" },
        { &IsProperBase<std::bad_weak_ptr>, "std::bad_weak_ptr" },
        { &IsProperBase<std::bad_variant_access>, "std::bad_variant_access" },
        { &IsProperBase<std::bad_optional_access>, "std::bad_optional_access" },
        { &IsProperBase<std::bad_exception>, "std::bad_exception" },
    };
    for (const TBase &base : bases) {
        if (base.Is(exception))
            return QString::fromLatin1(base.Name);
    }
    return QStringLiteral("std::exception");
}

bool gEndedAtOnce = false;

} // namespace

tapp::tapp(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool tapp::notify(QObject *receiver, QEvent *event)
{
    // Nested event loops deliver through here too, so an exception stops at the innermost delivery
    // and the outer handlers run on.
    return DeliverLoggingExceptions([&] { return QApplication::notify(receiver, event); });
}

void tapp::AppException()
{
    WriteErrorLog(CurrentExceptionLogText());
}

bool DeliverLoggingExceptions(const std::function<bool()> &deliver)
{
    try {
        return deliver();
    } catch (...) {
        // Must be called inside the catch block, because the log text is made by rethrowing the
        // current exception.
        tapp::AppException();
        return false;
    }
}

QString DemangledTypeName(const char *mangled)
{
    if (!mangled)
        return QString();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void *)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : mangled);
}

QString ExceptionLogText(const std::exception &exception)
{
    return ErrorLogExceptionText(0, DemangledTypeName(typeid(exception).name()), QString::fromUtf8(exception.what()),
                                 NearestStandardBase(exception));
}

QString CurrentExceptionLogText()
{
    try {
        // Rethrows the current exception to sort it by type; with none in flight this would end
        // the program through std::terminate.
        throw;
    } catch (const std::exception &exception) {
        return ExceptionLogText(exception);
    } catch (...) {
        // Something not derived from std::exception, such as a thrown int, carries no message, but
        // the runtime still knows its type.
        const std::type_info *type = abi::__cxa_current_exception_type();
        return ErrorLogExceptionText(0, DemangledTypeName(type ? type->name() : nullptr), QString(),
                                     QStringLiteral("std::exception"));
    }
}

QString StartParameter(const QStringList &arguments)
{
    return arguments.size() == 2 ? arguments.at(1) : QString();
}

bool DataFolderReady()
{
    QString message;
    if (CheckDataFolder(&message))
        return true;
    ShowMessageBox(nullptr, message, TxtAttention(), MbOk | MbIconError);
    return false;
}

void SetProgramEndedAtOnce()
{
    gEndedAtOnce = true;
}

bool ProgramEndedAtOnce()
{
    return gEndedAtOnce;
}

namespace {

// The socket of the copy that runs on a data folder: in the user's own runtime folder
// where there is one, else among the user's sockets in the temporary folder.
QString InstanceServerName(const QString &dataFolder)
{
    // The absolute path is hashed, so a relative and a full spelling of the folder give one name.
    // Sixteen hex digits after the 13-character prefix make 29 characters, however long the path
    // is.
    const QByteArray hash =
        QCryptographicHash::hash(QDir(dataFolder).absolutePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString name = QStringLiteral("ornavik-kivo-") + QString::fromLatin1(hash);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // QLocalServer uses a full path as it stands and puts a bare name in the temporary folder.
    return !runtime.isEmpty() && QDir(runtime).exists() ? QDir(runtime).filePath(name) : name;
}

} // namespace

TProgramInstance::TProgramInstance(const QString &dataFolder, QObject *parent)
    : QObject(parent)
    , FLockFileName(QDir(dataFolder).filePath(QStringLiteral("OrnavikKivo.lock")))
    , FServerName(InstanceServerName(dataFolder))
    , FLock(FLockFileName)
{
    // Never stale by age: only a lock whose process is gone is taken over.
    FLock.setStaleLockTime(0);
}

bool TProgramInstance::TakeOverEmptyLock()
{
    // A copy killed between making the lock file and writing its process id leaves a
    // lock nobody can be asked about; once it is clearly old, it is no one's.
    qint64 pid = 0;
    QString host;
    QString application;
    const QFileInfo lock(FLockFileName);
    // Relies on the tryLock that has just failed, whose error it reads. A lock with readable
    // process data is left to QLockFile's own check. A file last changed 9 seconds ago is refused,
    // one changed 10 seconds ago is taken over.
    if (FLock.error() != QLockFile::LockFailedError || FLock.getLockInfo(&pid, &host, &application) ||
        !lock.exists() || lock.lastModified().secsTo(QDateTime::currentDateTime()) < kEmptyLockAge)
        return false;
    return FLock.removeStaleLockFile() && FLock.tryLock(0);
}

TProgramInstance::~TProgramInstance()
{
    // The server closes before the lock is released; otherwise the next copy could already have
    // its socket under the same name when this one removes it.
    delete FServer;
    FLock.unlock();
}

bool TProgramInstance::Acquire()
{
    if (FLock.isLocked())
        return true;
    if (!FLock.tryLock(0) && !TakeOverEmptyLock())
        return false;
    FServer = new QLocalServer;
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a copy that is gone: this one holds the lock now.
    QLocalServer::removeServer(FServerName);
    connect(FServer, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied, and each
        // connection counts as a request.
        while (QLocalSocket *later = FServer->nextPendingConnection()) {
            later->disconnectFromServer();
            later->deleteLater();
            if (OnShowWanted)
                OnShowWanted();
        }
    });
    // Without the socket the lock still keeps a second copy out.
    FServer->listen(FServerName);
    return true;
}

bool TProgramInstance::ShowRunningCopy()
{
    QLocalSocket running;
    running.connectToServer(FServerName);
    if (!running.waitForConnected(1000))
        return false;
    running.disconnectFromServer();
    return true;
}

void ReportProgramAlreadyRunning(TProgramInstance &instance)
{
    // The answer is not used: the message appears whether or not the running copy was reached.
    instance.ShowRunningCopy();
    ShowProgramAlreadyRunning(nullptr);
}

void BringWindowToFront(QWidget *window)
{
    if (!window)
        return;
    // Clears only the minimized flag, so a maximized window comes back maximized.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
