/*
 * Drives the folder tree widget against a fresh copy of the shipped database and compares the
 * nodes on screen, the stored rows and the reports the widget sends. The fixture fills both
 * tables, connects the tree and loads it, so a test starts with the node outside folders selected
 * and one report already recorded. Real folders have positive keys, while -2 is the node outside
 * folders and -1 the node of all folders. Tree and tests share one connection, so a test can
 * change or roll back rows behind the tree and watch how it follows.
 */
#include "goods/OvPapki.h"
#include "foundation/LibPasswords.h"
#include "foundation/OvOldTune.h"
#include "platform/SqlConnection.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/ShippedDatabase.h"
#include "tests/support/TestHome.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Holds the connection before the tree, because members are destroyed in reverse order and the
// tree keeps a pointer to the connection.
class OvPapkiTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ClearTestDataFolders();
        ASSERT_TRUE(FConnection.Open(CopyShippedDatabase("db/ov.mdb")));
        // 1 Чай: 3 Зелёный (4 Улун), 5 Чёрный; 2 Кофе.
        for (const QVariantList &folder :
             { QVariantList { 1, {}, "Чай" }, QVariantList { 2, {}, "Кофе" }, QVariantList { 3, 1, "Зелёный" },
               QVariantList { 4, 3, "Улун" }, QVariantList { 5, 1, "Чёрный" } })
            ASSERT_TRUE(
                FConnection.Exec("INSERT INTO TablePapki (i1, i2, name, caption) VALUES (?1, ?2, ?3, ?3)", folder));
        // One article lies in each of folders 1, 4, 5 and 2, and one has no folder. Folder 3 has
        // none of its own, so deleting folder 1 must reach article "улун" through two steps down,
        // 1 to 3 to 4.
        for (const QVariantList &row :
             { QVariantList { 1, "чай 1" }, QVariantList { 4, "улун" }, QVariantList { 5, "чёрный" },
               QVariantList { 2, "кофе" }, QVariantList { {}, "соль" } })
            ASSERT_TRUE(FConnection.Exec("INSERT INTO tab1 (i2, FIELD1) VALUES (?1, ?2)", row));
        FTree = std::make_unique<TOvPapkiA>();
        // i1 is the key of a folder and i2 the key of its parent; a NULL parent makes a top-level
        // folder.
        FTree->SetKeyField("i1");
        FTree->SetForKeyField("i2");
        // The lower-case name still finds TablePapki, since SQLite compares table names without
        // regard to case.
        FTree->SetTableName("tablepapki");
        FTree->SetConnection(&FConnection);
        // Set before Reload so that the selection made by the first load is recorded too. That is
        // why tests clear FReported before they count reports of their own.
        FTree->onChangePapki = [this](QObject *, const QList<int> &keys) { FReported << keys; };
        FTree->resize(300, 400);
        FTree->Reload();
    }

    // Gives null for a folder that is in the table but not loaded into the tree yet, so tests open
    // the way to a deep folder before they use its node.
    QTreeWidgetItem *Node(int key) const { return FTree->NodeOfKey(key); }

    // Lists direct children in tree order, which lets a test check content and order at once. The
    // parent must not be null.
    QStringList Texts(QTreeWidgetItem *parent) const
    {
        QStringList texts;
        for (int i = 0; i < parent->childCount(); ++i)
            texts << parent->child(i)->text(0);
        return texts;
    }

    // Reads through the tree's own connection, so it also sees changes of levels that are still
    // open.
    QVariant Stored(const QString &sql) { return FConnection.QueryValue(sql); }

    // Ctrl adds to the selection, as the user does it.
    void Click(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTreeWidget *tree = FTree->TreeViewPapki;
        // A node under a closed parent has no rectangle in the view, so its ancestors must be open
        // before it can be clicked.
        const QRect at = tree->visualItemRect(Node(key));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, at.center());
    }

    // A test puts the replies into Answers before the step that asks, and reads the boxes from
    // Shown after it.
    TScriptedMessageBoxes FBoxes;
    TSqlConnection FConnection;
    std::unique_ptr<TOvPapkiA> FTree;
    // One inner list per report, so a test can tell a single report of two keys from two reports
    // of one key.
    QList<QList<int>> FReported;
};

} // namespace

