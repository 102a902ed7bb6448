// Converting and printing office files through a headless office run for the one job:
// the program gets its arguments as a list (never through a shell) and absolute paths,
// each run has a time limit, and a result is written into a private folder first and
// moved into place only when complete.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TOfficeConvert
{
public:
    // profileRoot: the folder of our offices' private profiles.
    explicit TOfficeConvert(const QString &profileRoot);

    // The time one run of the office may take; two minutes unless set.
    void SetTimeLimit(int milliseconds) { FTimeLimit = milliseconds; }

    // Converts source into target, in the format of target's extension (.docx, .doc,
    // .odt, .rtf, .xlsx, .xls, .ods, .pdf). An existing target is replaced only by a
    // complete result; on failure it stays as it was.
    bool Convert(const QString &source, const QString &target);
    // Prints the file on the named printer, or on the default printer when printer is
    // empty. False when there is no such printer.
    bool Print(const QString &file, const QString &printer = QString());

    // Why the last call failed; empty after a success.
    QString LastError() const { return FLastError; }
    // Whether the last call failed because no office could be run at all (the program
    // is missing or does not start), rather than over the file.
    bool OfficeUnavailable() const { return FOfficeUnavailable; }

    // The printers the system knows (the default one first); replaceable for tests.
    static void SetPrinterSource(std::function<QStringList()> source);

private:
    bool RunOffice(const QStringList &arguments);

    QString FProfileRoot;
    int FTimeLimit = 120000;
    QString FLastError;
    bool FOfficeUnavailable = false;
};
