// For tests of code that opens a modal dialog and waits for it: runs an action on the
// dialog once it is open, from inside its event loop.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

// The action gets the dialog that the code under test opens within the next two
// seconds (or waitMs: a window that starts an office first takes longer), and must
// close it.
inline void OnNextModalDialog(std::function<void(QDialog *)> action, int waitMs = 2000)
{
    auto *poll = new QTimer;
    poll->setInterval(5);
    auto polls = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, action, polls, waitMs] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (++*polls == waitMs / 5) {
                poll->stop();
                poll->deleteLater();
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        action(dialog);
    });
    poll->start();
}
