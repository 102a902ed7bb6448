/*
 * Builds a white window with one formatted text and a default button that rejects the dialog. The
 * flags ask for a title but no close button, so the window is left through its own button or
 * Escape.
 */
#include "foundation/CrHelpH.h"

#include "foundation/Bcompon.h"
#include "foundation/LibTextiStrok.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TCrHelpH_::TCrHelpH_(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(TxtHowToCreateTemplate());
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::white);
    setPalette(colors);

    Text = new TMyStaticText(this);
    Text->SetFormLook(16);
    Text->SetLCaption({ TxtTemplateExplanation() });

    BtnClose = new QPushButton(TxtClose(), this);
    BtnClose->setDefault(true);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnClose);
    auto *layout = new QVBoxLayout(this);
    // The stretch factor gives all spare height to the text, and the button row keeps its own.
    layout->addWidget(Text, 1);
    layout->addLayout(buttons);
    resize(720, 480);
}
