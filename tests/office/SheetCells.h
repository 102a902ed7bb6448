// The cells of the spreadsheet routines' current workbook, as the office tests read,
// select and address them.
#pragma once

#include "plugins/office/LibExcel30032011.h"

#include <QString>

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

// Looked up anew from XlCurrentWorkbook() on each call, so it follows a change of current
// workbook. It takes index 0, whichever sheet the window shows. UNO_QUERY_THROW turns a missing
// interface into an exception instead of an empty reference that would fail later.
inline css::uno::Reference<css::sheet::XSpreadsheet> FirstSheet()
{
    using namespace css;
    const uno::Reference<container::XIndexAccess> sheets(
        uno::Reference<sheet::XSpreadsheetDocument>(XlCurrentWorkbook().Document, uno::UNO_QUERY_THROW)->getSheets(),
        uno::UNO_QUERY_THROW);
    return uno::Reference<sheet::XSpreadsheet>(sheets->getByIndex(0), uno::UNO_QUERY_THROW);
}

inline css::uno::Reference<css::table::XCellRange> Cells(const char *address)
{
    return FirstSheet()->getCellRangeByName(rtl::OUString::createFromAscii(address));
}

inline css::uno::Reference<css::view::XSelectionSupplier> SheetView()
{
    using namespace css;
    const uno::Reference<frame::XModel> model(XlCurrentWorkbook().Document, uno::UNO_QUERY_THROW);
    return uno::Reference<view::XSelectionSupplier>(model->getCurrentController(), uno::UNO_QUERY_THROW);
}

inline void Select(const char *address)
{
    SheetView()->select(css::uno::Any(Cells(address)));
}

// A range's address as the tests write it ("B2:C2", "D3").
inline QString AddressOf(const css::uno::Any &range)
{
    using namespace css;
    // UNO counts rows and columns from 0, TCellRange from 1, and TCellRange takes row before
    // column. For B2:C2 UNO gives rows 1 to 1 and columns 1 to 2, which become { 2, 2, 2, 3 }.
    const table::CellRangeAddress a =
        uno::Reference<sheet::XCellRangeAddressable>(range, uno::UNO_QUERY_THROW)->getRangeAddress();
    return TCellRange { a.StartRow + 1, a.StartColumn + 1, a.EndRow + 1, a.EndColumn + 1 }.ToString();
}

inline QString SelectionAddress()
{
    // The selection must be one cell range: anything without XCellRangeAddressable, such as a
    // selected shape, ends in an exception.
    return AddressOf(SheetView()->getSelection());
}
