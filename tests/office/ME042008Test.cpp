/*
 * Drives a spreadsheet office through the Excel calls and checks the outcome behind their backs,
 * reading cells, properties and the selection directly over UNO. The calls work on the active
 * workbook of one shared office, which must be started first and then given a workbook. The
 * fixture's tests get a new workbook each and close what they leave open. The lifecycle tests quit
 * and start the office themselves, to show what the calls answer without one.
 */
#include "plugins/office/ME042008.h"

#include "foundation/LibPathsFiles.h"
#include "platform/PathTools.h"
#include "platform/office/OfficeProfile.h"
#include "platform/office/OfficeSession.h"
#include "platform/office/UnoValues.h"
#include "tests/support/OfficeProcesses.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestHome.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontUnderline.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/drawing/XShapes.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace com::sun::star;

namespace {

QString OfficeRoot()
{
    return OfficeProfilesFolder();
}

// Sheets count from one, as in the Excel calls, and UNO counts from zero, hence index - 1. The
// UNO_QUERY_THROW queries turn a missing workbook or interface into an exception instead of an
// empty reference.
uno::Reference<sheet::XSpreadsheet> SheetAt(int index)
{
    const uno::Reference<container::XIndexAccess> sheets(
        uno::Reference<sheet::XSpreadsheetDocument>(ExcelActiveWorkbookObject(), uno::UNO_QUERY_THROW)->getSheets(),
        uno::UNO_QUERY_THROW);
    return uno::Reference<sheet::XSpreadsheet>(sheets->getByIndex(index - 1), uno::UNO_QUERY_THROW);
}

// For an address of several cells this gives the top left one.
uno::Reference<table::XCell> CellAt(int sheet, const char *address)
{
    return SheetAt(sheet)->getCellRangeByName(rtl::OUString::createFromAscii(address))->getCellByPosition(0, 0);
}

// Gives the text as the cell shows it; tests that care whether a cell holds a number or a text
// look at getValue or getType instead.
QString Text(int sheet, const char *address)
{
    return FromUno(uno::Reference<text::XText>(CellAt(sheet, address), uno::UNO_QUERY_THROW)->getString());
}

uno::Any Property(int sheet, const char *address, const char *name)
{
    return uno::Reference<beans::XPropertySet>(CellAt(sheet, address), uno::UNO_QUERY_THROW)
        ->getPropertyValue(rtl::OUString::createFromAscii(name));
}

QString ActiveSheetName()
{
    const uno::Reference<frame::XModel> model(ExcelActiveWorkbookObject(), uno::UNO_QUERY_THROW);
    const uno::Reference<sheet::XSpreadsheetView> view(model->getCurrentController(), uno::UNO_QUERY_THROW);
    return FromUno(uno::Reference<container::XNamed>(view->getActiveSheet(), uno::UNO_QUERY_THROW)->getName());
}

struct TSelection
{
    QString Address;
    int Rows = 0;
    int Columns = 0;
    // False means that the selection isn't a cell range, in which case the other fields mean
    // nothing.
    bool Ok = false;
};

TSelection Selection()
{
    TSelection selection;
    ExcelSelectionInfo(selection.Address, selection.Rows, selection.Columns, selection.Ok);
    return selection;
}

// One office for the whole suite, as the price list keeps one for its run; each test
// works on a new workbook of its own.
class ME042008Test : public testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ExcelStart()); }
    static void TearDownTestSuite()
    {
        ExcelQuit();
        EXPECT_TRUE(ProcessesNaming(OfficeRoot()).isEmpty());
    }

    void SetUp() override
    {
        Folder = TestHomePath(QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name()));
        QDir().mkpath(Folder);
        // The office is normally running already, and starting it again just answers true.
        ASSERT_TRUE(ExcelStart());
        ASSERT_TRUE(ExcelAddWorkbook());
    }
    void TearDown() override
    {
        // Closes one workbook per call until none is left, since a test may have opened more than
        // the one from SetUp.
        while (ExcelCloseWorkbook()) { }
    }

    QString Path(const QString &name) const { return Folder + '/' + name; }

    QString Folder;
};