// The key picked last decides which kind of node stays. With 3, 5 and -1 selected and -1 picked
// last, both folders go and -1 remains; with 3 picked last, the top nodes would go instead.
TEST(FolderSelectionRules, TopNodesGoTogetherOrAloneAndFoldersDropThem)
{
    struct Case
    {
        const char *name;
        // The selection as it stands after the click, with the new key already in it.
        QList<int> selected;
        int newKey;
        // The order counts as well: -1 and -2 come back as -2, -1, whichever was picked first.
        QList<int> kept;
    } cases[] = {
        { "a top node alone", { -2 }, -2, { -2 } },
        { "the other top node joins", { -1, -2 }, -2, { -2, -1 } },
        { "a top node drops the folders", { 3, 5, -1 }, -1, { -1 } },
        { "a folder drops the top nodes", { -2, -1, 3 }, 3, { 3 } },
        { "folders go together", { 3, 5 }, 5, { 3, 5 } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(FolderSelectionAfter(c.selected, c.newKey), c.kept) << c.name;
}

TEST_F(OvPapkiTest, TreeHoldsTheTopNodesAndOneLevelBelowWhatIsOpen)
{
    ASSERT_EQ(FTree->TreeViewPapki->topLevelItemCount(), 2);
    EXPECT_EQ(FTree->OutsideNode()->text(0), "Вне папок");
    EXPECT_EQ(FTree->AllNode()->text(0), "Все папки");
    // Because this node is open, its folders "Чай" and "Кофе" have their own children loaded,
    // which gives a closed folder something to open.
    EXPECT_TRUE(FTree->AllNode()->isExpanded());
    EXPECT_EQ(Texts(FTree->AllNode()), QStringList({ "Чай", "Кофе" }));
    EXPECT_EQ(Texts(Node(1)), QStringList({ "Зелёный", "Чёрный" }));
    // Folder 4 is two levels below the closed folder 1. It gets a node when folder 1 opens, as the
    // next step shows.
    EXPECT_EQ(Node(4), nullptr);
    Node(1)->setExpanded(true);
    EXPECT_EQ(Texts(Node(3)), QStringList({ "Улун" }));
    // The one report comes from loading; opening folder 1 added none.
    EXPECT_EQ(FReported, QList<QList<int>>({ { -2 } }));
    EXPECT_EQ(FTree->CurrentFolder(), -2);

    // Selecting with the mouse: both top nodes together; a folder alone.
    FTree->show();
    FReported.clear();
    Click(-1, Qt::ControlModifier);
    Click(3);
    Click(5, Qt::ControlModifier);
    Click(-2, Qt::ControlModifier);
    // Four clicks give four reports. A click that also drops other nodes, such as the last one,
    // still reports once, with the final selection.
    EXPECT_EQ(FReported, QList<QList<int>>({ { -2, -1 }, { 3 }, { 3, 5 }, { -2 } }));

    // A right click tells which node it hit, without selecting it.
    QTreeWidget *tree = FTree->TreeViewPapki;
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualItemRect(Node(2)).center());
    EXPECT_EQ(FTree->RPapka(), 2);
    // Near the lower edge there is no node. The result is then -1, the same value as the key of
    // the node of all folders.
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, QPoint(5, tree->viewport()->height() - 5));
    EXPECT_EQ(FTree->RPapka(), -1);
    EXPECT_EQ(FTree->SelectedKeys(), QList<int>({ -2 }));

    // When the table can't be read the tree stays wholly empty, without even the two top nodes.
    TOvPapkiA empty;
    empty.SetTableName("no such table");
    empty.SetConnection(&FConnection);
    empty.Reload();
    EXPECT_EQ(empty.TreeViewPapki->topLevelItemCount(), 0);
}

