// The main window: the tool bar area, the folders tree, the goods grid, the hints pane
// and the status bar over the goods database. It connects the database, wires the
// feature components together, routes a few events between them and runs the closing
// procedure; the commands themselves belong to the components.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QSplitter;
class QTimer;
class QToolButton;
class TASpeedButton;
class TActionManager;
class TCaptionPanel;
class TControlBand;
class TControlBar;
class TEditPrintCennici;
class TOvFindFiltr;
class TOvFormatiFormuli;
class TLincsMainWindow;
class TLoadSaveTunes;
class TOpenedFiles;
class TOrnavikTab;
class TOvAbout;
class TOvHelp;
class TOvDBGrid;
class TOvEditTable;
class TOvImport;
class TOvPapkiA;
class TOvPodskazki;
class TOvPrices;
class TOvTuneDBGrid;
struct TElementDragObject;
class TOvTuneConnection;
class TOvTuneForm;
class TSqlConnection;

class TMainOrnavikKivo_ : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainOrnavikKivo_(QWidget *parent = nullptr);
    ~TMainOrnavikKivo_() override;

    QString AppTitle() const { return FAppTitle; }
    // The command-line parameter, acted on when the window is first shown.
    QString StartParam() const { return FStartParam; }
    void SetStartParam(const QString &param) { FStartParam = param; }

    // Every caption and hint from the text bank.
    void SetTexts();
    // (Re)connects the goods database and opens the first view. When the connection
    // holds unsaved changes it first asks about them as closing does; Cancel (or a save
    // that failed) keeps the connection as it is and answers false.
    bool ConnectDatabase();
    void SaveGridLayout();
    // "Настройки программы": the settings dialog; a changed database location
    // reconnects, and the grid and the folders tree follow the passwords at once.
    void ShowProgramSettings();
    // Saves the grid layout, asks about unsaved changes, closes and backs up the
    // database, then closes the window; Cancel keeps it open (false).
    bool CloseProgram();

    // Goods rows dropped from the grid on a folder of the tree: the dragged row, or
    // every selected row when there are several, go into that folder ("Вне папок": none).
    void MoveRowsToFolder(int key, const TElementDragObject &object);
    // A new row in the grid, before the current one or at the end, as the grid's Insert
    // and Down keys add it: it reaches the database with its first value, and Escape or
    // leaving it takes it away. Ctrl+Delete deletes the current row after asking.
    bool AddGridRow(bool atEnd);

    // The window's action of that name; none when there is no such action.
    QAction *Action(const QString &name) const;
    // The actions that wait for the commands of their components: they carry their
    // names, captions, hints and shortcuts and stay disabled.
    QStringList PendingActionNames() const { return FPendingActions; }

    // The tool bar area and its bands.
    TControlBar *ControlBar1;
    TControlBand *PanelMain, *PanelFormuliFormati, *PanelEditTabl, *PanelBS, *PanelHelp, *PanelFindFiltr, *PanelMetki,
        *PanelEditCennici;
    QToolButton *OvSBPrint, *OvSBCennik, *OvSBPrice, *OvSBImport, *OvSBObnovit, *OvSBVExcel, *SBFormuli, *SBFormati;
    TASpeedButton *ASBCleare, *ASBDeleteAllRows, *SBRoll, *SBSave, *SBFind, *SBFiltr, *ASBMetkiUp, *SBMetkiDown,
        *SBMetkiInvert, *SBMetkiCount, *SBPapkaCennic;
    QToolButton *OvSBHelp, *SBEditCennic;
    QComboBox *ComboBoxEx1;
    TCaptionPanel *Panel1;

    // The work area.
    QSplitter *PanelTabPapPod;
    TOvPapkiA *OvPapkiA;
    TOvDBGrid *OvDBGrid;
    TOvPodskazki *OvPodskazki;
    QLabel *StatusPanel0, *StatusPanel1;

    // Menus.
    QMenu *PopupMenuCNN, *PopupMenu1, *DopPapkiPMenu;
    QAction *NLastOpenFiles, *NClose, *NTuneProg, *NSaveLoadTunes, *NPodskazki, *NOtkritFileOshibok, *NGetPallix;

    // The non-visual components.
    TSqlConnection *OvPADOConnection;
    TOvTuneConnection *OvTuneConnection;
    TOrnavikTab *OrnavikTab;
    TOvTuneDBGrid *OvTuneDBGrid;
    TOvEditTable *OvEditTable;
    TOvImport *OvImport1;
    TEditPrintCennici *EditPrintCennici1;
    TOvFindFiltr *OvFindFiltr1;
    TOvFormatiFormuli *OvFormatiFormuli1;
    TOvPrices *OvPrices1;
    TLincsMainWindow *LincsMainWindow1;
    TLoadSaveTunes *LoadSaveTunes1;
    QTimer *Timer1;
    TOvTuneForm *OvTuneForm;
    TOpenedFiles *OpenedFiles1;
    TOvHelp *OvHelp1;
    TOvAbout *OvAbout1;
    TActionManager *ActionManager1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateActions();
    void CreateComponents();
    void CreateToolBar();
    void CreateWorkArea();
    void CreateMenus();
    void ConnectEvents();

    using TText = QString (*)();
    QAction *AddAction(const QString &name, TText caption, const QKeySequence &shortcut = {}, bool pending = true);
    // A menu entry or button face with texts of its own that runs the action and
    // follows whether it is enabled.
    QAction *Face(QAction *action, TText caption, TText hint = nullptr);
    // Remembers which bank texts SetTexts gives a control.
    void Texts(QObject *control, TText caption, TText hint = nullptr);

    // The grid and the folders tree follow the table password and the confirmation switch.
    void ApplyTableProtection();
    // The box and the error-log line of a goods database that did not open, or opened
    // read-only: the reason in the bank's words, the file, and SQLite's detail in the log.
    void TellDatabaseNotWritable(const QString &file, const QString &reason, const QString &detail, bool openReadOnly);
    // The first showing: connect, load all settings, then act on the parameter.
    void FirstShow();
    void FitPanelsToTree();
    void ActOnStartParam();
    // Ends the program from the show event: only the settings are saved.
    void CloseDirectly();
    // The closing steps before the window goes: false when the user chose to stay.
    bool ReadyToClose();
    // Asks about unsaved changes before the connection is renewed; false on Cancel.
    bool KeepOrEndChanges();
    // What is still being typed into a grid cell or a folder's name goes in, as leaving
    // the editor would do, so that a save, a close or a reconnect keeps it.
    void CommitOpenEditors();
    // The field of the grid's selected column; empty when there is none.
    QString SelectedFieldName() const;
    bool GridKeyPress(QKeyEvent *event);

    QString FAppTitle;
    QString FStartParam;
    bool FShown = false;
    bool FClosing = false;
    bool FEndedAtOnce = false;
    QHash<QString, QAction *> FActions;
    QStringList FPendingActions;
    struct TTextBinding
    {
        QPointer<QObject> Control;
        TText Caption;
        TText Hint;
    };
    QList<TTextBinding> FTexts;
};
