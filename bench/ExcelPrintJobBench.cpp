// The spreadsheet print job for 1,000 tags (template .xlsx to finished .xlsx) against
// the same tags drawn straight into a PDF: the job may take at most ten times as long.
#include "plugins/office/DlgPrnCNNExel.h"
#include "tests/support/SheetTagTemplate.h"

#include "bench/OursAgainstRaw.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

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

void BM_SheetTags(benchmark::State &state)
{
    TExcelLabelJob job;
    job.TemplateFile = FolderPath("label.xlsx");
    job.OutputFile = FolderPath("tags.xlsx");
    job.TableText = SheetTagTable(kTags);
    job.FirmName = QStringLiteral("ООО Ромашка");
    job.WorkFolder = FolderPath("tmp");
    job.OfficeFolder = FolderPath("office");
    for (auto _ : state) {
        if (RunExcelLabelJob(job, [](const QString &, int, int) {}) != XlJobDone)
            state.SkipWithError("the job failed");
    }
}

// The same tags drawn as the office prints them: six a page, each framed, with its
// texts and the barcode in its font.
void BM_SheetTagsPdf(benchmark::State &state)
{
    const QFont text(QStringLiteral("Calibri"), 11);
    const QFont barcode(QStringLiteral("Ornavik EAN13"), 14);
    for (auto _ : state) {
        QPdfWriter pdf(FolderPath("tags.pdf"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(72);
        QPainter painter(&pdf);
        for (int tag = 0; tag < kTags; ++tag) {
            if (tag > 0 && tag % 6 == 0)
                pdf.newPage();
            const int place = tag % 6;
            const QRectF frame(50 + (place % 2) * 180, 54 + (place / 2) * 210, 150, 175);
            painter.drawRect(frame);
            painter.setFont(text);
            painter.drawText(frame.adjusted(4, 4, -4, -120), Qt::AlignCenter | Qt::TextWordWrap,
                             QStringLiteral("Товар %1").arg(tag));
            painter.drawText(frame.adjusted(4, 70, -4, -70), QStringLiteral("%1,50 руб.  007").arg(tag));
            painter.drawText(frame.adjusted(4, 105, -4, -35), QStringLiteral("ООО Ромашка  05.03.2024"));
            painter.setFont(barcode);
            painter.drawText(frame.adjusted(4, 140, -4, 0), QStringLiteral("!4AB%1CD|").arg(tag));
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    return RunOursAgainstRaw(argc, argv, { { "tags", BM_SheetTags, BM_SheetTagsPdf } }, "1,000 tags into a workbook",
                             10, [] { WriteSheetTagTemplate(FolderPath("label.xlsx")); });
}
