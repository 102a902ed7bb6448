/*
 * Exercises the goods grid on top of the goods data set: formatted cells, editing, formulas run on
 * posting, columns, dragging and the function record given to plugins. Grid and data set drive
 * each other: choosing a cell moves the current record, and moving, adding or deleting records
 * moves or refills the grid. A typed value passes through the model into the data set and is
 * posted at once, with the formulas run before it is stored. The last test joins folder tree, data
 * set, grid and layout keeper, and each of its steps builds on the state left by the step before.
 */
#include "goods/OvDBGrid.h"
#include "goods/OrnavikTab.h"
#include "goods/OvPapki.h"
#include "goods/OvTuneDBGrid.h"
#include "platform/SqlConnection.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/ShippedDatabase.h"
#include "tests/support/TestHome.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// With no title the grid falls back to the caption in the field catalogue, as the plugin test
// shows for FIELD1.
TGridColumn Column(const QString &field, int width = 64, const QString &title = {})
{
    TGridColumn column;
    column.FieldName = field;
    column.Width = width;
    column.TitleCaption = title;
    return column;
}

class OvDBGridTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FConnection.Open(CopyShippedDatabase("db/ov.mdb")));
        // The date column and its catalogue row are added before the data set opens, so that it
        // finds the field together with its caption and format.
        ASSERT_TRUE(FConnection.Exec("ALTER TABLE tab1 ADD COLUMN FIELD5 DATETIME"));
        ASSERT_TRUE(FConnection.Exec("INSERT INTO MyPropField (tabname, fieldname, caption, format, fieldcur) "
                                     "VALUES ('tab1', 'FIELD5', 'Дата', 'dd.mm.yyyy', 0)"));
        // One row with price and date, one with a price only and one with neither, to cover empty
        // cells as well.
        for (const QVariantList &row : { QVariantList { "Чай", 1234.5, "2026-12-20T09:30:00" },
                                         QVariantList { "Кофе", 7, {} }, QVariantList { "Сахар", {}, {} } })
            ASSERT_TRUE(FConnection.Exec("INSERT INTO tab1 (FIELD1, FIELD3, FIELD5) VALUES (?1, ?2, ?3)", row));
        FTab.SetConnection(&FConnection);
        FTab.SetTableName("tab1");
        FTab.SetReady(true);
        // The rows were inserted without a folder, and key -2 selects just those.
        ASSERT_TRUE(FTab.SetFolderFilter({ -2 }));
        FGrid.SetDataSet(&FTab);
        FGrid.resize(900, 400);
    }

    // Looks a column up by field, since its position depends on the layout in use; -1 when no
    // column shows the field.
    int ColumnOf(const QString &field) const
    {
        for (int i = 0; i < FGrid.ColumnCount(); ++i) {
            if (FGrid.Column(i).FieldName.compare(field, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    QString Cell(int row, const QString &field, int role = Qt::DisplayRole) const
    {
        return FGrid.Model()->index(row, ColumnOf(field)).data(role).toString();
    }

    // Each member uses the one before it: the grid points to the data set, which points to the
    // connection. Destruction runs in reverse, so none outlives what it points to.
    TSqlConnection FConnection;
    TOrnavikTab FTab;
    TOvDBGrid FGrid;
};

} // namespace

TEST_F(OvDBGridTest, CellsShowTheFieldsFormats)
{
    // Without a layout the grid shows every field of the data set.
    EXPECT_TRUE(FGrid.Model()->DefaultColumns());
    EXPECT_EQ(FGrid.ColumnCount(), FTab.FieldCount());
    const QString noBreak = QString(QChar(0x00A0));
    EXPECT_EQ(Cell(0, "FIELD3"), "1" + noBreak + "234,50 р.");
    // The edit text leaves out the thousands separator and the currency suffix, which belong to
    // the display only.
    EXPECT_EQ(Cell(0, "FIELD3", Qt::EditRole), "1234,50");
    EXPECT_EQ(Cell(1, "FIELD3"), "7,00 р.");
    EXPECT_EQ(Cell(2, "FIELD3"), "");
    EXPECT_EQ(Cell(0, "FIELD5"), "20.12.2026");
    EXPECT_EQ(Cell(0, "FIELD1"), "Чай");
    EXPECT_EQ(FGrid.ColumnTitle(ColumnOf("FIELD1")), "Товар");
    // Masked, because the role's value may hold vertical alignment flags too.
    EXPECT_EQ(FGrid.Model()->index(0, ColumnOf("FIELD3")).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              Qt::AlignRight);

    // A format changed in the catalogue takes effect when the data set is read again; the grid
    // itself needs no new setup.
    ASSERT_TRUE(FConnection.Exec("UPDATE MyPropField SET format='0.0' WHERE fieldname='FIELD3'"));
    FTab.Requery();
    EXPECT_EQ(Cell(0, "FIELD3"), "1234,5");
}

TEST_F(OvDBGridTest, TypedCellIsPostedAtOnce)
{
    FGrid.show();
    // Model rows count from 0 and records from 1, so row 1 is record 2.
    const QModelIndex price = FGrid.Model()->index(1, ColumnOf("FIELD3"));
    FGrid.setCurrentIndex(price);
    EXPECT_EQ(FTab.RecNo(), 2);
    FGrid.edit(price);
    auto *editor = qobject_cast<QLineEdit *>(FGrid.indexWidget(price));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "7,00");
    editor->setText("12,5");
    QTest::keyClick(editor, Qt::Key_Return);
    // The commit that Return starts may still be queued, so events have to run before the database
    // is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(FConnection.QueryValue("SELECT FIELD3 FROM tab1 WHERE FIELD1='Кофе'").toDouble(), 12.5);
    EXPECT_EQ(FTab.State(), TDataSetState::Browse);
    EXPECT_EQ(Cell(1, "FIELD3"), "12,50 р.");

    // A value the field does not take is refused and the row stays as it was; the text
    // comes back into the editor after the box.
    TScriptedMessageBoxes boxes;
    FGrid.edit(price);
    editor = qobject_cast<QLineEdit *>(FGrid.indexWidget(price));
    ASSERT_NE(editor, nullptr);
    editor->setText("дорого");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(FConnection.QueryValue("SELECT FIELD3 FROM tab1 WHERE FIELD1='Кофе'").toDouble(), 12.5);
    EXPECT_EQ(FTab.State(), TDataSetState::Browse);
    // The box appears after the commit has returned, so the test waits for it instead of checking
    // at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Shown.isEmpty(); }, 1000));
    ASSERT_EQ(boxes.Shown.size(), 1);
    EXPECT_EQ(boxes.Shown[0].Text, "Недопустимое значение поля \"Цена\"");
    // Fetched again because the refused text is in an editor opened after the box; the earlier
    // pointer must not be used here.
    editor = qobject_cast<QLineEdit *>(FGrid.indexWidget(price));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "дорого");
    QTest::keyClick(editor, Qt::Key_Escape);

    FGrid.SetReadOnly(true);
    EXPECT_FALSE(FGrid.Model()->flags(price) & Qt::ItemIsEditable);
}

