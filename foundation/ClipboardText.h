// The clipboard's plain text, through one replaceable service, so that tests can put
// text there and read what a command copied without touching the desktop's clipboard.
#pragma once

#include <QString>

class TClipboardService
{
public:
    virtual ~TClipboardService() = default;
    virtual QString Text() = 0;
    // False when the text could not be put there; the clipboard then stays as it was.
    virtual bool SetText(const QString &text) = 0;
};

// Replaces the service (nullptr restores the application's clipboard); returns the one
// before (nullptr for the application's).
TClipboardService *SetClipboardService(TClipboardService *service);

QString ClipboardText();
bool SetClipboardText(const QString &text);
