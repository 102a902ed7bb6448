/*
 * Edits the display format of one column and, for a currency column, a money flag beside it.
 * ShowFormatDialog builds the dialog, loads it through SetValues, runs it and copies the results
 * out only after OK. The format is free text with a list to choose from, so nothing here checks
 * it. Ticking the money box empties the format, and unticking brings back the list entry still
 * selected.
 */
#include "goods/CrOvSetFrmt.h"

#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "goods/DisplayFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QStringList FormatChoices(TFormatKind kind, const QStringList &formatsInUse)
{
    if (kind == TFormatKind::Other)
        return {};
    QStringList choices;
    // Duplicates are dropped only among the formats in use. Given "0.0", "", "0.0" the list starts
    // with a single "0.0"; the standard formats follow unchecked, so one of them can repeat a
    // format in use.
    for (const QString &format : formatsInUse) {
        if (!format.isEmpty() && !choices.contains(format))
            choices.append(format);
    }
    choices += kind == TFormatKind::Currency ? NumberFormatList() : DateFormatList();
    return choices;
}

TOvSetFrmt_::TOvSetFrmt_(QWidget *owner, const QString &fieldName, TFormatKind kind, const QStringList &formatsInUse)
    : QDialog(owner)
    , LabelCol(new QLabel(this))
    , Lstolb(new QLabel(this))
    , LabelFormat(new QLabel(this))
    , CFormat(new QComboBox(this))
    , ChCurrency(new QCheckBox(this))
    , OKBtn(new QPushButton(this))
    , CancelBtn(new QPushButton(this))
    , FFieldName(fieldName)
    , FKind(kind)
{
    setObjectName("OvSetFrmt_");
    setWindowTitle(TxtSetColumnFormat());
    SetControlCaption(LabelCol, TxtColumn());
    SetControlCaption(LabelFormat, TxtFormat());
    SetControlCaption(ChCurrency, TxtFieldTypeMoney());
    SetControlCaption(OKBtn, "OK");
    SetControlCaption(CancelBtn, TxtClose());

    QFont bold = Lstolb->font();
    bold.setBold(true);
    Lstolb->setFont(bold);
    Lstolb->setTextFormat(Qt::PlainText);
    CFormat->setEditable(true);
    CFormat->setInsertPolicy(QComboBox::NoInsert);
    CFormat->setMinimumContentsLength(24);
    CFormat->addItems(FormatChoices(kind, formatsInUse));
    // Filling the box selects its first entry; this undoes that, so no format is suggested before
    // SetValues.
    CFormat->setCurrentIndex(-1);
    LabelFormat->setBuddy(CFormat);
    ChCurrency->setEnabled(kind == TFormatKind::Currency);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ChCurrency, &QCheckBox::toggled, this, &TOvSetFrmt_::MoneyToggled);

    auto *fields = new QGridLayout;
    fields->addWidget(LabelCol, 0, 0);
    fields->addWidget(Lstolb, 0, 1);
    fields->addWidget(LabelFormat, 1, 0);
    fields->addWidget(CFormat, 1, 1);
    fields->addWidget(ChCurrency, 2, 1);
    fields->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);
    CFormat->setFocus();
}

void TOvSetFrmt_::SetValues(const QString &caption, const QString &format, bool money)
{
    Lstolb->setText(caption);
    // Index first, text second: setting the index overwrites the edit text. A format missing from
    // the list gives -1, and setEditText still shows it.
    CFormat->setCurrentIndex(CFormat->findText(format, Qt::MatchExactly | Qt::MatchCaseSensitive));
    CFormat->setEditText(format);
    // Without the blocker a change of the tick would run MoneyToggled and wipe the format just
    // set.
    const QSignalBlocker blocker(ChCurrency);
    // The flag is dropped for other kinds, whose box is disabled, so Money returns false for them.
    ChCurrency->setChecked(FKind == TFormatKind::Currency && money);
}

QString TOvSetFrmt_::Format() const
{
    return CFormat->currentText();
}

bool TOvSetFrmt_::Money() const
{
    return ChCurrency->isChecked();
}

void TOvSetFrmt_::MoneyToggled(bool money)
{
    // Setting the edit text leaves the selected index alone, which is what makes the way back
    // possible. With entry "0.00" selected, ticking empties the text and unticking restores
    // "0.00"; a typed format with no entry selected is not restored.
    const int selected = CFormat->currentIndex();
    CFormat->setEditText(money || selected < 0 ? QString() : CFormat->itemText(selected));
}

bool ShowFormatDialog(QWidget *owner, const QString &fieldName, TFormatKind kind, bool &money, QString &format,
                      const QString &caption, const QStringList &formatsInUse)
{
    // The references money and format are written only after OK, so a cancelled dialog leaves the
    // caller's values as they were.
    TOvSetFrmt_ dialog(owner, fieldName, kind, formatsInUse);
    dialog.SetValues(caption, format, money);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    format = dialog.Format();
    money = dialog.Money();
    return true;
}
