// The price lists a test made, read back as a user's office shows them: each file is
// converted by the office layer's converter into its .docx or .xlsx twin, which the
// test then reads part by part. Tests that include this link ornavik_officelayer.
#pragma once

#include "platform/office/OfficeConvert.h"
#include "platform/office/OoxmlPackage.h"
#include "platform/office/XlsxWorkbook.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// A word-processor document's body: its paragraphs' texts, and its tables as rows of
// cell texts, in document order.
struct TWordPriceList
{
    bool Read = false;
    QStringList Paragraphs;
    QList<QList<QStringList>> Tables;
    // The body's paragraphs and each table (as "[table]") in order.
    QStringList Order;
};

inline QString PriceListScratchFile(const QString &file, const QString &extension)
{
    const QString folder = TestHomePath(QStringLiteral("price-list-read"));
    QDir().mkpath(folder);
    static int serial = 0;
    return folder + u'/' + QString::number(++serial) + u'-' + QFileInfo(file).completeBaseName() + extension;
}

inline QString WordXmlText(const pugi::xml_node &node)
{
    QString text;
    for (const pugi::xpath_node &t : node.select_nodes(".//w:t"))
        text += QString::fromUtf8(t.node().text().get());
    return text;
}

inline TWordPriceList ReadWordPriceList(const QString &doc)
{
    TWordPriceList list;
    const QString docx = PriceListScratchFile(doc, QStringLiteral(".docx"));
    TOfficeConvert office(TestHomePath(QStringLiteral("office-convert")));
    TOoxmlPackage package;
    pugi::xml_document document;
    if (!office.Convert(doc, docx) || !package.Open(docx) || !package.ReadXml("word/document.xml", document))
        return list;
    for (const pugi::xml_node &child : document.child("w:document").child("w:body").children()) {
        if (std::strcmp(child.name(), "w:p") == 0) {
            list.Paragraphs.append(WordXmlText(child));
            list.Order.append(list.Paragraphs.last());
        } else if (std::strcmp(child.name(), "w:tbl") == 0) {
            QList<QStringList> rows;
            for (const pugi::xml_node &row : child.children("w:tr")) {
                QStringList cells;
                for (const pugi::xml_node &cell : row.children("w:tc"))
                    cells.append(WordXmlText(cell));
                rows.append(cells);
            }
            list.Tables.append(rows);
            list.Order.append(QStringLiteral("[table]"));
        }
    }
    list.Read = true;
    return list;
}

// A workbook converted to .xlsx and opened; nullptr when it cannot be read.
inline std::unique_ptr<TXlsxWorkbook> ReadExcelPriceList(const QString &xls)
{
    const QString xlsx = PriceListScratchFile(xls, QStringLiteral(".xlsx"));
    TOfficeConvert office(TestHomePath(QStringLiteral("office-convert")));
    auto book = std::make_unique<TXlsxWorkbook>();
    if (!office.Convert(xls, xlsx) || !book->Open(xlsx) || !book->Sheet(0))
        return nullptr;
    return book;
}
