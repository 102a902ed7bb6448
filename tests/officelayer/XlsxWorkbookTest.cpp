/*
 * Checks how TXlsxWorkbook and TXlsxSheet read, fill, copy, clear and save workbooks, and the
 * formula and range helpers beside them. A typical test writes LabelBook to disk, changes it in
 * memory, saves it under another name and looks at a newly opened copy, so that the checks see
 * what reached the file. Three tests also send the workbook through the office, to show that it
 * understands the result and that its own files can be read. Cells are given as row, then column,
 * counted from 1, a range as first row, first column, last row, last column; sheet indexes start
 * at 0.
 */
#include "platform/office/XlsxWorkbook.h"

#include "platform/office/OfficeConvert.h"
#include "tests/officelayer/SharedOffice.h"
#include "tests/support/OoxmlFixtures.h"
#include "tests/support/PdfTools.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <set>

namespace {

// A label B2:F6 as the template editor makes one: a marker in the barcode font, a
// price marker split over three formatted runs, the firm marker in a merged field, a
// number, formulas, a picture; H20 outside the label shares B2's string.
OoxmlFixture::TXlsx LabelBook()
{
    OoxmlFixture::TXlsx book;
    // No single run holds the whole price marker: only the joined text of the three, "<Цена> руб",
    // contains it. A search run by run would miss it.
    book.Strings = {
        "<t>&lt;Товар&gt;</t>",
        "<r><rPr><rFont val=\"Ornavik EAN13\"/></rPr><t>&lt;Ц</t></r>"
        "<r><rPr><b/><rFont val=\"Calibri\"/></rPr><t>ен</t></r>"
        "<r><rPr><i/><rFont val=\"Calibri\"/></rPr><t>а&gt; руб</t></r>",
        "<t>###f&amp;</t>",
    };
    // A cell of type "s" holds an index into Strings: B2 and H20 both hold 0, C2 holds 1 and C3
    // holds 2. D3 and E3 have no value and exist to carry style 2 under the merge. The formulas
    // bring stored results, 12.5 * 2 = 25 in E2 and, with A1 empty, 12.5 in F6.
    book.SheetData =
        "<row r=\"2\"><c r=\"B2\" s=\"1\" t=\"s\"><v>0</v></c><c r=\"C2\" t=\"s\"><v>1</v></c>"
        "<c r=\"D2\"><v>12.5</v></c><c r=\"E2\"><f>D2*2</f><v>25</v></c>"
        "<c r=\"F2\" t=\"inlineStr\"><is><t>inline &lt;товар&gt;</t></is></c></row>"
        "<row r=\"3\"><c r=\"C3\" s=\"2\" t=\"s\"><v>2</v></c><c r=\"D3\" s=\"2\"/><c r=\"E3\" s=\"2\"/></row>"
        "<row r=\"6\"><c r=\"B6\" t=\"b\"><v>1</v></c><c r=\"F6\"><f>D2+$A$1</f><v>12.5</v></c></row>"
        "<row r=\"20\"><c r=\"H20\" t=\"s\"><v>0</v></c></row>";
    book.SheetAfter = "<mergeCells count=\"1\"><mergeCell ref=\"C3:E3\"/></mergeCells>";
    book.DefinedNames = "<definedName name=\"cell_0\">'Лист1'!$B$2:$F$6</definedName>";
    book.Picture = true;
    return book;
}

// Names such as label.xlsx are shared between tests, so each test writes the file anew before it
// opens it.
QString FixturePath(const QString &name)
{
    return TestHomePath(name);
}

// Sheet is a plain pointer obtained from Book and is not deleted here. The two are kept in one
// object so that the sheet is not used after its workbook is gone.
struct TOpened
{
    TXlsxWorkbook Book;
    TXlsxSheet *Sheet = nullptr;
};

// The result lives on the heap, so handing it on moves the pointer and leaves Book, and with it
// Sheet, where it is.
std::unique_ptr<TOpened> Open(const QString &path)
{
    auto opened = std::make_unique<TOpened>();
    EXPECT_TRUE(opened->Book.Open(path)) << opened->Book.LastError().toStdString();
    opened->Sheet = opened->Book.Sheet(0);
    EXPECT_NE(opened->Sheet, nullptr);
    return opened;
}

// The workbook passed in stays open and unchanged in the test; the result is a second one, read
// from the file alone.
std::unique_ptr<TOpened> SaveAndReopen(TOpened &opened, const QString &path)
{
    EXPECT_TRUE(opened.Book.Save(path)) << opened.Book.LastError().toStdString();
    return Open(path);
}

} // namespace

