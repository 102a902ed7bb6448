// The string commands of the Calcform module.
#include "plugins/calcform/ProcsCalcform.h"

#include "foundation/LibPathsFiles.h"
#include "foundation/LibPluginProtocol.h"
#include "foundation/LibValuesInString.h"
#include "platform/Cp1251Codec.h"
#include "plugins/calcform/LibFormFormt.h"
#include "plugins/calcform/uovffs.h"

#include <QFile>

namespace {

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

std::optional<TCommand> FindCommand(const char *command)
{
    for (const auto &known : kCommands)
        if (IsPluginCommand(command, known.Name))
            return known.Command;
    return std::nullopt;
}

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
    const std::optional<QString> list = ReadListFile(path);
    answer.FindOrAdd(QStringLiteral("Value"))->SetValue(list.value_or(QString()));
    answer.FindOrAdd(QStringLiteral("result"))->SetValueBool(list.has_value());
}

void SetResult(const char **result, QByteArray text)
{
    SetPluginResult(result, std::move(text));
}

} // namespace

std::optional<QString> ReadListFile(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    // Lines end with CR LF, LF or CR alone; the last line gets its CR LF too.
    const QString text = DecodeCp1251(bytes);
    QString list;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
            ++end;
        list += QStringView(text).mid(start, end - start);
        list += QLatin1String("\r\n");
        if (end + 1 < text.size() && text[end] == QLatin1Char('\r') && text[end + 1] == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    return list;
}

int32_t CalcformInputOutput(const char *command, const char *params, const char **result)
{
    const std::optional<TCommand> found = FindCommand(command);
    if (!found)
        return 0;
    switch (*found) {
    case TCommand::CreateEAN13:
        CreateEncoder();
        return 1;
    case TCommand::DestroyEAN13:
        DestroyEncoder();
        return 1;
    case TCommand::SetFormatsCNN:
    case TCommand::SetFormatsCNNFile:
    case TCommand::SetFormulsCNN:
        // The list editors are not part of this module yet.
        return 0;
    default:
        break;
    }

    TStringSet set;
    set.SetTextUtf8(params);
    switch (*found) {
    case TCommand::GetFormatsCNN:
        set.Clear();
        ReadListAnswer(set, FormatsFile());
        SetResult(result, set.GetTextUtf8());
        return 1;
    case TCommand::GetFormulsCNN:
        set.Clear();
        ReadListAnswer(set, FormulasFile());
        SetResult(result, set.GetTextUtf8());
        return 1;
    case TCommand::GetFieldOfFormat: {
        const QString text =
            FormatFieldValue(TextParam(set, u"formats"), TextParam(set, u"field"), TextParam(set, u"value"));
        set.Clear();
        set.FindOrAdd(QStringLiteral("result"))->SetValue(text);
        SetResult(result, set.GetTextUtf8());
        // Its answer is the result key alone.
        return 0;
    }
    case TCommand::LoadDefaultEAN13:
        LoadEncoderVariant(IntParam(set, u"value"));
        SetResult(result, QByteArray());
        return 1;
    default:
        return 0;
    }
}
