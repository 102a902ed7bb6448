// The drop target of a window for files dragged in from other programs: it takes the
// local files of the drag's URL list, lets its owner refuse them, and hands them over
// when they are dropped. Copying is the only effect it offers.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QMimeData;
class QWidget;

using TFilesDragEnter = std::function<void(QObject *sender, const QStringList &files, bool &accept)>;
using TFilesDrop = std::function<void(QObject *sender, const QStringList &files)>;

class TFileDropAcceptor : public QObject
{
    Q_OBJECT

public:
    TFileDropAcceptor(const TFilesDragEnter &onDragEnter, const TFilesDrop &onDrop, QObject *parent = nullptr);

    // Makes the widget take drops and routes its drag events here.
    void Attach(QWidget *target);

    // The files of the drag under way.
    QStringList Files() const { return FFiles; }

    // What the drag events do, by the effect they answer: copy, or none.
    Qt::DropAction DragEnter(const QMimeData *data);
    Qt::DropAction DragOver() const;
    Qt::DropAction Drop();

    TFilesDragEnter OnDragEnter;
    TFilesDrop OnDrop;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList FFiles;
};

// The local files of a URL list, in its order; anything that is no local file is left
// out.
QStringList DroppedFiles(const QMimeData *data);