TEST(ME042008Addresses, ColumnLettersAreBijectiveBaseTwentySix)
{
    // 702 is 26 * 26 + 26, the last two-letter column, so 703 is the first with three letters. 0
    // is no column and gives an empty text.
    const std::pair<int, const char *> cases[] = { { 1, "A" },   { 26, "Z" },   { 27, "AA" },   { 52, "AZ" },
                                                   { 53, "BA" }, { 702, "ZZ" }, { 703, "AAA" }, { 0, "" } };
    for (const auto &[column, letters] : cases)
        EXPECT_EQ(ColumnLetter(column), letters) << column;
}

TEST(ME042008Addresses, SplitCellAddressDropsTheDollarsAndTakesTheDigitsAsTheRow)
{
    const struct
    {
        const char *Address;
        const char *Letters;
        int Row;
    } cases[] = { { "$AB$12", "AB", 12 }, { "B5", "B", 5 }, { "$C$1", "C", 1 }, { "", "", 0 } };
    for (const auto &c : cases) {
        // Both outputs start with values that no case expects, so the empty address shows that
        // they are overwritten and not just left alone.
        QString letters = "old";
        int row = -1;
        EXPECT_EQ(SplitCellAddress(c.Address, letters, row), 0);
        EXPECT_EQ(letters, c.Letters) << c.Address;
        EXPECT_EQ(row, c.Row) << c.Address;
    }
}

TEST_F(ME042008Test, SheetsByPlaceOrNameTakeTextsNumbersAndBlocks)
{
    // The type of the value decides: a string stays a text even where it looks like a number or a
    // formula, and a double becomes a number.
    EXPECT_TRUE(ExcelSetRange(1, "A1", "12,5"));
    EXPECT_TRUE(ExcelSetRange(1, "B1", 12.5));
    EXPECT_TRUE(ExcelSetRange(1, "C1:D2", "все"));
    // A block is a list of rows, each a list of cells. An empty text in it leaves its cell empty
    // rather than holding an empty string.
    const QVariantList block = { QVariantList { "a", 1 }, QVariantList { "=1+1", "" } };
    EXPECT_TRUE(ExcelSetRange(1, "A5:B6", block));
    EXPECT_EQ(Text(1, "A1"), "12,5");
    EXPECT_EQ(CellAt(1, "A1")->getType(), table::CellContentType_TEXT) << "a text stays a text";
    EXPECT_EQ(CellAt(1, "B1")->getValue(), 12.5);
    EXPECT_EQ(Text(1, "D2"), "все");
    EXPECT_EQ(Text(1, "A5"), "a");
    EXPECT_EQ(CellAt(1, "B5")->getValue(), 1);
    EXPECT_EQ(Text(1, "A6"), "=1+1") << "no formula is made of a text";
    EXPECT_EQ(CellAt(1, "B6")->getType(), table::CellContentType_EMPTY);

    const QString sheetName = FromUno(uno::Reference<container::XNamed>(SheetAt(1), uno::UNO_QUERY_THROW)->getName());
    EXPECT_TRUE(ExcelSetRange(sheetName, "E1", "by name"));
    EXPECT_EQ(Text(1, "E1"), "by name");
    EXPECT_TRUE(ExcelSelectSheet(sheetName));
    EXPECT_EQ(ActiveSheetName(), sheetName);

    EXPECT_FALSE(ExcelSetRange(2, "A1", "x")) << "a new workbook has one sheet";
    EXPECT_FALSE(ExcelSetRange("no such sheet", "A1", "x"));
    EXPECT_FALSE(ExcelSetRange(1, "not an address", "x"));
    // The block has to match the range exactly; one cell for A1:B1 is refused, not repeated or
    // padded.
    EXPECT_FALSE(ExcelSetRange(1, "A1:B1", QVariantList { QVariantList { "one" } })) << "a block of another size";
    EXPECT_FALSE(ExcelSelectSheet(0));
}

