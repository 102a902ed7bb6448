// Opens addresses with the desktop's default program (browser, mail program), through
// one replaceable launcher so that tests see what would have been opened.
#pragma once

#include <QUrl>

class TDesktopLauncher
{
public:
    virtual ~TDesktopLauncher() = default;
    // Hands the address to the desktop; false when it could not.
    virtual bool Open(const QUrl &url) = 0;
};

// Replaces the launcher (nullptr restores the desktop's); returns the one before.
TDesktopLauncher *SetDesktopLauncher(TDesktopLauncher *launcher);

// Opens a web page (http, https) or a mail address (mailto); any other address is
// refused (false) without reaching the desktop.
bool OpenWebAddress(const QUrl &url);
