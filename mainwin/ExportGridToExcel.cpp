/*
 * Copies a grid's rows into an xlsx workbook, saves it and opens it in the user's office program.
 * ExportGridToExcel is the outer step and the one that shows messages; the functions beneath it
 * pass a reason up as text. ExportGridToWorkbook describes the columns, reads the rows into a
 * separate data set and lets one TSheetWriter fill sheet after sheet. The row number is passed by
 * reference, so each sheet starts where the previous one stopped. The column list is shared by all
 * the sheets: its styles are made once, while its measured widths start afresh on each sheet.
 */
#include "mainwin/ExportGridToExcel.h"

#include "foundation/Clock.h"
#include "foundation/LibErrorLog.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/OvOldTune.h"
#include "goods/GoodsSql.h"
#include "goods/OvDBGrid.h"
#include "goods/RowOperations.h"
#include "goods/TTabs.h"
#include "platform/PathTools.h"
#include "platform/office/OfficeProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// In characters, the widest column a sheet accepts; the grid's width and the fitted width are both
// capped by it.
constexpr double kMaxColumnWidth = 255;
// The unit of a column's width: a digit of the new workbook's standard font (Calibri
// 11), 7 pixels at 96 dpi, as the readers of the file take it whatever fonts they have.
constexpr double kDigitWidth = 7;
// With this day zero, 1 March 1900 is 61, as in Excel, and later dates agree as well. Excel counts
// a 29 February 1900, so the first two months of that year differ by one.
const QDate kSerialDayZero(1899, 12, 30);

// Line style 0 gives no line; any other style is drawn continuous, and the weight alone chooses
// between thin and medium.
TXlsxBorderStyle BorderStyleOf(const TBorderLine &line)
{
    if (line.LineStyle == 0)
        return TXlsxBorderStyle::None;
    return line.Weight >= 3 ? TXlsxBorderStyle::Medium : TXlsxBorderStyle::Thin;
}

// An entry not in use leaves the edge as it was, so several border records can be laid over one
// another.
void SetEdge(TXlsxBorder &edge, const TBorderLine &line)
{
    if (!line.InUse)
        return;
    edge.Style = BorderStyleOf(line);
    edge.Color = ColorOfSetting(int(line.Color)).rgb() & 0xFFFFFF;
}

// A colour of the grid as the fill the cell gets: the colour when its stored number is
// above 0, else white (black and unset colours included).
unsigned FillOf(const std::optional<QColor> &colour)
{
    if (!colour || !colour->isValid())
        return 0xFFFFFF;
    // The mask takes off the alpha byte. With it, black would be 0xFF000000 and would not compare
    // as 0.
    const unsigned rgb = colour->rgb() & 0xFFFFFF;
    return rgb > 0 ? rgb : 0xFFFFFF;
}

// pointSizeF is not positive for a font set in pixels; its size is then converted at 96 dpi, so 16
// pixels become 12 points. A font with neither size counts as 10 points.
double PointsOf(const QFont &font)
{
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    return font.pixelSize() > 0 ? font.pixelSize() * 72.0 / 96.0 : 10.0;
}

// Text widths as the sheet measures them: in pixels at 96 dpi.
class TTextMeasure
{
public:
    TTextMeasure()
        : FDevice(1, 1, QImage::Format_RGB32)
    {
        // 3780 dots per metre is 96 dpi (96 / 0.0254 = 3779.5), which keeps the measured widths
        // independent of the user's screen.
        FDevice.setDotsPerMeterX(3780);
        FDevice.setDotsPerMeterY(3780);
    }

    QFontMetricsF Metrics(const QFont &font) const
    {
        QFont measured = font;
        measured.setPointSizeF(PointsOf(font));
        return QFontMetricsF(measured, &FDevice);
    }

private:
    QImage FDevice;
};

