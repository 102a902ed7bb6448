/*
 * Routes clipboard text and file lists through one current service pointer, which starts at a
 * built-in service over Qt's clipboard and is never null. The free functions convert between local
 * paths and URLs, while the service moves the raw text or URL list. The pointer is a plain global
 * without locking, so a swap and the calls that follow it belong on one thread.
 */
#include "foundation/ClipboardText.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

namespace {

class TQtClipboard : public TClipboardService
{
public:
    QString Text() override
    {
        // Before an application object exists qGuiApp is null, and the text then reads as empty.
        QClipboard *clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr;
        return clipboard ? clipboard->text() : QString();
    }

    bool SetText(const QString &text) override
    {
        QClipboard *clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr;
        if (!clipboard)
            return false;
        clipboard->setText(text);
        return true;
    }

    QList<QUrl> Urls() override
    {
        QClipboard *clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr;
        const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
        return data && data->hasUrls() ? data->urls() : QList<QUrl>();
    }

    bool SetUrls(const QList<QUrl> &urls) override
    {
        QClipboard *clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr;
        if (!clipboard)
            return false;
        auto *data = new QMimeData;
        data->setUrls(urls);
        // The clipboard takes ownership of the mime data, so it is not deleted here.
        clipboard->setMimeData(data);
        return true;
    }
};

TQtClipboard gQtClipboard;
TClipboardService *gClipboard = &gQtClipboard;

} // namespace

TClipboardService *SetClipboardService(TClipboardService *service)
{
    TClipboardService *previous = gClipboard;
    gClipboard = service ? service : &gQtClipboard;
    // The built-in service is reported as nullptr, so handing the result back to this function
    // restores what was in use before.
    return previous == &gQtClipboard ? nullptr : previous;
}

QString ClipboardText()
{
    return gClipboard->Text();
}

bool SetClipboardText(const QString &text)
{
    return gClipboard->SetText(text);
}

QStringList ClipboardFiles()
{
    QStringList paths;
    for (const QUrl &url : gClipboard->Urls()) {
        // Other URLs, such as web links, are left out, so the result can be shorter than the
        // clipboard's list.
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

bool SetClipboardFiles(const QStringList &paths)
{
    QList<QUrl> urls;
    // A relative path is resolved against the current directory, because a receiving program may
    // run in another one.
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    return gClipboard->SetUrls(urls);
}
