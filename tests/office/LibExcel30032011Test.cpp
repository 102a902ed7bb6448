/*
 * Exercises label layout and the template editor's sheet operations along two routes: a workbook
 * file edited through TXlsxWorkbook, and a document in a running office reached through UNO.
 * LayOut runs the same steps on both, and kLabelPlaces holds the one expected result, so the two
 * routes must agree. The fixture's tests share one office session and close their workbooks after
 * each test. The import tests start the office through the Excel calls instead; the reader must be
 * given the workbook before it reads cells and let go of it before the office quits.
 */
#include "plugins/office/LibExcel30032011.h"
#include "plugins/office/LibTableInStrings.h"
#include "plugins/office/ME042008.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "platform/PathTools.h"
#include "platform/office/OfficeSession.h"
#include "platform/office/UnoValues.h"
#include "tests/office/SheetCells.h"
#include "tests/support/OfficeProcesses.h"
#include "tests/support/OoxmlFixtures.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/ScriptedOpenFileDialog.h"
#include "tests/support/TestHome.h"

#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/util/NumberFormat.hpp>
#include <com/sun/star/util/XMergeable.hpp>
#include <com/sun/star/util/XNumberFormatTypes.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <QDir>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

using namespace com::sun::star;

namespace {

QString OfficeRoot()
{
    return OfficeProfilesFolder();
}

// Goes through setFormula, so the office interprets the text as typed input: "=1+1" becomes a
// formula and "12" a number, while "<Товар>" stays text.
void SetCell(const char *address, const QString &text)
{
    Cells(address)->getCellByPosition(0, 0)->setFormula(ToUno(text));
}

// The label of the layout tests: B2:C3 with a merged first row, its markers and the
// firm marker, a picture at C3, one column and one row between labels.
bool WriteLabelTemplate(const QString &path)
{
    // The markers are escaped because these strings go into the XML as they are. In the sheet they
    // read <Товар> and <Цена> ###f&, where the first two match the header names of kPrintTable and
    // the last gives way to the firm's name.
    OoxmlFixture::TXlsx book;
    book.Strings = { "<t>&lt;Товар&gt;</t>", "<t>&lt;Цена&gt; ###f&amp;</t>" };
    book.SheetData = "<row r=\"2\"><c r=\"B2\" t=\"s\"><v>0</v></c></row>"
                     "<row r=\"3\"><c r=\"B3\" t=\"s\"><v>1</v></c></row>";
    book.SheetAfter = "<mergeCells count=\"1\"><mergeCell ref=\"B2:C2\"/></mergeCells>";
    // The name cell_0 is the starting point of the layout: XlLayoutFirstPage is given it as the
    // label to repeat, and the copies are named cell_1, cell_2 and so on.
    book.DefinedNames = "<definedName name=\"cell_0\">'Лист1'!$B$2:$C$3</definedName>";
    book.Picture = true;
    return OoxmlFixture::WriteXlsx(path, book);
}

// Five rows for a page of four labels: two pages, the last three labels emptied.
const QStringList kPrintTable = { "Товар\tцена", "Хлеб\t1,20", "Молоко\t0,90", "Сыр\t5,40", "Чай\t2,10", "Соль\t0,35" };

// The layout steps of the print job, as it runs them on a sheet.
struct TLayout
{
    // Filled in by XlLayoutFirstPage through a reference; the page count and the later steps
    // depend on it, so that call has to come first.
    int PerPage = 0;
    int Pages = 0;
    QStringList Steps;
};

TLayout LayOut(const TXlSheet &sheet)
{
    TLayout layout;
    // Consecutive reports of one step are folded into a single entry. The test can then compare
    // the order of the steps without depending on how often each one reports its progress.
    const TXlProgress progress = [&layout](const QString &step, int, int) {
        if (layout.Steps.isEmpty() || layout.Steps.last() != step)
            layout.Steps.append(step);
    };
    const TCellRange label = *TCellRange::Parse("B2:C3");
    const TCellRange across = *TCellRange::Parse("$A$1:$H$1");
    const TCellRange down = *TCellRange::Parse("$A$1:$A$8");
    // With a gap of one column the labels take B:C and E:F; a third would need H:I, but the page
    // ends at H. Downwards they take rows 2-3 and 5-6, and a third would need row 9 where the page
    // ends at 8. Hence two each way, four to a page.
    const int labelsAcross = XlLabelsAcross(label, across, 1);
    const int labelsDown = XlLabelsDown(label, down, 1);
    EXPECT_EQ(labelsAcross, 2);
    EXPECT_EQ(labelsDown, 2);
    EXPECT_TRUE(XlLayoutFirstPage(sheet, "cell_0", labelsAcross, progress, layout.PerPage, 1, labelsDown, 1));
    // TableRowCount leaves out the header line, so the table has 5 rows, and 5 / 4 + 1 = 2 pages
    // in whole-number division.
    layout.Pages = TableRowCount(kPrintTable) / layout.PerPage + 1;
    EXPECT_TRUE(XlAddPages(sheet, across, down, progress, layout.Pages));
    // The order matters from here: the pages must exist before their labels can be named, the
    // filling works on named labels, and the pictures are cleared last, from the labels that got
    // no row.
    XlNamePageLabels(sheet, "cell_0", layout.Pages, progress, layout.PerPage, 1, labelsDown, 1, labelsAcross);
    XlFillLabels(sheet, kPrintTable, layout.Pages, false, "ООО Ромашка", progress, layout.PerPage);
    XlClearShapesFromLabels(sheet, kPrintTable, layout.Pages, progress, layout.PerPage);
    XlSetHeaderFooter(sheet, 0, "ООО Ромашка");
    XlSetHeaderFooter(sheet, 5, "&P");
    return layout;
}

// Where each label lands: across first, then down, page after page.
const char *const kLabelPlaces[] = { "B2:C3", "E2:F3", "B5:C6", "E5:F6", "B9:C10", "E9:F10", "B12:C13", "E12:F13" };

TEST(LibExcel30032011File, TheLabelIsLaidOutFilledAndEmptiedOnAWorkbookFile)
{
    const QString path = TestHomePath("labels.xlsx");
    ASSERT_TRUE(WriteLabelTemplate(path));
    TXlsxWorkbook book;
    ASSERT_TRUE(book.Open(path));
    // The sheet is addressed by its workbook and a zero-based index. With the file pointer set and
    // the office document left empty, the layout works on the file.
    const TXlSheet sheet { TXlWorkbook { &book, {} }, 0 };
    const TLayout layout = LayOut(sheet);
    EXPECT_EQ(layout.PerPage, 4);
    EXPECT_EQ(layout.Pages, 2);
    EXPECT_EQ(layout.Steps,
              QStringList({ "create_Page_range", "Set_numeraciay_on_first_Page", "Add_Pages", "Set_numeraciay_on_Page",
                            "Set_Text_all_ranges", "Clear_Shapes_From_Ranges" }));
    ASSERT_TRUE(book.Save(path));

    TXlsxWorkbook result;
    ASSERT_TRUE(result.Open(path));
    TXlsxSheet &page = *result.Sheet(0);
    for (int label = 0; label < 8; ++label) {
        int index = -1;
        TCellRange range;
        ASSERT_TRUE(result.DefinedNameRange(QStringLiteral("cell_%1").arg(label), &index, &range)) << label;
        EXPECT_EQ(range.ToString(), kLabelPlaces[label]) << label;
        if (label < 5) {
            EXPECT_EQ(page.CellText(range.Top, range.Left), kPrintTable[label + 1].section('\t', 0, 0)) << label;
            // The second cell of the template held the price marker and the firm marker with a
            // space between them, so label 0 reads "1,20 ООО Ромашка".
            EXPECT_EQ(page.CellText(range.Top + 1, range.Left),
                      kPrintTable[label + 1].section('\t', 1, 1) + " ООО Ромашка")
                << label;
            // Copying a label has to carry its merged first row along, for instance E2:F2 for
            // label 1. Emptying a label takes the merge away again, as the other branch checks.
            EXPECT_TRUE(page.Merges().contains(TCellRange { range.Top, range.Left, range.Top, range.Right })) << label;
        } else {
            EXPECT_EQ(page.CellText(range.Top, range.Left), "") << label;
            EXPECT_EQ(page.CellText(range.Top + 1, range.Left), "") << label;
            EXPECT_FALSE(page.Merges().contains(TCellRange { range.Top, range.Left, range.Top, range.Right })) << label;
        }
    }
    int index = -1;
    TCellRange pageRange;
    ASSERT_TRUE(result.DefinedNameRange("page_1", &index, &pageRange));
    // A page repeats after seven rows: page_1 starts at row 8, which moves the first label from B2
    // to B9.
    EXPECT_EQ(pageRange.ToString(), "A8:G14");
    // A picture for each filled label; the emptied ones lost theirs.
    EXPECT_EQ(page.Anchors().size(), 5);
    EXPECT_EQ(page.HeaderFooterSection(0), "ООО Ромашка");
    EXPECT_EQ(page.HeaderFooterSection(5), "&P");
}

TEST(LibExcel30032011File, TheSixLabelPropertiesAreAddedToAWorkbookWithoutAny)
{
    const QString path = TestHomePath("properties.xlsx");
    ASSERT_TRUE(WriteLabelTemplate(path));
    TXlsxWorkbook book;
    ASSERT_TRUE(book.Open(path));
    const TXlWorkbook workbook { &book, {} };
    EXPECT_FALSE(XlHasDocProperty(workbook, "cell_left"));
    // A missing property reads as 0, the same as a stored 0; XlHasDocProperty is what tells the
    // two apart.
    EXPECT_EQ(XlGetDocProperty(workbook, "cell_left"), 0);
    // The arguments are left, top, width, height, then the horizontal and vertical gaps. The mixed
    // values make a swapped pair show up in the checks below.
    ASSERT_TRUE(XlWriteLabelProperties(workbook, 3, 4, 2, 5, 1, 2));
    // Property names are looked up without regard to case.
    EXPECT_TRUE(XlHasDocProperty(workbook, "CELL_LEFT"));
    EXPECT_EQ(XlGetDocProperty(workbook, "cell_delta_ver"), 2);
    XlDefineLabelRange(workbook, TXlSheet { workbook, 0 });
    int sheet = -1;
    TCellRange range;
    ASSERT_TRUE(book.DefinedNameRange("cell_0", &sheet, &range));
    // Column 3 with a width of 2 gives C to D, and row 4 with a height of 5 gives rows 4 to 8. The
    // call moves cell_0 away from the template's B2:C3.
    EXPECT_EQ(range.ToString(), "C4:D8");
    EXPECT_FALSE(XlNameRange(TXlSheet { workbook, 0 }, "not an address", "x"));
}

// The dialog instance of the template editor: one office for the tests below.
class LibExcel30032011Test : public testing::Test
{
protected:
    // Starting an office is slow, so one session serves the suite. A failure here is fatal,
    // because the tests below depend on it.
    static void SetUpTestSuite() { ASSERT_TRUE(XlStartSession()); }
    static void TearDownTestSuite()
    {
        // The session must end before the process check. A process still naming the profile folder
        // afterwards would mean the office outlived its session.
        XlEndSession();
        EXPECT_TRUE(ProcessesNaming(OfficeRoot()).isEmpty());
    }

