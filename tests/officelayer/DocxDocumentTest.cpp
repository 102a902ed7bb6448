/*
 * Tests reading and changing Word documents on packages built by a fixture. A test writes a small
 * document, opens it, changes it through the document class, saves it and checks the result,
 * either by opening it again or by querying the saved XML. Much of the care goes to text boxes,
 * which are stored twice, as a modern drawing and as an older fallback, so that an edit has to
 * reach both. The last test also converts the joined sheets to PDF with an office and looks at the
 * pages.
 */
#include "platform/office/DocxDocument.h"

#include "platform/office/OfficeConvert.h"
#include "tests/officelayer/SharedOffice.h"
#include "tests/support/OoxmlFixtures.h"
#include "tests/support/PdfTools.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// A label's content as the word processor leaves it: the price marker split over three
// runs with proofing marks between (the first run in the barcode font), the firm
// marker, a tab, and a marker broken by a tab, which is no marker.
const QString LabelContent =
    "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"1000\"/>"
    "<w:gridCol w:w=\"1000\"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:tcW w:w=\"1000\" w:type=\"dxa\"/></w:tcPr>"
    "<w:p w14:paraId=\"1A2B3C4D\" w14:textId=\"1A2B3C4D\"><w:bookmarkStart w:id=\"0\" w:name=\"_GoBack\"/>"
    "<w:r><w:rPr><w:rFonts w:ascii=\"Ornavik EAN13\" w:hAnsi=\"Ornavik EAN13\"/></w:rPr><w:t>&lt;Ц</w:t></w:r>"
    "<w:proofErr w:type=\"spellStart\"/><w:r><w:rPr><w:b/></w:rPr><w:t>ен</w:t></w:r>"
    "<w:proofErr w:type=\"spellEnd\"/><w:r><w:t>а&gt;</w:t></w:r><w:bookmarkEnd w:id=\"0\"/></w:p></w:tc>"
    "<w:tc><w:tcPr><w:tcW w:w=\"1000\" w:type=\"dxa\"/></w:tcPr><w:p w14:paraId=\"1A2B3C4E\" w14:textId=\"1A2B3C4E\">"
    "<w:r><w:t>###f&amp;</w:t></w:r><w:r><w:tab/><w:t xml:space=\"preserve\">&lt;Товар&gt; </w:t></w:r></w:p>"
    "</w:tc></w:tr></w:tbl><w:p w14:paraId=\"1A2B3C4F\" w14:textId=\"1A2B3C4F\"><w:r><w:t>&lt;</w:t></w:r><w:r>"
    "<w:tab/></w:r><w:r><w:t>Цена&gt;</w:t></w:r></w:p>";

// The label at 10/10 pt, 100 x 80 pt, in a paragraph with body text; an inline and a
// floating picture; an older floating text box alone.
OoxmlFixture::TDocx LabelDocument()
{
    OoxmlFixture::TDocx document;
    // Four drawings, but three floating shapes: picture 2 is inline. The older text box mixes
    // inches, points and centimetres in its style so that reading it needs a conversion of units.
    document.Body = "<w:p><w:r><w:t xml:space=\"preserve\">Body &lt;цена&gt;</w:t></w:r>" +
        OoxmlFixture::TextBoxRun("Label", 1, 10, 10, 100, 80, LabelContent) + "</w:p><w:p>" +
        OoxmlFixture::PictureRun("rId10", 2, true) + OoxmlFixture::PictureRun("rId10", 3, false, 300, 400) +
        "</w:p><w:p><w:r><w:pict><v:shape id=\"_x0000_s2000\" style=\"position:absolute;margin-left:0.5in;"
        "margin-top:20pt;width:40pt;height:1cm;mso-position-horizontal-relative:page;"
        "mso-position-vertical-relative:page\"><v:textbox><w:txbxContent><w:p><w:r><w:t>old &lt;цена&gt;</w:t>"
        "</w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>";
    document.Picture = OoxmlFixture::PngPicture();
    return document;
}

