#include "platform/office/XlsxPageLayout.h"

#include <QFont>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <langinfo.h>

namespace {

struct TPaper
{
    int Number;
    double Width;
    double Height;
    bool Inches; // else millimetres
};

// The standard's paper numbers.
// clang-format off
const TPaper Papers[] = {
    { 1, 8.5, 11, true }, { 2, 8.5, 11, true }, { 3, 11, 17, true }, { 4, 17, 11, true },
    { 5, 8.5, 14, true }, { 6, 5.5, 8.5, true }, { 7, 7.25, 10.5, true }, { 8, 297, 420, false },
    { 9, 210, 297, false }, { 10, 210, 297, false }, { 11, 148, 210, false }, { 12, 250, 353, false },
    { 13, 176, 250, false }, { 14, 8.5, 13, true }, { 15, 215, 275, false }, { 16, 10, 14, true },
    { 17, 11, 17, true }, { 18, 8.5, 11, true }, { 19, 3.875, 8.875, true }, { 20, 4.125, 9.5, true },
    { 21, 4.5, 10.375, true }, { 22, 4.75, 11, true }, { 23, 5, 11.5, true }, { 24, 17, 22, true },
    { 25, 22, 34, true }, { 26, 34, 44, true }, { 27, 110, 220, false }, { 28, 162, 229, false },
    { 29, 324, 458, false }, { 30, 229, 324, false }, { 31, 114, 162, false }, { 32, 114, 229, false },
    { 33, 250, 353, false }, { 34, 176, 250, false }, { 35, 176, 125, false }, { 36, 110, 230, false },
    { 37, 3.875, 7.5, true }, { 38, 3.625, 6.5, true }, { 39, 14.875, 11, true }, { 40, 8.5, 12, true },
    { 41, 8.5, 13, true }, { 42, 250, 353, false }, { 43, 200, 148, false }, { 44, 9, 11, true },
    { 45, 10, 11, true }, { 46, 15, 11, true }, { 47, 220, 220, false }, { 50, 9.275, 12, true },
    { 51, 9.275, 15, true }, { 52, 11.69, 18, true }, { 53, 236, 322, false }, { 54, 8.275, 11, true },
    { 55, 210, 297, false }, { 56, 9.275, 12, true }, { 57, 227, 356, false }, { 58, 305, 487, false },
    { 59, 8.5, 12.69, true }, { 60, 210, 330, false }, { 61, 148, 210, false }, { 62, 182, 257, false },
    { 63, 322, 445, false }, { 64, 174, 235, false }, { 65, 201, 276, false }, { 66, 420, 594, false },
    { 67, 297, 420, false }, { 68, 322, 445, false },
};
// clang-format on

// The office keeps page lengths in hundredths of a millimetre from the file and in
// twips for the layout, rounding at each step.
int Mm100ToTwips(double mm100)
{
    return int(std::lround(mm100 * 72 / 127));
}

int InchesToTwips(double inches)
{
    return Mm100ToTwips(double(std::lround(inches * 2540)));
}

// The margins the office gives a sheet that names none.
constexpr double DefaultSideMargin = 0.748;
constexpr double DefaultTopBottomMargin = 0.984;
// The office's row height where a sheet names none.
constexpr int StandardRowHeight = 256;
// The column padding the office adds to a base width: 5 pixels at 96 dpi.
constexpr int BaseWidthPadding = 75;

} // namespace

QSize XlsxPaperSize(int paperSize)
{
    const auto *found = std::find_if(std::begin(Papers), std::end(Papers),
                                     [paperSize](const TPaper &paper) { return paper.Number == paperSize; });
    if (found == std::end(Papers))
        found = std::begin(Papers);
    const double unit = found->Inches ? 2540 : 100;
    return { int(std::lround(found->Width * unit)), int(std::lround(found->Height * unit)) };
}

QSize SystemPaperSize()
{
    // The office asks the locale when no paper tool names one.
    const int width = int(reinterpret_cast<intptr_t>(nl_langinfo(_NL_PAPER_WIDTH)));
    const int height = int(reinterpret_cast<intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT)));
    if (width > 0 && height > 0)
        return { width * 100, height * 100 };
    return XlsxPaperSize(9);
}

