// Watches the modal windows of an import module while a call into it runs, for the
// tests that load the real modules: answers their message boxes, hands on their file
// dialogs and hands their import dialog to the test once its saved settings are applied.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>

struct TShownBox
{
    QString Caption;
    QString Text;
    QMessageBox::Icon Icon;
};

// Watches the modal windows of the module while a call runs: answers message boxes
// (from Answers, else with their first button), hands a file dialog to OnFileDialog
// and the import dialog, once its saved settings are applied, to OnDialog, which must
// close it (by default it is closed as with its close box).
class TModalWatcher
{
public:
    TModalWatcher()
    {
        FPoll.setInterval(10);
        QObject::connect(&FPoll, &QTimer::timeout, [this] { Poll(); });
        FPoll.start();
    }

    QList<QMessageBox::StandardButton> Answers;
    QList<TShownBox> Boxes;
    std::function<void(QDialog *)> OnDialog;
    std::function<void(QFileDialog *)> OnFileDialog;
    int DialogsSeen = 0;
    bool WasMaximized = false;

private:
    void Poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (box == FLastBox)
                return;
            FLastBox = box;
            Boxes.append({ box->windowTitle(), box->text(), box->icon() });
            QAbstractButton *button = Answers.isEmpty() ? box->buttons().value(0) : box->button(Answers.takeFirst());
            QTimer::singleShot(0, button, &QAbstractButton::click);
            return;
        }
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            if (OnFileDialog)
                OnFileDialog(files);
            else
                files->reject();
            return;
        }
        // The import dialogs of both modules.
        auto *dialog = qobject_cast<QDialog *>(modal);
        if (!dialog || (dialog->objectName() != "ImpTXT_" && dialog->objectName() != "ImpDB_") || dialog == FLastDialog)
            return;
        auto *timer2 = dialog->findChild<QTimer *>("Timer2");
        if (timer2 && timer2->isActive())
            return;
        FLastDialog = dialog;
        ++DialogsSeen;
        WasMaximized = dialog->isMaximized();
        // Outside this timer's tick, so that boxes the action brings up are answered.
        QTimer::singleShot(0, dialog, [this, dialog] {
            if (OnDialog)
                OnDialog(dialog);
            // A test that failed half-way has not closed it: fail, do not hang.
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    QTimer FPoll;
    QPointer<QMessageBox> FLastBox;
    QPointer<QDialog> FLastDialog;
};

