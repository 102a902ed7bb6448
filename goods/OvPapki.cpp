/*
 * Draws the folder tree of a database table and turns the user's gestures into SQL. The tree
 * widget passes edits, drags and drops to the frame, which checks its rules, writes the table and
 * then changes the nodes. Three guards are shared: FApplying silences SelectionChanged, FSelecting
 * silences Report, and a QSignalBlocker keeps captions set by code from being taken for renames.
 * The connection and the table name must be set before Reload, which puts two fixed nodes on top
 * and the folders under the second. A rollback on the connection rebuilds the tree, but waits
 * while FBusy marks a single deletion at work.
 */
#include "goods/OvPapki.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPasswords.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvOldTune.h"
#include "goods/GoodsSql.h"
#include "platform/SqlConnection.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString FolderDragType = QStringLiteral("application/x-ornavik-movepapki");
const QString GoodsDragType = QStringLiteral("application/x-ornavik-movetovar");
// Nodes are found again by the key under this role; pointers to them do not outlive a Reload.
constexpr int KeyRole = Qt::UserRole;
// The caption as stored, so that a failed rename can put it back.
constexpr int StoredCaptionRole = Qt::UserRole + 1;

// The two fixed nodes have no row in the folder table, so renaming, deleting and loading of
// children all leave them out through this test.
bool IsTopKey(int key)
{
    return key == OutsideFoldersKey || key == AllFoldersKey;
}

} // namespace

QString MoveFoldersKind()
{
    return QStringLiteral("MOVEPAPKI");
}

QString MoveGoodsKind()
{
    return QStringLiteral("MOVETOVAR");
}

// The payload is UTF-8 text with one part per line, as in "OVPAPKIA\nMOVEPAPKI" for this frame's
// own drag. A line break inside the source name would give a third part, and PapkiDragObjectOf
// would then refuse the drag.
QMimeData *MakeDragData(const TPapkiDragObject &object)
{
    auto *data = new QMimeData;
    data->setData(FolderDragType, QStringList { object.SourceName, object.Kind }.join(u'\n').toUtf8());
    return data;
}

// A format of its own tells a goods drag from a folder drag before the payload is read. The key
// goes last, in decimal.
QMimeData *MakeDragData(const TElementDragObject &object)
{
    auto *data = new QMimeData;
    data->setData(GoodsDragType,
                  QStringList { object.SourceName, object.Kind, QString::number(object.Key) }.join(u'\n').toUtf8());
    return data;
}

// Gives nothing for null data, another format or a part count other than two. The kind is handed
// on unchecked.
std::optional<TPapkiDragObject> PapkiDragObjectOf(const QMimeData *data)
{
    if (!data || !data->hasFormat(FolderDragType))
        return std::nullopt;
    const QStringList parts = QString::fromUtf8(data->data(FolderDragType)).split(u'\n');
    if (parts.size() != 2)
        return std::nullopt;
    return TPapkiDragObject { parts.at(0), parts.at(1) };
}

std::optional<TElementDragObject> ElementDragObjectOf(const QMimeData *data)
{
    if (!data || !data->hasFormat(GoodsDragType))
        return std::nullopt;
    const QStringList parts = QString::fromUtf8(data->data(GoodsDragType)).split(u'\n');
    bool ok = false;
    // With a part count other than three no conversion runs and ok stays false, so the one test
    // below refuses both a malformed payload and a key that is no number.
    const qint64 key = parts.size() == 3 ? parts.at(2).toLongLong(&ok) : 0;
    if (!ok)
        return std::nullopt;
    return TElementDragObject { parts.at(0), parts.at(1), key };
}

// Applies the rule that fixed nodes and real folders are not selected together; newKey is the node
// just made current and decides which side stays. With 5, 7 and AllFoldersKey selected, newKey 7
// gives 5, 7, while newKey AllFoldersKey gives AllFoldersKey alone. The two fixed nodes may be
// selected together.
QList<int> FolderSelectionAfter(const QList<int> &selected, int newKey)
{
    if (IsTopKey(newKey)) {
        const int other = newKey == OutsideFoldersKey ? AllFoldersKey : OutsideFoldersKey;
        if (selected.contains(other))
            return { OutsideFoldersKey, AllFoldersKey };
        return { newKey };
    }
    // Keeps the order of the selection and drops duplicates; a newKey not yet in the list goes to
    // the end.
    QList<int> kept;
    for (const int key : selected) {
        if (!IsTopKey(key) && !kept.contains(key))
            kept.append(key);
    }
    if (!kept.contains(newKey))
        kept.append(newKey);
    return kept;
}

// The tree view of the frame: editing, dragging and right clicks go through the frame's
// rules.
class TPapkiTreeWidget : public QTreeWidget
{
public:
    explicit TPapkiTreeWidget(TOvPapkiA *frame)
        : QTreeWidget(frame)
        , FFrame(frame)
    {
    }

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override
    {
        // NoEditTriggers is what editItem passes, and CurrentChanged comes with a mere move to
        // another node. Both go on unchecked, so that such a move raises no access message; code
        // that calls editItem makes its own check first.
        if (trigger == QAbstractItemView::NoEditTriggers || trigger == QAbstractItemView::CurrentChanged)
            return QTreeWidget::edit(index, trigger, event);
        if (!FFrame->CanEdit(itemFromIndex(index), true))
            return false;
        return QTreeWidget::edit(index, trigger, event);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // A right click only tells the extra commands which node it hit; the folder
        // shown stays as it is.
        if (event->button() == Qt::RightButton) {
            // The base class does not see the press, so the popup's own commands still work on the
            // current node and not on the one under the pointer; FRPapka is -1 over empty space.
            QTreeWidgetItem *node = itemAt(event->position().toPoint());
            FFrame->FRPapka = node ? TOvPapkiA::KeyOf(node) : -1;
            event->accept();
            return;
        }
        QTreeWidget::mousePressEvent(event);
    }

