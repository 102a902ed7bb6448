/*
 * Compares the page breaks that TXlsxPageLayout computes from a workbook's XML with those the
 * office finds in the same file. A case is a few fragments of sheet XML: the test writes them into
 * a workbook, swaps the default font if the case names one, computes the layout and then has
 * OfficeBreaks open the file. No expected positions are written down, as the office supplies them
 * during the run. Columns and rows count from 1 in the comparison, and 0 stands for no second
 * page.
 */
#include "platform/office/XlsxPageLayout.h"
#include "tests/officelayer/SharedOffice.h"
#include "tests/support/OoxmlFixtures.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestHome.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/sheet/TablePageBreakData.hpp>
#include <com/sun/star/sheet/XSheetPageBreak.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/XCell.hpp>

#include <QDir>

#include <gtest/gtest.h>

using namespace com::sun::star;

namespace {

// Left at its defaults, this is also the answer for a file the office could not open.
struct TOfficeBreaks
{
    int Column = 0; // the first column (row) of the second page, 1-based; 0 for none
    int Row = 0;
    bool ScalesToPages = false;
};

// Position is the zero-based index of the column or row that follows the break, so a Position of
// 20 gives 21. A break at 0 only opens the first page and is skipped.
int FirstBreak(const uno::Sequence<sheet::TablePageBreakData> &breaks)
{
    for (const sheet::TablePageBreakData &data : breaks)
        if (data.Position > 0)
            return data.Position + 1;
    return 0;
}

// The office's own breaks of the file, once a far cell makes the whole sheet used.
TOfficeBreaks OfficeBreaks(const QString &path)
{
    TOfficeSession &office = SharedOffice();
    const uno::Reference<lang::XComponent> document = office.OpenDocument(path, false);
    // An ASSERT macro returns without a value and does not compile in a function with a result, so
    // the failure is recorded here and the caller gets the empty answer.
    EXPECT_TRUE(document.is());
    TOfficeBreaks result;
    if (!document.is())
        return result;
    uno::Reference<sheet::XSpreadsheetDocument> book(document, uno::UNO_QUERY_THROW);
    uno::Reference<container::XIndexAccess> sheets(book->getSheets(), uno::UNO_QUERY_THROW);
    uno::Reference<sheet::XSpreadsheet> sheet(sheets->getByIndex(0), uno::UNO_QUERY_THROW);
    // The indexes are zero-based: this is column 256, row 65536, the same bounds the test passes
    // to SecondPageColumn and SecondPageRow. Both sides have to look at an equally large area.
    sheet->getCellByPosition(255, 65535)->setFormula("1");
    uno::Reference<sheet::XSheetPageBreak> breaks(sheet, uno::UNO_QUERY_THROW);
    // The one call that answers all breaks at once; its successor asks column by column.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    result.Column = FirstBreak(breaks->getColumnPageBreaks());
    result.Row = FirstBreak(breaks->getRowPageBreaks());
#pragma GCC diagnostic pop

    // The sheet holds only the name of its page style; the scaling is a property of the style
    // itself, which is looked up by that name among the document's page styles.
    const rtl::OUString style = uno::Reference<beans::XPropertySet>(sheet, uno::UNO_QUERY_THROW)
                                    ->getPropertyValue("PageStyle")
                                    .get<rtl::OUString>();
    uno::Reference<container::XNameAccess> pageStyles(
        uno::Reference<style::XStyleFamiliesSupplier>(document, uno::UNO_QUERY_THROW)
            ->getStyleFamilies()
            ->getByName("PageStyles"),
        uno::UNO_QUERY_THROW);
    uno::Reference<beans::XPropertySet> page(pageStyles->getByName(style), uno::UNO_QUERY_THROW);
    // The property is the number of pages the width is squeezed into, with 0 for no such limit.
    result.ScalesToPages = page->getPropertyValue("ScaleToPagesX").get<sal_Int16>() > 0;
    office.CloseDocument(document);
    return result;
}

// The fragments follow the order of elements in a worksheet: the sheet's properties, format and
// columns stand before the row data, the margins, page setup and breaks after it.
struct TLayoutCase
{
    // Used for the file and as the suffix of the test's name, so it has to be unique and made of
    // letters, digits and underscores.
    const char *Name;
    QString SheetBefore;
    QString SheetData;
    QString SheetAfter;
    QString DefaultFont; // the first font of the styles; Calibri 11 when empty
};

class XlsxPageLayoutTest : public testing::TestWithParam<TLayoutCase>
{
};

TEST_P(XlsxPageLayoutTest, BreaksWhereTheOfficeBreaks)
{
    const TLayoutCase &sample = GetParam();
    const QString folder = TestHomePath("layout");
    QDir().mkpath(folder);
    const QString path = folder + "/" + sample.Name + ".xlsx";
    OoxmlFixture::TXlsx fixture;
    fixture.SheetBefore = sample.SheetBefore;
    fixture.SheetData = sample.SheetData;
    fixture.SheetAfter = sample.SheetAfter;
    ASSERT_TRUE(OoxmlFixture::WriteXlsx(path, fixture));
    if (!sample.DefaultFont.isEmpty()) {
        TOoxmlPackage package;
        ASSERT_TRUE(package.Open(path));
        // The text replaced has to match the fixture's font entry exactly. If it does not,
        // replace() changes nothing and the case runs with Calibri 11.
        QByteArray styles = OoxmlFixture::XlsxStyles();
        styles.replace("<font><sz val=\"11\"/><name val=\"Calibri\"/></font>", sample.DefaultFont.toUtf8());
        package.WritePart("xl/styles.xml", styles);
        // Saved over the same path before either side reads it, so that both see the new font.
        ASSERT_TRUE(package.Save(path));
    }

    TXlsxWorkbook book;
    ASSERT_TRUE(book.Open(path));
    const TXlsxPageLayout layout(book, *book.Sheet(0));
    const TOfficeBreaks office = OfficeBreaks(path);
    if (layout.FitsToPages()) {
        // The office scales such a sheet rather than breaking it at the page size.
        EXPECT_TRUE(office.ScalesToPages);
        // No second page may be reported here even where the sheet at full size would run past the
        // paper.
        EXPECT_EQ(layout.SecondPageColumn(256), 0);
        EXPECT_EQ(layout.SecondPageRow(65536), 0);
        return;
    }
    EXPECT_FALSE(office.ScalesToPages);
    EXPECT_EQ(layout.SecondPageColumn(256), office.Column);
    EXPECT_EQ(layout.SecondPageRow(65536), office.Row);
}

// Builds empty row elements for first to last, both included: Rows(3, 9, ...) gives seven rows
// that carry nothing but their attributes.
QString Rows(int first, int last, const QString &attributes)
{
    QString rows;
    for (int row = first; row <= last; ++row)
        rows += QString("<row r=\"%1\" %2/>").arg(row).arg(attributes);
    return rows;
}

const QString A4Margins = "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
                          "footer=\"0.3\"/>";
// Joined from A4Margins at start-up, so it has to stay below it: objects of one file are
// initialised in the order of their definitions.
const QString A4 = A4Margins + "<pageSetup paperSize=\"9\" orientation=\"portrait\"/>";

// The manual breaks stand after row 20 and column 3, so the next page starts at row 21 and column
// 4 unless the paper ends sooner. The landscape case mixes column widths of its own with a hidden
// column F and hidden rows 10 to 12. In the case of the wide column the first column alone is
// broader than the paper. The last case is the one that asks for fitting to pages, and so the one
// meant for the test's early return.
INSTANTIATE_TEST_SUITE_P(
    Sheets, XlsxPageLayoutTest,
    testing::Values(
        TLayoutCase { "a4_portrait_defaults", "<sheetFormatPr defaultRowHeight=\"15\"/>", "", A4, "" },
        // No format, no margins, no paper: the office's own defaults and the locale's paper.
        TLayoutCase { "nothing_named", "", "", "", "" },
        TLayoutCase { "letter_without_size", "", "", "<pageSetup orientation=\"portrait\"/>", "" },
        TLayoutCase { "landscape_own_widths_and_margins",
                      "<sheetFormatPr defaultRowHeight=\"12.75\"/><cols><col min=\"1\" max=\"1\" width=\"3.7109375\" "
                      "customWidth=\"1\"/><col min=\"2\" max=\"5\" width=\"21.42578125\" customWidth=\"1\"/>"
                      "<col min=\"6\" max=\"6\" width=\"9.140625\" hidden=\"1\"/></cols>",
                      Rows(3, 9, "ht=\"30\" customHeight=\"1\"") + Rows(10, 12, "ht=\"30\" hidden=\"1\""),
                      "<pageMargins left=\"0.25\" right=\"1.1\" top=\"0.4\" bottom=\"1.3\" header=\"0.2\" "
                      "footer=\"0.2\"/><pageSetup paperSize=\"9\" orientation=\"landscape\"/>",
                      "" },
        // The editor's grid: standard width 1, rows of 8 points.
        TLayoutCase { "scale_75", "<sheetFormatPr baseColWidth=\"1\" defaultRowHeight=\"8\" customHeight=\"1\"/>", "",
                      A4Margins + "<pageSetup paperSize=\"9\" scale=\"75\" orientation=\"portrait\"/>", "" },
        TLayoutCase { "default_width_in_another_font",
                      "<sheetFormatPr defaultColWidth=\"5.5\" defaultRowHeight=\"10\" customHeight=\"1\"/>", "", A4,
                      "<font><sz val=\"9\"/><name val=\"DejaVu Sans\"/></font>" },
        TLayoutCase { "manual_breaks", "", "",
                      A4 +
                          "<rowBreaks count=\"1\" manualBreakCount=\"1\"><brk id=\"20\" max=\"16383\" man=\"1\"/>"
                          "</rowBreaks><colBreaks count=\"1\" manualBreakCount=\"1\"><brk id=\"3\" max=\"1048575\" "
                          "man=\"1\"/></colBreaks>",
                      "" },
        TLayoutCase { "column_wider_than_the_page",
                      "<cols><col min=\"1\" max=\"1\" width=\"150\" customWidth=\"1\"/></cols>", "", A4, "" },
        TLayoutCase { "fit_to_page", "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>", "",
                      A4Margins + "<pageSetup paperSize=\"9\" fitToWidth=\"1\" fitToHeight=\"1\"/>", "" }),
    [](const testing::TestParamInfo<TLayoutCase> &info) { return std::string(info.param.Name); });

} // namespace
