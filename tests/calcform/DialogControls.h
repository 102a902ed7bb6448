// Reaching the controls of a dialog that the code under test (or the loaded module)
// shows, by their object names.
#pragma once

#include "tests/support/ModalDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

template<class T> T *Control(QWidget *dialog, const char *name)
{
    T *control = dialog ? dialog->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(control, nullptr) << name;
    return control;
}

inline void Click(QWidget *dialog, const char *button)
{
    if (auto *control = Control<QAbstractButton>(dialog, button))
        control->click();
}

inline QString MemoText(QWidget *dialog, const char *memo)
{
    auto *control = Control<QPlainTextEdit>(dialog, memo);
    return control ? control->toPlainText() : QString();
}

inline void SetMemoText(QWidget *dialog, const char *memo, const QString &text)
{
    if (auto *control = Control<QPlainTextEdit>(dialog, memo))
        control->setPlainText(text);
}

// What a message box showed; its button is pressed.
struct TShownBox
{
    bool Shown = false;
    QString Caption;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
};

inline void AnswerNextBox(TShownBox &shown, QMessageBox::StandardButton button = QMessageBox::Ok)
{
    OnNextModalDialog([&shown, button](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        ASSERT_NE(box, nullptr) << dialog->windowTitle().toStdString();
        shown = { true, box->windowTitle(), box->text(), box->icon() };
        if (QAbstractButton *pressed = box->button(button))
            pressed->click();
        else
            box->reject();
    });
}

// Closes any modal dialog that opens while it lives, and says whether one did.
class TNoDialogGuard
{
public:
    TNoDialogGuard()
    {
        FTimer.setInterval(0);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                Opened = true;
                if (auto *modal = qobject_cast<QDialog *>(dialog))
                    modal->reject();
            }
        });
        FTimer.start();
    }
    bool Opened = false;

private:
    QTimer FTimer;
};
