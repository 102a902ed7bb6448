/*
 * Opens the formulas and formats dialogs on the goods grid's record unless the matching password
 * is set. The formulas callback is a plain function with no object to work on, so the command
 * first stores its grid in a file-level pointer, which ApplyFormulasText reads when the library
 * calls it.
 */
#include "mainwin/OvFormatiFormuli.h"

#include "foundation/LibImportKivo.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibPasswords.h"
#include "foundation/LibTextiStrok.h"
#include "goods/OvDBGrid.h"

namespace {

// Keeps the last command's grid after the dialog has closed, until another formulas command
// replaces it, and becomes null by itself when that grid is destroyed.
QPointer<TOvDBGrid> gFormulasGrid;

} // namespace

void ApplyFormulasText(int32_t, const char *formulas)
{
    // The text belongs to the calling module: the grid keeps a copy of its own.
    const QString copy = QString::fromUtf8(formulas ? formulas : "");
    if (gFormulasGrid)
        gFormulasGrid->SetMyFormuli(copy);
}

TOvDBGrid *FormulasGrid()
{
    return gFormulasGrid;
}

TOvFormatiFormuli::TOvFormatiFormuli(QWidget *ownerForm)
    : TOvCComponent(ownerForm)
{
    setObjectName(QStringLiteral("OvFormatiFormuli1"));
    FFormuli.Hint = TxtFormulasInPriceTags();
    FFormati.Hint = TxtFormatsInPriceTags();
}

TOvFormatiFormuli::~TOvFormatiFormuli() = default;

TOvDBGrid *TOvFormatiFormuli::OvDBGrid() const
{
    return FOvDBGrid;
}

void TOvFormatiFormuli::SetOvDBGrid(TOvDBGrid *grid)
{
    FOvDBGrid = grid;
}

void TOvFormatiFormuli::SetActFormuli(QAction *action)
{
    BindAction(
        action, FFormuli,
        [this](QObject *sender) {
            EditFormulasCommand();
            CallBoundClick(sender, FFormuli);
        },
        this);
}

void TOvFormatiFormuli::SetActFormati(QAction *action)
{
    BindAction(
        action, FFormati,
        [this](QObject *sender) {
            EditFormatsCommand();
            CallBoundClick(sender, FFormati);
        },
        this);
}

void TOvFormatiFormuli::EditFormulasCommand()
{
    // The password is tested before the grid, so the refusal is shown even when no grid is
    // assigned.
    if (HasFormulasPassword()) {
        ShowFormulasLocked(OwnerForm());
        return;
    }
    if (!FOvDBGrid)
        return;
    // Must come before EditFormulas, so that a call of ApplyFormulasText made from inside the
    // dialog already finds this grid.
    gFormulasGrid = FOvDBGrid;
    EditFormulas(FOvDBGrid->GridRecord(), &ApplyFormulasText);
    FOvDBGrid->SetMyFormuli(GetFormulas());
}

void TOvFormatiFormuli::EditFormatsCommand()
{
    if (HasFormatsPassword()) {
        ShowFormatsLocked(OwnerForm());
        return;
    }
    if (FOvDBGrid)
        EditFormats(FOvDBGrid->GridRecord());
}

QString TOvFormatiFormuli::GetFormulas()
{
    return GetFormulasText();
}