std::unique_ptr<TDocxDocument> Open(const QString &path)
{
    auto document = std::make_unique<TDocxDocument>();
    // A failed opening is recorded with its reason, but the document is still returned, so callers
    // never get a null pointer.
    EXPECT_TRUE(document->Open(path)) << document->LastError().toStdString();
    return document;
}

std::unique_ptr<TDocxDocument> SaveAndReopen(TDocxDocument &document, const QString &path)
{
    // Going through the file makes the later checks see what was really written, not what the
    // first object still holds in memory.
    EXPECT_TRUE(document.Save(path)) << document.LastError().toStdString();
    return Open(path);
}

// Collects one attribute from all nodes the query finds, in document order. A node without the
// attribute gives an empty string, so two such nodes count as a duplicate in AllDifferent.
std::vector<std::string> Values(const pugi::xml_node &root, const char *xpath, const char *attribute)
{
    std::vector<std::string> values;
    for (const auto &found : root.select_nodes(xpath))
        values.push_back(found.node().attribute(attribute).value());
    return values;
}

bool AllDifferent(const std::vector<std::string> &values)
{
    // The set drops repeats, so the sizes agree when there were none. An empty list passes too.
    return std::set<std::string>(values.begin(), values.end()).size() == values.size();
}

} // namespace

TEST(DocxDocument, ListsTheFloatingShapesInOrderWithTheirPlaceAndSize)
{
    const QString path = TestHomePath("label.docx");
    ASSERT_TRUE(OoxmlFixture::WriteDocx(path, LabelDocument()));
    auto document = Open(path);
    ASSERT_EQ(document->ShapeCount(), 3);

    struct TExpected
    {
        TDocxShapeKind Kind;
        const char *Name;
        double Left, Top, Width, Height;
        const char *From;
    };
    // All places are in points. For the older text box 0.5in gives 36 and 1cm gives 28.35; its
    // position is read from the page, as its style says, while the label's is measured from the
    // margin.
    const TExpected expected[] = {
        { TDocxShapeKind::TextBox, "Label", 10, 10, 100, 80, "margin" },
        { TDocxShapeKind::Picture, "Picture 3", 300, 400, 20, 20, "page" },
        { TDocxShapeKind::TextBox, "_x0000_s2000", 36, 20, 40, 28.35, "page" },
    };
    for (int i = 0; i < 3; ++i) {
        const TDocxShape shape = document->Shape(i);
        EXPECT_EQ(shape.Kind, expected[i].Kind) << i;
        EXPECT_EQ(shape.Name, expected[i].Name);
        // The units in the file do not convert to points exactly (1 cm is 28.346 pt), hence the
        // tolerance.
        EXPECT_NEAR(shape.Left, expected[i].Left, 0.01) << i;
        EXPECT_NEAR(shape.Top, expected[i].Top, 0.01) << i;
        EXPECT_NEAR(shape.Width, expected[i].Width, 0.01) << i;
        EXPECT_NEAR(shape.Height, expected[i].Height, 0.01) << i;
        EXPECT_EQ(shape.HorizontalFrom, expected[i].From);
        EXPECT_EQ(shape.VerticalFrom, expected[i].From);
    }
    EXPECT_EQ(document->ShapeIndex("Label"), 0);
    EXPECT_EQ(document->ShapeIndex("Picture 2"), -1); // inline: no shape
    // The three runs of the price marker read as one word. Paragraphs are joined by a line break,
    // also across table cells, and the tab element becomes "\t", which is what breaks the last
    // marker.
    EXPECT_EQ(document->ShapeText(0), "<Цена>\n###f&\t<Товар> \n<\tЦена>");
    EXPECT_EQ(document->ShapeText(2), "old <цена>");
    // Three body paragraphs give two line breaks. The text inside the text boxes is not part of
    // the body's text.
    EXPECT_EQ(document->BodyText(), "Body <цена>\n\n");
}