TEST_F(OvDBGridTest, PostedRowGetsItsFormulasOverTheGridsColumns)
{
    // The last column's title differs from its catalogue caption, so the test can tell which of
    // the two names a formula target uses.
    FGrid.SetColumns({ Column("NAME"), Column("FIELD1"), Column("FIELD3"), Column("FIELD4", 64, "Итог") });
    FGrid.SetTableName("tab1");
    FGrid.SetMyFormuli("<Страна> := <Цена> * 2;");
    // Hooked twice on purpose: a repeated call must leave the result of a post unchanged.
    FGrid.HookDataSet();
    FGrid.HookDataSet();
    // Formulas use the grid's titles; the target is the catalogue's caption.
    ASSERT_TRUE(FConnection.Exec("UPDATE tab1 SET name='abc' WHERE FIELD1='Кофе'"));
    FTab.Requery();
    // Column 2 is the price. Setting it posts the row: 3,5*2 gives 7,00 in FIELD4, and the mark
    // "abc", neither empty nor an integer, becomes "+".
    ASSERT_TRUE(FGrid.Model()->setData(FGrid.Model()->index(1, 2), "3,5"));
    EXPECT_EQ(FConnection.QueryValue("SELECT FIELD4 || ' ' || name FROM tab1 WHERE FIELD1='Кофе'").toString(),
              "7,00 +");

    // Without a table name the formulas do not run: the price becomes 4, but FIELD4 keeps 7,00.
    FGrid.SetTableName("");
    ASSERT_TRUE(FGrid.Model()->setData(FGrid.Model()->index(1, 2), "4"));
    EXPECT_EQ(FConnection.QueryValue("SELECT FIELD4 FROM tab1 WHERE FIELD1='Кофе'").toString(), "7,00");

    FGrid.SetTableName("tab1");
    // Recalculates the rows already stored: 1234,5*2 is 2469,00 and 4*2 is 8,00. The row without a
    // price has nothing to compute, and its FIELD4 stays NULL, shown here as "-".
    FGrid.RecalcFormulas();
    EXPECT_EQ(FConnection.QueryValue("SELECT group_concat(ifnull(FIELD4, '-'), ' ') FROM tab1").toString(),
              "2469,00 8,00 -");
    // Painting must be on again after the recalculation, or the grid would stay frozen.
    EXPECT_TRUE(FGrid.updatesEnabled());
}

