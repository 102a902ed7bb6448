// Small .xlsx and .docx files written part by part, for tests of the code that edits
// them. Each fixture is the least a producer writes; tests add what shows their fault.
// Tests that include this link ornavik_officelayer.
#pragma once

#include "platform/office/OoxmlPackage.h"

#include <QBuffer>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

namespace OoxmlFixture {

// Opens every XML part built below. The parts are turned into bytes with toUtf8, which keeps them
// true to the encoding declared here.
inline const QString Declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
// Relationship types are given to Relationships as the last path segment only: "styles" becomes
// this base followed by "styles".
inline const QString RelationshipBase =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");

// A tiny PNG picture.
inline QByteArray PngPicture(const QColor &colour = Qt::red)
{
    // RGB32 keeps no alpha, so the picture is opaque whatever colour is passed.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into bytes, so no temporary file is needed. Without a file name
    // there is no suffix to tell the format, which is why save is given "PNG".
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A part of a saved package, parsed; an empty document when it cannot be read.
inline pugi::xml_document ReadXml(const QString &path, const QString &part)
{
    TOoxmlPackage package;
    pugi::xml_document document;
    // A failed Open skips the read and leaves the document as constructed, so a test sees missing
    // nodes rather than an error.
    if (package.Open(path))
        package.ReadXml(part, document);
    // A pugi document cannot be copied, and its nodes are only handles into it. Callers must keep
    // the returned document alive for as long as they use nodes from it.
    return document;
}

// One entry of the package before it is zipped. The writers below collect a list of these and hand
// it to WritePackage.
struct TPart
{
    // Path inside the package without a leading slash, such as "xl/workbook.xml".
    QString Name;
    QString ContentType; // empty: covered by a default of its extension
    // The bytes exactly as they are to be stored; XML text must already be encoded.
    QByteArray Data;
};

// Writes the parts as one package, with the content types they name.
inline bool WritePackage(const QString &path, const QList<TPart> &parts)
{
    TOoxmlPackage package;
    package.Create();
    package.EnsureDefaultContentType("png", "image/png");
    // Parts are written in list order, so a fixture's ExtraParts, appended last, are written after
    // the built ones.
    for (const TPart &part : parts) {
        package.WritePart(part.Name, part.Data);
        // The relationship parts and the PNG media come with an empty type and rely on the default
        // for their extension. An explicit entry is made only for a part that names its type.
        if (!part.ContentType.isEmpty())
            package.SetContentType(part.Name, part.ContentType);
    }
    return package.Save(path);
}

// Builds the content of a .rels part. Ids follow the list order from rId1, and the callers write
// those ids into their XML by hand, so reordering or inserting a pair means changing the matching
// r:id values too. Types and targets are inserted unescaped.
inline QByteArray Relationships(const QList<QPair<QString, QString>> &typeAndTarget)
{
    QString xml =
        Declaration + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    int id = 1;
    // The id is filled in first; the three strings then go in together in one call, so a percent
    // sign in a target is not taken for another placeholder. The second pair { "styles",
    // "styles.xml" }, for example, gives Id="rId2" with a Type ending in "/styles".
    for (const auto &[type, target] : typeAndTarget)
        xml += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2%3\" Target=\"%4\"/>")
                   .arg(id++)
                   .arg(RelationshipBase, type, target);
    return (xml + "</Relationships>").toUtf8();
}

// --- workbooks ---

struct TXlsx
{
    // Placed unescaped in an attribute of the workbook, so a name with an ampersand or a quote
    // must be given already escaped.
    QString SheetName = QStringLiteral("Лист1");
    QString SheetBefore; // children of the worksheet before sheetData (sheetPr ... cols)
    // Complete row elements. A cell's s attribute selects one of the cell formats of XlsxStyles, 0
    // to 2.
    QString SheetData; // the rows
    QString SheetAfter; // children after sheetData, in the format's order (mergeCells ...)
    // A cell of type "s" refers to an item by its position here, from 0. Each entry needs its own
    // element, such as a t element, because only the surrounding si is added.
    QStringList Strings; // inner XML of each shared string item
    // When empty, the definedNames element is left out altogether.
    QString DefinedNames; // inner XML of definedNames
    // The drawing element is written right after SheetAfter and uses rId1 of the sheet's
    // relationships. With a picture, SheetAfter may therefore hold only elements that the format
    // places before drawing, so no tableParts.
    bool Picture = false; // a picture anchored at C3 (0-based column 2, row 2) to D5
    QList<TPart> ExtraParts;
};

// Styles: fonts 0 Calibri 11, 1 "Ornavik EAN13" 14; cell formats 0 plain, 1 the barcode
// font, 2 the barcode font with a solid fill, a thin border and centred wrapped text.
inline QByteArray XlsxStyles()
{
    // Everything here is referred to by position, so new fonts, fills, borders or formats belong
    // at the end of their lists. Spreadsheet programs reserve the first two fills for none and
    // gray125, which is why the solid yellow one is number 2. The barcode font is also bold.
    return (Declaration +
            "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
            "<font><b/><sz val=\"14\"/><name val=\"Ornavik EAN13\"/></font></fonts>"
            "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill>"
            "<fill><patternFill patternType=\"gray125\"/></fill>"
            "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFFF00\"/></patternFill></fill></fills>"
            "<borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border>"
            "<border><left style=\"thin\"/><right style=\"thin\"/><top style=\"thin\"/><bottom style=\"thin\"/>"
            "<diagonal/></border></borders>"
            "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
            "<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
            "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
            "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"2\" borderId=\"1\" xfId=\"0\" applyFont=\"1\" applyFill=\"1\" "
            "applyBorder=\"1\" applyAlignment=\"1\"><alignment horizontal=\"center\" vertical=\"center\" "
            "wrapText=\"1\"/></xf></cellXfs>"
            "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
            "</styleSheet>")
        .toUtf8();
}

// Builds the sheet, shared strings and workbook as text, lists them with their relationships and
// saves the package. The fragments of the book are inserted as they are, so they must be
// well-formed XML. Returns false when the package cannot be saved.
inline bool WriteXlsx(const QString &path, const TXlsx &book)
{
    // Common start of the content types; "worksheet+xml" or "styles+xml" is added for each part.
    const QString main = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.");
    QString sheet = Declaration +
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
        book.SheetBefore + "<sheetData>" + book.SheetData + "</sheetData>" + book.SheetAfter +
        (book.Picture ? "<drawing r:id=\"rId1\"/>" : "") + "</worksheet>";
    // The table is written even without strings, because the workbook's relationships always name
    // it.
    QString strings = Declaration + "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (const QString &item : book.Strings)
        strings += "<si>" + item + "</si>";
    strings += "</sst>";
    // The sheet's rId1 is the first pair in the workbook's relationships below, so the worksheet
    // must stay first there.
    const QString workbook = Declaration +
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheets><sheet name=\"" +
        book.SheetName + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets>" +
        (book.DefinedNames.isEmpty() ? QString() : "<definedNames>" + book.DefinedNames + "</definedNames>") +
        "</workbook>";
    // The package's own relationships lead a reader to the workbook, and the workbook's lead on to
    // the sheet, styles and strings. Targets are relative to the folder of the part that owns
    // them: "worksheets/sheet1.xml" of xl/workbook.xml means xl/worksheets/sheet1.xml.
    QList<TPart> parts {
        { "_rels/.rels", {}, Relationships({ { "officeDocument", "xl/workbook.xml" } }) },
        { "xl/workbook.xml", main + "sheet.main+xml", workbook.toUtf8() },
        { "xl/_rels/workbook.xml.rels",
          {},
          Relationships({ { "worksheet", "worksheets/sheet1.xml" },
                          { "styles", "styles.xml" },
                          { "sharedStrings", "sharedStrings.xml" } }) },
        { "xl/worksheets/sheet1.xml", main + "worksheet+xml", sheet.toUtf8() },
        { "xl/styles.xml", main + "styles+xml", XlsxStyles() },
        { "xl/sharedStrings.xml", main + "sharedStrings+xml", strings.toUtf8() },
    };
    // A picture is reached in steps: sheet, drawing, image. Each owning part has its own
    // relationships and its own numbering, so rId1 in the sheet means the drawing and rId1 in the
    // drawing means the image.
    if (book.Picture) {
        // The anchor ends at the top left corner of its "to" cell because the offsets are 0. From
        // column 2, row 2 to column 3, row 4 the picture thus covers C3 and C4 and only touches
        // D5.
        const QString drawing = Declaration +
            "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
            "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "<xdr:twoCellAnchor editAs=\"oneCell\">"
            "<xdr:from><xdr:col>2</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>2</xdr:row><xdr:rowOff>0</xdr:rowOff></"
            "xdr:from>"
            "<xdr:to><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>4</xdr:row><xdr:rowOff>0</xdr:rowOff></"
            "xdr:to>"
            "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"2\" name=\"Picture 1\"/><xdr:cNvPicPr/></xdr:nvPicPr>"
            "<xdr:blipFill><a:blip r:embed=\"rId1\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill>"
            "<xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"600000\" cy=\"400000\"/></a:xfrm>"
            "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic><xdr:clientData/>"
            "</xdr:twoCellAnchor></xdr:wsDr>";
        parts.append({ "xl/worksheets/_rels/sheet1.xml.rels",
                       {},
                       Relationships({ { "drawing", "../drawings/drawing1.xml" } }) });
        parts.append({ "xl/drawings/drawing1.xml", "application/vnd.openxmlformats-officedocument.drawing+xml",
                       drawing.toUtf8() });
        parts.append(
            { "xl/drawings/_rels/drawing1.xml.rels", {}, Relationships({ { "image", "../media/image1.png" } }) });
        // No content type is given: WritePackage registers the default for png.
        parts.append({ "xl/media/image1.png", {}, PngPicture() });
    }
    parts.append(book.ExtraParts);
    return WritePackage(path, parts);
}

// --- word-processor documents ---

inline const QString WordNamespaces = QStringLiteral(
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
    "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
    "xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
    "xmlns:w10=\"urn:schemas-microsoft-com:office:word\" "
    "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
    "xmlns:wp14=\"http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing\" mc:Ignorable=\"w14 wp14\"");

// A run holding a floating text box the way current producers write it: the modern
// drawing and, as its fallback, the older one, each with the same content.
inline QString TextBoxRun(const QString &name, int id, double left, double top, double width, double height,
                          const QString &content)
{
    // Drawing positions are whole EMUs, 12700 to the point: 72 points give 914400. The cast drops
    // any fraction of an EMU.
    const auto emu = [](double points) { return QString::number(qint64(points * 12700)); };
    // The fallback shape takes the same measures as CSS-like lengths, so 72.5 becomes "72.5pt".
    const auto pt = [](double points) { return QString::number(points) + "pt"; };
    // The content is written twice, once in each branch, so code that searches or edits the text
    // meets two copies and must keep them alike. Both branches get the same place and size,
    // measured from the margins, and the same half-point line (6350 EMU). The id must be unique in
    // the document, as it also forms the fallback's shape id: 1 gives _x0000_s1026. The name is
    // inserted unescaped.
    return "<w:r><w:rPr><w:noProof/></w:rPr><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing>"
           "<wp:anchor distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" simplePos=\"0\" relativeHeight=\"251659264\" "
           "behindDoc=\"0\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\" wp14:anchorId=\"0A1B2C3D\">"
           "<wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"margin\"><wp:posOffset>" +
        emu(left) + "</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"margin\"><wp:posOffset>" + emu(top) +
        "</wp:posOffset></wp:positionV><wp:extent cx=\"" + emu(width) + "\" cy=\"" + emu(height) +
        "\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:wrapNone/><wp:docPr id=\"" + QString::number(id) +
        "\" name=\"" + name +
        "\"/><wp:cNvGraphicFramePr/><a:graphic><a:graphicData "
        "uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wps:wsp><wps:cNvSpPr "
        "txBox=\"1\"/><wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" +
        emu(width) + "\" cy=\"" + emu(height) +
        "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:ln w=\"6350\"><a:solidFill><a:srgbClr "
        "val=\"000000\"/></a:solidFill></a:ln></wps:spPr><wps:txbx><w:txbxContent>" +
        content +
        "</w:txbxContent></wps:txbx><wps:bodyPr rot=\"0\" vert=\"horz\" wrap=\"square\" lIns=\"0\" tIns=\"0\" "
        "rIns=\"0\" bIns=\"0\" anchor=\"t\"><a:noAutofit/></wps:bodyPr></wps:wsp></a:graphicData></a:graphic>"
        "</wp:anchor></w:drawing></mc:Choice><mc:Fallback><w:pict><v:shapetype id=\"_x0000_t202\" "
        "coordsize=\"21600,21600\" o:spt=\"202\" path=\"m,l,21600r21600,l21600,xe\"><v:stroke joinstyle=\"miter\"/>"
        "<v:path gradientshapeok=\"t\" o:connecttype=\"rect\"/></v:shapetype><v:shape id=\"_x0000_s" +
        QString::number(1025 + id) + "\" o:spid=\"_x0000_s" + QString::number(1025 + id) +
        "\" type=\"#_x0000_t202\" style=\"position:absolute;margin-left:" + pt(left) + ";margin-top:" + pt(top) +
        ";width:" + pt(width) + ";height:" + pt(height) +
        ";z-index:251659264;mso-position-horizontal-relative:margin;mso-position-vertical-relative:margin\" "
        "strokeweight=\".5pt\"><v:textbox inset=\"0,0,0,0\"><w:txbxContent>" +
        content + "</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r>";
}

// A picture in the text, inline or floating, showing the picture of the relationship.
inline QString PictureRun(const QString &relationship, int id, bool inlineInText, double left = 0, double top = 0)
{
    // 254000 EMU is 20 points. The same size is repeated in the graphic below, so change both
    // together.
    const QString extent = "<wp:extent cx=\"254000\" cy=\"254000\"/>";
    const QString properties =
        "<wp:docPr id=\"" + QString::number(id) + "\" name=\"Picture " + QString::number(id) + "\"/>";
    // The relationship is an id such as "rId10" and is looked up in the relationships of the part
    // that holds the run.
    const QString graphic =
        "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
        "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"0\" name=\"p.png\"/><pic:cNvPicPr/></pic:nvPicPr>"
        "<pic:blipFill><a:blip r:embed=\"" +
        relationship +
        "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
        "<a:ext cx=\"254000\" cy=\"254000\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr>"
        "</pic:pic></a:graphicData></a:graphic>";
    // An inline picture flows with the text, so left and top are ignored.
    if (inlineInText)
        return "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">" + extent + properties +
            graphic + "</wp:inline></w:drawing></w:r>";
    // The offsets are points from the page's edge, unlike those of TextBoxRun, which count from
    // the margins. With the default section, 72 and 72 put the picture at the top left corner of
    // the text area.
    return "<w:r><w:drawing><wp:anchor distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" simplePos=\"0\" "
           "relativeHeight=\"2\" behindDoc=\"0\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\">"
           "<wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"page\"><wp:posOffset>" +
        QString::number(qint64(left * 12700)) + "</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"page\">" +
        "<wp:posOffset>" + QString::number(qint64(top * 12700)) + "</wp:posOffset></wp:positionV>" + extent +
        "<wp:wrapNone/>" + properties + graphic + "</wp:anchor></w:drawing></w:r>";
}

// What a test varies in a document. The text fields are XML fragments inserted unescaped, and the
// defaults give an empty A4 page without header or picture.
struct TDocx
{
    QString Body; // the body's content before its section properties
    // A4 with margins of 1 inch (1440 twips); references to a header and footer come first.
    QString Section = "<w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" "
                      "w:bottom=\"1440\" w:left=\"1440\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/>";
    // rId10 belongs to the main document only. A picture in the header needs
    // word/_rels/header1.xml.rels among ExtraParts.
    QString Header; // the content of a primary header, none when empty
    // PNG data, since it is stored under a .png name and gets that content type.
    QByteArray Picture; // word/media/image1.png under rId10, when given
    QList<TPart> ExtraParts;
};

// Builds the main document and its relationships together, since the ids written in one must match
// the other, then adds the styles and ExtraParts and saves. Returns false when the package cannot
// be saved.
inline bool WriteDocx(const QString &path, const TDocx &document)
{
    const QString word = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.");
    // Styles come first and take rId1, so a header, when there is one, is always rId2, the id
    // written into the section below.
    QList<QPair<QString, QString>> links { { "styles", "styles.xml" } };
    QString section = document.Section;
    QList<TPart> parts;
    if (!document.Header.isEmpty()) {
        links.append(qMakePair(QString("header"), QString("header1.xml")));
        // Goes in front because the format wants header references before the page size and
        // margins.
        section.prepend("<w:headerReference w:type=\"default\" r:id=\"rId2\"/>");
        parts.append({ "word/header1.xml", word + "header+xml",
                       (Declaration + "<w:hdr " + WordNamespaces + ">" + document.Header + "</w:hdr>").toUtf8() });
    }
    QByteArray relationships = Relationships(links);
    if (!document.Picture.isEmpty()) {
        // Relationships numbers from 1 without gaps and cannot give a fixed id, so this entry is
        // spliced in before the closing tag. The picture is then rId10 with or without a header,
        // and a body can name it either way.
        relationships.replace("</Relationships>",
                              ("<Relationship Id=\"rId10\" Type=\"" + RelationshipBase +
                               "image\" Target=\"media/image1.png\"/></Relationships>")
                                  .toUtf8());
        parts.append({ "word/media/image1.png", {}, document.Picture });
    }
    // The section properties must be the last child of the body, so they follow the test's
    // content.
    const QString body = Declaration + "<w:document " + WordNamespaces + "><w:body>" + document.Body + "<w:sectPr>" +
        section + "</w:sectPr></w:body></w:document>";
    parts.append({ "_rels/.rels", {}, Relationships({ { "officeDocument", "word/document.xml" } }) });
    parts.append({ "word/document.xml", word + "document.main+xml", body.toUtf8() });
    parts.append({ "word/_rels/document.xml.rels", {}, relationships });
    // The default size of 20 is in half-points, so text without a size of its own is 10 points.
    parts.append({ "word/styles.xml", word + "styles+xml",
                   (Declaration + "<w:styles " + WordNamespaces +
                    "><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Liberation Serif\" "
                    "w:hAnsi=\"Liberation Serif\"/><w:sz w:val=\"20\"/></w:rPr></w:rPrDefault></w:docDefaults>"
                    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
                    "</w:style></w:styles>")
                       .toUtf8() });
    parts.append(document.ExtraParts);
    return WritePackage(path, parts);
}

} // namespace OoxmlFixture
