/*
 * Builds a small modal dialog with two radio buttons and turns the choice into a text key.
 * AskTemplateKind runs the dialog as a local object; OK and Cancel only set its result, and the
 * choice is read from the buttons after exec returns.
 */
#include "goods/VirorFileExt.h"

#include "foundation/LibSetCaptions.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TVirorFileExt::TVirorFileExt(QWidget *owner)
    : QDialog(owner)
    , RB_MSWord(new QRadioButton(this))
    , RB_MSExcel(new QRadioButton(this))
    , OKBtn(new QPushButton(this))
    , CancelBtn(new QPushButton(this))
{
    setObjectName("VirorFileExt");
    // The form's own captions, the cancel button's as the form has always had it.
    setWindowTitle("Выбор типа ценника");
    SetControlCaption(RB_MSWord, "MS Word");
    SetControlCaption(RB_MSExcel, "MS Excel");
    SetControlCaption(OKBtn, "OK");
    SetControlCaption(CancelBtn, "Закрвть");
    RB_MSWord->setChecked(true);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *group = new QGroupBox(this);
    auto *choices = new QVBoxLayout(group);
    // Adding the radio buttons to the group's layout moves them from the dialog to the group box;
    // sharing one parent is what makes them exclude each other.
    choices->addWidget(RB_MSWord);
    choices->addWidget(RB_MSExcel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    setMinimumWidth(260);
    RB_MSWord->setFocus();
}

QString TVirorFileExt::Kind() const
{
    // Only the Excel button is tested, so "MSWord" is also the answer if neither is checked.
    return RB_MSExcel->isChecked() ? QStringLiteral("MSExcel") : QStringLiteral("MSWord");
}

QString AskTemplateKind(QWidget *owner)
{
    TVirorFileExt dialog(owner);
    return dialog.exec() == QDialog::Accepted ? dialog.Kind() : QString();
}