    void SetUp() override
    {
        // The folder carries the name of the running test, so files such as book.xlsx from one
        // test can't be mistaken for those of another.
        Folder = TestHomePath(QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name()));
        QDir().mkpath(Folder);
        // Stops a test at once if an earlier one left the session dead, instead of letting each
        // later call fail for an unrelated reason.
        ASSERT_TRUE(XlCheckResponsive());
    }
    void TearDown() override { XlCloseWorkbooks(); }

    QString Path(const QString &name) const { return Folder + '/' + name; }

    QString Folder;
};

TEST_F(LibExcel30032011Test, WorkbooksAreMadeSavedOpenedAndClosed)
{
    EXPECT_FALSE(XlHasWorkbooks());
    EXPECT_TRUE(XlWorkbookName().isEmpty());
    // Saving to the own file needs a file: a new workbook has a name but no path, so it fails
    // until XlSaveAs has given it one.
    EXPECT_FALSE(XlSaveToOwnFile()) << "no file yet";
    ASSERT_TRUE(XlNewWorkbook());
    EXPECT_TRUE(XlHasWorkbooks());
    EXPECT_FALSE(XlWorkbookName().isEmpty());
    EXPECT_TRUE(XlIsSaved());
    SetCell("A1", "<Товар>");
    // A single cell edit is enough to clear the saved state, and both ways of saving have to set
    // it again.
    EXPECT_FALSE(XlIsSaved());
    ASSERT_TRUE(XlSaveAs(Path("book.xlsx")));
    EXPECT_EQ(XlWorkbookName(), "book.xlsx");
    EXPECT_TRUE(XlIsSaved());
    SetCell("A2", "12");
    EXPECT_TRUE(XlSaveToOwnFile());
    EXPECT_TRUE(XlCloseWorkbookUnsaved());
    EXPECT_FALSE(XlHasWorkbooks());
    ASSERT_TRUE(XlOpenWorkbook(Path("book.xlsx")));
    // Finding 12 in A2 shows that XlSaveToOwnFile wrote the second edit to the file, since the
    // workbook was closed without saving before it was opened again.
    EXPECT_EQ(XlRangeText(Cells("A1:A2")), "<Товар>12");
    EXPECT_FALSE(XlOpenWorkbook(Path("missing.xlsx")));
    EXPECT_TRUE(XlCloseWorkbooks());
    EXPECT_FALSE(XlHasWorkbooks());
}

