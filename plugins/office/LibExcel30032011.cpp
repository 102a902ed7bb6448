// The spreadsheet layer of the plug-in over our own office and over workbook files.
#include "plugins/office/LibExcel30032011.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibPluginWindow.h"
#include "foundation/LibTextiStrok.h"
#include "platform/PathTools.h"
#include "platform/office/OfficeSession.h"
#include "platform/office/UnoValues.h"
#include "platform/office/XlsxPageLayout.h"
#include "plugins/office/LibAddressExcel.h"
#include "plugins/office/LibTableInStrings.h"

#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyAttribute.hpp>
#include <com/sun/star/beans/XPropertyContainer.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/document/XDocumentPropertiesSupplier.hpp>
#include <com/sun/star/drawing/XShapes.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellAddressable.hpp>
#include <com/sun/star/sheet/XCellFormatRangesSupplier.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangeFormula.hpp>
#include <com/sun/star/sheet/XCellRangeMovement.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XCellRangeReferrer.hpp>
#include <com/sun/star/sheet/XHeaderFooterContent.hpp>
#include <com/sun/star/sheet/XNamedRanges.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSheetCellRange.hpp>
#include <com/sun/star/sheet/XSheetOperation.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>
#include <com/sun/star/table/CellAddress.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/CellVertJustify2.hpp>
#include <com/sun/star/table/TableBorder2.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/text/WritingMode2.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/util/NumberFormat.hpp>
#include <com/sun/star/util/XMergeable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/util/XReplaceable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <vector>

using namespace com::sun::star;

namespace {

// The dialog instance and its workbook.
std::unique_ptr<TOfficeSession> gApplication;
// The workbook the dialog functions act on. The user may have closed it meanwhile, so they take it
// through Workbook(), which checks it against the open documents.
uno::Reference<lang::XComponent> gWorkbook;
// Set by XlNewWorkbook and cleared by a successful save. With the flag below it tells three states
// apart: new, tied to a file, or no workbook held; both are not true at once.
bool gNewFlag = false;
bool gFileFlag = false;
// The path XlSaveToOwnFile writes to; empty for a new workbook.
QString gFileName;
bool gVisible = false;
// The cursor over the label's cells, from 1, and the merged areas visited.
int gCursorIndex = 0;
// Texts made by AddressText, counted from 0 unlike the cursor. MoveCursor adds an area when the
// field step selects it and empties the list when a round is over.
QStringList gVisitedAreas;

// The workbook import's instance.
TOfficeSession *gImportOffice = nullptr;
// Set together with the office pointer by XlImportUseWorkbook. The pointer does not own the
// office, so both must be reset before that office is destroyed.
uno::Reference<lang::XComponent> gImportWorkbook;

// Widths: a character of the standard font is 7 pixels, a column has 5 more (96 dpi).
constexpr double kCharacterPixels = 7;
constexpr double kColumnPaddingPixels = 5;

// Gives the running session or throws, so code behind it needs no null check. An office that has
// ended since its start counts as none.
TOfficeSession &Application()
{
    if (!gApplication || !gApplication->IsRunning())
        throw uno::RuntimeException("no spreadsheet");
    return *gApplication;
}

// Asks the office anew on each call, so workbooks closed in the meantime are gone from the list.
// Documents of other kinds are left out.
QList<uno::Reference<lang::XComponent>> Workbooks()
{
    QList<uno::Reference<lang::XComponent>> workbooks;
    for (const uno::Reference<lang::XComponent> &document : Application().Documents())
        if (TOfficeSession::DocumentKind(document) == TOfficeDocumentKind::Spreadsheet)
            workbooks.append(document);
    return workbooks;
}

// Without the second test a reference to a closed document would pass here and fail later, in the
// middle of some work.
uno::Reference<lang::XComponent> Workbook()
{
    if (!gWorkbook.is() || !Workbooks().contains(gWorkbook))
        throw uno::RuntimeException("no workbook");
    return gWorkbook;
}

// The range a routine was given; none is an error like any other.
const uno::Reference<table::XCellRange> &Given(const uno::Reference<table::XCellRange> &range)
{
    if (!range.is())
        throw uno::RuntimeException("no range");
    return range;
}

// The index counts from 0. An index past the last sheet, or a document that is no spreadsheet,
// throws.
uno::Reference<sheet::XSpreadsheet> SheetOf(const uno::Reference<lang::XComponent> &document, int index)
{
    const uno::Reference<container::XIndexAccess> sheets(
        uno::Reference<sheet::XSpreadsheetDocument>(document, uno::UNO_QUERY_THROW)->getSheets(), uno::UNO_QUERY_THROW);
    return uno::Reference<sheet::XSpreadsheet>(sheets->getByIndex(index), uno::UNO_QUERY_THROW);
}

// A workbook on file has no document, so routines written for the office alone end here with an
// exception.
uno::Reference<sheet::XSpreadsheet> OfficeSheet(const TXlSheet &sheet)
{
    if (!sheet.Workbook.Document.is())
        throw uno::RuntimeException("no workbook");
    return SheetOf(sheet.Workbook.Document, sheet.Index);
}

// Follows the File pointer without a check, so callers test it first.
TXlsxSheet &FileSheet(const TXlSheet &sheet)
{
    TXlsxSheet *fileSheet = sheet.Workbook.File->Sheet(sheet.Index);
    if (!fileSheet)
        throw uno::RuntimeException("no sheet");
    return *fileSheet;
}

// Rows and columns in the result count from 0, and both ends belong to the range. A null reference
// throws.
table::CellRangeAddress AddressOf(const uno::Reference<uno::XInterface> &range)
{
    return uno::Reference<sheet::XCellRangeAddressable>(range, uno::UNO_QUERY_THROW)->getRangeAddress();
}

// Goes from the office's count from 0 to the layout's count from 1: B3:D7 is columns 1 to 3 and
// rows 2 to 6 there, and Top 3, Left 2, Bottom 7, Right 4 here.
TCellRange BlockOf(const table::CellRangeAddress &address)
{
    return TCellRange { address.StartRow + 1, address.StartColumn + 1, address.EndRow + 1, address.EndColumn + 1 };
}

// The way back from BlockOf. Mind the order: the office takes column before row, while TCellRange
// is filled with row before column.
uno::Reference<table::XCellRange> OfficeRange(const uno::Reference<sheet::XSpreadsheet> &sheet, const TCellRange &range)
{
    return sheet->getCellRangeByPosition(range.Left - 1, range.Top - 1, range.Right - 1, range.Bottom - 1);
}

// These names belong to the whole document, so a label name exists once per workbook, not once per
// sheet.
uno::Reference<sheet::XNamedRanges> NamedRangesOf(const uno::Reference<lang::XComponent> &document)
{
    return uno::Reference<sheet::XNamedRanges>(PropertiesOf(document)->getPropertyValue("NamedRanges"),
                                               uno::UNO_QUERY_THROW);
}

// The page style a sheet prints with.
uno::Reference<beans::XPropertySet> PageStyleOf(const TXlSheet &sheet)
{
    // The sheet holds just the name of its style; the style belongs to the document. Sheets that
    // share one change together when its size, orientation or header is set.
    const rtl::OUString name = PropertiesOf(OfficeSheet(sheet))->getPropertyValue("PageStyle").get<rtl::OUString>();
    const uno::Reference<container::XNameAccess> families =
        uno::Reference<style::XStyleFamiliesSupplier>(sheet.Workbook.Document, uno::UNO_QUERY_THROW)
            ->getStyleFamilies();
    const uno::Reference<container::XNameAccess> styles(families->getByName("PageStyles"), uno::UNO_QUERY_THROW);
    return uno::Reference<beans::XPropertySet>(styles->getByName(name), uno::UNO_QUERY_THROW);
}

void ShowError(const QString &text, const QString &caption)
{
    ShowMessageBox(PluginOwnerWindow(), text, caption, MbOk);
}

// What the label layout needs of a sheet, on a workbook file or in our office.
class TSheetWork
{
public:
    // Needed because WorkOn hands out both implementations through a pointer to this base.
    virtual ~TSheetWork() = default;
    // Throws when the workbook has no such name.
    virtual TCellRange NamedRange(const QString &name) = 0;
    virtual void Name(const QString &name, const TCellRange &range) = 0;
    // Copies the source again and again over the destination, which starts at the
    // source's top-left cell, as the spreadsheet's auto-fill copies a block.
    virtual bool Fill(const TCellRange &source, const TCellRange &destination) = 0;
    virtual void Replace(const TCellRange &range, const QList<TTextReplacement> &replacements) = 0;
    virtual void Clear(const TCellRange &range) = 0;
    // The cell a shape starts in decides; a shape reaching into the range from outside stays.
    virtual void DeleteShapesStartingIn(const TCellRange &range) = 0;
};

// Passes the layout's requests to the workbook file. It keeps references into that file and must
// not outlive it; the routines below create one per call and drop it on return.
class TFileSheetWork : public TSheetWork
{
public:
    explicit TFileSheetWork(const TXlSheet &sheet)
        : FBook(*sheet.Workbook.File)
        , FIndex(sheet.Index)
        , FSheet(FileSheet(sheet))
    {
    }

