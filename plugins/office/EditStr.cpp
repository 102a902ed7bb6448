/*
 * Builds a fixed-size dialog around one line edit and runs it modally; the buttons end in accept
 * or reject, and EditString turns that outcome into 1 or 2 and copies the box back into the
 * caller's text.
 */
#include "plugins/office/EditStr.h"

#include "foundation/LibPluginWindow.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

TdlgEditStr::TdlgEditStr(QWidget *owner)
    // A dialog border: a caption and a close box, no other buttons.
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , E1(new QLineEdit(this))
    , L1(new QLabel(this))
    , OKBtn(new QPushButton(this))
    , CancelBtn(new QPushButton(this))
{
    setObjectName("dlgEditStr");
    setFixedSize(363, 135);
    setWindowTitle(TxtStringEditor());
    L1->setGeometry(13, 8, 337, 16);
    E1->setGeometry(13, 32, 337, 24);
    OKBtn->setGeometry(187, 92, 75, 27);
    CancelBtn->setGeometry(275, 92, 75, 27);
    SetControlCaption(OKBtn, "OK");
    SetControlCaption(CancelBtn, TxtClose());
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    E1->setFocus();
}

void TdlgEditStr::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the screen, not on the owner.
    if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        // frameGeometry counts the title bar and borders, and move() places the frame's corner, so
        // the whole window is centred.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    E1->setFocus();
}

int EditString(QString &text, const QString &prompt)
{
    TdlgEditStr dialog(PluginOwnerWindow());
    dialog.setWindowTitle(prompt);
    dialog.E1->setText(text);
    const int result = dialog.exec() == QDialog::Accepted ? 1 : 2;
    // Read before the dialog goes out of scope and whatever the result: a caller that wants its
    // earlier text back on 2 must keep a copy.
    text = dialog.E1->text();
    return result;
}
