// Where the office that prints our workbooks breaks a sheet into pages, computed from
// the file alone: the paper less the margins at the sheet's scale, the columns and
// rows at the sizes the office gives them on loading, and the manual breaks. Sizes
// are in twips (1/20 point), the office's own unit, so that its rounding is ours.
#pragma once

#include "platform/office/XlsxWorkbook.h"

#include <QSize>

// The paper of the standard's paper number in hundredths of a millimetre (portrait);
// letter for a number it does not know.
QSize XlsxPaperSize(int paperSize);
// The paper the office takes for a sheet that names none: the locale's.
QSize SystemPaperSize();

// The widest digit of the font in twips, as the office measures the workbook's
// default font to turn column widths in characters into lengths.
int XlsxDigitWidth(const TXlsxFont &font);

class TXlsxPageLayout
{
public:
    // Reads the sheet's page set-up, columns and rows; digitWidth in twips (0: the
    // workbook's default font measured).
    TXlsxPageLayout(TXlsxWorkbook &book, TXlsxSheet &sheet, int digitWidth = 0);

    // The printable area of a page at the sheet's size (the scale applied).
    int UsableWidth() const { return FUsableWidth; }
    int UsableHeight() const { return FUsableHeight; }
    // A sheet set to fit to pages is scaled, not broken at the page size.
    bool FitsToPages() const { return FFitToPages; }

    // 0 for hidden ones.
    int ColumnWidth(int column) const;
    int RowHeight(int row) const;

    // The first column (row) of the second page across (down), looking no further than
    // the last column (row) given; 0 when there is no break up to there, or the sheet
    // fits to pages.
    int SecondPageColumn(int lastColumn) const;
    int SecondPageRow(int lastRow) const;

private:
    TXlsxSheet &FSheet;
    int FDigitWidth;
    int FDefaultColumnWidth = 0;
    int FDefaultRowHeight = 0;
    int FUsableWidth = 0;
    int FUsableHeight = 0;
    bool FFitToPages = false;
    QList<int> FColumnBreaks;
    QList<int> FRowBreaks;
};