TEST(DocxDocument, ReplacesASplitMarkerInBothBranchesOfOneTextBoxKeepingTheFirstRunsFont)
{
    const QString path = TestHomePath("label.docx");
    const QString output = TestHomePath("filled.docx");
    ASSERT_TRUE(OoxmlFixture::WriteDocx(path, LabelDocument()));
    auto document = Open(path);
    // The value of one marker holds another: it is not searched again.
    EXPECT_EQ(document->ReplaceInShape(
                  0, { { "<ЦЕНА>", "12,50" }, { "###f&", "ООО «Ромашка»" }, { "<товар>", "Чай <цена>" } }),
              QList<int>({ 2, 2, 2 }));
    // One match here against two for each marker above: the body's text is stored once, the
    // label's once per branch. The body search also leaves the markers inside text boxes alone.
    EXPECT_EQ(document->ReplaceInBody({ { "<цена>", "body" } }), QList<int>({ 1 }));

    auto reopened = SaveAndReopen(*document, output);
    // The case of a marker does not matter, but the one broken by a tab stays as it was.
    EXPECT_EQ(reopened->ShapeText(0), "12,50\nООО «Ромашка»\tЧай <цена> \n<\tЦена>");
    EXPECT_EQ(reopened->ShapeText(2), "old <цена>"); // another text box
    EXPECT_EQ(reopened->BodyText(), "Body body\n\n");

    const pugi::xml_document xml = OoxmlFixture::ReadXml(output, "word/document.xml");
    const auto boxes = xml.select_nodes("//w:txbxContent");
    int filled = 0;
    // The query finds the older text box as well, so boxes whose first run is not the price are
    // passed over and the filled ones are counted.
    for (const auto &box : boxes) {
        const auto paragraph = box.node().select_node(".//w:p").node();
        std::vector<std::string> runs;
        for (const auto &text : paragraph.select_nodes("w:r/w:t"))
            runs.push_back(text.node().text().get());
        if (runs.empty() || runs[0] != "12,50")
            continue;
        ++filled;
        // The whole value goes into the run where the marker began. The other two runs stay,
        // emptied, so the bold of the middle one does not touch the price.
        EXPECT_EQ(runs, (std::vector<std::string> { "12,50", "", "" }));
        // The first run keeps its properties; without them the price would lose its barcode font.
        EXPECT_STREQ(paragraph.child("w:r").child("w:rPr").child("w:rFonts").attribute("w:ascii").value(),
                     "Ornavik EAN13");
    }
    EXPECT_EQ(filled, 2); // the modern drawing and its fallback

    // A label without the firm marker gets the firm at its start, in the first run's font.
    reopened->PrependToShape(0, "Фирма ");
    // The new text joins the existing first run, with no run of its own.
    EXPECT_TRUE(reopened->ShapeText(0).startsWith("Фирма 12,50\n"));
    const QString prepended = TestHomePath("prepended.docx");
    ASSERT_TRUE(reopened->Save(prepended));
    const pugi::xml_document again = OoxmlFixture::ReadXml(prepended, "word/document.xml");
    // The query asks for the joined text in a run that names a font, and expects it in both
    // branches.
    EXPECT_EQ(again.select_nodes("//w:txbxContent/w:tbl/w:tr/w:tc/w:p/w:r[w:rPr/w:rFonts]/w:t[.='Фирма 12,50']").size(),
              2u);
}

