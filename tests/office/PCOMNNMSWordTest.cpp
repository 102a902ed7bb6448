// The label-sheet engine on templates made with the office layer: the printed document
// is opened and read page by page.
#include "plugins/office/PCOMNNMSWord.h"

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include "plugins/calcform/SHKEAN13.h"

#include "foundation/LibTextiStrok.h"
#include "platform/office/OfficeConvert.h"
#include "platform/office/OfficeProfile.h"
#include "plugins/office/LibThread.h"
#include "tests/office/TagDocuments.h"
#include "tests/support/OoxmlFixtures.h"
#include "tests/support/PdfTools.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString kFirm = QStringLiteral("ООО Ромашка");

// What one print left behind, gathered by Run once the engine's thread has stopped.
struct TJob
{
    // Stays -1 when the engine never reported an end, so a timed-out job matches none of the
    // expected codes.
    int End = -1;
    QStringList Boxes;
    int LabelsPerSheet = 0;
    QList<int> Kinds; // the kinds of the progress reports, each once in its order
    TPrintedDocument Printed;
};

// Each test gets its own temporary folder, removed with the fixture. Templates and printed
// documents lie directly in it, the engine's working files in its "tmp" subfolder.
class TCNNMSWTest : public testing::Test
{
protected:
    QString Path(const QString &name) const { return QDir(FFolder.path()).filePath(name); }
    QString Work(const QString &name) const { return QDir(Path("tmp")).filePath(name); }

    QString Template(const TTagTemplate &tags = {}, const QString &name = "Ценник.docx")
    {
        const QString path = Path(name);
        EXPECT_TRUE(WriteTagTemplate(path, tags));
        return path;
    }

