// For tests that check a file the way a user's office sees it: one headless run of
// LibreOffice with a private profile in the test's home, and the poppler tools that
// read the PDF it makes.
#pragma once

#include "tests/support/TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QUrl>

// Converts file into folder to the format ("pdf", "csv", "xlsx" ...); returns the new
// file's path, empty when the office made none.
inline QString ConvertWithOffice(const QString &file, const QString &format, const QString &folder)
{
    QDir().mkpath(folder);
    const QString profile = QUrl::fromLocalFile(TestHomePath("office-profile")).toString();
    QProcess office;
    office.start("soffice",
                 { "--headless", "--invisible", "--nologo", "--norestore", "--nodefault", "--nolockcheck",
                   "-env:UserInstallation=" + profile, "--convert-to", format, "--outdir", folder,
                   QFileInfo(file).absoluteFilePath() });
    if (!office.waitForFinished(180000)) {
        office.kill();
        office.waitForFinished();
        return {};
    }
    const QString extension = format.section(u':', 0, 0);
    const QString result = QDir(folder).filePath(QFileInfo(file).completeBaseName() + "." + extension);
    return QFileInfo::exists(result) ? result : QString();
}

inline QString RunTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    tool.waitForFinished(60000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

inline int PdfPageCount(const QString &pdf)
{
    const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(RunTool("pdfinfo", { pdf }));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The number of pictures the PDF draws.
inline int PdfImageCount(const QString &pdf)
{
    const QStringList lines = RunTool("pdfimages", { "-list", pdf }).split(u'\n', Qt::SkipEmptyParts);
    return int(std::max<qsizetype>(0, lines.size() - 2)); // two header lines
}

// The text of one page (1-based) or of all pages (0), laid out as printed.
inline QString PdfText(const QString &pdf, int page = 0)
{
    QStringList arguments { "-layout" };
    if (page > 0)
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    return RunTool("pdftotext", arguments << pdf << "-");
}