TEST(XlsxWorkbook, ReadsEveryKindOfCellTheNamesAndTheFonts)
{
    const QString path = FixturePath("label.xlsx");
    ASSERT_TRUE(OoxmlFixture::WriteXlsx(path, LabelBook()));
    auto opened = Open(path);
    TXlsxSheet &sheet = *opened->Sheet;

    EXPECT_EQ(sheet.CellText(2, 2), "<Товар>");
    EXPECT_EQ(sheet.CellStyle(2, 2), 1);
    // The three runs are read as one text, without a trace of their formatting.
    EXPECT_EQ(sheet.CellText(2, 3), "<Цена> руб");
    EXPECT_EQ(sheet.CellKind(2, 4), TXlsxCellKind::Number);
    EXPECT_EQ(sheet.CellNumber(2, 4), 12.5);
    // A formula cell answers in two ways: CellFormula gives the formula without an equals sign,
    // CellText the result stored in the file.
    EXPECT_EQ(sheet.CellKind(2, 5), TXlsxCellKind::Formula);
    EXPECT_EQ(sheet.CellFormula(2, 5), "D2*2");
    EXPECT_EQ(sheet.CellText(2, 5), "25");
    EXPECT_EQ(sheet.CellText(2, 6), "inline <товар>");
    EXPECT_EQ(sheet.CellKind(6, 2), TXlsxCellKind::Boolean);
    // G9 is not in the file, nor is its row: a missing cell reads as an empty one.
    EXPECT_EQ(sheet.CellKind(9, 7), TXlsxCellKind::Empty);
    EXPECT_EQ(sheet.Merges(), QList<TCellRange>({ { 3, 3, 3, 5 } }));

    int sheetIndex = -1;
    TCellRange label;
    // The file spells the name cell_0, so this also checks that names are found regardless of
    // case.
    ASSERT_TRUE(opened->Book.DefinedNameRange("CELL_0", &sheetIndex, &label));
    EXPECT_EQ(sheetIndex, 0);
    EXPECT_EQ(label, (TCellRange { 2, 2, 6, 6 }));
    // Both results may be null, at least where the name is not found.
    EXPECT_FALSE(opened->Book.DefinedNameRange("cell_1", nullptr, nullptr));

    EXPECT_EQ(opened->Book.DefaultFont().Name, "Calibri");
    EXPECT_EQ(opened->Book.DefaultFont().Size, 11);
    EXPECT_EQ(opened->Book.StyleFont(1).Name, "Ornavik EAN13");
    EXPECT_TRUE(opened->Book.StyleFont(1).Bold);

    const QList<TXlsxAnchor> anchors = sheet.Anchors();
    ASSERT_EQ(anchors.size(), 1);
    EXPECT_EQ(anchors[0].Kind, "pic");
    // The picture starts in C3. Anchors count from 1 like cells, although the drawing's XML counts
    // from 0.
    EXPECT_EQ(anchors[0].Row, 3);
    EXPECT_EQ(anchors[0].Column, 3);
}

TEST(XlsxWorkbook, ReplacesMarkersOverRunsAndLeavesCellsSharingTheOldStringAlone)
{
    const QString path = FixturePath("label.xlsx");
    const QString output = FixturePath("filled.xlsx");
    ASSERT_TRUE(OoxmlFixture::WriteXlsx(path, LabelBook()));
    auto opened = Open(path);

    // The value of one marker holds another: it is not searched again.
    const QList<int> counts = opened->Sheet->ReplaceText(
        { 2, 2, 6, 6 }, { { "###f&", "ООО «Ромашка» & Co" }, { "<товар>", "Чай <цена>" }, { "<ЦЕНА>", "007" } });
    // One count per pair, in the order given: the firm marker in C3, the goods marker in B2 and
    // F2, the price marker in C2. Markers match regardless of case. Had the inserted "Чай <цена>"
    // been searched again, the last count would be 3.
    EXPECT_EQ(counts, QList<int>({ 1, 2, 1 }));

    auto reopened = SaveAndReopen(*opened, output);
    TXlsxSheet &sheet = *reopened->Sheet;
    EXPECT_EQ(sheet.CellText(2, 2), "Чай <цена>");
    EXPECT_EQ(sheet.CellStyle(2, 2), 1);
    EXPECT_EQ(sheet.CellKind(2, 2), TXlsxCellKind::Text);
    EXPECT_EQ(sheet.CellText(2, 3), "007 руб");
    EXPECT_EQ(sheet.CellKind(2, 3), TXlsxCellKind::Text);
    EXPECT_EQ(sheet.CellText(3, 3), "ООО «Ромашка» & Co");
    EXPECT_EQ(sheet.CellText(2, 6), "inline Чай <цена>");
    // H20 lies outside the range but pointed at the same shared string as B2, so the fill must not
    // have edited that string in place.
    EXPECT_EQ(sheet.CellText(20, 8), "<Товар>");

    // The price went into the first run touched, in its barcode font; the rest of the
    // runs keep what lay outside the marker.
    const pugi::xml_document strings = OoxmlFixture::ReadXml(output, "xl/sharedStrings.xml");
    pugi::xml_node price;
    // The entry is found by the text of its first run, as its index in the table after saving is
    // not something the test relies on.
    for (auto item : strings.child("sst").children("si")) {
        if (QString::fromUtf8(item.child("r").child("t").text().get()) == "007")
            price = item;
    }
    ASSERT_TRUE(price);
    std::vector<std::string> runs;
    for (auto run : price.children("r"))
        runs.push_back(run.child("t").text().get());
    // "<Ц" became the value, "ен" became empty and "а> руб" kept its tail. The emptied run stays
    // in the list rather than being removed.
    EXPECT_EQ(runs, (std::vector<std::string> { "007", "", " руб" }));
    EXPECT_STREQ(price.child("r").child("rPr").child("rFont").attribute("val").value(), "Ornavik EAN13");
}

