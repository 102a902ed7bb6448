/*
 * Moves settings between the store and the main window. AllLoad and AllSave have each assigned
 * component handle its own settings and then call an optional handler. The tool bar layout is
 * handled here: AllSave writes it directly, but loading waits for the first timer tick after
 * AllLoad, when the event loop is running. Its setting names are built from object names, so the
 * bar and its bands need distinct names that stay the same between runs.
 */
#include "mainwin/OvLoadSaveTunes.h"

#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvOldTune.h"
#include "goods/OvPapki.h"
#include "goods/OvTuneConnection.h"
#include "goods/OvTuneForm.h"
#include "mainwin/OvEdtPrnCenn.h"
#include "mainwin/ControlBar.h"
#include "mainwin/OvEditTable.h"

#include <QTimer>

TLoadSaveTunes::TLoadSaveTunes(QObject *owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("LoadSaveTunes1"));
}

TEditPrintCennici *TLoadSaveTunes::EditPrintCennici() const
{
    return FEditPrintCennici;
}

void TLoadSaveTunes::SetEditPrintCennici(TEditPrintCennici *printing)
{
    FEditPrintCennici = printing;
}

TOvTuneForm *TLoadSaveTunes::OvTuneForm() const
{
    return FOvTuneForm;
}

void TLoadSaveTunes::SetOvTuneForm(TOvTuneForm *keeper)
{
    FOvTuneForm = keeper;
}

TOvPapkiA *TLoadSaveTunes::OvPapkiA() const
{
    return FOvPapkiA;
}

void TLoadSaveTunes::SetOvPapkiA(TOvPapkiA *tree)
{
    FOvPapkiA = tree;
}

TOvEditTable *TLoadSaveTunes::OvEditTable() const
{
    return FOvEditTable;
}

void TLoadSaveTunes::SetOvEditTable(TOvEditTable *component)
{
    FOvEditTable = component;
}

TOvTuneConnection *TLoadSaveTunes::OvTuneConnection() const
{
    return FOvTuneConnection;
}

void TLoadSaveTunes::SetOvTuneConnection(TOvTuneConnection *keeper)
{
    FOvTuneConnection = keeper;
}

TControlBar *TLoadSaveTunes::ControlBarA() const
{
    return FControlBarA;
}

void TLoadSaveTunes::SetControlBarA(TControlBar *bar)
{
    FControlBarA = bar;
}

QTimer *TLoadSaveTunes::Timer() const
{
    return FTimer;
}

void TLoadSaveTunes::SetTimer(QTimer *timer)
{
    // Cuts the old timer off from this object, without stopping or deleting it. Otherwise a
    // replaced timer would still load the layout, and assigning the same one twice would connect
    // it twice.
    if (FTimer)
        disconnect(FTimer, nullptr, this, nullptr);
    FTimer = timer;
    if (!timer)
        return;
    // A timer handed over while running must not tick before AllLoad starts it.
    timer->stop();
    connect(timer, &QTimer::timeout, this, &TLoadSaveTunes::TimerTick);
}

// Touches no component, so it can run before the components are assigned.
void TLoadSaveTunes::SysLoad()
{
    SetTemplateFolderChoice(ReadSettingStr(TxtPriceTagFolderLocation()), ReadSettingBool(TxtChoosePriceTagDirectory()));
}

void TLoadSaveTunes::AllLoad()
{
    if (FEditPrintCennici)
        FEditPrintCennici->LoadTunes();
    if (FOvTuneForm)
        FOvTuneForm->LoadTunes();
    if (FOvPapkiA)
        FOvPapkiA->LoadTunes();
    if (FOvTuneConnection)
        FOvTuneConnection->LoadTunes();
    if (FOvEditTable)
        FOvEditTable->LoadTunes();
    if (AfterAllLoad)
        AfterAllLoad();
    // Comes last, so the layout is placed after the components and the handler have done their
    // part. With no timer assigned, AllLoad leaves the layout as it is.
    StartTimer();
}

void TLoadSaveTunes::AllSave()
{
    if (FEditPrintCennici)
        FEditPrintCennici->SaveTunes();
    if (FOvTuneForm)
        FOvTuneForm->SaveTunes();
    if (FOvPapkiA)
        FOvPapkiA->SaveTunes();
    if (FOvTuneConnection)
        FOvTuneConnection->SaveTunes();
    SaveBarLayout();
    if (FOvEditTable)
        FOvEditTable->SaveTunes();
    if (AfterAllSave)
        AfterAllSave();
}

void TLoadSaveTunes::StartTimer()
{
    if (FTimer)
        FTimer->start();
}

void TLoadSaveTunes::TimerTick()
{
    // Makes a repeating timer act once per start; the next AllLoad starts it again.
    if (FTimer)
        FTimer->stop();
    LoadBarLayout();
}

void TLoadSaveTunes::LoadBarLayout()
{
    TControlBar *bar = FControlBarA;
    if (!bar)
        return;
    // Automatic sizing stays off while the height and the bands are set, so the bar does not
    // resize itself between the moves, and is turned on again at the end.
    bar->SetAutoSize(false);
    bar->SetBarHeight(ReadSettingIntDef(bar->objectName() + QStringLiteral(".Height"), 0));
    // The setting holds the opposite of the bar's state: true means hints are off. SaveBarLayout
    // inverts it in the same way.
    bar->SetShowHint(!ReadSettingBool(TxtDisablePopupHints()));
    const QList<QWidget *> bands = bar->Bands();
    // A band found where it belongs stays where it stands while others move.
    bar->KeepPositions();
    // Moving one band can push others aside, so the passes go on while one moved a band,
    // at most once per band.
    bool moved = true;
    for (int pass = 0; pass < bands.size() && moved; ++pass) {
        moved = false;
        for (QWidget *band : bands) {
            const QString left = band->objectName() + QStringLiteral(".Left");
            const QString top = band->objectName() + QStringLiteral(".Top");
            // Both coordinates are needed; a band with only one of them stored is treated like a
            // band with none and goes to the corner.
            if (SettingExists(left) && SettingExists(top)) {
                const QPoint stored(ReadSettingInt(left), ReadSettingInt(top));
                // Only a real difference counts as a move. When three bands all stand at their
                // stored points, the first pass moves nothing and the other two are skipped.
                if (band->pos() != stored) {
                    bar->MoveBand(band, stored);
                    moved = true;
                }
            } else {
                bar->MoveBand(band, QPoint(0, 0));
                moved = false;
            }
        }
    }
    bar->KeepPositions();
    bar->SetAutoSize(true);
    bar->update();
}

void TLoadSaveTunes::SaveBarLayout()
{
    TControlBar *bar = FControlBarA;
    if (!bar)
        return;
    WriteSettingInt(bar->objectName() + QStringLiteral(".Height"), bar->height());
    WriteSettingBool(TxtDisablePopupHints(), !bar->ShowHint());
    // x and y are relative to the band's parent, the same coordinates that LoadBarLayout compares
    // through pos.
    for (QWidget *band : bar->Bands()) {
        WriteSettingInt(band->objectName() + QStringLiteral(".Left"), band->x());
        WriteSettingInt(band->objectName() + QStringLiteral(".Top"), band->y());
    }
}
