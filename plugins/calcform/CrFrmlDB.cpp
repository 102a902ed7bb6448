// The formula list dialog and the recalculation of all rows.
#include "plugins/calcform/CrFrmlDB.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibPluginWindow.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "plugins/calcform/CrFrml_DB.h"
#include "plugins/calcform/CrPRBAR.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// The progress window as the gauge of a recalculation.
class TWindowGauge : public TRecalcGauge
{
public:
    // Only the owner is kept here; the window is made in Open, once the number of rows is known.
    explicit TWindowGauge(QWidget *owner)
        : FOwner(owner)
    {
    }
    void Open(int maximum) override { FWindow = std::make_unique<TCrPRBAR_>(FOwner, maximum); }
    void SetPosition(int position) override
    {
        // A position that comes before Open or after Close is ignored.
        if (FWindow)
            FWindow->SetPosition(position);
    }
    void Close() override { FWindow.reset(); }

private:
    QWidget *FOwner;
    std::unique_ptr<TCrPRBAR_> FWindow;
};

} // namespace

// Hands the formulas to applyFormulas, then walks the grid from its first row and calls EditPost
// on each. The first row that fails ends the walk and makes the result false; the rows before it
// are not taken back. However the walk ends, the gauge is closed, the former row is looked up
// again and the grid is shown. A record that IsDBGridRecord rejects returns true with nothing done
// and the gauge never opened.
bool RecalcGridRows(const TDBGridRecord *grid, TProcFormuli applyFormulas, const QString &formulas,
                    TRecalcGauge &gauge)
{
    if (!IsDBGridRecord(grid))
        return true;
    void *const context = grid->Context;
    // Hidden so that the walk does not show. There is no return between here and the matching
    // SetVisible at the end; a new early return would have to show the grid again.
    grid->SetVisible(context, 0);
    // Taken before First moves the current row, as LocateKey needs it for the way back.
    const int64_t key = grid->CurrentKey(context);
    // Without a callback the rows are still walked and posted.
    if (applyFormulas) {
        // The memo's text as the host would read it from the list, line breaks as CR LF.
        QString text = formulas;
        // The text must come with bare LF, as toPlainText gives it: "a\nb" becomes "a\r\nb", but a
        // CR LF already there would get a second CR.
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        // The UTF-8 buffer is a temporary, so the pointer is good only until this call returns.
        applyFormulas(0, text.toUtf8().constData());
    }
    // The count only sets the gauge's range; the loop itself ends at Eof.
    const int count = grid->RecordCount(context);
    gauge.Open(count);
    bool posted = true;
    int done = 0;
    for (grid->First(context); !grid->Eof(context); grid->Next(context)) {
        if (!grid->EditPost(context)) {
            posted = false;
            break;
        }
        // Counted after the post, so a failure in the third row leaves the gauge at 2.
        gauge.SetPosition(++done);
    }
    gauge.SetPosition(0);
    gauge.Close();
    // The row is restored while the grid is still hidden, so the jump back is not seen.
    grid->LocateKey(context, key);
    grid->SetVisible(context, 1);
    return posted;
}

// The grid record and the callback are kept as pointers, so both must stay valid as long as the
// dialog runs.
TCrFrmlDB_::TCrFrmlDB_(QWidget *owner, const TDBGridRecord *grid, TProcFormuli applyFormulas)
    : QDialog(owner)
    , mformuli(new QPlainTextEdit(this))
    , AddBtn(new QPushButton(this))
    , RecalcBtn(new QPushButton(this))
    , OKBtn(new QPushButton(this))
    , CancelBtn(new QPushButton(this))
    , FGrid(grid)
    , FApplyFormulas(applyFormulas)
{
    setObjectName("CrFrmlDB_");
    setWindowTitle(TxtColumnFormulas());
    mformuli->setObjectName("mformuli");
    AddBtn->setObjectName("AddBtn");
    RecalcBtn->setObjectName("RecalcBtn");
    OKBtn->setObjectName("OKBtn");
    CancelBtn->setObjectName("CancelBtn");
    SetControlCaption(AddBtn, TxtAdd());
    SetControlText(RecalcBtn, TxtRecalculate(), TxtRecalculateAllRows());
    SetControlCaption(OKBtn, "OK");
    SetControlCaption(CancelBtn, TxtClose());
    mformuli->setLineWrapMode(QPlainTextEdit::NoWrap);
    mformuli->setMinimumSize(560, 320);
    for (QPushButton *button : { AddBtn, RecalcBtn, OKBtn, CancelBtn })
        button->setAutoDefault(false);

    connect(AddBtn, &QPushButton::clicked, this, &TCrFrmlDB_::AddStatement);
    connect(RecalcBtn, &QPushButton::clicked, this, &TCrFrmlDB_::RecalcAll);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(AddBtn);
    buttons->addWidget(RecalcBtn);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mformuli, 1);
    layout->addLayout(buttons);
}

void TCrFrmlDB_::AddStatement()
{
    // The columns are read from the grid at each press, not once when the dialog is made.
    const std::optional<QString> statement = EditFormulaStatement(this, GridColumnList(FGrid));
    if (!statement)
        return;
    // Added at the end as typing would, so that undo takes it back.
    const QString text = mformuli->toPlainText();
    mformuli->moveCursor(QTextCursor::End);
    // As in the format list, only the tail that AppendStatementLine adds is inserted, at the end
    // where the cursor was just put.
    mformuli->insertPlainText(AppendStatementLine(text, *statement).mid(text.size()));
}

void TCrFrmlDB_::RecalcAll()
{
    if (!IsDBGridRecord(FGrid))
        return;
    TWindowGauge gauge(this);
    // The memo's present text is used, so formulas can be tried on the grid before the list is
    // saved; this step writes no file.
    const bool posted = RecalcGridRows(FGrid, FApplyFormulas, mformuli->toPlainText(), gauge);
    // Told after the grid is back, so that the user sees where the walk stopped.
    if (!posted)
        ShowRecalcIncomplete(this);
}

TListOutcome EditFormulaList(const TDBGridRecord *grid, TProcFormuli applyFormulas)
{
    TCrFrmlDB_ dialog(PluginOwnerWindow(), grid, applyFormulas);
    const QString path = FormulasFile();
    // When ReadListFile gives no text the memo starts empty.
    dialog.mformuli->setPlainText(MemoText(ReadListFile(path).value_or(QString())));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The text is passed on however the dialog was closed; the flag tells SaveListOnOk which case
    // it is.
    return SaveListOnOk(accepted, path, dialog.mformuli->toPlainText());
}