TEST(XlsxWorkbook, CopiedBlockBringsStylesMergesPictureAndShiftedFormulas)
{
    const QString path = FixturePath("label.xlsx");
    const QString output = FixturePath("copied.xlsx");
    ASSERT_TRUE(OoxmlFixture::WriteXlsx(path, LabelBook()));
    auto opened = Open(path);
    const TCellRange label { 2, 2, 6, 6 };
    // One copy across, then the label tiled twice below itself.
    ASSERT_TRUE(opened->Sheet->CopyBlock(label, 2, 8));
    // The target includes the label itself: rows 2 to 16 are three times its five rows, so the
    // copies start at rows 7 and 12.
    ASSERT_TRUE(opened->Sheet->FillBlock(label, { 2, 2, 16, 6 }));
    // Five rows starting at XlsxMaxRows - 2 would end two rows past the last one, so the copy is
    // refused.
    EXPECT_FALSE(opened->Sheet->CopyBlock(label, XlsxMaxRows - 2, 2));

    auto reopened = SaveAndReopen(*opened, output);
    TXlsxSheet &sheet = *reopened->Sheet;
    EXPECT_EQ(sheet.CellText(2, 8), "<Товар>");
    EXPECT_EQ(sheet.CellStyle(2, 8), 1);
    EXPECT_EQ(sheet.CellText(2, 9), "<Цена> руб");
    // B2 went to H2, six columns to the right, so E2's D2*2 arrives in K2 as J2*2. In L6 the $A$1
    // stays as it was. F11 is F6 moved down five rows, which turns D2 into D7.
    EXPECT_EQ(sheet.CellFormula(2, 11), "J2*2");
    EXPECT_EQ(sheet.CellFormula(6, 12), "J2+$A$1");
    EXPECT_EQ(sheet.CellFormula(11, 6), "D7+$A$1");
    EXPECT_EQ(sheet.CellText(12, 2), "<Товар>");
    // E3 had a style but no value; its copy ten rows down shows that such cells are copied too.
    EXPECT_EQ(sheet.CellStyle(13, 5), 2);
    // H20 is below the copy in H2:L6 and keeps its own text.
    EXPECT_EQ(sheet.CellText(20, 8), "<Товар>");

    const QList<TCellRange> merges = sheet.Merges();
    for (const TCellRange &merge : { TCellRange { 3, 3, 3, 5 }, TCellRange { 3, 9, 3, 11 }, TCellRange { 8, 3, 8, 5 },
                                     TCellRange { 13, 3, 13, 5 } })
        EXPECT_TRUE(merges.contains(merge)) << merge.ToString().toStdString();
    // The label's own merge and one for each of the three copies, with none added twice.
    EXPECT_EQ(merges.size(), 4);

    std::set<std::pair<int, int>> anchors;
    for (const TXlsxAnchor &anchor : sheet.Anchors())
        anchors.insert({ anchor.Row, anchor.Column });
    EXPECT_EQ(anchors, (std::set<std::pair<int, int>> { { 3, 3 }, { 3, 9 }, { 8, 3 }, { 13, 3 } }));
    const pugi::xml_document drawing = OoxmlFixture::ReadXml(output, "xl/drawings/drawing1.xml");
    std::set<std::string> ids;
    for (const auto &found : drawing.select_nodes("//xdr:cNvPr"))
        ids.insert(found.node().attribute("id").value());
    // Ids of drawing objects have to be unique within a drawing. The set would drop a repeated id,
    // so four entries mean four different ones.
    EXPECT_EQ(ids.size(), 4u);
    // The second row of a copy ends where the picture's does in the label.
    const auto copied = drawing.child("xdr:wsDr").child("xdr:twoCellAnchor").next_sibling("xdr:twoCellAnchor");
    // The drawing counts from 0, so this is cell J5. Less the shift of six columns it is D5, the
    // end of the picture in the label.
    EXPECT_EQ(copied.child("xdr:to").child("xdr:col").text().as_int(), 9);
    EXPECT_EQ(copied.child("xdr:to").child("xdr:row").text().as_int(), 4);
}