TEST_F(LibExcel30032011Test, AskingToSaveChangesAnswersAsTheUserChose)
{
    TScriptedMessageBoxes boxes;
    TScriptedOpenFileDialog files;
    TFileDialogRequest saveDialog;
    saveDialog.Filters = QStringList { "Книга (*.xlsx)" };
    ASSERT_TRUE(XlNewWorkbook());
    // 0 means that no question was needed, which differs from each of the three button answers.
    EXPECT_EQ(XlAskSaveChanges(nullptr, saveDialog), 0) << "nothing changed";
    EXPECT_TRUE(boxes.Shown.isEmpty());

    SetCell("B2", "changed");
    // The order of the cases matters. Cancel and No leave the workbook changed, so the next round
    // asks again; Yes saves it, after which the question would no longer appear.
    struct Case
    {
        int button;
        int answer;
    } cases[] = { { IdCancel, 2 }, { IdNo, 7 }, { IdYes, 6 } };
    files.Answers = QStringList { Path("asked.xlsx") };
    for (const Case &c : cases) {
        boxes.Answers = { c.button };
        EXPECT_EQ(XlAskSaveChanges(nullptr, saveDialog), c.answer) << c.button;
    }
    ASSERT_EQ(boxes.Shown.size(), 3);
    EXPECT_EQ(boxes.Shown[0].Caption, "Внимание, документ был изменен!");
    EXPECT_EQ(boxes.Shown[0].Text, "Сохранить и закрыть?");
    EXPECT_EQ(boxes.Shown[0].Flags & MbButtonsMask, MbYesNoCancel);
    // Three questions but one file dialog: only Yes goes on to ask for a file name, and the dialog
    // opens in the personal folder.
    ASSERT_EQ(files.Asked.size(), 1);
    EXPECT_TRUE(files.WasSave[0]);
    EXPECT_EQ(files.Asked[0].StartFolder, PersonalFolder());
    EXPECT_TRUE(QFile::exists(Path("asked.xlsx")));
    EXPECT_TRUE(XlIsSaved());

    // Closing with the question: No closes without saving.
    SetCell("B3", "dropped");
    // The workbook has a file by now, but the edit to B3 makes it count as changed again, so the
    // question comes up once more.
    boxes.Answers = { IdNo };
    XlCloseWithAsk(nullptr, saveDialog, Folder);
    EXPECT_FALSE(XlHasWorkbooks());
}

