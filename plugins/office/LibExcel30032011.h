// The spreadsheet layer of the plug-in: one workbook instance of our own office for
// the template editor and the template check (workbooks, dialogs, page set-up, cell
// editing, cursor moves over a label, readers of a range's text), the print job's
// instance, custom document properties, range names and the label layout of the
// print job, and the few routines of the workbook import.
//
// The property, naming, header and label-layout routines work on a workbook file edited
// directly when they are given one (the print job's), else on a workbook of our office.
// Ranges and extents are 1-based blocks of cells.
#pragma once

#include "platform/OpenFileDialog.h"
#include "platform/office/XlsxWorkbook.h"

#include <QString>
#include <QStringList>

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/table/XCellRange.hpp>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
class TOfficeSession;

// A workbook: a file edited directly (File), else a workbook of our office (Document).
struct TXlWorkbook
{
    TXlsxWorkbook *File = nullptr;
    css::uno::Reference<css::lang::XComponent> Document;
};

// A sheet of a workbook, from 0 in tab order.
struct TXlSheet
{
    TXlWorkbook Workbook;
    int Index = 0;
};

// Progress of a layout step: its name, the maximum and the position.
using TXlProgress = std::function<void(const QString &step, int maximum, int position)>;

// The dialog instance.
bool XlStartSession();
bool XlEndSession();
// Whether the dialog instance's office runs.
bool XlSessionRunning();
// Two calls that the office answers; when both fail, the error is shown ("Error MS
// Excel!") and the answer is false.
bool XlCheckResponsive();
bool XlHasWorkbooks();
bool XlSetVisible(bool visible);
QString XlWorkbookName();
bool XlNewWorkbook();
bool XlOpenWorkbook(const QString &path);
bool XlCloseWorkbooks();
bool XlCloseWorkbookUnsaved();
bool XlSaveToOwnFile();
bool XlSaveAs(const QString &path);
bool XlIsSaved();
// failed (when given): set when a save ran and did not succeed. newName: the name the
// dialog offers for a workbook that has no file yet (its title when empty).
bool XlSaveWithDialog(TFileDialogRequest &saveDialog, const QString &folder, bool alwaysAsk, bool *failed = nullptr,
                      const QString &newName = QString());
void XlOpenWithDialog(TFileDialogRequest &openDialog, const QString &folder);
// 0 saved already, 2 cancelled, 6 saved (or tried to), 7 not to be saved. The save
// dialog opens in the user's documents folder; failed as for XlSaveWithDialog.
int XlAskSaveChanges(QWidget *owner, TFileDialogRequest &saveDialog, bool *failed = nullptr);
// Closes the workbooks unless the user cancels, or wanted them saved and they were not.
void XlCloseWithAsk(QWidget *owner, TFileDialogRequest &saveDialog, const QString &folder);
bool XlBringToTop();
// The word processor's dialog numbers 7 (page set-up), 43 (alignment), 45 (border), 84
// (fill), 342 (insert picture) and 381 (font): the nearest dialogs of our office.
bool XlShowDialog(int dialog);
// The current workbook and its first sheet; empty when there is none.
TXlWorkbook XlCurrentWorkbook();
TXlSheet XlCurrentSheet();
// A named range of the current workbook ("cell_0"); empty when there is none.
css::uno::Reference<css::table::XCellRange> XlNamedRange(const QString &name);

// The print job's instance: an office of its own, invisible unless asked. A job that
// edits the workbook file itself needs none.
bool XlStartInstance(bool visible, std::unique_ptr<TOfficeSession> &application);

// Sheet and page set-up.
void XlSetGridlines(bool show);
bool XlGetGridlines();
// place 0 to 5: left, centre, right header, then left, centre, right footer; "&P" is
// the page number. Errors pass to the caller.
void XlSetHeaderFooter(const TXlSheet &sheet, int place, const QString &text);
bool XlSetPortrait(const TXlSheet &sheet);
bool XlSetLandscape(const TXlSheet &sheet);
bool XlIsPortrait(const TXlSheet &sheet);
bool XlIsLandscape(const TXlSheet &sheet);
// Widths in characters of the standard font, heights in points; -1 on failure.
bool XlSetStandardWidth(const TXlSheet &sheet, int width);
int XlGetStandardWidth(const TXlSheet &sheet);
bool XlSetRowHeight(const TXlSheet &sheet, int height);
int XlGetRowHeight(const TXlSheet &sheet);

// Where the printing office breaks the sheet into pages: horizontal becomes "A1" to the
// first cell right of the first break across, vertical "A1" to the first cell below
// the first break down; each keeps what the caller put in when there is no break in
// the first 256 columns and 65536 rows (none at all for a sheet fit to pages). Worked
// out from the workbook file; false (the extents unchanged) for a workbook of our
// office, which the print job never probes.
bool XlProbePageExtents(const TXlSheet &sheet, TCellRange &horizontal, TCellRange &vertical);