TEST(XlsxWorkbook, ClearingALabelResetsItsFormatsButKeepsTheFont)
{
    const QString path = FixturePath("label.xlsx");
    const QString output = FixturePath("cleared.xlsx");
    ASSERT_TRUE(OoxmlFixture::WriteXlsx(path, LabelBook()));
    auto opened = Open(path);
    // Two ways of clearing are set side by side: B2 loses its contents only, while rows 3 to 6
    // lose their formats and merges as well. Pictures are a separate step, and the call returns
    // how many it removed.
    opened->Sheet->ClearContents({ 2, 2, 2, 2 });
    opened->Sheet->ClearRange({ 3, 2, 6, 6 });
    EXPECT_EQ(opened->Sheet->DeleteAnchorsStartingIn({ 2, 2, 6, 6 }), 1);

    auto reopened = SaveAndReopen(*opened, output);
    TXlsxSheet &sheet = *reopened->Sheet;
    EXPECT_EQ(sheet.CellKind(2, 2), TXlsxCellKind::Empty);
    EXPECT_EQ(sheet.CellStyle(2, 2), 1); // contents alone: the format stays
    EXPECT_EQ(sheet.CellKind(3, 3), TXlsxCellKind::Empty);
    EXPECT_EQ(sheet.CellKind(6, 6), TXlsxCellKind::Empty);
    EXPECT_EQ(sheet.CellText(2, 3), "<Цена> руб"); // outside the cleared rows
    EXPECT_TRUE(sheet.Merges().isEmpty());
    EXPECT_TRUE(sheet.Anchors().isEmpty());

    // C3 had style 2. Clearing must not edit that style, which other cells may use, but point the
    // cell to another one.
    const int cleared = sheet.CellStyle(3, 3);
    EXPECT_NE(cleared, 2);
    EXPECT_EQ(sheet.CellStyle(3, 4), cleared); // one new format serves every cell of a format
    EXPECT_EQ(reopened->Book.StyleFont(cleared).Name, "Ornavik EAN13");
    const pugi::xml_document styles = OoxmlFixture::ReadXml(output, "xl/styles.xml");
    const auto formats = styles.child("styleSheet").child("cellXfs");
    // A cell's style number is the position of its format among the children of cellXfs, so the
    // format is reached by counting from the first.
    pugi::xml_node format = formats.first_child();
    for (int i = 0; i < cleared; ++i)
        format = format.next_sibling();
    EXPECT_STREQ(format.attribute("fillId").value(), "0");
    EXPECT_STREQ(format.attribute("borderId").value(), "0");
    EXPECT_FALSE(format.child("alignment"));
    // The new format is the last in the list, so its index plus one is the count. The attribute
    // has to be kept in step with the elements.
    EXPECT_EQ(formats.attribute("count").as_int(), cleared + 1);
}

