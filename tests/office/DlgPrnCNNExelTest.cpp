/*
 * Tests the printing of labels through Excel, from the window that shows progress down to the
 * workbook that comes out. The window tests hand in small jobs of their own and watch timing,
 * captions and closing. The job tests go round the window: the fixture builds a job over a fresh
 * template, runs it while collecting the step names, and the output is then opened and read cell
 * by cell. With the default template a page holds six labels, two across and three down, so the
 * tag count decides pages, names and breaks. The last two tests also need a working office.
 */
#include "plugins/office/DlgPrnCNNExel.h"

#include "foundation/Bcompon.h"
#include "foundation/Clock.h"
#include "platform/office/OfficeConvert.h"
#include "platform/office/OfficeProfile.h"
#include "platform/office/XlsxWorkbook.h"
#include "tests/support/OfficeProcesses.h"
#include "tests/support/OoxmlFixtures.h"
#include "tests/support/PdfTools.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/SheetTagTemplate.h"
#include "tests/support/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

// The lookup ignores letter case, as the two spellings of add_pages and the upper-case step show.
// A step without a caption gives an empty text, which lets the window keep the caption it already
// has.
TEST(DlgPrnCNNExel, EachStepNameHasItsCaptionInAnyLetterCase)
{
    const struct
    {
        const char *Step;
        const char *Caption;
    } cases[] = {
        { "GetVHPrintPage", "Настройка параметров страницы" },
        { "create_Page_range", "Подготовка шаблона ценника" },
        { "Set_numeraciay_on_first_Page", "Подготовка шаблона страницы" },
        { "add_pages", "Подготовка шаблона документа" },
        { "Add_Pages", "Подготовка шаблона документа" },
        { "Set_numeraciay_on_Page", "Настройка шаблона документа" },
        { "SET_TEXT_ALL_RANGES", "Заполнение шаблона документа" },
        { "soxranenie_dokumenta", "Сохранение документа" },
        { "Clear_Shapes_From_Ranges", "" },
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExcelJobStepCaption(QString::fromLatin1(c.Step)), QString::fromUtf8(c.Caption)) << c.Step;
}

// RunExcelPrintWindow blocks until the window has closed and hands back what the job returned, so
// the time around the call is the life of the window.
TEST(DlgPrnCNNExel, AJobThatEndsAtOnceClosesTheWindowAboutThreeSecondsAfterItOpened)
{
    // Atomic because the job writes it from its own thread while the main thread reads it
    // afterwards.
    std::atomic<bool> offMain { false };
    QElapsedTimer clock;
    clock.start();
    const int result = RunExcelPrintWindow([&offMain](const TExcelJobProgress &) {
        offMain = QThread::currentThread() != QCoreApplication::instance()->thread();
        return int(XlJobFailed);
    });
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(result, XlJobFailed);
    // The job must not run on the main thread, or the window could neither repaint nor answer
    // while it works.
    EXPECT_TRUE(offMain);
    // A second to the start, a second's timer, a second's pause.
    EXPECT_GE(elapsed, 2700);
    // The nominal time is three seconds. The lower bound allows 300 ms for timers that fire early,
    // the upper one leaves a slow machine twice the time.
    EXPECT_LT(elapsed, 6000);
    for (const QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible());
}

TEST(DlgPrnCNNExel, WhileTheJobRunsNeitherEscapeNorCloseEndsTheWindowAndTheStepsShow)
{
    // The promise holds the job inside its second step for as long as the checks need. The future
    // is a shared one so that the lambda holding it can be copied.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    TPrnCNNExel window([released](const TExcelJobProgress &progress) {
        // The numbers after the step are the maximum and then the position of the bar, so the
        // second report leaves it at 5 of 7.
        progress("GetVHPrintPage", 3, 2);
        progress("Clear_Shapes_From_Ranges", 7, 5);
        released.wait();
        return int(XlJobDone);
    });
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(window.size(), QSize(391, 74));
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Вывод ценников на печать"));
    window.show();
    // The job starts a second after the window was made and reports at once.
    QTRY_COMPARE_WITH_TIMEOUT(window.ProgressBarPrint->maximum(), 7, 5000);
    // The maximum is 7 only after the second report, so by now both reports have come through and
    // the caption can be judged too.
    EXPECT_EQ(window.ProgressBarPrint->value(), 5);
    // An unknown step leaves the caption of the one before.
    EXPECT_EQ(window.PanelCaption->Caption(), QString::fromUtf8("Настройка параметров страницы"));

    QTest::keyClick(&window, Qt::Key_Escape);
    window.close();
    // Runs the event loop for a moment, so that a close that was merely queued would also take
    // effect before the window is looked at.
    QTest::qWait(100);
    EXPECT_TRUE(window.isVisible());

    // From here the job can return. The window then closes by itself, and its result can still be
    // read once it is hidden.
    release.set_value();
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 5000);
    EXPECT_EQ(window.JobResult(), XlJobDone);
}