    TCellRange NamedRange(const QString &name) override
    {
        int sheet = -1;
        TCellRange range;
        if (!FBook.DefinedNameRange(name, &sheet, &range))
            throw uno::RuntimeException("no such name");
        return range;
    }
    void Name(const QString &name, const TCellRange &range) override { FBook.SetDefinedName(name, FIndex, range); }
    bool Fill(const TCellRange &source, const TCellRange &destination) override
    {
        return FSheet.FillBlock(source, destination);
    }
    void Replace(const TCellRange &range, const QList<TTextReplacement> &replacements) override
    {
        FSheet.ReplaceText(range, replacements);
    }
    void Clear(const TCellRange &range) override { FSheet.ClearRange(range); }
    void DeleteShapesStartingIn(const TCellRange &range) override { FSheet.DeleteAnchorsStartingIn(range); }

private:
    TXlsxWorkbook &FBook;
    int FIndex;
    TXlsxSheet &FSheet;
};

// Empties a range in our office and resets merging, alignment, fill and lines. Number formats and
// fonts are not touched.
void ClearOfficeRange(const uno::Reference<table::XCellRange> &range)
{
    // Deletes the four kinds of content named and no others, so notes stay.
    uno::Reference<sheet::XSheetOperation>(range, uno::UNO_QUERY_THROW)
        ->clearContents(sheet::CellFlags::VALUE | sheet::CellFlags::DATETIME | sheet::CellFlags::STRING |
                        sheet::CellFlags::FORMULA);
    uno::Reference<util::XMergeable>(range, uno::UNO_QUERY_THROW)->merge(false);
    const uno::Reference<beans::XPropertySet> properties = PropertiesOf(range);
    properties->setPropertyValue("HoriJustify", uno::Any(table::CellHoriJustify_STANDARD));
    properties->setPropertyValue("VertJustify", uno::Any(table::CellVertJustify2::BOTTOM));
    properties->setPropertyValue("IsTextWrapped", uno::Any(false));
    properties->setPropertyValue("ShrinkToFit", uno::Any(false));
    properties->setPropertyValue("ParaIndent", uno::Any(sal_Int16(0)));
    properties->setPropertyValue("WritingMode", uno::Any(text::WritingMode2::PAGE));
    properties->setPropertyValue("CellBackColor", uno::Any(sal_Int32(-1)));
    properties->setPropertyValue("IsCellBackgroundTransparent", uno::Any(true));
    // A default line has no width, and the valid flags make the office apply it. Without them the
    // empty lines would be passed over and the old borders would stay.
    table::TableBorder2 borders;
    borders.IsTopLineValid = borders.IsBottomLineValid = borders.IsLeftLineValid = borders.IsRightLineValid = true;
    borders.IsHorizontalLineValid = borders.IsVerticalLineValid = true;
    properties->setPropertyValue("TableBorder2", uno::Any(borders));
    // The diagonals are not part of TableBorder2 and need empty lines of their own.
    properties->setPropertyValue("DiagonalTLBR2", uno::Any(table::BorderLine2()));
    properties->setPropertyValue("DiagonalBLTR2", uno::Any(table::BorderLine2()));
}

// The same work through calls to our office. It converts the layout's numbers from 1 into the
// office's from 0, and keeps the document because names belong to it rather than to the sheet.
class TOfficeSheetWork : public TSheetWork
{
public:
    explicit TOfficeSheetWork(const TXlSheet &sheet)
        : FDocument(sheet.Workbook.Document)
        , FIndex(sheet.Index)
        , FSheet(OfficeSheet(sheet))
    {
    }

    // A missing name makes getByName throw; a name that stands for something other than cells
    // gives no reference, and AddressOf throws.
    TCellRange NamedRange(const QString &name) override
    {
        const uno::Reference<sheet::XNamedRanges> names = NamedRangesOf(FDocument);
        const uno::Reference<sheet::XCellRangeReferrer> named(names->getByName(ToUno(name)), uno::UNO_QUERY_THROW);
        return BlockOf(AddressOf(named->getReferredCells()));
    }
    void Name(const QString &name, const TCellRange &range) override
    {
        const uno::Reference<sheet::XNamedRanges> names = NamedRangesOf(FDocument);
        // The word processor's naming replaces a name already there.
        if (names->hasByName(ToUno(name)))
            names->removeByName(ToUno(name));
        // AbsoluteName is the address with sheet and dollar signs, such as $Sheet1.$B$3:$D$7, so
        // the name keeps to its cells wherever it is used.
        const rtl::OUString content =
            PropertiesOf(OfficeRange(FSheet, range))->getPropertyValue("AbsoluteName").get<rtl::OUString>();
        names->addNewByName(ToUno(name), content, table::CellAddress(sal_Int16(FIndex), range.Left - 1, range.Top - 1),
                            0);
    }
    // Walks the destination in steps of the source's size: source B3:C5 and destination B3:C11
    // give tiles at rows 3, 6 and 9. The source needs at least one row and one column, or the
    // loops would not end.
    bool Fill(const TCellRange &source, const TCellRange &destination) override
    {
        const uno::Reference<sheet::XCellRangeMovement> movement(FSheet, uno::UNO_QUERY_THROW);
        for (int top = destination.Top; top <= destination.Bottom; top += source.Rows())
            for (int left = destination.Left; left <= destination.Right; left += source.Columns()) {
                // The first tile is the source itself and is not copied onto itself.
                if (top == source.Top && left == source.Left)
                    continue;
                // A last partial tile takes the part of the source that fits.
                const TCellRange part { source.Top, source.Left,
                                        source.Top + std::min(source.Rows(), destination.Bottom - top + 1) - 1,
                                        source.Left + std::min(source.Columns(), destination.Right - left + 1) - 1 };
                // With a 3-row source and a destination ending at row 10, the tile at row 9 takes
                // min(3, 10 − 9 + 1) = 2 rows.
                const table::CellRangeAddress from = AddressOf(OfficeRange(FSheet, part));
                movement->copyRange(table::CellAddress(sal_Int16(FIndex), left - 1, top - 1), from);
            }
        return true;
    }
    // The pairs run one after another over the whole range, so a value put in by an early pair can
    // be matched by a later one.
    void Replace(const TCellRange &range, const QList<TTextReplacement> &replacements) override
    {
        const uno::Reference<util::XReplaceable> replaceable(OfficeRange(FSheet, range), uno::UNO_QUERY_THROW);
        for (const TTextReplacement &replacement : replacements) {
            const uno::Reference<util::XReplaceDescriptor> descriptor = replaceable->createReplaceDescriptor();
            descriptor->setSearchString(ToUno(replacement.Find));
            descriptor->setReplaceString(ToUno(replacement.Value));
            const uno::Reference<beans::XPropertySet> options = PropertiesOf(descriptor);
            // Letter case is ignored, and with whole words off a marker is also found inside
            // longer text in a cell.
            options->setPropertyValue("SearchCaseSensitive", uno::Any(false));
            options->setPropertyValue("SearchWords", uno::Any(false));
            options->setPropertyValue("SearchByRow", uno::Any(true));
            // Off, so points or brackets in a column heading stand for themselves.
            options->setPropertyValue("SearchRegularExpression", uno::Any(false));
            replaceable->replaceAll(uno::Reference<util::XSearchDescriptor>(descriptor, uno::UNO_QUERY_THROW));
        }
    }
    void Clear(const TCellRange &range) override { ClearOfficeRange(OfficeRange(FSheet, range)); }
    void DeleteShapesStartingIn(const TCellRange &range) override
    {
        const uno::Reference<drawing::XShapes> shapes(TOfficeSession::DrawPage(FSheet), uno::UNO_QUERY_THROW);
        // Backwards, because removing a shape moves the later ones down by one index and a forward
        // loop would skip the next.
        for (sal_Int32 i = shapes->getCount() - 1; i >= 0; --i) {
            const uno::Reference<drawing::XShape> shape(shapes->getByIndex(i), uno::UNO_QUERY_THROW);
            // A shape anchored to the page reports the sheet instead of a cell; the query then
            // gives null and the shape is kept.
            const uno::Reference<table::XCell> cell(PropertiesOf(shape)->getPropertyValue("Anchor"), uno::UNO_QUERY);
            if (!cell.is())
                continue;
            const table::CellAddress address =
                uno::Reference<sheet::XCellAddressable>(cell, uno::UNO_QUERY_THROW)->getCellAddress();
            if (range.Contains(address.Row + 1, address.Column + 1))
                shapes->remove(shape);
        }
    }

private:
    uno::Reference<lang::XComponent> FDocument;
    int FIndex;
    uno::Reference<sheet::XSpreadsheet> FSheet;
};

// A set File decides for the file, even if the record also has a document. Both constructors look
// the sheet up and throw when it is not there.
std::unique_ptr<TSheetWork> WorkOn(const TXlSheet &sheet)
{
    if (sheet.Workbook.File)
        return std::make_unique<TFileSheetWork>(sheet);
    return std::make_unique<TOfficeSheetWork>(sheet);
}

// The layout, filling and clearing functions find labels by these names alone. Label 0 is the
// pattern; the others follow across, then down, then page by page, without gaps.
QString LabelName(int label)
{
    return QStringLiteral("cell_") + QString::number(label);
}

void Report(const TXlProgress &progress, const char *step, int maximum, int position)
{
    if (progress)
        progress(QString::fromLatin1(step), maximum, position);
}

TCellRange Moved(const TCellRange &range, int rows, int columns)
{
    return TCellRange { range.Top + rows, range.Left + columns, range.Bottom + rows, range.Right + columns };
}

// The selection of the dialog instance's workbook; a merged cell counts as its area.
uno::Reference<table::XCellRange> Selection()
{
    const uno::Reference<frame::XController> controller = TOfficeSession::ViewController(Workbook());
    const uno::Any selected =
        uno::Reference<view::XSelectionSupplier>(controller, uno::UNO_QUERY_THROW)->getSelection();
    uno::Reference<table::XCellRange> range(selected, uno::UNO_QUERY);
    // With several ranges selected the office returns a collection, and the first one counts. A
    // selected drawing holds no cell range and throws here.
    if (!range.is()) {
        const uno::Reference<container::XIndexAccess> ranges(selected, uno::UNO_QUERY_THROW);
        range.set(ranges->getByIndex(0), uno::UNO_QUERY_THROW);
    }
    const table::CellRangeAddress address = AddressOf(range);
    const uno::Reference<sheet::XSpreadsheet> sheet = SheetOf(Workbook(), address.Sheet);
    // The cursor starts on the range and grows to take in merged areas completely.
    const uno::Reference<sheet::XSheetCellCursor> cursor =
        sheet->createCursorByRange(uno::Reference<sheet::XSheetCellRange>(range, uno::UNO_QUERY_THROW));
    cursor->collapseToMergedArea();
    return uno::Reference<table::XCellRange>(cursor, uno::UNO_QUERY_THROW);
}

// The cell at a 1-based place of the range, its cells counted across, then down.
uno::Reference<table::XCellRange> CellAt(const uno::Reference<table::XCellRange> &range, int index)
{
    const table::CellRangeAddress address = AddressOf(range);
    const int columns = address.EndColumn - address.StartColumn + 1;
    // With 3 columns, place 5 gives column (5 − 1) mod 3 = 1 and row (5 − 1) / 3 = 1, counted from
    // 0: the second cell of the second row.
    return range->getCellRangeByPosition((index - 1) % columns, (index - 1) / columns, (index - 1) % columns,
                                         (index - 1) / columns);
}

// Cells covered by a merged area count too, since the cursor numbers plain cells.
int CellCount(const uno::Reference<table::XCellRange> &range)
{
    const table::CellRangeAddress address = AddressOf(range);
    return (address.EndColumn - address.StartColumn + 1) * (address.EndRow - address.StartRow + 1);
}

// The merged area a cell lies in; the cell alone when it is not merged.
table::CellRangeAddress MergedAreaOf(const uno::Reference<table::XCellRange> &cell)
{
    const table::CellRangeAddress address = AddressOf(cell);
    const uno::Reference<sheet::XSpreadsheet> sheet = SheetOf(Workbook(), address.Sheet);
    const uno::Reference<sheet::XSheetCellCursor> cursor =
        sheet->createCursorByRange(uno::Reference<sheet::XSheetCellRange>(cell, uno::UNO_QUERY_THROW));
    cursor->collapseToMergedArea();
    return AddressOf(cursor);
}

// Tests just the top-left cell of the second range, so an area that begins inside and ends outside
// counts as contained.
bool Contains(const table::CellRangeAddress &outer, const table::CellRangeAddress &cell)
{
    return cell.Sheet == outer.Sheet && cell.StartColumn >= outer.StartColumn && cell.StartColumn <= outer.EndColumn &&
        cell.StartRow >= outer.StartRow && cell.StartRow <= outer.EndRow;
}

// A key for an area, compared as text in MoveCursor and read back by ParseAddressText: C3:D3 on
// the first sheet is "0:2:2:3:2".
QString AddressText(const table::CellRangeAddress &address)
{
    return QStringLiteral("%1:%2:%3:%4:%5")
        .arg(address.Sheet)
        .arg(address.StartColumn)
        .arg(address.StartRow)
        .arg(address.EndColumn)
        .arg(address.EndRow);
}

std::optional<table::CellRangeAddress> ParseAddressText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 5)
        return std::nullopt;
    return table::CellRangeAddress(sal_Int16(parts[0].toInt()), parts[1].toInt(), parts[2].toInt(), parts[3].toInt(),
                                   parts[4].toInt());
}

