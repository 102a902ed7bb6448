// The spreadsheet routines over our own office.
#include "plugins/office/ME042008.h"

#include "foundation/LibPathsFiles.h"
#include "foundation/OvOldTune.h"
#include "platform/office/OfficeSession.h"
#include "platform/office/UnoValues.h"
#include "platform/office/XlsxWorkbook.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontStrikeout.hpp>
#include <com/sun/star/awt/FontUnderline.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/util/XSearchable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <QColor>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace com::sun::star;

namespace {

// The module's state: the application and the workbook the routines opened last.
std::unique_ptr<TOfficeSession> gApplication;
// The workbook that ExcelAddWorkbook or ExcelOpenWorkbook last made active; it may have been
// closed since, so ActiveWorkbook checks it against the open documents before using it.
uno::Reference<lang::XComponent> gActiveWorkbook;

// Gives null both before a start and after the office has ended by itself, so callers need one
// check for the two cases.
TOfficeSession *Application()
{
    return gApplication && gApplication->IsRunning() ? gApplication.get() : nullptr;
}

// Turns a missing office into an exception, which OfficeCallsSucceed makes a false answer for the
// routines below.
TOfficeSession &RunningApplication()
{
    TOfficeSession *application = Application();
    if (!application)
        throw uno::RuntimeException("no application");
    return *application;
}

bool IsWorkbook(const uno::Reference<lang::XComponent> &document)
{
    return document.is() && TOfficeSession::DocumentKind(document) == TOfficeDocumentKind::Spreadsheet;
}

// The active workbook: the one in the office's active window when it is ours, else the
// one a routine opened last that is still open, else the newest of ours.
uno::Reference<lang::XComponent> ActiveWorkbook()
{
    TOfficeSession &application = RunningApplication();
    const QList<uno::Reference<lang::XComponent>> documents = application.Documents();
    const uno::Reference<lang::XComponent> current = application.Desktop()->getCurrentComponent();
    // The focused document must be both a spreadsheet and in this session's list; a text document
    // in front does not count and the search goes on.
    if (IsWorkbook(current) && documents.contains(current))
        return current;
    if (documents.contains(gActiveWorkbook))
        return gActiveWorkbook;
    // Reached when the remembered workbook is gone: the list is walked from its end and the first
    // spreadsheet met is taken.
    for (auto document = documents.crbegin(); document != documents.crend(); ++document) {
        if (IsWorkbook(*document))
            return *document;
    }
    throw uno::RuntimeException("no workbook");
}

// Finds a sheet by name for a string and by place otherwise, so the text "2" means a sheet called
// 2, while the number 2 means the second sheet, index 1 to the office.
uno::Reference<sheet::XSpreadsheet> SheetOf(const QVariant &which)
{
    const uno::Reference<sheet::XSpreadsheets> sheets =
        uno::Reference<sheet::XSpreadsheetDocument>(ActiveWorkbook(), uno::UNO_QUERY_THROW)->getSheets();
    if (which.typeId() == QMetaType::QString)
        return uno::Reference<sheet::XSpreadsheet>(sheets->getByName(ToUno(which.toString())), uno::UNO_QUERY_THROW);
    bool isNumber = false;
    const int index = which.toInt(&isNumber);
    const uno::Reference<container::XIndexAccess> byIndex(sheets, uno::UNO_QUERY_THROW);
    // The bounds are checked before the call: with three sheets 1 to 3 pass, and 0 or 4 throws, as
    // does a value that is no number.
    if (!isNumber || index < 1 || index > byIndex->getCount())
        throw uno::RuntimeException("no such sheet");
    return uno::Reference<sheet::XSpreadsheet>(byIndex->getByIndex(index - 1), uno::UNO_QUERY_THROW);
}

// The address is trimmed and resolved by the sheet itself, so a malformed one makes the office
// throw and the calling routine answer false.
uno::Reference<table::XCellRange> RangeOf(const QVariant &sheet, const QString &address)
{
    return SheetOf(sheet)->getCellRangeByName(ToUno(address.trimmed()));
}

// Selects through the view of the active workbook, so the object must belong to that workbook.
void Select(const uno::Any &object)
{
    uno::Reference<view::XSelectionSupplier>(TOfficeSession::ViewController(ActiveWorkbook()), uno::UNO_QUERY_THROW)
        ->select(object);
}

void SelectSheet(const uno::Reference<sheet::XSpreadsheet> &sheet)
{
    uno::Reference<sheet::XSpreadsheetView>(TOfficeSession::ViewController(ActiveWorkbook()), uno::UNO_QUERY_THROW)
        ->setActiveSheet(sheet);
}

// Takes the row by its 1-based number and returns it as a range over the sheet's full width, which
// can be selected; a number outside the sheet throws before the row is touched.
uno::Reference<table::XCellRange> RowOf(const uno::Reference<sheet::XSpreadsheet> &sheet, int row)
{
    const uno::Reference<table::XTableRows> rows =
        uno::Reference<table::XColumnRowRange>(sheet, uno::UNO_QUERY_THROW)->getRows();
    if (row < 1 || row > rows->getCount())
        throw uno::RuntimeException("no such row");
    return uno::Reference<table::XCellRange>(rows->getByIndex(row - 1), uno::UNO_QUERY_THROW);
}

// Prepares a value for setDataArray, which takes doubles and strings: the listed number types go
// as doubles, true as 1 and false as 0, and other types as their text. An invalid variant becomes
// an empty text, which empties the cell.
uno::Any CellValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return uno::Any(value.toDouble());
    case QMetaType::Bool:
        return uno::Any(value.toBool() ? 1.0 : 0.0);
    default:
        return uno::Any(ToUno(value.toString()));
    }
}

