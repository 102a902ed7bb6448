/*
 * Builds the price-list dialog's window and keeps its column check boxes. The constructor creates
 * the fixed controls, and the boxes come later, one AddColumnBox call per column. FNumbers and
 * FBoxes are parallel lists sorted by number, so a place in one is the same place in the other,
 * and CheckedCaptions gets its order from them. The dialog fills no price list itself: OK and
 * Close only end it with accept or reject, and the caller then reads the ticked captions and
 * Editor().
 */
#include "plugins/office/PriceListDialog.h"

#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TPriceListDialog::TPriceListDialog(QWidget *owner)
    : QDialog(owner)
    , ScrollBox1(new QScrollArea(this))
    , ScrollContents(new QWidget)
    , Label1(new QLabel(ScrollContents))
    , SpeedButton1(new QToolButton(this))
    , Label2(new QLabel(this))
    , editor(new QComboBox(this))
    , BitBtn1(new QPushButton(this))
    , OKBtn(new QPushButton(this))
    , CancelBtn(new QPushButton(this))
{
    setWindowTitle(TxtPriceListSetupAndPrint());
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    editor->setObjectName(QStringLiteral("editor"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    SetControlCaption(Label1, TxtPriceListDataChoice());
    Label1->move(8, 4);
    QFont heading = Label1->font();
    heading.setBold(true);
    Label1->setFont(heading);
    // Measured after the font turns bold, since the width sizes the scroll contents here and again
    // in RemoveColumnBoxes.
    Label1->adjustSize();
    ScrollBox1->setWidget(ScrollContents);
    // The contents keep the size set by hand, so every change to the boxes has to resize them too.
    ScrollBox1->setWidgetResizable(false);
    ScrollContents->resize(Label1->width() + 16, 24);

    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    SpeedButton1->setToolTip(TxtChooseAllFields());
    SetControlCaption(Label2, TxtUseEditor());
    // Editor() reads the choice by position, so Excel must stay at index 1.
    editor->addItems({ QStringLiteral("Word"), QStringLiteral("Excel") });
    editor->setCurrentIndex(0);
    SetControlCaption(BitBtn1, TxtEditTemplate());
    SetControlCaption(OKBtn, QStringLiteral("OK"));
    SetControlCaption(CancelBtn, TxtClose());
    OKBtn->setDefault(true);
    // Connected by member pointer: without Q_OBJECT a connection by slot name would not find
    // CheckAll.
    connect(SpeedButton1, &QToolButton::clicked, this, &TPriceListDialog::CheckAll);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        // Looked up at each click, so the handler may be set after construction; with none set the
        // button does nothing.
        if (OnEditTemplate)
            OnEditTemplate(Editor());
    });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(ScrollBox1, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(SpeedButton1);
    side->addStretch();
    top->addLayout(side);
    auto *choice = new QHBoxLayout;
    choice->addWidget(Label2);
    choice->addWidget(editor);
    choice->addStretch();
    choice->addWidget(BitBtn1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(choice);
    layout->addLayout(buttons);
    resize(460, 420);
}

QCheckBox *TPriceListDialog::AddColumnBox(int number, const QString &caption, int top, int width)
{
    auto *box = new QCheckBox(ScrollContents);
    box->setObjectName(QStringLiteral("TCheckBoxVP") + QString::number(number));
    SetControlCaption(box, caption);
    box->setGeometry(8, top, std::max(width, 1), std::max(box->sizeHint().height(), 17));
    // A child added to a window already on screen stays hidden until shown.
    box->show();
    // The place after any equal number: 3 added to 1, 3, 7 goes to index 2, behind the earlier 3.
    const auto place = std::upper_bound(FNumbers.begin(), FNumbers.end(), number) - FNumbers.begin();
    FNumbers.insert(place, number);
    FBoxes.insert(place, box);
    // Only ever grows. A box 300 wide has its right edge at 307, so the contents become at least
    // 316 wide, leaving 8 pixels on either side.
    ScrollContents->resize(std::max(ScrollContents->width(), box->geometry().right() + 9),
                           std::max(ScrollContents->height(), box->geometry().bottom() + 9));
    return box;
}

void TPriceListDialog::RemoveColumnBoxes()
{
    // Deletes the boxes at once, so pointers got from AddColumnBox or ColumnBoxes are dead
    // afterwards.
    qDeleteAll(FBoxes);
    FBoxes.clear();
    FNumbers.clear();
    ScrollContents->resize(Label1->width() + 16, 24);
}

QStringList TPriceListDialog::CheckedCaptions() const
{
    QStringList captions;
    for (const QCheckBox *box : FBoxes) {
        if (box->isChecked())
            captions.append(box->text());
    }
    return captions;
}

void TPriceListDialog::CheckAll()
{
    for (QCheckBox *box : std::as_const(FBoxes))
        box->setChecked(true);
}

TPriceListEditor TPriceListDialog::Editor() const
{
    return editor->currentIndex() == 1 ? TPriceListEditor::Excel : TPriceListEditor::Word;
}
