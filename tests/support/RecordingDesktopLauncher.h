// A desktop launcher for tests: records every address instead of opening it.
#pragma once

#include "platform/DesktopLauncher.h"

#include <QList>

class TRecordingDesktopLauncher : public TDesktopLauncher
{
public:
    // Installs itself for its lifetime.
    TRecordingDesktopLauncher() { FPrevious = SetDesktopLauncher(this); }
    ~TRecordingDesktopLauncher() override { SetDesktopLauncher(FPrevious); }

    QList<QUrl> Opened;
    bool Answer = true;

    bool Open(const QUrl &url) override
    {
        Opened.append(url);
        return Answer;
    }

private:
    TDesktopLauncher *FPrevious = nullptr;
};