    // Replaces the base class's drag, which would remove the dragged rows itself after a move.
    // Here the node moves only in MoveFolder, once the table has taken the new parent. The QDrag
    // takes over the mime data.
    void startDrag(Qt::DropActions) override
    {
        QMimeData *data = FFrame->StartFolderDrag();
        if (!data)
            return;
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::MoveAction);
    }

    void dragEnterEvent(QDragEnterEvent *event) override { DragOver(event); }
    void dragMoveEvent(QDragMoveEvent *event) override { DragOver(event); }

    void dropEvent(QDropEvent *event) override
    {
        // The base class is left out here too, or Qt would move items in the tree without the
        // database knowing.
        QTreeWidgetItem *target = itemAt(event->position().toPoint());
        if (FFrame->AcceptsDrop(event->mimeData(), target) && FFrame->Drop(event->mimeData(), target))
            event->acceptProposedAction();
        else
            event->ignore();
    }

private:
    void DragOver(QDragMoveEvent *event)
    {
        QTreeWidgetItem *target = itemAt(event->position().toPoint());
        if (FFrame->AcceptsDrop(event->mimeData(), target)) {
            // Armed only over nodes that would take the drop, so a closed folder opens while the
            // user holds a drag over it.
            FFrame->ArmExpansion(target);
            event->setDropAction(Qt::MoveAction);
            event->accept();
        } else {
            event->ignore();
        }
    }

    TOvPapkiA *FFrame;
};

// --- TOvPapkiA ---

TOvPapkiA::TOvPapkiA(QWidget *parent)
    : QFrame(parent)
    , TreeViewPapki(new TPapkiTreeWidget(this))
    , TimerNode(new QTimer(this))
    , PopupMenuPapki(new QMenu(this))
{
    // The object name does real work: it is the prefix of the settings keys, and a folder drop is
    // taken only when the drag carries this name. Two frames with one name would share settings
    // and take each other's folder drags.
    setObjectName("OvPapkiA");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TreeViewPapki);

    TreeViewPapki->setObjectName("TreeViewPapki");
    TreeViewPapki->setHeaderHidden(true);
    TreeViewPapki->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TreeViewPapki->setRootIsDecorated(false);
    TreeViewPapki->setIndentation(19);
    TreeViewPapki->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    TreeViewPapki->setDragEnabled(true);
    TreeViewPapki->setAcceptDrops(true);
    TreeViewPapki->setDragDropMode(QAbstractItemView::DragDrop);
    TreeViewPapki->setContextMenuPolicy(Qt::CustomContextMenu);

    // The wait before a hovered folder opens is 10 ms times ExpandTicks, counted in TimerNodeTick.
    TimerNode->setInterval(10);
    connect(TimerNode, &QTimer::timeout, this, &TOvPapkiA::TimerNodeTick);

    NADDPapku = PopupMenuPapki->addAction(TxtAddFolder());
    NReNamePapku = PopupMenuPapki->addAction(TxtRename());
    // SetPopupMenu finds its place by position: 0 add, 1 rename, 2 this hidden separator, 3 the
    // visible one, 4 delete. An action added ahead of these shifts where the extra menu lands.
    PopupMenuPapki->addSeparator()->setVisible(false);
    PopupMenuPapki->addSeparator();
    NDelPapku = PopupMenuPapki->addAction(TxtDelete());
    connect(NADDPapku, &QAction::triggered, this, &TOvPapkiA::AddFolder);
    connect(NReNamePapku, &QAction::triggered, this, &TOvPapkiA::RenameSelectedFolder);
    connect(NDelPapku, &QAction::triggered, this, &TOvPapkiA::DeleteSelected);
    connect(PopupMenuPapki, &QMenu::aboutToShow, this, &TOvPapkiA::UpdateMenu);
    // A scroll area reports the point in viewport coordinates, so it is mapped from the viewport
    // and not from the tree widget.
    connect(TreeViewPapki, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenuPapki->popup(TreeViewPapki->viewport()->mapToGlobal(at)); });

    connect(TreeViewPapki, &QTreeWidget::itemSelectionChanged, this, &TOvPapkiA::SelectionChanged);
    // Opening a node reads the children of its children, which keeps the tree one level ahead of
    // what is seen: a closed folder already holds its nodes and so shows that it can be opened.
    // RevealFolder relies on this as it walks down.
    connect(TreeViewPapki, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) {
        for (int i = 0; i < node->childCount(); ++i)
            LoadChildren(node->child(i), KeyOf(node->child(i)));
    });
    // Qt sends itemChanged for captions set by code as well as for typed ones, hence the signal
    // blockers around each setText on a node already in the tree.
    connect(TreeViewPapki, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *node) { ItemEdited(node); });
}

TOvPapkiA::~TOvPapkiA()
{
    // The extra menu belongs to whoever gave it.
    if (FExtraMenu)
        PopupMenuPapki->removeAction(FExtraMenu->menuAction());
}

// The column of a folder's own key, i1 unless another is set.
QString TOvPapkiA::KeyField() const
{
    return FKeyField.isEmpty() ? QStringLiteral("i1") : FKeyField;
}

// The column of the parent's key, i2 unless another is set; it is NULL for a folder directly under
// the second fixed node.
QString TOvPapkiA::ForKeyField() const
{
    return FForKeyField.isEmpty() ? QStringLiteral("i2") : FForKeyField;
}

// Drops the hook on the earlier connection first, so that its rollbacks no longer rebuild this
// tree. A rebuild during a deletion would free the node DeleteFolder still holds, so it is only
// noted then and made up for at the end. Setting a connection loads nothing by itself; Reload
// does.
void TOvPapkiA::SetConnection(TSqlConnection *connection)
{
    disconnect(FRollbackHook);
    FConnection = connection;
    if (connection)
        FRollbackHook = connect(connection, &TSqlConnection::LevelRolledBack, this, [this] {
            // An undone folder must not stay on screen.
            if (FBusy)
                FReloadPending = true;
            else
                ReloadKeepSelection();
        });
}