TEST(XlsxWorkbook, NamesPropertiesAndPrintSettingsSurviveSavingWithUnknownParts)
{
    OoxmlFixture::TXlsx fixture = LabelBook();
    // The space and the apostrophes force quoting wherever a reference names this sheet.
    fixture.SheetName = "Цены 'A'";
    // The fixture's name refers to 'Лист1', a sheet this workbook does not have once it is
    // renamed.
    fixture.DefinedNames.clear();
    fixture.SheetBefore = "<cols><col min=\"1\" max=\"10\" width=\"9\" customWidth=\"1\"/>"
                          "<col min=\"12\" max=\"12\" width=\"4\" hidden=\"1\"/></cols>";
    const QByteArray unknown = "<?xml version=\"1.0\"?><data xmlns=\"urn:x\">kept &amp; as it was</data>";
    fixture.ExtraParts.append({ "customXml/item1.xml", {}, unknown });
    const QString path = FixturePath("label.xlsx");
    const QString output = FixturePath("named.xlsx");
    ASSERT_TRUE(OoxmlFixture::WriteXlsx(path, fixture));
    auto opened = Open(path);
    TXlsxWorkbook &book = opened->Book;
    TXlsxSheet &sheet = *opened->Sheet;

    EXPECT_FALSE(book.HasCustomProperty("cell_left"));
    const char *names[] = { "cell_left", "cell_top", "cell_width", "cell_height", "cell_delta_hor", "cell_delta_ver" };
    for (const char *name : names)
        book.SetCustomNumber(name, 7);
    // Differs from cell_left in case only, so it has to overwrite the 7 set in the loop with 2
    // instead of adding a second property.
    book.SetCustomNumber("CELL_LEFT", 2);
    book.SetCustomNumber("scale", 1.5);
    book.SetDefinedName("cell_0", 0, { 2, 2, 6, 6 });
    book.SetDefinedName("cell_1", 0, { 2, 8, 6, 12 });
    // Replaces the range of cell_1 set a line above. The later range counts, and the list of names
    // read back below still has the first spelling.
    book.SetDefinedName("Cell_1", 0, { 2, 14, 6, 18 }); // the same name

    TXlsxPageSetup setup;
    setup.PaperSize = 9;
    setup.Landscape = true;
    setup.Scale = 75;
    setup.LeftMargin = 0.5;
    setup.TopMargin = 1.25;
    sheet.SetPageSetup(setup);
    sheet.SetRowBreaks({ 64, 128 });
    sheet.SetColumnBreaks({ 10 });
    // The texts use the print codes of headers and footers: && prints one ampersand and &P the
    // page number. They are handed over and read back in that coded form.
    sheet.SetHeaderFooterSection(0, "ООО && Co");
    sheet.SetHeaderFooterSection(3, "01.02.2026");
    sheet.SetHeaderFooterSection(5, "&P");
    // Columns 3 and 4 lie inside the fixture's range 1 to 10, which has to be split into 1-2, 3-4
    // and 5-10 for its other columns to keep width 9. Columns 14 and 15 had no entry at all before
    // the next call.
    sheet.SetColumnWidth(3, 4, 3.5);
    sheet.SetColumnWidth(14, 15, 2);
    sheet.SetRowHeight(5, 20);
    sheet.SetDefaultRowHeight(12.75);
    sheet.SetShowGridLines(false);

    auto reopened = SaveAndReopen(*opened, output);
    TXlsxWorkbook &saved = reopened->Book;
    TXlsxSheet &again = *reopened->Sheet;
    for (const char *name : names)
        EXPECT_TRUE(saved.HasCustomProperty(QString(name).toUpper())) << name;
    EXPECT_EQ(saved.CustomNumber("cell_left"), 2);
    EXPECT_EQ(saved.CustomNumber("cell_delta_ver"), 7);
    EXPECT_EQ(saved.CustomNumber("scale"), 1.5);
    EXPECT_EQ(saved.CustomNumber("missing"), std::nullopt);

    // Inside the quotes each apostrophe of the sheet's name is doubled, which together with the
    // closing quote makes three in a row. Columns 14 and 18 are N and R.
    EXPECT_EQ(saved.DefinedNameText("cell_1"), "'Цены ''A'''!$N$2:$R$6");
    int index = -1;
    TCellRange range;
    ASSERT_TRUE(saved.DefinedNameRange("cell_1", &index, &range));
    EXPECT_EQ(range, (TCellRange { 2, 14, 6, 18 }));
    EXPECT_EQ(saved.DefinedNames(), (QStringList { "cell_0", "cell_1" }));

    const TXlsxPageSetup page = again.PageSetup();
    EXPECT_EQ(page.PaperSize, 9);
    EXPECT_TRUE(page.Landscape);
    EXPECT_EQ(page.Scale, 75);
    // The setup above never set this flag: giving it to the sheet is enough to have margins
    // written.
    EXPECT_TRUE(page.HasMargins);
    EXPECT_EQ(page.LeftMargin, 0.5);
    EXPECT_EQ(page.TopMargin, 1.25);
    EXPECT_FALSE(page.FitToPage);
    EXPECT_EQ(again.RowBreaks(), QList<int>({ 64, 128 }));
    EXPECT_EQ(again.ColumnBreaks(), QList<int>({ 10 }));
    EXPECT_EQ(again.HeaderFooterSection(0), "ООО && Co");
    // A section that was not set stays empty, although its neighbours in the same header have to
    // be written around it.
    EXPECT_EQ(again.HeaderFooterSection(1), "");
    EXPECT_EQ(again.HeaderFooterSection(3), "01.02.2026");
    EXPECT_EQ(again.HeaderFooterSection(5), "&P");

    EXPECT_EQ(again.ColumnWidth(1), 9);
    EXPECT_EQ(again.ColumnWidth(3), 3.5);
    EXPECT_EQ(again.ColumnWidth(4), 3.5);
    EXPECT_EQ(again.ColumnWidth(5), 9);
    // Column 11 falls between the fixture's ranges 1 to 10 and 12, so it has no width of its own,
    // which is not the same as a width of 0.
    EXPECT_EQ(again.ColumnWidth(11), std::nullopt);
    EXPECT_TRUE(again.ColumnHidden(12));
    EXPECT_EQ(again.ColumnWidth(15), 2);
    EXPECT_EQ(again.RowHeight(5), 20);
    EXPECT_EQ(again.RowHeight(4), std::nullopt);
    EXPECT_EQ(again.SheetFormat().DefaultRowHeight, 12.75);
    EXPECT_FALSE(again.ShowGridLines());
    EXPECT_EQ(again.CellText(2, 2), "<Товар>");

    TOoxmlPackage package;
    ASSERT_TRUE(package.Open(output));
    // Compared byte for byte: a part the workbook does not understand has to pass through without
    // being parsed and written again.
    EXPECT_EQ(package.ReadPart("customXml/item1.xml"), unknown);
    EXPECT_EQ(package.ReadPart("xl/media/image1.png"), OoxmlFixture::PngPicture());
}