TEST(DocxDocument, ClonedTextBoxesGetFreshIdsAndTheirOwnPlaces)
{
    const QString path = TestHomePath("label.docx");
    const QString output = TestHomePath("sheet.docx");
    ASSERT_TRUE(OoxmlFixture::WriteDocx(path, LabelDocument()));
    auto document = Open(path);
    document->SetShapeName(0, "sh0");
    // The copies form a grid. The division is of integers, so the tops are 10, 100 and 100 for i =
    // 1, 2 and 3, and the lefts are 120, 230 and 340. Each copy gets index i, right behind the one
    // before it, which pushes the floating picture on to index 4.
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(document->CloneShape(0, 10 + 110 * i, 10 + 90 * (i / 2), i - 1), i);
        document->SetShapeName(i, QString("sh%1").arg(i));
    }
    // Six shapes exist by now, so 7 names none; the call answers -1 and adds nothing.
    EXPECT_EQ(document->CloneShape(7, 0, 0), -1);
    // Changes one copy in both its branches. The checks after reopening show that its neighbour
    // still has the marker, so copies share no content.
    EXPECT_EQ(document->ReplaceInShape(2, { { "<цена>", "2" } }), QList<int>({ 2 }));

    auto reopened = SaveAndReopen(*document, output);
    // The three shapes of the template and three copies.
    ASSERT_EQ(reopened->ShapeCount(), 6);
    for (int i = 0; i <= 3; ++i) {
        const TDocxShape shape = reopened->Shape(i);
        EXPECT_EQ(shape.Name, QString("sh%1").arg(i));
        EXPECT_EQ(shape.Kind, TDocxShapeKind::TextBox);
        EXPECT_NEAR(shape.Left, 10 + 110 * i, 0.01);
        EXPECT_NEAR(shape.Top, 10 + 90 * (i / 2), 0.01);
        EXPECT_NEAR(shape.Width, 100, 0.01);
    }
    EXPECT_EQ(reopened->Shape(4).Name, "Picture 3");
    EXPECT_TRUE(reopened->ShapeText(2).startsWith("2\n"));
    EXPECT_TRUE(reopened->ShapeText(1).startsWith("<Цена>\n"));

    const pugi::xml_document xml = OoxmlFixture::ReadXml(output, "word/document.xml");
    const auto drawingIds = Values(xml, "//wp:docPr", "id");
    // Four labels and two pictures, the inline one included. The older text box has no such
    // element.
    EXPECT_EQ(drawingIds.size(), 6u);
    EXPECT_TRUE(AllDifferent(drawingIds));
    EXPECT_TRUE(AllDifferent(Values(xml, "//mc:Fallback//v:shape", "id")));
    EXPECT_TRUE(AllDifferent(Values(xml, "//mc:Fallback//v:shape", "o:spid")));
    // The two branches of a label hold the same paragraphs with the same ids, so the ids are
    // compared within the modern branch alone.
    EXPECT_TRUE(AllDifferent(Values(xml, "//mc:Choice//w:p", "w14:paraId")));
    EXPECT_TRUE(AllDifferent(Values(xml, "//wp:anchor[@wp14:anchorId]", "wp14:anchorId")));
    // Four labels with two branches would give eight bookmarks if copies took theirs along;
    // copying leaves them out.
    EXPECT_EQ(xml.select_nodes("//w:bookmarkStart").size(), 2u); // the label's own, in both branches
    // The older drawing of a copy moved with it.
    const auto third = xml.select_nodes("//mc:Fallback//v:shape")[3].node();
    // Index 3 is the last copy, sh3: 10 + 110 * 3 = 340 and 10 + 90 * 1 = 100.
    EXPECT_TRUE(QString(third.attribute("style").value()).contains("margin-left:340pt;margin-top:100pt"))
        << third.attribute("style").value();

    // Deleting shifts the later shapes down by one, so an index kept from before no longer fits;
    // looking a shape up by name still works.
    ASSERT_TRUE(reopened->DeleteShape(reopened->ShapeIndex("sh2")));
    EXPECT_EQ(reopened->ShapeCount(), 5);
    EXPECT_EQ(reopened->ShapeIndex("sh2"), -1);
    EXPECT_EQ(reopened->ShapeIndex("sh3"), 2);
    auto deleted = SaveAndReopen(*reopened, TestHomePath("deleted.docx"));
    EXPECT_EQ(deleted->ShapeCount(), 5);
    const pugi::xml_document after = OoxmlFixture::ReadXml(TestHomePath("deleted.docx"), "word/document.xml");
    // One run for each of the three labels left. A run that stayed behind would still show up as a
    // fourth.
    EXPECT_EQ(after.select_nodes("//w:r[mc:AlternateContent]").size(), 3u); // the run went with its shape
}