bool Visited(const table::CellRangeAddress &area)
{
    for (const QString &text : gVisitedAreas) {
        const std::optional<table::CellRangeAddress> visited = ParseAddressText(text);
        if (visited && Contains(*visited, area))
            return true;
    }
    return false;
}

// Selects a cell as the spreadsheet does: a merged cell with its whole area.
void SelectCell(const uno::Reference<table::XCellRange> &cell)
{
    const table::CellRangeAddress area = MergedAreaOf(cell);
    const uno::Reference<table::XCellRange> range =
        SheetOf(Workbook(), area.Sheet)
            ->getCellRangeByPosition(area.StartColumn, area.StartRow, area.EndColumn, area.EndRow);
    TOfficeSession::Select(Workbook(), uno::Any(range));
}

// A merged cell gives its full width here, which lets MoveCursor step over it in one move.
int SelectionColumns()
{
    const table::CellRangeAddress address = AddressOf(Selection());
    return address.EndColumn - address.StartColumn + 1;
}

// Finds out whether the selection is still where the cursor left it. False after a click
// elsewhere, and for index 0, which means that no place is known.
bool CursorInSelection(const uno::Reference<table::XCellRange> &range)
{
    if (gCursorIndex < 1 || gCursorIndex > CellCount(range))
        return false;
    return Contains(AddressOf(Selection()), AddressOf(CellAt(range, gCursorIndex)));
}

enum class TMove { Previous, Next, NextField };

// Moves the selection one step and leaves gCursorIndex on the edge the next step starts from: the
// right column of a merged cell going forward, the left one going back. With C2:D2 merged in
// B2:E4, forward goes from 1 to 2, selects both cells and ends at 2 + 2 − 1 = 3, so the next step
// reaches E2 and not D2. A null range or an office error gives false.
bool MoveCursor(const uno::Reference<table::XCellRange> &range, TMove move)
{
    try {
        const int count = CellCount(Given(range));
        if (!CursorInSelection(range)) {
            // After a click the cursor is taken from the selection. Outside the range its index is
            // 0, so with a single cell selected forward begins at the first cell and back at the
            // last.
            const int index = XlIndexOfSelection(range);
            gCursorIndex = move == TMove::Previous ? index : index + SelectionColumns() - 1;
        }
        if (move == TMove::Previous) {
            if (--gCursorIndex < 1)
                gCursorIndex = count;
        } else if (move == TMove::Next) {
            if (++gCursorIndex > count)
                gCursorIndex = 1;
        } else {
            // Forward over single cells and areas already visited, up to the last cell;
            // past it the round starts again at the first cell.
            for (++gCursorIndex; gCursorIndex < count; ++gCursorIndex) {
                const table::CellRangeAddress area = MergedAreaOf(CellAt(range, gCursorIndex));
                const bool merged = area.EndColumn > area.StartColumn || area.EndRow > area.StartRow;
                // Cells in the lower rows of an area already noted count as visited too, so the
                // search does not stop at the same area again.
                if (merged && !Visited(area))
                    break;
            }
            // True when the cursor stood on the last cell already. A search that finds nothing
            // stops at count instead, and the last cell is selected even if it is not merged.
            if (gCursorIndex > count) {
                gVisitedAreas.clear();
                gCursorIndex = 1;
            }
        }
        SelectCell(CellAt(range, gCursorIndex));
        // Read after selecting, since the width of the new place is what counts.
        const int columns = SelectionColumns();
        if (move == TMove::Previous) {
            // Going back lands on the right column of a merged cell; this moves to its left one.
            // From E2 in the example the index goes to 3 and ends at 3 − 2 + 1 = 2.
            gCursorIndex = gCursorIndex - columns + 1;
        } else {
            if (move == TMove::NextField) {
                const QString area = AddressText(AddressOf(Selection()));
                if (!gVisitedAreas.contains(area))
                    gVisitedAreas.append(area);
            }
            gCursorIndex = gCursorIndex + columns - 1;
        }
        return true;
    } catch (...) {
        // The place is unknown now, so the next move starts from the selection.
        gCursorIndex = 0;
        return false;
    }
}

} // namespace

// An earlier session is ended first, together with its flags. On failure the session object is
// dropped, so XlSessionRunning says no.
bool XlStartSession()
{
    try {
        XlEndSession();
        gApplication = std::make_unique<TOfficeSession>(OfficeProfilesFolder());
        if (!gApplication->Start()) {
            gApplication.reset();
            return false;
        }
        gVisible = false;
        return true;
    } catch (...) {
        gApplication.reset();
        return false;
    }
}

// Tells whether a session was running, which must be asked before it is dropped. The shared state
// is emptied in either case, so no reference or path of the old session reaches the next one.
bool XlEndSession()
{
    const bool running = gApplication && gApplication->IsRunning();
    if (gApplication)
        gApplication->Quit();
    gApplication.reset();
    gWorkbook.clear();
    gNewFlag = gFileFlag = gVisible = false;
    gFileName.clear();
    gCursorIndex = 0;
    gVisitedAreas.clear();
    return running;
}

bool XlSessionRunning()
{
    return gApplication && gApplication->IsRunning();
}

// Makes a small call to see whether the office answers. The first failure is passed over and tried
// again; the second shows the error.
bool XlCheckResponsive()
{
    const auto answers = [] {
        Application().Desktop()->getCurrentComponent();
        return true;
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            return answers();
        } catch (...) {
            if (attempt == 1)
                ShowError(OfficeErrorText(std::current_exception()), QStringLiteral("Error MS Excel!"));
        }
    }
    return false;
}

bool XlHasWorkbooks()
{
    return OfficeCallsSucceed([] { return !Workbooks().isEmpty(); });
}

bool XlSetVisible(bool visible)
{
    return OfficeCallsSucceed([&] {
        TOfficeSession &application = Application();
        // An office without windows cannot show anything, while hiding counts as done there
        // whatever ShowDocument says.
        if (visible && application.IsHeadless())
            return false;
        // Kept for workbooks opened or created later, which take it over.
        gVisible = visible;
        bool shown = true;
        // ShowDocument stands left of &&, so the remaining workbooks are still handled after one
        // has failed.
        for (const uno::Reference<lang::XComponent> &workbook : Workbooks())
            shown = application.ShowDocument(workbook, visible) && shown;
        return application.IsHeadless() || shown;
    });
}

