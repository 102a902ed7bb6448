// For tests of a module whose call opens a modal dialog of its own and waits for it:
// watches the modal windows while the call runs, answers its message boxes (from
// Answers, else with their first button), hands a file dialog to OnFileDialog and the
// dialog, once it is ready, to OnDialog, which must close it (by default it is closed
// as with its close box).
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

struct TShownBox
{
    QString Caption;
    QString Text;
    QMessageBox::Icon Icon;
};

class TModalWatcher
{
public:
    // The dialog of that object name, once ready says so (always, without one).
    explicit TModalWatcher(const QString &dialogName, std::function<bool(QDialog *)> ready = {})
        : FDialogName(dialogName)
        , FReady(std::move(ready))
    {
        FPoll.setInterval(10);
        QObject::connect(&FPoll, &QTimer::timeout, [this] { Poll(); });
        FPoll.start();
    }

    QList<QMessageBox::StandardButton> Answers;
    QList<TShownBox> Boxes;
    // Runs with each box as it comes, before it is answered.
    std::function<void(QMessageBox *)> OnBox;
    // Runs once the dialog is ready, before OnDialog is called.
    std::function<void(QDialog *)> OnReady;
    std::function<void(QDialog *)> OnDialog;
    std::function<void(QFileDialog *)> OnFileDialog;
    int DialogsSeen = 0;

private:
    void Poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (box == FLastBox)
                return;
            FLastBox = box;
            Boxes.append({ box->windowTitle(), box->text(), box->icon() });
            if (OnBox)
                OnBox(box);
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
        auto *dialog = qobject_cast<QDialog *>(modal);
        if (!dialog || dialog->objectName() != FDialogName || dialog == FLastDialog || (FReady && !FReady(dialog)))
            return;
        FLastDialog = dialog;
        ++DialogsSeen;
        if (OnReady)
            OnReady(dialog);
        // Outside this timer's tick, so that boxes the action brings up are answered.
        QTimer::singleShot(0, dialog, [this, dialog] {
            if (OnDialog)
                OnDialog(dialog);
            else
                dialog->reject();
        });
    }

    QString FDialogName;
    std::function<bool(QDialog *)> FReady;
    QTimer FPoll;
    QPointer<QMessageBox> FLastBox;
    QPointer<QDialog> FLastDialog;
};
