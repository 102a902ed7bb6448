/*
 * Checks the export of the goods grid to an xlsx workbook on three levels: single values, formats
 * and borders, whole workbooks written and read back from disk, and the command with its office
 * start, its message boxes and its cleaning up of earlier exports. The fixture adds columns and
 * rows to the shipped database before the main window connects to it, because the grid is filled
 * from there. The clock is fixed, since the time is part of the file name. Clock and office
 * program are settings of the whole process and are put back after each test.
 */
#include "mainwin/ExportGridToExcel.h"

#include "foundation/Clock.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "goods/OrnavikTab.h"
#include "goods/OvDBGrid.h"
#include "mainwin/MainOrnavikKivo.h"
#include "mainwin/OvPrices.h"
#include "platform/PathTools.h"
#include "platform/SqlConnection.h"
#include "platform/office/OfficeProfile.h"
#include "tests/support/ErrorLogLines.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/ShippedDatabase.h"
#include "tests/support/TestHome.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ExportGridValues, EachFieldKindGivesItsCellValue)
{
    auto field = [](TFieldKind kind) {
        TSqlField definition;
        definition.FieldName = QStringLiteral("FIELD1");
        definition.Kind = kind;
        return definition;
    };
    // An invalid Cell means that nothing is written. Dates become days since 30.12.1899 with the
    // time as a fraction: 26.12.2026 is day 46382, and noon adds 0.5. Day 0 itself counts as no
    // date. A comma is accepted as the decimal sign of a typed amount, so "12,5" gives 12.5.
    const struct
    {
        const char *Name;
        TFieldKind Kind;
        QVariant Value;
        QVariant Cell;
    } cases[] = {
        { "memo loses CR", TFieldKind::Memo, "a\r\nb", "a\nb" },
        { "text stays", TFieldKind::WideString, "a\r\nb", "a\r\nb" },
        { "empty text", TFieldKind::WideString, "", QVariant() },
        { "null", TFieldKind::WideString, QVariant(), QVariant() },
        { "whole number", TFieldKind::Integer, 42, 42.0 },
        { "no whole number", TFieldKind::Integer, QVariant(), QVariant() },
        { "money", TFieldKind::Currency, 12.5, 12.5 },
        { "money typed", TFieldKind::Currency, "12,5", 12.5 },
        { "money unreadable", TFieldKind::Currency, "abc", QVariant() },
        { "fraction", TFieldKind::Float, 0.25, 0.25 },
        { "date", TFieldKind::DateTime, QDateTime(QDate(2026, 12, 26), QTime(12, 0)), 46382.5 },
        { "zero date", TFieldKind::DateTime, QDateTime(QDate(1899, 12, 30), QTime(0, 0)), QVariant() },
        { "no date", TFieldKind::DateTime, "", QVariant() },
        { "yes/no has no cell", TFieldKind::Boolean, true, QVariant() },
        { "bytes have none", TFieldKind::VarBytes, QByteArray("x"), QVariant() },
    };
    for (const auto &c : cases) {
        const QVariant cell = PutFieldValue(field(c.Kind), c.Value);
        EXPECT_EQ(cell.isValid(), c.Cell.isValid()) << c.Name;
        if (c.Cell.isValid()) {
            // The type is compared apart from the value, because QVariant treats the integer 42
            // and the double 42.0 as equal.
            EXPECT_EQ(cell.typeId(), c.Cell.typeId()) << c.Name;
            EXPECT_EQ(cell, c.Cell) << c.Name;
        }
    }
    const std::pair<TFieldKind, const char *> formats[] = {
        { TFieldKind::WideString, "@" }, { TFieldKind::DateTime, "DD.MM.YYYY" }, { TFieldKind::Currency, "0.00" },
        { TFieldKind::Float, "0.00" },   { TFieldKind::Integer, "0" },           { TFieldKind::Memo, "kept" },
        { TFieldKind::Boolean, "kept" }
    };
    for (const auto &[kind, format] : formats) {
        TXlsxCellFormat cell;
        // A format set beforehand shows which kinds leave the cell alone: memo and yes/no fields
        // must return with "kept".
        cell.NumberFormat = "kept";
        SetRangeNumberFormat(cell, field(kind));
        EXPECT_EQ(cell.NumberFormat, format) << int(kind);
    }
}