TEST_F(OvDBGridTest, RowsAndCurrentRowFollowTheDataSet)
{
    EXPECT_EQ(FGrid.Model()->rowCount(), 3);
    // The link works both ways: record 3 selects row 2, and choosing row 0 below makes record 1
    // current.
    FTab.SetRecNo(3);
    EXPECT_EQ(FGrid.currentIndex().row(), 2);
    FGrid.setCurrentIndex(FGrid.Model()->index(0, 1));
    EXPECT_EQ(FTab.RecNo(), 1);

    // Deletes the first record, so the second one moves up to row 0.
    ASSERT_TRUE(FTab.Delete());
    EXPECT_EQ(FGrid.Model()->rowCount(), 2);
    EXPECT_EQ(Cell(0, "FIELD1"), "Кофе");
    // The appended record is posted as the last row and stays current in both the data set and the
    // grid.
    ASSERT_TRUE(FTab.Append());
    ASSERT_TRUE(FTab.SetFieldValue("FIELD1", "Соль"));
    ASSERT_TRUE(FTab.Post());
    EXPECT_EQ(FGrid.Model()->rowCount(), 3);
    EXPECT_EQ(Cell(2, "FIELD1"), "Соль");
    EXPECT_EQ(FGrid.currentIndex().row(), 2);

    FTab.Close();
    EXPECT_EQ(FGrid.Model()->rowCount(), 0);
}

TEST_F(OvDBGridTest, ColumnDraggedByItsTitleMovesWithItsWidth)
{
    FGrid.SetColumns({ Column("NAME", 40), Column("FIELD1", 150), Column("FIELD3", 90) });
    int moved = 0;
    FGrid.OnColumnMoved = [&] { ++moved; };
    // Drags the first title to the last place. The new order goes into the grid's own column list.
    FGrid.horizontalHeader()->moveSection(0, 2);
    EXPECT_EQ(moved, 1);
    QStringList order;
    for (const TGridColumn &column : FGrid.Columns())
        order << column.FieldName + ":" + QString::number(column.Width);
    EXPECT_EQ(order, QStringList({ "FIELD1:150", "FIELD3:90", "NAME:40" }));
    for (int i = 0; i < 3; ++i) {
        // After the move the header is back to plain order, so one index serves for the header and
        // the column list alike. If they drifted apart, widths and titles would land on the wrong
        // columns.
        EXPECT_EQ(FGrid.horizontalHeader()->visualIndex(i), i);
        EXPECT_EQ(FGrid.columnWidth(i), FGrid.Column(i).Width);
    }

    int widthReports = 0;
    // Set only now, so that the count covers the resize below and not the move above.
    FGrid.OnColWidthsChanged = [&](QObject *) { ++widthReports; };
    FGrid.horizontalHeader()->resizeSection(1, 120);
    EXPECT_EQ(FGrid.Column(1).Width, 120);
    EXPECT_EQ(widthReports, 1);
    // Widths stay when the rows are read again.
    FTab.Requery();
    EXPECT_EQ(FGrid.columnWidth(1), 120);
}

