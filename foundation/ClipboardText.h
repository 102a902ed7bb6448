// The clipboard's plain text and file list, through one replaceable service, so that
// tests can put text or files there and read what a command copied without touching
// the desktop's clipboard.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class TClipboardService
{
public:
    virtual ~TClipboardService() = default;
    virtual QString Text() = 0;
    // False when the text could not be put there; the clipboard then stays as it was.
    virtual bool SetText(const QString &text) = 0;
    // A file list travels as a URI list (text/uri-list), as file managers put it. A
    // service that holds text only holds no file list and refuses one.
    virtual QList<QUrl> Urls() { return {}; }
    virtual bool SetUrls(const QList<QUrl> &) { return false; }
};

// Replaces the service (nullptr restores the application's clipboard); returns the one
// before (nullptr for the application's).
TClipboardService *SetClipboardService(TClipboardService *service);

QString ClipboardText();
bool SetClipboardText(const QString &text);

// The local files of the clipboard's file list, in its order; none when the clipboard
// holds no file list.
QStringList ClipboardFiles();
bool SetClipboardFiles(const QStringList &paths);