TEST(ExportGridBorders, OuterEdgesAndInsideEdgesOfARange)
{
    TXlsxCellFormat cell;
    // The flags tell which edges of the cell lie on the edge of the range; the first is the left
    // one, the last the bottom one. The straight borders set both kinds of edges, so the right
    // edge becomes thin although it is inside.
    SetRangeBorders(cell, StraightBorders(1, 2, 0), { true, false, false, true });
    EXPECT_EQ(cell.Left.Style, TXlsxBorderStyle::Thin);
    EXPECT_EQ(cell.Right.Style, TXlsxBorderStyle::Thin);
    // Applied after the straight borders, this replaces only the edges on the outside and leaves
    // the thin ones inside. In the other order the straight borders would cover it.
    SetRangeBorders(cell, OuterBorders(1, 3, 0x0000FF), { true, false, false, true });
    EXPECT_EQ(cell.Left.Style, TXlsxBorderStyle::Medium) << "the outer edge";
    // The stored number holds red in its lowest byte, the cell colour in its highest, so 0x0000FF
    // arrives as 0xFF0000.
    EXPECT_EQ(cell.Left.Color, 0xFF0000u) << "a stored colour number";
    EXPECT_EQ(cell.Bottom.Style, TXlsxBorderStyle::Medium);
    EXPECT_EQ(cell.Right.Style, TXlsxBorderStyle::Thin) << "inside: the outer record leaves it";
    EXPECT_EQ(cell.Top.Style, TXlsxBorderStyle::Thin);
}