// One grid column as the export writes it.
struct TExportColumn
{
    int Field = -1; // in the copy; -1: the column has no field
    TSqlField Definition;
    QString Title;
    int Width = 64; // pixels
    TXlsxCellFormat Header;
    TXlsxCellFormat Data;
    QFont TitleFont;
    QFont DataFont;
    // The styles of the data cells: by the row's place in the sheet's part (top,
    // middle, bottom, alone).
    int DataStyles[4] = { 0, 0, 0, 0 };
    int HeaderStyle = 0;
    // The widest text so far, in pixels.
    double Widest = 0;
};

// The text a cell shows, for the fit.
QString ShownText(const QVariant &value, const QString &numberFormat)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    // Dates arrive here as plain numbers, so only the format tells them from quantities. Serial
    // 45292.75 under "DD.MM.YYYY" loses its time of day and is measured as 01.01.2024.
    const double number = value.toDouble();
    if (numberFormat == u"0.00")
        return QLocale().toString(number, 'f', 2);
    if (numberFormat == u"DD.MM.YYYY")
        return kSerialDayZero.addDays(qint64(std::floor(number))).toString(QStringLiteral("dd.MM.yyyy"));
    if (numberFormat == u"0")
        return QLocale().toString(std::round(number), 'f', 0);
    return QLocale().toString(number, 'g', 15);
}

void Measure(TExportColumn &column, const QString &text, const QFontMetricsF &metrics)
{
    // Each line counts by itself, so the column fits the longest line and not the whole text. With
    // Widest at 140 and a widest character of 12 pixels, a line of 11 characters (132) is skipped
    // and one of 12 (144) is measured.
    for (const QStringView line : QStringView(text).split(u'\n')) {
        // No need to measure a line that cannot be the widest.
        if (line.size() * metrics.maxWidth() <= column.Widest)
            continue;
        column.Widest = std::max(column.Widest, metrics.horizontalAdvance(line.toString()));
    }
}

// Points of a row of that many lines of the font, with the room a cell keeps above and
// below its text.
double RowHeight(const QFontMetricsF &metrics, int lines)
{
    // Pixels at 96 dpi become points: two lines of 20 pixels give 2 * 20 * 72 / 96 + 3 = 33.
    return std::ceil(lines * metrics.lineSpacing() * 72 / 96 + 3);
}

// Keeps references only, so the workbook, columns, copy and options must outlive it. The metrics
// lists are filled in column order and read by the same index; the column list must not change its
// length or order after construction.
class TSheetWriter
{
public:
    TSheetWriter(TXlsxWorkbook &book, QList<TExportColumn> &columns, TSqlDataSet &copy, const TGridExport &options,
                 int top, int left)
        : FBook(book)
        , FColumns(columns)
        , FCopy(copy)
        , FOptions(options)
        , FTop(top)
        , FLeft(left)
    {
        MakeStyles();
        for (TExportColumn &column : FColumns) {
            FTitleMetrics.append(FMeasure.Metrics(column.TitleFont));
            FDataMetrics.append(FMeasure.Metrics(column.DataFont));
        }
    }