TEST(XlsxWorkbook, TheChangedWorkbookPrintsInTheOfficeWithItsBreaksHeaderAndValues)
{
    OoxmlFixture::TXlsx fixture = LabelBook();
    // Something has to stand below the break after row 20, or there would be no second page to
    // print.
    fixture.SheetData += "<row r=\"30\"><c r=\"A30\"><v>30</v></c></row>";
    const QString path = FixturePath("label.xlsx");
    const QString output = FixturePath("printed.xlsx");
    ASSERT_TRUE(OoxmlFixture::WriteXlsx(path, fixture));
    auto opened = Open(path);
    TXlsxSheet &sheet = *opened->Sheet;
    ASSERT_TRUE(sheet.CopyBlock({ 2, 2, 6, 6 }, 8, 2));
    // Only the copy in rows 8 to 12 is filled, so its values on the printed page show that a
    // copied block can be filled by itself.
    sheet.ReplaceText({ 8, 2, 12, 6 }, { { "<товар>", "Чай" }, { "###f&", "Фирма" } });
    sheet.SetRowBreaks({ 20 });
    sheet.SetHeaderFooterSection(0, "Заголовок");
    sheet.SetHeaderFooterSection(5, "Стр. &P");
    opened->Book.SetDefinedName("cell_1", 0, { 8, 2, 12, 6 });
    ASSERT_TRUE(opened->Book.Save(output));

    TOfficeConvert office(SharedOfficeRoot());
    const QString pdf = TestHomePath("printed.pdf");
    ASSERT_TRUE(office.Convert(output, pdf)) << office.LastError().toStdString();
    // The first page holds the label, its copy and H20, the second page A30.
    EXPECT_EQ(PdfPageCount(pdf), 2);
    const QString first = PdfText(pdf, 1);
    EXPECT_TRUE(first.contains("Заголовок")) << first.toStdString();
    EXPECT_TRUE(first.contains("Чай")) << first.toStdString();
    EXPECT_TRUE(first.contains("Фирма"));
    EXPECT_TRUE(first.contains("Стр. 1"));
    EXPECT_TRUE(PdfText(pdf, 2).contains("Стр. 2"));
    // The label's picture and the one that came with the copy.
    EXPECT_EQ(PdfImageCount(pdf), 2);

    // The office computes the copied formula at its new place (D8 * 2) and writes what
    // it computed into its own copy.
    const QString seen = TestHomePath("seen/printed.xlsx");
    // A folder of its own lets the office's file bear the same name without replacing the one
    // under test.
    QDir().mkpath(TestHomePath("seen"));
    ASSERT_TRUE(office.Convert(output, seen)) << office.LastError().toStdString();
    auto again = Open(seen);
    EXPECT_EQ(again->Sheet->CellFormula(8, 5), "D8*2");
    EXPECT_EQ(again->Sheet->CellText(8, 5), "25");
    EXPECT_EQ(again->Sheet->CellText(8, 2), "Чай");
}

TEST(XlsxWorkbook, AWorkbookTheOfficeWroteIsFilledCopiedAndNamedSoThatTheOfficeSeesIt)
{
    // The office writes the label workbook its own way first.
    const QString path = FixturePath("label.xlsx");
    ASSERT_TRUE(OoxmlFixture::WriteXlsx(path, LabelBook()));
    {
        // The block ends the life of this workbook before the office opens the file. The property
        // is added so that the test can see it come through the office's rewriting.
        auto fixture = Open(path);
        fixture->Book.SetCustomNumber("cell_delta_hor", 1);
        ASSERT_TRUE(fixture->Book.Save(path));
    }
    TOfficeConvert office(SharedOfficeRoot());
    QDir().mkpath(TestHomePath("made"));
    const QString made = TestHomePath("made/label.xlsx");
    ASSERT_TRUE(office.Convert(path, made)) << office.LastError().toStdString();

    auto opened = Open(made);
    EXPECT_EQ(opened->Book.CustomNumber("CELL_DELTA_HOR"), 1);
    int sheetIndex = -1;
    TCellRange label;
    ASSERT_TRUE(opened->Book.DefinedNameRange("cell_0", &sheetIndex, &label));
    EXPECT_EQ(label, (TCellRange { 2, 2, 6, 6 }));
    // The order matters: the copy takes the label with its markers still in place, and only then
    // is the original filled. The other way round, both would show the goods' name.
    ASSERT_TRUE(opened->Sheet->CopyBlock(label, 8, 2));
    opened->Sheet->ReplaceText(label, { { "<товар>", "Чай" }, { "###f&", "Фирма" } });
    opened->Book.SetDefinedName("cell_1", 0, { 8, 2, 12, 6 });
    const QString output = TestHomePath("filled.xlsx");
    ASSERT_TRUE(opened->Book.Save(output));

    QDir().mkpath(TestHomePath("seen"));
    const QString seen = TestHomePath("seen/filled.xlsx");
    ASSERT_TRUE(office.Convert(output, seen)) << office.LastError().toStdString();
    auto again = Open(seen);
    TXlsxSheet &sheet = *again->Sheet;
    // sheetIndex and label are used again here and now describe the copy, not the original label.
    ASSERT_TRUE(again->Book.DefinedNameRange("cell_1", &sheetIndex, &label));
    EXPECT_EQ(label, (TCellRange { 8, 2, 12, 6 }));
    EXPECT_EQ(sheet.CellText(2, 2), "Чай");
    EXPECT_EQ(sheet.CellText(3, 3), "Фирма");
    EXPECT_EQ(sheet.CellText(8, 2), "<Товар>"); // the copy was made before the fill
    EXPECT_EQ(sheet.CellText(8, 3), "<Цена> руб");
    EXPECT_EQ(sheet.CellText(8, 5), "25");
    const QList<TCellRange> merges = sheet.Merges();
    // The merge C3:E3, moved down six rows with the copy.
    EXPECT_TRUE(merges.contains(TCellRange { 9, 3, 9, 5 }));
    EXPECT_EQ(sheet.Anchors().size(), 2);
}

