// The format editor of the format list.
#include "plugins/calcform/CrFormDB.h"

#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/LocaleFormat.h"
#include "plugins/calcform/CrFormati.h"
#include "plugins/calcform/LibFormFormt.h"
#include "plugins/calcform/ProcsCalcform.h"
#include "plugins/calcform/uovffs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

// Builds the format statement of one column. The user picks the column and types a body, or has
// ChooseSample or ChooseBarcode replace the memo's text; CheckFormat and Statement both read the
// body back from that memo. EditFormatStatement runs the dialog and returns the statement only
// when it was accepted. The example line parses its number with the locale's decimal separator,
// the same one RandomSampleNumber writes, and leaves the part after the arrow empty when either
// the parsing or the formatting gives no value.
QString FormatExampleLine(const QString &body, const QString &numberText)
{
    const std::optional<TCurrency> number = TCurrency::FromText(numberText, LocaleFormat().DecimalSeparator);
    const std::optional<QString> printed = number ? ApplyFormatTemplate(body, *number) : std::nullopt;
    return TxtExample() + QLatin1Char(' ') + numberText + QStringLiteral(" → ") + printed.value_or(QString());
}

QString RandomSampleNumber()
{
    // bounded() leaves out its upper limit, so the parts run from 0 to 99999999 and from 0 to 999.
    // The second part is not padded: 1234 and 50 with a comma as separator give "1234,50", so the
    // samples have one to three decimals.
    QRandomGenerator *random = QRandomGenerator::global();
    return QString::number(random->bounded(100000000)) + LocaleFormat().DecimalSeparator
        + QString::number(random->bounded(1000));
}

TCrFormDB_::TCrFormDB_(QWidget *owner, const QStringList &columns)
    : QDialog(owner)
    , Pfield(new QComboBox(this))
    , LabelEquals(new QLabel(this))
    , mformat(new QPlainTextEdit(this))
    , LabelExample(new QLabel(this))
    , FormatBtn(new QPushButton(this))
    , BarcodeBtn(new QPushButton(this))
    , CheckBtn(new QPushButton(this))
    , ClearBtn(new QPushButton(this))
    , InsertBtn(new QPushButton(this))
    , CloseBtn(new QPushButton(this))
{
    setObjectName("CrFormDB_");
    setWindowTitle(TxtColumnNumberFormatDefinition());
    Pfield->setObjectName("Pfield");
    mformat->setObjectName("mformat");
    LabelExample->setObjectName("LabelExample");
    FormatBtn->setObjectName("FormatBtn");
    BarcodeBtn->setObjectName("BarcodeBtn");
    CheckBtn->setObjectName("CheckBtn");
    ClearBtn->setObjectName("ClearBtn");
    InsertBtn->setObjectName("InsertBtn");
    CloseBtn->setObjectName("CloseBtn");

    SetControlCaption(LabelEquals, "=");
    SetControlCaption(FormatBtn, TxtFormat());
    SetControlCaption(BarcodeBtn, TxtBarcodeOneWord());
    SetControlCaption(CheckBtn, TxtCheck());
    SetControlCaption(ClearBtn, TxtClear());
    SetControlCaption(InsertBtn, TxtInsert());
    SetControlCaption(CloseBtn, TxtClose());
    Pfield->addItems(columns);
    // Without columns there is no current item, and Statement then gets an empty column name.
    Pfield->setCurrentIndex(columns.isEmpty() ? -1 : 0);
    Pfield->setMinimumContentsLength(20);
    // Tab leaves the memo for the next control instead of putting a tab character into the body.
    mformat->setTabChangesFocus(true);
    mformat->setMinimumSize(460, 90);
    // The label shows text made from what the user typed; as plain text, a "<" or "&" in it is not
    // taken for markup.
    LabelExample->setTextFormat(Qt::PlainText);
    for (QPushButton *button : { FormatBtn, BarcodeBtn, CheckBtn, ClearBtn, InsertBtn, CloseBtn })
        button->setAutoDefault(false);

    connect(FormatBtn, &QPushButton::clicked, this, &TCrFormDB_::ChooseSample);
    connect(BarcodeBtn, &QPushButton::clicked, this, &TCrFormDB_::ChooseBarcode);
    connect(CheckBtn, &QPushButton::clicked, this, &TCrFormDB_::CheckFormat);
    connect(ClearBtn, &QPushButton::clicked, mformat, &QPlainTextEdit::clear);
    // Insert only closes the dialog as accepted; the statement is built afterwards in
    // EditFormatStatement.
    connect(InsertBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *field = new QHBoxLayout;
    field->addWidget(Pfield, 1);
    field->addWidget(LabelEquals);
    auto *tools = new QHBoxLayout;
    for (QPushButton *button : { FormatBtn, BarcodeBtn, CheckBtn, ClearBtn })
        tools->addWidget(button);
    tools->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(InsertBtn);
    buttons->addWidget(CloseBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addWidget(mformat, 1);
    layout->addWidget(LabelExample);
    layout->addLayout(tools);
    layout->addLayout(buttons);
    // The column list would otherwise be first in line for the focus; this way typing goes
    // straight into the body.
    mformat->setFocus();
}

QString TCrFormDB_::Statement() const
{
    return ListStatement(Pfield->currentText(), mformat->toPlainText());
}

void TCrFormDB_::ChooseSample()
{
    // A picker closed without OK gives no value and leaves the memo as it was, while a chosen
    // sample replaces the whole body.
    if (const std::optional<QString> sample = ChooseFormatSample(this))
        mformat->setPlainText(*sample);
}

void TCrFormDB_::ChooseBarcode()
{
    // Closed without OK, the dialog gives an empty prefix, which empties the memo too.
    mformat->setPlainText(ChooseEAN13Prefix(this));
}

void TCrFormDB_::CheckFormat()
{
    // Each press draws a new number, so pressing again tries the same body on another value. The
    // memo itself is not changed.
    LabelExample->setText(FormatExampleLine(mformat->toPlainText(), RandomSampleNumber()));
}

std::optional<QString> EditFormatStatement(QWidget *owner, const QStringList &columns)
{
    TCrFormDB_ dialog(owner, columns);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // exec() has only hidden the dialog, so its column list and memo can still be read here.
    return dialog.Statement();
}
