/*
 * Lets the user pick a source and a target column and runs an operation on the pair, staying open
 * until it succeeds. The base class fills the boxes, checks the choice in accept and calls the
 * virtual RunOperation; the derived class supplies the captions and the operation. SetFolder, if
 * used, must come before OK, because the folder is read when the operation runs.
 */
#include "goods/CrMovField.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "goods/TTabs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFieldPairDialog::TFieldPairDialog(TMyTab *table, QWidget *owner)
    : QDialog(owner)
    , LabelFrom(new QLabel(this))
    , CFielf1(new QComboBox(this))
    , LabelTo(new QLabel(this))
    , CFielf2(new QComboBox(this))
    , OKBtn(new QPushButton(this))
    , CancelBtn(new QPushButton(this))
    , FTable(table)
{
    SetControlCaption(LabelFrom, TxtFieldValues());
    SetControlCaption(OKBtn, "OK");
    SetControlCaption(CancelBtn, TxtCancel());
    if (table) {
        // The caption is only shown; the column name travels as item data, so two columns with the
        // same caption are still told apart.
        for (const QString &column : table->CaptionedColumns()) {
            const QString caption = table->CaptionOfField(column);
            CFielf1->addItem(caption, column);
            CFielf2->addItem(caption, column);
        }
    }
    CFielf1->setCurrentIndex(CFielf1->count() > 0 ? 0 : -1);
    // Starts on the second column so that the boxes differ. With one column the index is 1 - 1 =
    // 0, with none it is 0 - 1 = -1, no selection.
    CFielf2->setCurrentIndex(CFielf2->count() > 1 ? 1 : CFielf2->count() - 1);
    for (QComboBox *box : { CFielf1, CFielf2 }) {
        box->setMaxVisibleItems(15);
        box->setMinimumContentsLength(20);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    LabelFrom->setBuddy(CFielf1);
    LabelTo->setBuddy(CFielf2);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &TFieldPairDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *fields = new QFormLayout;
    fields->addRow(LabelFrom, CFielf1);
    fields->addRow(LabelTo, CFielf2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

QString TFieldPairDialog::SourceField() const
{
    // With nothing selected the data is an invalid variant, which turns into an empty string that
    // accept recognises.
    return CFielf1->currentData().toString();
}

QString TFieldPairDialog::TargetField() const
{
    return CFielf2->currentData().toString();
}

void TFieldPairDialog::accept()
{
    const QString source = SourceField();
    const QString target = TargetField();
    if (source.isEmpty() || target.isEmpty())
        return;
    // Names that differ only in case count as the same column, so "Name" and "NAME" are refused.
    if (source.compare(target, Qt::CaseInsensitive) == 0) {
        ShowChooseDifferentFields(this);
        return;
    }
    // RunOperation is called only while the table exists, so an override may use FTable without
    // testing it. A false result keeps the dialog and its choices on screen.
    if (FTable && RunOperation(source, target))
        QDialog::accept();
}

TMovField_::TMovField_(TMyTab *table, QWidget *owner)
    : TFieldPairDialog(table, owner)
{
    setObjectName("MovField_");
    setWindowTitle(TxtMoveFieldValues());
    SetControlCaption(LabelTo, TxtMovedIntoField());
}

void TMovField_::SetFolder(int folderKey, bool inFolder)
{
    // The key has an effect only with inFolder true. Without a call of SetFolder the whole table
    // is worked on.
    FFolderKey = folderKey;
    FInFolder = inFolder;
}

bool TMovField_::RunOperation(const QString &source, const QString &target)
{
    return FInFolder ? FTable->MoveValuesInFolder(source, target, FFolderKey) : FTable->MoveValues(source, target);
}
