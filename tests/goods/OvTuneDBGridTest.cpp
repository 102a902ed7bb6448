/*
 * Tests a goods grid together with the object that manages its columns, against a database holding
 * ten known rows. The fixture links connection, data set, grid and keeper in that order, so an
 * action on the keeper or the grid can be checked at every level: column list, data set rows,
 * stored values, undo level, clipboard text and reported errors. Tests usually load or set columns
 * first, then select rows or a cell by record number, act, and compare. Record numbers start at 1,
 * while grid rows and columns start at 0. Several tests run in stages, where a later stage relies
 * on the selection, columns or data left by an earlier one.
 */
#include "goods/OvTuneDBGrid.h"
#include "goods/OrnavikTab.h"
#include "platform/SqlConnection.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedClipboard.h"
#include "tests/support/ShippedDatabase.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Sets only the field and the width, so fonts, colours and the other settings keep their defaults
// and a test can tell a stored setting from an absent one.
TGridColumn Column(const QString &field, int width = 64)
{
    TGridColumn column;
    column.FieldName = field;
    column.Width = width;
    return column;
}

class OvTuneDBGridTest : public testing::Test
{
protected:
    // A fatal failure here makes the framework skip the test body, so the tests can rely on an
    // open connection and a filtered data set.
    void SetUp() override
    {
        ASSERT_TRUE(FConnection.Open(CopyShippedDatabase("db/ov.mdb")));
        // Row i gets FIELD2 running against FIELD1 and a price of i * 1.5: row 2 is "A-9" at 3,
        // row 9 is "A-2" at 13.5. Marks stand in rows 3, 6 and 9, the others hold NULL. The
        // expected values in the tests are worked out from this pattern.
        for (int i = 1; i <= 10; ++i)
            ASSERT_TRUE(FConnection.Exec("INSERT INTO tab1 (name, FIELD1, FIELD2, FIELD3) VALUES (?1, ?2, ?3, ?4)",
                                         { i % 3 == 0 ? QVariant("+") : QVariant(), QString("row %1").arg(i),
                                           QString("A-%1").arg(11 - i), i * 1.5 }));
        FTab.SetConnection(&FConnection);
        FTab.SetTableName("tab1");
        FTab.SetReady(true);
        // The ten inserted rows all show under this filter; the paste test passes the same -2 as
        // its folder, so that the row it adds appears in the data set too.
        ASSERT_TRUE(FTab.SetFolderFilter({ -2 }));
        FGrid.resize(800, 500);
        FGrid.SetDataSet(&FTab);
        FKeeper.SetDBGrid(&FGrid);
        // Errors are gathered as "key: text", which lets a test check both the message and that it
        // came exactly once.
        FKeeper.OnErrorModify = [this](QObject *, const QString &key, const QString &text) {
            FReports << key + ": " + text;
        };
        FLayout = TestHomePath("gr1.dat");
        // A layout left by an earlier test would otherwise be loaded, and the tests that expect
        // the default columns would depend on the run order.
        QFile::remove(FLayout);
    }

    // Gives the names in the grid's own column order and spelling, so both a moved column and
    // "NAME" in place of "name" show up in a comparison.
    QStringList Fields() const
    {
        QStringList fields;
        for (const TGridColumn &column : FGrid.Columns())
            fields << column.FieldName;
        return fields;
    }

    // The match is case-sensitive and gives -1 for a field that is not shown. After a load without
    // a file the mark column is "name"; layouts written by the tests often call it "NAME".
    int ColumnOf(const QString &field) const { return int(Fields().indexOf(field)); }

    // Lists FIELD1 in the data set's current order, which makes it the probe for sorting and for
    // deleted rows.
    QStringList Goods() const
    {
        QStringList goods;
        for (int recNo = 1; recNo <= FTab.RecordCount(); ++recNo)
            goods << FTab.RowText(recNo, FTab.FieldIndex("FIELD1"));
        return goods;
    }

    // Asks the connection directly, so the answer does not depend on whether the data set has been
    // read again since the change.
    QVariant Stored(const QString &sql) { return FConnection.QueryValue(sql); }

    // The file object closes at the end of this function, so the bytes are on disk before the
    // caller loads them.
    void WriteLayout(const QByteArray &bytes)
    {
        QFile file(FLayout);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    TScriptedClipboard FClipboard;
    // Members are destroyed in reverse order: the keeper goes before the grid it points to, the
    // grid before its data set, and the data set before the connection.
    TSqlConnection FConnection;
    TOrnavikTab FTab;
    TOvDBGrid FGrid;
    TOvTuneDBGrid FKeeper;
    QStringList FReports;
    QString FLayout;
};

} // namespace