TEST_F(ME042008Test, FindCellSelectsTheFirstCellHoldingTheTextAndTheSelectionTellsWhere)
{
    // The two cells settle three things at once: the text may be part of a cell, case doesn't
    // matter, and the search goes row by row. Column by column it would reach A9 before C7.
    ASSERT_TRUE(ExcelSetRange(1, "C7", "перед ###TABLE& после"));
    ASSERT_TRUE(ExcelSetRange(1, "A9", "###table&"));
    ASSERT_TRUE(ExcelFindCell(1, "###table&"));
    const TSelection found = Selection();
    EXPECT_TRUE(found.Ok);
    EXPECT_EQ(found.Address, "$C$7");
    EXPECT_EQ(found.Rows, 1);
    EXPECT_EQ(found.Columns, 1);
    QString letters;
    int row = 0;
    // The way a caller gets from a found marker to its row number: find, read the selection, split
    // the address.
    SplitCellAddress(found.Address, letters, row);
    EXPECT_EQ(row, 7);

    EXPECT_FALSE(ExcelFindCell(1, "nowhere"));
    EXPECT_EQ(Selection().Address, "$C$7") << "a failed find leaves the selection";
}

TEST_F(ME042008Test, SeveralSelectedRangesCountAsTheFirstAndADrawingObjectIsNoSelection)
{
    const uno::Reference<frame::XModel> model(ExcelActiveWorkbookObject(), uno::UNO_QUERY_THROW);
    const uno::Reference<view::XSelectionSupplier> view(model->getCurrentController(), uno::UNO_QUERY_THROW);
    const uno::Reference<lang::XMultiServiceFactory> factory(model, uno::UNO_QUERY_THROW);
    const uno::Reference<sheet::XSheetCellRangeContainer> ranges(
        factory->createInstance("com.sun.star.sheet.SheetCellRanges"), uno::UNO_QUERY_THROW);
    // The false keeps the two ranges apart instead of merging them into one where possible.
    for (const char *address : { "B3:D7", "F1:F2" })
        ranges->addRangeAddress(
            uno::Reference<sheet::XCellRangeAddressable>(
                SheetAt(1)->getCellRangeByName(rtl::OUString::createFromAscii(address)), uno::UNO_QUERY_THROW)
                ->getRangeAddress(),
            false);
    ASSERT_TRUE(view->select(uno::Any(ranges)));
    const TSelection several = Selection();
    EXPECT_TRUE(several.Ok);
    // Only the top left cell of the first range is given as the address. The counts carry its
    // size: rows 3 to 7 are 5, columns B to D are 3, and F1:F2 is left out.
    EXPECT_EQ(several.Address, "$B$3");
    EXPECT_EQ(several.Rows, 5);
    EXPECT_EQ(several.Columns, 3);

    const uno::Reference<drawing::XShape> shape(factory->createInstance("com.sun.star.drawing.RectangleShape"),
                                                uno::UNO_QUERY_THROW);
    // Sizes are in hundredths of a millimetre, so the shape is 20 by 10 mm. It has to be on the
    // draw page before it can be selected.
    shape->setSize(awt::Size(2000, 1000));
    TOfficeSession::DrawPage(SheetAt(1))->add(shape);
    ASSERT_TRUE(view->select(uno::Any(shape)));
    EXPECT_FALSE(Selection().Ok);
}

