/*
 * Records the file URLs handed to the desktop and accepts message boxes during a call. The URL
 * handler finds Open by its name, so it must remain a slot. The timer works because a modal box
 * runs its own event loop.
 */
#include "tests/support/DesktopOpenings.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QTimer>

TOpenedDocuments::TOpenedDocuments()
{
    QDesktopServices::setUrlHandler("file", this, "Open");
}

TOpenedDocuments::~TOpenedDocuments()
{
    QDesktopServices::unsetUrlHandler("file");
}

void TOpenedDocuments::Open(const QUrl &url)
{
    Opened.append(url);
}

QStringList AnsweringBoxes(const std::function<void()> &call)
{
    QStringList boxes;
    QTimer probe;
    probe.setInterval(20);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxes.append(box->windowTitle() + ": " + box->text());
            box->accept();
        }
    });
    probe.start();
    call();
    return boxes;
}
