// The folders tree beside the goods grid: "Вне папок" (rows in no folder), "Все папки"
// (rows in any folder) and the folders of TablePapki below it, loaded one level ahead
// of what is open. It adds, renames, deletes and moves folders, reports which folders
// are selected, and takes goods rows dropped from the grid. It never touches goods rows
// itself, except that deleting a folder takes its rows out of it.
#pragma once

#include "platform/SqlConnection.h"

#include <QFrame>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QAction;
class QMimeData;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TSqlStatement;

// Folder keys of the two top nodes.
inline constexpr int OutsideFoldersKey = -2;
inline constexpr int AllFoldersKey = -1;

// A folder being dragged inside the tree.
struct TPapkiDragObject
{
    QString SourceName; // the frame's name in upper case
    QString Kind; // "MOVEPAPKI"
};

// Goods rows being dragged from the grid onto a folder.
struct TElementDragObject
{
    QString SourceName; // the grid's name
    QString Kind; // "MOVETOVAR"
    qint64 Key = 0; // i1 of the grid's current row
};

QString MoveFoldersKind(); // "MOVEPAPKI"
QString MoveGoodsKind(); // "MOVETOVAR"

// The drag objects travel as drag data of their own type.
QMimeData *MakeDragData(const TPapkiDragObject &object);
QMimeData *MakeDragData(const TElementDragObject &object);
std::optional<TPapkiDragObject> PapkiDragObjectOf(const QMimeData *data);
std::optional<TElementDragObject> ElementDragObjectOf(const QMimeData *data);

// The keys that stay selected when the user has just selected the node newKey, from the
// keys selected now (newKey among them): the two top nodes stay together, a top node
// alone drops every folder, and a folder drops the top nodes.
QList<int> FolderSelectionAfter(const QList<int> &selected, int newKey);

class TOvPapkiA : public QFrame
{
    Q_OBJECT

public:
    using TChangePapki = std::function<void(QObject *sender, const QList<int> &keys)>;
    using TEditPapki = std::function<void(QObject *sender, int key, const QString &caption)>;
    using TDeletePapka = std::function<void(QObject *sender, int key)>;
    using TDeletePapki = std::function<void(QObject *sender, const QList<int> &keys)>;
    using TDragDropElement = std::function<void(QObject *sender, int key, const TElementDragObject &object)>;
    using TDragDropPapki = std::function<void(QObject *sender, const TPapkiDragObject &object, bool &lockMoved)>;

    static constexpr int ExpandTicks = 20;

    explicit TOvPapkiA(QWidget *parent = nullptr);
    ~TOvPapkiA() override;

    // The folder table's key and parent columns ("i1" and "i2" when empty).
    QString KeyField() const;
    void SetKeyField(const QString &field) { FKeyField = field; }
    QString ForKeyField() const;
    void SetForKeyField(const QString &field) { FForKeyField = field; }
    QString TableName() const { return FTableName; }
    void SetTableName(const QString &table) { FTableName = table; }
    // The goods table whose rows a deleted folder gives up.
    QString GoodsTableName() const { return FGoodsTableName; }
    void SetGoodsTableName(const QString &table) { FGoodsTableName = table; }
    // The tree is rebuilt after every rollback of the connection.
    void SetConnection(TSqlConnection *connection);
    TSqlConnection *Connection() const { return FConnection; }

    // An extra menu hung into the tree's own as "Дополнительно".
    void SetPopupMenu(QMenu *menu);
    QMenu *PopupMenu() const { return FExtraMenu; }

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
    // Deletions open a level when none is open, so they can be undone.
    bool UsTransaction() const { return FUsTransaction; }
    void SetUsTransaction(bool on) { FUsTransaction = on; }
    // Ask "Подтвердите удаление!" first.
    bool DeleteDialog() const { return FDeleteDialog; }
    void SetDeleteDialog(bool on) { FDeleteDialog = on; }
    // The key of the node under the last right click; -1 when it hit none.
    int RPapka() const { return FRPapka; }

    // Rebuilds the tree and selects "Вне папок"; an error leaves it empty.
    void Reload();
    // Rebuilds the tree keeping the selected folders that still exist; reports the new
    // selection only when it changed.
    void ReloadKeepSelection();
    // The node's children, once.
    void LoadChildren(QTreeWidgetItem *node, int key);
    int CurrentFolder();
    // Selects the folder with its parents open and reports its key once; -1, an
    // unknown key or the current folder change nothing.
    void SelectFolder(int key);
    // The key and its parents up to the top-level folder; empty for an unknown key.
    QList<int> FolderPathToRoot(int key);
    // Every folder below the key with the key itself, walked in the database.
    QList<int> FolderWithSubfolders(int key);
    // Read-only exactly when the folders password is set.
    void UpdateReadOnly();
    void LoadTunes();
    void SaveTunes();