TEST_F(OvPapkiTest, SelectFolderOpensTheWayAndReportsOneKey)
{
    FReported.clear();
    // Folder 4 has no node yet. Folder 1 must open first, because folder 3 gets its children only
    // then, so the way is opened from the top down.
    FTree->SelectFolder(4);
    ASSERT_NE(Node(4), nullptr);
    EXPECT_TRUE(Node(4)->isSelected());
    EXPECT_TRUE(Node(3)->isExpanded());
    EXPECT_TRUE(Node(1)->isExpanded());
    EXPECT_EQ(FTree->SelectedKeys(), QList<int>({ 4 }));
    EXPECT_EQ(FReported, QList<QList<int>>({ { 4 } }));
    // The path starts at the folder itself and ends at its top-level ancestor, without the node of
    // all folders.
    EXPECT_EQ(FTree->FolderPathToRoot(4), QList<int>({ 4, 3, 1 }));

    // None of these adds a report: 4 is selected already, no folder has key 99, and -1 isn't
    // reported when asked for this way.
    for (const int key : { 4, -1, 99 })
        FTree->SelectFolder(key);
    EXPECT_EQ(FReported.size(), 1);
    FTree->SelectFolder(-2);
    EXPECT_EQ(FReported.last(), QList<int>({ -2 }));
}

// Folders 10 and 11 are each other's parent and 12 is its own. A walk has to stop at a key it has
// met: from 10 it goes to 11, finds 10 again and ends with two keys. Without that stop it would
// run forever.
TEST_F(OvPapkiTest, ParentCycleEndsThePathWalk)
{
    for (const QVariantList &folder : { QVariantList { 10, 11 }, QVariantList { 11, 10 }, QVariantList { 12, 12 } })
        ASSERT_TRUE(FConnection.Exec("INSERT INTO TablePapki (i1, i2, caption) VALUES (?1, ?2, 'loop')", folder));
    EXPECT_EQ(FTree->FolderPathToRoot(10), QList<int>({ 10, 11 }));
    EXPECT_EQ(FTree->FolderPathToRoot(12), QList<int>({ 12 }));
    EXPECT_EQ(FTree->FolderWithSubfolders(10), QList<int>({ 10, 11 }));
    FReported.clear();
    // The parents of folder 10 never lead to a top-level folder, so there is no way to open and
    // the selection stays as it was.
    FTree->SelectFolder(10);
    EXPECT_TRUE(FReported.isEmpty());
}

TEST_F(OvPapkiTest, NewFolderGoesUnderTheSelectedNodeWithTheInsertedKey)
{
    FTree->show();
    FTree->AddFolder(); // "Вне папок" is selected: a top-level folder
    QTreeWidgetItem *added = FTree->TreeViewPapki->currentItem();
    ASSERT_NE(added, nullptr);
    const int key = TOvPapkiA::KeyOf(added);
    EXPECT_EQ(added->parent(), FTree->AllNode());
    EXPECT_EQ(added->text(0), "Новая папка");
    // In SQL, joining text with NULL gives NULL, so ifnull turns the missing parent into -9. One
    // value then checks the parent, the name and the caption.
    EXPECT_EQ(Stored(QString("SELECT ifnull(i2, -9) || name || caption FROM TablePapki WHERE i1=%1").arg(key)),
              QVariant("-9Новая папкаНовая папка"));
    EXPECT_EQ(FReported.last(), QList<int>({ key }));
    // A widget on the node means its text is open for editing, so the user can type the name at
    // once.
    EXPECT_NE(FTree->TreeViewPapki->itemWidget(added, 0), nullptr);
    // Adding a folder leaves no level open when none was open before.
    EXPECT_EQ(FConnection.Level(), 0);

    // With a real folder selected the new one goes below it, so i2 holds 3 instead of NULL.
    FTree->SelectFolder(3);
    FTree->AddFolder();
    const int child = TOvPapkiA::KeyOf(FTree->TreeViewPapki->currentItem());
    EXPECT_EQ(Stored(QString("SELECT i2 FROM TablePapki WHERE i1=%1").arg(child)).toInt(), 3);
    EXPECT_EQ(FTree->TreeViewPapki->currentItem()->parent(), Node(3));
}