    // Turns the engine's asynchronous print into a blocking call: it starts the job, spins a local
    // event loop until OnEnded or the time limit, stops the thread and only then reads the
    // results. The callbacks capture locals by reference, so nothing here may return before the
    // thread has finished.
    TJob Run(const QString &templateFile, const QString &table, const QString &firm = kFirm, bool noFirm = false,
             QString output = {})
    {
        if (output.isEmpty())
            output = Path("Ценники.docx");
        QDir().mkpath(Path("tmp"));
        // The working sheet takes the template's extension: "Ценник.docx" gives "list.docx", and a
        // .doc template gives "list.doc".
        const QString sheet = Work("list" + templateFile.mid(templateFile.lastIndexOf(u'.')));
        TScriptedMessageBoxes boxes;
        TJob job;
        TCNNMSW engine;
        QEventLoop loop;
        engine.OnEnded = [&](int code) {
            job.End = code;
            // Queued, because a quit that came before exec would be lost; as a posted event it
            // waits until the loop runs.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        };
        // The report is posted to the loop, so the list is changed only by the thread running this
        // function. Repeats in a row collapse: 0, 0, 1, 1, 2 is kept as 0, 1, 2.
        const auto progress = [&](int kind, int, int, int) {
            QMetaObject::invokeMethod(
                &loop,
                [&job, kind] {
                    if (job.Kinds.isEmpty() || job.Kinds.last() != kind)
                        job.Kinds.append(kind);
                },
                Qt::QueuedConnection);
        };
        EXPECT_TRUE(engine.Print(templateFile, sheet, output, firm, "###f&", table, noFirm, progress));
        // Two minutes at most; after that the loop quits with End still at -1.
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
        // The thread has to be gone before the engine, the loop and the job go out of scope, and
        // before the engine's label count is read.
        engine.Thread()->Terminate();
        EXPECT_TRUE(engine.Thread()->WaitFor(10000));
        // Delivers progress reports still queued when the loop quit, so that the list of kinds is
        // complete.
        QCoreApplication::processEvents();
        for (const TMessageBoxRequest &box : boxes.Shown)
            job.Boxes.append(box.Caption + ": " + box.Text);
        job.LabelsPerSheet = engine.LabelsPerSheet();
        job.Printed = ReadPrintedDocument(output);
        return job;
    }

    QTemporaryDir FFolder { TestHomePath("engine-XXXXXX") };
};

// The five lines of a filled default label: the firm, the name, the price twice in one line, the
// barcode text and the date. The firm is a parameter, the rest follows from the tag's number.
QString Expected(int tag, const QString &firm = kFirm)
{
    return firm + "\n" + TagName(tag) + "\n" + TagPrice(tag) + " руб. (" + TagPrice(tag) + ")\n" + TagEan(tag) +
        "\n31.12.1999";
}

// The number of shapes on each page in page order; 29 tags at 28 a page give 28 and 1. Shapes that
// are not labels count as well.
QList<int> LabelCounts(const TPrintedDocument &printed)
{
    QList<int> counts;
    for (const auto &page : printed.Pages)
        counts.append(int(page.size()));
    return counts;
}

// Joined as Run joins a box's caption and text, so that the two can be compared directly.
QString DocumentError()
{
    return TxtAttentionError() + ": " + TxtDocumentCreateError();
}

QString SheetTemplateError()
{
    return TxtAttentionError() + ": " + TxtSheetTemplateCreateError();
}

TEST_F(TCNNMSWTest, EveryTagPrintsOnceInOrderOverPagesOfLabelCopies)
{
    // A4 with margins of 1 inch: 4 labels of 110 points across, 7 of 90 down.
    const TJob job = Run(Template(), PrintTable(29));
    // Four labels take 440 of the 451.3 usable points across and seven take 630 of the 697.9 down.
    // That makes 28 a page, and tag 29 opens the second one.
    ASSERT_EQ(job.End, JobMade);
    EXPECT_TRUE(job.Boxes.isEmpty()) << job.Boxes.join("; ").toStdString();
    EXPECT_EQ(job.LabelsPerSheet, 28);
    ASSERT_EQ(LabelCounts(job.Printed), (QList<int> { 28, 1 }));
    EXPECT_EQ(job.Kinds, (QList<int> { 0, 1, 2 }));

    int tag = 0;
    for (const auto &page : job.Printed.Pages) {
        for (int i = 0; i < page.size(); ++i) {
            const TPrintedLabel &label = page[i];
            // The tag number runs on over the pages, while the index restarts on each. Index 5 is
            // column 1 of row 1, hence "sh5" at 120 from the left and 100 from the top.
            ++tag;
            EXPECT_EQ(label.Name, "sh" + QString::number(i));
            EXPECT_NEAR(label.Left, 10 + (i % 4) * 110, 0.01) << "tag " << tag;
            EXPECT_NEAR(label.Top, 10 + (i / 4) * 90, 0.01) << "tag " << tag;
            EXPECT_EQ(label.Text, Expected(tag));
            // A label's text is stored twice in the document, and both copies have to be filled
            // alike.
            EXPECT_EQ(label.FallbackText, label.Text);
            EXPECT_EQ(label.FontOf(TagEan(tag)), "Ornavik EAN13") << "tag " << tag;
            EXPECT_EQ(label.DateFields, 1);
        }
    }
    EXPECT_EQ(tag, 29);
    EXPECT_EQ(job.Printed.Footer, kFirm);
    EXPECT_EQ(job.Printed.Header, "");
    EXPECT_EQ(job.Printed.Company, kFirm);
}

TEST_F(TCNNMSWTest, LabelsPerSheetAreTheLabelsLaidOut)
{
    struct Case
    {
        const char *Name;
        TTagTemplate Tags;
        int TagCount;
        int End;
        QStringList Boxes;
        // Counts the labels laid out, not those that would fit: five tags at four across need two
        // rows and give 8, although a third row has room. No tags at all still give one row of 4.
        int PerSheet;
        // Labels expected on each page; empty for a job that makes no document.
        QList<int> Pages;
        int Across;
    };
    TTagTemplate fourByThree;
    // The 144 is two margins of 72 points. Three rows take 270 of the 300 left, and a fourth would
    // need 360.
    fourByThree.PageHeight = 300 + 144; // usable 300: three rows of 90
    TTagTemplate pitch120;
    pitch120.Width = 110;
    // An exact fit does not count: the usable width must exceed the sum of the pitches, so this
    // page takes 3 across, and with 7 rows 21 in all.
    pitch120.PageWidth = 480 + 144; // 480 is not more than 4 x 120
    TTagTemplate pitch119;
    // The pitch is the left offset of 10 plus the width, 119.6; four of them take 478.4 and fit.
    pitch119.Width = 109.6;
    pitch119.PageWidth = 479.5 + 144; // 479.5 is more than 4 x 119.6
    TTagTemplate tooWide;
    tooWide.Width = 460; // 470 across 451.3 usable
    TTagTemplate tooHigh;
    tooHigh.Height = 688; // 698 down 697.9 usable
    const Case cases[] = {
        { "five tags, two rows made", fourByThree, 5, JobMade, {}, 8, { 5 }, 4 },
        { "thirteen tags over two sheets", fourByThree, 13, JobMade, {}, 12, { 12, 1 }, 4 },
        { "twelve tags fill one sheet", fourByThree, 12, JobMade, {}, 12, { 12 }, 4 },
        { "usable width 480, pitch 120", pitch120, 22, JobMade, {}, 21, { 21, 1 }, 3 },
        { "usable width 479.5, pitch 119.6", pitch119, 29, JobMade, {}, 28, { 28, 1 }, 4 },
        { "captions and no tags", {}, 0, JobNotMade, { DocumentError() }, 4, {}, 4 },
        { "a label wider than the page", tooWide, 3, JobNotMade, { SheetTemplateError(), DocumentError() }, 0, {}, 0 },
        { "a label higher than the page", tooHigh, 3, JobNotMade, { SheetTemplateError(), DocumentError() }, 0, {}, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString output = Path("Ценники.docx");
        // A document of the last print is never offered as this one's.
        QFile old(output);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        const TJob job = Run(Template(c.Tags), PrintTable(c.TagCount), kFirm, false, output);
        EXPECT_EQ(job.End, c.End);
        EXPECT_EQ(job.Boxes, c.Boxes);
        EXPECT_EQ(job.LabelsPerSheet, c.PerSheet);
        // After a failure the file planted above must still be there with its old content. The
        // case without tags fails only after its sheet was laid out, so its sheet file remains,
        // while the two oversized labels fail earlier and leave none.
        if (c.End != JobMade) {
            QFile kept(output);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), "old");
            // A failed sheet template is not left for anything to fill.
            EXPECT_EQ(QFile::exists(Work("list.docx")), c.PerSheet > 0);
            continue;
        }
        ASSERT_EQ(LabelCounts(job.Printed), c.Pages);
        const auto &page = job.Printed.Pages.first();
        // The distance between two labels includes the left offset, which is repeated before each
        // one. The last label of the first row and the first of the second row together pin down
        // how many stand side by side.
        const double pitch = c.Tags.Left + c.Tags.Width;
        EXPECT_NEAR(page[c.Across - 1].Left, 10 + (c.Across - 1) * pitch, 0.01);
        EXPECT_NEAR(page[c.Across - 1].Top, 10, 0.01);
        if (page.size() > c.Across) {
            EXPECT_NEAR(page[c.Across].Left, 10, 0.01);
            EXPECT_NEAR(page[c.Across].Top, 100, 0.01);
        }
        // The last label on the last page carries the last tag, so no tag was dropped at the page
        // break.
        EXPECT_EQ(job.Printed.Pages.last().last().Text, Expected(c.TagCount));
    }
}

