// Makes the shipped spreadsheet price-tag template: the label "cell_0" at B2:U11 on a
// grid of standard width 1 and rows of 8 points, framed as the template editor frames
// it, with merged fields for the goods, article, price, country and firm, and the six
// label properties the editor writes.
//   MakeSheetTemplate <output.xlsx>
#include "platform/office/XlsxWorkbook.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QStringList>

#include <cstdio>

namespace {

// Builds the template workbook in two stages. Make first works out a cell format for each cell of
// the label and writes a bare package holding the style sheet and one empty sheet to a temporary
// file. It then opens that file through the workbook class, applies the formats by number, adds
// the texts, merges, page setup, defined name and properties, and saves the result. The format
// numbers join the stages: they are positions in the style sheet, so numbering and writing must
// agree. Errors go through Fail to standard error, and main turns the outcome into the exit code.
const char *const SpreadsheetMain = "application/vnd.openxmlformats-officedocument.spreadsheetml.";

// Top, left, bottom, right, counted from 1 with both ends included: rows 2 to 11 and columns B (2)
// to U (21).
const TCellRange Label { 2, 2, 11, 21 };

struct TField
{
    TCellRange Range;
    const char *Text;
    int Font; // index into the fonts below
    // Goes into the style sheet as the alignment's attribute value, so it has to be a word the
    // format knows; values other than "center" also get an indent.
    const char *Horizontal;
};

// Fonts: 0 the workbook's default (it sets the grid's digit width), then the fields' own.
const char *const Fonts[] = {
    "<font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>",
    "<font><i/><sz val=\"7\"/><name val=\"Arial\"/><family val=\"2\"/></font>",
    "<font><b/><sz val=\"9\"/><name val=\"Arial\"/><family val=\"2\"/></font>",
    "<font><sz val=\"7\"/><name val=\"Arial\"/><family val=\"2\"/></font>",
    "<font><b/><sz val=\"16\"/><name val=\"Arial\"/><family val=\"2\"/></font>",
};

// The ranges tile the label without gaps or overlaps: rows 2-3, 4-6, 7-8 split between columns 10
// and 11, and 9-11. A changed range has to keep this, since merged ranges must not overlap and an
// uncovered cell falls back to font 0.
const TField Fields[] = {
    { { 2, 2, 3, 21 }, "###f&", 1, "center" },   { { 4, 2, 6, 21 }, "<Товар>", 2, "center" },
    { { 7, 2, 8, 10 }, "<Артикул>", 3, "left" }, { { 7, 11, 8, 21 }, "<Страна>", 3, "right" },
    { { 9, 2, 11, 21 }, "<Цена>", 4, "center" },
};

// Borders by the label edges a cell lies on: 1 left, 2 right, 4 top, 8 bottom.
QString Border(int edges)
{
    // Gives a thick line for an edge whose bit is set and an empty element otherwise. Edges 5, for
    // example, is 1 + 4: left and top are thick, right and bottom are empty. The file format fixes
    // the order in which the sides are joined below.
    const auto side = [edges](int bit, const char *name) {
        return (edges & bit) ? QStringLiteral("<%1 style=\"thick\"><color auto=\"1\"/></%1>").arg(QLatin1String(name))
                             : QStringLiteral("<%1/>").arg(QLatin1String(name));
    };
    return "<border>" + side(1, "left") + side(2, "right") + side(4, "top") + side(8, "bottom") +
        "<diagonal/></border>";
}

// What tells one cell format from another. Cells with equal keys share a format, and the ordering
// is there because QMap needs it for its keys.
struct TStyleKey
{
    int Font;
    QString Horizontal;
    int Edges;
    bool operator<(const TStyleKey &other) const
    {
        return std::tie(Font, Horizontal, Edges) < std::tie(other.Font, other.Horizontal, other.Edges);
    }
};

QByteArray Xml(const QString &body)
{
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + body).toUtf8();
}

// Returns false so that a caller can report an error and leave in one statement.
bool Fail(const QString &text)
{
    std::fprintf(stderr, "MakeSheetTemplate: %s\n", qPrintable(text));
    return false;
}