// Takes out the earlier extra menu before the new one goes in; null only takes out.
void TOvPapkiA::SetPopupMenu(QMenu *menu)
{
    if (FExtraMenu)
        PopupMenuPapki->removeAction(FExtraMenu->menuAction());
    FExtraMenu = menu;
    if (!menu)
        return;
    menu->setTitle(TxtAdditional());
    // Position 3 is the visible separator, so the extra menu stands between the rename and delete
    // commands. The earlier menu is already gone here, or the positions would be off by one.
    const QList<QAction *> items = PopupMenuPapki->actions();
    PopupMenuPapki->insertMenu(items.value(3), menu);
}

// An empty result travels on: Column then gives an empty name and FolderQuery an invalid
// statement, so callers need to check just the last of these.
QString TOvPapkiA::SchemaTable() const
{
    if (!FConnection || !FConnection->IsOpen() || FTableName.isEmpty())
        return {};
    return FConnection->TableName(FTableName);
}

QString TOvPapkiA::Column(const QString &name) const
{
    const QString table = SchemaTable();
    return table.isEmpty() ? QString() : FConnection->ColumnName(table, name);
}

// Builds the one-condition SELECT behind all the tree's reading. In SQL "= NULL" matches no row,
// so folders without a parent need byNull, which writes IS NULL; otherwise the caller binds the
// key as parameter 1. A column that is not found gives an invalid statement.
TSqlStatement TOvPapkiA::FolderQuery(const QStringList &columns, const QString &where, bool byNull) const
{
    QStringList names;
    for (const QString &column : columns) {
        const QString name = Column(column);
        if (name.isEmpty())
            return {};
        names.append(TSqlConnection::QuoteIdentifier(name));
    }
    const QString condition = Column(where);
    if (condition.isEmpty())
        return {};
    return FConnection->Prepare(QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) +
                                QStringLiteral(" FROM ") + TSqlConnection::QuoteIdentifier(SchemaTable()) +
                                QStringLiteral(" WHERE ") + TSqlConnection::QuoteIdentifier(condition) +
                                (byNull ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?1")));
}

// No node reads as a fixed node, so a test with IsTopKey turns away null along with the two fixed
// nodes.
int TOvPapkiA::KeyOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, KeyRole).toInt() : OutsideFoldersKey;
}

// Known by position alone: Reload adds this node first and the one of AllNode second.
QTreeWidgetItem *TOvPapkiA::OutsideNode() const
{
    return TreeViewPapki->topLevelItemCount() > 0 ? TreeViewPapki->topLevelItem(0) : nullptr;
}

QTreeWidgetItem *TOvPapkiA::AllNode() const
{
    return TreeViewPapki->topLevelItemCount() > 1 ? TreeViewPapki->topLevelItem(1) : nullptr;
}

// Sees only nodes already loaded. A folder deeper in a branch not yet opened gives null here;
// RevealFolder loads the way to it.
QTreeWidgetItem *TOvPapkiA::NodeOfKey(int key) const
{
    for (QTreeWidgetItemIterator it(TreeViewPapki); *it; ++it) {
        if (KeyOf(*it) == key)
            return *it;
    }
    return nullptr;
}

QList<int> TOvPapkiA::SelectedKeys() const
{
    QList<int> keys;
    for (QTreeWidgetItemIterator it(TreeViewPapki, QTreeWidgetItemIterator::Selected); *it; ++it)
        keys.append(KeyOf(*it));
    return keys;
}

