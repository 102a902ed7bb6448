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

inline const QString Declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
inline const QString RelationshipBase =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");

// A tiny PNG picture.
inline QByteArray PngPicture(const QColor &colour = Qt::red)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct TPart
{
    QString Name;
    QString ContentType; // empty: covered by a default of its extension
    QByteArray Data;
};

// Writes the parts as one package, with the content types they name.
inline bool WritePackage(const QString &path, const QList<TPart> &parts)
{
    TOoxmlPackage package;
    package.Create();
    package.EnsureDefaultContentType("png", "image/png");
    for (const TPart &part : parts) {
        package.WritePart(part.Name, part.Data);
        if (!part.ContentType.isEmpty())
            package.SetContentType(part.Name, part.ContentType);
    }
    return package.Save(path);
}

inline QByteArray Relationships(const QList<QPair<QString, QString>> &typeAndTarget)
{
    QString xml =
        Declaration + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    int id = 1;
    for (const auto &[type, target] : typeAndTarget)
        xml += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2%3\" Target=\"%4\"/>")
                   .arg(id++)
                   .arg(RelationshipBase, type, target);
    return (xml + "</Relationships>").toUtf8();
}

// --- workbooks ---

struct TXlsx
{
    QString SheetName = QStringLiteral("Лист1");
    QString SheetBefore; // children of the worksheet before sheetData (sheetPr ... cols)
    QString SheetData; // the rows
    QString SheetAfter; // children after sheetData, in the format's order (mergeCells ...)
    QStringList Strings; // inner XML of each shared string item
    QString DefinedNames; // inner XML of definedNames
    bool Picture = false; // a picture anchored at C3 (0-based column 2, row 2) to D5
    QList<TPart> ExtraParts;
};

// Styles: fonts 0 Calibri 11, 1 "Ornavik EAN13" 14; cell formats 0 plain, 1 the barcode
// font, 2 the barcode font with a solid fill, a thin border and centred wrapped text.
inline QByteArray XlsxStyles()
{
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

inline bool WriteXlsx(const QString &path, const TXlsx &book)
{
    const QString main = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.");
    QString sheet = Declaration +
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
        book.SheetBefore + "<sheetData>" + book.SheetData + "</sheetData>" + book.SheetAfter +
        (book.Picture ? "<drawing r:id=\"rId1\"/>" : "") + "</worksheet>";
    QString strings = Declaration + "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (const QString &item : book.Strings)
        strings += "<si>" + item + "</si>";
    strings += "</sst>";
    const QString workbook = Declaration +
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheets><sheet name=\"" +
        book.SheetName + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets>" +
        (book.DefinedNames.isEmpty() ? QString() : "<definedNames>" + book.DefinedNames + "</definedNames>") +
        "</workbook>";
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
    if (book.Picture) {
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
        parts.append({ "xl/media/image1.png", {}, PngPicture() });
    }
    parts.append(book.ExtraParts);
    return WritePackage(path, parts);
}

} // namespace OoxmlFixture