TEST_F(TCNNMSWTest, TheFirmGoesIntoTheLabelsOnceAndIntoFooterAndCompanyAlways)
{
    QString withoutMarker = TTagTemplate::DefaultLabel();
    // The ampersand is escaped here because the label content is raw XML; the engine is given the
    // marker as plain "###f&".
    withoutMarker.replace("<w:p><w:r><w:t>###f&amp;</w:t></w:r></w:p>", "");
    struct Case
    {
        const char *Name;
        QString Label;
        QString Firm;
        bool NoFirm;
        // Without a marker the firm is put in front of the first line with no break between them,
        // so the expected line is the firm directly followed by the name.
        QString FirstLine; // "{tag}" stands for the tag's name
    };
    // In the first case the firm contains its own marker. A second search over the filled text
    // would put the firm inside itself, so the line must come out exactly as given.
    const Case cases[] = {
        { "a firm holding the marker", {}, "А ###f& Б", false, "А ###f& Б" },
        { "no firm on the tags", {}, kFirm, true, "" },
        { "no firm name", {}, "", false, "" },
        { "no marker: the firm goes first", withoutMarker, kFirm, false, kFirm + "{tag}" },
        { "no marker and no firm on the tags", withoutMarker, kFirm, true, "{tag}" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TTagTemplate tags;
        tags.LabelContent = c.Label;
        const TJob job = Run(Template(tags), PrintTable(2), c.Firm, c.NoFirm);
        ASSERT_EQ(job.End, JobMade);
        ASSERT_EQ(LabelCounts(job.Printed), QList<int> { 2 });
        // Only the text before the first line break is compared, as the other lines do not depend
        // on the firm.
        for (int tag = 1; tag <= 2; ++tag)
            EXPECT_EQ(job.Printed.Pages[0][tag - 1].Text.section(u'\n', 0, 0),
                      QString(c.FirstLine).replace("{tag}", TagName(tag)));
        // Footer and company follow the firm's name alone, even when the labels are told to leave
        // it out.
        EXPECT_EQ(job.Printed.Footer, c.Firm);
        EXPECT_EQ(job.Printed.Company, c.Firm);
    }
}

// The template the set-up installs: forty labels an A4 page, every marker of the shipped
// goods table filled, the date left to the word processor.
TEST_F(TCNNMSWTest, TheShippedTemplatePrintsFortyTagsAPage)
{
    QString table = "Товар\tАртикул\tЦена\tСтрана\r\n";
    // One tag more than a page holds, so that the last one stands alone on the second page.
    for (int tag = 1; tag <= 41; ++tag)
        table += TagName(tag) + "\tА-" + QString::number(tag) + u'\t' + TagPrice(tag) + "\tРоссия\r\n";
    const TJob job = Run(ORNAVIK_DATA_DIR "/CNN/Ценник.docx", table);
    ASSERT_EQ(job.End, JobMade);
    ASSERT_EQ(LabelCounts(job.Printed), (QList<int> { 40, 1 }));
    const TPrintedLabel &last = job.Printed.Pages[1][0];
    EXPECT_EQ(last.Text, kFirm + "\n" + TagName(41) + "\nЦена:\n" + TagPrice(41) + "\nРоссия\nА-41\n01.01.2024\n");
    EXPECT_EQ(last.DateFields, 1);
    // Index 39 is the last label of five columns and eight rows: 39 = 7 x 5 + 4, so column 4 and
    // row 7, at 450 from the left and 640 from the top.
    EXPECT_NEAR(job.Printed.Pages[0][39].Left, 10 + 4 * 110, 0.01);
    EXPECT_NEAR(job.Printed.Pages[0][39].Top, 10 + 7 * 90, 0.01);
}

TEST_F(TCNNMSWTest, ValuesAreNeverSearchedAndMarkersWithoutColumnsStay)
{
    // Tag 1's name holds a marker and the firm marker; the table has a column no label
    // holds and lacks the barcode column.
    const QString table = "Товар\tЦена\tСтрана\r\n<Цена> и ###f&\t1,50\tРоссия\r\nЧай\t2,50\tКитай\r\n";
    const TJob job = Run(Template(), table);
    ASSERT_EQ(job.End, JobMade);
    ASSERT_EQ(LabelCounts(job.Printed), QList<int> { 2 });
    // Filling marker after marker over text already filled would turn the name's "<Цена>" into
    // 1,50 and its "###f&" into the firm.
    EXPECT_EQ(job.Printed.Pages[0][0].Text, kFirm + "\n<Цена> и ###f&\n1,50 руб. (1,50)\n<EAN13>\n31.12.1999");
    EXPECT_EQ(job.Printed.Pages[0][1].Text, kFirm + "\nЧай\n2,50 руб. (2,50)\n<EAN13>\n31.12.1999");
}

TEST_F(TCNNMSWTest, OtherShapesAreNoLabelsAndStayOnEveryPage)
{
    // The extra text box holds a goods marker but is no label, so the marker must stay as it is
    // and the box must appear once on each page.
    TTagTemplate tags;
    tags.AfterLabel =
        OoxmlFixture::TextBoxRun("Логотип", 40, 300, 650, 100, 30, "<w:p><w:r><w:t>&lt;Товар&gt;</w:t></w:r></w:p>");
    const TJob job = Run(Template(tags), PrintTable(30));
    ASSERT_EQ(job.End, JobMade);
    ASSERT_EQ(job.Printed.Pages.size(), 2);
    for (const auto &page : job.Printed.Pages) {
        int logos = 0;
        for (const TPrintedLabel &label : page) {
            if (label.Name != "Логотип")
                continue;
            ++logos;
            EXPECT_EQ(label.Text, "<Товар>");
            EXPECT_NEAR(label.Left, 300, 0.01);
        }
        EXPECT_EQ(logos, 1);
    }
    // The 28 labels of a full page and the logo.
    EXPECT_EQ(job.Printed.Pages[0].size(), 29);
    // Tags 29 and 30 and the logo. The labels come first in the page's list, so index 1 is tag 30.
    EXPECT_EQ(job.Printed.Pages[1].size(), 3);
    EXPECT_EQ(job.Printed.Pages[1][1].Text, Expected(30));
}

TEST_F(TCNNMSWTest, AJobStartsWithoutTheLastJobsWorkingFiles)
{
    // Three names start with "~list" in differing case and one does not. The prefix is matched
    // whatever its case, and a file with another name has to survive.
    QDir().mkpath(Path("tmp"));
    for (const char *name : { "~list7.docx", "~LIST2.DOC", "~list.docx", "notes.txt" }) {
        QFile file(Work(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(Run(Template(), PrintTable(3)).End, JobMade);
    QStringList left = QDir(Path("tmp")).entryList(QDir::Files, QDir::Name);
    // "list.docx" and "~list1.docx" were written by this job: three tags need a single sheet, so
    // no "~list2.docx" follows.
    EXPECT_EQ(left, (QStringList { "list.docx", "notes.txt", "~list1.docx" }));
}

TEST_F(TCNNMSWTest, BusyEngineStartsNoSecondJob)
{
    TScriptedMessageBoxes boxes;
    TCNNMSW engine;
    // Atomic, since the callback may run on the engine's thread while this one reads the count.
    std::atomic<int> ended { 0 };
    engine.OnEnded = [&](int) { ++ended; };
    QDir().mkpath(Path("tmp"));
    const QString templateFile = Template();
    // Two hundred tags keep the engine occupied, so that the next call finds the job still going.
    ASSERT_TRUE(
        engine.Print(templateFile, Work("list.docx"), Path("a.docx"), kFirm, "###f&", PrintTable(200), false, {}));
    // Keeps hold of the first job's thread, which has to be stopped before the engine and the
    // counter are destroyed.
    const auto first = engine.Thread();
    EXPECT_FALSE(
        engine.Print(templateFile, Work("list.docx"), Path("b.docx"), kFirm, "###f&", PrintTable(1), false, {}));
    QElapsedTimer clock;
    clock.start();
    // Events are pumped by hand, as no loop runs here that could deliver what the job posts; a
    // minute is the limit.
    while (ended == 0 && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    first->Terminate();
    EXPECT_TRUE(first->WaitFor(10000));
    // The refused call reports no end of its own.
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(QFile::exists(Path("a.docx")));
    EXPECT_FALSE(QFile::exists(Path("b.docx")));
}

// A .doc template goes through its .docx twin, and the document back into .doc; without
// an office neither can be done.
TEST_F(TCNNMSWTest, ADocTemplatePrintsIntoADocThroughTheOffice)
{
    const QString doc = Path("Ценник.doc");
    ASSERT_TRUE(WriteOfficeTagTemplate(doc, { "###f&", "<Товар>", "<Цена>", "<EAN13>" }));
    const QString output = Path("Ценники.doc");
    const TJob job = Run(doc, PrintTable(3), kFirm, false, output);
    ASSERT_EQ(job.End, JobMade);
    EXPECT_TRUE(job.Boxes.isEmpty()) << job.Boxes.join("; ").toStdString();
    // The sheet's labels, read from its working file.
    const TPrintedDocument sheet = ReadPrintedDocument(Work("~list1.docx"));
    ASSERT_EQ(LabelCounts(sheet), QList<int> { 3 });
    // These labels hold plain paragraphs without a date, so the barcode text is followed by an
    // empty last line.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sheet.Pages[0][i].Text,
                  kFirm + "\n" + TagName(i + 1) + "\n" + TagPrice(i + 1) + "\n" + TagEan(i + 1) + "\n");

    TOfficeConvert office(TestHomePath("office"));
    const QString pdf = Path("Ценники.pdf");
    ASSERT_TRUE(office.Convert(output, pdf)) << office.LastError().toStdString();
    // The cells are narrow: the names wrap, the prices do not.
    const QString text = PdfText(pdf);
    for (int tag = 1; tag <= 3; ++tag)
        EXPECT_TRUE(text.contains(TagPrice(tag))) << tag;
    // A "<" in the printed text would be the start of a marker left unfilled.
    EXPECT_FALSE(text.contains("<")) << text.toStdString();

    // Points the office setting at a program that does not exist. The setting outlasts the print,
    // so it is reset right after it, before the checks.
    SetOfficeProgram(Path("no-office"));
    const TJob without = Run(doc, PrintTable(3), kFirm, false, Path("Другие.doc"));
    SetOfficeProgram({});
    // A missing office has its own end code and shows no message box, unlike the failures that end
    // in JobNotMade.
    EXPECT_EQ(without.End, JobNoOffice);
    EXPECT_TRUE(without.Boxes.isEmpty()) << without.Boxes.join("; ").toStdString();
    EXPECT_FALSE(QFile::exists(Path("Другие.doc")));
}

// What the office makes of the document: its pages, the barcode font embedded, and the
// first tag's barcode read back by a scanner's decoder.
TEST_F(TCNNMSWTest, TheDocumentPrintsWithTheBarcodeFontAndItsBarcodesScan)
{
    const QString fonts = TestHomePath(".local/share/fonts");
    QDir().mkpath(fonts);
    // Copying fails when the target exists, so a font left by an earlier run is accepted too.
    ASSERT_TRUE(QFile::copy(ORNAVIK_BIN_DIR "/OrnavikEAN13.ttf", fonts + "/OrnavikEAN13.ttf") ||
                QFile::exists(fonts + "/OrnavikEAN13.ttf"));
    TSHKEAN13V1 encoder;
    encoder.LoadSettings(encoder.BuildSettingsText(2).split(QStringLiteral("\r\n")));
    // A full code with its check digit: the weighted sum of the first twelve digits is 20 + 3 x 23
    // = 89, and 1 brings it to 90.
    const QString code = QStringLiteral("4006381333931");
    QString table = "Товар\tЦена\tEAN13\r\n";
    for (int tag = 1; tag <= 29; ++tag)
        table += TagName(tag) + u'\t' + TagPrice(tag) + u'\t' + encoder.Encode(code) + "\r\n";
    const TJob job = Run(Template(), table);
    ASSERT_EQ(job.End, JobMade);

    const QString pdf = Path("Ценники.pdf");
    TOfficeConvert office(TestHomePath("office"));
    ASSERT_TRUE(office.Convert(Path("Ценники.docx"), pdf)) << office.LastError().toStdString();
    EXPECT_EQ(PdfPageCount(pdf), 2);
    const QString fontList = RunPdfTool("pdffonts", { pdf });
    // An empty string when no line names the font, which the next check reports with the whole
    // list.
    const QString barcodeLine = fontList.split(u'\n').filter("OrnavikEAN13").value(0);
    ASSERT_FALSE(barcodeLine.isEmpty()) << fontList.toStdString();
    // The columns "emb sub uni": the font travels with the document.
    EXPECT_TRUE(barcodeLine.contains(QRegularExpression("\\byes\\s+yes\\s+(yes|no)\\s+\\d+")))
        << barcodeLine.toStdString();

    // 8-point glyphs of ten modules an em: 0.8 point a module, 4 pixels at 360 dpi.
    const QString picture = Path("page1");
    RunPdfTool("pdftoppm", { "-r", "360", "-f", "1", "-l", "1", "-gray", "-png", pdf, picture });
    QImage page(picture + "-1.png");
    // The page number in the picture's name may be padded with a zero, so both spellings are
    // tried.
    if (page.isNull())
        page.load(picture + "-01.png");
    ASSERT_FALSE(page.isNull());
    // Five pixels a point at 360 dpi.
    const double pixels = 360.0 / 72;
    // Cuts out the first label: the margin of 72 and the offset of 10 put its corner at 82 points,
    // pixel 410, and 100 by 80 points make 500 by 400 pixels. With one label in the picture the
    // decoder can find only that barcode.
    const QImage label =
        page.copy(int((72 + 10) * pixels), int((72 + 10) * pixels), int(100 * pixels), int(80 * pixels))
            .convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::EAN13);
    // The view borrows the image's memory, so the label must outlive the reading. The line length
    // is passed on because QImage may pad its rows.
    const ZXing::ImageView view(label.constBits(), label.width(), label.height(), ZXing::ImageFormat::Lum,
                                label.bytesPerLine());
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    ASSERT_TRUE(result.isValid());
    EXPECT_EQ(QString::fromStdString(result.text()), code);
}

} // namespace