// The node gets its texts and keys before it joins the tree, which owns it from then on. Only real
// folders are made editable; the fixed nodes are left without that flag.
QTreeWidgetItem *TOvPapkiA::AddNode(QTreeWidgetItem *parent, const QString &caption, int key)
{
    auto *node = new QTreeWidgetItem;
    node->setText(0, caption);
    node->setData(0, KeyRole, key);
    node->setData(0, StoredCaptionRole, caption);
    QIcon icon;
    if (IsTopKey(key)) {
        icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    } else {
        icon.addPixmap(style()->standardPixmap(QStyle::SP_DirClosedIcon), QIcon::Normal);
        icon.addPixmap(style()->standardPixmap(QStyle::SP_DirOpenIcon), QIcon::Selected);
        node->setFlags(node->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    }
    node->setIcon(0, icon);
    if (parent)
        parent->addChild(node);
    else
        TreeViewPapki->addTopLevelItem(node);
    return node;
}

// Rebuilds the tree from the table and selects the first fixed node. Without a table name or
// connection the old tree stays; when the query cannot be prepared or fails midway the tree is
// left empty, and neither case is reported.
void TOvPapkiA::Reload()
{
    if (FTableName.isEmpty() || !FConnection)
        return;
    const QSignalBlocker edits(TreeViewPapki);
    ++FApplying;
    TreeViewPapki->clear();
    TSqlStatement query = FolderQuery({ KeyField(), QStringLiteral("caption") }, ForKeyField(), true);
    if (!query.IsValid()) {
        --FApplying;
        return;
    }
    // This order is what OutsideNode and AllNode count on.
    AddNode(nullptr, TxtOutsideFolders(), OutsideFoldersKey);
    QTreeWidgetItem *all = AddNode(nullptr, TxtAllFolders(), AllFoldersKey);
    TSqlStep step;
    QList<QTreeWidgetItem *> added;
    while ((step = query.Step()) == TSqlStep::Row)
        added.append(AddNode(all, query.Text(1), int(query.Int(0))));
    if (step == TSqlStep::Error) {
        TreeViewPapki->clear();
        --FApplying;
        return;
    }
    // The tree's signals are blocked, so the opening of the node below triggers no loading and the
    // second level has to be read here.
    for (QTreeWidgetItem *node : std::as_const(added))
        LoadChildren(node, KeyOf(node));
    all->setExpanded(true);
    --FApplying;
    // The blocker still holds, so this selection reaches nobody by signal; the call to Report at
    // the end tells the owner.
    TreeViewPapki->setCurrentItem(OutsideNode());
    SelectOnly({ OutsideNode() });
    Report();
}

// Rebuilds the tree and puts back what was open and selected. It remembers keys because Reload
// deletes the nodes.
void TOvPapkiA::ReloadKeepSelection()
{
    const QList<int> before = SelectedKeys();
    // An undo of any change rebuilds the tree: the folders the user had opened stay open.
    const bool hadTree = AllNode() != nullptr;
    QList<int> expanded;
    for (QTreeWidgetItemIterator it(TreeViewPapki); *it; ++it) {
        // A node counts as open only when all its ancestors are open too. With folder 7 open
        // inside a closed folder 5, noting 7 would make RevealFolder open 5, which the user had
        // closed.
        bool open = (*it)->isExpanded();
        for (QTreeWidgetItem *up = (*it)->parent(); open && up; up = up->parent())
            open = up->isExpanded();
        if (open)
            expanded.append(KeyOf(*it));
    }
    // Silences the Report inside Reload, which would tell the owner of a passing selection.
    ++FSelecting;
    Reload();
    // Reload opens this node in any case, so it is closed again if the user had closed it. On a
    // first load there was no tree to go by, and it stays open.
    if (QTreeWidgetItem *all = AllNode(); hadTree && all && !expanded.contains(AllFoldersKey))
        all->setExpanded(false);
    // The keys were gathered from the top down, so a parent is opened before the folders inside
    // it. A folder that is gone yields null and is passed over.
    for (const int key : std::as_const(expanded)) {
        if (QTreeWidgetItem *node = IsTopKey(key) ? nullptr : RevealFolder(key))
            node->setExpanded(true);
    }
    QList<QTreeWidgetItem *> kept;
    for (const int key : before) {
        if (QTreeWidgetItem *node = IsTopKey(key) ? NodeOfKey(key) : RevealFolder(key))
            kept.append(node);
    }
    // When none of the selected folders is left, the first fixed node stays selected, as Reload
    // made it.
    if (!kept.isEmpty()) {
        // NoUpdate moves only the current node; with the default flags the call would also change
        // the selection.
        TreeViewPapki->setCurrentItem(kept.last(), 0, QItemSelectionModel::NoUpdate);
        SelectOnly(kept);
    }
    --FSelecting;
    // The owner hears only of a real difference, so an undone rename does not make it load the
    // same folders again.
    if (SelectedKeys() != before)
        Report();
}

// Fills a node once: one that has children is not read again, while one without any is asked anew
// each time its parent opens.
void TOvPapkiA::LoadChildren(QTreeWidgetItem *node, int key)
{
    if (!node || node->childCount() > 0 || IsTopKey(key) || !FConnection)
        return;
    TSqlStatement query = FolderQuery({ KeyField(), QStringLiteral("caption") }, ForKeyField(), false);
    if (!query.IsValid())
        return;
    query.Bind(1, key);
    // The rows are gathered before any node is made, so a read that fails leaves the node bare and
    // the next opening can try again instead of stopping at half a list.
    QList<QPair<int, QString>> children;
    TSqlStep step;
    while ((step = query.Step()) == TSqlStep::Row)
        children.append({ int(query.Int(0)), query.Text(1) });
    if (step == TSqlStep::Error)
        return;
    const QSignalBlocker edits(TreeViewPapki);
    for (const auto &[childKey, childCaption] : children) {
        // A folder that names itself as parent would show inside itself for ever.
        if (childKey != key)
            AddNode(node, childCaption, childKey);
    }
}

// Not a plain getter: it also stores what it finds in FCurrentFolder. The current node counts only
// while selected, since Ctrl+click can deselect it; then the first selected node stands in, and
// with nothing selected the last known key.
int TOvPapkiA::CurrentFolder()
{
    QTreeWidgetItem *node = TreeViewPapki->currentItem();
    if (!node || !node->isSelected()) {
        const QList<QTreeWidgetItem *> selected = TreeViewPapki->selectedItems();
        node = selected.isEmpty() ? nullptr : selected.first();
    }
    if (node)
        FCurrentFolder = KeyOf(node);
    return FCurrentFolder;
}

// Lists the folder first and its topmost ancestor last: for 9 inside 4 at the root it gives 9, 4.
// A key that is not in the table gives an empty list.
QList<int> TOvPapkiA::FolderPathToRoot(int key)
{
    QList<int> path;
    TSqlStatement query = FolderQuery({ ForKeyField() }, KeyField(), false);
    if (!query.IsValid())
        return path;
    // A parent cycle in the data ends the walk where it closes.
    while (!path.contains(key)) {
        // One prepared statement serves the whole walk, so it is reset before the next key is
        // bound.
        query.Reset();
        query.Bind(1, key);
        if (query.Step() != TSqlStep::Row)
            break;
        path.append(key);
        // A NULL parent becomes 0; when no folder has that key, the next query finds no row and
        // the walk ends.
        key = query.IsNull(0) ? 0 : int(query.Int(0));
    }
    return path;
}

// Walks the table and not the tree, so subfolders that were never opened count too. Without a
// connection or a valid query the list holds just the key itself.
QList<int> TOvPapkiA::FolderWithSubfolders(int key)
{
    QList<int> keys = { key };
    if (!FConnection)
        return keys;
    TSqlStatement query = FolderQuery({ KeyField() }, ForKeyField(), false);
    if (!query.IsValid())
        return keys;
    // The list is queue and memory in one: it grows while it is walked, so its size is read anew
    // at each pass. With 4 and 5 under 3 and 6 under 4 it becomes 3, 4, 5, 6. The contains test
    // ends a parent cycle.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        query.Reset();
        query.Bind(1, keys.at(i));
        while (query.Step() == TSqlStep::Row) {
            const int child = int(query.Int(0));
            if (!keys.contains(child))
                keys.append(child);
        }
    }
    return keys;
}

