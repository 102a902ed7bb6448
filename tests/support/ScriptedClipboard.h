// A clipboard for tests: holds its text in memory, installed for its lifetime.
#pragma once

#include "foundation/ClipboardText.h"

class TScriptedClipboard : public TClipboardService
{
public:
    TScriptedClipboard() { FPrevious = SetClipboardService(this); }
    ~TScriptedClipboard() override { SetClipboardService(FPrevious); }

    QString Held;
    bool Refuse = false; // SetText fails and keeps what is held
    int Writes = 0;

    QString Text() override { return Held; }
    bool SetText(const QString &text) override
    {
        if (Refuse)
            return false;
        Held = text;
        ++Writes;
        return true;
    }

private:
    TClipboardService *FPrevious = nullptr;
};
