// For tests that check a file the way a user's office prints it: the poppler tools
// read the PDF the office made of it.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>

inline QString RunPdfTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    tool.waitForFinished(60000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

inline int PdfPageCount(const QString &pdf)
{
    const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(RunPdfTool("pdfinfo", { pdf }));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The number of pictures the PDF draws.
inline int PdfImageCount(const QString &pdf)
{
    const QStringList lines = RunPdfTool("pdfimages", { "-list", pdf }).split(u'\n', Qt::SkipEmptyParts);
    return int(std::max<qsizetype>(0, lines.size() - 2)); // two header lines
}

// The text of one page (1-based) or of all pages (0), laid out as printed.
inline QString PdfText(const QString &pdf, int page = 0)
{
    QStringList arguments { "-layout" };
    if (page > 0)
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    return RunPdfTool("pdftotext", arguments << pdf << "-");
}