// Opens the way to a folder and returns its node, itself not opened. Gives null for a folder that
// is not in the table or whose way down is not found in the tree; parents opened before that point
// stay open.
QTreeWidgetItem *TOvPapkiA::RevealFolder(int key)
{
    const QList<int> path = FolderPathToRoot(key);
    QTreeWidgetItem *node = AllNode();
    if (path.isEmpty() || !node)
        return nullptr;
    // The path runs upwards, so it is walked from its end. For 9, 4 the node of 4 is sought under
    // the second fixed node, then 9 under 4.
    for (auto it = path.crbegin(); it != path.crend(); ++it) {
        QTreeWidgetItem *child = nullptr;
        for (int i = 0; i < node->childCount() && !child; ++i) {
            if (KeyOf(node->child(i)) == *it)
                child = node->child(i);
        }
        if (!child)
            return nullptr;
        // Opening the parent before stepping down loads the children of its children, among which
        // the next round searches.
        node->setExpanded(true);
        node = child;
    }
    return node;
}

// Does nothing when the key is already the current folder, even with others selected beside it.
// For AllFoldersKey or a folder that cannot be revealed the selection stays and nobody is told.
void TOvPapkiA::SelectFolder(int key)
{
    if (key == CurrentFolder())
        return;
    QTreeWidgetItem *node = nullptr;
    ++FSelecting;
    if (key == OutsideFoldersKey)
        node = OutsideNode();
    else if (!IsTopKey(key))
        node = RevealFolder(key);
    if (node) {
        TreeViewPapki->setCurrentItem(node, 0, QItemSelectionModel::NoUpdate);
        SelectOnly({ node });
        TreeViewPapki->scrollToItem(node);
    }
    --FSelecting;
    if (node)
        Report();
}

// Makes the given nodes the whole selection without reporting it; the caller decides whether to
// call Report. The guard is a counter, so a call from inside another guarded stretch does not lift
// it too early.
void TOvPapkiA::SelectOnly(const QList<QTreeWidgetItem *> &nodes)
{
    ++FApplying;
    for (QTreeWidgetItem *node : TreeViewPapki->selectedItems()) {
        if (!nodes.contains(node))
            node->setSelected(false);
    }
    for (QTreeWidgetItem *node : nodes)
        node->setSelected(true);
    --FApplying;
}

// Answers selection changes made by the user: corrects them by FolderSelectionAfter, then reports
// once. With 5 selected, Ctrl+click on the second fixed node leaves that node alone selected. When
// Ctrl+click deselects the current node but others remain, they are reported as they are.
void TOvPapkiA::SelectionChanged()
{
    if (FApplying)
        return;
    QTreeWidgetItem *current = TreeViewPapki->currentItem();
    if (current && current->isSelected()) {
        const QList<int> wanted = FolderSelectionAfter(SelectedKeys(), KeyOf(current));
        QList<QTreeWidgetItem *> nodes;
        for (QTreeWidgetItem *node : TreeViewPapki->selectedItems()) {
            if (wanted.contains(KeyOf(node)))
                nodes.append(node);
        }
        for (const int key : wanted) {
            QTreeWidgetItem *node = NodeOfKey(key);
            if (node && !nodes.contains(node))
                nodes.append(node);
        }
        SelectOnly(nodes);
    } else if (TreeViewPapki->selectedItems().isEmpty() && current) {
        // Some folder view is always chosen.
        SelectOnly({ current });
    }
    Report();
}

// The single way to the owner's onChangePapki. Code that raises FSelecting has to call this after
// lowering it again if the set of folders changed.
void TOvPapkiA::Report()
{
    if (FSelecting)
        return;
    const QList<int> keys = SelectedKeys();
    if (!keys.isEmpty())
        FCurrentFolder = CurrentFolder();
    if (onChangePapki)
        onChangePapki(this, keys);
}

// The answer is stored, not asked for each time; after a change of password or connection this has
// to run again before the commands follow.
void TOvPapkiA::UpdateReadOnly()
{
    // A database that cannot be written keeps no folder either.
    FReadOnly = HasFoldersPassword() || (FConnection && FConnection->IsReadOnly());
}

void TOvPapkiA::LoadTunes()
{
    UpdateReadOnly();
    // The keys are built from the object name, as in "OvPapkiA.Width"; SaveTunes writes the same
    // ones.
    const QString name = objectName();
    // Width and height are held at 10 or more: a stored width of 3 comes back as 10, so the frame
    // cannot shrink out of sight.
    const QRect placement(ReadSettingIntDef(name + ".Left", 0), ReadSettingIntDef(name + ".Top", 0),
                          std::max(ReadSettingIntDef(name + ".Width", 200), 10),
                          std::max(ReadSettingIntDef(name + ".Height", 400), 10));
    // sizeHint returns this size; updateGeometry below makes a surrounding layout ask for it
    // again.
    FPreferredSize = placement.size();
    setGeometry(placement);
    updateGeometry();

    QFont font = TreeViewPapki->font();
    QColor textColor;
    // QFont has no place for the charset, so the frame holds it in FFontCharset until SaveTunes
    // writes it back.
    ReadSettingFont(name + ".Font", font, FFontCharset, textColor);
    TreeViewPapki->setFont(font);
    QPalette palette = TreeViewPapki->palette();
    palette.setColor(QPalette::Text, textColor);
    palette.setColor(QPalette::Base, ColorOfSetting(ReadSettingColorDef(name + ".Color", 16777215)));
    TreeViewPapki->setPalette(palette);
}

void TOvPapkiA::SaveTunes()
{
    const QString name = objectName();
    WriteSettingInt(name + ".Left", x());
    WriteSettingInt(name + ".Top", y());
    WriteSettingInt(name + ".Width", width());
    WriteSettingInt(name + ".Height", height());
    WriteSettingFont(name + ".Font", TreeViewPapki->font(), FFontCharset,
                     TreeViewPapki->palette().color(QPalette::Text));
    WriteSettingColor(name + ".Color", SettingOfColor(TreeViewPapki->palette().color(QPalette::Base)));
}

