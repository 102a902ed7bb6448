/*
 * Turns a widget's drag and drop events into two callbacks that carry local file paths. Attach
 * installs the object as the widget's event filter. DragEnter reads the list and stores it in
 * FFiles, and DragOver and Drop work from that stored list, so a drag enter has to come first. The
 * filter turns the returned action into an accepted or ignored event.
 */
#include "mainwin/FileDrop.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

QStringList DroppedFiles(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

TFileDropAcceptor::TFileDropAcceptor(const TFilesDragEnter &onDragEnter, const TFilesDrop &onDrop, QObject *parent)
    : QObject(parent)
    , OnDragEnter(onDragEnter)
    , OnDrop(onDrop)
{
}

void TFileDropAcceptor::Attach(QWidget *target)
{
    if (!target)
        return;
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

Qt::DropAction TFileDropAcceptor::DragEnter(const QMimeData *data)
{
    FFiles = DroppedFiles(data);
    bool accept = !FFiles.isEmpty();
    // The callback can set accept to false but is not asked about a drag without local files. A
    // refusal empties FFiles, so DragOver and Drop then answer none as well.
    if (accept && OnDragEnter)
        OnDragEnter(this, FFiles, accept);
    if (!accept) {
        FFiles.clear();
        return Qt::IgnoreAction;
    }
    return Qt::CopyAction;
}

Qt::DropAction TFileDropAcceptor::DragOver() const
{
    return FFiles.isEmpty() ? Qt::IgnoreAction : Qt::CopyAction;
}

Qt::DropAction TFileDropAcceptor::Drop()
{
    if (!OnDrop || FFiles.isEmpty())
        return Qt::IgnoreAction;
    // The handler may start another drag: it gets its own copy of the list.
    const QStringList files = FFiles;
    OnDrop(this, files);
    return Qt::CopyAction;
}

bool TFileDropAcceptor::eventFilter(QObject *watched, QEvent *event)
{
    auto answer = [](QDropEvent *drop, Qt::DropAction action) {
        if (action == Qt::IgnoreAction) {
            drop->ignore();
        } else {
            // This replaces the action the source proposed: a drag proposed as a move is still
            // answered as a copy.
            drop->setDropAction(action);
            drop->accept();
        }
        return true;
    };
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto *enter = static_cast<QDragEnterEvent *>(event);
        return answer(enter, DragEnter(enter->mimeData()));
    }
    case QEvent::DragMove:
        return answer(static_cast<QDragMoveEvent *>(event), DragOver());
    case QEvent::DragLeave:
        return true;
    case QEvent::Drop:
        return answer(static_cast<QDropEvent *>(event), Drop());
    default:
        return QObject::eventFilter(watched, event);
    }
}