// The cases run in sequence on one grid and one file. The last case depends on this: its expected
// columns are those the third case left in the grid.
TEST_F(OvTuneDBGridTest, LayoutIsCompletedFromWhatTheFileHolds)
{
    struct Case
    {
        const char *name;
        QByteArray file; // empty: no file
        QStringList fields;
    } cases[] = {
        { "no file: a column per field but the hidden ones", {}, { "name", "FIELD1", "FIELD2", "FIELD3", "FIELD4" } },
        { "a dropped column goes",
          GridColumnsToBytes({ Column("NAME"), Column("FIELD9"), Column("FIELD2"), Column("i1"), Column("ALFAV1") }),
          { "NAME", "FIELD2" } },
        { "the mark column comes first when missing",
          GridColumnsToBytes({ Column("FIELD3"), Column("FIELD1") }),
          { "name", "FIELD3", "FIELD1" } },
        { "an unreadable file gives the grid's columns", "{ not a layout", { "name", "FIELD3", "FIELD1" } },
    };
    for (const Case &c : cases) {
        // Only the first case has no file, and it relies on the removal in SetUp; from then on
        // each case overwrites what the previous load left.
        if (!c.file.isEmpty())
            WriteLayout(c.file);
        FKeeper.LoadLayout(FLayout);
        EXPECT_EQ(Fields(), c.fields) << c.name;
        // "NAME" and "name" count as the same column, so a layout with the upper-case spelling
        // must not get a second mark column in front.
        EXPECT_EQ(Fields().filter("name", Qt::CaseInsensitive).size(), 1) << c.name;
        // What was loaded is what the file now holds.
        QFile file(FLayout);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
        // Parsing must succeed even after the unreadable case, which shows that loading replaced
        // the damaged file with a valid one.
        const std::optional<QList<TGridColumn>> stored = GridColumnsFromBytes(file.readAll());
        ASSERT_TRUE(stored.has_value()) << c.name;
        if (c.file.isEmpty()) {
            EXPECT_EQ(stored->size(), c.fields.size()) << c.name;
        }
    }
    // The unreadable file was kept aside, not lost.
    QFile aside(FLayout + ".bad");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), "{ not a layout");

    // Without a file the grid starts over from the data set, whatever it showed before.
    QFile::remove(FLayout);
    // One column is set beforehand so that the full list can only come from the data set; compare
    // the unreadable file, where the grid's present columns are kept.
    FGrid.SetColumns({ Column("FIELD2") });
    FKeeper.LoadLayout(FLayout);
    EXPECT_EQ(Fields(), QStringList({ "name", "FIELD1", "FIELD2", "FIELD3", "FIELD4" }));
}

// Default widths are capped at half the grid, here 150 of 300 pixels. FIELD1 must sit exactly on
// the cap, which proves that the limit was really applied and not merely never reached.
TEST_F(OvTuneDBGridTest, FirstLayoutIsNoWiderThanHalfTheGridAndGivesButtonsByKind)
{
    FGrid.resize(300, 500);
    FKeeper.LoadLayout(FLayout);
    for (const TGridColumn &column : FGrid.Columns())
        EXPECT_LE(column.Width, FGrid.width() / 2) << column.FieldName.toStdString();
    EXPECT_EQ(FGrid.Column(ColumnOf("FIELD1")).Width, FGrid.width() / 2);
    struct Case
    {
        const char *field;
        TColumnButtonStyle button;
    } cases[] = {
        { "FIELD1", TColumnButtonStyle::Ellipsis }, // text
        { "FIELD3", TColumnButtonStyle::Ellipsis }, // money
        { "name", TColumnButtonStyle::Ellipsis }, // the mark is text too; the main window takes its button
    };
    for (const Case &c : cases)
        EXPECT_EQ(FGrid.Column(ColumnOf(c.field)).ButtonStyle, c.button) << c.field;
    ASSERT_TRUE(FConnection.Exec("ALTER TABLE tab1 ADD COLUMN FIELD5 INTEGER"));
    ASSERT_TRUE(FConnection.Exec("ALTER TABLE tab1 ADD COLUMN FIELD6 DATETIME"));
    // The data set has to be read again after the table changes, before columns for the new fields
    // are asked for.
    FTab.Requery();
    EXPECT_TRUE(FKeeper.AddFieldColumn("FIELD5"));
    EXPECT_TRUE(FKeeper.AddFieldColumn("FIELD6"));
    // A hidden field is refused and gets no column.
    EXPECT_FALSE(FKeeper.AddFieldColumn("i2"));
    // The field's type decides the button: the integer column has none, while the date column has
    // one like text and money.
    EXPECT_EQ(FGrid.Column(ColumnOf("FIELD5")).ButtonStyle, TColumnButtonStyle::None);
    EXPECT_EQ(FGrid.Column(ColumnOf("FIELD6")).ButtonStyle, TColumnButtonStyle::Ellipsis);
}

