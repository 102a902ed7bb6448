/*
 * Loads the built module, finds its three entry points and runs its string commands for the tests.
 * A command's parameters are packed into one value string, passed through the raw call, and the
 * answer is copied out and parsed again whenever a key is asked for. The handle and the entry
 * points are set once in the constructor; when loading fails they stay null, and a command then
 * gives an empty, unanswered result instead of a crash.
 */
#include "tests/calcform/CalcformModule.h"

#include "foundation/LibValuesInString.h"

#include <QStringList>

#include <dlfcn.h>

namespace {

// Known by its address and not by its text, so an answer that happens to read the same still
// counts as an answer.
const char kUntouched[] = "untouched";

} // namespace

QString TCommandAnswer::Key(const char *name) const
{
    TStringSet set;
    set.SetTextUtf8(Text);
    const TFieldStr *field = set.Find(QString::fromLatin1(name));
    return field ? field->GetValue() : QString();
}

QStringList TCommandAnswer::Keys() const
{
    TStringSet set;
    set.SetTextUtf8(Text);
    QStringList names;
    for (int i = 0; i < set.Count(); ++i)
        names.append(set.Field(i)->Name());
    return names;
}

TCalcformModule::TCalcformModule()
{
    // RTLD_NOW resolves the module's functions while it loads, so a missing one fails here and not
    // in the middle of a test.
    FHandle = dlopen(ORNAVIK_BIN_DIR "/Calcform.so", RTLD_NOW | RTLD_LOCAL);
    if (!FHandle)
        return;
    SyncApp = reinterpret_cast<TSyncAppProc>(dlsym(FHandle, "SyncApp"));
    GetVersia = reinterpret_cast<TPluginVersionProc>(dlsym(FHandle, "GetVersia"));
    InputOutputStr = reinterpret_cast<TInputOutputStrProc>(dlsym(FHandle, "InputOutputStr"));
}

TCalcformModule::~TCalcformModule()
{
    if (FHandle)
        dlclose(FHandle);
}

TCommandAnswer TCalcformModule::RawCommand(const char *name, const char *params)
{
    TCommandAnswer answer;
    if (!InputOutputStr)
        return answer;
    const char *result = kUntouched;
    answer.Code = InputOutputStr(name, params, &result);
    // A null put there by the module also counts as answered, with the text left empty.
    answer.Answered = result != kUntouched;
    if (answer.Answered && result)
        answer.Text = QByteArray(result);
    return answer;
}

TCommandAnswer TCalcformModule::Command(const char *name,
                                        std::initializer_list<std::pair<const char *, QString>> params)
{
    TStringSet set;
    for (const auto &[key, value] : params)
        set.FindOrAdd(QString::fromLatin1(key))->SetValue(value);
    // The temporary byte array lives until the whole call has returned, so the pointer stays valid
    // for the module during the command.
    return RawCommand(name, set.GetTextUtf8().constData());
}

QString TCalcformModule::FormatCell(const QString &formats, const QString &field, const QString &value)
{
    return Command("GetFieldOfFormat", { { "value", value }, { "field", field }, { "formats", formats } })
        .Key("result");
}

void TCalcformModule::UseEncoderVariant(int variant)
{
    Command("CreateEAN13");
    Command("LoadDefaultEAN13", { { "value", QString::number(variant) } });
}