QSize TOvPapkiA::sizeHint() const
{
    return FPreferredSize;
}

// --- commands ---

bool TOvPapkiA::CanEdit(QTreeWidgetItem *node, bool tell)
{
    // Checked before the node, so in read-only mode the message appears whatever was picked; a
    // fixed node or none is refused without a word.
    if (FReadOnly) {
        if (tell)
            ShowAccessRestricted(this);
        return false;
    }
    return node && !IsTopKey(KeyOf(node));
}

// Writes the new folder under the current node, shows it and opens its editor. The row is in the
// table before the user types, so dropping the edit leaves a folder with the default caption.
void TOvPapkiA::AddFolder()
{
    if (FReadOnly) {
        ShowAccessRestricted(this);
        return;
    }
    const QString table = SchemaTable();
    const QString keyColumn = Column(KeyField());
    const QString parentKey = Column(ForKeyField());
    const QString name = Column(QStringLiteral("name"));
    const QString caption = Column(QStringLiteral("caption"));
    QTreeWidgetItem *selected = TreeViewPapki->currentItem();
    if (keyColumn.isEmpty() || parentKey.isEmpty() || name.isEmpty() || caption.isEmpty() || !selected)
        return;
    const int parent = KeyOf(selected);
    // Both fixed nodes give a NULL parent. The second parameter is used twice, so name and caption
    // start out equal.
    const bool inserted =
        FConnection->Exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?1, ?2, ?2)")
                              .arg(TSqlConnection::QuoteIdentifier(table), TSqlConnection::QuoteIdentifier(parentKey),
                                   TSqlConnection::QuoteIdentifier(name), TSqlConnection::QuoteIdentifier(caption)),
                          { parent > 0 ? QVariant(parent) : QVariant(), TxtNewFolder() });
    if (!inserted)
        return;
    // The row just inserted, not the largest key: keys need not grow.
    bool ok = false;
    // The insert id is the rowid, which is not necessarily the key column's value, so the key is
    // read back from the row.
    const QVariant key = FConnection->QueryValue(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1")
            .arg(TSqlConnection::QuoteIdentifier(keyColumn), TSqlConnection::QuoteIdentifier(table)),
        { FConnection->LastInsertId() }, &ok);
    if (!ok || !key.isValid())
        return;
    // A folder made while the first fixed node is current has no parent, and such folders are
    // shown under the second one, just as Reload puts them.
    QTreeWidgetItem *under = selected == OutsideNode() ? AllNode() : selected;
    QTreeWidgetItem *node = nullptr;
    {
        const QSignalBlocker edits(TreeViewPapki);
        node = AddNode(under, TxtNewFolder(), key.toInt());
    }
    under->setExpanded(true);
    TreeViewPapki->setCurrentItem(node, 0, QItemSelectionModel::NoUpdate);
    SelectOnly({ node });
    // The owner learns of the new folder before the editor opens; the caption typed afterwards
    // arrives through ItemEdited.
    Report();
    TreeViewPapki->editItem(node);
}

void TOvPapkiA::RenameSelectedFolder()
{
    // editItem passes the tree's own edit check by, so the rule is applied here.
    QTreeWidgetItem *node = TreeViewPapki->currentItem();
    if (CanEdit(node, true))
        TreeViewPapki->editItem(node);
}

void TOvPapkiA::ItemEdited(QTreeWidgetItem *node)
{
    // The signal also comes for changes other than the caption. Comparing with the stored caption
    // lets those go by, as well as an edit that ended with the old text.
    const QString stored = node->data(0, StoredCaptionRole).toString();
    if (node->text(0) == stored || IsTopKey(KeyOf(node)))
        return;
    if (!RenameFolder(node, node->text(0))) {
        // The old caption goes back with signals blocked, so it is not taken for another rename,
        // and before the message is shown.
        const QSignalBlocker edits(TreeViewPapki);
        node->setText(0, stored);
        ShowRenameFailed(this);
    }
}

// Writes the same text to name and caption, then updates the node and its stored caption. Blanks
// around the text are stored as typed; only a text of nothing but blanks is refused.
bool TOvPapkiA::RenameFolder(QTreeWidgetItem *node, const QString &text)
{
    const int key = KeyOf(node);
    const QString keyColumn = Column(KeyField());
    const QString name = Column(QStringLiteral("name"));
    const QString caption = Column(QStringLiteral("caption"));
    // A folder without a name could not be told from the others.
    if (FReadOnly || IsTopKey(key) || keyColumn.isEmpty() || name.isEmpty() || caption.isEmpty() ||
        text.trimmed().isEmpty())
        return false;
    // An update that changes no row means the folder is gone from the table, and counts as a
    // failure like an SQL error.
    if (!FConnection->Exec(QStringLiteral("UPDATE %1 SET %2 = ?1, %3 = ?1 WHERE %4 = ?2")
                               .arg(TSqlConnection::QuoteIdentifier(SchemaTable()),
                                    TSqlConnection::QuoteIdentifier(name), TSqlConnection::QuoteIdentifier(caption),
                                    TSqlConnection::QuoteIdentifier(keyColumn)),
                           { text, key }) ||
        FConnection->Changes() == 0)
        return false;
    {
        const QSignalBlocker edits(TreeViewPapki);
        node->setText(0, text);
        node->setData(0, StoredCaptionRole, text);
    }
    if (onEditPapki)
        onEditPapki(this, key, text);
    return true;
}

// One fixed node among the selected ones stops the whole command before any question. A single
// folder goes through DeleteFolder, which keeps the tree; several go through
// DeleteSelectedFolders, which rebuilds it.
void TOvPapkiA::DeleteSelected()
{
    if (FReadOnly) {
        ShowAccessRestricted(this);
        return;
    }
    const QList<QTreeWidgetItem *> selected = TreeViewPapki->selectedItems();
    if (selected.isEmpty() ||
        std::any_of(selected.begin(), selected.end(), [](QTreeWidgetItem *node) { return IsTopKey(KeyOf(node)); }))
        return;
    if (FDeleteDialog && AskConfirmDelete(this) != IdYes)
        return;
    if (selected.size() == 1)
        DeleteFolder(selected.first());
    else
        DeleteSelectedFolders();
}