// --- the job ---

class ExcelLabelJobTest : public testing::Test
{
protected:
    // Each test gets a folder named after itself, so files of one test cannot be taken for those
    // of another. The clock stands still at a fixed day because the job writes the date into the
    // sheet's footer.
    void SetUp() override
    {
        Folder = TestHomePath(QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name()));
        QDir().mkpath(Folder);
        FPreviousClock = SetClockSource([] { return QDateTime(QDate(2024, 3, 5), QTime(10, 0)); });
    }
    // The clock source is shared by the whole process, so the one found in SetUp goes back for the
    // tests that follow.
    void TearDown() override { SetClockSource(FPreviousClock); }

    // Writes the template at once and returns a job that is ready to run. A failed write is
    // reported with EXPECT, since ASSERT cannot be used in a function that returns a value. Two
    // calls in one test share the same template and output paths, so the later template replaces
    // the earlier one.
    TExcelLabelJob Job(int tags, const TSheetTagTemplate &form = {})
    {
        TExcelLabelJob job;
        job.TemplateFile = Folder + "/label.xlsx";
        EXPECT_TRUE(WriteSheetTagTemplate(job.TemplateFile, form));
        job.OutputFile = Folder + "/tags.xlsx";
        job.TableText = SheetTagTable(tags);
        job.FirmName = QStringLiteral("Рога & копыта");
        job.WorkFolder = Folder + "/tmp";
        job.OfficeFolder = TestHomePath("office");
        return job;
    }

    // A step reports many times as it advances. Only a change of name is kept, so Steps reads as
    // the order of the stages; a step that came back after another one would be listed twice. The
    // list starts anew with each run.
    int Run(const TExcelLabelJob &job)
    {
        Steps.clear();
        return RunExcelLabelJob(job, [this](const QString &step, int, int) {
            if (!step.isEmpty() && (Steps.isEmpty() || Steps.last() != step))
                Steps.append(step);
        });
    }

    QString Folder;
    QStringList Steps;

private:
    TClockSource FPreviousClock;
};

// Looks a name up and expects it on the first sheet. The index starts at -1, so a name that is not
// found fails the second check as well.
TCellRange NamedRange(TXlsxWorkbook &book, const QString &name)
{
    int sheet = -1;
    TCellRange range;
    EXPECT_TRUE(book.DefinedNameRange(name, &sheet, &range)) << qPrintable(name);
    EXPECT_EQ(sheet, 0) << qPrintable(name);
    return range;
}

