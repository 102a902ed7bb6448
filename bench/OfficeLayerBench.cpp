// The office layer's edits of a whole price-tag document: laying a label out over the
// pages, naming and filling every copy and saving. The cost must grow linearly with
// the tags (run at 100 and 1,000).
#include "platform/office/DocxDocument.h"
#include "platform/office/XlsxWorkbook.h"
#include "tests/support/OoxmlFixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times two ways of making price tags, a workbook and a word-processor document, each from a
// template that is built with the test fixtures on first need. Templates, partial sheets and
// results all live in this one temporary folder, which is made at the first call and removed when
// the program ends. The templates are prepared before the timed loops; every iteration then opens
// the template afresh, edits it in memory and saves under another name, so each one starts from
// unfilled labels.
QTemporaryDir &Folder()
{
    static QTemporaryDir folder;
    return folder;
}

// A 20 x 10 label at B2 with bordered, merged fields and markers, as the editor makes it.
QString WorkbookTemplate()
{
    const QString path = QDir(Folder().path()).filePath("label.xlsx");
    // A benchmark function is entered again for each size and trial run, so a template that is
    // already there is used again.
    if (QFileInfo::exists(path))
        return path;
    OoxmlFixture::TXlsx book;
    // The strings are XML, hence the escapes; the markers replaced later are written in plain
    // form, "###f&" for "###f&amp;".
    book.Strings = { "<t>&lt;Товар&gt;</t>", "<t>&lt;Цена&gt; руб.</t>", "<t>###f&amp;</t>", "<t>&lt;EAN13&gt;</t>" };
    QString rows;
    QString merges;
    for (int row = 2; row <= 11; ++row) {
        rows += QString("<row r=\"%1\">").arg(row);
        for (int column = 2; column <= 21; ++column) {
            const QString cell = XlsxColumnLetters(column) + QString::number(row);
            // Even rows start a field that spans two rows. Row 2 takes string 1, row 4 string 2,
            // row 6 string 3, row 8 string 0 and row 10 string 1 again.
            if (column == 2 && row % 2 == 0)
                rows += QString("<c r=\"%1\" s=\"2\" t=\"s\"><v>%2</v></c>").arg(cell).arg((row / 2) % 4);
            else
                rows += QString("<c r=\"%1\" s=\"2\"/>").arg(cell);
        }
        rows += "</row>";
        if (row % 2 == 0)
            merges += QString("<mergeCell ref=\"B%1:U%2\"/>").arg(row).arg(row + 1);
    }
    book.SheetData = rows;
    book.SheetAfter = "<mergeCells>" + merges + "</mergeCells>";
    book.Picture = true;
    OoxmlFixture::WriteXlsx(path, book);
    return path;
}

// Three labels across and five down a page, the page copied down as the tags need.
void BM_WorkbookTags(benchmark::State &state)
{
    const int tags = int(state.range(0));
    const QString source = WorkbookTemplate();
    const QString output = QDir(Folder().path()).filePath("tags.xlsx");
    const TCellRange label { 2, 2, 11, 21 };
    const int across = 3, down = 5, perPage = across * down;
    // A label is 10 rows high and 20 columns wide; with one row and one column of gap the steps
    // are 11 and 21, so a page has 55 rows and 64 columns.
    const int pageRows = down * 11;
    const int pageColumns = 1 + across * 21;
    for (auto _ : state) {
        TXlsxWorkbook book;
        book.Open(source);
        TXlsxSheet &sheet = *book.Sheet(0);
        // The source takes in the gap row 12, so the pattern repeats every 11 rows, down to row
        // 56.
        sheet.FillBlock({ 2, 2, 12, 21 }, { 2, 2, 1 + pageRows, 21 });
        // The finished column of five labels is repeated across, with gap column 22 as part of the
        // pattern. This needs the downward fill to be done first.
        sheet.FillBlock({ 2, 2, 1 + pageRows, 22 }, { 2, 2, 1 + pageRows, pageColumns });
        // Rounds up to whole pages: 100 tags need 7 pages, which hold 105 labels.
        const int pages = (tags + perPage - 1) / perPage;
        for (int page = 1; page < pages; ++page)
            sheet.CopyBlock({ 1, 1, pageRows, pageColumns }, 1 + page * pageRows, 1);
        for (int tag = 0; tag < pages * perPage; ++tag) {
            // Tag 100 falls on page 6, row 3, column 1, so its copy starts at row 2 + 330 + 33 =
            // 365 and column 23. The plain remainder by across works because perPage is a multiple
            // of it.
            const int page = tag / perPage, row = (tag % perPage) / across, column = tag % across;
            const TCellRange copy { label.Top + page * pageRows + row * 11, label.Left + column * 21,
                                    label.Bottom + page * pageRows + row * 11, label.Right + column * 21 };
            book.SetDefinedName(QString("cell_%1").arg(tag), 0, copy);
            if (tag < tags) {
                sheet.ReplaceText(copy,
                                  { { "###f&", "ООО Ромашка" },
                                    { "<Товар>", QString("Чай чёрный № %1").arg(tag) },
                                    { "<Цена>", QString("%1,50").arg(tag % 1000) },
                                    { "<EAN13>", "4600000000017" } });
            } else {
                // Copies past the last tag exist because pages are copied whole; with 100 tags
                // these are 100 to 104. They keep their names but lose their content.
                sheet.ClearRange(copy);
                sheet.DeleteAnchorsStartingIn(copy);
            }
        }
        book.Save(output);
    }
    state.SetComplexityN(tags);
}

