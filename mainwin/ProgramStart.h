// What the main block of the program stands on: the application with its exception
// handler, which turns whatever an event handler throws into one line of the error
// log, the rule for the one command-line parameter and the data-folder check.
#pragma once

#include <QApplication>
#include <QLockFile>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

class QLocalServer;

// The application of the main program. An exception that leaves an event handler ends
// here instead of in the message loop: one error-log line, nothing shown, and the
// program goes on in the state the failed handler left.
class tapp : public QApplication
{
    Q_OBJECT

public:
    tapp(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The exception line of the exception being handled.
    static void AppException();
};

// Runs deliver; when it throws, logs the exception and answers false.
bool DeliverLoggingExceptions(const std::function<bool()> &deliver);

// The exception line of an exception in flight (call it inside a catch block): help
// context 0, the demangled dynamic class, the message, the nearest standard base
// ("std::exception" when there is none), cut to 255 characters.
QString CurrentExceptionLogText();
QString ExceptionLogText(const std::exception &exception);

// The demangled name of a type_info name; the name itself when it does not demangle.
QString DemangledTypeName(const char *mangled);

// The parameter kept from the command line (program name first): the one parameter
// when there is exactly one, else empty.
QString StartParameter(const QStringList &arguments);

inline constexpr const char *kStartParamNewTemplate = "newcnn";
inline constexpr const char *kStartParamUpdateDb = "updatedb";

// The program is ending at once, without its closing steps, and leaves out its end line
// too (a settings set was loaded, which nothing of this run may overwrite).
void SetProgramEndedAtOnce();
bool ProgramEndedAtOnce();

// Before anything is logged: false, after telling the user, when the data folder
// cannot be made, so that the program refuses to start.
bool DataFolderReady();

// One running copy of the program per data folder: two copies on one database would
// revert each other's edits and overwrite each other's settings. The lock is a file in
// the data folder, taken over when the process that left it is gone; a local socket
// beside the user's other sockets lets a later start ask the running copy to show itself.
class TProgramInstance : public QObject
{
    Q_OBJECT

public:
    explicit TProgramInstance(const QString &dataFolder, QObject *parent = nullptr);
    ~TProgramInstance() override;

    // Takes the lock and listens for later starts; false when a running copy holds it.
    bool Acquire();
    // Asks the running copy to bring its window to the front; false when it could not
    // be reached.
    bool ShowRunningCopy();
    QString LockFileName() const { return FLockFileName; }

    // Told when a later start asked this copy to show itself.
    std::function<void()> OnShowWanted;

private:
    bool TakeOverEmptyLock();

    // Seconds after which a lock file without a process id is taken over.
    static constexpr int kEmptyLockAge = 10;
    QString FLockFileName;
    QString FServerName;
    QLockFile FLock;
    QLocalServer *FServer = nullptr;
};

// A later start while a copy runs: that copy comes to the front where it can, and the
// user is told "Программа уже запущена!".
void ReportProgramAlreadyRunning(TProgramInstance &instance);
// Brings a window to the front, out of its minimized state.
void BringWindowToFront(QWidget *window);