TEST(DocxDocument, PageSetUpHeaderFooterAndCompanyAreReadAndWritten)
{
    OoxmlFixture::TDocx fixture = LabelDocument();
    // The header is centred so that the test can tell clearing its text from dropping its
    // paragraph.
    fixture.Header = "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>Old header</w:t></w:r></w:p>";
    const QByteArray unknown = "<?xml version=\"1.0\"?><item xmlns=\"urn:x\">as it was</item>";
    // A part the document class has no use for; it has to come through a save byte for byte.
    fixture.ExtraParts.append({ "customXml/item1.xml", {}, unknown });
    const QString path = TestHomePath("label.docx");
    const QString output = TestHomePath("set.docx");
    ASSERT_TRUE(OoxmlFixture::WriteDocx(path, fixture));
    auto document = Open(path);

    const TDocxPageSetup page = document->PageSetup();
    // An A4 page in points. The file counts in twentieths of a point, so 11906 reads as 595.3.
    EXPECT_NEAR(page.Width, 595.3, 0.01);
    EXPECT_NEAR(page.Height, 841.9, 0.01);
    EXPECT_EQ(page.LeftMargin, 72);
    EXPECT_EQ(page.BottomMargin, 72);
    EXPECT_NEAR(page.HeaderMargin, 35.4, 0.01);
    TDocxPageSetup changed = page;
    changed.LeftMargin = 20;
    // 25.5 points are 510 twentieths, a whole number, so the value survives the file and can be
    // compared exactly below.
    changed.TopMargin = 25.5;
    document->SetPageSetup(changed);

    EXPECT_EQ(document->HeaderText(), "Old header");
    // A document without a footer or a company gives empty text, not an error.
    EXPECT_EQ(document->FooterText(), "");
    EXPECT_EQ(document->Company(), "");
    document->ClearHeader();
    document->SetFooterText("first", TDocxAlignment::Left);
    // The second call replaces the first text and alignment; one paragraph is expected in the
    // saved footer. The quotes and the "&" check that the text is escaped.
    document->SetFooterText("ООО «Ромашка» & Co", TDocxAlignment::Right);
    document->SetCompany("ООО «Ромашка» & Co");

    auto reopened = SaveAndReopen(*document, output);
    EXPECT_EQ(reopened->HeaderText(), "");
    EXPECT_EQ(reopened->FooterText(), "ООО «Ромашка» & Co");
    EXPECT_EQ(reopened->Company(), "ООО «Ромашка» & Co");
    EXPECT_EQ(reopened->PageSetup().LeftMargin, 20);
    EXPECT_EQ(reopened->PageSetup().TopMargin, 25.5);
    EXPECT_EQ(reopened->ShapeCount(), 3);

    TOoxmlPackage package;
    ASSERT_TRUE(package.Open(output));
    EXPECT_EQ(package.ReadPart("customXml/item1.xml"), unknown);
    // The template had no footer, so the part was added by the document. It is found through the
    // relationship, and its content type must be registered or a reader would not know the part as
    // a footer.
    const QString footer = package.RelatedPart("word/document.xml", "footer");
    ASSERT_FALSE(footer.isEmpty());
    EXPECT_EQ(package.ContentType(footer), "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml");
    EXPECT_EQ(package.ContentType("docProps/app.xml"),
              "application/vnd.openxmlformats-officedocument.extended-properties+xml");
    const pugi::xml_document footerXml = OoxmlFixture::ReadXml(output, footer);
    EXPECT_EQ(footerXml.select_nodes("//w:p").size(), 1u);
    EXPECT_STREQ(footerXml.select_node("//w:jc").node().attribute("w:val").value(), "right");
    const pugi::xml_document headerXml = OoxmlFixture::ReadXml(output, "word/header1.xml");
    // Clearing the header took its text but kept the paragraph's alignment.
    EXPECT_STREQ(headerXml.select_node("//w:jc").node().attribute("w:val").value(), "center");
    // The references lead the section's properties, as the format requires.
    const pugi::xml_document body = OoxmlFixture::ReadXml(output, "word/document.xml");
    const auto section = body.select_node("//w:body/w:sectPr").node();
    EXPECT_STREQ(section.first_child().name(), "w:headerReference");
    EXPECT_STREQ(section.first_child().next_sibling().name(), "w:footerReference");
}

