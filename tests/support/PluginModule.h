// A real plug-in module of the build's bin folder, loaded with dlopen as the main
// library loads it, and its string commands called as the main library calls them.
#pragma once

#include "foundation/LibValuesInString.h"
#include "foundation/ModuleExports.h"

#include <QByteArray>
#include <QString>

#include <dlfcn.h>

#include <initializer_list>
#include <utility>

struct TPluginAnswer
{
    int32_t Code = 0;
    // Whether the module touched the result pointer, and the text it gave.
    bool Answered = false;
    QByteArray Text;

    // The value of a key of the answer's value string; empty when it is missing.
    QString Key(const char *name) const
    {
        TStringSet set;
        set.SetTextUtf8(Text);
        const TFieldStr *field = set.Find(QString::fromLatin1(name));
        return field ? field->GetValue() : QString();
    }
};

class TPluginModule
{
public:
    explicit TPluginModule(const char *file)
    {
        Handle = dlopen((QByteArray(ORNAVIK_BIN_DIR "/") + file).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!Handle)
            return;
        GetVersia = reinterpret_cast<TPluginVersionProc>(dlsym(Handle, "GetVersia"));
        InputOutputStr = reinterpret_cast<TInputOutputStrProc>(dlsym(Handle, "InputOutputStr"));
        SyncApp = reinterpret_cast<TSyncAppProc>(dlsym(Handle, "SyncApp"));
    }
    ~TPluginModule()
    {
        if (Handle)
            dlclose(Handle);
    }
    TPluginModule(const TPluginModule &) = delete;
    TPluginModule &operator=(const TPluginModule &) = delete;

    TPluginAnswer Command(const char *name, std::initializer_list<std::pair<const char *, QString>> keys)
    {
        TStringSet set;
        for (const auto &[key, value] : keys)
            set.FindOrAdd(QString::fromLatin1(key))->SetValue(value);
        static const char untouched[] = "";
        const char *result = untouched;
        TPluginAnswer answer;
        answer.Code = InputOutputStr(name, set.GetTextUtf8().constData(), &result);
        answer.Answered = result != untouched;
        if (answer.Answered && result)
            answer.Text = QByteArray(result);
        return answer;
    }

    // A print command with the keys the main library sends; the firm is "ООО Ромашка".
    TPluginAnswer Print(const char *command, const QString &table, const QString &output, const QString &templateFile)
    {
        return Command(command, { { "tableTxt", table },
                                  { "FilePriceLabels", output },
                                  { "firma", QStringLiteral("ООО Ромашка") },
                                  { "enf", QStringLiteral("0") },
                                  { "LabelTemplate", templateFile } });
    }

    void *Handle = nullptr;
    TPluginVersionProc GetVersia = nullptr;
    TInputOutputStrProc InputOutputStr = nullptr;
    TSyncAppProc SyncApp = nullptr;
};