// True with opened at 0 means no level of its own is needed: levels are switched off or a
// transaction is already running. False means a level was wanted but could not be opened. The
// callers have checked the connection.
bool TOvPapkiA::BeginDeleteLevel(int &opened)
{
    opened = 0;
    if (!FUsTransaction || FConnection->InTransaction())
        return true;
    opened = BeginWorkLevel(FConnection);
    return opened > 0;
}

void TOvPapkiA::EndDeleteLevel(int opened, bool deleted)
{
    // A level that holds no deletion is no change to save or undo.
    if (!deleted && opened > 0 && FConnection && FConnection->Level() == opened)
        FConnection->RollbackLevel();
}

// Removes a folder and all its subfolders as one change. Goods in them keep their rows and only
// get NULL as their folder; without a goods table that part is skipped. The early returns leave
// without Commit.
bool TOvPapkiA::DeleteFolderRows(int key)
{
    const QString table = SchemaTable();
    const QString keyColumn = Column(KeyField());
    if (keyColumn.isEmpty())
        return false;
    const QList<int> keys = FolderWithSubfolders(key);
    const QString goods = FConnection->TableName(FGoodsTableName);
    const QString goodsFolder = goods.isEmpty() ? QString() : FConnection->ColumnName(goods, QStringLiteral("i2"));
    TAtomicChange change(FConnection);
    if (!change.Begin())
        return false;
    TSqlStatement release;
    if (!goodsFolder.isEmpty())
        release = FConnection->Prepare(
            QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %2 = ?1")
                .arg(TSqlConnection::QuoteIdentifier(goods), TSqlConnection::QuoteIdentifier(goodsFolder)));
    TSqlStatement remove = FConnection->Prepare(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?1")
            .arg(TSqlConnection::QuoteIdentifier(table), TSqlConnection::QuoteIdentifier(keyColumn)));
    // A missing release statement is an error only if the goods folder column exists; otherwise it
    // was left out on purpose.
    if (!remove.IsValid() || (!goodsFolder.isEmpty() && !release.IsValid()))
        return false;
    bool deleted = false;
    for (const int folder : keys) {
        // Goods are released before their folder's row goes, so inside the change none points at a
        // folder already removed.
        if (release.IsValid()) {
            release.Bind(1, folder);
            if (!release.Exec())
                return false;
        }
        remove.Bind(1, folder);
        if (!remove.Exec())
            return false;
        // Only the row of the folder asked for counts. Say 3 and its child 4 are both selected:
        // deleting 3 takes 4 along, and the later call for 4 gives false without undoing the
        // first.
        deleted = deleted || (folder == key && FConnection->Changes() > 0);
    }
    return deleted && change.Commit();
}

// Deletes one folder in the table and then its node, keeping the rest of the tree. After true the
// node pointer is dead for the caller.
bool TOvPapkiA::DeleteFolder(QTreeWidgetItem *node)
{
    const int key = KeyOf(node);
    if (!node || IsTopKey(key) || !FConnection)
        return false;
    if (onBeforDeletePapka)
        onBeforDeletePapka(this, key);
    // Rolling back a level in EndDeleteLevel may ask for a rebuild; while this is set the request
    // is only noted, and node stays valid.
    FBusy = true;
    int opened = 0;
    const bool deleted = BeginDeleteLevel(opened) && DeleteFolderRows(key);
    EndDeleteLevel(opened, deleted);
    FBusy = false;
    if (deleted) {
        // The parent takes the selection, and the grid shows it.
        QTreeWidgetItem *parent = node->parent() ? node->parent() : OutsideNode();
        // The selection moves away before the node dies, or Qt would pick another current node and
        // that choice would be reported. Deleting the node takes its child nodes with it, and
        // Report speaks once the tree is settled.
        ++FSelecting;
        TreeViewPapki->setCurrentItem(parent, 0, QItemSelectionModel::NoUpdate);
        SelectOnly({ parent });
        delete node;
        --FSelecting;
        Report();
        if (onDeletePapka)
            onDeletePapka(this, key);
    }
    // Run last, when node is no longer needed, and after a failed deletion too.
    if (FReloadPending) {
        FReloadPending = false;
        ReloadKeepSelection();
    }
    return deleted;
}

// Deletes several folders under one level and one pair of notices. onDeletePapki gets the keys
// asked for, whether or not each row was removed, and the Reload after it returns the selection to
// the first fixed node.
void TOvPapkiA::DeleteSelectedFolders()
{
    if (!FConnection)
        return;
    QList<int> keys = SelectedKeys();
    keys.removeIf(IsTopKey);
    if (keys.isEmpty())
        return;
    if (onBeforDeletePapki)
        onBeforDeletePapki(this, keys);
    FBusy = true;
    int opened = 0;
    bool deleted = false;
    if (BeginDeleteLevel(opened)) {
        // The call stands left of the || so that it runs for each key; the other way round the
        // first success would skip the rest.
        for (const int key : std::as_const(keys))
            deleted = DeleteFolderRows(key) || deleted;
    }
    EndDeleteLevel(opened, deleted);
    FBusy = false;
    // A rebuild noted meanwhile is dropped, since Reload below does the work anyway.
    FReloadPending = false;
    if (onDeletePapki)
        onDeletePapki(this, keys);
    Reload();
}

// --- drag and drop ---