// Checks the byte format on its own first, then the path through the keeper and the file.
TEST_F(OvTuneDBGridTest, LayoutFileKeepsEveryColumnSetting)
{
    TGridColumn styled = Column("FIELD2", 77);
    styled.Visible = false;
    styled.Font = QFont("DejaVu Serif", 14, QFont::Bold);
    styled.Color = QColor("#ffeecc");
    // Quotes and Cyrillic letters in the caption test escaping and encoding on the way through the
    // bytes.
    styled.TitleCaption = "Артикул \"ТУ\"";
    styled.TitleFont = QFont("DejaVu Sans", 7);
    styled.TitleColor = QColor("#102030");
    styled.ButtonStyle = TColumnButtonStyle::None;
    const QList<TGridColumn> columns = { Column("NAME", 30), styled };
    const std::optional<QList<TGridColumn>> back = GridColumnsFromBytes(GridColumnsToBytes(columns));
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 2);
    const TGridColumn &read = back->at(1);
    EXPECT_EQ(read.FieldName, "FIELD2");
    EXPECT_EQ(read.Width, 77);
    EXPECT_FALSE(read.Visible);
    EXPECT_EQ(read.Font, styled.Font);
    EXPECT_EQ(read.Color, styled.Color);
    EXPECT_EQ(read.TitleCaption, styled.TitleCaption);
    EXPECT_EQ(read.TitleFont, styled.TitleFont);
    EXPECT_EQ(read.TitleColor, styled.TitleColor);
    EXPECT_EQ(read.ButtonStyle, TColumnButtonStyle::None);
    // Settings that were not given must come back absent, not as some default font or colour,
    // otherwise the column would no longer follow the grid.
    EXPECT_FALSE(back->at(0).Font.has_value());
    EXPECT_FALSE(back->at(0).Color.has_value());

    // One bad part rejects the whole layout: empty input, an array at the top, version 2, a column
    // without a field, an unknown colour, an unknown button.
    for (const char *broken :
         { "", "[]", R"({"layout":"ornavik goods grid","version":2,"columns":[]})",
           R"({"layout":"ornavik goods grid","version":1,"columns":[{"width":5}]})",
           R"({"layout":"ornavik goods grid","version":1,"columns":[{"field":"F","color":"no colour"}]})",
           R"({"layout":"ornavik goods grid","version":1,"columns":[{"field":"F","button":"big"}]})" })
        EXPECT_FALSE(GridColumnsFromBytes(broken).has_value()) << broken;

    // Saving writes the grid's columns; hidden ones stay hidden after loading.
    FGrid.SetColumns(columns);
    FKeeper.SaveLayout(FLayout);
    // The grid is emptied so that the columns after loading can only come from the file.
    FGrid.SetColumns({});
    FKeeper.LoadLayout(FLayout);
    EXPECT_EQ(Fields(), QStringList({ "NAME", "FIELD2" }));
    EXPECT_TRUE(FGrid.isColumnHidden(1));
}

// A hand-edited or damaged layout: values far out of range take the default layout's.
TEST_F(OvTuneDBGridTest, LayoutWithHugeValuesStillGivesAUsableGrid)
{
    // Each font breaks a limit in its own way: too many points, a size in pixels, and less than
    // one point. The 14-point one is in range and must survive.
    QFont huge("DejaVu Sans");
    huge.setPointSize(100000);
    QFont hugePixels("DejaVu Sans");
    hugePixels.setPixelSize(5000);
    QFont tiny("DejaVu Sans");
    tiny.setPointSizeF(0.5);
    const QFont kept("DejaVu Sans", 14);
    QJsonArray columns;
    auto add = [&](const char *field, QJsonValue width, const QFont *font = nullptr, const QFont *titleFont = nullptr) {
        QJsonObject column { { "field", field }, { "width", width } };
        if (font)
            column.insert("font", font->toString());
        if (titleFont)
            column.insert("title", QJsonObject { { "font", titleFont->toString() } });
        columns.append(column);
    };
    // None of these widths is usable: too large, negative, beyond any integer, and 12.5, which is
    // not whole. A bad width costs the column only its width, not its place in the layout.
    add("NAME", 1e9);
    add("FIELD1", -5, &huge, &tiny);
    add("FIELD2", 1e300, &hugePixels);
    add("FIELD3", 12.5, &kept);
    // Five thousand entries for one field must not become five thousand columns; the count is
    // later held to the number of fields in the data set.
    for (int i = 0; i < 5000; ++i)
        add("FIELD4", 2000000000);
    WriteLayout(
        QJsonDocument(QJsonObject { { "layout", "ornavik goods grid" }, { "version", 1 }, { "columns", columns } })
            .toJson());

    FKeeper.LoadLayout(FLayout);
    FKeeper.AdjustRowHeight();
    ASSERT_LE(FGrid.ColumnCount(), FTab.FieldCount());
    EXPECT_EQ(Fields().mid(0, 5), QStringList({ "NAME", "FIELD1", "FIELD2", "FIELD3", "FIELD4" }));
    for (int column = 0; column < FGrid.ColumnCount(); ++column) {
        const TGridColumn shown = FGrid.Column(column);
        // The expected width is asked from the grid for the same field, so the test holds for
        // whatever default width the field gets.
        const TGridColumn byDefault = FGrid.DefaultColumnOfField(FTab.FieldIndex(shown.FieldName));
        EXPECT_EQ(shown.Width, byDefault.Width) << shown.FieldName.toStdString();
        EXPECT_LE(FGrid.ColumnFont(column).pointSizeF(), MaxLayoutFontPoints) << shown.FieldName.toStdString();
    }
    EXPECT_FALSE(FGrid.Column(1).Font.has_value());
    EXPECT_FALSE(FGrid.Column(1).TitleFont.has_value());
    // Qt reports a point size of -1 for a font sized in pixels, so the upper limit checked in the
    // loop says nothing about this one and it needs its own check.
    EXPECT_FALSE(FGrid.Column(2).Font.has_value());
    EXPECT_EQ(FGrid.Column(3).Font, kept);
    EXPECT_GE(FGrid.DefaultRowHeight(), 1);
    EXPECT_LE(FGrid.DefaultRowHeight(), TTuneDBGrid::MaxRowHeight);
}