bool Make(const QString &path)
{
    // Every cell of the label: its field's font and alignment, the frame on its edges.
    QMap<TStyleKey, int> styles;
    // Maps (row, column) to a format number; the second stage reads it after the package is
    // written.
    QMap<QPair<int, int>, int> cellStyle;
    for (int row = Label.Top; row <= Label.Bottom; ++row) {
        for (int column = Label.Left; column <= Label.Right; ++column) {
            // Starting values for a cell in no field. Edges is set after the search, because a
            // matching field replaces the whole key.
            TStyleKey key { 0, QStringLiteral("center"), 0 };
            for (const TField &field : Fields) {
                if (field.Range.Contains(row, column))
                    key = { field.Font, QString::fromLatin1(field.Horizontal), 0 };
            }
            // The top left cell (2, 2) gets 1 + 4 = 5, the bottom right cell (11, 21) gets 2 + 8 =
            // 10, and a cell inside the label gets 0.
            key.Edges = (column == Label.Left ? 1 : 0) | (column == Label.Right ? 2 : 0) | (row == Label.Top ? 4 : 0) |
                (row == Label.Bottom ? 8 : 0);
            // Numbers run from 1 in order of first use, since 0 is the plain default format. Cell
            // (2, 2) gets 1, (2, 3) gets 2, and (2, 4) has the same key as (2, 3) and reuses 2.
            // The label's 200 cells come down to 19 formats.
            if (!styles.contains(key))
                styles.insert(key, int(styles.size()) + 1);
            cellStyle.insert({ row, column }, styles.value(key));
        }
    }
    QString borders;
    // Writes all 16 combinations in order, so a border's position equals its edge bits and
    // key.Edges can serve directly as the borderId.
    for (int edges = 0; edges < 16; ++edges)
        borders += Border(edges);
    QString formats = "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
    // The map runs in key order, not in number order, so it is turned round here: format n goes to
    // keys[n - 1]. As the default comes first in formats, it lands at position n of the style
    // sheet, the number the cells use.
    QList<TStyleKey> keys(styles.size());
    for (auto it = styles.cbegin(); it != styles.cend(); ++it)
        keys[it.value() - 1] = it.key();
    for (const TStyleKey &key : keys) {
        formats += QStringLiteral("<xf numFmtId=\"49\" fontId=\"%1\" fillId=\"0\" borderId=\"%2\" xfId=\"0\" "
                                  "applyNumberFormat=\"1\" applyFont=\"1\" applyBorder=\"1\" applyAlignment=\"1\">"
                                  "<alignment horizontal=\"%3\" vertical=\"center\" wrapText=\"1\"%4/></xf>")
                       .arg(key.Font)
                       .arg(key.Edges)
                       .arg(key.Horizontal)
                       .arg(key.Horizontal == u"center" ? "" : " indent=\"1\"");
    }
    QString fonts;
    for (const char *font : Fonts)
        fonts += QLatin1String(font);
    // The format count is one more than styles.size() because of the default. The counts written
    // for fonts, borders and formats have to match the lists beside them.
    const QString stylesXml =
        QStringLiteral("<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                       "<fonts count=\"%1\">%2</fonts>"
                       "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
                       "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
                       "<borders count=\"16\">%3</borders>"
                       "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
                       "</cellStyleXfs><cellXfs count=\"%4\">%5</cellXfs>"
                       "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
                       "</styleSheet>")
            .arg(std::size(Fonts))
            .arg(fonts, borders)
            .arg(styles.size() + 1)
            .arg(formats);

    // The package: one sheet on the editor's grid, its styles and nothing else yet.
    TOoxmlPackage package;
    package.Create();
    package.WritePart("xl/workbook.xml",
                      Xml("<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                          "<sheets><sheet name=\"Лист1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"));
    package.SetContentType("xl/workbook.xml", QLatin1String(SpreadsheetMain) + "sheet.main+xml");
    package.WritePart("xl/worksheets/sheet1.xml",
                      Xml("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                          "<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
                          "<sheetFormatPr baseColWidth=\"1\" defaultRowHeight=\"8\" customHeight=\"1\"/>"
                          "<sheetData/></worksheet>"));
    package.SetContentType("xl/worksheets/sheet1.xml", QLatin1String(SpreadsheetMain) + "worksheet+xml");
    package.WritePart("xl/styles.xml", Xml(stylesXml));
    package.SetContentType("xl/styles.xml", QLatin1String(SpreadsheetMain) + "styles+xml");
    package.AddRelationship({}, QLatin1String(OoxmlRel::Base) + "officeDocument", "xl/workbook.xml");
    package.AddRelationship("xl/workbook.xml", QLatin1String(OoxmlRel::Base) + "worksheet", "worksheets/sheet1.xml",
                            false, "rId1");
    package.AddRelationship("xl/workbook.xml", QLatin1String(OoxmlRel::Base) + "styles", "styles.xml");
    // Lies beside the output file, so the output's folder must be writable.
    const QString skeleton = path + ".skeleton";
    if (!package.Save(skeleton))
        return Fail(package.LastError());

    // The label, through the workbook layer.
    TXlsxWorkbook book;
    const bool opened = book.Open(skeleton);
    // Removed before the result is checked, so a failed open does not leave it behind.
    QFile::remove(skeleton);
    if (!opened)
        return Fail(book.LastError());
    TXlsxSheet *sheet = book.Sheet(0);
    if (!sheet)
        return Fail(book.LastError());
    // Each cell of a merged range gets its own format, not just the first, because the frame is
    // made up of the borders of the cells along the label's edge.
    for (auto it = cellStyle.cbegin(); it != cellStyle.cend(); ++it)
        sheet->SetCellStyle(it.key().first, it.key().second, it.value());
    for (const TField &field : Fields) {
        // The text goes into the top left cell, the one whose content a merged range shows.
        sheet->SetCellText(field.Range.Top, field.Range.Left, QString::fromUtf8(field.Text));
        sheet->AddMerge(field.Range);
    }
    TXlsxPageSetup setup;
    setup.PaperSize = 9;
    sheet->SetPageSetup(setup);
    book.SetDefinedName(QStringLiteral("cell_0"), 0, Label);
    // Position and size are taken from Label, as the defined name is, so moving the label in one
    // place keeps them in step.
    const QList<QPair<const char *, int>> properties {
        { "cell_left", Label.Left },     { "cell_top", Label.Top }, { "cell_width", Label.Columns() },
        { "cell_height", Label.Rows() }, { "cell_delta_hor", 1 },   { "cell_delta_ver", 1 },
    };
    for (const auto &[name, value] : properties)
        book.SetCustomNumber(QString::fromLatin1(name), value);
    // The output path is first written here, so an earlier failure leaves a file already there as
    // it was.
    if (!book.Save(path))
        return Fail(book.LastError());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // The list includes the program's own name, so 2 means one argument. The comma drops Fail's
    // false and returns 2, which sets a usage error apart from 1 for a failed build.
    if (arguments.size() != 2)
        return Fail(QStringLiteral("usage: MakeSheetTemplate <output.xlsx>")), 2;
    return Make(arguments[1]) ? 0 : 1;
}
