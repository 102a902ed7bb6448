// What the two import dialogs do alike as windows: they first show only their top bar
// ("Параметры загрузки", "Загрузить"), maximizing them shows their panels, restoring
// them hides the panels again, a settings-driven silent call loads without showing
// them, and their timers lay them out (100 ms) and apply the saved settings (300 ms).
#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTimer;
class TCaptionPanel;

class TImportForm : public QDialog
{
    Q_OBJECT

public:
    // The file of the call, the file it replaced when a settings-driven call found the
    // saved one missing (else empty), whether the call is settings-driven and its mode
    // (1 silent, 0 with the dialog).
    void SetSource(const QString &file, const QString &previousFile, bool tuned, int mode);
    // Runs the call: a silent call with saved settings loads without showing the
    // dialog (only the progress window shows); every other call shows it modally.
    void Run();
    // Reads the source and the saved settings; the first showing runs it.
    virtual void FormShow() = 0;

    TCaptionPanel *PanelTop;
    QPushButton *ParametersButton;
    QPushButton *LoadButton;
    QPushButton *Button3;
    // The panels under the top bar, for the dialog to fill.
    QWidget *PanelBody;
    QTimer *Timer1;
    QTimer *Timer2;

protected:
    // name: the form's; the two buttons' names and the load button's hint as the form has them.
    TImportForm(QWidget *owner, const QString &name, const QString &caption, const QString &parametersName,
                const QString &loadName);
    // Loads with the saved settings without showing the window; false when there are none.
    virtual bool LoadSilently() = 0;
    void ToggleMaximized();
    // After the body is built: only the top bar shows.
    void ShowTopBarOnly();

    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

    QString FFile;
    QString FPreviousFile;
    bool FTuned = false;
    int FMode = 0;
    bool FShown = false;

private:
    void SetCollapsed(bool collapsed);
};