TEST_F(OvDBGridTest, DragCarriesTheCurrentRowsKey)
{
    // The object name travels with the drag as the name of its source.
    FGrid.setObjectName("OvDBGrid");
    FTab.SetRecNo(2);
    // The caller owns the object that mimeData returns, hence the unique_ptr.
    std::unique_ptr<QMimeData> data(FGrid.Model()->mimeData({ FGrid.Model()->index(1, 0) }));
    const std::optional<TElementDragObject> dragged = ElementDragObjectOf(data.get());
    ASSERT_TRUE(dragged.has_value());
    EXPECT_EQ(dragged->SourceName, "OvDBGrid");
    EXPECT_EQ(dragged->Kind, "MOVETOVAR");
    EXPECT_EQ(dragged->Key, FTab.FieldValue("i1").toLongLong());
}

TEST_F(OvDBGridTest, RecordForThePluginWalksAndPostsTheRows)
{
    FGrid.SetColumns({ Column("NAME"), Column("FIELD1"), Column("FIELD3", 64, "Цена за кг") });
    // A table of plain functions, each taking the record's Context as its first argument.
    const TDBGridRecord *grid = FGrid.GridRecord();
    ASSERT_TRUE(IsDBGridRecord(grid));
    EXPECT_EQ(grid->ColumnCount(grid->Context), 3);
    EXPECT_STREQ(grid->ColumnCaption(grid->Context, 1), "Товар");
    // A title set on the column wins over the catalogue caption used for the column before it.
    EXPECT_STREQ(grid->ColumnCaption(grid->Context, 2), "Цена за кг");
    EXPECT_STREQ(grid->ColumnFieldName(grid->Context, 2), "FIELD3");
    // An index past the last column gives an empty string, not a null pointer.
    EXPECT_STREQ(grid->ColumnFieldName(grid->Context, 7), "");
    EXPECT_EQ(grid->RecordCount(grid->Context), 3);

    int posts = 0;
    FTab.BeforePost = [&](TSqlDataSet &) { ++posts; };
    // Stops painting during the walk. It has to be paired with the call that passes 1, or the grid
    // stays blank to changes.
    grid->SetVisible(grid->Context, 0);
    EXPECT_FALSE(FGrid.updatesEnabled());
    QList<qint64> keys;
    // Posts each row although nothing in it was changed. The three BeforePost calls counted below
    // show that such a post still runs the handlers, which is how formulas get applied.
    for (grid->First(grid->Context); !grid->Eof(grid->Context); grid->Next(grid->Context)) {
        keys << grid->CurrentKey(grid->Context);
        EXPECT_EQ(grid->EditPost(grid->Context), 1);
    }
    grid->SetVisible(grid->Context, 1);
    EXPECT_TRUE(FGrid.updatesEnabled());
    EXPECT_EQ(posts, 3);
    ASSERT_EQ(keys.size(), 3);
    // A key that is found returns 1 and becomes the current record; an unknown key returns 0.
    EXPECT_EQ(grid->LocateKey(grid->Context, keys.at(1)), 1);
    EXPECT_EQ(FTab.RecNo(), 2);
    EXPECT_EQ(grid->LocateKey(grid->Context, 999999), 0);

    FTab.SetReadOnly(true);
    // On a read-only data set the post is refused with 0 and no exception.
    EXPECT_EQ(grid->EditPost(grid->Context), 0);
}

