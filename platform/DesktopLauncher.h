// Hands documents to the desktop's associated program, through one
// replaceable service so that tests can record what would have been opened.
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
};

// Replaces the launcher (nullptr restores the desktop's); returns the one before.
TDesktopLauncher *SetDesktopLauncher(TDesktopLauncher *launcher);

// Opens path only when it is an existing regular file whose extension is one of
// extensions (letter case ignored); anything else is refused with false.
bool OpenDocumentWithDesktop(const QString &path, const QStringList &extensions);

// Opens a web page (http, https) or a mail address (mailto); any other address is
// refused with false without reaching the desktop.
bool OpenWebAddress(const QUrl &url);
