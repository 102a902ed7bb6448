/*
 * Builds price-tag templates, either as hand-written docx markup or through the office layer, and
 * reads a printed document back as pages of labels. A template's sizes go from points to the
 * format's units, and its markup goes into a text box in the body. The tag text functions supply
 * the cells of the print table, so a test can search a label for the same strings. Reading goes
 * through the body's children in order, starts a new page at a page break and files each text box
 * under the page opened last.
 */
#include "tests/office/TagDocuments.h"

#include "platform/office/DocxDocument.h"
#include "plugins/office/MW042008.h"
#include "tests/support/OoxmlFixtures.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace {

QString Twips(double points)
{
    // Twips are twentieths of a point: a page width of 595.3 points becomes 11906, a margin of 72
    // becomes 1440.
    return QString::number(std::llround(points * 20));
}

// Field names have their angle brackets as entities because the string is inserted as markup; a
// reader gets <Товар> back. The proofing marks and the bold middle run break one field name apart,
// so replacing text run by run would miss it.
const QString kStandardLabel = QStringLiteral(
    "<w:p><w:r><w:t>###f&amp;</w:t></w:r></w:p>"
    "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr>"
    "<w:tblGrid><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"1000\"/></w:tblGrid><w:tr>"
    "<w:tc><w:tcPr><w:tcW w:w=\"1000\" w:type=\"dxa\"/></w:tcPr>"
    "<w:p><w:r><w:t>&lt;Товар&gt;</w:t></w:r></w:p></w:tc>"
    "<w:tc><w:tcPr><w:tcW w:w=\"1000\" w:type=\"dxa\"/></w:tcPr>"
    "<w:p><w:r><w:t>&lt;Ц</w:t></w:r><w:proofErr w:type=\"spellStart\"/><w:r><w:rPr><w:b/></w:rPr>"
    "<w:t>ен</w:t></w:r><w:proofErr w:type=\"spellEnd\"/><w:r><w:t>а&gt;</w:t></w:r>"
    "<w:r><w:t xml:space=\"preserve\"> руб. (&lt;цена&gt;)</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
    "<w:p><w:r><w:rPr><w:rFonts w:ascii=\"Ornavik EAN13\" w:hAnsi=\"Ornavik EAN13\"/><w:sz w:val=\"16\"/></w:rPr>"
    "<w:t>&lt;EAN13&gt;</w:t></w:r></w:p>"
    "<w:p><w:fldSimple w:instr=\" DATE \\@ &quot;dd.MM.yyyy&quot; \"><w:r><w:t>31.12.1999</w:t></w:r>"
    "</w:fldSimple></w:p>");

// name() gives a char pointer, so == would compare addresses and not the text.
bool Named(const pugi::xml_node &node, const char *name)
{
    return std::strcmp(node.name(), name) == 0;
}

QString TextOfParagraphs(const pugi::xml_node &content)
{
    QStringList paragraphs;
    // A std::function, because the lambda calls itself to get through tables, rows and cells. It
    // does not go into a paragraph it has found: ".//w:t" already takes everything below, the text
    // inside a field included.
    std::function<void(const pugi::xml_node &)> visit = [&](const pugi::xml_node &node) {
        for (auto child : node.children()) {
            if (Named(child, "w:p")) {
                QString text;
                for (auto t : child.select_nodes(".//w:t"))
                    text += QString::fromUtf8(t.node().text().get());
                paragraphs.append(text);
            } else {
                visit(child);
            }
        }
    };
    visit(content);
    return paragraphs.join(u'\n');
}

} // namespace

QString TTagTemplate::DefaultLabel()
{
    return kStandardLabel;
}

bool WriteTagTemplate(const QString &path, const TTagTemplate &tags)
{
    OoxmlFixture::TDocx document;
    const QString content = tags.LabelContent.isEmpty() ? kStandardLabel : tags.LabelContent;
    document.Body = "<w:p>" +
        OoxmlFixture::TextBoxRun("Надпись 1", 1, tags.Left, tags.Top, tags.Width, tags.Height, content) +
        tags.AfterLabel + "</w:p><w:p/>";
    const QString margin = Twips(tags.Margin);
    document.Section = "<w:pgSz w:w=\"" + Twips(tags.PageWidth) + "\" w:h=\"" + Twips(tags.PageHeight) +
        "\"/><w:pgMar w:top=\"" + margin + "\" w:right=\"" + margin + "\" w:bottom=\"" + margin + "\" w:left=\"" +
        margin + "\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/>";
    document.Header = tags.Header;
    return OoxmlFixture::WriteDocx(path, document);
}

