// The word-processor print job for 1,000 tags of the test label, from the template to
// the finished document with its working files, against the same 1,000 tags drawn into
// a PDF with Qt's own writer (border, cell texts, the barcode in the barcode font).
// The job may take at most ten times the drawing.
#include "bench/OursAgainstRaw.h"

#include "plugins/office/LibThread.h"
#include "plugins/office/PCOMNNMSWord.h"
#include "tests/office/TagDocuments.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>

namespace {

// Compares a complete print job with plain drawing of the same tag table. JobOurs runs the print
// engine from a template to a document and waits for its end in a local event loop, while JobRaw
// paints the labels straight into a PDF. Both take their rows from Table() and keep their files in
// one temporary folder. main passes the pair to the shared runner together with the allowed ratio
// and the step that writes the template JobOurs needs.
constexpr int kTags = 1000;

QTemporaryDir &Folder()
{
    static QTemporaryDir folder;
    return folder;
}

QString FolderPath(const QString &name)
{
    return QDir(Folder().path()).filePath(name);
}

const QString &Table()
{
    // Built on the first call and then shared, so both jobs work on identical rows.
    static const QString table = PrintTable(kTags);
    return table;
}

void JobOurs(benchmark::State &state)
{
    const QString templateFile = FolderPath("Ценник.docx");
    QDir().mkpath(FolderPath("tmp"));
    for (auto _ : state) {
        TCNNMSW engine;
        QEventLoop loop;
        int end = -1;
        engine.OnEnded = [&](int code) {
            end = code;
            // The quit is queued because a direct call before exec() would have no effect; queued,
            // it is delivered once the loop runs, even if the job has ended by then.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        };
        if (!engine.Print(templateFile, FolderPath("tmp/list.docx"), FolderPath("Ценники.docx"), "ООО Ромашка", "###f&",
                          Table(), false, {})) {
            // Leaves before exec(), which could wait without end for a job that never started.
            state.SkipWithError("the job did not start");
            return;
        }
        loop.exec();
        engine.Thread()->Terminate();
        // The engine is local to the iteration, so its thread has to finish before it is
        // destroyed.
        engine.Thread()->WaitFor();
        if (end != JobMade) {
            state.SkipWithError("the job made no document");
            return;
        }
    }
}

void JobRaw(benchmark::State &state)
{
    const QString family =
        QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(ORNAVIK_BIN_DIR "/OrnavikEAN13.ttf"))
            .value(0);
    const QStringList lines = Table().split("\r\n", Qt::SkipEmptyParts);
    for (auto _ : state) {
        QPdfWriter pdf(FolderPath("Ценники.pdf"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        // At 72 dots per inch one painter unit is one point, so the positions and sizes below are
        // in points.
        pdf.setResolution(72);
        pdf.setPageMargins(QMarginsF(72, 72, 72, 72), QPageLayout::Point);
        QPainter painter(&pdf);
        QFont text(QStringLiteral("Liberation Serif"));
        text.setPointSizeF(10);
        QFont barcode(family);
        barcode.setPointSizeF(8);
        for (int tag = 1; tag < lines.size(); ++tag) {
            // A page holds 4 columns by 7 rows. Tag 34 has onPage 5, so column 1 and row 1, at x =
            // 120 and y = 100. Tag 29 is back at 0 and opens a new page; tag 1 does not, as the
            // writer already starts with one.
            const int onPage = (tag - 1) % 28;
            if (tag > 1 && onPage == 0)
                pdf.newPage();
            const QStringList cells = lines[tag].split(u'\t');
            const QRectF label(10 + (onPage % 4) * 110, 10 + (onPage / 4) * 90, 100, 80);
            painter.drawRect(label);
            painter.setFont(text);
            painter.drawText(label.adjusted(2, 2, -2, -60), QStringLiteral("ООО Ромашка"));
            painter.drawText(label.adjusted(2, 18, -52, -40), cells.value(0));
            painter.drawText(label.adjusted(50, 18, -2, -40), cells.value(1) + QStringLiteral(" руб."));
            painter.setFont(barcode);
            painter.drawText(label.adjusted(2, 38, -2, -20), cells.value(2));
            painter.setFont(text);
            painter.drawText(label.adjusted(2, 62, -2, -2), QStringLiteral("31.12.1999"));
        }
        // Completes the PDF inside the timed iteration.
        painter.end();
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    // The template's path must be the one JobOurs passes to Print.
    return RunOursAgainstRaw(argc, argv, { { "tags", JobOurs, JobRaw } },
                             "The word-processor print of 1,000 tags against drawing them into a PDF", 10.0,
                             [] { WriteTagTemplate(FolderPath("Ценник.docx")); });
}