TEST_F(LibExcel30032011Test, TheCursorWrapsOverTheLabelAndVisitsEachMergedAreaOnce)
{
    ASSERT_TRUE(XlNewWorkbook());
    // The label B2:D3: B2:C2 and B3:D3 merged, D2 alone.
    uno::Reference<util::XMergeable>(Cells("B2:C2"), uno::UNO_QUERY_THROW)->merge(true);
    uno::Reference<util::XMergeable>(Cells("B3:D3"), uno::UNO_QUERY_THROW)->merge(true);
    const uno::Reference<table::XCellRange> label = Cells("B2:D3");
    Select("D3");
    // Positions count from one, row by row, with covered cells included: B2 is 1, C2 is 2, D2 is 3
    // and B3 is 4.
    EXPECT_EQ(XlIndexOfSelection(label), 4) << "the merged cell counts as its area, which starts at B3";
    Select("A1");
    // 0 says that the selection lies outside the label.
    EXPECT_EQ(XlIndexOfSelection(label), 0);

    Select("B3");
    ASSERT_TRUE(XlNextCell(label));
    EXPECT_EQ(SelectionAddress(), "B2:C2") << "past the last cell to the first";
    ASSERT_TRUE(XlNextCell(label));
    EXPECT_EQ(SelectionAddress(), "D2");
    ASSERT_TRUE(XlPrevCell(label));
    EXPECT_EQ(SelectionAddress(), "B2:C2");
    ASSERT_TRUE(XlPrevCell(label));
    EXPECT_EQ(SelectionAddress(), "B3:D3") << "before the first cell to the last";

    // XlNextField moves between merged areas only. D2 is not merged, so it serves as a starting
    // point here but is never a stop, unlike with XlNextCell.
    Select("D2");
    ASSERT_TRUE(XlNextField(label));
    EXPECT_EQ(SelectionAddress(), "B3:D3");
    ASSERT_TRUE(XlNextField(label));
    EXPECT_EQ(SelectionAddress(), "B2:C2") << "after the last merged area, the first again";
    ASSERT_TRUE(XlNextField(label));
    EXPECT_EQ(SelectionAddress(), "B3:D3");
    // An empty range reference answers false.
    EXPECT_FALSE(XlNextCell(uno::Reference<table::XCellRange>()));
}

