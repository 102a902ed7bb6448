/*
 * Replaces the cells of a print table with the texts Calcform formats for them. A pass opens the
 * encoder, loads the table, runs FormatCells over it, takes the result out and then destroys the
 * encoder. The file and memory variants each make this pass themselves; TFormattedTableCopy wraps
 * the first and the clipboard function the second. Calcform's commands travel as TStringSet texts
 * in UTF-8 through RunPluginCommand.
 */
#include "mainlib/LibFormatFields.h"

#include "foundation/LibErrorLog.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/LibValuesInString.h"
#include "foundation/OvOldTune.h"
#include "foundation/StrsText.h"
#include "mainlib/LibPlugins.h"
#include "platform/PathTools.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

#include <stdexcept>

namespace {

constexpr int kDefaultBarcodeVariant = 2;

// The parameters go out as text and the reply is parsed into answer when one is given. If Calcform
// cannot be loaded, the number is 0 and the reply is empty, so callers judge by the keys they find
// in the answer.
int CalcformCommand(const char *command, const TStringSet &input, TStringSet *answer = nullptr)
{
    QByteArray result;
    const int number = RunPluginCommand(TPlugin::Calcform, command, input.GetTextUtf8(), result);
    if (answer)
        answer->SetTextUtf8(result);
    return number;
}

void CalcformCommand(const char *command)
{
    const TStringSet empty;
    CalcformCommand(command, empty);
}

// CreateEAN13 has to come before LoadDefaultEAN13, which passes the variant as "value". The
// functions that call this send DestroyEAN13 after the cells are formatted.
void OpenEncoder(int barcodeVariant)
{
    CalcformCommand("CreateEAN13");
    TStringSet input;
    input.FindOrAdd(QStringLiteral("value"))->SetValueInt(barcodeVariant);
    CalcformCommand("LoadDefaultEAN13", input);
}

QString CellOrEmpty(const TTableText &table, int row, int column)
{
    try {
        return table.GetCell(row, column);
    } catch (const std::out_of_range &) {
        return {};
    }
}

void FormatCells(TTableText &table)
{
    // The formats are fetched once for the whole pass and sent along with each cell.
    const QString formats = FetchFormatsText();
    const int columns = table.FieldCount();
    for (int row = 2; row <= table.LastRow(); ++row) {
        for (int column = 0; column < columns; ++column) {
            // The try block is inside the loops so that one failing cell does not stop the others.
            try {
                const QString caption = table.GetCaption(column);
                // A result that is an empty string is written and clears the cell; only an answer
                // without "result" leaves it alone.
                if (std::optional<QString> text = FormatOneCell(formats, caption, CellOrEmpty(table, row, column)))
                    table.SetCell(row, column, *text);
            } catch (...) {
                // A column without a caption, or a cell that cannot be written, stays.
            }
        }
    }
}

bool IsControl(QChar c)
{
    return c.unicode() < 32;
}

} // namespace

QString FetchFormatsText()
{
    try {
        const TStringSet empty;
        TStringSet answer;
        CalcformCommand("GetFormatsCNN", empty, &answer);
        const TFieldStr *result = answer.Find(u"result");
        const TFieldStr *value = answer.Find(u"value");
        // The value counts only when "result" is present and true.
        if (!result || !result->GetValueBool() || !value)
            return {};
        QStringView text = value->GetValue();
        // Only characters with codes below 32 are cut, so spaces at the ends stay: CR LF, "A ", LF
        // becomes "A ".
        while (!text.isEmpty() && IsControl(text.front()))
            text = text.sliced(1);
        while (!text.isEmpty() && IsControl(text.back()))
            text.chop(1);
        return text.toString();
    } catch (...) {
        return {};
    }
}

std::optional<QString> FormatOneCell(const QString &formats, const QString &caption, const QString &cell)
{
    TStringSet input;
    input.FindOrAdd(QStringLiteral("formats"))->SetValue(formats);
    input.FindOrAdd(QStringLiteral("field"))->SetValue(caption);
    input.FindOrAdd(QStringLiteral("value"))->SetValue(cell);
    TStringSet answer;
    CalcformCommand("GetFieldOfFormat", input, &answer);
    if (const TFieldStr *result = answer.Find(u"result"))
        return result->GetValue();
    // No value here means that Calcform did not answer, which differs from an empty formatted
    // text.
    return std::nullopt;
}

bool FormatTableFieldsFile(const QString &fileName, int barcodeVariant, const QString &targetFile)
{
    if (barcodeVariant < 1)
        barcodeVariant = ReadSettingIntDef(TxtEan13FontVariant(), kDefaultBarcodeVariant);
    OpenEncoder(barcodeVariant);
    // The name is resolved once, so that with both names empty the default file is read and then
    // overwritten.
    const QString file = fileName.isEmpty() ? DefaultTableTextFile() : fileName;
    TTableText table;
    try {
        table.LoadTableFromFile(file);
    } catch (...) {
        return false;
    }
    FormatCells(table);
    const bool saved = table.SaveTableToFile(targetFile.isEmpty() ? file : targetFile);
    CalcformCommand("DestroyEAN13");
    return saved;
}

bool TFormattedTableCopy::Make(const QString &fileName, int barcodeVariant)
{
    // Cleared first, so that FileName is empty after any failed Make.
    FFileName.clear();
    const QString dataFolder = SettingsFolder();
    if (dataFolder.isEmpty())
        return false;
    // Assigning the new folder destroys the one of an earlier Make together with its copy, so a
    // FileName taken before no longer points to a file.
    FFolder = std::make_unique<QTemporaryDir>(JoinPath(dataFolder, QStringLiteral("print-table-XXXXXX")));
    if (!FFolder->isValid()) {
        WriteErrorLog(QStringLiteral("FormatTableFields: no temporary folder for the print table: ") +
                      FFolder->errorString());
        FFolder.reset();
        return false;
    }
    const QString source = fileName.isEmpty() ? DefaultTableTextFile() : fileName;
    // The copy keeps the source's file name and differs only in its folder.
    const QString copy = FFolder->filePath(QFileInfo(source).fileName());
    if (!FormatTableFieldsFile(source, barcodeVariant, copy)) {
        // Dropping the object also removes the temporary folder from the disk.
        FFolder.reset();
        return false;
    }
    FFileName = copy;
    return true;
}

std::optional<QString> FormatTableFieldsMem(const QString &tableText, int barcodeVariant)
{
    // Returned as a present value, so the caller can tell an empty table from one that failed to
    // load.
    if (tableText.isEmpty())
        return tableText;
    OpenEncoder(barcodeVariant);
    TTableText table;
    try {
        table.LoadTableFromText(tableText);
    } catch (...) {
        return std::nullopt;
    }
    FormatCells(table);
    const QString text = table.GetTableText();
    CalcformCommand("DestroyEAN13");
    return text;
}

bool FormatTableFieldsClipboard(int barcodeVariant)
{
    try {
        QClipboard *clipboard =
            qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
        if (!clipboard)
            return false;
        const QString table = clipboard->text();
        const std::optional<QString> text = FormatTableFieldsMem(table, barcodeVariant);
        if (!text)
            return false;
        // An empty table changes nothing, so whatever else the clipboard holds stays.
        if (!table.isEmpty())
            clipboard->setText(*text);
        return true;
    } catch (...) {
        return false;
    }
}