// Empty without a workbook or session, and also when other workbooks are open but ours has been
// closed.
QString XlWorkbookName()
{
    try {
        return Workbooks().isEmpty() ? QString() : TOfficeSession::DocumentName(Workbook());
    } catch (...) {
        return QString();
    }
}

// The new workbook becomes the current one, while one held before stays open. The state changes
// after success only, so a failure leaves the old workbook current.
bool XlNewWorkbook()
{
    return OfficeCallsSucceed([] {
        const uno::Reference<lang::XComponent> workbook =
            Application().NewDocument(TOfficeDocumentKind::Spreadsheet, gVisible);
        if (!workbook.is())
            return false;
        gWorkbook = workbook;
        gNewFlag = true;
        gFileFlag = false;
        gFileName.clear();
        return true;
    });
}

bool XlOpenWorkbook(const QString &path)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<lang::XComponent> workbook = Application().OpenDocument(path, gVisible);
        // A file that opens as another kind of document is closed again, so it does not stay
        // behind in the session.
        if (!workbook.is() || TOfficeSession::DocumentKind(workbook) != TOfficeDocumentKind::Spreadsheet) {
            if (workbook.is())
                Application().CloseDocument(workbook);
            return false;
        }
        gWorkbook = workbook;
        gNewFlag = false;
        gFileFlag = true;
        gFileName = path;
        return true;
    });
}

// Takes all spreadsheets of the session, not just the current one, and asks nothing about changes.
bool XlCloseWorkbooks()
{
    return OfficeCallsSucceed([] {
        for (const uno::Reference<lang::XComponent> &workbook : Workbooks())
            Application().CloseDocument(workbook);
        gWorkbook.clear();
        gNewFlag = gFileFlag = false;
        gFileName.clear();
        return true;
    });
}

// Closes the current workbook alone and does not ask. Once closing was tried the workbook is
// forgotten, even if the result is false.
bool XlCloseWorkbookUnsaved()
{
    return OfficeCallsSucceed([] {
        const bool closed = Application().CloseDocument(Workbook());
        gWorkbook.clear();
        gNewFlag = gFileFlag = false;
        gFileName.clear();
        return closed;
    });
}

// Fails at once for a workbook without a path; the flags change after the file was written.
bool XlSaveToOwnFile()
{
    if (gFileName.isEmpty())
        return false;
    return OfficeCallsSucceed([] {
        if (!Application().StoreDocument(Workbook(), gFileName))
            return false;
        gNewFlag = false;
        gFileFlag = true;
        return true;
    });
}

// The workbook belongs to the new path from then on, so later saves go there. After a failure it
// keeps the old one.
bool XlSaveAs(const QString &path)
{
    return OfficeCallsSucceed([&] {
        if (!Application().StoreDocument(Workbook(), path))
            return false;
        gNewFlag = false;
        gFileFlag = true;
        gFileName = path;
        return true;
    });
}

bool XlIsSaved()
{
    return OfficeCallsSucceed(
        [] { return !uno::Reference<util::XModifiable>(Workbook(), uno::UNO_QUERY_THROW)->isModified(); });
}

// Chooses between a silent save and the dialog. A workbook with a file is saved there; a new one,
// or any with alwaysAsk, goes through the dialog. With neither flag set and no alwaysAsk the
// result is false and nothing is shown.
bool XlSaveWithDialog(TFileDialogRequest &saveDialog, const QString &folder, bool alwaysAsk, bool *failed,
                      const QString &newName)
{
    if (failed)
        *failed = false;
    // Marks a save that was tried and did not work. Cancelling the dialog does not pass through
    // here, so the caller can tell it from an error although both return false.
    const auto ran = [failed](bool saved) {
        if (failed && !saved)
            *failed = true;
        return saved;
    };
    bool saved = false;
    if (gFileFlag && !alwaysAsk)
        saved = ran(XlSaveToOwnFile());
    if (!gNewFlag && !alwaysAsk)
        return saved;
    saveDialog.StartFolder = folder;
    // The suggested name is for a workbook without a file; otherwise the present name is offered.
    saveDialog.InitialFile = !gFileFlag && !newName.isEmpty() ? newName : XlWorkbookName();
    const QString path = ChooseSaveFile(PluginOwnerWindow(), saveDialog);
    // On Cancel saved is still false, because a workbook saved to its own file has left above.
    return path.isEmpty() ? saved : ran(XlSaveAs(path));
}

// Cancel leaves everything as it was. After a choice the open workbooks are closed without a
// question, so changes must be dealt with before the call.
void XlOpenWithDialog(TFileDialogRequest &openDialog, const QString &folder)
{
    openDialog.StartFolder = folder;
    openDialog.InitialFile.clear();
    const QString path = ChooseOpenFile(PluginOwnerWindow(), openDialog);
    if (path.isEmpty())
        return;
    XlCloseWorkbooks();
    XlOpenWorkbook(path);
    XlSetVisible(true);
}

// Returns 0 when there is nothing to save, 2 for Cancel, 7 for No and 6 for Yes. A 6 tells the
// answer, not the success: for that the caller looks at XlIsSaved and failed, as XlCloseWithAsk
// does.
int XlAskSaveChanges(QWidget *owner, TFileDialogRequest &saveDialog, bool *failed)
{
    if (failed)
        *failed = false;
    if (XlIsSaved())
        return 0;
    const int answer = ShowMessageBox(owner, TxtSaveAndClosePrompt(), TxtDocumentChanged(), MbYesNoCancel);
    if (answer == IdCancel)
        return 2;
    if (answer == IdNo)
        return 7;
    XlSaveWithDialog(saveDialog, PersonalFolder(), false, failed);
    return 6;
}

// Asks about the current workbook, then closes all of them. The answer 2 fits neither test below
// and leaves them open.
void XlCloseWithAsk(QWidget *owner, TFileDialogRequest &saveDialog, const QString &)
{
    if (!XlHasWorkbooks())
        return;
    bool failed = false;
    const int answer = XlAskSaveChanges(owner, saveDialog, &failed);
    // A save the user asked for and did not get (cancelled or failed) keeps the workbook.
    if (answer == 6 && !XlIsSaved()) {
        if (failed)
            ShowSaveChangesFailed(owner);
        return;
    }
    if (answer == 0 || answer == 6 || answer == 7)
        XlCloseWorkbooks();
}

// gVisible is tested first, so a hidden workbook is not brought into view by this.
bool XlBringToTop()
{
    return OfficeCallsSucceed([] { return gVisible && Application().ShowDocument(Workbook(), true); });
}

// Translates the callers' dialog numbers into commands of our office. Several numbers share the
// cell format dialog; one missing from the table gives false.
bool XlShowDialog(int dialog)
{
    static const struct
    {
        int Number;
        const char *Command;
    } kDialogs[] = {
        { 7, ".uno:PageFormatDialog" },  { 43, ".uno:FormatCellDialog" }, { 45, ".uno:FormatCellDialog" },
        { 84, ".uno:FormatCellDialog" }, { 342, ".uno:InsertGraphic" },   { 381, ".uno:FormatCellDialog" },
    };
    return OfficeCallsSucceed([&] {
        for (const auto &known : kDialogs)
            if (known.Number == dialog) {
                // The workbook is raised before the command is sent and the plug-in's window after
                // it. The result is ignored, so the command also goes to a hidden workbook.
                XlBringToTop();
                Application().RunCommand(Workbook(), known.Command);
                if (QWidget *owner = PluginOwnerWindow()) {
                    owner->raise();
                    owner->activateWindow();
                }
                return true;
            }
        return false;
    });
}

// An empty File marks a workbook in the office, which is how the functions on TXlSheet pick their
// branch. Without a workbook the record is empty and OfficeSheet throws on it.
TXlWorkbook XlCurrentWorkbook()
{
    try {
        return TXlWorkbook { nullptr, Workbook() };
    } catch (...) {
        return TXlWorkbook();
    }
}

// Index 0 is the first sheet, whichever one the user has in view.
TXlSheet XlCurrentSheet()
{
    return TXlSheet { XlCurrentWorkbook(), 0 };
}

// Null when the name or the workbook is missing; functions that pass their range through Given
// turn that into an error.
uno::Reference<table::XCellRange> XlNamedRange(const QString &name)
{
    try {
        const uno::Reference<sheet::XCellRangeReferrer> named(NamedRangesOf(Workbook())->getByName(ToUno(name)),
                                                              uno::UNO_QUERY_THROW);
        return named->getReferredCells();
    } catch (...) {
        return {};
    }
}

// Starts a session apart from the dialog's one and hands it to the caller, who owns it. Whatever
// the pointer held is replaced, and it is null after a failure.
bool XlStartInstance(bool visible, std::unique_ptr<TOfficeSession> &application)
{
    try {
        application = std::make_unique<TOfficeSession>(OfficeProfilesFolder(),
                                                       visible ? TOfficeSession::TWindows::Automatic
                                                               : TOfficeSession::TWindows::None);
        if (application->Start())
            return true;
    } catch (...) {
    }
    application.reset();
    return false;
}

// The grid is a property of the view and not of the cells, so it is set through the controller.
// Errors are ignored.
void XlSetGridlines(bool show)
{
    try {
        PropertiesOf(TOfficeSession::ViewController(Workbook()))->setPropertyValue("ShowGrid", uno::Any(show));
    } catch (...) {
    }
}

bool XlGetGridlines()
{
    return OfficeCallsSucceed([] {
        return PropertiesOf(TOfficeSession::ViewController(Workbook()))->getPropertyValue("ShowGrid").get<bool>();
    });
}

