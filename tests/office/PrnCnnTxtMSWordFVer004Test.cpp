/*
 * Checks how a text table is turned into lines to print and how the modal print window behaves
 * around a job. The table and file name helpers are called directly; the fixture runs whole prints
 * from text, file and clipboard. Such a print blocks until its window has gone, so Watch starts a
 * timer first, which inspects the window from within the print's own event loop. What the timer
 * saw, the result and the recorded message boxes are compared afterwards.
 */
#include "plugins/office/PrnCnnTxtMSWordFVer004.h"

#include "foundation/Bcompon.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "platform/office/OfficeProfile.h"
#include "plugins/office/PCOMNNMSWord.h"
#include "tests/office/TagDocuments.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedClipboard.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A text table as the main library sends it: field names, captions, rows.
QString TableText(const QStringList &rows)
{
    // With no rows the join is empty and a blank line follows the captions, which is how the tests
    // get a table without tags.
    return "NAME\tFIELD1\tFIELD2\r\nNAME\tТовар\tЦена\r\n" + rows.join("\r\n") + "\r\n";
}

TEST(PreparePrintTable, OneLinePerTagUnderTheCaptions)
{
    struct Case
    {
        const char *Name;
        QString Text;
        QString Prepared;
    };
    // The line of field names is dropped and the captions stay. A number in the first column
    // repeats the row that many times, a plus prints it once and an empty cell skips it; each line
    // that results is marked with a plus. So the count of 2 gives two lines, the unmarked row none
    // and the plus one.
    const Case cases[] = {
        { "a count of 2 and a plus", TableText({ "2\tЧай\t1", "\tКофе\t2", "+\tСок\t3" }),
          "NAME\tТовар\tЦена\r\n+\tЧай\t1\r\n+\tЧай\t1\r\n+\tСок\t3\r\n" },
        { "no row marked", TableText({ "\tКофе\t2" }), "NAME\tТовар\tЦена\r\n" },
        { "one line", "NAME\r\n", "" },
        { "nothing", "", "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(PreparePrintTableFromText(c.Text), c.Prepared) << c.Name;
    // A file that is not there gives the same empty text as a table without captions.
    EXPECT_EQ(PreparePrintTableFromFile(TestHomePath("no-such-table.txt")), "");
}

TEST(PrnCnn, TheSheetFileKeepsTheTemplatesExtension)
{
    // Only the extension comes from the template, its capitals included; the base name is fixed.
    EXPECT_EQ(TPrnCnn::SheetFileFor("/data/tmp", "/t/Ценник.DOCX"), "/data/tmp/list.DOCX");
    EXPECT_EQ(TPrnCnn::SheetFileFor("/data/tmp", "/t/old.doc"), "/data/tmp/list.doc");
}

class PrnCnnTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ClearTestDataFolders();
        FTemplate = TestHomePath("Ценник.docx");
        ASSERT_TRUE(WriteTagTemplate(FTemplate));
        FOutput = TestHomePath("Documents/Ценники.docx");
    }

    // Runs the print while watching its window: what it showed, whether it could be
    // closed before its end, and how long it stayed.
    struct TWatch
    {
        int Result = -1;
        bool Seen = false;
        // Starts as true, so that a window never seen also fails the check for a missing close
        // button.
        bool CloseBox = true;
        bool ClosedEarly = false;
        QString Caption;
        QString LastStage;
        qint64 Shown = 0;
    };
    // The print runs in this thread and returns only when it is over. The timer can fire meanwhile
    // because the modal window processes events, and all it captures lives in this frame, which
    // outlasts the print.
    TWatch Watch(const std::function<int()> &print)
    {
        TWatch watch;
        QTimer probe;
        probe.setInterval(20);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            auto *window = qobject_cast<TPrnCnn *>(QApplication::activeModalWidget());
            if (!window)
                return;
            // Done once, on the first tick that finds the window: Escape, close and reject are
            // tried in turn, and the window has to be visible after all three.
            if (!watch.Seen) {
                watch.Seen = true;
                watch.Caption = window->windowTitle();
                watch.CloseBox = window->windowFlags().testFlag(Qt::WindowCloseButtonHint);
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(window, &escape);
                window->close();
                window->reject();
                watch.ClosedEarly = !window->isVisible();
            }
            // Overwritten on every tick, so the caption of the last stage seen before the window
            // went is what remains.
            watch.LastStage = window->PanelCaption->Caption();
        });
        probe.start();
        QElapsedTimer clock;
        clock.start();
        watch.Result = print();
        // Measures the whole call, including the pauses before the job and after it.
        watch.Shown = clock.elapsed();
        return watch;
    }

    TScriptedMessageBoxes FBoxes;
    QString FTemplate;
    QString FOutput;
};

