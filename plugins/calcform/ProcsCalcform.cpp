// The string commands of the Calcform module.
#include "plugins/calcform/ProcsCalcform.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibPluginProtocol.h"
#include "foundation/LibPluginWindow.h"
#include "foundation/LibSysAllStrings.h"
#include "foundation/LibValuesInString.h"
#include "foundation/ModuleExports.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1251Codec.h"
#include "plugins/calcform/CrForm0DB.h"
#include "plugins/calcform/CrFrmlDB.h"
#include "plugins/calcform/LibFormFormt.h"
#include "plugins/calcform/uovffs.h"

#include <QFile>

namespace {

// Links the names in kCommands to the branches of CalcformInputOutput. A new command needs a value
// here, a row in the table and a case there; without the case it is answered with 0.
enum class TCommand {
    SetFormatsCNN,
    SetFormatsCNNFile,
    GetFormatsCNN,
    GetFieldOfFormat,
    CreateEAN13,
    DestroyEAN13,
    LoadDefaultEAN13,
    SetFormulsCNN,
    GetFormulsCNN,
};

// In the order in which the dispatcher tests them.
const struct
{
    const char *Name;
    TCommand Command;
} kCommands[] = {
    { "SetFormatsCNN", TCommand::SetFormatsCNN },       { "SetFormatsCNNFile", TCommand::SetFormatsCNNFile },
    { "GetFormatsCNN", TCommand::GetFormatsCNN },       { "GetFieldOfFormat", TCommand::GetFieldOfFormat },
    { "CreateEAN13", TCommand::CreateEAN13 },           { "DestroyEAN13", TCommand::DestroyEAN13 },
    { "LoadDefaultEAN13", TCommand::LoadDefaultEAN13 }, { "SetFormulsCNN", TCommand::SetFormulsCNN },
    { "GetFormulsCNN", TCommand::GetFormulsCNN },
};

// The first row that IsPluginCommand accepts wins, so the order of the table counts.
std::optional<TCommand> FindCommand(const char *command)
{
    for (const auto &known : kCommands)
        if (IsPluginCommand(command, known.Name))
            return known.Command;
    return std::nullopt;
}

// A missing key reads as empty text, so the caller cannot tell it from a key given without a
// value.
QString TextParam(const TStringSet &params, QStringView key)
{
    const TFieldStr *field = params.Find(key);
    return field ? field->GetValue() : QString();
}

int IntParam(const TStringSet &params, QStringView key)
{
    const TFieldStr *field = params.Find(key);
    return field ? field->GetValueInt() : 0;
}

// The answer of "GetFormatsCNN" and "GetFormulsCNN": the list and whether it was read.
void ReadListAnswer(TStringSet &answer, const QString &path)
{
    // "Value" is set even when reading fails, and is then empty. Only "result" tells an empty list
    // from an unreadable one.
    const std::optional<QString> list = ReadListFile(path);
    answer.FindOrAdd(QStringLiteral("Value"))->SetValue(list.value_or(QString()));
    answer.FindOrAdd(QStringLiteral("result"))->SetValueBool(list.has_value());
}

intptr_t AddressParam(const TStringSet &params, QStringView key)
{
    const TFieldStr *field = params.Find(key);
    return field ? field->GetValueAddress() : 0;
}

// The grid named by "DBGrid": nullptr for none, and none at all for an address that
// is not a grid record.
std::optional<const TDBGridRecord *> GridParam(const TStringSet &params)
{
    // The result has two layers: a filled optional holding nullptr means no grid was named, which
    // is allowed, while an empty optional means the address was refused. Callers must test the
    // optional, not the pointer.
    const intptr_t address = AddressParam(params, u"DBGrid");
    if (!address)
        return nullptr;
    const auto *grid = reinterpret_cast<const TDBGridRecord *>(address);
    if (!IsDBGridRecord(grid))
        return std::nullopt;
    return grid;
}

// The answer of a list dialog: "result" whether OK saved the list, "Value" the list.
void ListDialogAnswer(TStringSet &answer, const TListOutcome &outcome, bool valueFirst)
{
    // Cancelling gives false here. A failed save would too, but CalcformInputOutput returns before
    // it gets this far.
    const bool saved = outcome.Save == TListSave::Saved;
    if (valueFirst)
        answer.FindOrAdd(QStringLiteral("Value"))->SetValue(outcome.Text);
    answer.FindOrAdd(QStringLiteral("result"))->SetValueBool(saved);
    if (!valueFirst)
        answer.FindOrAdd(QStringLiteral("Value"))->SetValue(outcome.Text);
}

void SetResult(const char **result, QByteArray text)
{
    SetPluginResult(result, std::move(text));
}

} // namespace

// The form kept in the file: every line, the last one included, ends in CR LF. The lines "a" and
// "b" give "a\r\nb\r\n"; no lines give an empty text.
QString ListText(QStringView text)
{
    QString list;
    for (const QString &line : SplitTextLines(text))
        list += line + QLatin1String("\r\n");
    return list;
}

// The same lines with a bare "\n", the line end that Qt's text fields work with.
QString MemoText(QStringView text)
{
    QString memo;
    for (const QString &line : SplitTextLines(text))
        memo += line + QLatin1Char('\n');
    return memo;
}

std::optional<QString> ReadListFile(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll returns what it got so far without reporting a failure, so the error is asked for
    // separately; otherwise half a list could pass for the whole.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return ListText(DecodeCp1251(bytes));
}