// Places 0 to 2 are the left, middle and right part of the header, 3 to 5 those of the footer:
// place 4 is the footer with 4 mod 3 = 1, the middle. In our office the other two parts are kept.
void XlSetHeaderFooter(const TXlSheet &sheet, int place, const QString &text)
{
    if (place < 0 || place > 5)
        throw uno::RuntimeException("no such place");
    if (sheet.Workbook.File) {
        FileSheet(sheet).SetHeaderFooterSection(place, text);
        return;
    }
    const uno::Reference<beans::XPropertySet> style = PageStyleOf(sheet);
    const bool header = place < 3;
    // Switched on first, since text in a disabled header or footer would not print.
    style->setPropertyValue(header ? rtl::OUString("HeaderIsOn") : rtl::OUString("FooterIsOn"), uno::Any(true));
    const rtl::OUString property =
        header ? rtl::OUString("RightPageHeaderContent") : rtl::OUString("RightPageFooterContent");
    const uno::Reference<sheet::XHeaderFooterContent> content(style->getPropertyValue(property), uno::UNO_QUERY_THROW);
    const uno::Reference<text::XText> part = place % 3 == 0 ? content->getLeftText()
        : place % 3 == 1                                    ? content->getCenterText()
                                                            : content->getRightText();
    // "&P" is the page number, "&&" an ampersand, as the spreadsheet writes them.
    part->setString(rtl::OUString());
    const uno::Reference<lang::XMultiServiceFactory> factory(sheet.Workbook.Document, uno::UNO_QUERY_THROW);
    QString plain;
    // Text gathered so far has to go in before a field, or the page number would land ahead of it.
    const auto flush = [&] {
        if (!plain.isEmpty())
            part->insertString(part->getEnd(), ToUno(plain), false);
        plain.clear();
    };
    // "A&P&&B" gives the text A, a page number field and the text &B. Any other code, such as &D,
    // stays as typed, and so does a lone & at the end.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            const QChar code = text[i + 1].toUpper();
            if (code == QLatin1Char('P')) {
                flush();
                const uno::Reference<text::XTextContent> field(
                    factory->createInstance("com.sun.star.text.TextField.PageNumber"), uno::UNO_QUERY_THROW);
                part->insertTextContent(part->getEnd(), field, false);
                ++i;
                continue;
            }
            if (code == QLatin1Char('&')) {
                plain += QLatin1Char('&');
                ++i;
                continue;
            }
        }
        plain += text[i];
    }
    flush();
    // The content read above is a copy, so it must be put back or the page style keeps the old
    // text.
    style->setPropertyValue(property, uno::Any(content));
}

namespace {

bool SetOrientation(const TXlSheet &sheet, bool landscape)
{
    return OfficeCallsSucceed([&] {
        if (sheet.Workbook.File) {
            TXlsxSheet &fileSheet = FileSheet(sheet);
            // The whole setup is read and written back, so its other settings are kept.
            TXlsxPageSetup setup = fileSheet.PageSetup();
            setup.Landscape = landscape;
            fileSheet.SetPageSetup(setup);
            return true;
        }
        const uno::Reference<beans::XPropertySet> style = PageStyleOf(sheet);
        const sal_Int32 width = style->getPropertyValue("Width").get<sal_Int32>();
        const sal_Int32 height = style->getPropertyValue("Height").get<sal_Int32>();
        style->setPropertyValue("IsLandscape", uno::Any(landscape));
        // The flag alone does not turn the paper, so width and height are exchanged when their
        // shape does not fit: 21000 × 29700 becomes 29700 × 21000 for landscape. A second call
        // finds them right and leaves them.
        if ((width > height) != landscape) {
            style->setPropertyValue("Width", uno::Any(height));
            style->setPropertyValue("Height", uno::Any(width));
        }
        return true;
    });
}

bool IsLandscape(const TXlSheet &sheet)
{
    if (sheet.Workbook.File)
        return FileSheet(sheet).PageSetup().Landscape;
    return PageStyleOf(sheet)->getPropertyValue("IsLandscape").get<bool>();
}

// All columns of the sheet as one object: a width set on it goes to all of them at once.
uno::Reference<beans::XPropertySet> ColumnsOf(const TXlSheet &sheet)
{
    return PropertiesOf(uno::Reference<table::XColumnRowRange>(OfficeSheet(sheet), uno::UNO_QUERY_THROW)->getColumns());
}

uno::Reference<beans::XPropertySet> RowsOf(const TXlSheet &sheet)
{
    return PropertiesOf(uno::Reference<table::XColumnRowRange>(OfficeSheet(sheet), uno::UNO_QUERY_THROW)->getRows());
}

} // namespace

bool XlSetPortrait(const TXlSheet &sheet)
{
    return SetOrientation(sheet, false);
}

bool XlSetLandscape(const TXlSheet &sheet)
{
    return SetOrientation(sheet, true);
}

bool XlIsPortrait(const TXlSheet &sheet)
{
    // Negated inside the call, so an error is not turned into a yes.
    return OfficeCallsSucceed([&] { return !IsLandscape(sheet); });
}

bool XlIsLandscape(const TXlSheet &sheet)
{
    return OfficeCallsSucceed([&] { return IsLandscape(sheet); });
}

bool XlSetStandardWidth(const TXlSheet &sheet, int width)
{
    return OfficeCallsSucceed([&] {
        if (sheet.Workbook.File) {
            FileSheet(sheet).SetDefaultColumnWidth(width);
            return true;
        }
        // The office wants hundredths of a millimetre: 8 characters are 8 × 7 + 5 = 61 pixels, and
        // 61 × 2540 / 96 rounds to 1614.
        const double pixels = width * kCharacterPixels + kColumnPaddingPixels;
        ColumnsOf(sheet)->setPropertyValue("Width", uno::Any(static_cast<sal_Int32>(std::lround(pixels * 2540 / 96))));
        return true;
    });
}

// In our office the first column stands for the sheet; on file it is the default width, or the
// base width without one, with fractions cut off. An error gives −1.
int XlGetStandardWidth(const TXlSheet &sheet)
{
    try {
        if (sheet.Workbook.File) {
            const TXlsxSheetFormat format = FileSheet(sheet).SheetFormat();
            return static_cast<int>(format.DefaultColumnWidth.value_or(format.BaseColumnWidth));
        }
        const uno::Reference<container::XIndexAccess> columns(
            uno::Reference<table::XColumnRowRange>(OfficeSheet(sheet), uno::UNO_QUERY_THROW)->getColumns(),
            uno::UNO_QUERY_THROW);
        const sal_Int32 width =
            PropertiesOf(uno::Reference<uno::XInterface>(columns->getByIndex(0), uno::UNO_QUERY_THROW))
                ->getPropertyValue("Width")
                .get<sal_Int32>();
        // The reverse of XlSetStandardWidth: 1614 is about 61 pixels, less 5 makes 56, divided by
        // 7 gives 8. The added 0.5 rounds.
        return static_cast<int>((width * 96.0 / 2540 - kColumnPaddingPixels) / kCharacterPixels + 0.5);
    } catch (...) {
        return -1;
    }
}

// The height is in points. A file gets a new default height; in our office all rows are set.
bool XlSetRowHeight(const TXlSheet &sheet, int height)
{
    return OfficeCallsSucceed([&] {
        if (sheet.Workbook.File) {
            FileSheet(sheet).SetDefaultRowHeight(height);
            return true;
        }
        RowsOf(sheet)->setPropertyValue("Height", uno::Any(HmmFromPoints(height)));
        return true;
    });
}

// Reads the first row. On file its own height goes before the default, and 15 points are used when
// neither is given; −1 reports an error.
int XlGetRowHeight(const TXlSheet &sheet)
{
    try {
        if (sheet.Workbook.File)
            return static_cast<int>(std::lround(
                FileSheet(sheet).RowHeight(1).value_or(FileSheet(sheet).SheetFormat().DefaultRowHeight.value_or(15))));
        const uno::Reference<container::XIndexAccess> rows(
            uno::Reference<table::XColumnRowRange>(OfficeSheet(sheet), uno::UNO_QUERY_THROW)->getRows(),
            uno::UNO_QUERY_THROW);
        const sal_Int32 height =
            PropertiesOf(uno::Reference<uno::XInterface>(rows->getByIndex(0), uno::UNO_QUERY_THROW))
                ->getPropertyValue("Height")
                .get<sal_Int32>();
        return static_cast<int>(std::lround(PointsFromHmm(height)));
    } catch (...) {
        return -1;
    }
}

// Finds where the second page begins and returns it as two strips from A1, along the top row and
// down the first column. Each reaches one cell into the next page, so the layout functions take
// one off: a second page from column 10 means pages 9 columns wide. Without a second page in a
// direction the caller's value stays, though the result is true. A workbook in our office gives
// false.
bool XlProbePageExtents(const TXlSheet &sheet, TCellRange &horizontal, TCellRange &vertical)
{
    if (!sheet.Workbook.File)
        return false;
    try {
        // As far as the spreadsheet's probe cell "IV65536" made the sheet used.
        const TXlsxPageLayout layout(*sheet.Workbook.File, FileSheet(sheet));
        if (const int column = layout.SecondPageColumn(256))
            horizontal = TCellRange { 1, 1, 1, column };
        if (const int row = layout.SecondPageRow(65536))
            vertical = TCellRange { 1, 1, row, 1 };
        return true;
    } catch (...) {
        return false;
    }
}

namespace {

uno::Reference<beans::XPropertyContainer> UserProperties(const uno::Reference<lang::XComponent> &document)
{
    return uno::Reference<document::XDocumentPropertiesSupplier>(document, uno::UNO_QUERY_THROW)
        ->getDocumentProperties()
        ->getUserDefinedProperties();
}

// The property's name as the workbook spells it; empty when it has none of that name.
QString StoredPropertyName(const uno::Reference<lang::XComponent> &document, const QString &name)
{
    const uno::Reference<beans::XPropertySet> properties(UserProperties(document), uno::UNO_QUERY_THROW);
    // Letter case is ignored here but not by the office's own lookup, so the spelling found has to
    // be used for reading and writing.
    for (const beans::Property &property : properties->getPropertySetInfo()->getProperties())
        if (FromUno(property.Name).toUpper() == name.toUpper())
            return FromUno(property.Name);
    return QString();
}

} // namespace