// The goods table of the shipped database with a date, a whole-number and a memo
// column more, and rows of every kind.
class ExportGridToExcelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ClearTestDataFolders();
        ASSERT_NO_FATAL_FAILURE(InstallShippedDatabase());
        const QString database = DefaultDatabaseFile(false);
        {
            // Lives in a block of its own, so this connection is closed before the main window
            // opens the same file.
            TSqlConnection seed;
            ASSERT_TRUE(seed.Open(database));
            // The declared column types give the new fields their kinds, and the rows in
            // MyPropField give them the captions that head the columns.
            for (const char *statement :
                 { "ALTER TABLE tab1 ADD COLUMN FIELD5 DATETIME", "ALTER TABLE tab1 ADD COLUMN FIELD6 INTEGER",
                   "ALTER TABLE tab1 ADD COLUMN FIELD7 TEXT",
                   "INSERT INTO MyPropField (tabname, fieldname, caption) VALUES ('tab1', 'FIELD5', 'Дата'), "
                   "('tab1', 'FIELD6', 'Штук'), ('tab1', 'FIELD7', 'Описание')",
                   "INSERT INTO TablePapki (name, caption) VALUES ('Пусто', 'Пусто')" })
                ASSERT_TRUE(seed.Exec(statement)) << statement;
            // The first row has every value filled in, with a memo of two lines. The second has no
            // date, number or memo, the third a zero date and an empty memo. The last has a count
            // of 0, which must not be lost like a null, and the longest name, which decides the
            // width of its column.
            const QList<QVariantList> rows = {
                { "+", "Хлеб", "A1", 10.5, "2026-12-26T00:00:00", 3, "свежий\r\nржаной" },
                { {}, "Соль", "A2", 3, {}, {}, {} },
                { {}, "Мёд", "A3", 250, "1899-12-30T00:00:00", 1, "" },
                { "2", "Сыр", "A4", 99.9, "2027-01-05T00:00:00", 12, "твёрдый" },
                { {}, "Чай зелёный крупнолистовой", "A5", 7, {}, 0, {} },
            };
            for (const QVariantList &row : rows)
                ASSERT_TRUE(seed.Exec("INSERT INTO tab1 (name, FIELD1, FIELD2, FIELD3, FIELD5, FIELD6, FIELD7) "
                                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                                      row));
        }
        FWindow = std::make_unique<TMainOrnavikKivo_>();
        FWindow->ConnectDatabase();
        // Exactly the five rows added above: the shipped table brings none of its own.
        ASSERT_EQ(FWindow->OrnavikTab->RecordCount(), 5);
        // The former source is kept for TearDown. With this time an export is named
        // export-20261227-090507.xlsx.
        FClock = SetClockSource([] { return QDateTime(QDate(2026, 12, 27), QTime(9, 5, 7)); });
    }
    void TearDown() override
    {
        SetClockSource(FClock);
        SetOfficeProgram(QString());
    }

    TOvDBGrid *Grid() const { return FWindow->OvDBGrid; }
    // Goes through hidden columns too and ignores case. The position is looked up each time,
    // because it changes when columns are moved.
    int ColumnOf(const QString &field) const
    {
        for (int i = 0; i < Grid()->ColumnCount(); ++i) {
            if (Grid()->Column(i).FieldName.compare(field, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    // The sheet column of a grid column when the export starts at column B.
    int SheetColumnOf(const QString &field) const { return 2 + ColumnOf(field); }

    // Writes the export and opens the file again, so the tests see what is on disk and not what
    // the writer held in memory.
    std::unique_ptr<TXlsxWorkbook> Export(const TGridExport &options)
    {
        QString error;
        const QString file = WriteGridExportFile(Grid(), options, &error);
        EXPECT_FALSE(file.isEmpty()) << error.toStdString();
        auto book = std::make_unique<TXlsxWorkbook>();
        EXPECT_TRUE(book->Open(file)) << book->LastError().toStdString();
        return book;
    }
    QString Tmp() const { return JoinPath(SettingsFolder(), "tmp"); }

    std::unique_ptr<TMainOrnavikKivo_> FWindow;
    TClockSource FClock;
};

TEST_F(ExportGridToExcelTest, RowsSplitOverSheetsEachWithItsHeaderFormatsAndBorders)
{
    TGridExport options;
    // Five rows at two a sheet give three sheets of 2, 2 and 1 rows.
    options.RowsPerSheet = 2;
    options.FitColumns = false;
    const std::unique_ptr<TXlsxWorkbook> book = Export(options);
    ASSERT_EQ(book->SheetCount(), 3);
    const int product = SheetColumnOf("FIELD1");
    const int price = SheetColumnOf("FIELD3");
    const int date = SheetColumnOf("FIELD5");
    const int count = SheetColumnOf("FIELD6");
    const int memo = SheetColumnOf("FIELD7");
    // Grid column 0 stands in sheet column 2, so the last one stands in 1 plus the number of
    // columns.
    const int last = 1 + Grid()->ColumnCount();
    const QStringList products[3] = { { "Хлеб", "Соль" }, { "Мёд", "Сыр" }, { "Чай зелёный крупнолистовой" } };
    for (int n = 0; n < 3; ++n) {
        TXlsxSheet &sheet = *book->Sheet(n);
        EXPECT_EQ(sheet.Name(), "Лист" + QString::number(n + 1));
        EXPECT_EQ(sheet.CellText(2, product), "Товар") << n;
        EXPECT_EQ(sheet.CellText(2, price), "Цена") << n;
        EXPECT_EQ(sheet.CellKind(1, product), TXlsxCellKind::Empty);
        EXPECT_EQ(sheet.CellKind(2, 1), TXlsxCellKind::Empty) << "the export starts at B2";
        for (int r = 0; r < products[n].size(); ++r)
            EXPECT_EQ(sheet.CellText(3 + r, product), products[n][r]) << n;
        // Data starts in row 3, under the header in row 2. The first row after the data must be
        // empty: row 5 on the full sheets, row 4 on the last.
        EXPECT_EQ(sheet.CellKind(3 + int(products[n].size()), product), TXlsxCellKind::Empty) << n;
    }
    TXlsxSheet &first = *book->Sheet(0);
    EXPECT_EQ(first.CellNumber(3, price), 10.5);
    EXPECT_EQ(first.CellNumber(3, date), 46382);
    EXPECT_EQ(first.CellNumber(3, count), 3);
    EXPECT_EQ(first.CellText(3, memo), "свежий\nржаной");
    // Only a memo of several lines gives its row a height of its own. The next row has no memo and
    // is left to the default.
    EXPECT_GT(first.RowHeight(3).value_or(0), 20) << "two lines high";
    EXPECT_FALSE(first.RowHeight(4).has_value());
    EXPECT_EQ(first.CellKind(4, date), TXlsxCellKind::Empty) << "no date";
    EXPECT_EQ(first.CellKind(4, count), TXlsxCellKind::Empty) << "no number";
    EXPECT_EQ(book->Sheet(1)->CellKind(3, date), TXlsxCellKind::Empty) << "a zero date";
    // A count of 0 is written as a number, unlike the null count on the first sheet.
    EXPECT_EQ(book->Sheet(2)->CellNumber(3, count), 0);

    // A cell holds only the number of its style; the workbook turns that into the full format.
    auto format = [&](int sheet, int row, int column) {
        return book->StyleFormat(book->Sheet(sheet)->CellStyle(row, column));
    };
    EXPECT_EQ(format(0, 3, product).NumberFormat, "@");
    EXPECT_EQ(format(0, 3, price).NumberFormat, "0.00");
    // This cell has no value, yet it carries the format of its column.
    EXPECT_EQ(format(0, 4, date).NumberFormat, "DD.MM.YYYY");
    EXPECT_EQ(format(0, 3, count).NumberFormat, "0");
    EXPECT_EQ(format(0, 2, price).NumberFormat, "0.00") << "the header takes the field's format too";
    EXPECT_TRUE(format(0, 2, product).Wrap);
    EXPECT_TRUE(format(0, 4, product).Wrap);
    EXPECT_EQ(format(0, 3, product).Fill, 0xFFFFFFu) << "no colour of its own: white";
    // The font asked for may not be installed, so the name is compared with the family that Qt
    // really uses for it.
    EXPECT_EQ(format(0, 3, product).Font->Name, QFontInfo(Grid()->ColumnFont(ColumnOf("FIELD1"))).family());
    // The header: every edge medium. The data: medium outside, thin inside.
    const TXlsxCellFormat header = format(0, 2, price);
    for (const TXlsxBorder &edge : { header.Left, header.Right, header.Top, header.Bottom })
        EXPECT_EQ(edge.Style, TXlsxBorderStyle::Medium);
    const TXlsxCellFormat topLeft = format(0, 3, 2);
    EXPECT_EQ(topLeft.Left.Style, TXlsxBorderStyle::Medium);
    EXPECT_EQ(topLeft.Top.Style, TXlsxBorderStyle::Medium);
    EXPECT_EQ(topLeft.Right.Style, TXlsxBorderStyle::Thin);
    EXPECT_EQ(topLeft.Bottom.Style, TXlsxBorderStyle::Thin);
    // Row 4 is the last data row of the first sheet, so this cell has its outer edges on the right
    // and at the bottom.
    const TXlsxCellFormat bottomRight = format(0, 4, last);
    EXPECT_EQ(bottomRight.Right.Style, TXlsxBorderStyle::Medium);
    EXPECT_EQ(bottomRight.Bottom.Style, TXlsxBorderStyle::Medium);
    EXPECT_EQ(bottomRight.Top.Style, TXlsxBorderStyle::Thin);
    // The only data row of the third sheet is first and last at once, so both its top and bottom
    // edges are outer ones.
    const TXlsxCellFormat alone = format(2, 3, price);
    EXPECT_EQ(alone.Top.Style, TXlsxBorderStyle::Medium) << "a sheet of one row";
    EXPECT_EQ(alone.Bottom.Style, TXlsxBorderStyle::Medium);
}

TEST_F(ExportGridToExcelTest, WidthsColoursAndAColumnWithoutAFieldKeepTheGridsPlaces)
{
    const int product = ColumnOf("FIELD1");
    // Column() is taken into a copy here, so a change reaches the grid only through SetColumn.
    TGridColumn column = Grid()->Column(product);
    column.Width = 900;
    column.Color = QColor(0x12, 0x34, 0x56);
    column.TitleColor = QColor(Qt::black);
    Grid()->SetColumn(product, column);
    column = Grid()->Column(ColumnOf("FIELD2"));
    column.Width = 2000;
    Grid()->SetColumn(ColumnOf("FIELD2"), column);
    TGridColumn fieldless;
    fieldless.FieldName = "NOSUCHFIELD";
    fieldless.Width = 120;
    fieldless.TitleCaption = "Пустая";
    Grid()->AppendColumn(fieldless);
    // The new column goes from the end to the place right after the product. FIELD2 stood there
    // and is pushed one further, to product + 2; the product keeps its place.
    Grid()->MoveColumn(Grid()->ColumnCount() - 1, product + 1);
    ASSERT_EQ(ColumnOf("FIELD2"), product + 2);
    // Looked up again, since the move has shifted this column too.
    column = Grid()->Column(ColumnOf("FIELD3"));
    column.Width = 64;
    column.Visible = false;
    Grid()->SetColumn(ColumnOf("FIELD3"), column);

    TGridExport options;
    options.FitColumns = false;
    const std::unique_ptr<TXlsxWorkbook> book = Export(options);
    ASSERT_EQ(book->SheetCount(), 1);
    TXlsxSheet &sheet = *book->Sheet(0);
    const int at = 2 + product;
    // The widths agree with six pixels to a unit: 900 gives 150, 2000 would give 333 and is held
    // at 255, and 64 gives 10.67, cut to 10.
    EXPECT_EQ(sheet.ColumnWidth(at), 150) << "900 pixels";
    EXPECT_EQ(sheet.ColumnWidth(at + 2), 255) << "2000 pixels, at most 255";
    EXPECT_EQ(sheet.ColumnWidth(SheetColumnOf("FIELD3")), 10) << "a hidden column counts too";
    // Hiding a column in the grid does not keep it out of the export; its values are written as
    // well.
    EXPECT_EQ(sheet.CellKind(3, SheetColumnOf("FIELD3")), TXlsxCellKind::Number);
    EXPECT_EQ(sheet.CellNumber(3, SheetColumnOf("FIELD3")), 10.5);
    // The column without a field: an empty column at its place, borders only.
    EXPECT_EQ(sheet.CellKind(2, at + 1), TXlsxCellKind::Empty);
    EXPECT_EQ(sheet.CellKind(3, at + 1), TXlsxCellKind::Empty);
    EXPECT_EQ(sheet.CellText(3, at + 2), "A1");
    const TXlsxCellFormat empty = book->StyleFormat(sheet.CellStyle(3, at + 1));
    EXPECT_FALSE(empty.Fill.has_value());
    // Row 3 is the first data row, so its top edge is an outer one even in the column without a
    // field.
    EXPECT_EQ(empty.Top.Style, TXlsxBorderStyle::Medium);
    EXPECT_EQ(book->StyleFormat(sheet.CellStyle(4, at)).Fill, 0x123456u);
    EXPECT_EQ(book->StyleFormat(sheet.CellStyle(2, at)).Fill, 0xFFFFFFu) << "a black title colour gives white";
}

TEST_F(ExportGridToExcelTest, FitWidensToTheWidestTextAndAnEmptyViewGivesTheHeaderOnly)
{
    // Fitting is on unless it is switched off, and the default number of rows per sheet takes all
    // five rows on one sheet.
    TGridExport options;
    const std::unique_ptr<TXlsxWorkbook> book = Export(options);
    TXlsxSheet &sheet = *book->Sheet(0);
    // The longest name has 26 characters, the header "Артикул" 7. The width depends on the font,
    // so the checks below give ranges and no exact values.
    const double product = sheet.ColumnWidth(SheetColumnOf("FIELD1")).value_or(0);
    const double article = sheet.ColumnWidth(SheetColumnOf("FIELD2")).value_or(0);
    // "Чай зелёный крупнолистовой" against "Артикул" (the header is wider than "A1").
    EXPECT_GT(product, 20);
    EXPECT_LT(product, 40);
    EXPECT_GT(article, 5);
    EXPECT_LT(article, 12);

    // The filter of the view: only its rows.
    FWindow->OrnavikTab->SetFilterColumn("FIELD2");
    FWindow->OrnavikTab->SetFilterOp1("=");
    FWindow->OrnavikTab->SetFilterValue1("A4");
    // With this off, only the first condition counts: FIELD2 equal to "A4", which leaves the one
    // row "Сыр".
    FWindow->OrnavikTab->SetFilterBoth(false);
    FWindow->OrnavikTab->SetFilterOn(true);
    // The setters only collect the conditions; this call builds the filter from them and applies
    // it to the view. It is needed again after the value changes below.
    FWindow->OrnavikTab->BuildFieldFilter();
    ASSERT_EQ(FWindow->OrnavikTab->RecordCount(), 1);
    const std::unique_ptr<TXlsxWorkbook> filtered = Export(options);
    EXPECT_EQ(filtered->Sheet(0)->CellText(3, SheetColumnOf("FIELD1")), "Сыр");
    EXPECT_EQ(filtered->Sheet(0)->CellKind(4, SheetColumnOf("FIELD1")), TXlsxCellKind::Empty);

    FWindow->OrnavikTab->SetFilterValue1("nothing");
    FWindow->OrnavikTab->BuildFieldFilter();
    ASSERT_EQ(FWindow->OrnavikTab->RecordCount(), 0);
    const std::unique_ptr<TXlsxWorkbook> empty = Export(options);
    // An empty view still gives a workbook with one sheet, which holds the header and no data row.
    ASSERT_EQ(empty->SheetCount(), 1);
    EXPECT_EQ(empty->Sheet(0)->CellText(2, SheetColumnOf("FIELD1")), "Товар");
    EXPECT_EQ(empty->Sheet(0)->CellKind(3, SheetColumnOf("FIELD1")), TXlsxCellKind::Empty);
}

TEST_F(ExportGridToExcelTest, TheCommandShowsTheFinishedFileInTheUsersOfficeAndKeepsOnlyItsNewestExport)
{
    QDir().mkpath(Tmp());
    // Only the first name has the date and time of an export and may be deleted. "export-old.xlsx"
    // starts and ends like one but lacks them, so it has to stay, as does the text file.
    for (const char *name : { "export-20261201-101010.xlsx", "export-old.xlsx", "notes.txt" })
        QFile(JoinPath(Tmp(), name)).open(QIODevice::WriteOnly);
    TRecordingLauncher launcher;
    TScriptedMessageBoxes boxes;
    FWindow->Action("ActionExportExcel")->trigger();
    EXPECT_TRUE(boxes.Shown.isEmpty());
    const QString file = JoinPath(Tmp(), "export-20261227-090507.xlsx");
    // The file is handed to the office program as an argument, and nothing goes through the
    // launcher's other way of opening files.
    EXPECT_EQ(launcher.Started, QList<QStringList>({ { UserOfficeProgram(), "-n", file } }));
    EXPECT_TRUE(launcher.Opened.isEmpty());
    EXPECT_EQ(QDir(Tmp()).entryList(QDir::Files, QDir::Name),
              QStringList({ "export-20261227-090507.xlsx", "export-old.xlsx", "notes.txt" }));
    // The workbook must be complete when the office program is started, so it is read back here
    // from the same path.
    TXlsxWorkbook book;
    ASSERT_TRUE(book.Open(file));
    EXPECT_EQ(book.Sheet(0)->CellText(3, SheetColumnOf("FIELD1")), "Хлеб");
}

TEST_F(ExportGridToExcelTest, WithoutTheOfficeOrAWritableFolderABoxSaysSoAndNothingIsShown)
{
    // One launcher serves all three blocks, so its count at the end covers every attempt. The
    // message boxes are made anew in each block and start from none.
    TRecordingLauncher launcher;
    {
        TScriptedMessageBoxes boxes;
        // No program exists at this path. That is found out before any writing, so not even the
        // folder for the export is created.
        SetOfficeProgram(TestHomePath("no-office/soffice.bin"));
        FWindow->OvPrices1->ExportToExcel();
        ASSERT_EQ(boxes.Shown.size(), 1);
        EXPECT_EQ(boxes.Shown[0].Text, TxtNeedExcel97());
        EXPECT_EQ(boxes.Shown[0].Caption, TxtAttention());
        EXPECT_FALSE(QDir(Tmp()).exists()) << "nothing written";
        SetOfficeProgram(QString());
    }
    {
        // "tmp" is a file, so no workbook can be written there.
        QFile(Tmp()).open(QIODevice::WriteOnly);
        // The log may already hold lines, so the failure is measured as exactly one line more.
        const qsizetype logged = ErrorLogLines().size();
        TScriptedMessageBoxes boxes;
        FWindow->OvPrices1->ExportToExcel();
        ASSERT_EQ(boxes.Shown.size(), 1);
        // A failed write has its own text and the error icon, apart from the box for a missing
        // office.
        EXPECT_EQ(boxes.Shown[0].Text, TxtExportTableError());
        EXPECT_EQ(boxes.Shown[0].Caption, TxtAttention());
        EXPECT_EQ(boxes.Shown[0].Flags, MbOk | MbIconError);
        const QStringList lines = ErrorLogLines();
        ASSERT_EQ(lines.size(), logged + 1);
        EXPECT_TRUE(lines.last().contains("ExportGridToExcel")) << lines.last().toStdString();
    }
    {
        // The office program does not start.
        QFile::remove(Tmp());
        TScriptedMessageBoxes boxes;
        // The file that blocked the folder is gone, so the workbook can be written this time and
        // only the start is refused. The user gets the same text as when the program is missing.
        launcher.Answer = false;
        FWindow->OvPrices1->ExportToExcel();
        ASSERT_EQ(boxes.Shown.size(), 1);
        EXPECT_EQ(boxes.Shown[0].Text, TxtNeedExcel97());
    }
    EXPECT_EQ(launcher.Started.size(), 1) << "only the refused start";
}

} // namespace
