// Makes the shipped price-tag template "Ценник.docx": an A4 page with one label, a
// 100 x 80 point text box at 10/10 from the margins holding a table of five rows and
// five columns with the field markers of the shipped goods table, the firm marker and
// a date that updates itself. The print lays the label out over the page.
//
//   MakeTagTemplate <output file>
#include "platform/office/DocxDocument.h"
#include "platform/office/OoxmlPackage.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdio>

namespace {

// Offsets count from the page margin, not the paper's edge: with the 20 point margins set in
// WriteTemplate the label starts 30 points in from the left and top.
constexpr double kLeft = 10;
constexpr double kTop = 10;
constexpr double kWidth = 100;
constexpr double kHeight = 80;
// Gap between the label's line and its contents on each side. The table gets what remains: 100 - 2
// * 2 = 96 points of width and 76 of height.
constexpr double kInset = 2;
// The cell spans of each row in LabelTable add up to this number; change both together.
constexpr int kColumns = 5;

const QString kMain = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.");
const QString kDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
// Declared on the root of both document and styles. The wps prefix must stay for mc:Choice to name
// it, and w14 because mc:Ignorable may list only declared prefixes.
const QString kNamespaces =
    QStringLiteral("xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                   "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                   "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
                   "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                   "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
                   "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
                   "xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                   "xmlns:w10=\"urn:schemas-microsoft-com:office:word\" "
                   "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" mc:Ignorable=\"w14\"");

// DrawingML measures in EMU, 12700 to the point: the 100 point width becomes 1270000. Rounding
// keeps the attribute an integer.
QString Emu(double points)
{
    return QString::number(std::llround(points * 12700));
}

// WordprocessingML measures tables in twentieths of a point: a grid column of 96 / 5 = 19.2 points
// becomes 384, and a cell spanning two columns 768.
QString Twips(double points)
{
    return QString::number(std::llround(points * 20));
}

// Field markers hold characters that XML reserves, the angle brackets and the ampersand. Written
// raw they would leave the document part malformed.
QString Escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

struct TCell
{
    int Span;
    QString Text; // empty: the date field
    // Twice the font size, as w:sz wants it: 12 is 6 point text.
    int HalfPoints;
    bool Bold;
    const char *Alignment;
};

struct TRow
{
    double Height; // points; a goods name gets two lines
    QList<TCell> Cells;
};

QString RunFormat(const TCell &cell)
{
    return QStringLiteral("<w:rPr>") + (cell.Bold ? "<w:b/>" : "") + "<w:sz w:val=\"" +
        QString::number(cell.HalfPoints) + "\"/><w:szCs w:val=\"" + QString::number(cell.HalfPoints) + "\"/></w:rPr>";
}

QString CellXml(const TCell &cell)
{
    const double gridColumn = (kWidth - 2 * kInset) / kColumns;
    QString xml = "<w:tc><w:tcPr><w:tcW w:w=\"" + Twips(gridColumn * cell.Span) + "\" w:type=\"dxa\"/>";
    if (cell.Span > 1)
        xml += "<w:gridSpan w:val=\"" + QString::number(cell.Span) + "\"/>";
    // The run format inside w:pPr sets the paragraph mark. Without it the mark would take the
    // default 10 points from styles.xml and could make a line of 6 point text too tall for its
    // row.
    xml += "<w:vAlign w:val=\"center\"/></w:tcPr><w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" "
           "w:line=\"240\" w:lineRule=\"auto\"/><w:jc w:val=\"" +
        QString::fromLatin1(cell.Alignment) + "\"/>" + RunFormat(cell) + "</w:pPr>";
    // The quotes of the date pattern are written as entities because they stand inside a quoted
    // attribute. The fixed date is only the stored result, shown until the field is recalculated.
    if (cell.Text.isEmpty()) {
        // A date that the word processor brings up to date whenever it shows or prints.
        xml += "<w:fldSimple w:instr=\" DATE \\@ &quot;dd.MM.yyyy&quot; \"><w:r>" + RunFormat(cell) +
            "<w:t>01.01.2024</w:t></w:r></w:fldSimple>";
    } else {
        xml += "<w:r>" + RunFormat(cell) + "<w:t xml:space=\"preserve\">" + Escaped(cell.Text) + "</w:t></w:r>";
    }
    return xml + "</w:p></w:tc>";
}

// Five rows of five grid columns, the cells of a row merged where a field needs room;
// no borders of their own, the label's line frames them.
QString LabelTable()
{
    // Heights add up to 11 + 22 + 20 + 11 + 11 = 75 of the 76 points inside the insets, which
    // leaves one for the closing paragraph in 1 point type. To make a row taller, take the height
    // from another.
    const QList<TRow> rows {
        { 11, { { 5, QStringLiteral("###f&"), 12, false, "center" } } },
        { 22, { { 5, QStringLiteral("<Товар>"), 16, true, "center" } } },
        { 20,
          { { 2, QStringLiteral("Цена:"), 14, false, "left" }, { 3, QStringLiteral("<Цена>"), 24, true, "right" } } },
        { 11,
          { { 3, QStringLiteral("<Страна>"), 12, false, "left" },
            { 2, QStringLiteral("<Артикул>"), 12, false, "right" } } },
        { 11, { { 5, QString(), 12, false, "right" } } },
    };
    const double gridColumn = (kWidth - 2 * kInset) / kColumns;
    // Fixed layout keeps the columns at their grid width whatever text replaces the markers. The
    // cell margins of 20 twips take one point left and right.
    QString xml = "<w:tbl><w:tblPr><w:tblW w:w=\"" + Twips(kWidth - 2 * kInset) +
        "\" w:type=\"dxa\"/><w:tblLayout w:type=\"fixed\"/><w:tblCellMar><w:left w:w=\"20\" w:type=\"dxa\"/>"
        "<w:right w:w=\"20\" w:type=\"dxa\"/></w:tblCellMar><w:tblLook w:val=\"0000\"/></w:tblPr><w:tblGrid>";
    for (int column = 0; column < kColumns; ++column)
        xml += "<w:gridCol w:w=\"" + Twips(gridColumn) + "\"/>";
    xml += "</w:tblGrid>";
    for (const TRow &row : rows) {
        // An exact height keeps the label's size when a text is long; what does not fit the row is
        // cut off.
        xml += "<w:tr><w:trPr><w:trHeight w:val=\"" + Twips(row.Height) + "\" w:hRule=\"exact\"/></w:trPr>";
        for (const TCell &cell : row.Cells)
            xml += CellXml(cell);
        xml += "</w:tr>";
    }
    // A text box's content ends with a paragraph.
    return xml +
        "</w:tbl><w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\"/><w:rPr><w:sz w:val=\"2\"/>"
        "</w:rPr></w:pPr></w:p>";
}

// The label: the current drawing and, for older word processors, its fallback.
QString LabelRun()
{
    // The same table goes into both branches, so each marker occurs twice in document.xml; a
    // reader picks one branch to show.
    const QString content = "<w:txbxContent>" + LabelTable() + "</w:txbxContent>";
    // VML takes its geometry as a CSS-like style in points: margin-left:10pt, width:100pt and so
    // on. It has to describe the same box as the EMU values of the drawing below.
    const QString points = [] {
        return QStringLiteral("position:absolute;margin-left:%1pt;margin-top:%2pt;width:%3pt;height:%4pt;"
                              "z-index:251659264;mso-position-horizontal-relative:margin;"
                              "mso-position-vertical-relative:margin")
            .arg(kLeft)
            .arg(kTop)
            .arg(kWidth)
            .arg(kHeight);
    }();
    const QString inset = QString::number(std::llround(kInset * 12700));
    // The size stands in wp:extent and again in a:ext, both from kWidth and kHeight. a:noAutofit
    // stops the box growing with its text, and the line of 9525 EMU equals the fallback's .75pt.
    return "<w:r><w:rPr><w:noProof/></w:rPr><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing>"
           "<wp:anchor distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" simplePos=\"0\" relativeHeight=\"251659264\" "
           "behindDoc=\"0\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\"><wp:simplePos x=\"0\" y=\"0\"/>"
           "<wp:positionH relativeFrom=\"margin\"><wp:posOffset>" +
        Emu(kLeft) + "</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"margin\"><wp:posOffset>" + Emu(kTop) +
        "</wp:posOffset></wp:positionV><wp:extent cx=\"" + Emu(kWidth) + "\" cy=\"" + Emu(kHeight) +
        "\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:wrapNone/><wp:docPr id=\"1\" name=\"Надпись 1\"/>"
        "<wp:cNvGraphicFramePr/><a:graphic><a:graphicData "
        "uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wps:wsp><wps:cNvSpPr "
        "txBox=\"1\"/><wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" +
        Emu(kWidth) + "\" cy=\"" + Emu(kHeight) +
        "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val=\"FFFFFF\"/>"
        "</a:solidFill><a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln></wps:spPr>"
        "<wps:txbx>" +
        content + "</wps:txbx><wps:bodyPr rot=\"0\" vert=\"horz\" wrap=\"square\" lIns=\"" + inset + "\" tIns=\"" +
        inset + "\" rIns=\"" + inset + "\" bIns=\"" + inset +
        "\" anchor=\"t\"><a:noAutofit/></wps:bodyPr></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing>"
        "</mc:Choice><mc:Fallback><w:pict><v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" o:spt=\"202\" "
        "path=\"m,l,21600r21600,l21600,xe\"><v:stroke joinstyle=\"miter\"/><v:path gradientshapeok=\"t\" "
        "o:connecttype=\"rect\"/></v:shapetype><v:shape id=\"_x0000_s1026\" o:spid=\"_x0000_s1026\" "
        "type=\"#_x0000_t202\" style=\"" +
        points + "\" fillcolor=\"white\" strokeweight=\".75pt\"><v:textbox inset=\"" + QString::number(kInset) + "pt," +
        QString::number(kInset) + "pt," + QString::number(kInset) + "pt," + QString::number(kInset) + "pt\">" +
        content + "</v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r>";
}

// Works in two passes over one file: the raw parts are saved first, with empty section properties,
// then TDocxDocument opens the result, sets the page and saves it again. A failure in the second
// pass comes after the file was first written.
bool WriteTemplate(const QString &path)
{
    TOoxmlPackage package;
    package.Create();
    const QString document = kDeclaration + "<w:document " + kNamespaces +
        "><w:body><w:p><w:pPr><w:spacing "
        "w:after=\"0\"/></w:pPr>" +
        LabelRun() + "</w:p><w:sectPr/></w:body></w:document>";
    const QString styles = kDeclaration + "<w:styles " + kNamespaces +
        "><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Arial\" "
        "w:eastAsia=\"Arial\"/><w:sz w:val=\"20\"/><w:lang w:val=\"ru-RU\"/></w:rPr></w:rPrDefault><w:pPrDefault>"
        "<w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr></w:pPrDefault>"
        "</w:docDefaults><w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
        "w:val=\"Normal\"/></w:style></w:styles>";
    const QString application = kDeclaration +
        "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
        "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\"><Company/></Properties>";
    // Relationship targets are relative to their source: "word/document.xml" from the package
    // root, but "styles.xml" from word/document.xml, which means word/styles.xml.
    const QString base = QLatin1String(OoxmlRel::Base);
    package.AddRelationship({}, base + "officeDocument", "word/document.xml");
    package.AddRelationship({}, base + "extended-properties", "docProps/app.xml");
    package.AddRelationship("word/document.xml", base + "styles", "styles.xml");
    package.WritePart("word/document.xml", document.toUtf8());
    package.SetContentType("word/document.xml", kMain + "document.main+xml");
    package.WritePart("word/styles.xml", styles.toUtf8());
    package.SetContentType("word/styles.xml", kMain + "styles+xml");
    package.WritePart("docProps/app.xml", application.toUtf8());
    package.SetContentType("docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml");
    if (!package.Save(path))
        return false;

    // The page through the layer: A4, margins that every printer prints within, room
    // for the firm's footer.
    TDocxDocument made;
    if (!made.Open(path))
        return false;
    TDocxPageSetup page;
    // A4 in points: 210 mm / 25.4 * 72 = 595.3, and 297 mm gives 841.9.
    page.Width = 595.3;
    page.Height = 841.9;
    page.LeftMargin = page.RightMargin = page.TopMargin = 20;
    // The footer starts 20 points above the paper's edge and the text area ends at 40, so 20
    // points remain for the footer.
    page.BottomMargin = 40;
    page.HeaderMargin = page.FooterMargin = 20;
    made.SetPageSetup(page);
    return made.Save(path);
}

} // namespace

// Exit code 0 means a written template, 1 a failed write and 2 a wrong call, so a calling script
// can tell them apart.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: MakeTagTemplate <output file>\n");
        return 2;
    }
    if (!WriteTemplate(arguments[1])) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments[1]));
        return 1;
    }
    return 0;
}
