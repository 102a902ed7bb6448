// A clipboard for tests: holds what the program put on it and what the test puts there.
#pragma once

#include "platform/Clipboard.h"

class TMemoryClipboard : public TClipboard
{
public:
    // Installs itself for its lifetime.
    TMemoryClipboard() { FPrevious = SetClipboard(this); }
    ~TMemoryClipboard() override { SetClipboard(FPrevious); }

    QString TextValue;
    QList<QUrl> UrlList;

    QString Text() const override { return TextValue; }
    void SetText(const QString &text) override
    {
        TextValue = text;
        UrlList.clear();
    }
    QList<QUrl> Urls() const override { return UrlList; }
    void SetUrls(const QList<QUrl> &urls) override
    {
        UrlList = urls;
        TextValue.clear();
    }

private:
    TClipboard *FPrevious = nullptr;
};