// The row height is the text height of the tallest font plus 20 percent in whole numbers: a text
// height of 23 gives 23 + 4 = 27. Loading a layout alone keeps the initial height; it changes only
// when the adjustment is called.
TEST_F(OvTuneDBGridTest, RowsAreAsHighAsTheTallestFontAndAFifthMore)
{
    FKeeper.LoadLayout(FLayout);
    EXPECT_EQ(FGrid.DefaultRowHeight(), TOvDBGrid::InitialRowHeight);
    // Remembered so that the test can show that a larger cell font leaves the title row as it was.
    const int title = FGrid.horizontalHeader()->sizeHint().height();
    TGridColumn big = FGrid.Column(1);
    QFont font = FGrid.ColumnFont(1);
    font.setPointSize(font.pointSize() * 2);
    big.Font = font;
    FGrid.SetColumn(1, big);
    FKeeper.AdjustRowHeight();
    const int height = QFontMetrics(font).size(Qt::TextSingleLine, "Wp").height();
    EXPECT_EQ(FGrid.DefaultRowHeight(), height + height * 20 / 100);
    // The last row is checked as well, since the default height must reach rows that already
    // exist.
    EXPECT_EQ(FGrid.rowHeight(9), FGrid.DefaultRowHeight());
    EXPECT_EQ(FGrid.horizontalHeader()->sizeHint().height(), title);

    // A font no row can hold leaves the rows as the grid's own font makes them.
    TGridColumn enormous = big;
    enormous.Font->setPointSize(400);
    FGrid.SetColumn(1, enormous);
    FKeeper.AdjustRowHeight();
    const int gridHeight = QFontMetrics(FGrid.font()).size(Qt::TextSingleLine, "Wp").height();
    EXPECT_EQ(FGrid.DefaultRowHeight(), gridHeight + gridHeight * 20 / 100);
    // Brings the doubled font and its height back, because the next stage compares against that
    // height.
    FGrid.SetColumn(1, big);
    FKeeper.AdjustRowHeight();

    // Without rows the height stays.
    ASSERT_TRUE(FTab.SetFolderFilter({ 77 }));
    // The font is now four times the original size, so an adjustment that ran without rows would
    // show as a different height.
    big.Font->setPointSize(font.pointSize() * 2);
    FGrid.SetColumn(1, big);
    FKeeper.AdjustRowHeight();
    EXPECT_EQ(FGrid.DefaultRowHeight(), height + height * 20 / 100);
}

