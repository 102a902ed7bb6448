/*
 * Adapts the one-line text dialog of TdlgEditStr by changing its captions, then runs it modally to
 * obtain a template file name.
 */
#include "plugins/office/InputNF.h"

#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TInputNF_::TInputNF_(QWidget *owner)
    : TdlgEditStr(owner)
{
    setObjectName("InputNF_");
    setWindowTitle(TxtEnterTemplateFileName());
    SetControlCaption(L1, TxtTagFileName());
    SetControlCaption(CancelBtn, TxtByDefault());
}

QString InputTemplateFileName(const QString &proposal, QWidget *owner)
{
    TInputNF_ dialog(owner);
    dialog.E1->setText(proposal);
    if (dialog.exec() != QDialog::Accepted)
        return proposal;
    // Spaces alone trim to nothing and count as no answer, so the proposal comes back.
    const QString typed = dialog.E1->text().trimmed();
    return typed.isEmpty() ? proposal : typed;
}
