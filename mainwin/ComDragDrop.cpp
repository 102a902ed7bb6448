/*
 * Connects a shell list view to file drag and drop in both directions. For incoming files, the
 * drop acceptor made in the constructor calls CheckDropSource to decide and CopyDroppedFiles to
 * act. For outgoing ones, the event filter on the viewports of the list's two views passes mouse
 * events to ListMouseMove, which calls StartDrag once the pointer has gone far enough. FPoint,
 * from which that distance is measured, and FDragging make up the state of the outgoing side.
 */
#include "mainwin/ComDragDrop.h"

#include "foundation/LibPathsFiles.h"
#include "mainwin/FileDrop.h"
#include "platform/PathTools.h"
#include "platform/ShellListView.h"

#include <QAbstractItemView>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableView>
#include <QUrl>

namespace {

// The folder as the file system resolves it, so that two spellings of one folder meet.
QString CanonicalFolder(const QString &folder)
{
    // The canonical path is empty when the folder does not exist, hence the fallback to the
    // absolute path.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(folder).absoluteFilePath() : canonical;
}

QString FolderOfFile(const QString &file)
{
    return CanonicalFolder(QFileInfo(file).absolutePath());
}

} // namespace

TDDShellListView::TDDShellListView(QObject *owner)
    : QObject(owner)
{
    FDropTarget = new TFileDropAcceptor(
        [this](QObject *sender, const QStringList &files, bool &accept) { CheckDropSource(sender, files, accept); },
        [this](QObject *sender, const QStringList &files) { CopyDroppedFiles(sender, files); }, this);
    RunDrag = [this](QMimeData *data) {
        QDrag drag(FList ? static_cast<QObject *>(FList.data()) : this);
        drag.setMimeData(data);
        return drag.exec(Qt::CopyAction);
    };
}

TShellListView *TDDShellListView::ShellListView() const
{
    return FList;
}

void TDDShellListView::SetShellListView(TShellListView *list)
{
    // The filters must come off the old list first, or its views would go on reporting mouse moves
    // as if they belonged to the new one.
    if (FList) {
        FList->removeEventFilter(FDropTarget);
        for (QAbstractItemView *view :
             { static_cast<QAbstractItemView *>(FList->IconView), static_cast<QAbstractItemView *>(FList->ReportView) })
            view->viewport()->removeEventFilter(this);
    }
    FList = list;
    if (!list)
        return;
    // The list itself takes the drops: its views let them through to it whatever their
    // style, and their own dragging of items stays off.
    FDropTarget->Attach(list);
    for (QAbstractItemView *view :
         { static_cast<QAbstractItemView *>(list->IconView), static_cast<QAbstractItemView *>(list->ReportView) }) {
        view->setDragEnabled(false);
        view->viewport()->installEventFilter(this);
    }
}

void TDDShellListView::CheckDropSource(QObject *, const QStringList &files, bool &accept)
{
    accept = false;
    if (files.isEmpty() || !FList)
        return;
    // A drop of files from several folders is judged by the first one; CopyDroppedFiles then
    // passes over those that already lie here.
    accept = FolderOfFile(files.first()) != CanonicalFolder(FList->Root());
}

void TDDShellListView::CopyDroppedFiles(QObject *, const QStringList &files)
{
    if (!FList)
        return;
    const QString root = CanonicalFolder(FList->Root());
    bool anyCopied = false;
    for (const QString &file : files) {
        const QString target = JoinPath(FList->Root(), QFileInfo(file).fileName());
        // Already in the list's folder: there is nothing to copy, and a copy onto
        // itself would only risk the file.
        if (FolderOfFile(file) == root)
            continue;
        bool copied = false;
        // Folders and missing files are not copied, but OnFileCopyed still hears of them with
        // false.
        if (!QFileInfo(file).isFile()) {
            copied = false;
        } else if (!QFileInfo::exists(target)) {
            copied = QFile::copy(file, target);
        } else {
            // A handler that leaves rewrite alone agrees to the replacement, while without a
            // handler the existing file is kept.
            bool rewrite = true;
            if (OnFileCopy)
                OnFileCopy(this, file, rewrite, target);
            else
                rewrite = false;
            copied = rewrite && CopyFileOver(file, target);
        }
        if (OnFileCopyed)
            OnFileCopyed(this, file, copied, target);
        anyCopied = anyCopied || copied;
    }
    if (anyCopied && FList)
        FList->Refresh();
}

void TDDShellListView::ListMouseMove(Qt::MouseButtons buttons, const QPoint &at)
{
    if (FDragging)
        return;
    if (!(buttons & Qt::LeftButton)) {
        FPoint = at;
        return;
    }
    // The point (-1, -1) means that no starting place is known. Going 6 across and 4 down gives 10
    // and does not start a drag yet; 6 and 5 do.
    if (FPoint == QPoint(-1, -1) || (at - FPoint).manhattanLength() <= DragDistance)
        return;
    StartDrag();
}

void TDDShellListView::StartDrag()
{
    // The drag loop can deliver further mouse moves before RunDrag returns; the flag makes
    // ListMouseMove ignore them.
    FDragging = true;
    const QStringList files = FList ? FList->SelectedFiles() : QStringList();
    if (!files.isEmpty()) {
        QList<QUrl> urls;
        for (const QString &file : files)
            urls.append(QUrl::fromLocalFile(file));
        // Ownership passes to RunDrag, whose default hands the data to the QDrag; a replacement
        // has to take it over too.
        auto *data = new QMimeData;
        data->setUrls(urls);
        if (RunDrag)
            RunDrag(data);
        else
            delete data;
        // Forgetting the starting point means that a new press or a move without the left button
        // is needed before the next drag.
        FPoint = QPoint(-1, -1);
    }
    FDragging = false;
}

bool TDDShellListView::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress) && FList) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // List coordinates make points from either view comparable.
        const QPoint at = static_cast<QWidget *>(watched)->mapTo(FList, mouse->position().toPoint());
        // Without mouse tracking a view hears of no move with the buttons up: the press
        // is the last point the pointer had before the left button went down.
        if (event->type() == QEvent::MouseButtonPress)
            ListMouseMove(Qt::NoButton, at);
        else
            ListMouseMove(mouse->buttons(), at);
    }
    return QObject::eventFilter(watched, event);
}