// Sorting is checked through real mouse events on the titles. The first click on a title sorts up,
// the second down, and a click on another title starts upwards again.
TEST_F(OvTuneDBGridTest, TitleClicksSortAndAColumnDragDoesNot)
{
    FGrid.SetColumns({ Column("name", 40), Column("FIELD1", 100), Column("FIELD2", 100), Column("FIELD3", 100) });
    FGrid.show();
    QHeaderView *titles = FGrid.horizontalHeader();
    // The section is looked up at each click, because a drag changes where a field stands.
    auto clickTitle = [&](const QString &field) {
        const int section = ColumnOf(field);
        const QPoint at(titles->sectionViewportPosition(section) + titles->sectionSize(section) / 2,
                        titles->height() / 2);
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
    };
    QStringList byField2Up;
    for (int i = 10; i >= 1; --i)
        byField2Up << QString("row %1").arg(i);
    // "A-1" < "A-10" < "A-2": the text order.
    byField2Up.move(9, 1);
    QStringList byField2Down = byField2Up;
    std::reverse(byField2Down.begin(), byField2Down.end());
    QStringList byPrice;
    for (int i = 1; i <= 10; ++i)
        byPrice << QString("row %1").arg(i);

    clickTitle("FIELD2");
    EXPECT_EQ(Goods(), byField2Up);
    clickTitle("FIELD2");
    EXPECT_EQ(Goods(), byField2Down);
    clickTitle("FIELD3");
    EXPECT_EQ(Goods(), byPrice);

    // A drag by the title moves the column and leaves the order alone.
    const int from = ColumnOf("FIELD2");
    // The press lands ten pixels inside the title, clear of the border where a header takes a drag
    // as resizing.
    const QPoint start(titles->sectionViewportPosition(from) + 10, titles->height() / 2);
    QTest::mousePress(titles->viewport(), Qt::LeftButton, {}, start);
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = start + QPoint(step * 40, 0);
        // The moves are built by hand so that each one carries the left button as held down;
        // without it the header would not see a drag.
        QMouseEvent move(QEvent::MouseMove, at, titles->viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(titles->viewport(), &move);
    }
    QTest::mouseRelease(titles->viewport(), Qt::LeftButton, {}, start + QPoint(400, 0));
    EXPECT_NE(ColumnOf("FIELD2"), from);
    EXPECT_EQ(Goods(), byPrice);
    // FIELD3 was already sorted upwards, so this click must turn it downwards. That would fail if
    // the drag had changed the remembered sort column or direction.
    clickTitle("FIELD3");
    QStringList byPriceDown = byPrice;
    std::reverse(byPriceDown.begin(), byPriceDown.end());
    EXPECT_EQ(Goods(), byPriceDown);
}

// The editors are replaced by functions that log their call and return a fixed value, so no dialog
// opens. The log also shows the place: the cell's button asks for an editor at the cursor,
// EditCurrentCell for one at the cell.
TEST_F(OvTuneDBGridTest, EditButtonOpensTheEditorOfTheKindWhereItBelongs)
{
    FKeeper.LoadLayout(FLayout);
    FGrid.show();
    QStringList opened;
    TTuneDBGrid::TEditors editors;
    editors.Date = [&](QWidget *, QDateTime &, QRect, bool) { return false; };
    editors.Money = [&](QWidget *, TCurrency &value, QRect, bool atCursor) {
        opened << QString("money %1 %2").arg(value.ToText(u',')).arg(atCursor ? "at cursor" : "at cell");
        // A changed value together with a true result is what gets stored; the queries below look
        // for 42 and "chosen".
        value = TCurrency::FromInteger(42);
        return true;
    };
    editors.Text = [&](TSqlConnection *connection, const QString &table, const QString &column, bool atCursor,
                       QRect cell, QString &text) {
        opened << QString("text %1.%2 %3 %4").arg(table, column, text, atCursor ? "at cursor" : "at cell");
        EXPECT_EQ(connection, &FConnection);
        EXPECT_EQ(cell, FGrid.CurrentCellRect());
        text = "chosen";
        return true;
    };
    FKeeper.SetEditors(editors);

    FGrid.setCurrentIndex(FGrid.Model()->index(1, ColumnOf("FIELD1")));
    FGrid.PressEditButton();
    FGrid.setCurrentIndex(FGrid.Model()->index(1, ColumnOf("FIELD3")));
    FKeeper.EditCurrentCell();
    EXPECT_EQ(opened, QStringList({ "text tab1.FIELD1 row 2 at cursor", "money 3 at cell" }));
    // The row is found by FIELD2, because the edit has just replaced its FIELD1.
    EXPECT_EQ(Stored("SELECT FIELD1 FROM tab1 WHERE FIELD2='A-9'"), QVariant("chosen"));
    EXPECT_EQ(Stored("SELECT FIELD3 FROM tab1 WHERE FIELD2='A-9'").toDouble(), 42);

    // The cell's own button, pressed with the mouse.
    opened.clear();
    const QRect cell = FGrid.visualRect(FGrid.currentIndex());
    // The current cell is still FIELD3 of row 2, so the click must reach the money editor, now
    // with the stored 42.
    QTest::mouseClick(FGrid.viewport(), Qt::LeftButton, {}, TGridCellDelegate::ButtonRect(cell).center());
    EXPECT_EQ(opened, QStringList({ "money 42 at cursor" }));

    // The main window keeps the mark column's button for the tag count.
    opened.clear();
    FKeeper.OnEdBtnClick = [&](QObject *, bool &lockEdit) {
        // Setting the flag stops the keeper from opening its own editor. It is set for the mark
        // column only, in either spelling.
        lockEdit = FGrid.Column(FGrid.SelectedColumn()).FieldName.toUpper() == "NAME";
    };
    FGrid.setCurrentIndex(FGrid.Model()->index(1, ColumnOf("name")));
    FGrid.PressEditButton();
    EXPECT_TRUE(opened.isEmpty());

    FTab.SetReadOnly(true);
    // On FIELD1 the handler above does not lock, so the refusal that follows comes from the
    // read-only state alone.
    FGrid.setCurrentIndex(FGrid.Model()->index(1, ColumnOf("FIELD1")));
    FGrid.PressEditButton();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(FReports, QStringList({ "IsNotModify: Таблица только для чтения!" }));
}

