// The format list dialog.
#include "plugins/calcform/CrForm0DB.h"

#include "foundation/LibPathsFiles.h"
#include "foundation/LibPluginWindow.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "plugins/calcform/CrFormDB.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Lets the user edit the format list as one text. EditFormatList loads the list file into the
// memo, runs the dialog modally, then hands the memo's text and the way the dialog was closed to
// SaveListOnOk. Within the dialog, AddStatement opens the format editor over FColumns and appends
// the statement it returns.
TCrForm0DB_::TCrForm0DB_(QWidget *owner, const QStringList &columns)
    : QDialog(owner)
    , mformati(new QPlainTextEdit(this))
    , AddBtn(new QPushButton(this))
    , OKBtn(new QPushButton(this))
    , CancelBtn(new QPushButton(this))
    , FColumns(columns)
{
    setObjectName("CrForm0DB_");
    setWindowTitle(TxtTagFieldDataFormats());
    mformati->setObjectName("mformati");
    AddBtn->setObjectName("AddBtn");
    OKBtn->setObjectName("OKBtn");
    CancelBtn->setObjectName("CancelBtn");
    SetControlCaption(AddBtn, TxtAdd());
    SetControlCaption(OKBtn, "OK");
    SetControlCaption(CancelBtn, TxtClose());
    mformati->setLineWrapMode(QPlainTextEdit::NoWrap);
    mformati->setMinimumSize(560, 320);
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could press one
    // the user did not mean.
    for (QPushButton *button : { AddBtn, OKBtn, CancelBtn })
        button->setAutoDefault(false);

    connect(AddBtn, &QPushButton::clicked, this, &TCrForm0DB_::AddStatement);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(AddBtn);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mformati, 1);
    layout->addLayout(buttons);
}

void TCrForm0DB_::AddStatement()
{
    const std::optional<QString> statement = EditFormatStatement(this, FColumns);
    if (!statement)
        return;
    // Added at the end as typing would, so that undo takes it back.
    const QString text = mformati->toPlainText();
    // insertPlainText writes at the cursor and replaces a selection, so the cursor goes to the end
    // first.
    mformati->moveCursor(QTextCursor::End);
    // Only the tail beyond the present text is inserted, which relies on AppendStatementLine
    // returning that text unchanged at the front: with 10 characters in the memo, mid(10) is the
    // new part alone.
    mformati->insertPlainText(AppendStatementLine(text, *statement).mid(text.size()));
}

TListOutcome EditFormatList(const TDBGridRecord *grid, const std::optional<QStringList> &fields)
{
    // With field names given the grid is not touched, so it may be null then.
    TCrForm0DB_ dialog(PluginOwnerWindow(), fields ? *fields : GridColumnList(grid));
    const QString path = FormatsFile();
    dialog.mformati->setPlainText(MemoText(ReadListFile(path).value_or(QString())));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    return SaveListOnOk(accepted, path, dialog.mformati->toPlainText());
}