// Custom document properties (numbers), names compared without regard to case.
bool XlHasDocProperty(const TXlWorkbook &workbook, const QString &name);
bool XlSetDocProperty(const TXlWorkbook &workbook, const QString &name, double value);
// 0 when missing or on failure.
double XlGetDocProperty(const TXlWorkbook &workbook, const QString &name);
bool XlWriteLabelProperties(const TXlWorkbook &workbook, double left, double top, double width, double height,
                            double gapAcross, double gapDown);
// Names "cell_0" from the label properties. Errors pass to the caller.
void XlDefineLabelRange(const TXlWorkbook &workbook, const TXlSheet &sheet);
bool XlNameRangeAt(const TXlSheet &sheet, const QString &name, int column, int row, int width, int height);
bool XlNameRange(const TXlSheet &sheet, const QString &address, const QString &name);

// The label layout of the print job. Errors of the spreadsheet pass to the caller.
int XlLabelsAcross(const TCellRange &label, const TCellRange &horizontalExtent, int gapAcross);
int XlLabelsDown(const TCellRange &label, const TCellRange &verticalExtent, int gapDown);
bool XlLayoutFirstPage(const TXlSheet &sheet, const QString &labelName, int labelsAcross, const TXlProgress &progress,
                       int &labelsPerPage, int gapDown, int labelsDown, int gapAcross);
void XlNameFirstPageLabels(const TXlSheet &sheet, const QString &labelName, int labelsAcross,
                           const TXlProgress &progress, int &labelsPerPage, int gapDown, int labelsDown, int gapAcross);
bool XlAddPages(const TXlSheet &sheet, const TCellRange &horizontalExtent, const TCellRange &verticalExtent,
                const TXlProgress &progress, int pages);
bool XlCopyPage(const TXlSheet &sheet, const TCellRange &horizontalExtent, const TCellRange &verticalExtent, int page);
void XlNamePages(const TXlSheet &sheet, const TCellRange &firstPage, int pages);
void XlNamePageLabels(const TXlSheet &sheet, const QString &labelName, int pages, const TXlProgress &progress,
                      int labelsPerPage, int gapDown, int labelsDown, int gapAcross, int labelsAcross);
// lines: the print table, line 0 its captions, TAB-separated.
void XlFillLabels(const TXlSheet &sheet, const QStringList &lines, int pages, bool noFirm, const QString &firm,
                  const TXlProgress &progress, int labelsPerPage);
void XlReplaceInLabel(const TXlSheet &sheet, int label, const QString &sought, const QString &replacement);
void XlClearLabel(const TXlSheet &sheet, int label);
void XlClearRangeFormats(const TXlSheet &sheet, const TCellRange &range);
void XlClearShapesFromLabels(const TXlSheet &sheet, const QStringList &lines, int pages, const TXlProgress &progress,
                             int labelsPerPage);

// Cell editing for the template editor, on the dialog instance's selection.
bool XlMergeSelection(bool merge);
bool XlSetSelectionFormula(const QString &formula);
QString XlGetSelectionFormula();
bool XlFrameRange(const css::uno::Reference<css::table::XCellRange> &range);
bool XlClearSheet(const TXlSheet &sheet);
// Whether any cell of the sheet holds a value, a text or a formula.
bool XlSheetHasContent(const TXlSheet &sheet);
bool XlRangeReadable(const css::uno::Reference<css::table::XCellRange> &range);
// The 1-based place in the range of the selection's first cell; 0 when it is outside.
int XlIndexOfSelection(const css::uno::Reference<css::table::XCellRange> &range);
// Cursor moves over the range's cells (a selected merged cell counts as its merged
// area); false when the range cannot be read.
bool XlPrevCell(const css::uno::Reference<css::table::XCellRange> &range);
bool XlNextCell(const css::uno::Reference<css::table::XCellRange> &range);
bool XlNextField(const css::uno::Reference<css::table::XCellRange> &range);

// The texts of the range's cells joined; on failure the error is shown
// ("GetTextFromRange-1") and the text read so far given.
QString XlRangeText(const css::uno::Reference<css::table::XCellRange> &range);
// The formulas of the range's cells joined column by column, top to bottom; on failure
// the error is shown ("GetTextFromRange-1"), the text read so far given and *read (when
// given) set false.
QString XlRangeFormulaText(const css::uno::Reference<css::table::XCellRange> &range, bool *read = nullptr);

// The workbook import: the workbook the import opened in its office.
void XlImportUseWorkbook(TOfficeSession *office, const css::uno::Reference<css::lang::XComponent> &workbook);
bool XlImportSetVisible(bool visible);
// The cell's value as text: a number or date in the locale's form, a text as it is, a
// formula's result; empty for an empty cell or on failure.
QString XlImportCellValue(const QString &address);
// The values of the block of rows by columns from its first cell, row by row, as
// XlImportCellValue gives them; none on failure (also when the block leaves the sheet).
std::optional<QList<QStringList>> XlImportBlockValues(const QString &firstCell, int rows, int columns);
QString XlImportShiftColumn(const QString &address, int offset);
QString XlImportShiftRow(const QString &address, int offset);
bool XlImportNoSheet();

// Adds the names of the files matching mask (a folder and a pattern such as
// "/x/*.xls"), sorted by name, to list; true when at least one matched.
bool ListFiles(const QString &mask, QStringList *list, bool clearFirst);