// One table of operations runs twice: without a selection all must fail, and in a read-only table
// only those marked as changing data must fail.
TEST_F(OvTuneDBGridTest, SelectionOperationsRefuseWithoutSelectionOrWriteAccess)
{
    FKeeper.LoadLayout(FLayout);
    FGrid.setCurrentIndex(FGrid.Model()->index(0, ColumnOf("FIELD1")));
    // Moving to a cell can select it, so the selection is cleared afterwards to make sure that
    // none is left.
    FGrid.clearSelection();
    const QString noRows = "IsNotSelectedRows: Выделенных строк нет!";
    struct Case
    {
        const char *name;
        std::function<bool()> run;
        bool changes;
    } cases[] = {
        { "copy rows", [&] { return FKeeper.CopySelectedRows(true, false); }, false },
        { "text", [&] { return !FKeeper.SelectedRowsAsText(true, false, true, true).isEmpty(); }, false },
        { "copy column", [&] { return FKeeper.CopySelectedColumn(); }, false },
        { "clear rows", [&] { return FKeeper.ClearSelectedRows(false, false); }, true },
        { "clear column", [&] { return FKeeper.ClearSelectedColumn(); }, true },
        { "set", [&] { return FKeeper.SetSelectedValue("NAME", "+", true); }, true },
        { "invert", [&] { return FKeeper.InvertSelectedValue("NAME", "+", true); }, true },
        { "delete", [&] { return FKeeper.DeleteSelectedRows(); }, true },
    };
    for (const Case &c : cases) {
        FReports.clear();
        EXPECT_FALSE(c.run()) << c.name;
        // Each operation reports exactly once, so a refusal is neither silent nor repeated by a
        // nested call.
        EXPECT_EQ(FReports, QStringList({ noRows })) << c.name;
    }
    // A refused operation must leave no undo level open.
    EXPECT_EQ(FConnection.Level(), 0);

    // Reading is not editing: copies work in a read-only table, changes are refused.
    FTab.SetReadOnly(true);
    FGrid.SetRowSelected(2, true);
    for (const Case &c : cases) {
        FReports.clear();
        EXPECT_EQ(c.run(), !c.changes) << c.name;
        EXPECT_EQ(FReports, c.changes ? QStringList({ "IsNotModify: Таблица только для чтения!" }) : QStringList())
            << c.name;
    }
    EXPECT_EQ(FConnection.Level(), 0);
    EXPECT_EQ(Stored("SELECT count(*) FROM tab1").toInt(), 10);
}

// Output follows the data set's order for rows and the grid's order for columns. Rows are selected
// as 5, 2, 9 and come out as 2, 5, 9, with FIELD2 ahead of FIELD1.
TEST_F(OvTuneDBGridTest, SelectedRowsAreWalkedInTheDataSetsOrder)
{
    FGrid.SetColumns({ Column("NAME"), Column("FIELD2"), Column("FIELD1") });
    FTab.SetRecNo(4);
    for (const int recNo : { 5, 2, 9 })
        FGrid.SetRowSelected(recNo, true);
    ASSERT_TRUE(FKeeper.CopySelectedRows(false, false));
    EXPECT_EQ(FClipboard.Held, "A-9\trow 2\r\nA-6\trow 5\r\nA-2\trow 9");
    // This text carries the mark column, left out of the copy above, and two heading lines: field
    // names as the data set spells them, then captions. Rows 2 and 5 have no mark and so begin
    // with a tab.
    EXPECT_EQ(FKeeper.SelectedRowsAsText(true, false, true, true),
              "name\tFIELD2\tFIELD1\r\nname\tАртикул\tТовар\r\n\tA-9\trow 2\r\n\tA-6\trow 5\r\n+\tA-2\trow 9");
    FGrid.SetSelectedColumn(2);
    ASSERT_TRUE(FKeeper.CopySelectedColumn());
    EXPECT_EQ(FClipboard.Held, "row 2\r\nrow 5\r\nrow 9");
    // Walking the selected rows must put the cursor back on the record where it stood.
    EXPECT_EQ(FTab.RecNo(), 4);

    // Inverting: a count becomes a mark, a mark goes, an empty cell gets one.
    FGrid.clearSelection();
    // Together the three rows cover each starting state: row 3 has a mark, row 5 a count, row 7
    // nothing.
    ASSERT_TRUE(FConnection.Exec("UPDATE tab1 SET name='4' WHERE FIELD1='row 5'"));
    FTab.Requery();
    for (const int recNo : { 3, 5, 7 })
        FGrid.SetRowSelected(recNo, true);
    ASSERT_TRUE(FKeeper.InvertSelectedValue("NAME", "+", true));
    // Three changed rows make one undo level, so a single step back undoes the whole operation.
    EXPECT_EQ(FConnection.Level(), 1);
    QStringList marks;
    for (const char *row : { "row 3", "row 5", "row 7" })
        marks << Stored(QString("SELECT ifnull(name, '<null>') FROM tab1 WHERE FIELD1='%1'").arg(row)).toString();
    EXPECT_EQ(marks, QStringList({ "<null>", "+", "+" }));
    EXPECT_EQ(FTab.RecNo(), 4);

    ASSERT_TRUE(FKeeper.ClearSelectedRows(false, false));
    EXPECT_EQ(Stored("SELECT count(*) FROM tab1 WHERE FIELD1 IS NULL AND FIELD2 IS NULL AND FIELD3 IS NULL").toInt(),
              3);
    // Clearing rows leaves their marks alone. Of the marks in 3, 6 and 9 the inversion took one
    // away and added those in 5 and 7, which makes four.
    EXPECT_EQ(Stored("SELECT count(*) FROM tab1 WHERE name='+'").toInt(), 4);
    EXPECT_EQ(FConnection.Level(), 2);
}