TEST_F(LibExcel30032011Test, RangeReadersJoinTheCellsInTheirOrder)
{
    ASSERT_TRUE(XlNewWorkbook());
    SetCell("A1", "<a>");
    SetCell("B1", "<b>");
    // A formula cell tells the two readers apart: XlRangeText gives its result, 2, and
    // XlRangeFormulaText gives the formula, =1+1.
    SetCell("A2", "=1+1");
    SetCell("B2", "<d>");
    // This reader goes row by row, A1, B1, A2, B2, with nothing put between the cells.
    EXPECT_EQ(XlRangeText(Cells("A1:B2")), "<a><b>2<d>");
    EXPECT_EQ(XlRangeFormulaText(Cells("A1:B2")), "<a>=1+1<b><d>") << "column by column";
    TScriptedMessageBoxes boxes;
    EXPECT_EQ(XlRangeFormulaText(Cells("B2")), "<d>") << "one cell is read as that cell";
    EXPECT_TRUE(boxes.Shown.isEmpty());
    EXPECT_TRUE(XlRangeReadable(Cells("A1:B2")));
    EXPECT_FALSE(XlRangeReadable(uno::Reference<table::XCellRange>()));

    // Reading a missing range reports itself in a message box and gives an empty text.
    // XlRangeReadable answers the same question silently, which is why only one box is counted
    // here.
    EXPECT_EQ(XlRangeText(uno::Reference<table::XCellRange>()), "");
    ASSERT_EQ(boxes.Shown.size(), 1);
    EXPECT_EQ(boxes.Shown[0].Caption, "GetTextFromRange-1");
    // An empty text can also come from empty cells, so the flag is what tells a failed read from
    // an empty range. It is preset to the opposite of the failing answer.
    bool read = true;
    EXPECT_EQ(XlRangeFormulaText(Cells("A1:B2"), &read), "<a>=1+1<b><d>");
    EXPECT_TRUE(read);
    EXPECT_EQ(XlRangeFormulaText(uno::Reference<table::XCellRange>(), &read), "");
    EXPECT_FALSE(read);
    EXPECT_EQ(boxes.Shown.size(), 2);
}