TEST_F(ExcelLabelJobTest, LabelsAreLaidOutNamedFilledAndEmptiedPageByPage)
{
    // Seven tags need a second page, which makes twelve places: labels 0 to 6 are filled and 7 to
    // 11 must come out empty.
    TExcelLabelJob job = Job(7);
    ASSERT_EQ(Run(job), XlJobDone);
    EXPECT_EQ(Steps,
              QStringList({ "GetVHPrintPage", "create_Page_range", "Set_numeraciay_on_first_Page", "Add_Pages",
                            "Set_numeraciay_on_Page", "Set_Text_all_ranges", "Clear_Shapes_From_Ranges",
                            "soxranenie_dokumenta" }));
    TXlsxWorkbook book;
    ASSERT_TRUE(book.Open(job.OutputFile));
    TXlsxSheet &sheet = *book.Sheet(0);
    // Across first, then down, page after page; a page is 16 columns by 20 rows.
    const char *const places[] = { "B2:F6",   "H2:L6",   "B8:F12",  "H8:L12",  "B14:F18", "H14:L18",
                                   "B22:F26", "H22:L26", "B28:F32", "H28:L32", "B34:F38", "H34:L38" };
    for (int label = 0; label < 12; ++label) {
        const TCellRange range = NamedRange(book, QStringLiteral("cell_%1").arg(label));
        EXPECT_EQ(range.ToString(), places[label]) << label;
        const int top = range.Top, left = range.Left;
        // The name takes the two top rows over the full five columns of the label. For label 0 at
        // B2:F6 that is B2:F3, merged into one cell.
        const TCellRange nameField { top, left, top + 1, left + 4 };
        if (label < 7) {
            EXPECT_EQ(sheet.CellText(top, left), QString("Товар %1").arg(label)) << label;
            EXPECT_EQ(sheet.CellText(top + 2, left), QString("%1,50 руб.").arg(label)) << label;
            EXPECT_EQ(sheet.CellText(top + 3, left), "Рога & копыта") << label;
            // The date on the label remains a formula, so it follows the day the workbook is
            // opened, unlike the date in the footer, which is plain text.
            EXPECT_EQ(sheet.CellFormula(top + 3, left + 3), "TODAY()") << label;
            EXPECT_EQ(sheet.CellText(top + 4, left), QString("!4AB%1CD|").arg(label)) << label;
            EXPECT_EQ(book.StyleFont(sheet.CellStyle(top + 4, left)).Name, "Ornavik EAN13") << label;
            // A text that looks like a number stays the text it was.
            EXPECT_EQ(sheet.CellKind(top + 2, left + 4), TXlsxCellKind::Text) << label;
            EXPECT_EQ(sheet.CellText(top + 2, left + 4), "007") << label;
            EXPECT_TRUE(sheet.Merges().contains(nameField)) << label;
        } else {
            // An unused label is cleared over its whole 5 by 5 range, formulas included. A TODAY()
            // left behind would print a date on an otherwise blank label.
            for (int row = range.Top; row <= range.Bottom; ++row)
                for (int column = range.Left; column <= range.Right; ++column) {
                    EXPECT_EQ(sheet.CellKind(row, column), TXlsxCellKind::Empty) << label;
                    EXPECT_EQ(sheet.CellFormula(row, column), "") << label;
                }
            EXPECT_FALSE(sheet.Merges().contains(nameField)) << label;
            // The barcode font stays; the fill and the frame go.
            EXPECT_EQ(book.StyleFont(sheet.CellStyle(top + 4, left)).Name, "Ornavik EAN13") << label;
            EXPECT_NE(sheet.CellStyle(top + 4, left), 2) << label;
        }
    }
    // Takes the sheet index that DefinedNameRange hands back; for names that must be absent it is
    // of no interest.
    int unused = -1;
    TCellRange range;
    EXPECT_FALSE(book.DefinedNameRange("cell_12", &unused, &range));
    // The page ranges include the empty row and column before the first label. Page 1 begins 20
    // rows lower, which is why label 6 stands at B22 where label 0 stands at B2.
    EXPECT_EQ(NamedRange(book, "page_0").ToString(), "A1:P20");
    EXPECT_EQ(NamedRange(book, "page_1").ToString(), "A21:P40");
    EXPECT_FALSE(book.DefinedNameRange("page_2", &unused, &range));
    // A picture for each filled label, none in the emptied ones.
    QList<QPair<int, int>> pictures;
    for (const TXlsxAnchor &anchor : sheet.Anchors())
        pictures.append({ anchor.Row, anchor.Column });
    // The count is checked apart from the places, because a second picture on the same label, or
    // one outside the labels, would go unnoticed by the loop below.
    EXPECT_EQ(pictures.size(), 7);
    for (int label = 0; label < 12; ++label) {
        const TCellRange place = *TCellRange::Parse(places[label]);
        EXPECT_EQ(pictures.contains({ place.Top + 1, place.Left + 1 }), label < 7) << label;
    }
    // An ampersand starts a code in a header or footer, so the one in the firm's name has to be
    // doubled to print as itself. In the cells of the labels it stays single. The &P further down
    // is such a code, for the page number.
    EXPECT_EQ(sheet.HeaderFooterSection(0), "Рога && копыта");
    EXPECT_EQ(sheet.HeaderFooterSection(3), "05.03.2024");
    EXPECT_EQ(sheet.HeaderFooterSection(5), "&P");
    // Breaks stand between pages only: two pages of 20 rows have one break after row 20 and none
    // after row 40.
    EXPECT_EQ(sheet.RowBreaks(), QList<int>({ 20 }));
    EXPECT_EQ(sheet.ColumnBreaks(), QList<int>({ 16 }));
}

