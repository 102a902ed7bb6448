// The clipboard, through one replaceable service so that tests can put a text or a
// file list on it and read what the program put there.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

class TClipboard
{
public:
    virtual ~TClipboard() = default;
    virtual QString Text() const = 0;
    virtual void SetText(const QString &text) = 0;
    // A file list travels as a URI list (text/uri-list), as file managers put it.
    virtual QList<QUrl> Urls() const = 0;
    virtual void SetUrls(const QList<QUrl> &urls) = 0;
};

// Replaces the clipboard (nullptr restores the desktop's); returns the one before.
TClipboard *SetClipboard(TClipboard *clipboard);
TClipboard &Clipboard();

// The local files of the clipboard's file list, in its order; none when the clipboard
// holds no file list.
QStringList ClipboardFiles();
void SetClipboardFiles(const QStringList &paths);
