/*
 * Puts a TTemplateAddFlow on screen: the widgets hold no state of their own beyond what ShowFlow
 * copies from the flow. A click goes through Act to a method of the flow, and the list, title and
 * buttons are then drawn again. The other direction is the row the user picks, handed to the flow
 * by the list's signal. FShowing keeps the two directions apart while the list is being refilled.
 */
#include "plugins/office/TemplateAddForm.h"

#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "plugins/office/EditStr.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

QToolButton *ToolButton(const char *name, QStyle::StandardPixmap picture, const QString &hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(QApplication::style()->standardIcon(picture));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setToolTip(hint);
    return button;
}

} // namespace

TTemplateAddForm::TTemplateAddForm(TTemplateAddKind kind, const QString &templateFolder,
                                   const QString &waitingFolder, const char *openButtonName, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , Label1(new QLabel(this))
    , CBNewCNN(new QListWidget(this))
    , SBOpen(ToolButton(openButtonName, QStyle::SP_FileIcon, TxtOpenTemplate(), this))
    , SBDel(ToolButton("SBDel", QStyle::SP_TrashIcon, TxtDeleteTemplate(), this))
    , SBPapka(ToolButton("SBPapka", QStyle::SP_DirOpenIcon, TxtFindOnDiskAndAdd(), this))
    , BitBAdd(new QPushButton(this))
    , BitBClose(new QPushButton(this))
    , FFlow(std::move(kind), templateFolder, waitingFolder)
{
    setObjectName("ImpCen");
    CBNewCNN->setObjectName("CBNewCNN");
    BitBAdd->setObjectName("BitBAdd");
    BitBClose->setObjectName("BitBClose");
    SetControlCaption(Label1, TxtChooseTemplateToAdd());
    SetControlCaption(BitBAdd, TxtAdd());
    SetControlCaption(BitBClose, TxtClose());
    BitBAdd->setDefault(true);

    // The flow's boxes and file dialog open over this dialog and not over its owner.
    FFlow.Owner = this;
    FFlow.EditName = EditString;
    // An added template leaves the list before the check and the editor are offered.
    FFlow.Refilled = [this] { ShowFlow(); };

    auto *tools = new QHBoxLayout;
    tools->addWidget(SBOpen);
    tools->addWidget(SBDel);
    tools->addWidget(SBPapka);
    tools->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBAdd);
    buttons->addWidget(BitBClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(CBNewCNN);
    layout->addLayout(tools);
    layout->addLayout(buttons);
    resize(460, 340);

    // Clearing the list in ShowFlow emits this signal with row -1. Without the guard that would
    // reach Select(-1) and wipe the flow's selection before ShowFlow has read it.
    connect(CBNewCNN, &QListWidget::currentRowChanged, this, [this](int row) {
        if (FShowing)
            return;
        FFlow.Select(row);
        setWindowTitle(FFlow.Caption());
    });
    connect(SBOpen, &QToolButton::clicked, this, [this] { Act(&TTemplateAddFlow::Open); });
    connect(SBDel, &QToolButton::clicked, this, [this] { Act(&TTemplateAddFlow::Delete); });
    connect(SBPapka, &QToolButton::clicked, this, [this] { Act(&TTemplateAddFlow::Fetch); });
    connect(BitBAdd, &QPushButton::clicked, this, [this] { Act(&TTemplateAddFlow::Add); });
    connect(BitBClose, &QPushButton::clicked, this, &QDialog::reject);
    // The flow filled its list while it was constructed, before Refilled was set, so the first
    // showing has to be made here.
    ShowFlow();
    BitBAdd->setFocus();
}

// The action may end without a refill, as Open does or a cancelled question, so the state is shown
// again here in any case. After a refill it has been shown already, and a second pass only repeats
// it.
void TTemplateAddForm::Act(void (TTemplateAddFlow::*action)())
{
    (FFlow.*action)();
    ShowFlow();
}

void TTemplateAddForm::ShowFlow()
{
    FShowing = true;
    CBNewCNN->clear();
    CBNewCNN->addItems(FFlow.Names());
    // The row is set after the names are in, since it must exist to become current; -1 leaves the
    // list without a choice.
    CBNewCNN->setCurrentRow(FFlow.Selected());
    FShowing = false;
    // The row handler was held back above, so the title has to be set here.
    setWindowTitle(FFlow.Caption());
    // SBPapka is left out on purpose of this loop: fetching needs no chosen name and is how an
    // empty list gets its first one. The casts give the braces one common pointer type.
    for (QWidget *button : { static_cast<QWidget *>(BitBAdd), static_cast<QWidget *>(SBOpen),
                             static_cast<QWidget *>(SBDel) })
        button->setEnabled(FFlow.ButtonsEnabled());
}