// Labels are made by whole pages, so the count of names is the tags rounded up to a full page: 5
// and 6 tags give 6 labels, 7 give 12 and 13 give 18.
TEST_F(ExcelLabelJobTest, TheRowsMakeThePagesTheyNeed)
{
    const struct
    {
        const char *Name;
        int Tags;
        // Left as {} it is the default label. Otherwise it holds the column width, the row height
        // in points, and whether the template has a label at all.
        TSheetTagTemplate Form;
        bool NoFirm;
        int Result;
        int Labels; // named labels, 0 when nothing is written
        QList<int> RowBreaks;
    } cases[] = {
        { "captions alone", 0, {}, false, XlJobFailed, 0, {} },
        { "one tag short of a page", 5, {}, false, XlJobDone, 6, {} },
        { "a page full makes one page", 6, {}, false, XlJobDone, 6, {} },
        { "one tag more", 7, {}, false, XlJobDone, 12, { 20 } },
        { "three pages", 13, {}, false, XlJobDone, 18, { 20, 40 } },
        { "no firm on the tags", 2, {}, true, XlJobDone, 6, {} },
        // Rows of 100 points: one label down, three across a page of 20 columns.
        { "three across once down", 3, { "4.4504505", "100", true }, false, XlJobDone, 3, {} },
        // Columns wider than the page: no label fits across.
        { "a label that fits no page", 3, { "60", "35", true }, false, XlJobFailed, 0, {} },
        { "no label", 3, { "5.4054054", "35", false }, false, XlJobFailed, 0, {} },
    };
    for (const auto &c : cases) {
        TExcelLabelJob job = Job(c.Tags, c.Form);
        job.NoFirm = c.NoFirm;
        EXPECT_EQ(Run(job), c.Result) << c.Name;
        if (c.Labels == 0) {
            // A job that fails must not leave even a partly written workbook at the output path.
            EXPECT_FALSE(QFileInfo::exists(job.OutputFile)) << c.Name;
            continue;
        }
        TXlsxWorkbook book;
        ASSERT_TRUE(book.Open(job.OutputFile)) << c.Name;
        TXlsxSheet &sheet = *book.Sheet(0);
        EXPECT_EQ(sheet.RowBreaks(), c.RowBreaks) << c.Name;
        int unused = -1;
        TCellRange range;
        // The pair pins the exact count: with 6 labels, cell_5 has to exist and cell_6 must not.
        EXPECT_TRUE(book.DefinedNameRange(QString("cell_%1").arg(c.Labels - 1), &unused, &range)) << c.Name;
        EXPECT_FALSE(book.DefinedNameRange(QString("cell_%1").arg(c.Labels), &unused, &range)) << c.Name;
        const TCellRange first = NamedRange(book, "cell_0");
        // NoFirm takes the firm off the labels alone; the page header keeps it in either case.
        EXPECT_EQ(sheet.CellText(first.Top + 3, first.Left), c.NoFirm ? "" : "Рога & копыта") << c.Name;
        EXPECT_EQ(sheet.HeaderFooterSection(0), "Рога && копыта") << c.Name;
        // The cases share one output path. A workbook left here would still be found by the next
        // case that expects no file.
        QFile::remove(job.OutputFile);
    }
    // Three across in one row of the page, numbered 0 to 2.
    TExcelLabelJob job = Job(3, { "4.4504505", "100", true });
    ASSERT_EQ(Run(job), XlJobDone);
    TXlsxWorkbook book;
    ASSERT_TRUE(book.Open(job.OutputFile));
    // A label is five columns wide with one empty column after it, so the starts go B, H, N, six
    // columns apart.
    EXPECT_EQ(NamedRange(book, "cell_0").ToString(), "B2:F6");
    EXPECT_EQ(NamedRange(book, "cell_1").ToString(), "H2:L6");
    EXPECT_EQ(NamedRange(book, "cell_2").ToString(), "N2:R6");
}

// The output is replaced only by a job that succeeds. The label here is too wide for a page, so
// the job fails after it has been given an existing file as its output.
TEST_F(ExcelLabelJobTest, AJobThatFailsLeavesTheOutputThereBefore)
{
    TExcelLabelJob job = Job(3, { "60", "35", true });
    {
        // The inner block closes the file, so its text is on disk before the job runs.
        QFile before(job.OutputFile);
        ASSERT_TRUE(before.open(QIODevice::WriteOnly));
        before.write("the tags printed before");
    }
    EXPECT_EQ(Run(job), XlJobFailed);
    QFile output(job.OutputFile);
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    EXPECT_EQ(output.readAll(), "the tags printed before");
}