TEST_F(OvTuneDBGridTest, DeletingTheLastThreeRowsLeavesTheCursorOnTheNewLastRowAndUndoBringsThemBack)
{
    FKeeper.LoadLayout(FLayout);
    FTab.SetRecNo(9);
    for (const int recNo : { 8, 9, 10 })
        FGrid.SetRowSelected(recNo, true);
    ASSERT_TRUE(FKeeper.DeleteSelectedRows());
    EXPECT_EQ(FTab.RecordCount(), 7);
    // The first deleted record was 8, which no longer exists, so the cursor falls back to 7; in
    // the grid that is row 6, counted from zero.
    EXPECT_EQ(FTab.RecNo(), 7);
    EXPECT_EQ(FGrid.currentIndex().row(), 6);
    EXPECT_EQ(FGrid.Model()->rowCount(), 7);
    EXPECT_EQ(Goods().last(), "row 7");
    EXPECT_EQ(FConnection.Level(), 1);

    ASSERT_TRUE(FConnection.RollbackLevel());
    // Rolling back restores the table only; the data set shows the rows again once it is read
    // anew.
    FTab.Requery();
    EXPECT_EQ(FTab.RecordCount(), 10);

    // A selection in the middle: the cursor stays where the first deleted row was.
    FGrid.clearSelection();
    for (const int recNo : { 2, 4 })
        FGrid.SetRowSelected(recNo, true);
    ASSERT_TRUE(FKeeper.DeleteSelectedRows());
    EXPECT_EQ(Goods(), QStringList({ "row 1", "row 3", "row 5", "row 6", "row 7", "row 8", "row 9", "row 10" }));
    // Record 2 now holds "row 3", which moved up into the place of the first deleted row.
    EXPECT_EQ(FTab.RecNo(), 2);
}

// With false the rows whose cell holds something are selected, with true those whose cell is
// empty. Each call replaces the previous selection instead of adding to it.
TEST_F(OvTuneDBGridTest, RowsAreSelectedByTheirCell)
{
    FKeeper.LoadLayout(FLayout);
    FKeeper.SelectRowsByColumn("NAME", false);
    EXPECT_EQ(FGrid.SelectedRecNos(), QList<int>({ 3, 6, 9 }));
    FKeeper.SelectRowsByColumn("NAME", true);
    EXPECT_EQ(FGrid.SelectedRecNos(), QList<int>({ 1, 2, 4, 5, 7, 8, 10 }));
    FKeeper.SelectAllRows();
    EXPECT_EQ(FGrid.SelectedCount(), 10);
    ASSERT_TRUE(FKeeper.SetSelectedValue("NAME", "2", false));
    EXPECT_EQ(Stored("SELECT count(*) FROM tab1 WHERE name='2'").toInt(), 10);
    // The last argument is false here and no undo level remains, whereas the inversion above was
    // called with true and left one.
    EXPECT_EQ(FConnection.Level(), 0);
}

// A detached column stays in its place with an empty field name, which is how the test finds it.
// The field name matches whatever its case.
TEST_F(OvTuneDBGridTest, DroppedColumnShowsAsDeletedUntilTheColumnsAreRefreshed)
{
    FKeeper.LoadLayout(FLayout);
    FKeeper.DetachFieldColumn("field2");
    const int detached = ColumnOf("");
    ASSERT_GE(detached, 0);
    EXPECT_EQ(FGrid.ColumnTitle(detached), "=УДАЛЕН=");
    EXPECT_EQ(FGrid.Column(detached).ButtonStyle, TColumnButtonStyle::None);

    ASSERT_TRUE(FConnection.Exec("UPDATE MyPropField SET caption='Название' WHERE fieldname='FIELD1'"));
    FTab.Requery();
    // With false the captions are read again and the detached column stays; with true it is
    // removed as well. FIELD2 still exists in the table but is not added back.
    FKeeper.RefreshColumns(false);
    EXPECT_EQ(FGrid.ColumnTitle(ColumnOf("FIELD1")), "Название");
    EXPECT_EQ(FGrid.ColumnTitle(detached), "=УДАЛЕН=");
    FKeeper.RefreshColumns(true);
    EXPECT_EQ(Fields(), QStringList({ "name", "FIELD1", "FIELD3", "FIELD4" }));
}