TEST_F(ME042008Test, InsertRowsPushesTheRowDownInOneCallAndACountOfZeroOnlySelects)
{
    ASSERT_TRUE(ExcelSetRange(1, "A5", "marker"));
    // A second cell, one row lower and in another column, shows that whole rows move and not just
    // the cells under A5.
    ASSERT_TRUE(ExcelSetRange(1, "C6", "below"));
    ASSERT_TRUE(ExcelInsertRows(1, 5, 0));
    TSelection selected = Selection();
    EXPECT_TRUE(selected.Ok);
    EXPECT_EQ(selected.Address, "$A$5");
    EXPECT_EQ(selected.Rows, 1);
    EXPECT_GE(selected.Columns, 1024) << "the whole row";
    EXPECT_EQ(Text(1, "A5"), "marker");

    ASSERT_TRUE(ExcelInsertRows(1, 5, 3));
    EXPECT_EQ(Text(1, "A5"), "");
    // Three rows go in above row 5, so the marker moves from 5 to 8 and the cell below it from 6
    // to 9. The selection ends up on the first new row.
    EXPECT_EQ(Text(1, "A8"), "marker");
    EXPECT_EQ(Text(1, "C9"), "below");
    EXPECT_EQ(Selection().Address, "$A$5");
    // Rows count from one, so row 0 is refused, as is a negative count.
    EXPECT_FALSE(ExcelInsertRows(1, 0, 1));
    EXPECT_FALSE(ExcelInsertRows(1, 5, -1));
}

TEST_F(ME042008Test, FontWrapAndWidthReadBackFromTheOffice)
{
    QFont font("DejaVu Serif");
    font.setPointSizeF(14);
    font.setBold(true);
    font.setItalic(true);
    font.setUnderline(true);
    // The stored order has red in the lowest byte, and the office keeps red in the highest, so
    // 0x0000FF must read back as 0xFF0000.
    ASSERT_TRUE(ExcelSetFont(1, "B2:C3", font, 0x0000FF)); // red, in the stored colour order
    EXPECT_EQ(FromUno(Property(1, "C3", "CharFontName").get<rtl::OUString>()), "DejaVu Serif");
    EXPECT_EQ(Property(1, "B2", "CharHeight").get<float>(), 14.0f);
    EXPECT_EQ(Property(1, "B2", "CharWeight").get<float>(), awt::FontWeight::BOLD);
    EXPECT_EQ(Property(1, "B2", "CharPosture").get<awt::FontSlant>(), awt::FontSlant_ITALIC);
    EXPECT_EQ(Property(1, "B2", "CharUnderline").get<sal_Int16>(), awt::FontUnderline::SINGLE);
    EXPECT_EQ(Property(1, "B2", "CharColor").get<sal_Int32>(), 0xFF0000);
    // Switching a style off has to be written too: B2 was bold and underlined a moment ago and
    // must go back to normal, not keep what it had.
    font.setBold(false);
    font.setUnderline(false);
    ASSERT_TRUE(ExcelSetFont(1, "B2", font, 0));
    EXPECT_EQ(Property(1, "B2", "CharWeight").get<float>(), awt::FontWeight::NORMAL);
    EXPECT_EQ(Property(1, "B2", "CharUnderline").get<sal_Int16>(), awt::FontUnderline::NONE);

    ASSERT_TRUE(ExcelSetWrapText(1, "A1:A3", true));
    EXPECT_TRUE(Property(1, "A3", "IsTextWrapped").get<bool>());
    EXPECT_FALSE(Property(1, "B3", "IsTextWrapped").get<bool>());

    // n characters are 7n + 5 pixels at 96 dpi: 10 characters 75 pixels, 19.84 mm.
    ASSERT_TRUE(ExcelSetColumnWidth(1, 2, 10));
    // A column is taken by number or by letters in either case. A width of 0 still leaves the 5
    // pixels of padding, so the column doesn't vanish.
    ASSERT_TRUE(ExcelSetColumnWidth(1, "d", 0));
    const uno::Reference<container::XIndexAccess> columns(
        uno::Reference<table::XColumnRowRange>(SheetAt(1), uno::UNO_QUERY_THROW)->getColumns(), uno::UNO_QUERY_THROW);
    auto width = [&](int column) {
        return uno::Reference<beans::XPropertySet>(columns->getByIndex(column - 1), uno::UNO_QUERY_THROW)
            ->getPropertyValue("Width")
            .get<sal_Int32>();
    };
    // Widths come back in hundredths of a millimetre: 75 pixels * 25.4 / 96 is 19.84 mm, and 5
    // pixels are 1.32 mm. The tolerance of 3 leaves room for rounding in the office.
    EXPECT_NEAR(width(2), 1984, 3);
    EXPECT_NEAR(width(4), 132, 3);
    EXPECT_FALSE(ExcelSetColumnWidth(1, 0, 10));
    EXPECT_FALSE(ExcelSetColumnWidth(1, "no such column", 10));
}

