// The real Calcform.so, loaded with dlopen, and its string commands called the way
// the main library calls them.
#pragma once

#include "foundation/ModuleExports.h"

#include <QString>

#include <initializer_list>
#include <utility>

struct TCommandAnswer
{
    int32_t Code = 0;
    // Whether the module touched the result pointer at all, and the text it gave.
    bool Answered = false;
    QByteArray Text;

    // The value of a key of the answer's value string; empty when it is missing.
    QString Key(const char *name) const;
    // The names of the answer's keys, in their order.
    QStringList Keys() const;
};

class TCalcformModule
{
public:
    TCalcformModule();
    ~TCalcformModule();
    TCalcformModule(const TCalcformModule &) = delete;
    TCalcformModule &operator=(const TCalcformModule &) = delete;

    bool Loaded() const { return FHandle != nullptr; }
    TCommandAnswer Command(const char *name, std::initializer_list<std::pair<const char *, QString>> params = {});
    // The raw call, for parameter texts that no value string would give.
    TCommandAnswer RawCommand(const char *name, const char *params);

    TSyncAppProc SyncApp = nullptr;
    TPluginVersionProc GetVersia = nullptr;
    TInputOutputStrProc InputOutputStr = nullptr;

    // "GetFieldOfFormat" for one cell, the whole formats text given.
    QString FormatCell(const QString &formats, const QString &field, const QString &value);
    // A fresh encoder with the tables of the variant.
    void UseEncoderVariant(int variant);

private:
    void *FHandle = nullptr;
};
