// The spreadsheet price-tag template of the print job's tests and benchmark, written
// with the office layer, and its print table. Users link ornavik_officelayer.
#pragma once

#include "platform/office/XlsxWorkbook.h"
#include "tests/support/OoxmlFixtures.h"

#include <QString>

inline const QString A4Page = "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
                              "footer=\"0.3\"/><pageSetup paperSize=\"9\" orientation=\"portrait\"/>";

// The template: A4 portrait on a uniform grid (columns of 600 twips, rows of 35
// points: a page of 16 columns and 20 rows), the label B2:F6 with a merged name
// field, the price under a caption in other letters, the firm marker, the date
// formula, the barcode in its font and a picture; one column and one row between
// labels, so that a page holds two labels across and three down.
struct TSheetTagTemplate
{
    QString ColumnWidth = QStringLiteral("5.4054054");
    QString RowHeight = QStringLiteral("35");
    bool LabelName = true;
};

inline bool WriteSheetTagTemplate(const QString &path, const TSheetTagTemplate &form = {})
{
    OoxmlFixture::TXlsx book;
    book.SheetBefore = "<sheetFormatPr defaultColWidth=\"" + form.ColumnWidth + "\" defaultRowHeight=\"" +
        form.RowHeight + "\" customHeight=\"1\"/>";
    book.Strings = { "<t>&lt;Товар&gt;</t>", "<t>&lt;цена&gt; руб.</t>", "<t>###f&amp;</t>", "<t>&lt;EAN13&gt;</t>",
                     "<t>007</t>" };
    book.SheetData = "<row r=\"2\"><c r=\"B2\" t=\"s\"><v>0</v></c></row>"
                     "<row r=\"4\"><c r=\"B4\" t=\"s\"><v>1</v></c><c r=\"F4\" t=\"s\"><v>4</v></c></row>"
                     "<row r=\"5\"><c r=\"B5\" t=\"s\"><v>2</v></c><c r=\"E5\"><f>TODAY()</f></c></row>"
                     "<row r=\"6\"><c r=\"B6\" s=\"2\" t=\"s\"><v>3</v></c><c r=\"C6\" s=\"2\"/></row>";
    book.SheetAfter = "<mergeCells count=\"1\"><mergeCell ref=\"B2:F3\"/></mergeCells>" + A4Page;
    if (form.LabelName)
        book.DefinedNames = "<definedName name=\"cell_0\">'Лист1'!$B$2:$F$6</definedName>";
    book.Picture = true;
    if (!OoxmlFixture::WriteXlsx(path, book))
        return false;
    TXlsxWorkbook workbook;
    if (!workbook.Open(path))
        return false;
    workbook.SetCustomNumber("cell_delta_hor", 1);
    workbook.SetCustomNumber("cell_delta_ver", 1);
    return workbook.Save(path);
}

// The print table: tag n (from 0) is "Товар n", price "n,50" and a barcode text.
inline QString SheetTagTable(int tags)
{
    QString text = QStringLiteral("Товар\tЦена\tEAN13\r\n");
    for (int tag = 0; tag < tags; ++tag)
        text += QStringLiteral("Товар %1\t%1,50\t!4AB%1CD|\r\n").arg(tag);
    return text;
}