TEST_F(PrnCnnTest, EveryEndOfAPrintClosesTheWindow)
{
    struct Case
    {
        const char *Name;
        // Takes the template and the output file; the .doc case ignores the template and makes its
        // own.
        std::function<int(const QString &, const QString &)> Print;
        int Result;
        QStringList Boxes;
        bool Made;
    };
    const QString documentError = TxtDocumentCreateError();
    const QString table = TableText({ "2\tЧай\t1", "+\tСок\t3" });
    const Case cases[] = {
        { "the document is made",
          [&](const QString &t, const QString &o) { return PrintFromText(t, "Фирма", o, false, table); },
          JobMade,
          {},
          true },
        { "no tag: the job fails",
          [&](const QString &t, const QString &o) { return PrintFromText(t, "Фирма", o, false, TableText({})); },
          JobNotMade,
          { documentError },
          false },
        { "no table: no job starts",
          [&](const QString &t, const QString &o) {
              return PrintFromFile(t, "Фирма", o, false, TestHomePath("no-such-table.txt"));
          },
          JobNotMade,
          { documentError },
          false },
        { "a .doc without an office",
          [&](const QString &, const QString &o) {
              // The office setting must be reset before returning, or the cases and tests that
              // follow would find no office either.
              SetOfficeProgram(TestHomePath("no-office"));
              const QString doc = TestHomePath("old.doc");
              // The temporary file object creates the file and closes it at the end of the
              // statement. It stays empty, which is enough because the print ends for want of an
              // office.
              QFile(doc).open(QIODevice::WriteOnly);
              const int result = PrintFromText(doc, "Фирма", o, false, table);
              SetOfficeProgram({});
              return result;
          },
          JobNoOffice,
          {},
          false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The output and the recorded boxes are shared by all cases, so both are cleared for the
        // checks below to see this case alone.
        QFile::remove(FOutput);
        FBoxes.Shown.clear();
        const TWatch watch = Watch([&] { return c.Print(FTemplate, FOutput); });
        EXPECT_EQ(watch.Result, c.Result);
        EXPECT_TRUE(watch.Seen);
        EXPECT_EQ(watch.Caption, TxtTagsPrintOut());
        EXPECT_FALSE(watch.CloseBox);
        EXPECT_FALSE(watch.ClosedEarly);
        // 300 ms to the start, 300 ms after the end.
        EXPECT_GE(watch.Shown, 590);
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                    std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                                 [](QWidget *w) { return qobject_cast<TPrnCnn *>(w); }));
        QStringList texts;
        for (const TMessageBoxRequest &box : FBoxes.Shown)
            texts.append(box.Text);
        EXPECT_EQ(texts, c.Boxes);
        // A failed print must leave no output file at all.
        EXPECT_EQ(QFile::exists(FOutput), c.Made);
        // The working files lie in the data folder's "tmp".
        if (c.Made) {
            EXPECT_TRUE(QFile::exists(WorkFolder() + "/~list1.docx"));
        }
    }
}

TEST_F(PrnCnnTest, TheStagesShowAndTheClipboardMustHoldATable)
{
    TScriptedClipboard clipboard;
    // The first field name is put in lower case, and the table must still be recognised.
    clipboard.Held = TableText({ "3\tЧай\t1" }).replace("NAME\tFIELD1", "name\tFIELD1");
    TWatch watch = Watch([&] { return PrintFromClipboard(FTemplate, "Фирма", FOutput, false); });
    EXPECT_EQ(watch.Result, JobMade);
    EXPECT_EQ(watch.LastStage, TxtDocumentAssembly());
    // Asking for page 0 by value gives an empty page when nothing was printed, so the check fails
    // without reading past the end.
    EXPECT_EQ(ReadPrintedDocument(FOutput).Pages.value(0).size(), 3);

    clipboard.Held = "Товар\tЦена\r\nЧай\t1\r\n";
    // Text without the line of field names is no table: the call returns JobNoOffice and no window
    // comes up.
    watch = Watch([&] { return PrintFromClipboard(FTemplate, "Фирма", FOutput, false); });
    EXPECT_EQ(watch.Result, JobNoOffice);
    EXPECT_FALSE(watch.Seen);
}

} // namespace
