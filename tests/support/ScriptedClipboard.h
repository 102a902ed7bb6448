// A clipboard for tests: holds its text or file list in memory, installed for its
// lifetime. Like a real clipboard it holds one of the two: putting one drops the other.
#pragma once

#include "foundation/ClipboardText.h"

class TScriptedClipboard : public TClipboardService
{
public:
    TScriptedClipboard() { FPrevious = SetClipboardService(this); }
    ~TScriptedClipboard() override { SetClipboardService(FPrevious); }

    QString Held;
    QList<QUrl> HeldUrls;
    bool Refuse = false; // SetText and SetUrls fail and keep what is held
    int Writes = 0;

    QString Text() override { return Held; }
    bool SetText(const QString &text) override
    {
        if (Refuse)
            return false;
        Held = text;
        HeldUrls.clear();
        ++Writes;
        return true;
    }
    QList<QUrl> Urls() override { return HeldUrls; }
    bool SetUrls(const QList<QUrl> &urls) override
    {
        if (Refuse)
            return false;
        HeldUrls = urls;
        Held.clear();
        ++Writes;
        return true;
    }

private:
    TClipboardService *FPrevious = nullptr;
};