// The grid beside the folders tree, wired as the main window wires them, over a few
// thousand rows: what a user does in a working day. With ORNAVIK_SCREENSHOTS set to a
// folder, each step leaves a picture there.
TEST(GoodsWindow, ClickSortEditAndDragAsAUserDoes)
{
    TSqlConnection connection;
    ASSERT_TRUE(connection.Open(CopyShippedDatabase("db/window.mdb")));
    // The second value is the parent folder, so folders 3 and 4 lie inside folder 1.
    ASSERT_TRUE(connection.ExecScript("INSERT INTO TablePapki (i1, i2, name, caption) VALUES "
                                      "(1, NULL, 'Чай', 'Чай'), (2, NULL, 'Кофе', 'Кофе'), "
                                      "(3, 1, 'Зелёный', 'Зелёный'), (4, 1, 'Чёрный', 'Чёрный')"));
    // One transaction for the 3000 inserts; otherwise each would be committed on its own and be
    // much slower.
    ASSERT_TRUE(connection.ExecScript("BEGIN"));
    // The remainder of i by 4 deals the rows out evenly: 750 without a folder and 750 in each of
    // folders 1, 2 and 3. The row counts checked later rest on this.
    for (int i = 1; i <= 3000; ++i)
        ASSERT_TRUE(
            connection.Exec("INSERT INTO tab1 (i2, name, FIELD1, FIELD2, FIELD3, FIELD4) "
                            "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                            { i % 4 == 0 ? QVariant() : QVariant(i % 4), i % 7 == 0 ? QVariant("+") : QVariant(),
                              QString("Товар № %1").arg(i), QString("%1").arg(i * 37 % 10000, 6, 10, QChar('0')),
                              (i % 250) * 1.25 + 0.5, i % 3 ? "Россия" : "Китай" }));
    ASSERT_TRUE(connection.ExecScript("COMMIT"));

    QWidget window;
    window.resize(1100, 600);
    auto *layout = new QHBoxLayout(&window);
    auto *tree = new TOvPapkiA(&window);
    auto *grid = new TOvDBGrid(&window);
    grid->setObjectName("OvDBGrid");
    layout->addWidget(tree);
    layout->addWidget(grid, 1);
    TOrnavikTab tab;
    TOvTuneDBGrid keeper;
    tab.SetConnection(&connection);
    tab.SetTableName("tab1");
    grid->SetTableName("tab1");
    grid->SetMyFormuli("<Страна> := <Цена> * 2;");
    grid->SetDataSet(&tab);
    keeper.SetDBGrid(grid);
    // Must come before the tree is loaded, since the data set refuses a folder filter until it is
    // ready.
    tab.SetReady(true);
    tree->SetConnection(&connection);
    // Row heights are adjusted only if the filter was accepted and there are rows to show.
    tree->onChangePapki = [&](QObject *, const QList<int> &keys) {
        if (tab.SetFolderFilter(keys))
            keeper.AdjustRowHeight();
    };
    tree->onDragDropElement = [&](QObject *, int key, const TElementDragObject &dragged) {
        // Dropping on the node with key -2 takes rows out of their folder, which is written as an
        // empty value.
        const QString folder = key == -2 ? QString() : QString::number(key);
        // With two or more rows selected the drop moves the whole selection; otherwise only the
        // row whose key came with the drag. The bulk update is followed by Requery so that rows
        // which left the folder disappear.
        if (grid->SelectedCount() >= 2) {
            keeper.UpdateSelectedByKey("i2", folder, true);
            tab.Requery();
        } else {
            tab.SetValueByKey("i2", dragged.Key, true, folder);
        }
    };
    // As the main window connects once it is shown, so that the grid has its width.
    window.show();
    QCoreApplication::processEvents();
    tree->Reload();
    keeper.LoadLayout(TestHomePath("gr1.dat"));
    keeper.AdjustRowHeight();

    const QString shots = qEnvironmentVariable("ORNAVIK_SCREENSHOTS");
    auto shoot = [&](const char *name) {
        // Events are processed even when no pictures are wanted, because the steps that follow
        // rely on a settled window.
        QCoreApplication::processEvents();
        if (!shots.isEmpty())
            window.grab().save(shots + "/" + name + ".png");
    };
    shoot("1-outside-folders");
    // Loading the tree has already chosen the rows outside folders: a quarter of 3000.
    EXPECT_EQ(grid->Model()->rowCount(), 750);

    QTreeWidget *folders = tree->TreeViewPapki;
    // The click goes to the viewport, which is the widget that receives mouse events in an item
    // view.
    QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, folders->visualItemRect(tree->NodeOfKey(1)).center());
    // Only the folder itself is asked for; the rows of its subfolder 3 are not included.
    EXPECT_EQ(tab.FolderWhere(), "where (i2=1)");
    EXPECT_EQ(grid->Model()->rowCount(), 750);
    shoot("2-folder");

    QHeaderView *titles = grid->horizontalHeader();
    // Found by field name, since the loaded layout decides the order of the columns.
    int price = -1;
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        if (grid->Column(i).FieldName == "FIELD3")
            price = i;
    }
    ASSERT_GE(price, 0);
    // Twenty pixels in, to stay clear of the edge where a press would resize the column.
    const QPoint priceTitle(titles->sectionViewportPosition(price) + 20, titles->height() / 2);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, priceTitle);
    // The second click on the same title turns the sort to descending.
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, priceTitle);
    EXPECT_TRUE(tab.SortDesc());
    EXPECT_GE(tab.RowValue(1, tab.FieldIndex("FIELD3")).toDouble(),
              tab.RowValue(2, tab.FieldIndex("FIELD3")).toDouble());
    shoot("3-sorted-by-price-down");

    // Row 2 is the third record. Its price is 249*1,25+0,5, or 311,75, a top price shared by six
    // rows of this folder.
    const QModelIndex cell = grid->Model()->index(2, price);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->setText("99,9");
    shoot("4-editing");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    // The row is still record 3 although 99,9 no longer fits the sort order, so its key can be
    // read from there. The formula gives 99,9*2, or 199,80.
    const QString key = tab.RowText(3, tab.FieldIndex("i1"));
    EXPECT_EQ(connection.QueryValue("SELECT FIELD4 FROM tab1 WHERE i1=" + key).toString(), "199,80");
    shoot("5-posted-with-formula");

    // Ctrl adds to the selection, which already holds the edited row 2; rows 2, 4, 6 and 8 are
    // records 3, 5, 7 and 9.
    for (const int row : { 4, 6, 8 })
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          grid->visualRect(grid->Model()->index(row, price)).center());
    EXPECT_EQ(grid->SelectedRecNos(), QList<int>({ 3, 5, 7, 9 }));
    std::unique_ptr<QMimeData> dragged(grid->Model()->mimeData(grid->selectionModel()->selectedIndexes()));
    const QPoint coffee = folders->visualItemRect(tree->NodeOfKey(2)).center();
    // The drag events are built and sent by hand, since a real drag would run its own event loop
    // and wait for the mouse.
    QDragEnterEvent enter(coffee, Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(folders->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(coffee, Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(folders->viewport(), &drop);
    // Four of the 750 rows have left the folder on show, the edited one among them, now in folder
    // 2.
    EXPECT_EQ(grid->Model()->rowCount(), 746);
    EXPECT_EQ(connection.QueryValue("SELECT i2 FROM tab1 WHERE i1=" + key).toInt(), 2);
    shoot("6-four-rows-dropped-on-coffee");

    QMenu extra;
    extra.addAction("Копировать строки папки");
    tree->SetPopupMenu(&extra);
    // popup returns at once, where exec would wait for the user and block the test.
    tree->PopupMenuPapki->popup(folders->viewport()->mapToGlobal(coffee));
    QCoreApplication::processEvents();
    EXPECT_TRUE(tree->NDelPapku->isEnabled());
    if (!shots.isEmpty())
        tree->PopupMenuPapki->grab().save(shots + "/7-folder-menu.png");
    tree->PopupMenuPapki->close();
}
