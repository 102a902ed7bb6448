/*
 * Passes changes of the settings on to three parts of the main window. Each part is tested
 * separately, so one that is not assigned or has been destroyed does not keep the others from
 * following.
 */
#include "mainwin/OvLincsMainWindow.h"

#include "goods/OvPapki.h"
#include "mainwin/ControlBar.h"
#include "mainwin/OvEdtPrnCenn.h"

TLincsMainWindow::TLincsMainWindow(QObject *owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("LincsMainWindow1"));
}

TEditPrintCennici *TLincsMainWindow::EditPrintCennici() const
{
    return FEditPrintCennici;
}

void TLincsMainWindow::SetEditPrintCennici(TEditPrintCennici *printing)
{
    FEditPrintCennici = printing;
}

TControlBar *TLincsMainWindow::ControlBarN1() const
{
    return FControlBarN1;
}

void TLincsMainWindow::SetControlBarN1(TControlBar *bar)
{
    FControlBarN1 = bar;
}

TOvPapkiA *TLincsMainWindow::OvPapkiA() const
{
    return FOvPapkiA;
}

void TLincsMainWindow::SetOvPapkiA(TOvPapkiA *tree)
{
    FOvPapkiA = tree;
}

// No values are passed along, so the new settings must be in force before this is called.
void TLincsMainWindow::AfterSettings()
{
    if (FEditPrintCennici)
        FEditPrintCennici->ReloadList();
    if (FOvPapkiA)
        FOvPapkiA->UpdateReadOnly();
}

void TLincsMainWindow::SetBarHints(bool value)
{
    if (FControlBarN1)
        FControlBarN1->SetShowHint(value);
}

bool TLincsMainWindow::BarHints() const
{
    // Without a bar the answer is false, which a caller cannot tell from a bar whose hints are
    // off.
    return FControlBarN1 && FControlBarN1->ShowHint();
}