    // The pop-up menu's commands.
    void AddFolder();
    void RenameSelectedFolder();
    void DeleteSelected();
    // The statements behind them; false when nothing changed.
    bool RenameFolder(QTreeWidgetItem *node, const QString &caption);
    bool DeleteFolder(QTreeWidgetItem *node);
    void DeleteSelectedFolders();

    // Drag and drop: what a drop on target would do, and doing it.
    bool AcceptsFolderDrop(QTreeWidgetItem *dragged, QTreeWidgetItem *target) const;
    bool AcceptsGoodsDrop(QTreeWidgetItem *target) const;
    bool AcceptsDrop(const QMimeData *data, QTreeWidgetItem *target) const;
    bool Drop(const QMimeData *data, QTreeWidgetItem *target);
    bool MoveFolder(QTreeWidgetItem *dragged, QTreeWidgetItem *target, const TPapkiDragObject &object);
    QMimeData *StartFolderDrag() const;

    // Opens the node after the drag has rested on it for ExpandTicks ticks.
    void ArmExpansion(QTreeWidgetItem *node);
    void TimerNodeTick();
    QTreeWidgetItem *ArmedNode() const;

    QTreeWidgetItem *OutsideNode() const;
    QTreeWidgetItem *AllNode() const;
    // The loaded node of a key; nullptr when none is loaded.
    QTreeWidgetItem *NodeOfKey(int key) const;
    static int KeyOf(const QTreeWidgetItem *node);
    // Keys of the selected nodes in tree order.
    QList<int> SelectedKeys() const;

    QTreeWidget *TreeViewPapki;
    QTimer *TimerNode;
    QMenu *PopupMenuPapki;
    QAction *NADDPapku;
    QAction *NReNamePapku;
    QAction *NDelPapku;

    TChangePapki onChangePapki;
    TEditPapki onEditPapki;
    TDeletePapka onDeletePapka;
    TDeletePapka onBeforDeletePapka;
    TDeletePapki onDeletePapki;
    TDeletePapki onBeforDeletePapki;
    TDragDropElement onDragDropElement;
    TDragDropPapki onDragDropPapki;

    // The size from the settings, so that the window's layout gives the tree its width.
    QSize sizeHint() const override;

private:
    friend class TPapkiTreeWidget;

    QString SchemaTable() const;
    QString Column(const QString &name) const;
    // "SELECT columns FROM the table WHERE where = ?1" (or "IS NULL"), in the schema's
    // spellings; not valid when a name is not the schema's.
    TSqlStatement FolderQuery(const QStringList &columns, const QString &where, bool byNull) const;
    QTreeWidgetItem *AddNode(QTreeWidgetItem *parent, const QString &caption, int key);
    void SelectionChanged();
    void SelectOnly(const QList<QTreeWidgetItem *> &nodes);
    void Report();
    // The level a deletion opens when none is open (opened: its number, else 0), and
    // its end: rolled back when nothing was deleted in it.
    bool BeginDeleteLevel(int &opened);
    void EndDeleteLevel(int opened, bool deleted);
    // The folder, its sub-folders and their goods moving out, all or nothing.
    bool DeleteFolderRows(int key);
    QTreeWidgetItem *RevealFolder(int key);
    void UpdateMenu();
    void ItemEdited(QTreeWidgetItem *node);
    bool CanEdit(QTreeWidgetItem *node, bool tell);

    QString FKeyField;
    QString FForKeyField;
    QString FTableName = QStringLiteral("tablepapki");
    QString FGoodsTableName = QStringLiteral("tab1");
    QPointer<TSqlConnection> FConnection;
    QMetaObject::Connection FRollbackHook;
    QPointer<QMenu> FExtraMenu;
    bool FReadOnly = false;
    bool FUsTransaction = true;
    bool FDeleteDialog = false;
    int FRPapka = -1;
    int FCurrentFolder = OutsideFoldersKey;
    int FSelecting = 0;
    int FApplying = 0;
    bool FBusy = false;
    bool FReloadPending = false;
    int FExpandKey = 0;
    bool FExpandArmed = false;
    int FTicks = 0;
    int FFontCharset = 1;
    QSize FPreferredSize = QSize(200, 400);
};