// The sheet template: a 100 x 80 pt label with a 5 x 5 table of markers, laid out
// 4 across and 9 down, as the word-processor job makes it.
QString DocumentSheet()
{
    const QString path = QDir(Folder().path()).filePath("list.docx");
    if (QFileInfo::exists(path))
        return path;
    const char *const markers[] = { "&lt;Товар&gt;", "&lt;Артикул&gt;", "&lt;Цена&gt;", "&lt;Страна&gt;", "###f&amp;" };
    QString table = "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid>";
    for (int c = 0; c < 5; ++c)
        table += "<w:gridCol w:w=\"400\"/>";
    table += "</w:tblGrid>";
    for (int r = 0; r < 5; ++r) {
        table += "<w:tr>";
        // Each row starts one marker further on, so every marker occurs five times in a label.
        for (int c = 0; c < 5; ++c)
            table += QString("<w:tc><w:p><w:r><w:rPr><w:b/></w:rPr><w:t>%1</w:t></w:r></w:p></w:tc>")
                         .arg(markers[(r + c) % 5]);
        table += "</w:tr>";
    }
    table += "</w:tbl><w:p/>";
    OoxmlFixture::TDocx fixture;
    fixture.Body = "<w:p>" + OoxmlFixture::TextBoxRun("sh0", 1, 10, 10, 100, 80, table) + "</w:p>";
    OoxmlFixture::WriteDocx(path, fixture);
    TDocxDocument sheet;
    sheet.Open(path);
    int last = 0;
    // Shape 0 is the first label, so 35 clones complete the sheet. Steps of 110 and 90 leave 10 pt
    // between labels: clone 35 stands at 340, 730. Each call receives the result of the one
    // before.
    for (int i = 1; i < 36; ++i)
        last = sheet.CloneShape(0, 10 + (i % 4) * 110, 10 + (i / 4) * 90, last);
    for (int i = 0; i < 36; ++i)
        sheet.SetShapeName(i, QString("sh%1").arg(i));
    sheet.SetFooterText("ООО Ромашка", TDocxAlignment::Right);
    sheet.Save(path);
    return path;
}

// Every sheet filled from the sheet template and saved, then the sheets joined.
void BM_DocumentTags(benchmark::State &state)
{
    const int tags = int(state.range(0));
    const QString sheetPath = DocumentSheet();
    const QDir folder(Folder().path());
    for (auto _ : state) {
        QStringList filled;
        // A sheet takes 36 tags, so 100 tags make three sheets, and the last one fills 28 labels.
        for (int first = 0; first < tags; first += 36) {
            TDocxDocument sheet;
            sheet.Open(sheetPath);
            // Going down from 35, a deletion can shift only the numbers of labels already dealt
            // with.
            for (int label = 35; label >= 0; --label) {
                const int tag = first + label;
                if (tag >= tags) {
                    sheet.DeleteShape(label);
                    continue;
                }
                sheet.ReplaceInShape(label,
                                     { { "###f&", "ООО Ромашка" },
                                       { "<Товар>", QString("Чай чёрный № %1").arg(tag) },
                                       { "<Артикул>", QString::number(100000 + tag) },
                                       { "<Цена>", QString("%1,50").arg(tag % 1000) },
                                       { "<Страна>", "Индия" } });
            }
            // The numbers start at 1 in every iteration, so the sheets of the previous iteration
            // are overwritten.
            filled.append(folder.filePath(QString("~list%1.docx").arg(filled.size() + 1)));
            sheet.Save(filled.last());
        }
        TDocxDocument output;
        // The first sheet serves as the base of the result, so joining starts at the second. The
        // list is never empty, since the sizes run are 100 and 1000.
        output.Open(filled.first());
        for (qsizetype i = 1; i < filled.size(); ++i) {
            TDocxDocument sheet;
            sheet.Open(filled[i]);
            output.AppendDocument(sheet);
        }
        output.SetCompany("ООО Ромашка");
        output.Save(folder.filePath("tags.docx"));
    }
    state.SetComplexityN(tags);
}

} // namespace

// The library fits the times to a straight line over the tag counts given to SetComplexityN and
// prints the fit after the runs.
BENCHMARK(BM_DocumentTags)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_WorkbookTags)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK_MAIN();