bool XlHasDocProperty(const TXlWorkbook &workbook, const QString &name)
{
    if (workbook.File)
        return workbook.File->HasCustomProperty(name);
    return !StoredPropertyName(workbook.Document, name).isEmpty();
}

bool XlSetDocProperty(const TXlWorkbook &workbook, const QString &name, double value)
{
    return OfficeCallsSucceed([&] {
        if (workbook.File) {
            workbook.File->SetCustomNumber(name, value);
            return true;
        }
        // Looked up first, because adding a name that exists is an error.
        const QString stored = StoredPropertyName(workbook.Document, name);
        if (!stored.isEmpty()) {
            uno::Reference<beans::XPropertySet>(UserProperties(workbook.Document), uno::UNO_QUERY_THROW)
                ->setPropertyValue(ToUno(stored), uno::Any(value));
            return true;
        }
        UserProperties(workbook.Document)
            ->addProperty(ToUno(name), beans::PropertyAttribute::REMOVABLE, uno::Any(value));
        return true;
    });
}

// A missing property, one that is no number and an error all give 0; XlHasDocProperty tells a
// missing one apart.
double XlGetDocProperty(const TXlWorkbook &workbook, const QString &name)
{
    try {
        if (workbook.File)
            return workbook.File->CustomNumber(name).value_or(0);
        const QString stored = StoredPropertyName(workbook.Document, name);
        if (stored.isEmpty())
            return 0;
        double value = 0;
        uno::Reference<beans::XPropertySet>(UserProperties(workbook.Document), uno::UNO_QUERY_THROW)
            ->getPropertyValue(ToUno(stored)) >>= value;
        return value;
    } catch (...) {
        return 0;
    }
}

// Keeps the label's place, size and gaps in the workbook itself. The chain stops at the first
// failure, with the earlier values already written.
bool XlWriteLabelProperties(const TXlWorkbook &workbook, double left, double top, double width, double height,
                            double gapAcross, double gapDown)
{
    return XlSetDocProperty(workbook, "cell_left", left) && XlSetDocProperty(workbook, "cell_top", top) &&
        XlSetDocProperty(workbook, "cell_width", width) && XlSetDocProperty(workbook, "cell_height", height) &&
        XlSetDocProperty(workbook, "cell_delta_hor", gapAcross) &&
        XlSetDocProperty(workbook, "cell_delta_ver", gapDown);
}

// Names the pattern label from the stored values, which count cells: left 2, top 3, width 3 and
// height 5 make cell_0 stand for B3:D7. Fractions are cut off.
void XlDefineLabelRange(const TXlWorkbook &workbook, const TXlSheet &sheet)
{
    const int left = static_cast<int>(XlGetDocProperty(workbook, "cell_left"));
    const int top = static_cast<int>(XlGetDocProperty(workbook, "cell_top"));
    const int width = static_cast<int>(XlGetDocProperty(workbook, "cell_width"));
    const int height = static_cast<int>(XlGetDocProperty(workbook, "cell_height"));
    if (!XlNameRangeAt(sheet, QStringLiteral("cell_0"), left, top, width, height))
        throw uno::RuntimeException("the label cannot be named");
}

bool XlNameRangeAt(const TXlSheet &sheet, const QString &name, int column, int row, int width, int height)
{
    return XlNameRange(sheet, LibAddressExcel::RangeAddress(column, row, width, height), name);
}

bool XlNameRange(const TXlSheet &sheet, const QString &address, const QString &name)
{
    return OfficeCallsSucceed([&] {
        const std::optional<TCellRange> range = TCellRange::Parse(address);
        if (!range || name.isEmpty())
            return false;
        WorkOn(sheet)->Name(name, *range);
        return true;
    });
}

// The extent reaches one column into the next page, hence the − 1. An extent of 10 columns, a
// label in A:B and a gap of 1 give (9 − 1 + 1) / 3 = 3. The gap counts for the last label too, and
// label and gap together must not be 0 columns wide.
int XlLabelsAcross(const TCellRange &label, const TCellRange &horizontalExtent, int gapAcross)
{
    const int lastColumn = horizontalExtent.Columns() - 1;
    return (lastColumn - label.Left + 1) / (label.Columns() + gapAcross);
}

// The same for rows: an extent of 21, a label of 3 rows from row 1 and a gap of 1 give 20 / 4 = 5.
int XlLabelsDown(const TCellRange &label, const TCellRange &verticalExtent, int gapDown)
{
    const int lastRow = verticalExtent.Rows() - 1;
    return (lastRow - label.Top + 1) / (label.Rows() + gapDown);
}

// Fills the first page from one finished label in two copies, then names the labels. labelName
// must be defined already; labelsPerPage is filled by the naming step. When a copy fails the
// result is false and no names are set.
bool XlLayoutFirstPage(const TXlSheet &sheet, const QString &labelName, int labelsAcross, const TXlProgress &progress,
                       int &labelsPerPage, int gapDown, int labelsDown, int gapAcross)
{
    const std::unique_ptr<TSheetWork> work = WorkOn(sheet);
    const TCellRange label = work->NamedRange(labelName);
    Report(progress, "create_Page_range", 2, 1);
    // The label with the gap below it, copied down, then that column with the gap on
    // its right, copied across.
    const TCellRange block { label.Top, label.Left, label.Bottom + gapDown, label.Right };
    // Label A1:B3 with a gap of 1 is the block A1:B4; five of them make rows 1 to 5 × 4 = 20.
    const TCellRange column { block.Top, block.Left, block.Top + labelsDown * block.Rows() - 1, block.Right };
    if (labelsDown > 1 && !work->Fill(block, column))
        return false;
    Report(progress, "create_Page_range", 2, 2);
    // With a gap of 1 the column is A:C, and three of them end at column 1 + 3 × 3 − 1 = 9.
    const TCellRange columnWithGap { column.Top, column.Left, column.Bottom, column.Right + gapAcross };
    const TCellRange page { column.Top, column.Left, column.Bottom,
                            column.Left + labelsAcross * columnWithGap.Columns() - 1 };
    if (labelsAcross > 1 && !work->Fill(columnWithGap, page))
        return false;
    Report(progress, "create_Page_range", 2, 0);
    XlNameFirstPageLabels(sheet, labelName, labelsAcross, progress, labelsPerPage, gapDown, labelsDown, gapAcross);
    return true;
}

void XlNameFirstPageLabels(const TXlSheet &sheet, const QString &labelName, int labelsAcross,
                           const TXlProgress &progress, int &labelsPerPage, int gapDown, int labelsDown, int gapAcross)
{
    const std::unique_ptr<TSheetWork> work = WorkOn(sheet);
    const TCellRange label = work->NamedRange(labelName);
    int number = 0;
    for (int row = 0; row < labelsDown; ++row)
        for (int column = 0; column < labelsAcross; ++column) {
            // The pattern label has its name already, so numbering starts at 1 with the next one.
            if (row == 0 && column == 0)
                continue;
            // With three across, label A1:B3 and gaps of 1, number 3 opens the second row, moved
            // down by 1 × (3 + 1) = 4 rows to A5:B7.
            work->Name(LabelName(++number),
                       Moved(label, row * (label.Rows() + gapDown), column * (label.Columns() + gapAcross)));
            Report(progress, "Set_numeraciay_on_first_Page", labelsAcross * labelsDown, number);
        }
    // Counts the pattern label as well; XlNamePageLabels goes on from this number.
    labelsPerPage = labelsAcross * labelsDown;
}

// Repeats the page above, not the first one, so pages have to be made in order from 2. At 20 rows
// a page, page 3 copies rows 21 to 40 over 21 to 60, where the first half is the source.
bool XlCopyPage(const TXlSheet &sheet, const TCellRange &horizontalExtent, const TCellRange &verticalExtent, int page)
{
    const int height = verticalExtent.Rows() - 1;
    const int width = horizontalExtent.Columns() - 1;
    const TCellRange previous { (page - 2) * height + 1, 1, (page - 1) * height, width };
    const TCellRange both { previous.Top, 1, previous.Bottom + height, width };
    return WorkOn(sheet)->Fill(previous, both);
}

// page_0 is the first page, and each further one lies a page height lower. XlNamePageLabels reads
// the tops of these ranges.
void XlNamePages(const TXlSheet &sheet, const TCellRange &firstPage, int pages)
{
    const std::unique_ptr<TSheetWork> work = WorkOn(sheet);
    for (int page = 0; page < pages; ++page)
        work->Name(QStringLiteral("page_") + QString::number(page), Moved(firstPage, page * firstPage.Rows(), 0));
}

bool XlAddPages(const TXlSheet &sheet, const TCellRange &horizontalExtent, const TCellRange &verticalExtent,
                const TXlProgress &progress, int pages)
{
    bool copied = true;
    for (int page = 2; page <= pages; ++page) {
        Report(progress, "Add_Pages", pages, page);
        // The copy stands left of &&, so later pages are still tried after a failure; the names
        // are then left out.
        copied = XlCopyPage(sheet, horizontalExtent, verticalExtent, page) && copied;
    }
    if (copied)
        XlNamePages(sheet, TCellRange { 1, 1, verticalExtent.Rows() - 1, horizontalExtent.Columns() - 1 }, pages);
    return copied;
}