// The block is laid down from record 9 and the selected column, so its three columns fall on
// FIELD2, FIELD3 and FIELD4. The third line has no record to land on and adds an eleventh.
TEST_F(OvTuneDBGridTest, BlockIsPastedFromTheSelectedColumnIntoTheFolder)
{
    FGrid.SetColumns({ Column("NAME"), Column("FIELD1"), Column("FIELD2"), Column("FIELD3"), Column("FIELD4") });
    FTab.SetRecNo(9);
    FGrid.SetSelectedColumn(2);
    // The block mixes a decimal comma, a whole number and a last line with a single cell, whose
    // remaining fields must stay empty.
    FClipboard.Held = "B-1\t10,5\tРоссия\r\nB-2\t11\tКитай\r\nB-3";
    ASSERT_TRUE(FKeeper.PasteBlock(-2));
    EXPECT_EQ(FTab.RecNo(), 9);
    EXPECT_EQ(FTab.RecordCount(), 11);
    QStringList rows;
    for (int recNo = 9; recNo <= 11; ++recNo) {
        QStringList cells;
        for (const char *field : { "FIELD1", "FIELD2", "FIELD3", "FIELD4" })
            cells << FTab.RowText(recNo, FTab.FieldIndex(field));
        rows << cells.join("|");
    }
    EXPECT_EQ(rows, QStringList({ "row 9|B-1|10,5|Россия", "row 10|B-2|11|Китай", "|B-3||" }));
    EXPECT_EQ(FConnection.Level(), 1);
}

// The change goes straight to the table by the keys of the selected rows, without touching the
// rows the data set already holds.
TEST_F(OvTuneDBGridTest, SelectedRowsMoveToAFolderByKey)
{
    FKeeper.LoadLayout(FLayout);
    for (const int recNo : { 1, 4 })
        FGrid.SetRowSelected(recNo, true);
    ASSERT_TRUE(FKeeper.UpdateSelectedByKey("i2", "7", true));
    EXPECT_EQ(FConnection.Level(), 1);
    EXPECT_EQ(Stored("SELECT group_concat(FIELD1, ',') FROM tab1 WHERE i2=7").toString(), "row 1,row 4");
    // The data set is not read again until the caller does so.
    EXPECT_EQ(FTab.RecordCount(), 10);
    // The same rows are still selected, since nothing was read again. Empty text is stored as
    // NULL, so all ten rows count again.
    ASSERT_TRUE(FKeeper.UpdateSelectedByKey("i2", "", false));
    EXPECT_EQ(Stored("SELECT count(*) FROM tab1 WHERE i2 IS NULL").toInt(), 10);
}

// The limit only narrows: 300 becomes 120, and a later limit of 200 does not widen it back.
TEST_F(OvTuneDBGridTest, SelectedColumnTakesAFontAndAWidthLimit)
{
    FGrid.SetColumns({ Column("NAME", 40), Column("FIELD1", 300) });
    FGrid.SetSelectedColumn(1);
    LimitColumnWidth(&FGrid, 120);
    EXPECT_EQ(FGrid.Column(1).Width, 120);
    EXPECT_EQ(FGrid.columnWidth(1), 120);
    LimitColumnWidth(&FGrid, 200);
    EXPECT_EQ(FGrid.Column(1).Width, 120);

    QFont big = FGrid.font();
    big.setPointSize(big.pointSize() * 3);
    // The answer has to be prepared before the call, because the picker does not return until its
    // dialog is closed.
    OnNextModalDialog([&](QDialog *dialog) {
        static_cast<QFontDialog *>(dialog)->setCurrentFont(big);
        dialog->accept();
    });
    PickColumnFont(&FGrid, &FKeeper);
    ASSERT_TRUE(FGrid.Column(1).Font.has_value());
    EXPECT_EQ(FGrid.Column(1).Font->pointSize(), big.pointSize());
    const int height = QFontMetrics(*FGrid.Column(1).Font).size(Qt::TextSingleLine, "Wp").height();
    // Picking a font also adjusts the row height, with no separate call from the test.
    EXPECT_EQ(FGrid.DefaultRowHeight(), height + height * 20 / 100);
    EXPECT_FALSE(FGrid.Column(0).Font.has_value());

    // Cancelling must leave the title font unset, not fill it with the font that the dialog was
    // showing.
    OnNextModalDialog([](QDialog *dialog) { dialog->reject(); });
    PickTitleFont(&FGrid);
    EXPECT_FALSE(FGrid.Column(1).TitleFont.has_value());
}