int XlsxDigitWidth(const TXlsxFont &font)
{
    QFont qfont(font.Name.isEmpty() ? QStringLiteral("Calibri") : font.Name);
    qfont.setPointSizeF(font.Size > 0 ? font.Size : 11);
    qfont.setBold(font.Bold);
    qfont.setItalic(font.Italic);
    QRawFont raw = QRawFont::fromFont(qfont);
    if (!raw.isValid())
        return 111; // the digit of Calibri 11 and Arial 10
    // The office measures on a device of 8640 dots per inch, taking the font's size in
    // twips as hundredths of a millimetre and the width it answers as twips; both are
    // whole dots there.
    constexpr double DotsPerUnit = 8640 / 2540.0;
    const double pixels = std::round(font.Size * 20 * DotsPerUnit);
    raw.setPixelSize(std::max(pixels, 1.0));
    double widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit) {
        const QList<quint32> glyphs = raw.glyphIndexesForString(QString(QLatin1Char(digit)));
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
        if (!advances.isEmpty())
            widest = std::max(widest, std::round(advances.first().x()));
    }
    return std::max(1, int(std::lround(widest / DotsPerUnit)));
}

TXlsxPageLayout::TXlsxPageLayout(TXlsxWorkbook &book, TXlsxSheet &sheet, int digitWidth)
    : FSheet(sheet)
    , FDigitWidth(digitWidth > 0 ? digitWidth : XlsxDigitWidth(book.DefaultFont()))
{
    const TXlsxSheetFormat format = sheet.SheetFormat();
    if (format.DefaultColumnWidth)
        FDefaultColumnWidth = int(std::lround(*format.DefaultColumnWidth * FDigitWidth));
    else if (format.Given)
        FDefaultColumnWidth = format.BaseColumnWidth * FDigitWidth + BaseWidthPadding;
    else // the office's own default for a sheet without a format
        FDefaultColumnWidth = int(std::lround(8.5 * FDigitWidth));
    FDefaultRowHeight = format.DefaultRowHeight ? int(std::lround(*format.DefaultRowHeight * 20)) : StandardRowHeight;

    const TXlsxPageSetup setup = sheet.PageSetup();
    QSize paper = setup.HasPaper ? XlsxPaperSize(setup.PaperSize) : SystemPaperSize();
    if (setup.Landscape)
        paper.transpose();
    const int width = Mm100ToTwips(paper.width());
    const int height = Mm100ToTwips(paper.height());
    const int left = InchesToTwips(setup.HasMargins ? setup.LeftMargin : DefaultSideMargin);
    const int right = InchesToTwips(setup.HasMargins ? setup.RightMargin : DefaultSideMargin);
    const int top = InchesToTwips(setup.HasMargins ? setup.TopMargin : DefaultTopBottomMargin);
    const int bottom = InchesToTwips(setup.HasMargins ? setup.BottomMargin : DefaultTopBottomMargin);
    // The printable rectangle, its edges scaled separately as the office does.
    const int zoom = setup.Scale > 0 ? setup.Scale : 100;
    FUsableWidth = (width - 1 - right) * 100 / zoom - left * 100 / zoom + 1;
    FUsableHeight = (height - 1 - bottom) * 100 / zoom - top * 100 / zoom + 1;
    FFitToPages = setup.FitToPage;
    FColumnBreaks = sheet.ColumnBreaks();
    FRowBreaks = sheet.RowBreaks();
}

int TXlsxPageLayout::ColumnWidth(int column) const
{
    if (FSheet.ColumnHidden(column))
        return 0;
    if (const std::optional<double> width = FSheet.ColumnWidth(column))
        return int(std::lround(*width * FDigitWidth));
    return FDefaultColumnWidth;
}

int TXlsxPageLayout::RowHeight(int row) const
{
    if (FSheet.RowHidden(row))
        return 0;
    if (const std::optional<double> height = FSheet.RowHeight(row))
        return int(std::lround(*height * 20));
    return FDefaultRowHeight;
}

namespace {

// The first line (from 2) that begins a new page: the one that would pass the page's
// edge, or the one after a manual break; a line larger than the page keeps its page.
template<typename TSize> int SecondPageLine(int last, int usable, const QList<int> &manualBreaks, TSize size)
{
    qint64 used = 0;
    for (int line = 1; line <= last; ++line) {
        // A manual break is named by the last line before it.
        if (line > 1 && manualBreaks.contains(line - 1))
            return line;
        const int extent = size(line);
        if (line > 1 && used + extent > usable)
            return line;
        used += extent;
    }
    return 0;
}

} // namespace

int TXlsxPageLayout::SecondPageColumn(int lastColumn) const
{
    if (FFitToPages)
        return 0;
    return SecondPageLine(lastColumn, FUsableWidth, FColumnBreaks, [this](int column) { return ColumnWidth(column); });
}

int TXlsxPageLayout::SecondPageRow(int lastRow) const
{
    if (FFitToPages)
        return 0;
    return SecondPageLine(lastRow, FUsableHeight, FRowBreaks, [this](int row) { return RowHeight(row); });
}