TEST_F(LibExcel30032011Test, TheEditorsCellsAreMergedWrittenFramedAndCleared)
{
    ASSERT_TRUE(XlNewWorkbook());
    Select("B2:C2");
    ASSERT_TRUE(XlMergeSelection(true));
    // C2 is covered by the merge of B2:C2. The selection still reports C2, but a formula set there
    // lands in B2, the cell that holds the content of the merged area.
    Select("C2");
    EXPECT_EQ(SelectionAddress(), "C2");
    ASSERT_TRUE(XlSetSelectionFormula("<Цена>"));
    EXPECT_EQ(XlGetSelectionFormula(), "<Цена>");
    EXPECT_EQ(XlRangeText(Cells("B2")), "<Цена>");
    EXPECT_TRUE(XlFrameRange(Cells("B2:C3")));
    ASSERT_TRUE(XlClearSheet(XlCurrentSheet()));
    EXPECT_EQ(XlRangeText(Cells("B2:C3")), "");
    // A default-made TXlSheet stands for no sheet, and clearing it fails without touching the open
    // workbook.
    EXPECT_FALSE(XlClearSheet(TXlSheet()));
}

TEST_F(LibExcel30032011Test, ThePageSetUpOfASheetReadsBackAsSet)
{
    ASSERT_TRUE(XlNewWorkbook());
    const TXlSheet sheet = XlCurrentSheet();
    ASSERT_TRUE(XlSetLandscape(sheet));
    EXPECT_TRUE(XlIsLandscape(sheet));
    EXPECT_FALSE(XlIsPortrait(sheet));
    ASSERT_TRUE(XlSetPortrait(sheet));
    EXPECT_TRUE(XlIsPortrait(sheet));
    // The width and the height are read back as exactly the numbers set, so the conversion to the
    // office's units and back must not lose anything for these values.
    ASSERT_TRUE(XlSetStandardWidth(sheet, 3));
    EXPECT_EQ(XlGetStandardWidth(sheet), 3);
    ASSERT_TRUE(XlSetRowHeight(sheet, 20));
    EXPECT_EQ(XlGetRowHeight(sheet), 20);
    XlSetGridlines(false);
    EXPECT_FALSE(XlGetGridlines());
    XlSetGridlines(true);
    EXPECT_TRUE(XlGetGridlines());
    // -1 marks a missing sheet, since it can't be a real height.
    EXPECT_EQ(XlGetRowHeight(TXlSheet()), -1);
    EXPECT_FALSE(XlIsLandscape(TXlSheet()));
}