    // Fills sheet from the copy's row recNo on; true when the rows are exhausted.
    bool ExportSheetPart(TXlsxSheet &sheet, int &recNo)
    {
        const int count = int(FColumns.size());
        // Rows as high as a line of the tallest font: the standard height would cut the
        // tops of larger letters.
        double lineHeight = 0;
        for (int i = 0; i < count; ++i)
            lineHeight = std::max({ lineHeight, RowHeight(FTitleMetrics[i], 1), RowHeight(FDataMetrics[i], 1) });
        if (lineHeight > 0)
            sheet.SetDefaultRowHeight(lineHeight);
        for (int i = 0; i < count; ++i) {
            TExportColumn &column = FColumns[i];
            // The columns serve every sheet; without this reset a later sheet would be as wide as
            // the longest text of an earlier one.
            column.Widest = 0;
            if (column.Field >= 0) {
                sheet.SetCellText(FTop, FLeft + i, column.Title);
                // A first width from the grid's pixels by whole division, 64 giving 10 characters.
                // The fit below replaces it when it is on and some text was measured.
                sheet.SetColumnWidth(FLeft + i, FLeft + i, std::min(column.Width / 6, int(kMaxColumnWidth)));
                Measure(column, column.Title, FTitleMetrics[i]);
            }
            sheet.SetCellStyle(FTop, FLeft + i, column.HeaderStyle);
        }
        // recNo counts from 1. With 150000 rows and 60000 to a sheet, the parts start at 1, 60001
        // and 120001, and the last finds 30000 remaining.
        const int remaining = FCopy.RecordCount() - recNo + 1;
        int rows = FOptions.RowsPerSheet > 0 ? std::min(FOptions.RowsPerSheet, remaining) : remaining;
        // The header takes row FTop, leaving the rows below it for data. ExportGridToWorkbook
        // refuses a start on the sheet's last row, so room for at least one row remains and every
        // part makes progress.
        rows = std::min(rows, XlsxMaxRows - FTop);
        for (int r = 0; r < rows; ++r, ++recNo) {
            // Index into DataStyles: three rows get 0, 1 and 2. A row alone is tested first,
            // because r == 0 would otherwise give it the top style without a closing line below.
            const int place = rows == 1 ? 3 : r == 0 ? 0 : r == rows - 1 ? 2 : 1;
            const int row = FTop + 1 + r;
            double height = 0;
            for (int i = 0; i < count; ++i) {
                TExportColumn &column = FColumns[i];
                // The style is set before the value is looked at, so empty cells and columns
                // without a field still carry their borders.
                sheet.SetCellStyle(row, FLeft + i, column.DataStyles[place]);
                if (column.Field < 0)
                    continue;
                const QVariant value = PutFieldValue(column.Definition, FCopy.RowValue(recNo, column.Field));
                if (value.typeId() == QMetaType::QString) {
                    const QString text = value.toString();
                    sheet.SetCellText(row, FLeft + i, text);
                    if (const qsizetype breaks = text.count(u'\n'))
                        height = std::max(height, RowHeight(FDataMetrics[i], int(breaks) + 1));
                } else if (value.isValid())
                    sheet.SetCellNumber(row, FLeft + i, value.toDouble());
                else
                    continue;
                if (FOptions.FitColumns)
                    Measure(column, ShownText(value, column.Data.NumberFormat), FDataMetrics[i]);
            }
            // Readers of the file do not fit the rows to their texts: a row whose text
            // breaks its own lines is given the height of those lines.
            if (height > 0)
                sheet.SetRowHeight(row, height);
        }
        if (FOptions.FitColumns) {
            for (int i = 0; i < count; ++i) {
                const TExportColumn &column = FColumns[i];
                if (column.Widest <= 0)
                    continue;
                // Five pixels of padding are added and the result is rounded up to 1/256 of a
                // digit, so rounding cannot make the column too narrow. A text of 100 pixels gives
                // 105 / 7 = 15 characters.
                const double width = std::ceil((column.Widest + 5) / kDigitWidth * 256) / 256;
                sheet.SetColumnWidth(FLeft + i, FLeft + i, std::min(width, kMaxColumnWidth));
            }
        }
        // An empty grid ends here after the header alone. When the rows fill the last sheet
        // exactly, recNo is already past the end, so no sheet with only a header follows.
        return rows == 0 || recNo > FCopy.RecordCount();
    }

private:
    // Registers the header style and four data styles for each column once, before any sheet is
    // filled; cells then need only the style number. A column without a field starts from a plain
    // format and gets nothing but borders.
    void MakeStyles()
    {
        const int count = int(FColumns.size());
        const TBorders thin = StraightBorders(1, 2, 0);
        const TBorders medium = StraightBorders(1, 3, 0);
        const TBorders outer = OuterBorders(1, 3, 0);
        for (int i = 0; i < count; ++i) {
            TExportColumn &column = FColumns[i];
            const bool first = i == 0;
            const bool last = i == count - 1;
            TXlsxCellFormat header = column.Field >= 0 ? column.Header : TXlsxCellFormat();
            // The header is laid as a range one row high, so its top and bottom are both outer
            // edges and its inside verticals are medium too.
            if (FOptions.Borders)
                SetRangeBorders(header, medium, { first, last, true, true });
            column.HeaderStyle = FBook.CellFormatStyle(header);
            // The order must match the place index that ExportSheetPart computes: top, middle,
            // bottom, alone. The flags in each entry are first column, last column, top row,
            // bottom row.
            const TRangePlace places[4] = { { first, last, true, false },
                                            { first, last, false, false },
                                            { first, last, false, true },
                                            { first, last, true, true } };
            for (int place = 0; place < 4; ++place) {
                TXlsxCellFormat data = column.Field >= 0 ? column.Data : TXlsxCellFormat();
                if (FOptions.Borders) {
                    // The thin grid goes first and the medium frame over it. The frame's inside
                    // entries are not in use, so inner edges stay thin: a middle row's first cell,
                    // with more columns beside it, ends with a medium left edge and three thin
                    // ones. In the reverse order the thin lines would overwrite the frame.
                    SetRangeBorders(data, thin, places[place]);
                    SetRangeBorders(data, outer, places[place]);
                }
                column.DataStyles[place] = FBook.CellFormatStyle(data);
            }
        }
    }

