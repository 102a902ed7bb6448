// The format pass over a print table: before a print goes to an office plug-in, every
// cell is given its column's display format by Calcform, one "GetFieldOfFormat" per
// cell, and barcode columns become strings for the EAN-13 font. A missing or failing
// Calcform leaves cells as they are; only a table that cannot be loaded stops a print.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// Formats the named table file, or the default table file when the name is empty, and
// writes the result to targetFile, or back in place when that is empty. A barcode
// variant below 1 is replaced by the setting "Вариант использования шрифта EAN13" (2
// when unset). False when the file cannot be read or the result cannot be written.
bool FormatTableFieldsFile(const QString &fileName, int barcodeVariant, const QString &targetFile = {});

// The table a file print hands on: the caller's table file formatted into a copy in a
// temporary folder of the data folder, so that the caller's file stays as it is and a
// second print of it formats the same text again. The copy goes with the object.
class TFormattedTableCopy
{
public:
    // False, with no copy, when the table cannot be read or the copy cannot be made.
    bool Make(const QString &fileName, int barcodeVariant);
    QString FileName() const { return FFileName; }

private:
    std::unique_ptr<QTemporaryDir> FFolder;
    QString FFileName;
};
// The formatted table text (every line ending with CR LF); an empty text comes back
// as it is without asking Calcform. The variant is passed on as given.
std::optional<QString> FormatTableFieldsMem(const QString &tableText, int barcodeVariant);
// The memory variant over the clipboard's text, put back on the clipboard.
bool FormatTableFieldsClipboard(int barcodeVariant);

// Calcform's formats text without the control characters at its two ends; empty when
// it has none or cannot be asked.
QString FetchFormatsText();
// The cell as Calcform formats it; nothing when Calcform gives no "result".
std::optional<QString> FormatOneCell(const QString &formats, const QString &caption, const QString &cell);