TEST(XlsxWorkbook, ShiftsTheRelativeReferencesOfAFormula)
{
    struct TCase
    {
        const char *Formula;
        int Rows;
        int Columns;
        const char *Shifted;
    };
    // Only relative parts move: one row down and one column right turn $A$1+A$1+$A1 into
    // $A$1+B$1+$A2. References after a sheet name and whole columns or rows move too. Texts in
    // quotes, functions such as LOG10, names such as cell_0, the exponent in 1.5E+3 and table
    // references look partly like cells and have to stay. A reference pushed off the sheet, above
    // row 1 or right of XFD, becomes #REF!.
    const TCase cases[] = {
        { "A1*2", 1, 1, "B2*2" },
        { "$A$1+A$1+$A1", 1, 1, "$A$1+B$1+$A2" },
        { "SUM(A1:B2)", 2, 0, "SUM(A3:B4)" },
        { "Лист1!A1+'My Sheet'!B2", 1, 0, "Лист1!A2+'My Sheet'!B3" },
        { "\"A1\"&A1", 0, 1, "\"A1\"&B1" },
        { "LOG10(A1)+cell_0+TRUE", 1, 0, "LOG10(A2)+cell_0+TRUE" },
        { "SUM(A:A)+SUM(1:$2)", 1, 1, "SUM(B:B)+SUM(2:$2)" },
        { "1.5E+3*A1", 1, 0, "1.5E+3*A2" },
        { "TODAY()", 5, 5, "TODAY()" },
        { "A1+B2", -1, 0, "#REF!+B1" },
        { "XFD1", 0, 1, "#REF!" },
        { "#REF!+Table1[Price]+A1", 1, 0, "#REF!+Table1[Price]+A2" },
    };
    for (const TCase &c : cases)
        EXPECT_EQ(ShiftFormulaReferences(c.Formula, c.Rows, c.Columns), QString(c.Shifted)) << c.Formula;
}

TEST(XlsxWorkbook, ParsesAndWritesCellRanges)
{
    EXPECT_EQ(TCellRange::Parse("B2:D6"), (TCellRange { 2, 2, 6, 4 }));
    EXPECT_EQ(TCellRange::Parse("$b$2"), (TCellRange { 2, 2, 2, 2 }));
    // Corners given in the wrong order are sorted, so a parsed range has its first row and column
    // no greater than its last.
    EXPECT_EQ(TCellRange::Parse("D6:B2"), (TCellRange { 2, 2, 6, 4 }));
    EXPECT_EQ(TCellRange::Parse("XFD1048576"),
              (TCellRange { XlsxMaxRows, XlsxMaxColumns, XlsxMaxRows, XlsxMaxColumns }));
    // In turn: nothing at all, row 0, a column past XFD, a second corner without a row, three
    // corners, and a digit before the letter.
    for (const char *bad : { "", "A0", "XFE1", "A1:B", "A1:B2:C3", "1A" })
        EXPECT_EQ(TCellRange::Parse(bad), std::nullopt) << bad;
    // Letters have no zero: 27 is 26 + 1, or AA, and 52 is 26 + 26, or AZ. The argument asks for
    // the dollar signs.
    EXPECT_EQ((TCellRange { 2, 27, 12, 52 }).ToString(true), "$AA$2:$AZ$12");
    // A range of one cell is written without a colon.
    EXPECT_EQ((TCellRange { 3, 3, 3, 3 }).ToString(), "C3");
    EXPECT_EQ(XlsxColumnLetters(16384), "XFD");
}