bool WriteOfficeTagTemplate(const QString &path, const QStringList &cells)
{
    if (!WordStart())
        return false;
    QString name;
    int tables = 0;
    // Each step needs the one before it, and && stops at the first failure. A failure also skips
    // the cells and the save, but WordQuit still runs once WordStart has succeeded.
    bool ok = WordAddDocument() && WordAddTextBox(name, 10, 10, 100, 80) && WordAnchorToMargins(1) &&
        WordAddTableInTextBox(1, 2, 2, tables);
    for (int cell = 0; ok && cell < cells.size(); ++cell)
        ok = WordSetCellText(1, cell / 2 + 1, cell % 2 + 1, cells[cell]);
    ok = ok && WordSaveAs(path);
    WordQuit();
    return ok;
}

QString TagName(int tag)
{
    return QStringLiteral("Товар %1").arg(tag);
}

QString TagPrice(int tag)
{
    return QStringLiteral("%1,50").arg(tag);
}

QString TagEan(int tag)
{
    // Padded with zeros to eleven digits, so tag 7 gives 4600000000007, thirteen characters in
    // all.
    return QStringLiteral("46%1").arg(tag, 11, 10, QLatin1Char('0'));
}

QString PrintTable(int tags, const QStringList &captions)
{
    // The captions change only the first line; the columns below keep the order name, price, EAN.
    // With no tags the table is the caption line alone.
    QString text = captions.join(u'\t') + "\r\n";
    for (int tag = 1; tag <= tags; ++tag)
        text += TagName(tag) + u'\t' + TagPrice(tag) + u'\t' + TagEan(tag) + "\r\n";
    return text;
}

QString TPrintedLabel::FontOf(const QString &text) const
{
    // The text must lie within one run. A string split over several runs is not found even though
    // the label's Text holds it.
    for (const auto &[run, font] : Runs)
        if (run.contains(text))
            return font;
    return {};
}

TPrintedDocument ReadPrintedDocument(const QString &path)
{
    TPrintedDocument printed;
    TDocxDocument document;
    // A document that does not open leaves Read false and Pages empty; one that opens has at least
    // one page.
    if (!document.Open(path))
        return printed;
    printed.Read = true;
    printed.Footer = document.FooterText();
    printed.Header = document.HeaderText();
    printed.Company = document.Company();

    pugi::xml_document xml;
    document.Package().ReadXml("word/document.xml", xml);
    printed.BodyXml = QString::fromUtf8(document.Package().ReadPart("word/document.xml"));
    // The first page is there before any break is seen, so last() below has a list to return.
    printed.Pages.append(QList<TPrintedLabel>());
    for (auto child : xml.child("w:document").child("w:body").children()) {
        // Both kinds of break in one child open one page, and that child's labels all go to the
        // new page.
        const bool breakBefore = child.child("w:pPr").child("w:pageBreakBefore");
        const bool breakInside = bool(child.select_node(".//w:br[@w:type='page']"));
        if (breakBefore || breakInside)
            printed.Pages.append(QList<TPrintedLabel>());
        for (auto found : child.select_nodes(".//mc:AlternateContent")) {
            const auto alternate = found.node();
            // Position, name and runs come from the Choice drawing alone. The Fallback copy gives
            // only its text, so a label stored in both forms counts once.
            const auto anchor = alternate.select_node("mc:Choice//wp:anchor").node();
            const auto box = anchor.select_node(".//w:txbxContent").node();
            if (!box) {
                ++printed.OtherShapes;
                continue;
            }
            TPrintedLabel label;
            label.Name = QString::fromUtf8(anchor.child("wp:docPr").attribute("name").value());
            // Offsets are in EMU, 12700 to a point: 127000 reads as 10.
            label.Left = anchor.child("wp:positionH").child("wp:posOffset").text().as_double() / 12700;
            label.Top = anchor.child("wp:positionV").child("wp:posOffset").text().as_double() / 12700;
            label.Text = TextOfParagraphs(box);
            label.FallbackText = TextOfParagraphs(alternate.select_node("mc:Fallback//w:txbxContent").node());
            // Runs inside a field are included. A run that names no font is kept with an empty
            // one.
            for (auto run : box.select_nodes(".//w:r")) {
                QString text;
                for (auto t : run.node().children("w:t"))
                    text += QString::fromUtf8(t.text().get());
                label.Runs.append(
                    { text,
                      QString::fromUtf8(run.node().child("w:rPr").child("w:rFonts").attribute("w:ascii").value()) });
            }
            // Counted by the field's instruction and not by its text, so a date that has become
            // plain text does not count.
            label.DateFields = int(box.select_nodes(".//w:fldSimple[contains(@w:instr,'DATE')]").size());
            printed.Pages.last().append(label);
        }
        // Drawings inside an AlternateContent were handled above; without the ancestor test they
        // would be counted twice.
        for (auto found : child.select_nodes(".//w:drawing[not(ancestor::mc:AlternateContent)]/wp:anchor")) {
            Q_UNUSED(found);
            ++printed.OtherShapes;
        }
    }
    return printed;
}