// Needs the page names from XlAddPages and the count from XlNameFirstPageLabels, so it runs after
// both.
void XlNamePageLabels(const TXlSheet &sheet, const QString &labelName, int pages, const TXlProgress &progress,
                      int labelsPerPage, int gapDown, int labelsDown, int gapAcross, int labelsAcross)
{
    const std::unique_ptr<TSheetWork> work = WorkOn(sheet);
    const TCellRange label = work->NamedRange(labelName);
    // With 15 labels a page the first page used 0 to 14, so page_1 begins with cell_15.
    int number = labelsPerPage;
    int done = 0;
    for (int page = 1; page < pages; ++page) {
        const int pageTop = work->NamedRange(QStringLiteral("page_") + QString::number(page)).Top;
        for (int row = 0; row < labelsDown; ++row)
            for (int column = 0; column < labelsAcross; ++column) {
                // The page's top less 1 is the shift: a page starting at row 21 moves the pattern
                // by 20 rows, which keeps its distance from the upper edge.
                work->Name(
                    LabelName(number++),
                    Moved(label, row * (label.Rows() + gapDown) + pageTop - 1, column * (label.Columns() + gapAcross)));
                Report(progress, "Set_numeraciay_on_Page", pages * labelsDown * labelsAcross, ++done);
            }
    }
}

// Puts the table's rows into the labels, one row per label, and empties the labels beyond the last
// row. All labels must have their names by now, as a missing one throws.
void XlFillLabels(const TXlSheet &sheet, const QStringList &lines, int pages, bool noFirm, const QString &firm,
                  const TXlProgress &progress, int labelsPerPage)
{
    const std::unique_ptr<TSheetWork> work = WorkOn(sheet);
    const QChar tab(QLatin1Char('\t'));
    const int rows = TableRowCount(lines);
    const int columns = TableFieldCount(lines, tab);
    const QString firmName = noFirm ? QString() : firm;
    for (int label = 0; label < pages * labelsPerPage; ++label) {
        const TCellRange range = work->NamedRange(LabelName(label));
        if (label < rows) {
            QList<TTextReplacement> replacements { { QStringLiteral("###f&"), firmName } };
            // A column's heading in angle brackets is its marker in the label: the heading NAME
            // fills <NAME>.
            for (int column = 0; column < columns; ++column)
                replacements.append({ QLatin1Char('<') + TableHeaderPart(lines, tab, column) + QLatin1Char('>'),
                                      TableCell(lines, tab, column, label) });
            work->Replace(range, replacements);
        } else {
            work->Clear(range);
        }
        Report(progress, "Set_Text_all_ranges", rows, label + 1);
    }
}

void XlReplaceInLabel(const TXlSheet &sheet, int label, const QString &sought, const QString &replacement)
{
    const std::unique_ptr<TSheetWork> work = WorkOn(sheet);
    work->Replace(work->NamedRange(LabelName(label)), { { sought, replacement } });
}

void XlClearLabel(const TXlSheet &sheet, int label)
{
    const std::unique_ptr<TSheetWork> work = WorkOn(sheet);
    work->Clear(work->NamedRange(LabelName(label)));
}

// The same clearing as XlClearLabel; in our office that empties the cells and splits merged ones
// too, not just the formats.
void XlClearRangeFormats(const TXlSheet &sheet, const TCellRange &range)
{
    WorkOn(sheet)->Clear(range);
}

// Clearing cells in our office leaves drawings in place, so the labels without a row need this
// step as well.
void XlClearShapesFromLabels(const TXlSheet &sheet, const QStringList &lines, int pages, const TXlProgress &progress,
                             int labelsPerPage)
{
    const std::unique_ptr<TSheetWork> work = WorkOn(sheet);
    const int last = pages * labelsPerPage - 1;
    // Starts at the first label without a row; max keeps the number from going below 0 should the
    // row count be negative.
    for (int label = std::max(TableRowCount(lines), 0); label <= last; ++label) {
        work->DeleteShapesStartingIn(work->NamedRange(LabelName(label)));
        Report(progress, "Clear_Shapes_From_Ranges", last + 1, label + 1);
    }
}

bool XlMergeSelection(bool merge)
{
    return OfficeCallsSucceed([&] {
        uno::Reference<util::XMergeable>(Selection(), uno::UNO_QUERY_THROW)->merge(merge);
        return true;
    });
}

// Each cell gets the same text: references in the formula are not moved from cell to cell as they
// would be in a copy.
bool XlSetSelectionFormula(const QString &formula)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<table::XCellRange> selection = Selection();
        const table::CellRangeAddress address = AddressOf(selection);
        for (sal_Int32 row = 0; row <= address.EndRow - address.StartRow; ++row)
            for (sal_Int32 column = 0; column <= address.EndColumn - address.StartColumn; ++column)
                selection->getCellByPosition(column, row)->setFormula(ToUno(formula));
        return true;
    });
}

// Reads the top-left cell. An error gives the same empty text as an empty cell.
QString XlGetSelectionFormula()
{
    try {
        return FromUno(Selection()->getCellByPosition(0, 0)->getFormula());
    } catch (...) {
        return QString();
    }
}

bool XlFrameRange(const uno::Reference<table::XCellRange> &range)
{
    return OfficeCallsSucceed([&] {
        table::BorderLine2 thick;
        thick.LineStyle = table::BorderLineStyle::SOLID;
        // 2.25 points are about 79 hundredths of a millimetre, the unit of the line widths.
        thick.LineWidth = static_cast<sal_uInt32>(HmmFromPoints(2.25));
        thick.OuterLineWidth = static_cast<sal_Int16>(thick.LineWidth);
        thick.Color = 0;
        table::TableBorder2 borders;
        borders.TopLine = borders.BottomLine = borders.LeftLine = borders.RightLine = thick;
        // The flags for the inner lines stay off, so the lines between the cells are kept.
        borders.IsTopLineValid = borders.IsBottomLineValid = borders.IsLeftLineValid = borders.IsRightLineValid = true;
        PropertiesOf(Given(range))->setPropertyValue("TableBorder2", uno::Any(borders));
        return true;
    });
}

// Works in our office; a workbook on file has no document and throws in OfficeSheet. Merged cells,
// fills and alignment stay, unlike in ClearOfficeRange.
bool XlClearSheet(const TXlSheet &sheet)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<sheet::XSpreadsheet> officeSheet = OfficeSheet(sheet);
        const uno::Reference<table::XCellRange> all(officeSheet, uno::UNO_QUERY_THROW);
        uno::Reference<sheet::XSheetOperation>(all, uno::UNO_QUERY_THROW)
            ->clearContents(sheet::CellFlags::VALUE | sheet::CellFlags::DATETIME | sheet::CellFlags::STRING |
                            sheet::CellFlags::FORMULA);
        table::TableBorder2 borders;
        borders.IsTopLineValid = borders.IsBottomLineValid = borders.IsLeftLineValid = borders.IsRightLineValid = true;
        // Over the whole sheet the inner lines are the borders between cells; they would stay
        // without these flags.
        borders.IsHorizontalLineValid = borders.IsVerticalLineValid = true;
        PropertiesOf(all)->setPropertyValue("TableBorder2", uno::Any(borders));
        PropertiesOf(all)->setPropertyValue("DiagonalTLBR2", uno::Any(table::BorderLine2()));
        PropertiesOf(all)->setPropertyValue("DiagonalBLTR2", uno::Any(table::BorderLine2()));
        return true;
    });
}

// A sheet with nothing but formats, notes or drawings is reported as empty.
bool XlSheetHasContent(const TXlSheet &sheet)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<sheet::XCellRangesQuery> query(OfficeSheet(sheet), uno::UNO_QUERY_THROW);
        const uno::Reference<container::XIndexAccess> cells(
            query->queryContentCells(sheet::CellFlags::VALUE | sheet::CellFlags::DATETIME | sheet::CellFlags::STRING |
                                     sheet::CellFlags::FORMULA),
            uno::UNO_QUERY_THROW);
        return cells->getCount() > 0;
    });
}

// A range can outlast its sheet or workbook and then fails on use. Reading one formula tests that;
// its text is not needed.
bool XlRangeReadable(const uno::Reference<table::XCellRange> &range)
{
    return OfficeCallsSucceed([&] {
        Given(range)->getCellByPosition(0, 0)->getFormula();
        return true;
    });
}

// The place of the selection's first cell in the range, from 1, counted across, then down; 0
// outside it or on another sheet. In B2:E4 the cell C3 is (3 − 2) × 4 + (3 − 2) + 1 = 6.
int XlIndexOfSelection(const uno::Reference<table::XCellRange> &range)
{
    const table::CellRangeAddress address = AddressOf(Given(range));
    const table::CellRangeAddress selected = AddressOf(Selection());
    if (selected.Sheet != address.Sheet || !Contains(address, selected))
        return 0;
    const int columns = address.EndColumn - address.StartColumn + 1;
    return (selected.StartRow - address.StartRow) * columns + (selected.StartColumn - address.StartColumn) + 1;
}

bool XlPrevCell(const uno::Reference<table::XCellRange> &range)
{
    return MoveCursor(range, TMove::Previous);
}

bool XlNextCell(const uno::Reference<table::XCellRange> &range)
{
    return MoveCursor(range, TMove::Next);
}

// Jumps to the next merged area not visited in this round, or to the last cell when none is left.
bool XlNextField(const uno::Reference<table::XCellRange> &range)
{
    return MoveCursor(range, TMove::NextField);
}

