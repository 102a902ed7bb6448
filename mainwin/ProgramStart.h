// What the main block of the program stands on: the application with its exception
// handler, which turns whatever an event handler throws into one line of the error
// log, the rule for the one command-line parameter and the data-folder check.
#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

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
