/*
 * Asks the user to accept the terms and tells the caller yes or no. AcceptTerms runs the dialog,
 * showEvent fills in the text, and each choice goes through Choose, which prepares the result that
 * the button later hands to done.
 */
#include "setup/showlicSetup.h"

#include "foundation/LibTextiStrok.h"
#include "platform/Cp1251Codec.h"
#include "platform/PathTools.h"

#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

Tshowlic_::Tshowlic_(const QString &sourceFolder, QWidget *parent) : QDialog(parent), FSource(sourceFolder)
{
    setWindowTitle(QStringLiteral("Условия использования программы"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    texls = new QPlainTextEdit(this);
    texls->setReadOnly(true);
    RadioButton1 = new QRadioButton(this);
    RadioButton2 = new QRadioButton(this);
    Label2 = new QLabel(QStringLiteral("я принимаю условия"), this);
    Label3 = new QLabel(QStringLiteral("я не принимаю условия"), this);
    // A QLabel has no clicked signal, so eventFilter catches the mouse on the two captions and
    // makes them work like their radio buttons.
    Label2->installEventFilter(this);
    Label3->installEventFilter(this);
    OKBtn = new QPushButton(QStringLiteral("СТОП"), this);
    // Disabled until Choose runs, so the button cannot close the dialog before a choice is made.
    OKBtn->setEnabled(false);
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { Choose(true); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { Choose(false); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(FResult); });

    auto *layout = new QGridLayout(this);
    layout->addWidget(texls, 0, 0, 1, 4);
    layout->addWidget(RadioButton1, 1, 0);
    layout->addWidget(Label2, 1, 1);
    layout->addWidget(RadioButton2, 2, 0);
    layout->addWidget(Label3, 2, 1);
    layout->addWidget(OKBtn, 1, 3, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    layout->setColumnStretch(2, 1);
    resize(560, 420);
}

void Tshowlic_::showEvent(QShowEvent *event)
{
    QFile file(JoinPath(FSource, QStringLiteral("readme_kivo.txt")));
    texls->setPlainText(file.open(QIODevice::ReadOnly) ? DecodeCp1251(file.readAll()) : QString());
    QDialog::showEvent(event);
}

bool Tshowlic_::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && (watched == Label2 || watched == Label3)) {
        (watched == Label2 ? RadioButton1 : RadioButton2)->setChecked(true);
        // setChecked does not emit clicked, so the connected handlers stay silent and Choose has
        // to be called here.
        Choose(watched == Label2);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tshowlic_::Choose(bool accept)
{
    OKBtn->setText(accept ? TxtSet() : TxtClose());
    FResult = accept ? QDialog::Accepted : QDialog::Rejected;
    OKBtn->setEnabled(true);
}

bool AcceptTerms(QWidget *owner, const QString &sourceFolder)
{
    Tshowlic_ dialog(sourceFolder, owner);
    // Closing the window or pressing Esc gives Rejected even after "accept" was picked, as FResult
    // is passed on only by the button.
    return dialog.exec() == QDialog::Accepted;
}
