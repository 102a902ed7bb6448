// Price-tag templates for the word-processor print tests, written with the office
// layer, and the printed document read back page by page.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct TTagTemplate
{
    // The label, in points from the margins.
    double Left = 10;
    double Top = 10;
    double Width = 100;
    double Height = 80;
    // A4 with margins of 1 inch unless set (points).
    double PageWidth = 595.3;
    double PageHeight = 841.9;
    double Margin = 72;
    // The label's text: paragraphs of runs, in the format's own markup. Empty: the
    // standard label (firm marker, <Товар>, <Цена> split over three runs and <цена>,
    // <EAN13> in the barcode font, a date field).
    QString LabelContent;
    // Markup after the label's run in the same paragraph (another shape, say).
    QString AfterLabel;
    QString Header = QStringLiteral("<w:p><w:r><w:t>Шапка</w:t></w:r></w:p>");

    // The standard label's text.
    static QString DefaultLabel();
};

bool WriteTagTemplate(const QString &path, const TTagTemplate &tags = {});
// A template that our office stores in the format of path's extension (.doc), made as
// the template editor makes one: a 100 x 80 point text box at 10/10 from the margins
// holding a table of two rows and two columns with the cells' texts (row by row).
bool WriteOfficeTagTemplate(const QString &path, const QStringList &cells);

// A prepared print table: the captions, then one line per tag; tag n (from 1) is
// "Товар n", price "n,50", EAN "46" and n in eleven digits.
QString PrintTable(int tags, const QStringList &captions = { "Товар", "Цена", "EAN13" });
QString TagName(int tag);
QString TagPrice(int tag);
QString TagEan(int tag);

struct TPrintedLabel
{
    QString Name;
    double Left = 0;
    double Top = 0;
    QString Text; // the label's text, paragraphs joined by "\n"
    QString FallbackText; // the same read from the older drawing
    // The runs of the modern drawing: text and the font named for it.
    QList<QPair<QString, QString>> Runs;
    int DateFields = 0;

    // The font of the first run that holds text; empty when none does.
    QString FontOf(const QString &text) const;
};

struct TPrintedDocument
{
    bool Read = false;
    QList<QList<TPrintedLabel>> Pages;
    QString Footer;
    QString Header;
    QString Company;
    int OtherShapes = 0; // shapes that are no text boxes
    QString BodyXml;
};

TPrintedDocument ReadPrintedDocument(const QString &path);