TEST(DocxDocument, JoinedSheetsPrintAPageEachWithTheirOwnPictures)
{
    // A template whose label shows a picture and a marker.
    OoxmlFixture::TDocx fixture;
    // The picture is inline inside the text box, so it is no shape of its own, yet it brings a
    // drawing id and a link to a picture part.
    const QString content =
        "<w:p><w:r><w:t>&lt;Товар&gt;</w:t></w:r>" + OoxmlFixture::PictureRun("rId10", 5, true) + "</w:p>";
    fixture.Body = "<w:p>" + OoxmlFixture::TextBoxRun("Label", 1, 10, 10, 200, 80, content) + "</w:p>";
    fixture.Picture = OoxmlFixture::PngPicture(Qt::red);
    const QString path = TestHomePath("template.docx");
    ASSERT_TRUE(OoxmlFixture::WriteDocx(path, fixture));

    QStringList sheets;
    for (int i = 1; i <= 3; ++i) {
        auto sheet = Open(path);
        // Fills in the number of the sheet, by which the pages are told apart in the PDF.
        sheet->ReplaceInShape(0, { { "<товар>", QString("Товар %1").arg(i) } });
        if (i == 3) // a sheet whose picture differs under the same part name
            sheet->Package().WritePart("word/media/image1.png", OoxmlFixture::PngPicture(Qt::blue));
        sheets.append(TestHomePath(QString("~list%1.docx").arg(i)));
        ASSERT_TRUE(sheet->Save(sheets.last()));
    }
    // The first sheet is the base and the others are added behind it. The footer is set on the
    // base alone and is still expected on all pages.
    auto output = Open(sheets[0]);
    output->SetFooterText("Фирма", TDocxAlignment::Right);
    for (int i = 1; i < 3; ++i) {
        auto sheet = Open(sheets[i]);
        ASSERT_TRUE(output->AppendDocument(*sheet));
    }
    EXPECT_EQ(output->ShapeCount(), 3);
    // One shape per sheet, in the order of joining.
    EXPECT_EQ(output->ShapeText(2), "Товар 3");
    const QString joined = TestHomePath("joined.docx");
    ASSERT_TRUE(output->Save(joined));

    TOoxmlPackage package;
    ASSERT_TRUE(package.Open(joined));
    int pictures = 0;
    for (const QString &part : package.PartNames())
        pictures += part.startsWith("word/media/") ? 1 : 0;
    EXPECT_EQ(pictures, 2); // the second sheet's picture was the first's
    const pugi::xml_document xml = OoxmlFixture::ReadXml(joined, "word/document.xml");
    const auto drawingIds = Values(xml, "//mc:Choice//wp:docPr", "id");
    // A text box and a picture for each of three sheets. All came from one template with the same
    // ids, so joining has to number them anew.
    EXPECT_EQ(drawingIds.size(), 6u);
    EXPECT_TRUE(AllDifferent(drawingIds));
    // The two added sheets start a new page; the first needs no break, which would put an empty
    // page in front.
    EXPECT_EQ(xml.select_nodes("//w:pageBreakBefore").size(), 2u);

    TOfficeConvert office(SharedOfficeRoot());
    const QString pdf = TestHomePath("joined.pdf");
    ASSERT_TRUE(office.Convert(joined, pdf)) << office.LastError().toStdString();
    // Stops the test on a wrong count, since the loop below reads the pages by number.
    ASSERT_EQ(PdfPageCount(pdf), 3);
    for (int page = 1; page <= 3; ++page) {
        const QString text = PdfText(pdf, page);
        EXPECT_TRUE(text.contains(QString("Товар %1").arg(page))) << page << text.toStdString();
        EXPECT_TRUE(text.contains("Фирма")) << page;
    }
    // Three pictures are drawn from two parts: the first two sheets share one.
    EXPECT_EQ(PdfImageCount(pdf), 3);
}