// Joins the texts as displayed, across and then down, with nothing between cells. After an error a
// box is shown and the part read so far is returned.
QString XlRangeText(const uno::Reference<table::XCellRange> &range)
{
    QString text;
    try {
        const table::CellRangeAddress address = AddressOf(Given(range));
        for (sal_Int32 row = 0; row <= address.EndRow - address.StartRow; ++row)
            for (sal_Int32 column = 0; column <= address.EndColumn - address.StartColumn; ++column)
                text += FromUno(uno::Reference<text::XText>(range->getCellByPosition(column, row), uno::UNO_QUERY_THROW)
                                    ->getString());
    } catch (...) {
        ShowMessageBox(nullptr, OfficeErrorText(std::current_exception()), QStringLiteral("GetTextFromRange-1"), MbOk);
    }
    return text;
}

// Joins the formulas instead of the shown texts and goes down one column before the next: A1:B2 is
// read as A1, A2, B1, B2. The read flag tells an error from an empty range, as both give an empty
// text.
QString XlRangeFormulaText(const uno::Reference<table::XCellRange> &range, bool *read)
{
    QString text;
    if (read)
        *read = true;
    try {
        // A one-cell range is read as that cell.
        const uno::Sequence<uno::Sequence<rtl::OUString>> rows =
            uno::Reference<sheet::XCellRangeFormula>(range, uno::UNO_QUERY_THROW)->getFormulaArray();
        const sal_Int32 columns = rows.getLength() ? rows[0].getLength() : 0;
        for (sal_Int32 column = 0; column < columns; ++column)
            for (sal_Int32 row = 0; row < rows.getLength(); ++row)
                text += FromUno(rows[row][column]);
    } catch (...) {
        if (read)
            *read = false;
        ShowMessageBox(nullptr, OfficeErrorText(std::current_exception()), QStringLiteral("GetTextFromRange-1"), MbOk);
    }
    return text;
}

// Keeps the two for the import functions without taking over the office. Null and an empty
// reference detach them, and ImportSheet then throws.
void XlImportUseWorkbook(TOfficeSession *office, const uno::Reference<lang::XComponent> &workbook)
{
    gImportOffice = office;
    gImportWorkbook = workbook;
}

namespace {

// The sheet in view, asked on each call: when the user turns to another sheet, the next read comes
// from there.
uno::Reference<sheet::XSpreadsheet> ImportSheet()
{
    if (!gImportOffice || !gImportWorkbook.is())
        throw uno::RuntimeException("no import workbook");
    const uno::Reference<sheet::XSpreadsheet> sheet =
        uno::Reference<sheet::XSpreadsheetView>(TOfficeSession::ViewController(gImportWorkbook), uno::UNO_QUERY_THROW)
            ->getActiveSheet();
    if (!sheet.is())
        throw uno::RuntimeException("no active sheet");
    return sheet;
}

} // namespace

bool XlImportSetVisible(bool visible)
{
    return OfficeCallsSucceed([&] { return gImportOffice && gImportOffice->ShowDocument(gImportWorkbook, visible); });
}

namespace {

// A value as a value, in the locale's form: a date as a date, a number as a number.
QString ImportValueText(double value, sal_Int16 kind)
{
    // The kind is a set of bits, and DATETIME includes the DATE bit, so dates with and without a
    // time pass. A pure time does not and is written as a number.
    if (kind & (util::NumberFormat::DATE | util::NumberFormat::DATETIME)) {
        // The value counts days from this zero day and its fraction is the time: 1.5 is noon on
        // the day after it. A day has 86,400,000 milliseconds.
        const QDateTime moment = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(qint64(value * 86400000.0));
        return kind & util::NumberFormat::TIME ? QLocale().toString(moment, QLocale::ShortFormat)
                                               : QLocale().toString(moment.date(), QLocale::ShortFormat);
    }
    // Without group separators: an article number 2001 stays "2001", and a price
    // reads back as a number.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    // 15 significant digits hide the rounding noise of a double: 0.1 + 0.2 comes out as 0.3, with
    // the locale's decimal sign.
    return locale.toString(value, 'g', 15);
}

} // namespace

QString XlImportCellValue(const QString &address)
{
    const std::optional<QList<QStringList>> values = XlImportBlockValues(address, 1, 1);
    return values ? values->value(0).value(0) : QString();
}

// Reads formats and values separately and joins them by place, since the data array gives a date
// as a bare number. Nothing partial is returned: an error on the way gives none.
std::optional<QList<QStringList>> XlImportBlockValues(const QString &firstCell, int rows, int columns)
{
    if (rows < 1 || columns < 1)
        return std::nullopt;
    try {
        // "$B$5" with 3 rows and 2 columns becomes B5:C7; the last cell lies one less than the
        // size away from the first.
        const QString block = XlImportShiftColumn(firstCell, 0) + XlImportShiftRow(firstCell, 0) + u':' +
            XlImportShiftColumn(firstCell, columns - 1) + XlImportShiftRow(firstCell, rows - 1);
        const uno::Reference<table::XCellRange> range = ImportSheet()->getCellRangeByName(ToUno(block));
        const table::CellRangeAddress place =
            uno::Reference<sheet::XCellRangeAddressable>(range, uno::UNO_QUERY_THROW)->getRangeAddress();
        if (place.EndRow - place.StartRow + 1 != rows || place.EndColumn - place.StartColumn + 1 != columns)
            throw uno::RuntimeException("the block leaves the sheet");
        // The number format's kind of each cell, from the block's parts of one format:
        // a few calls for the whole block, where each cell's own would cost several.
        std::vector<sal_Int16> kinds(size_t(rows) * size_t(columns), 0);
        const uno::Reference<util::XNumberFormats> formats =
            uno::Reference<util::XNumberFormatsSupplier>(gImportWorkbook, uno::UNO_QUERY_THROW)->getNumberFormats();
        const uno::Reference<container::XIndexAccess> parts =
            uno::Reference<sheet::XCellFormatRangesSupplier>(range, uno::UNO_QUERY_THROW)->getCellFormatRanges();
        for (sal_Int32 i = 0; i < parts->getCount(); ++i) {
            const uno::Reference<uno::XInterface> part(parts->getByIndex(i), uno::UNO_QUERY_THROW);
            const sal_Int32 key = PropertiesOf(part)->getPropertyValue("NumberFormat").get<sal_Int32>();
            const sal_Int16 kind = PropertiesOf(formats->getByKey(key))->getPropertyValue("Type").get<sal_Int16>();
            // Other kinds keep the 0 they started with, which ImportValueText writes as a plain
            // number.
            if (!(kind & (util::NumberFormat::DATE | util::NumberFormat::DATETIME)))
                continue;
            const table::CellRangeAddress at =
                uno::Reference<sheet::XCellRangeAddressable>(part, uno::UNO_QUERY_THROW)->getRangeAddress();
            // Cut to the block, so the index stays within kinds. Cells lie row after row: with 2
            // columns, row 2 and column 1, both from 0, are at 2 × 2 + 1 = 5.
            for (sal_Int32 row = std::max(at.StartRow, place.StartRow); row <= std::min(at.EndRow, place.EndRow); ++row)
                for (sal_Int32 column = std::max(at.StartColumn, place.StartColumn);
                     column <= std::min(at.EndColumn, place.EndColumn); ++column)
                    kinds[size_t(row - place.StartRow) * size_t(columns) + size_t(column - place.StartColumn)] = kind;
        }
        // Each cell a number or a text: a formula gives its result, an empty cell "".
        const uno::Sequence<uno::Sequence<uno::Any>> data =
            uno::Reference<sheet::XCellRangeData>(range, uno::UNO_QUERY_THROW)->getDataArray();
        QList<QStringList> values;
        values.reserve(rows);
        for (sal_Int32 row = 0; row < data.getLength() && row < rows; ++row) {
            QStringList line;
            line.reserve(columns);
            for (sal_Int32 column = 0; column < columns; ++column) {
                // A short row is filled up with empty cells, so each line has as many entries as
                // columns.
                const uno::Any cell = column < data[row].getLength() ? data[row][column] : uno::Any();
                double number = 0;
                rtl::OUString text;
                if (cell >>= number)
                    line.append(ImportValueText(number, kinds[size_t(row) * size_t(columns) + size_t(column)]));
                else if (cell >>= text)
                    line.append(FromUno(text));
                else
                    line.append(QString());
            }
            values.append(line);
        }
        return values;
    } catch (...) {
        return std::nullopt;
    }
}

// Gives the letters alone: "$B$5" with 1 gives "C", with 0 just "B". XlImportShiftRow supplies the
// row.
QString XlImportShiftColumn(const QString &address, int offset)
{
    QString letters;
    for (const QChar c : address.toUpper())
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            letters += c;
    return XlsxColumnLetters(LibAddressExcel::ColumnNumberShort(letters) + offset);
}

// The row alone: "$B$5" with 2 gives "7". An address without digits counts as row 0.
QString XlImportShiftRow(const QString &address, int offset)
{
    QString digits;
    for (const QChar c : address)
        if (c.isDigit())
            digits += c;
    return QString::number(digits.toInt() + offset);
}

// True for any failure of ImportSheet: no office, no workbook or a view without a sheet.
bool XlImportNoSheet()
{
    try {
        ImportSheet();
        return false;
    } catch (...) {
        return true;
    }
}

// Adds the names of the files that fit the mask, without their folder. The result tells whether
// this call found any, regardless of entries already in the list.
bool ListFiles(const QString &mask, QStringList *list, bool clearFirst)
{
    if (!list)
        return false;
    if (clearFirst)
        list->clear();
    const QFileInfo info(mask);
    // The expression covers the whole name, so "*.xls" does not take "a.xlsx".
    const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(info.fileName()),
                                     QRegularExpression::CaseInsensitiveOption);
    bool found = false;
    for (const QString &name : ListFilesSorted(info.absolutePath()))
        if (pattern.match(name).hasMatch()) {
            list->append(name);
            found = true;
        }
    return found;
}