// Returns the text as decoded from the bytes written, not the text passed in. A character that
// code page 1251 lacks therefore shows in the answer the way the file holds it.
std::optional<QString> WriteListFile(const QString &path, QStringView text)
{
    const QByteArray bytes = EncodeCp1251(ListText(text));
    if (path.isEmpty() || !WriteFileAtomically(path, bytes, nullptr, 0644))
        return std::nullopt;
    return DecodeCp1251(bytes);
}

// Cancel gives a default outcome and leaves the file alone. A failed write is reported to the user
// here, so the callers need no message of their own.
TListOutcome SaveListOnOk(bool accepted, const QString &path, const QString &memoText)
{
    if (!accepted)
        return {};
    const std::optional<QString> written = WriteListFile(path, memoText);
    if (!written) {
        ShowSaveChangesFailed(PluginOwnerWindow());
        return { TListSave::Failed, QString() };
    }
    return { TListSave::Saved, *written };
}

// Columns are left out by field name but listed by caption, which is the name the statements use.
QStringList GridColumnList(const TDBGridRecord *grid)
{
    QStringList captions;
    if (!IsDBGridRecord(grid))
        return captions;
    const int count = grid->ColumnCount(grid->Context);
    for (int column = 0; column < count; ++column) {
        // Each text is copied at once: the next call through the record replaces it.
        const QString field = QString::fromUtf8(grid->ColumnFieldName(grid->Context, column));
        if (SameTextLatin(field, u"NAME"))
            continue;
        captions.append(QString::fromUtf8(grid->ColumnCaption(grid->Context, column)));
    }
    return captions;
}

// The form that FindFieldFormat takes apart again: caption in angle brackets, ":=", body, ";".
// Caption "Sum" and body "5" give "<Sum> := 5;".
QString ListStatement(const QString &caption, const QString &body)
{
    return QLatin1Char('<') + caption + QLatin1String("> := ") + body + QLatin1Char(';');
}

// Starts a new line only when the text does not already end in one: "a" and "<B> := 1;" give
// "a\n<B> := 1;\n\n\n". The three line ends leave two blank lines before the next statement.
QString AppendStatementLine(const QString &memoText, const QString &statement)
{
    QString text = memoText;
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')) && !text.endsWith(QLatin1Char('\r')))
        text += QLatin1Char('\n');
    return text + statement + QLatin1String("\n\n\n");
}

// Returns 0 for an unknown command, a refused grid address or a failed save, and 1 for a command
// carried out. GetFieldOfFormat is the exception: it returns 0 although it sets the result.
int32_t CalcformInputOutput(const char *command, const char *params, const char **result)
{
    const std::optional<TCommand> found = FindCommand(command);
    if (!found)
        return 0;
    // These two commands need no parameters, so they are served before the text is parsed, and
    // they leave the result as it was.
    switch (*found) {
    case TCommand::CreateEAN13:
        CreateEncoder();
        return 1;
    case TCommand::DestroyEAN13:
        DestroyEncoder();
        return 1;
    default:
        break;
    }

    TStringSet set;
    // The same set later carries the answer, so each branch has to take what it needs from it
    // before calling Clear.
    set.SetTextUtf8(params);
    switch (*found) {
    case TCommand::SetFormatsCNN:
    case TCommand::SetFormatsCNNFile:
    case TCommand::SetFormulsCNN: {
        // Starts as a filled optional holding nullptr, meaning no grid, and not as an empty one.
        std::optional<const TDBGridRecord *> grid = nullptr;
        std::optional<QStringList> fields;
        TListOutcome outcome;
        if (*found == TCommand::SetFormatsCNNFile) {
            // The outside caller has no window to lend.
            SyncPluginWindow(0);
            fields = SplitTextLines(TextParam(set, u"fields"));
            outcome = EditFormatList(nullptr, fields);
        } else {
            grid = GridParam(set);
            // Tests the optional: a request without a grid goes on with nullptr, and only a
            // refused address ends here.
            if (!grid)
                return 0;
            if (*found == TCommand::SetFormatsCNN)
                outcome = EditFormatList(*grid, std::nullopt);
            else
                outcome = EditFormulaList(*grid, reinterpret_cast<TProcFormuli>(AddressParam(set, u"ProcFormuli")));
        }
        // Leaves the result untouched, so the caller has only the return value to go by.
        if (outcome.Save == TListSave::Failed)
            return 0;
        // Removes the request's keys, which would otherwise go back along with the answer.
        set.Clear();
        // The key order depends on the command: "result" comes first for SetFormatsCNNFile,
        // "Value" for the other two.
        ListDialogAnswer(set, outcome, *found != TCommand::SetFormatsCNNFile);
        SetResult(result, set.GetTextUtf8());
        return 1;
    }
    case TCommand::GetFormatsCNN:
        set.Clear();
        // The return value is 1 even when the file cannot be read; the "result" key carries that.
        ReadListAnswer(set, FormatsFile());
        SetResult(result, set.GetTextUtf8());
        return 1;
    case TCommand::GetFormulsCNN:
        set.Clear();
        ReadListAnswer(set, FormulasFile());
        SetResult(result, set.GetTextUtf8());
        return 1;
    case TCommand::GetFieldOfFormat: {
        // Worked out before Clear, because the three parameters are in the set being emptied.
        const QString text =
            FormatFieldValue(TextParam(set, u"formats"), TextParam(set, u"field"), TextParam(set, u"value"));
        set.Clear();
        set.FindOrAdd(QStringLiteral("result"))->SetValue(text);
        SetResult(result, set.GetTextUtf8());
        // Its answer is the result key alone.
        return 0;
    }
    case TCommand::LoadDefaultEAN13:
        // A missing "value" is passed on as 0.
        LoadEncoderVariant(IntParam(set, u"value"));
        SetResult(result, QByteArray());
        return 1;
    default:
        return 0;
    }
}
