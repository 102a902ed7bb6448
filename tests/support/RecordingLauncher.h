// A desktop launcher for tests: records what would have been opened.
#pragma once

#include "platform/DesktopLauncher.h"

#include <QList>

class TRecordingLauncher : public TDesktopLauncher
{
public:
    // Installs itself for its lifetime.
    TRecordingLauncher() { FPrevious = SetDesktopLauncher(this); }
    ~TRecordingLauncher() override { SetDesktopLauncher(FPrevious); }

    bool Answer = true;
    QList<QUrl> Opened;

    bool Open(const QUrl &url) override
    {
        Opened.append(url);
        return Answer;
    }

private:
    TDesktopLauncher *FPrevious = nullptr;
};