// 1/100 mm of n characters of the standard font: 7n + 5 pixels at 96 dpi.
sal_Int32 WidthOfCharacters(double characters)
{
    // Ten characters make 75 pixels; 75 × 2540 / 96 is 1984.375, rounded to 1984, or 19.84 mm.
    return sal_Int32(std::lround((7.0 * characters + 5.0) * 2540.0 / 96.0));
}

// Qt gives a point size of −1 for a font set in pixels; then 16 pixels at 96 dpi become 12 points.
// With neither size set the answer is 10.
double FontPoints(const QFont &font)
{
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    return font.pixelSize() > 0 ? font.pixelSize() * 72.0 / 96.0 : 10.0;
}

} // namespace

bool ExcelStart()
{
    if (Application())
        return true;
    // Replacing the pointer drops a session whose office has ended; the remembered workbook
    // belonged to it and is cleared too.
    gApplication = std::make_unique<TOfficeSession>(OfficeProfilesFolder());
    gActiveWorkbook.clear();
    if (gApplication->Start())
        return true;
    gApplication.reset();
    return false;
}

bool ExcelAddWorkbook()
{
    return OfficeCallsSucceed([] {
        gActiveWorkbook = RunningApplication().NewDocument(TOfficeDocumentKind::Spreadsheet, false);
        return gActiveWorkbook.is();
    });
}

bool ExcelOpenWorkbook(const QString &fileName)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<lang::XComponent> workbook = RunningApplication().OpenDocument(fileName, false);
        if (!IsWorkbook(workbook)) {
            // A file that opened as something else, such as a text document, is closed again, and
            // the workbook remembered before stays the remembered one.
            RunningApplication().CloseDocument(workbook);
            return false;
        }
        gActiveWorkbook = workbook;
        return true;
    });
}

bool ExcelSelectSheet(const QVariant &sheet)
{
    return OfficeCallsSucceed([&] {
        SelectSheet(SheetOf(sheet));
        return true;
    });
}

bool ExcelSaveAs(const QString &fileName)
{
    return OfficeCallsSucceed([&] { return RunningApplication().StoreDocument(ActiveWorkbook(), fileName); });
}

bool ExcelCloseWorkbook()
{
    return OfficeCallsSucceed([] {
        const uno::Reference<lang::XComponent> workbook = ActiveWorkbook();
        // The remembered reference is dropped only if it is this workbook; when the focused window
        // chose another one, the remembered one stays for the next call.
        if (workbook == gActiveWorkbook)
            gActiveWorkbook.clear();
        return RunningApplication().CloseDocument(workbook);
    });
}

bool ExcelQuit()
{
    // Answers false when no session is held, as on a second call; whether the office has already
    // ended by itself does not matter here.
    if (!gApplication)
        return false;
    gApplication->Quit();
    gApplication.reset();
    gActiveWorkbook.clear();
    return true;
}

