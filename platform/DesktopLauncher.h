// Hands documents to the desktop's associated program, and starts the programs that
// open a document themselves, through one replaceable service so that tests can
// record what would have been opened or started.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class TDesktopLauncher
{
public:
    virtual ~TDesktopLauncher() = default;
    // True when the desktop took the request.
    virtual bool Open(const QUrl &url) = 0;
    // Starts the program with the arguments (never through a shell), detached so that
    // it outlives us; true when it started.
    virtual bool Start(const QString &program, const QStringList &arguments);
};

// Replaces the launcher (nullptr restores the desktop's); returns the one before.
TDesktopLauncher *SetDesktopLauncher(TDesktopLauncher *launcher);

// Opens path only when it is an existing regular file whose extension is one of
// extensions (letter case ignored); anything else is refused with false.
bool OpenDocumentWithDesktop(const QString &path, const QStringList &extensions);

// Starts the program through the launcher; false, with nothing started, when it is not
// an existing executable file.
bool StartDetachedProgram(const QString &program, const QStringList &arguments);

// Opens a web page (http, https) or a mail address (mailto); any other address is
// refused with false without reaching the desktop.
bool OpenWebAddress(const QUrl &url);
