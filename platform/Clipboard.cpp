/*
 * Sends clipboard traffic through gClipboard, which starts at the Qt implementation and is never
 * null. The file-list functions translate between paths and URLs on top of it, so a replacement
 * serves them as well.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

namespace {

class TQtClipboard : public TClipboard
{
public:
    QString Text() const override
    {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasText() ? data->text() : QString();
    }

    void SetText(const QString &text) override { QGuiApplication::clipboard()->setText(text); }

    QList<QUrl> Urls() const override
    {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasUrls() ? data->urls() : QList<QUrl>();
    }

    void SetUrls(const QList<QUrl> &urls) override
    {
        // The clipboard takes ownership of the QMimeData, so it is not deleted here.
        auto *data = new QMimeData;
        data->setUrls(urls);
        QGuiApplication::clipboard()->setMimeData(data);
    }
};

TQtClipboard gQtClipboard;
TClipboard *gClipboard = &gQtClipboard;

} // namespace

TClipboard *SetClipboard(TClipboard *clipboard)
{
    TClipboard *previous = gClipboard;
    gClipboard = clipboard ? clipboard : &gQtClipboard;
    // The built-in clipboard is reported as nullptr, so handing the result back to SetClipboard
    // restores it. A replacement is not owned and must outlive its use.
    return previous == &gQtClipboard ? nullptr : previous;
}

TClipboard &Clipboard()
{
    return *gClipboard;
}

QStringList ClipboardFiles()
{
    QStringList paths;
    for (const QUrl &url : gClipboard->Urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

void SetClipboardFiles(const QStringList &paths)
{
    QList<QUrl> urls;
    // Paths become absolute because a receiving program has its own current folder.
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    gClipboard->SetUrls(urls);
}