TEST_F(LibExcel30032011Test, TheLabelIsLaidOutInAWorkbookOfOurOffice)
{
    ASSERT_TRUE(WriteLabelTemplate(Path("labels.xlsx")));
    ASSERT_TRUE(XlOpenWorkbook(Path("labels.xlsx")));
    const TXlWorkbook workbook = XlCurrentWorkbook();
    EXPECT_FALSE(XlHasDocProperty(workbook, "cell_delta_hor"));
    // These six values describe the template's own geometry, with the label at B2, two columns by
    // two rows, and a gap of one each way.
    ASSERT_TRUE(XlWriteLabelProperties(workbook, 2, 2, 2, 2, 1, 1));
    EXPECT_EQ(XlGetDocProperty(workbook, "CELL_DELTA_HOR"), 1);
    const TLayout layout = LayOut(XlCurrentSheet());
    EXPECT_EQ(layout.PerPage, 4);
    for (int label = 0; label < 8; ++label) {
        const uno::Reference<table::XCellRange> range = XlNamedRange(QStringLiteral("cell_%1").arg(label));
        ASSERT_TRUE(range.is()) << label;
        // UNO counts rows and columns from zero and TCellRange from one, hence the + 1 on each
        // part below. TCellRange takes top, left, bottom, right.
        const table::CellRangeAddress address =
            uno::Reference<sheet::XCellRangeAddressable>(range, uno::UNO_QUERY_THROW)->getRangeAddress();
        EXPECT_EQ(
            (TCellRange { address.StartRow + 1, address.StartColumn + 1, address.EndRow + 1, address.EndColumn + 1 })
                .ToString(),
            kLabelPlaces[label])
            << label;
        // XlRangeText joins the two filled cells without a separator, so label 0 reads "Хлеб1,20
        // ООО Ромашка". The emptied labels read as an empty text.
        const QString expected = label < 5
            ? kPrintTable[label + 1].section('\t', 0, 0) + kPrintTable[label + 1].section('\t', 1, 1) + " ООО Ромашка"
            : QString();
        EXPECT_EQ(XlRangeText(range), expected) << label;
    }
}

TEST_F(LibExcel30032011Test, TheEndOfTheSessionLeavesNoOfficeAndNothingAnswers)
{
    // Ending the session in mid-suite is deliberate: the calls after it must fail cleanly and must
    // not bring up a new office on their own.
    XlEndSession();
    EXPECT_TRUE(ProcessesNaming(OfficeRoot()).isEmpty());
    TScriptedMessageBoxes boxes;
    EXPECT_FALSE(XlCheckResponsive());
    ASSERT_EQ(boxes.Shown.size(), 1);
    EXPECT_EQ(boxes.Shown[0].Caption, "Error MS Excel!");
    EXPECT_FALSE(XlNewWorkbook());
    EXPECT_FALSE(XlHasWorkbooks());
    // A second end finds no session and says so.
    EXPECT_FALSE(XlEndSession());
    // The session is shared, so it has to be running again before the next test's SetUp and the
    // suite's TearDown.
    ASSERT_TRUE(XlStartSession());
}

TEST(LibExcel30032011Import, AddressesShiftByColumnLettersAndRowNumbers)
{
    // Only the shifted part comes back: the column letters here, the row digits in
    // XlImportShiftRow. Dollars and the case of the letters are dropped, and ZZ + 1 grows to three
    // letters.
    EXPECT_EQ(XlImportShiftColumn("$Z$5", 1), "AA");
    EXPECT_EQ(XlImportShiftColumn("b12", 2), "D");
    EXPECT_EQ(XlImportShiftColumn("ZZ1", 1), "AAA");
    EXPECT_EQ(XlImportShiftRow("$B$12", 3), "15");
    EXPECT_TRUE(XlImportNoSheet()) << "no import workbook: no sheet";
    EXPECT_EQ(XlImportCellValue("A1"), "");
}