void ExcelSelectionInfo(QString &address, int &rows, int &columns, bool &ok)
{
    ok = OfficeCallsSucceed([&] {
        const uno::Any selection = uno::Reference<view::XSelectionSupplier>(
                                       TOfficeSession::ViewController(ActiveWorkbook()), uno::UNO_QUERY_THROW)
                                       ->getSelection();
        table::CellRangeAddress range;
        // Both queries may come back empty: a single range answers the first, a multiple selection
        // the second, and a drawing object neither.
        const uno::Reference<sheet::XCellRangeAddressable> one(selection, uno::UNO_QUERY);
        const uno::Reference<sheet::XSheetCellRanges> several(selection, uno::UNO_QUERY);
        if (one.is()) {
            range = one->getRangeAddress();
        } else if (several.is() && several->getRangeAddresses().getLength() > 0) {
            range = several->getRangeAddresses()[0];
        } else {
            return false;
        }
        // Range addresses are 0-based with inclusive ends: rows 4 to 6 are three rows, and start
        // column 1 with start row 4 gives "$B$5".
        rows = range.EndRow - range.StartRow + 1;
        columns = range.EndColumn - range.StartColumn + 1;
        address = u'$' + ColumnLetter(range.StartColumn + 1) + u'$' + QString::number(range.StartRow + 1);
        return true;
    });
}

bool ExcelSetRange(const QVariant &sheet, const QString &range, const QVariant &value)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<table::XCellRange> cells = RangeOf(sheet, range);
        const table::CellRangeAddress place =
            uno::Reference<sheet::XCellRangeAddressable>(cells, uno::UNO_QUERY_THROW)->getRangeAddress();
        const sal_Int32 height = place.EndRow - place.StartRow + 1;
        const sal_Int32 width = place.EndColumn - place.StartColumn + 1;
        const bool block = value.typeId() == QMetaType::QVariantList;
        const QVariantList rows = block ? value.toList() : QVariantList();
        // A list must match the range's size exactly; the checks here and in the loop return
        // before setDataArray, so a mismatch leaves the cells untouched.
        if (block && rows.size() != height)
            return false;
        // setDataArray wants an array of the range's own size, so a single value is repeated for
        // each cell and written in one call.
        uno::Sequence<uno::Sequence<uno::Any>> data(height);
        for (sal_Int32 r = 0; r < height; ++r) {
            const QVariantList cellsOfRow = block ? rows[r].toList() : QVariantList();
            if (block && cellsOfRow.size() != width)
                return false;
            uno::Sequence<uno::Any> row(width);
            for (sal_Int32 c = 0; c < width; ++c)
                row.getArray()[c] = CellValue(block ? cellsOfRow[c] : value);
            data.getArray()[r] = row;
        }
        uno::Reference<sheet::XCellRangeData>(cells, uno::UNO_QUERY_THROW)->setDataArray(data);
        return true;
    });
}

bool ExcelInsertRows(const QVariant &sheet, int row, int count)
{
    return OfficeCallsSucceed([&] {
        // Refused before the selection moves, unlike a bad row, which is found after the sheet has
        // been selected.
        if (count < 0)
            return false;
        const uno::Reference<sheet::XSpreadsheet> target = SheetOf(sheet);
        SelectSheet(target);
        Select(uno::Any(RowOf(target, row)));
        if (count == 0)
            return true;
        // Inserting before the 0-based index row − 1 puts the new rows above: with row 5 and count
        // 2 the former row 5 becomes row 7.
        uno::Reference<table::XColumnRowRange>(target, uno::UNO_QUERY_THROW)->getRows()->insertByIndex(row - 1, count);
        // Selects the row number again, since the former row has moved down and may have taken the
        // selection with it.
        Select(uno::Any(RowOf(target, row)));
        return true;
    });
}

bool ExcelFindCell(const QVariant &sheet, const QString &value)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<sheet::XSpreadsheet> target = SheetOf(sheet);
        SelectSheet(target);
        const uno::Reference<util::XSearchable> searchable(target, uno::UNO_QUERY_THROW);
        const uno::Reference<util::XSearchDescriptor> descriptor = searchable->createSearchDescriptor();
        descriptor->setSearchString(ToUno(value));
        PropertiesOf(descriptor)->setPropertyValue("SearchCaseSensitive", uno::Any(false));
        PropertiesOf(descriptor)->setPropertyValue("SearchWords", uno::Any(false));
        // Row by row, as the spreadsheet's own search goes.
        PropertiesOf(descriptor)->setPropertyValue("SearchByRow", uno::Any(true));
        const uno::Reference<uno::XInterface> found = searchable->findFirst(descriptor);
        if (!found.is())
            return false;
        Select(uno::Any(found));
        return true;
    });
}

