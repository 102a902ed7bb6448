// What the settings dialog reaches of the main window: the template box, the tool bar
// area and the folders tree, which follow a change of the settings at once.
#pragma once

#include <QObject>
#include <QPointer>

class TControlBar;
class TEditPrintCennici;
class TOvPapkiA;

class TLincsMainWindow : public QObject
{
    Q_OBJECT

public:
    explicit TLincsMainWindow(QObject *owner = nullptr);

    TEditPrintCennici *EditPrintCennici() const;
    void SetEditPrintCennici(TEditPrintCennici *printing);
    TControlBar *ControlBarN1() const;
    void SetControlBarN1(TControlBar *bar);
    TOvPapkiA *OvPapkiA() const;
    void SetOvPapkiA(TOvPapkiA *tree);

    // The template list is read again and the folders tree follows its password.
    void AfterSettings();
    // The tool bar area shows hints exactly when value is true.
    void SetBarHints(bool value);
    bool BarHints() const;

private:
    QPointer<TEditPrintCennici> FEditPrintCennici;
    QPointer<TControlBar> FControlBarN1;
    QPointer<TOvPapkiA> FOvPapkiA;
};