    TXlsxWorkbook &FBook;
    QList<TExportColumn> &FColumns;
    TSqlDataSet &FCopy;
    const TGridExport &FOptions;
    const int FTop;
    const int FLeft;
    TTextMeasure FMeasure;
    QList<QFontMetricsF> FTitleMetrics;
    QList<QFontMetricsF> FDataMetrics;
};

// Must agree with the name built in WriteGridExportFile, since it decides which files are deleted
// there. It is anchored at both ends, so a name with anything added before or after does not
// match.
const QRegularExpression &ExportFilePattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(^export-\d{8}-\d{6}\.xlsx$)"));
    return pattern;
}

} // namespace

TBorders StraightBorders(std::uint8_t lineStyle, std::uint8_t weight, std::uint32_t color)
{
    TBorders borders;
    for (const int kind :
         { BorderLeft, BorderRight, BorderTop, BorderBottom, BorderInsideVertical, BorderInsideHorizontal })
        borders[kind] = { true, lineStyle, weight, color };
    return borders;
}

TBorders OuterBorders(std::uint8_t lineStyle, std::uint8_t weight, std::uint32_t color)
{
    TBorders borders;
    for (const int kind : { BorderLeft, BorderRight, BorderTop, BorderBottom })
        borders[kind] = { true, lineStyle, weight, color };
    return borders;
}

// Works on one cell at a time, so an inside line is written twice: as the right edge of one cell
// and as the left edge of its neighbour.
void SetRangeBorders(TXlsxCellFormat &cell, const TBorders &borders, const TRangePlace &place)
{
    // A workbook cell has no diagonal borders of its own: those two entries are not laid.
    SetEdge(cell.Left, borders[place.FirstColumn ? BorderLeft : BorderInsideVertical]);
    SetEdge(cell.Right, borders[place.LastColumn ? BorderRight : BorderInsideVertical]);
    SetEdge(cell.Top, borders[place.TopRow ? BorderTop : BorderInsideHorizontal]);
    SetEdge(cell.Bottom, borders[place.BottomRow ? BorderBottom : BorderInsideHorizontal]);
}

void SetRangeFont(TXlsxCellFormat &cell, const QFont &font)
{
    TXlsxFont target;
    // The family that draws here, not an alias such as "Sans Serif" that another
    // program resolves to another font: the fitted widths are measured in this one.
    target.Name = QFontInfo(font).family();
    target.Size = PointsOf(font);
    target.Bold = font.bold();
    target.Italic = font.italic();
    target.Underline = font.underline();
    target.StrikeOut = font.strikeOut();
    cell.Font = target;
}

// ShownText compares these format strings literally to measure what the cell will display, so a
// format changed here must be changed there too.
void SetRangeNumberFormat(TXlsxCellFormat &cell, const TSqlField &field)
{
    switch (field.Kind) {
    case TFieldKind::WideString:
        cell.NumberFormat = QStringLiteral("@");
        break;
    case TFieldKind::DateTime:
        cell.NumberFormat = QStringLiteral("DD.MM.YYYY");
        break;
    case TFieldKind::Currency:
    case TFieldKind::Float:
        cell.NumberFormat = QStringLiteral("0.00");
        break;
    case TFieldKind::Integer:
        cell.NumberFormat = QStringLiteral("0");
        break;
    default:
        break;
    }
}

