/*
 * Asks for passwords in fixed-size modal dialogs and returns the typed text through a service. The
 * service builds a new dialog for each question and writes to the caller's strings only after OK,
 * so a cancelled question leaves them unchanged. It compares nothing: the two entries of a new
 * password go back as typed, and matching them is up to the caller. The one service object is
 * static, so its registered address stays valid while the program runs.
 */
#include "foundation/CrParol.h"

#include "foundation/LibPasswords.h"
#include "foundation/LibTextiStrok.h"

#include <QApplication>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QLineEdit *PasswordEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    // "*" for each character, whatever the style would draw.
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    edit->setMinimumWidth(200);
    return edit;
}

// Lays out the entry rows above "OK" (default) and "Закрыть" (cancel).
void LayOut(QDialog *dialog, QFormLayout *rows, QPushButton *&ok, QPushButton *&close)
{
    // Both pointers are references to the dialog's own members, which have no value until this
    // call sets them.
    ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setDefault(true);
    close = new QPushButton(TxtClose(), dialog);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(dialog);
    layout->addLayout(rows);
    layout->addLayout(buttons);
    // This ties the window to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CentreOnScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame includes the title bar and borders, and move() places the frame's corner, so the
    // two fit together. On a 1920 by 1040 work area at the origin, a 300 by 140 frame goes to 810,
    // 450.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

class TPasswordDialogs : public TPasswordEntryService
{
public:
    bool AskNewPassword(QString *password, QString *repeated) override
    {
        // The active window becomes the parent, which keeps the modal dialog above the window the
        // user is working in.
        TCrParol1_ dialog(QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        *password = dialog.ENewPassword->text();
        *repeated = dialog.ERepPassword->text();
        return true;
    }
    bool AskPassword(QString *password) override
    {
        TCrParol0_ dialog(QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        *password = dialog.ERepPassword->text();
        return true;
    }
};

TPasswordDialogs gPasswordDialogs;

} // namespace

TCrParol1_::TCrParol1_(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(TxtNewPasswordEntry());
    ENewPassword = PasswordEdit(this);
    ERepPassword = PasswordEdit(this);
    auto *rows = new QFormLayout;
    rows->addRow(new QLabel(TxtEnterPassword(), this), ENewPassword);
    rows->addRow(new QLabel(TxtRepeatPassword(), this), ERepPassword);
    LayOut(this, rows, BtnOk, BtnClose);
}

void TCrParol1_::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring waits until the dialog is shown, because it needs the size that the layout has
    // settled.
    CentreOnScreen(this);
}

TCrParol0_::TCrParol0_(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(TxtEnterPassword());
    ERepPassword = PasswordEdit(this);
    auto *rows = new QFormLayout;
    rows->addRow(new QLabel(TxtEnterPassword(), this), ERepPassword);
    LayOut(this, rows, BtnOk, BtnClose);
}

void TCrParol0_::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CentreOnScreen(this);
}

void UsePasswordDialogs()
{
    SetPasswordEntryService(&gPasswordDialogs);
}