TEST_F(ME042008Test, SaveAsReplacesAnExistingFileWithoutAQuestionAndTheWorkbookReopens)
{
    // The extension chooses the format. In the second round the workbook just reopened from
    // list.xls is the active one, and it is saved as list.xlsx.
    for (const char *name : { "list.xls", "list.xlsx" }) {
        const QString path = Path(name);
        {
            // The inner block closes the file before the office replaces it, so the old content is
            // on disk and no handle is left open.
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("not a workbook");
        }
        ASSERT_TRUE(ExcelSetRange(1, "A2", "Прайс-лист"));
        ASSERT_TRUE(ExcelSaveAs(path)) << name;
        ASSERT_TRUE(ExcelCloseWorkbook());
        ASSERT_TRUE(ExcelOpenWorkbook(path)) << name;
        EXPECT_EQ(Text(1, "A2"), "Прайс-лист") << name;
    }
    EXPECT_FALSE(ExcelOpenWorkbook(Path("missing.xls")));
    EXPECT_FALSE(ExcelSaveAs(Path("list.unknown")));
}

TEST(ME042008Lifecycle, NothingAnswersBeforeTheStartOrAfterTheQuitAndNoOfficeIsLeft)
{
    // Its answer is ignored, since an office may or may not be running at this point. The second
    // call then has to answer false.
    ExcelQuit();
    EXPECT_FALSE(ExcelQuit());
    EXPECT_FALSE(ExcelAddWorkbook());
    EXPECT_FALSE(ExcelSetRange(1, "A1", "x"));
    EXPECT_EQ(ExcelApplication(), nullptr);
    TSelection selection;
    // Preset to true, so the check proves that the call writes false without an office and doesn't
    // simply leave the flag alone.
    selection.Ok = true;
    ExcelSelectionInfo(selection.Address, selection.Rows, selection.Columns, selection.Ok);
    EXPECT_FALSE(selection.Ok);

    ASSERT_TRUE(ExcelStart());
    EXPECT_NE(ExcelApplication(), nullptr);
    ASSERT_TRUE(ExcelAddWorkbook());
    // The unsaved change is there to show that quitting neither stops to ask nor fails because of
    // it.
    ASSERT_TRUE(ExcelSetRange(1, "A1", "changed, never saved"));
    EXPECT_TRUE(ExcelQuit());
    EXPECT_TRUE(ProcessesNaming(OfficeRoot()).isEmpty());
    EXPECT_FALSE(ExcelSetRange(1, "A1", "x"));
    EXPECT_FALSE(ExcelActiveWorkbookObject().is());
}

TEST(ME042008Lifecycle, WithoutAnOfficeExcelStartFails)
{
    // A running office would let ExcelStart succeed without looking for the program, so it has to
    // go first.
    ExcelQuit();
    SetOfficeProgram(TestHomePath("no-office/soffice.bin"));
    EXPECT_FALSE(ExcelStart());
    EXPECT_FALSE(ExcelAddWorkbook());
    SetOfficeProgram(QString());
}

} // namespace
