// The string-command protocol of the command plug-ins.
#include "foundation/LibPluginProtocol.h"

#include "foundation/LibPluginWindow.h"

#include <cstring>
#include <vector>

namespace {

// The module's result text, kept until the next call.
QByteArray gResultText;

// Puts the handle in force back when the command ends, however it ends.
class TOwnerRestore
{
public:
    explicit TOwnerRestore(bool active)
        : FActive(active)
        , FHandle(PluginWindowHandle())
    {
    }
    ~TOwnerRestore()
    {
        if (FActive)
            SetPluginWindowHandle(FHandle);
    }

private:
    bool FActive;
    intptr_t FHandle;
};

} // namespace

QStringList HostFieldCaptions(const TMassProc &host)
{
    // Callers pass at least 1024 bytes, zero-terminated by the host.
    constexpr int32_t kCaptionBytes = 1024;
    QStringList captions;
    if (!host.GetFieldName)
        return captions;
    std::vector<char> name(kCaptionBytes, 0);
    for (int32_t index = 1;;) {
        // A host that writes nothing past its last field then leaves an empty caption, which ends
        // the loop; otherwise the old text would be read again without end.
        name[0] = 0;
        host.GetFieldName(&index, name.data(), kCaptionBytes);
        const QString caption = Utf8FromBuffer(name.data(), kCaptionBytes);
        if (caption.isEmpty())
            return captions;
        captions.append(caption);
    }
}

bool IsPluginCommand(const char *command, const char *known)
{
    return QString::fromUtf8(command).toUpper() == QString::fromUtf8(known).toUpper();
}

void SetPluginResult(const char **result, QByteArray text)
{
    // The host gets a pointer into this buffer, not a copy. Passing a temporary's data instead
    // would leave it dangling as soon as the call returned.
    gResultText = std::move(text);
    if (result)
        *result = gResultText.constData();
}

QString TPluginCall::Text(QStringView key) const
{
    const TFieldStr *field = Params.Find(key);
    return field ? field->GetValue() : QString();
}

bool TPluginCall::Flag(QStringView key) const
{
    const TFieldStr *field = Params.Find(key);
    return field && field->GetValueBool();
}

void TPluginCall::Answer(std::initializer_list<std::pair<const char *, QString>> keys)
{
    // The request's values are gone from here on, so a command must read its parameters before
    // answering. Values passed in keys are already separate strings and survive the clearing.
    Params.Clear();
    for (const auto &[name, value] : keys)
        Params.FindOrAdd(QString::fromLatin1(name))->SetValue(value);
    SetPluginResult(Result, Params.GetTextUtf8());
}

int32_t RunPluginCommand(std::span<const TPluginCommand> commands, const char *command, const char *params,
                         const char **result)
{
    // Every name is tested; the names differ, so at most one matches.
    const TPluginCommand *found = nullptr;
    for (const TPluginCommand &known : commands)
        if (IsPluginCommand(command, known.Name))
            found = &known;
    if (!found)
        return 0;
    try {
        TPluginCall call;
        call.Result = result;
        call.Params.SetTextUtf8(params);
        // Only presence is required: a key with an empty value passes. This runs before the host
        // record is read and the window handle changed, so a call refused here leaves both alone.
        for (const char *key : found->TextKeys)
            if (!call.Params.Find(QString::fromLatin1(key)))
                return 0;
        if (found->NeedsHost) {
            const TFieldStr *field = call.Params.Find(u"MassProc");
            const intptr_t address = field ? field->GetValueAddress() : 0;
            if (!address)
                return 0;
            // The host's record lives only while its call runs: copied whole at once.
            std::memcpy(&call.Host, reinterpret_cast<const void *>(address), sizeof(TMassProc));
        }
        // Made before the switch below, because it records the handle at construction. It puts it
        // back when the block is left, after Run has returned or thrown.
        TOwnerRestore restore(found->Owner == TPluginOwner::NoneWhileRunning);
        // None leaves the handle at 0 after the command, while for NoneWhileRunning restore brings
        // the former one back.
        switch (found->Owner) {
        case TPluginOwner::Host:
            break;
        case TPluginOwner::None:
        case TPluginOwner::NoneWhileRunning:
            SetPluginWindowHandle(0);
            break;
        case TPluginOwner::NoneRemembered:
            SyncPluginWindow(0);
            break;
        }
        return found->Run ? found->Run(call) : 0;
    } catch (...) {
        // No exception may cross into the host, so a failing command reports 0, like an unknown
        // one.
        return 0;
    }
}