// What the office prints of the output: one page for each page block, the barcode in
// its font.
TEST_F(ExcelLabelJobTest, EachPageOfLabelsPrintsAsOnePageWithTheBarcodeFont)
{
    const QString fonts = TestHomePath(".local/share/fonts");
    QDir().mkpath(fonts);
    // QFile::copy refuses to overwrite, so a font already there from an earlier run counts as
    // success too.
    ASSERT_TRUE(QFile::copy(ORNAVIK_BIN_DIR "/OrnavikEAN13.ttf", fonts + "/OrnavikEAN13.ttf") ||
                QFile::exists(fonts + "/OrnavikEAN13.ttf"));
    TOfficeConvert office(TestHomePath("office"));
    // Seven tags spill onto a second page, six fill exactly one. A wrong print area or break would
    // show as an extra page.
    for (const auto &[tags, pages] : { std::pair { 7, 2 }, std::pair { 6, 1 } }) {
        TExcelLabelJob job = Job(tags);
        ASSERT_EQ(Run(job), XlJobDone);
        const QString pdf = Folder + QString("/tags%1.pdf").arg(tags);
        ASSERT_TRUE(office.Convert(job.OutputFile, pdf)) << qPrintable(office.LastError());
        EXPECT_EQ(PdfPageCount(pdf), pages) << tags;
        // Without the font installed the office would put another in its place, and the barcode
        // would print as ordinary characters.
        EXPECT_TRUE(RunPdfTool("pdffonts", { pdf }).contains("OrnavikEAN13")) << tags;
        // Every tag on the pages, the last one on the last page.
        EXPECT_TRUE(PdfText(pdf, pages).contains(QString("Товар %1").arg(tags - 1))) << tags;
    }
    // Both the job and the converter run the office with this folder, so any process still naming
    // it was left behind.
    EXPECT_TRUE(ProcessesNaming(TestHomePath("office")).isEmpty());
}

TEST_F(ExcelLabelJobTest, AnOldWorkbookTemplateGivesAnOldWorkbookThroughOurOffice)
{
    TExcelLabelJob job = Job(7);
    TOfficeConvert office(TestHomePath("office"));
    const QString old = Folder + "/label.xls";
    // The old template is made from the new one by the office itself, so both hold the same label
    // and the places can be compared with those of the .xlsx test.
    ASSERT_TRUE(office.Convert(job.TemplateFile, old)) << qPrintable(office.LastError());
    job.TemplateFile = old;
    job.OutputFile = Folder + "/tags.xls";
    ASSERT_EQ(Run(job), XlJobDone);
    const QString back = Folder + "/back.xlsx";
    // The result is converted back because TXlsxWorkbook is what reads it here. The names and
    // texts must therefore survive the way into the old format and out again.
    ASSERT_TRUE(office.Convert(job.OutputFile, back)) << qPrintable(office.LastError());
    TXlsxWorkbook book;
    ASSERT_TRUE(book.Open(back));
    EXPECT_EQ(NamedRange(book, "cell_11").ToString(), "H34:L38");
    const TCellRange last = NamedRange(book, "cell_6");
    EXPECT_EQ(book.Sheet(0)->CellText(last.Top, last.Left), "Товар 6");
    // The working copies are gone.
    EXPECT_EQ(QDir(job.WorkFolder).entryList(QDir::Files), QStringList({ "list.xlsx" }));

    // Without an office to convert it, the job cannot start: none there, or one that
    // does not start.
    const QString broken = Folder + "/broken office";
    {
        // The file exists and may be executed, but its interpreter does not exist, so starting it
        // fails. That is a different path from a program that is not there at all.
        QFile program(broken);
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("#!/no/such/interpreter\n");
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    for (const QString &program : { Folder + "/no office", broken }) {
        SetOfficeProgram(program);
        // The result differs from XlJobFailed, so a caller can tell a lacking office from a
        // template or table that makes no labels.
        EXPECT_EQ(Run(job), XlJobNoSpreadsheet) << qPrintable(program);
    }
    // The program set in the loop holds for the process, so it must not stay for the tests that
    // come after.
    SetOfficeProgram(QString());
    EXPECT_TRUE(ProcessesNaming(TestHomePath("office")).isEmpty());
}

} // namespace
