// Loads and saves, in a fixed order, the settings of the main window's components and
// the layout of its tool bar area.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QTimer;
class TControlBar;
class TEditPrintCennici;
class TOvEditTable;
class TOvPapkiA;
class TOvTuneConnection;
class TOvTuneForm;

class TLoadSaveTunes : public QObject
{
    Q_OBJECT

public:
    explicit TLoadSaveTunes(QObject *owner = nullptr);

    TEditPrintCennici *EditPrintCennici() const;
    void SetEditPrintCennici(TEditPrintCennici *printing);
    TOvTuneForm *OvTuneForm() const;
    void SetOvTuneForm(TOvTuneForm *keeper);
    TOvPapkiA *OvPapkiA() const;
    void SetOvPapkiA(TOvPapkiA *tree);
    TOvEditTable *OvEditTable() const;
    void SetOvEditTable(TOvEditTable *component);
    TOvTuneConnection *OvTuneConnection() const;
    void SetOvTuneConnection(TOvTuneConnection *keeper);
    TControlBar *ControlBarA() const;
    void SetControlBarA(TControlBar *bar);
    // Assigning the timer stops it and makes its first tick load the tool bar layout.
    QTimer *Timer() const;
    void SetTimer(QTimer *timer);

    std::function<void()> AfterAllLoad;
    std::function<void()> AfterAllSave;

    // Puts the remembered template folder in force.
    void SysLoad();
    // Each component that is assigned, in order; then AfterAllLoad, then StartTimer.
    void AllLoad();
    void AllSave();
    void StartTimer();

    // The tool bar layout: the bar's ".Height", each band's ".Left" and ".Top" under
    // its name, and whether the bar shows hints.
    void LoadBarLayout();
    void SaveBarLayout();

private:
    void TimerTick();

    QPointer<TEditPrintCennici> FEditPrintCennici;
    QPointer<TOvTuneForm> FOvTuneForm;
    QPointer<TOvPapkiA> FOvPapkiA;
    QPointer<TOvTuneConnection> FOvTuneConnection;
    QPointer<TOvEditTable> FOvEditTable;
    QPointer<TControlBar> FControlBarA;
    QPointer<QTimer> FTimer;
};