QVariant PutFieldValue(const TSqlField &field, const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    // Values that are not text pass through unchanged. A text that does not convert becomes an
    // invalid value, which the numeric and date cases below turn into an empty cell.
    auto typed = [&](TFieldKind kind) -> QVariant {
        if (value.typeId() != QMetaType::QString)
            return value;
        // A text the column holds in place of its kind's value counts as typed in a cell.
        TSqlField as = field;
        as.Kind = kind;
        bool ok = false;
        const QVariant converted = GoodsFieldText().FromText(as, value.toString(), &ok);
        return ok ? converted : QVariant();
    };
    switch (field.Kind) {
    case TFieldKind::Memo: {
        QString text = value.toString();
        // "a\r\nb" becomes "a\nb": row heights and widths are worked out from the line feeds
        // alone.
        text.remove(u'\r');
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case TFieldKind::WideString: {
        const QString text = value.toString();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case TFieldKind::Integer: {
        bool ok = false;
        // Cells hold numbers as doubles, which are exact for whole numbers up to 2^53.
        const qlonglong number = typed(TFieldKind::Integer).toLongLong(&ok);
        return ok ? QVariant(double(number)) : QVariant();
    }
    case TFieldKind::Currency:
    case TFieldKind::Float: {
        bool ok = false;
        const double number = typed(field.Kind).toDouble(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    case TFieldKind::DateTime: {
        const QDateTime moment = typed(TFieldKind::DateTime).toDateTime();
        if (!moment.isValid())
            return {};
        // Days plus the fraction of the day: 1 January 2024, 18:00 gives 45292 + 0.75. Midnight of
        // 30 December 1899 gives 0 and so an empty cell, as does any earlier day.
        const double serial = kSerialDayZero.daysTo(moment.date()) + moment.time().msecsSinceStartOfDay() / 86400000.0;
        return serial > 0 ? QVariant(serial) : QVariant();
    }
    default:
        return {};
    }
}

std::unique_ptr<TSqlDataSet> OpenGridCopy(TOvDBGrid *grid)
{
    TSqlDataSet *shown = grid ? grid->DataSet() : nullptr;
    if (!shown || !shown->IsOpen())
        return nullptr;
    auto copy = std::make_unique<TSqlDataSet>();
    if (!OpenSqlRows(*copy, shown->Connection(), RowsOfDataSet(*shown)))
        return nullptr;
    copy->SetReadOnly(true);
    return copy;
}

TXlsxSheet *GetOrAddSheet(TXlsxWorkbook &workbook, int n)
{
    // The name is taken from the count before adding, so a workbook of one sheet gets "Лист2". n
    // must be at least 1, because the sheet is then fetched by n - 1.
    while (workbook.SheetCount() < n) {
        if (workbook.AddSheet(QStringLiteral("Лист") + QString::number(workbook.SheetCount() + 1)) < 0)
            return nullptr;
    }
    return workbook.Sheet(n - 1);
}

bool ExportGridToWorkbook(TOvDBGrid *grid, const TGridExport &options, TXlsxWorkbook &workbook, QString *error)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    const std::optional<TCellRange> start = TCellRange::Parse(options.StartCell);
    if (!start)
        return fail(QStringLiteral("the start cell \"%1\" is no cell").arg(options.StartCell));
    // This also covers a null grid, for which no copy is made; it has to come before the first
    // direct use of grid below.
    const std::unique_ptr<TSqlDataSet> copy = OpenGridCopy(grid);
    if (!copy)
        return fail(QStringLiteral("the rows of the grid cannot be read"));
    // The last column is Left + count - 1: three columns from B (2) end at 4, which is D.
    if (start->Left + grid->ColumnCount() - 1 > XlsxMaxColumns || start->Top >= XlsxMaxRows)
        return fail(QStringLiteral("the grid does not fit a sheet from %1").arg(options.StartCell));

    // Every grid column counts, hidden ones too: a column without a field keeps its place.
    QList<TExportColumn> columns;
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        const TGridColumn &source = grid->Column(i);
        TExportColumn column;
        column.Field = source.FieldName.isEmpty() ? -1 : copy->FieldIndex(source.FieldName);
        column.Title = grid->ColumnTitle(i);
        column.Width = source.Width;
        column.TitleFont = grid->TitleFont(i);
        column.DataFont = grid->ColumnFont(i);
        // Only a column tied to a field gets formats, colours and fonts; for the others the writer
        // uses a plain format.
        if (column.Field >= 0) {
            column.Definition = copy->Field(column.Field);
            SetRangeNumberFormat(column.Header, column.Definition);
            column.Header.Fill = FillOf(source.TitleColor);
            SetRangeFont(column.Header, column.TitleFont);
            column.Header.Wrap = options.Wrap;
            SetRangeNumberFormat(column.Data, column.Definition);
            column.Data.Fill = FillOf(source.Color);
            SetRangeFont(column.Data, column.DataFont);
            column.Data.Wrap = options.Wrap;
        }
        columns.append(column);
    }

    // Comes before the writer, whose constructor already registers styles in the workbook. The
    // name continues in the sheets that GetOrAddSheet adds.
    workbook.Create(QStringLiteral("Лист1"));
    TSheetWriter writer(workbook, columns, *copy, options, start->Top, start->Left);
    int recNo = 1;
    for (int n = 1;; ++n) {
        TXlsxSheet *sheet = GetOrAddSheet(workbook, n);
        if (!sheet)
            return fail(workbook.LastError());
        if (writer.ExportSheetPart(*sheet, recNo))
            return true;
    }
}

QString WriteGridExportFile(TOvDBGrid *grid, const TGridExport &options, QString *error)
{
    TXlsxWorkbook workbook;
    if (!ExportGridToWorkbook(grid, options, workbook, error))
        return {};
    const QString folder = JoinPath(SettingsFolder(), QString::fromLatin1(kWorkFolderName));
    QDir().mkpath(folder);
    // Reached only after the new workbook has been filled, so an export that fails to read its
    // rows leaves the earlier files in place.
    for (const QString &name : ListFilesSorted(folder)) {
        if (ExportFilePattern().match(name).hasMatch())
            QFile::remove(JoinPath(folder, name));
    }
    // The quotes inside the format keep the letters of "export-" and ".xlsx" from being read as
    // date codes. The result looks like export-20240131-093005.xlsx.
    const QString file =
        JoinPath(folder, CurrentDateTime().toString(QStringLiteral("'export-'yyyyMMdd'-'HHmmss'.xlsx'")));
    if (!workbook.Save(file)) {
        if (error)
            *error = workbook.LastError();
        return {};
    }
    return file;
}

void ExportGridToExcel(const QString &startCell, TOvDBGrid *grid, int rowsPerSheet, bool fitColumns, bool wrap,
                       bool borders)
{
    QWidget *owner = grid ? grid->window() : nullptr;
    if (!QFileInfo(UserOfficeProgram()).isExecutable()) {
        ShowNeedSpreadsheet(owner);
        return;
    }
    TGridExport options;
    options.StartCell = startCell;
    options.RowsPerSheet = rowsPerSheet;
    options.FitColumns = fitColumns;
    options.Wrap = wrap;
    options.Borders = borders;
    QString error;
    const QString file = WriteGridExportFile(grid, options, &error);
    // An empty path is the sign of failure; the reason goes to the error log and the user sees the
    // general message.
    if (file.isEmpty()) {
        WriteErrorLog(QStringLiteral("ExportGridToExcel: ") + error);
        ShowExportTableError(owner);
        return;
    }
    // The saved file stays in the folder after it is opened; the next successful export removes
    // it.
    if (!OpenAsNewDocumentInUserOffice(file))
        ShowNeedSpreadsheet(owner);
}