TEST(LibExcel30032011Import, CellsReadAsTheirValuesInTheLocalesFormABlockAtATime)
{
    // The import writes values in the form of the default locale, so it is fixed to Russian for
    // the decimal comma and the dd.MM.yyyy dates expected below.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    ASSERT_TRUE(ExcelStart());
    ASSERT_TRUE(ExcelAddWorkbook());
    const uno::Reference<lang::XComponent> workbook = ExcelActiveWorkbookObject();
    XlImportUseWorkbook(ExcelApplication(), workbook);
    // The list holds one row of five cells. 46082 is a plain number until C1 gets a date format,
    // while 2001 keeps its number format and must not turn into a date.
    ASSERT_TRUE(ExcelSetRange(1, "A1:E1", QVariantList { QVariantList { "Хлеб", 12.5, 46082, 2001, 1234.5 } }));
    const uno::Reference<container::XIndexAccess> sheets(
        uno::Reference<sheet::XSpreadsheetDocument>(workbook, uno::UNO_QUERY_THROW)->getSheets(), uno::UNO_QUERY_THROW);
    const uno::Reference<sheet::XSpreadsheet> sheet(sheets->getByIndex(0), uno::UNO_QUERY_THROW);
    const auto cell = [&](const char *address) {
        return sheet->getCellRangeByName(rtl::OUString::createFromAscii(address))->getCellByPosition(0, 0);
    };
    // C1 shows as a date, C2 as a date with its time; B2 and D2 are formulas, A2 is empty.
    const uno::Reference<util::XNumberFormatTypes> types(
        uno::Reference<util::XNumberFormatsSupplier>(workbook, uno::UNO_QUERY_THROW)->getNumberFormats(),
        uno::UNO_QUERY_THROW);
    const lang::Locale locale("ru", "RU", "");
    PropertiesOf(cell("C1"))
        ->setPropertyValue("NumberFormat", uno::Any(types->getStandardFormat(util::NumberFormat::DATE, locale)));
    // Dates are stored as day numbers with the time as a fraction of a day, so .75 is 18:00.
    cell("C2")->setValue(46082.75);
    PropertiesOf(cell("C2"))
        ->setPropertyValue("NumberFormat", uno::Any(types->getStandardFormat(util::NumberFormat::DATETIME, locale)));
    cell("B2")->setFormula("=B1*2");
    cell("D2")->setFormula("=A1&\"!\"");

    // The size is given as rows, then columns, and the outer list of the result holds the rows.
    // Empty A2 comes back as an empty text, so the columns after it keep their places.
    const std::optional<QList<QStringList>> block = XlImportBlockValues("$A$1", 2, 4);
    ASSERT_TRUE(block);
    EXPECT_EQ(
        *block,
        (QList<QStringList> { { "Хлеб", "12,5", "01.03.2026", "2001" }, { "", "25", "01.03.2026 18:00", "Хлеб!" } }));
    // No group separators: numbers read back as numbers.
    EXPECT_EQ(XlImportCellValue("E1"), "1234,5");
    EXPECT_EQ(XlImportCellValue("B1"), "12,5");
    EXPECT_EQ(XlImportCellValue("$C$1"), "01.03.2026");
    EXPECT_EQ(XlImportCellValue("A2"), "");
    // A block past the sheet's last column is no block.
    EXPECT_FALSE(XlImportBlockValues("AMJ1", 1, 2));

    // The import reader lets go of the workbook before the office quits, so that it keeps no
    // reference into a closed document.
    XlImportUseWorkbook(nullptr, {});
    ExcelQuit();
    QLocale::setDefault(QLocale::system());
}

TEST(LibExcel30032011Import, ListFilesAddsTheMatchingNamesInNameOrder)
{
    const QString folder = TestHomePath("list");
    QDir().mkpath(folder);
    // The files are made out of name order and in mixed case, so that both the sorting and the
    // matching are put to the test.
    for (const char *name : { "b.xls", "A.XLS", "c.xlsx", "d.txt" }) {
        QFile file(folder + '/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList list { "kept" };
    // With false the names are added after what the list already holds. A.XLS matches *.xls in
    // spite of its case, and c.xlsx doesn't match at all.
    EXPECT_TRUE(ListFiles(folder + "/*.xls", &list, false));
    EXPECT_EQ(list, QStringList({ "kept", "A.XLS", "b.xls" }));
    EXPECT_TRUE(ListFiles(folder + "/*.xls*", &list, true));
    EXPECT_EQ(list, QStringList({ "A.XLS", "b.xls", "c.xlsx" }));
    // No match answers false, yet the list has still been emptied as the last argument asks.
    EXPECT_FALSE(ListFiles(folder + "/*.doc", &list, true));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(ListFiles(folder + "/*.xls", nullptr, true));
}

} // namespace