bool ExcelSetColumnWidth(const QVariant &sheet, const QVariant &column, double width)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<table::XTableColumns> columns =
            uno::Reference<table::XColumnRowRange>(SheetOf(sheet), uno::UNO_QUERY_THROW)->getColumns();
        int index = 0;
        if (column.typeId() == QMetaType::QString) {
            const QString letters = column.toString().trimmed();
            const bool onlyLetters = !letters.isEmpty() && std::all_of(letters.begin(), letters.end(), [](QChar c) {
                return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
            });
            // A 1 is added so that the cell parser can read bare letters: "AB" becomes "AB1",
            // column 28. The letters test is needed because "A2" would become "A21" and could pass
            // as column A.
            const std::optional<TCellRange> cell = TCellRange::Parse(letters + u'1');
            index = onlyLetters && cell ? cell->Left : 0;
        } else {
            bool isNumber = false;
            index = column.toInt(&isNumber);
            if (!isNumber)
                index = 0;
        }
        // One check covers both forms, since unreadable letters and a value that is no number were
        // turned into 0.
        if (index < 1 || index > columns->getCount())
            return false;
        const uno::Any found = columns->getByIndex(index - 1);
        if (width < 0)
            return false;
        PropertiesOf(uno::Reference<uno::XInterface>(found, uno::UNO_QUERY_THROW))
            ->setPropertyValue("Width", uno::Any(WidthOfCharacters(width)));
        return true;
    });
}

bool ExcelSetWrapText(const QVariant &sheet, const QString &range, bool wrap)
{
    return OfficeCallsSucceed([&] {
        PropertiesOf(RangeOf(sheet, range))->setPropertyValue("IsTextWrapped", uno::Any(wrap));
        return true;
    });
}

bool ExcelSetFont(const QVariant &sheet, const QString &range, const QFont &font, int colour)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<beans::XPropertySet> properties = PropertiesOf(RangeOf(sheet, range));
        properties->setPropertyValue("CharFontName", uno::Any(ToUno(font.family())));
        properties->setPropertyValue("CharWeight",
                                     uno::Any(font.bold() ? awt::FontWeight::BOLD : awt::FontWeight::NORMAL));
        properties->setPropertyValue("CharPosture",
                                     uno::Any(font.italic() ? awt::FontSlant_ITALIC : awt::FontSlant_NONE));
        properties->setPropertyValue(
            "CharStrikeout", uno::Any(font.strikeOut() ? awt::FontStrikeout::SINGLE : awt::FontStrikeout::NONE));
        properties->setPropertyValue("CharHeight", uno::Any(float(FontPoints(font))));
        properties->setPropertyValue(
            "CharUnderline", uno::Any(font.underline() ? awt::FontUnderline::SINGLE : awt::FontUnderline::NONE));
        // The mask drops the alpha byte of the Qt colour, leaving 0xRRGGBB, the form the office
        // takes.
        properties->setPropertyValue("CharColor", uno::Any(sal_Int32(ColorOfSetting(colour).rgb() & 0xFFFFFF)));
        return true;
    });
}

int SplitCellAddress(const QString &address, QString &letters, int &row)
{
    letters.clear();
    QString digits;
    for (const QChar c : address) {
        if (c == u'$')
            continue;
        if (c >= u'0' && c <= u'9')
            digits += c;
        else
            letters += c;
    }
    // Digits are joined wherever they stand, so this expects one cell: "A1:C3" would give "A:C"
    // and 13. The row is 0 when there are no digits or too many for an int.
    row = digits.toInt();
    return 0;
}

QString ColumnLetter(int column)
{
    return XlsxColumnLetters(column);
}

TOfficeSession *ExcelApplication()
{
    return Application();
}

uno::Reference<lang::XComponent> ExcelActiveWorkbookObject()
{
    try {
        return ActiveWorkbook();
    } catch (...) {
        return {};
    }
}
