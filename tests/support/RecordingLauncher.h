// A desktop launcher for tests: records what would have been opened or started.
#pragma once

#include "platform/DesktopLauncher.h"

#include <QList>
#include <QStringList>

class TRecordingLauncher : public TDesktopLauncher
{
public:
    // Installs itself for its lifetime.
    TRecordingLauncher() { FPrevious = SetDesktopLauncher(this); }
    ~TRecordingLauncher() override { SetDesktopLauncher(FPrevious); }

    bool Answer = true;
    QList<QUrl> Opened;

    // Each start: the program, then its arguments.
    QList<QStringList> Started;

    bool Open(const QUrl &url) override
    {
        Opened.append(url);
        return Answer;
    }
    bool Start(const QString &program, const QStringList &arguments) override
    {
        Started.append(QStringList { program } + arguments);
        return Answer;
    }

private:
    TDesktopLauncher *FPrevious = nullptr;
};
