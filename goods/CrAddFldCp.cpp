/*
 * Asks for the caption, kind and size of a new column and hands them back in the caller's record;
 * adding the column is left to the caller. ShowAddColumnDialog pairs the captions it shows with
 * the type-table indexes behind them, runs the dialog and turns the chosen list position back into
 * a kind. OK goes through accept, which tests the caption with IsAllowedFieldCaption before the
 * dialog may close.
 */
#include "goods/CrAddFldCp.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

bool IsAllowedFieldCaption(const QString &caption)
{
    for (QChar ch : caption) {
        if (ch == u'<' || ch == u'>' || ch == u';' || ch == u'\t' || ch == u'\r' || ch == u'\n' ||
            ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

TAddFldCp_::TAddFldCp_(const QStringList &typeCaptions, QWidget *owner)
    : QDialog(owner)
    , GroupBox1(new QGroupBox(this))
    , LabelName(new QLabel(GroupBox1))
    , FieldName(new QLineEdit(GroupBox1))
    , LabelType(new QLabel(GroupBox1))
    , CDataType(new QComboBox(GroupBox1))
    , LabelSize(new QLabel(GroupBox1))
    , FieldSize(new QSpinBox(GroupBox1))
    , OKBtn(new QPushButton(this))
    , CancelBtn(new QPushButton(this))
{
    setObjectName("AddFldCp_");
    setWindowTitle(TxtAddFieldToTable());
    SetControlCaption(GroupBox1, u' ' + TxtProperties() + u' ');
    SetControlCaption(LabelName, TxtFieldName());
    SetControlCaption(LabelType, TxtFieldType());
    SetControlCaption(LabelSize, TxtFieldSize());
    SetControlCaption(OKBtn, "OK");
    SetControlCaption(CancelBtn, TxtClose());
    CDataType->addItems(typeCaptions);
    // An empty list leaves the box at index -1, which ShowAddColumnDialog handles like a cancel.
    CDataType->setCurrentIndex(typeCaptions.size() > 1 ? 1 : 0);
    // The same limits that ResizeStringField accepts, so a column can later be resized to whatever
    // size could be chosen here.
    FieldSize->setRange(1, 255);
    FieldSize->setValue(100);
    LabelName->setBuddy(FieldName);
    LabelType->setBuddy(CDataType);
    LabelSize->setBuddy(FieldSize);
    OKBtn->setDefault(true);
    // An empty box sends no textChanged, so the starting state has to be set by hand.
    OKBtn->setEnabled(false);
    connect(FieldName, &QLineEdit::textChanged, this,
            [this](const QString &text) { OKBtn->setEnabled(!text.isEmpty()); });
    connect(OKBtn, &QPushButton::clicked, this, &TAddFldCp_::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *properties = new QFormLayout(GroupBox1);
    properties->addRow(LabelName, FieldName);
    properties->addRow(LabelType, CDataType);
    properties->addRow(LabelSize, FieldSize);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    setMinimumWidth(420);
    FieldName->setFocus();
}

void TAddFldCp_::accept()
{
    // IsAllowedFieldCaption finds nothing to refuse in an empty caption, so that case is stopped
    // here.
    if (FieldName->text().isEmpty())
        return;
    if (!IsAllowedFieldCaption(FieldName->text())) {
        ShowFieldNameForbiddenChars(this);
        FieldName->setFocus();
        return;
    }
    // A size typed but not yet taken (OK pressed with the mouse) counts too.
    FieldSize->interpretText();
    QDialog::accept();
}

bool ShowAddColumnDialog(QWidget *owner, TTypeSizeCaption &column)
{
    // List positions name the offered entries only.
    QList<int> indexes;
    // Must walk the table in the order OfferedCaptions uses: with entries 0, 2 and 3 offered, list
    // position 1 stands for index 2.
    for (const TFieldTypeEntry &entry : FieldTypeTable()) {
        if (entry.Offered)
            indexes.append(entry.Index);
    }
    TAddFldCp_ dialog(OfferedCaptions(), owner);
    const int chosen = dialog.exec() == QDialog::Accepted ? dialog.CDataType->currentIndex() : -1;
    if (chosen < 0 || chosen >= indexes.size()) {
        // Kind and size keep their old values.
        column.Caption.clear();
        return false;
    }
    // This replaces the whole record and leaves its caption empty, so the caption is set
    // afterwards.
    column = InitTypeSizeCaption(indexes.at(chosen), dialog.FieldSize->value());
    column.Caption = dialog.FieldName->text();
    return true;
}