bool TOvPapkiA::AcceptsFolderDrop(QTreeWidgetItem *dragged, QTreeWidgetItem *target) const
{
    // A drop on the present parent would change nothing, and the first fixed node neither moves
    // nor holds folders.
    if (!dragged || !target || dragged == OutsideNode() || target == OutsideNode() || target == dragged ||
        target == dragged->parent())
        return false;
    // A folder dropped into its own subtree would form a parent cycle and vanish from the tree.
    // This walk also refuses the second fixed node as the dragged one, since every folder lies
    // under it.
    for (QTreeWidgetItem *up = target->parent(); up; up = up->parent()) {
        if (up == dragged)
            return false;
    }
    return true;
}

// Goods go into one folder or outside all of them; the second fixed node is a view over all and
// names no place. Empty space gives no target.
bool TOvPapkiA::AcceptsGoodsDrop(QTreeWidgetItem *target) const
{
    return target && target != AllNode();
}

bool TOvPapkiA::AcceptsDrop(const QMimeData *data, QTreeWidgetItem *target) const
{
    if (const std::optional<TPapkiDragObject> folder = PapkiDragObjectOf(data)) {
        // The drag data names the frame but no folder, so the current node stands for the dragged
        // one. Case is ignored because StartFolderDrag sends the name in capitals.
        return !FReadOnly && folder->SourceName.compare(objectName(), Qt::CaseInsensitive) == 0 &&
            AcceptsFolderDrop(TreeViewPapki->currentItem(), target);
    }
    // Goods follow the table password and not FReadOnly, which guards the folders alone.
    if (ElementDragObjectOf(data))
        return !HasTablePassword() && AcceptsGoodsDrop(target);
    return false;
}

bool TOvPapkiA::Drop(const QMimeData *data, QTreeWidgetItem *target)
{
    if (!AcceptsDrop(data, target))
        return false;
    if (const std::optional<TPapkiDragObject> folder = PapkiDragObjectOf(data))
        return MoveFolder(TreeViewPapki->currentItem(), target, *folder);
    // The frame writes nothing for goods: the handler gets the target's key and does the move. The
    // drop counts as taken even when no handler is set.
    if (const std::optional<TElementDragObject> goods = ElementDragObjectOf(data)) {
        if (onDragDropElement)
            onDragDropElement(this, KeyOf(target), *goods);
        return true;
    }
    return false;
}

QMimeData *TOvPapkiA::StartFolderDrag() const
{
    if (FReadOnly)
        return nullptr;
    return MakeDragData(TPapkiDragObject { objectName().toUpper(), MoveFoldersKind() });
}

// Changes the parent in the table first and moves the node only after that, so a failure leaves
// the tree as it was.
bool TOvPapkiA::MoveFolder(QTreeWidgetItem *dragged, QTreeWidgetItem *target, const TPapkiDragObject &object)
{
    if (!AcceptsFolderDrop(dragged, target) || !FConnection)
        return false;
    // The handler can forbid the move by setting this.
    bool lockMoved = false;
    if (onDragDropPapki)
        onDragDropPapki(this, object, lockMoved);
    const QString keyColumn = Column(KeyField());
    const QString parentKey = Column(ForKeyField());
    if (lockMoved || keyColumn.isEmpty() || parentKey.isEmpty())
        return false;
    const int key = KeyOf(dragged);
    const int parent = KeyOf(target);
    // Dropping on the second fixed node stores NULL, which makes the folder a root one. No changed
    // row means the folder no longer exists, and the move fails.
    if (!FConnection->Exec(QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE %3 = ?2")
                               .arg(TSqlConnection::QuoteIdentifier(SchemaTable()),
                                    TSqlConnection::QuoteIdentifier(parentKey),
                                    TSqlConnection::QuoteIdentifier(keyColumn)),
                           { parent > 0 ? QVariant(parent) : QVariant(), key }) ||
        FConnection->Changes() == 0)
        return false;
    // The folder stays the selected one while its node moves.
    const QList<int> selected = SelectedKeys();
    // Taking a node out of the tree drops it from the selection, so the keys were noted before and
    // are selected again afterwards. The folders are the same as before, hence no Report.
    ++FSelecting;
    ++FApplying;
    // The parent exists here: AcceptsFolderDrop has refused both fixed nodes, the only ones
    // without one.
    dragged->parent()->removeChild(dragged);
    target->addChild(dragged);
    --FApplying;
    TreeViewPapki->setCurrentItem(dragged, 0, QItemSelectionModel::NoUpdate);
    QList<QTreeWidgetItem *> nodes;
    for (const int folder : selected) {
        if (QTreeWidgetItem *node = NodeOfKey(folder))
            nodes.append(node);
    }
    SelectOnly(nodes);
    --FSelecting;
    return true;
}

// Remembers the key, not the node, because the tree may be rebuilt before the timer is done.
// Moving to another node changes the aim but does not restart the count, so the node hovered last
// is the one that opens.
void TOvPapkiA::ArmExpansion(QTreeWidgetItem *node)
{
    if (!node)
        return;
    FExpandKey = KeyOf(node);
    FExpandArmed = true;
    if (!TimerNode->isActive())
        TimerNode->start();
}

QTreeWidgetItem *TOvPapkiA::ArmedNode() const
{
    return FExpandArmed ? NodeOfKey(FExpandKey) : nullptr;
}

void TOvPapkiA::TimerNodeTick()
{
    if (++FTicks < ExpandTicks)
        return;
    FTicks = 0;
    TimerNode->stop();
    // The node has to be fetched before FExpandArmed is cleared, as ArmedNode gives null
    // afterwards. A folder deleted in the meantime is simply not found.
    if (QTreeWidgetItem *node = ArmedNode())
        node->setExpanded(true);
    FExpandArmed = false;
}

// Runs each time the menu is about to show, so the commands match the current node, which add and
// rename work on. Adding stays possible on the fixed nodes.
void TOvPapkiA::UpdateMenu()
{
    QTreeWidgetItem *node = TreeViewPapki->currentItem();
    const bool folder = node && !IsTopKey(KeyOf(node));
    NADDPapku->setEnabled(!FReadOnly);
    NReNamePapku->setEnabled(!FReadOnly && folder);
    NDelPapku->setEnabled(!FReadOnly && folder);
}
