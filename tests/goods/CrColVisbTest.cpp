/*
 * Checks the dialog that adds, removes and hides grid columns. ListBox1 shows the fields of the
 * table, CheckListBox1 the columns of the grid, and a tick or button press changes FGrid
 * immediately, without a confirming step. The tests work the widgets directly and then compare the
 * grid with the dialog's lists. The fixture links the connection, table, grid and layout keeper in
 * that order, and the dialog receives only the keeper.
 */
#include "goods/CrColVisb.h"

#include "foundation/Bcompon.h"
#include "foundation/LibTextiStrok.h"
#include "goods/OrnavikTab.h"
#include "goods/OvDBGrid.h"
#include "goods/OvTuneDBGrid.h"
#include "platform/SqlConnection.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/ShippedDatabase.h"
#include "tests/support/TestHome.h"

#include <QFile>
#include <QListWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The members depend on one another in the order they are declared, so destruction in reverse
// takes the keeper and grid down before the table and connection.
class CrColVisbTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FConnection.Open(CopyShippedDatabase("db/ov.mdb")));
        ASSERT_TRUE(FConnection.Exec("INSERT INTO tab1 (FIELD1) VALUES ('чай')"));
        FTab.SetConnection(&FConnection);
        FTab.SetTableName("tab1");
        FTab.SetReady(true);
        ASSERT_TRUE(FTab.SetFolderFilter({ -2 }));
        FGrid.SetDataSet(&FTab);
        FKeeper.SetDBGrid(&FGrid);
        // A layout saved by an earlier run could hide or reorder columns. Removing the file before
        // LoadLayout makes the tests start from the default five.
        QFile::remove(TestHomePath("gr1.dat"));
        FKeeper.LoadLayout(TestHomePath("gr1.dat"));
    }

    // Hidden columns stay in the list with a suffix, so a hidden column can be told from a removed
    // one.
    QStringList Fields() const
    {
        QStringList fields;
        for (const TGridColumn &column : FGrid.Columns())
            fields << column.FieldName + (column.Visible ? "" : " hidden");
        return fields;
    }
    static QStringList Entries(QListWidget *list)
    {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *item = list->item(i);
            // An item that was never given a check state returns an invalid value. Such entries
            // get no mark at all, which separates the plain list from the one with ticks.
            const QVariant tick = item->data(Qt::CheckStateRole);
            entries << item->text() + (!tick.isValid() ? "" : tick.toInt() == Qt::Checked ? " [x]" : " [ ]");
        }
        return entries;
    }

    TSqlConnection FConnection;
    TOrnavikTab FTab;
    TOvDBGrid FGrid;
    TOvTuneDBGrid FKeeper;
    TScriptedMessageBoxes FBoxes;
};

} // namespace

TEST_F(CrColVisbTest, ListsShowTheTableAndTheGridAndTicksHideAtOnce)
{
    ASSERT_EQ(Fields(), QStringList({ "name", "FIELD1", "FIELD2", "FIELD3", "FIELD4" }));
    TColVisb_ dialog(&FKeeper);
    EXPECT_EQ(dialog.windowTitle(), "Скрыть/показать столбцы таблицы");
    EXPECT_EQ(dialog.PanelDostCol->Caption(), "Доступные столбцы");
    EXPECT_EQ(Entries(dialog.ListBox1), QStringList({ "name", "Товар", "Артикул", "Цена", "Страна" }));
    EXPECT_EQ(Entries(dialog.CheckListBox1),
              QStringList({ "name [x]", "Товар [x]", "Артикул [x]", "Цена [x]", "Страна [x]" }));

    // The mark column can be hidden, though not removed.
    dialog.CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
    dialog.CheckListBox1->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Fields(), QStringList({ "name hidden", "FIELD1", "FIELD2 hidden", "FIELD3", "FIELD4" }));
    // Ticking again brings the column back in its old place, since hiding never took it out of the
    // grid.
    dialog.CheckListBox1->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(Fields().at(2), "FIELD2");
}

TEST_F(CrColVisbTest, RemovingKeepsTheMarkColumnAndSelectsTheNeighbour)
{
    TColVisb_ dialog(&FKeeper);
    // No row is current yet, so the button must do nothing.
    dialog.BitBtn1->click();
    EXPECT_EQ(FGrid.ColumnCount(), 5) << "nothing chosen";

    dialog.CheckListBox1->setCurrentRow(0);
    dialog.BitBtn1->click();
    ASSERT_EQ(FBoxes.Shown.size(), 1);
    EXPECT_EQ(FBoxes.Shown[0].Text, "Это поле удалять нельзя!");
    EXPECT_EQ(FGrid.ColumnCount(), 5);

    // After "Артикул" at row 2 is removed, "Цена" moves up into that row and becomes the
    // selection.
    dialog.CheckListBox1->setCurrentRow(2);
    dialog.BitBtn1->click();
    EXPECT_EQ(Fields(), QStringList({ "name", "FIELD1", "FIELD3", "FIELD4" }));
    EXPECT_EQ(dialog.CheckListBox1->currentItem()->text(), "Цена");

    // Row 3 is now the last one. With nothing below it to move up, the selection falls back to row
    // 2.
    dialog.CheckListBox1->setCurrentRow(3);
    dialog.BitBtn1->click();
    EXPECT_EQ(Fields(), QStringList({ "name", "FIELD1", "FIELD3" }));
    EXPECT_EQ(dialog.CheckListBox1->currentRow(), 2);
    EXPECT_EQ(dialog.CheckListBox1->currentItem()->text(), "Цена");
}

TEST_F(CrColVisbTest, AddingAppendsATickedColumnWithTheButtonOfItsKind)
{
    TColVisb_ dialog(&FKeeper);
    dialog.BitBtn2->click();
    EXPECT_EQ(FGrid.ColumnCount(), 5) << "nothing chosen";

    // A field may be added more than once: row 3 is "Цена" twice, then row 2 is "Артикул". The
    // five columns become eight, and the newest, at index 7, is selected.
    for (int row : { 3, 3, 2 }) {
        dialog.ListBox1->setCurrentRow(row);
        dialog.BitBtn2->click();
    }
    EXPECT_EQ(Fields(), QStringList({ "name", "FIELD1", "FIELD2", "FIELD3", "FIELD4", "FIELD3", "FIELD3", "FIELD2" }));
    EXPECT_EQ(Entries(dialog.CheckListBox1).mid(5), QStringList({ "Цена [x]", "Цена [x]", "Артикул [x]" }));
    EXPECT_EQ(dialog.CheckListBox1->currentRow(), 7);
    // Money opens the calculator from its button; a text column gets no button here.
    EXPECT_EQ(FGrid.Column(5).ButtonStyle, TColumnButtonStyle::Ellipsis);
    EXPECT_EQ(FGrid.Column(7).ButtonStyle, TColumnButtonStyle::None);
}