TEST(XlsxWorkbook, AWorkbookMadeFromNothingKeepsItsSheetsValuesAndFormatsThroughTheOffice)
{
    TXlsxWorkbook book;
    book.Create("Лист1");
    EXPECT_EQ(book.AddSheet("Лист2"), 1);
    // Refused are an empty name, one that differs from an existing sheet in case only, the
    // characters / [ ] and a name of 32 characters, one more than a sheet may have.
    for (const char *bad : { "", "лист2", "a/b", "[x]", "abcdefghijklmnopqrstuvwxyz123456" })
        EXPECT_EQ(book.AddSheet(bad), -1) << bad;
    ASSERT_EQ(book.SheetCount(), 2);

    TXlsxFont font;
    font.Name = "DejaVu Sans";
    font.Size = 12;
    font.Bold = true;
    font.Underline = true;
    font.Color = 0xC00000;
    TXlsxCellFormat header;
    header.NumberFormat = "@";
    header.Font = font;
    header.Fill = 0xFFFF00;
    header.Left = header.Right = header.Top = header.Bottom = { TXlsxBorderStyle::Medium, 0 };
    header.Wrap = true;
    TXlsxCellFormat money;
    money.NumberFormat = "0.00";
    money.Left = { TXlsxBorderStyle::Thin, 0 };
    TXlsxCellFormat date;
    date.NumberFormat = "DD.MM.YYYY";
    const int headerStyle = book.CellFormatStyle(header);
    // Asking again for an equal format has to find the first style, or a large table would add a
    // style for each cell.
    EXPECT_EQ(book.CellFormatStyle(header), headerStyle) << "one style per format";
    EXPECT_NE(book.CellFormatStyle(money), headerStyle);

    TXlsxSheet &first = *book.Sheet(0);
    first.SetCellText(2, 2, "Цена");
    first.SetCellStyle(2, 2, headerStyle);
    // The same text as in B2, so the two cells can share one string and both have to read it back.
    first.SetCellText(2, 3, "Цена");
    first.SetCellNumber(3, 2, 12.5);
    first.SetCellStyle(3, 2, book.CellFormatStyle(money));
    // A date is stored as a plain count of days; only the number format given to the cell makes it
    // show as a date.
    first.SetCellNumber(3, 3, 46000);
    first.SetCellStyle(3, 3, book.CellFormatStyle(date));
    first.SetColumnWidth(2, 2, 20.5);
    book.Sheet(1)->SetCellText(1, 1, "второй");
    const QString path = FixturePath("made.xlsx");
    ASSERT_TRUE(book.Save(path)) << book.LastError().toStdString();

    // The office reads it and writes it back its own way: everything is still there.
    TOfficeConvert office(SharedOfficeRoot());
    QDir().mkpath(TestHomePath("seen"));
    const QString seen = TestHomePath("seen/made.xlsx");
    ASSERT_TRUE(office.Convert(path, seen)) << office.LastError().toStdString();
    // The same checks run on the file as saved here and on the office's rewriting of it, so a
    // failure in the second pass alone points to the exchange with the office.
    for (const QString &file : { path, seen }) {
        auto opened = Open(file);
        ASSERT_EQ(opened->Book.SheetCount(), 2) << file.toStdString();
        EXPECT_EQ(opened->Book.SheetIndex("Лист2"), 1);
        TXlsxSheet &sheet = *opened->Sheet;
        EXPECT_EQ(sheet.CellText(2, 2), "Цена");
        EXPECT_EQ(sheet.CellText(2, 3), "Цена");
        EXPECT_EQ(sheet.CellNumber(3, 2), 12.5);
        EXPECT_EQ(sheet.CellNumber(3, 3), 46000);
        // The office converts widths to units of its own and back, hence the tolerance. A column
        // without a width counts as 0 and fails.
        EXPECT_NEAR(sheet.ColumnWidth(2).value_or(0), 20.5, 0.2);
        EXPECT_EQ(opened->Book.Sheet(1)->CellText(1, 1), "второй");

        const TXlsxCellFormat read = opened->Book.StyleFormat(sheet.CellStyle(2, 2));
        EXPECT_EQ(read.NumberFormat, "@");
        ASSERT_TRUE(read.Font.has_value());
        EXPECT_EQ(read.Font->Name, "DejaVu Sans");
        EXPECT_EQ(read.Font->Size, 12);
        EXPECT_TRUE(read.Font->Bold);
        EXPECT_TRUE(read.Font->Underline);
        EXPECT_FALSE(read.Font->Italic);
        EXPECT_EQ(read.Font->Color, 0xC00000u);
        EXPECT_EQ(read.Fill, 0xFFFF00u);
        EXPECT_EQ(read.Left.Style, TXlsxBorderStyle::Medium);
        EXPECT_EQ(read.Bottom.Style, TXlsxBorderStyle::Medium);
        EXPECT_TRUE(read.Wrap);
        const TXlsxCellFormat readMoney = opened->Book.StyleFormat(sheet.CellStyle(3, 2));
        EXPECT_EQ(readMoney.NumberFormat, "0.00");
        EXPECT_EQ(readMoney.Left.Style, TXlsxBorderStyle::Thin);
        // Sides and a fill that the format never named have to read back as absent, not as copies
        // of the header's.
        EXPECT_EQ(readMoney.Right.Style, TXlsxBorderStyle::None);
        EXPECT_FALSE(readMoney.Fill.has_value());
        // The office may spell a format code in another case or put backslashes before the dots;
        // both mean the same format, so the spelling is evened out first.
        EXPECT_EQ(opened->Book.StyleFormat(sheet.CellStyle(3, 3)).NumberFormat.toUpper().remove(u'\\'), "DD.MM.YYYY");
    }
}