TEST_F(OvPapkiTest, RenameStoresBothNamesOrPutsTheOldOneBack)
{
    QList<int> edited;
    // Called after a rename that was stored. The list of keys lets the test prove that refused
    // renames don't reach it.
    FTree->onEditPapki = [&](QObject *, int key, const QString &caption) {
        edited << key;
        EXPECT_EQ(caption, "Кофе в зёрнах");
    };
    // Setting the text of a node acts like the end of an edit in place: the tree notices the
    // change and writes it to the table.
    Node(2)->setText(0, "Кофе в зёрнах");
    EXPECT_EQ(Stored("SELECT name || '/' || caption FROM TablePapki WHERE i1=2"),
              QVariant("Кофе в зёрнах/Кофе в зёрнах"));
    EXPECT_EQ(edited, QList<int>({ 2 }));

    // No folder goes without a name: an empty one or one of blanks keeps the old name.
    for (const char *empty : { "", "   " }) {
        // Cleared for each name so that the count below covers one attempt. It also shows that
        // putting the old text back, itself a change of the node, isn't taken for another rename.
        FBoxes.Shown.clear();
        Node(2)->setText(0, empty);
        EXPECT_EQ(Node(2)->text(0), "Кофе в зёрнах") << '"' << empty << '"';
        EXPECT_EQ(Stored("SELECT name FROM TablePapki WHERE i1=2"), QVariant("Кофе в зёрнах"));
        ASSERT_EQ(FBoxes.Shown.size(), 1);
        EXPECT_EQ(FBoxes.Shown.first().Text, "Переименование не выполнено!");
    }
    EXPECT_EQ(edited, QList<int>({ 2 }));
    FBoxes.Shown.clear();

    // The trigger makes SQLite abort any update of the table, which tests a failed write. The node
    // must fall back to the stored name, or the tree would show a name the table doesn't have.
    ASSERT_TRUE(FConnection.ExecScript(
        "CREATE TRIGGER refuse BEFORE UPDATE ON TablePapki BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    Node(2)->setText(0, "Чай 2");
    EXPECT_EQ(Node(2)->text(0), "Кофе в зёрнах");
    ASSERT_EQ(FBoxes.Shown.size(), 1);
    EXPECT_EQ(FBoxes.Shown.first().Text, "Переименование не выполнено!");

    // The top nodes keep their texts.
    FTree->show();
    FTree->TreeViewPapki->setCurrentItem(FTree->AllNode());
    FTree->RenameSelectedFolder();
    // No editor opened on the node of all folders.
    EXPECT_EQ(FTree->TreeViewPapki->itemWidget(FTree->AllNode(), 0), nullptr);
}

TEST_F(OvPapkiTest, ReadOnlyTreeRefusesEveryChange)
{
    FTree->SetReadOnly(true);
    // A real folder is selected, so the refusals below come from the read-only state and not from
    // a selection that can't be renamed or deleted.
    FTree->SelectFolder(2);
    const int folders = Stored("SELECT count(*) FROM TablePapki").toInt();
    FTree->AddFolder();
    FTree->RenameSelectedFolder();
    FTree->DeleteSelected();
    EXPECT_EQ(Stored("SELECT count(*) FROM TablePapki").toInt(), folders);
    // One box per command: deleting is refused before any question about it.
    ASSERT_EQ(FBoxes.Shown.size(), 3);
    for (const TMessageBoxRequest &box : FBoxes.Shown)
        EXPECT_EQ(box.Text, "Доступ ограничен!");

    // The signal is sent by hand because the menu decides at this moment which items are enabled.
    // After each change of state it has to be sent again.
    FTree->PopupMenuPapki->aboutToShow();
    EXPECT_FALSE(FTree->NADDPapku->isEnabled());
    EXPECT_FALSE(FTree->NReNamePapku->isEnabled());
    EXPECT_FALSE(FTree->NDelPapku->isEnabled());
    FTree->SetReadOnly(false);
    FTree->PopupMenuPapki->aboutToShow();
    EXPECT_TRUE(FTree->NDelPapku->isEnabled());
    FTree->SelectFolder(-2);
    FTree->PopupMenuPapki->aboutToShow();
    // With the node outside folders selected a new folder is possible, but there is nothing to
    // rename or delete.
    EXPECT_TRUE(FTree->NADDPapku->isEnabled());
    EXPECT_FALSE(FTree->NReNamePapku->isEnabled());
    EXPECT_FALSE(FTree->NDelPapku->isEnabled());
}

TEST_F(OvPapkiTest, DeletedFolderTakesItsSubfoldersAndItsGoodsGoOutsideFoldersUntilUndone)
{
    // Turns on the question before deleting. The answer No must leave all five folders in place.
    FTree->SetDeleteDialog(true);
    FTree->SelectFolder(1);
    FBoxes.Answers = { IdNo };
    FTree->DeleteSelected();
    EXPECT_EQ(Stored("SELECT count(*) FROM TablePapki").toInt(), 5);

    QList<int> before, after;
    FTree->onBeforDeletePapka = [&](QObject *, int key) { before << key; };
    FTree->onDeletePapka = [&](QObject *, int key) { after << key; };
    FReported.clear();
    FBoxes.Answers = { IdYes };
    FTree->DeleteSelected();
    EXPECT_EQ(FBoxes.Shown.last().Text, "Подтвердите удаление!");
    // Folders 3, 4 and 5 went with folder 1, although only folder 1 was selected.
    EXPECT_EQ(Stored("SELECT group_concat(i1) FROM TablePapki").toString(), "2");
    EXPECT_EQ(Stored("SELECT group_concat(FIELD1, ',') FROM tab1 WHERE i2 IS NULL ORDER BY i1").toString(),
              "чай 1,улун,чёрный,соль");
    // The handlers hear of the selected folder alone, not of the sub-folders that go with it.
    EXPECT_EQ(before, QList<int>({ 1 }));
    EXPECT_EQ(after, QList<int>({ 1 }));
    EXPECT_EQ(Texts(FTree->AllNode()), QStringList({ "Кофе" }));
    EXPECT_EQ(FReported, QList<QList<int>>({ { -1 } }));
    // The deletion stays open as one level, which is what makes it possible to undo.
    EXPECT_EQ(FConnection.Level(), 1);

    // Undo gives everything back, and the tree shows it with the selection kept.
    FReported.clear();
    // The test calls no Reload here; the tree follows the rollback by itself.
    ASSERT_TRUE(FConnection.RollbackLevel());
    EXPECT_EQ(Texts(FTree->AllNode()), QStringList({ "Чай", "Кофе" }));
    EXPECT_EQ(FTree->SelectedKeys(), QList<int>({ -1 }));
    EXPECT_TRUE(FReported.isEmpty());
    EXPECT_EQ(Stored("SELECT i2 FROM tab1 WHERE FIELD1='улун'").toInt(), 4);

    // A folder gone from the table meanwhile deletes nothing and leaves no level open.
    FTree->SelectFolder(2);
    ASSERT_EQ(FTree->SelectedKeys(), QList<int>({ 2 }));
    // Removed behind the tree's back, so folder 2 still has a selected node without a row.
    ASSERT_TRUE(FConnection.Exec("DELETE FROM TablePapki WHERE i1=2"));
    FBoxes.Answers = { IdYes };
    FTree->DeleteSelected();
    // The level opened for the deletion is closed again. Left open, it would count as an undo step
    // that changes nothing.
    EXPECT_EQ(FConnection.Level(), 0);
    EXPECT_EQ(Node(2), nullptr);
}

TEST_F(OvPapkiTest, UndoneFolderLeavesTheTreeAndTheSelectionFallsBack)
{
    FTree->SelectFolder(5);
    ASSERT_GT(FConnection.BeginLevel(), 0);
    // Goes into the level opened above and leaves no further level, so a single rollback removes
    // the folder.
    FTree->AddFolder();
    const int added = TOvPapkiA::KeyOf(FTree->TreeViewPapki->currentItem());
    FReported.clear();
    ASSERT_TRUE(FConnection.RollbackLevel());
    EXPECT_EQ(Node(added), nullptr);
    // When the selected folder is gone after an undo, the selection goes to the node outside
    // folders, not to the parent, folder 5.
    EXPECT_EQ(FReported, QList<QList<int>>({ { -2 } }));

    // A folder that is still there stays selected, opened as it was reached.
    FTree->SelectFolder(4);
    ASSERT_GT(FConnection.BeginLevel(), 0);
    ASSERT_TRUE(FConnection.Exec("UPDATE TablePapki SET caption='Улун молочный' WHERE i1=4"));
    FReported.clear();
    ASSERT_TRUE(FConnection.RollbackLevel());
    // Looked up by key again after the rollback, not kept from before, since the tree may have
    // replaced its items.
    ASSERT_NE(Node(4), nullptr);
    EXPECT_EQ(Node(4)->text(0), "Улун");
    EXPECT_EQ(FTree->SelectedKeys(), QList<int>({ 4 }));
    EXPECT_TRUE(FReported.isEmpty());

    // The folders the user had open stay open, the ones closed stay closed.
    FTree->SelectFolder(2);
    Node(3)->setExpanded(false);
    ASSERT_TRUE(Node(1)->isExpanded());
    ASSERT_GT(FConnection.BeginLevel(), 0);
    ASSERT_TRUE(FConnection.RollbackLevel());
    EXPECT_TRUE(FTree->AllNode()->isExpanded());
    EXPECT_TRUE(Node(1)->isExpanded());
    EXPECT_FALSE(Node(3)->isExpanded());
    EXPECT_EQ(FTree->SelectedKeys(), QList<int>({ 2 }));
}

TEST_F(OvPapkiTest, SeveralSelectedFoldersAreDeletedAndTheTreeIsBuiltAgain)
{
    FTree->show();
    Node(1)->setExpanded(true);
    Click(2);
    Click(3, Qt::ControlModifier);
    // Keys come in tree order, not in click order: 2 was clicked first but stands below 3.
    ASSERT_EQ(FTree->SelectedKeys(), QList<int>({ 3, 2 }));
    QList<int> deleted;
    FTree->onDeletePapki = [&](QObject *, const QList<int> &keys) { deleted = keys; };
    FReported.clear();
    // The question is not switched on in this test, so the deletion goes ahead at once.
    FTree->DeleteSelected();
    EXPECT_EQ(deleted, QList<int>({ 3, 2 }));
    // Folder 4 went with its parent 3, and 2 was selected itself, which leaves 1 and 5.
    EXPECT_EQ(Stored("SELECT group_concat(i1) FROM TablePapki").toString(), "1,5");
    EXPECT_EQ(Texts(FTree->AllNode()), QStringList({ "Чай" }));
    // After several folders are deleted the selection falls back to -2, while deleting a single
    // folder leads to -1.
    EXPECT_EQ(FReported, QList<QList<int>>({ { -2 } }));
}

TEST_F(OvPapkiTest, DropsAreAcceptedByTheRules)
{
    // Loads folder 4, which the sub-folder case needs as a target.
    Node(1)->setExpanded(true);
    QTreeWidgetItem *green = Node(3);
    struct Case
    {
        const char *name;
        int target;
        // Refused are moves that change nothing, such as to the present parent, and those that
        // would make a folder its own ancestor. The node outside folders holds goods but no
        // folders; dropping on the node of all folders makes a top-level one.
        bool accepted;
    } folderCases[] = {
        { "itself", 3, false },           { "its parent", 1, false },  { "its sub-folder", 4, false },
        { "outside folders", -2, false }, { "all folders", -1, true }, { "another folder", 2, true },
        { "a sister folder", 5, true },
    };
    for (const Case &c : folderCases)
        EXPECT_EQ(FTree->AcceptsFolderDrop(green, Node(c.target)), c.accepted) << c.name;
    // The top nodes are no rows of the table and can't be moved.
    EXPECT_FALSE(FTree->AcceptsFolderDrop(FTree->OutsideNode(), Node(2)));
    EXPECT_FALSE(FTree->AcceptsFolderDrop(green, nullptr));
    // The node of all folders is no place to put goods, while the node outside folders stands for
    // goods without one. For folders it is the other way round.
    EXPECT_FALSE(FTree->AcceptsGoodsDrop(FTree->AllNode()));
    EXPECT_TRUE(FTree->AcceptsGoodsDrop(FTree->OutsideNode()));
    EXPECT_TRUE(FTree->AcceptsGoodsDrop(Node(4)));

    // Drag data of another frame, or under the passwords, is refused.
    FTree->TreeViewPapki->setCurrentItem(green);
    std::unique_ptr<QMimeData> folder(FTree->StartFolderDrag());
    // The kind of object is right but the source isn't this tree, so the key it would move may
    // belong to something else.
    std::unique_ptr<QMimeData> stranger(MakeDragData(TPapkiDragObject { "OTHERTREE", "MOVEPAPKI" }));
    std::unique_ptr<QMimeData> goods(MakeDragData(TElementDragObject { "OvDBGrid", "MOVETOVAR", 7 }));
    EXPECT_TRUE(FTree->AcceptsDrop(folder.get(), Node(2)));
    EXPECT_FALSE(FTree->AcceptsDrop(stranger.get(), Node(2)));
    EXPECT_TRUE(FTree->AcceptsDrop(goods.get(), Node(2)));
    // Set after the drag data was made: the check happens at the drop, so a drag begun earlier is
    // refused as well.
    FTree->SetReadOnly(true);
    EXPECT_FALSE(FTree->AcceptsDrop(folder.get(), Node(2)));
    EXPECT_EQ(FTree->StartFolderDrag(), nullptr);
    ASSERT_TRUE(StorePassword(TPasswordArea::Table, "secret"));
    EXPECT_FALSE(FTree->AcceptsDrop(goods.get(), Node(2)));
}

TEST_F(OvPapkiTest, DroppedFolderMovesAndDroppedGoodsAreReported)
{
    FTree->show();
    Node(1)->setExpanded(true);
    FTree->SelectFolder(3);
    QTreeWidget *tree = FTree->TreeViewPapki;
    // Plays a whole drop on the viewport, whose coordinates visualItemRect already uses, and tells
    // whether it was accepted. The events don't own the data, so the caller keeps it alive and can
    // drop it again.
    auto drop = [&](QMimeData *data, int target) {
        const QPoint at = tree->visualItemRect(Node(target)).center();
        // A drop goes where the drag entered.
        QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &enter);
        QDropEvent event(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &event);
        return event.isAccepted();
    };
    std::unique_ptr<QMimeData> folder(FTree->StartFolderDrag());
    FReported.clear();
    EXPECT_TRUE(drop(folder.get(), -1));
    EXPECT_TRUE(Stored("SELECT i2 FROM TablePapki WHERE i1=3").isNull());
    EXPECT_EQ(Texts(FTree->AllNode()), QStringList({ "Чай", "Кофе", "Зелёный" }));
    // The sub-folder comes along without a change of its own row, because its parent key is still
    // 3.
    EXPECT_EQ(Texts(Node(3)), QStringList({ "Улун" }));
    EXPECT_EQ(FTree->SelectedKeys(), QList<int>({ 3 }));
    // The moved folder is still selected, so there is no new selection to report.
    EXPECT_TRUE(FReported.isEmpty());

    bool locked = true;
    // The handler can veto the move through its last argument. The drop then isn't accepted and
    // the row keeps its parent.
    FTree->onDragDropPapki = [&](QObject *, const TPapkiDragObject &object, bool &lockMoved) {
        EXPECT_EQ(object.Kind, "MOVEPAPKI");
        lockMoved = locked;
    };
    EXPECT_FALSE(drop(folder.get(), 2));
    EXPECT_TRUE(Stored("SELECT i2 FROM TablePapki WHERE i1=3").isNull());

    QList<int> targets;
    FTree->onDragDropElement = [&](QObject *, int key, const TElementDragObject &object) {
        targets << key;
        EXPECT_EQ(object.Key, 7);
    };
    std::unique_ptr<QMimeData> goods(MakeDragData(TElementDragObject { "OvDBGrid", "MOVETOVAR", 7 }));
    EXPECT_TRUE(drop(goods.get(), -2));
    EXPECT_FALSE(drop(goods.get(), -1));
    EXPECT_TRUE(drop(goods.get(), 2));
    // The drop on -1 was refused before the handler was called, so just the two accepted targets
    // are listed.
    EXPECT_EQ(targets, QList<int>({ -2, 2 }));
}

TEST_F(OvPapkiTest, DragRestingOnANodeOpensItAfterTwentyTicks)
{
    Node(1)->setExpanded(false);
    FTree->ArmExpansion(Node(2));
    // The test calls the ticks itself and doesn't wait for the timer.
    EXPECT_TRUE(FTree->TimerNode->isActive());
    EXPECT_EQ(FTree->TimerNode->interval(), 10);
    for (int tick = 1; tick < 10; ++tick)
        FTree->TimerNodeTick();
    // Arming another node keeps the count.
    FTree->ArmExpansion(Node(1));
    // Nine ticks have passed, and this loop brings the count to one short of the limit. With
    // twenty ticks of 10 ms a drag has to rest about 200 ms before the node opens.
    for (int tick = 10; tick < TOvPapkiA::ExpandTicks; ++tick)
        FTree->TimerNodeTick();
    EXPECT_FALSE(Node(1)->isExpanded());
    FTree->TimerNodeTick();
    EXPECT_TRUE(Node(1)->isExpanded());
    EXPECT_FALSE(FTree->TimerNode->isActive());
    // A node opened by the timer loads the next level just as one opened by the user.
    EXPECT_EQ(Texts(Node(3)), QStringList({ "Улун" }));
}

TEST_F(OvPapkiTest, ExtraMenuHangsAsAdditionalAndOutlivesTheTree)
{
    // Lives on the stack of the test, so the tree must let go of it when destroyed and not delete
    // it.
    QMenu extra;
    extra.addAction("copy folder");
    FTree->SetPopupMenu(&extra);
    const QList<QAction *> items = FTree->PopupMenuPapki->actions();
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items.at(0)->text(), "Добавить папку");
    EXPECT_EQ(items.at(1)->text(), "Переименовать");
    EXPECT_TRUE(items.at(2)->isSeparator());
    EXPECT_FALSE(items.at(2)->isVisible());
    EXPECT_EQ(items.at(3)->menu(), &extra);
    EXPECT_EQ(extra.title(), "Дополнительно");
    EXPECT_EQ(items.at(5)->text(), "Удалить");
    FTree.reset();
    EXPECT_EQ(extra.actions().size(), 1);
}

