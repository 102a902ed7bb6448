// Drag and drop of files for a shell list view: files dropped on it from other folders
// are copied into its folder (asking before one is replaced), and the selected files
// can be dragged out of it to other programs.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include <functional>

class QMimeData;
class QWidget;
class TFileDropAcceptor;
class TShellListView;

// Asked before a dropped file replaces one of the same name; clearing rewrite keeps it.
using TFileCopyInShellListView =
    std::function<void(QObject *sender, const QString &fileFrom, bool &rewrite, const QString &fileTo)>;
// Told after each dropped file whether it was copied.
using TFileCopyedInShellListView =
    std::function<void(QObject *sender, const QString &fileFrom, bool copyed, const QString &fileTo)>;

class TDDShellListView : public QObject
{
    Q_OBJECT

public:
    // A drag out starts once the pointer has moved this far (across plus down) with
    // the left button held.
    static constexpr int DragDistance = 10;

    explicit TDDShellListView(QObject *owner = nullptr);

    TShellListView *ShellListView() const;
    // Makes the list the drop target and watches its views for the start of a drag.
    void SetShellListView(TShellListView *list);

    TFileCopyInShellListView OnFileCopy;
    TFileCopyedInShellListView OnFileCopyed;

    // A drop is taken only when its first file lies in another folder than the list's.
    void CheckDropSource(QObject *sender, const QStringList &files, bool &accept);
    // Copies each file into the list's folder; a file of the list's own folder is never
    // copied onto itself. The list is read again when any copy succeeded.
    void CopyDroppedFiles(QObject *sender, const QStringList &files);

    // The pointer moved over the list (in its coordinates) with these buttons held.
    void ListMouseMove(Qt::MouseButtons buttons, const QPoint &at);
    // Runs the drag loop over the data, offering copy only; tests replace it.
    std::function<Qt::DropAction(QMimeData *data)> RunDrag;

    TFileDropAcceptor *DropTarget() const { return FDropTarget; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void StartDrag();

    QPointer<TShellListView> FList;
    TFileDropAcceptor *FDropTarget = nullptr;
    bool FDragging = false;
    QPoint FPoint { -1, -1 };
};