TEST_F(OvPapkiTest, SettingsComeBackAndReadOnlyFollowsTheFoldersPassword)
{
    // Nothing is stored yet, so the values below are the defaults.
    FTree->LoadTunes();
    EXPECT_FALSE(FTree->ReadOnly());
    EXPECT_EQ(FTree->sizeHint(), QSize(200, 400));
    EXPECT_EQ(FTree->TreeViewPapki->font().pointSize(), 12);
    EXPECT_EQ(FTree->TreeViewPapki->palette().color(QPalette::Base), QColor(Qt::white));

    QFont font = FTree->TreeViewPapki->font();
    font.setFamily("DejaVu Serif");
    font.setPointSize(9);
    font.setBold(true);
    FTree->TreeViewPapki->setFont(font);
    FTree->resize(250, 333);
    FTree->SaveTunes();
    EXPECT_EQ(ReadSettingStr("OvPapkiA.Font.Style"), "1000");
    // White as one number: 255 * 65536 + 255 * 256 + 255 = 16777215.
    EXPECT_EQ(ReadSettingInt("OvPapkiA.Color"), 16777215);

    ASSERT_TRUE(StorePassword(TPasswordArea::Folders, "secret"));
    // A second tree shares nothing with the first but the stored settings, so what it shows has
    // been through them.
    TOvPapkiA again;
    again.LoadTunes();
    EXPECT_TRUE(again.ReadOnly());
    EXPECT_EQ(again.sizeHint(), QSize(250, 333));
    EXPECT_EQ(again.TreeViewPapki->font().family(), "DejaVu Serif");
    EXPECT_EQ(again.TreeViewPapki->font().pointSize(), 9);
    EXPECT_TRUE(again.TreeViewPapki->font().bold());
    ASSERT_TRUE(StorePassword(TPasswordArea::Folders, ""));
    // Takes the lock anew from the stored password without loading the other settings again.
    again.UpdateReadOnly();
    EXPECT_FALSE(again.ReadOnly());
}
