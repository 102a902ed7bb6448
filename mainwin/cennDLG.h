// The template manager: a modal window over the active template folder in which the
// user chooses a price-tag template, creates, copies, edits, checks, opens, renames,
// deletes or prints with one, opens the page of ready-made forms and adds templates
// through the plug-ins. Edits, checks, prints and adds go through the printing
// component that opened it.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTimer;
class QToolButton;
class TDDShellListView;
class TEditPrintCennici;
class TOvHelp;
class TOvTuneForm;
class TOvTuneShellListView;
class TShellListView;

// What the manager opens with the desktop: documents and pictures, never a script, a
// desktop entry or a file without extension.
QStringList OpenableDocumentExtensions();

class TcennDLG_ : public QDialog
{
    Q_OBJECT

public:
    explicit TcennDLG_(QWidget *owner = nullptr);
    ~TcennDLG_() override;

    // The printing component, the template folder and the template (in: the current
    // one, out: the chosen one), as ShowTemplateManager sets them.
    TEditPrintCennici *Cennici() const;
    void SetCennici(TEditPrintCennici *cennici);
    QString Folder() const { return FFolder; }
    void SetFolder(const QString &folder) { FFolder = folder; }
    QString Template() const { return FTemplate; }
    void SetTemplate(const QString &name) { FTemplate = name; }

    // Where the sought item stands.
    struct TItemPosition
    {
        bool Found = false;
        int X = 0;
        int Y = 0;
        int Index = -1;
    };
    // The item of exactly that name (letter case ignored) when there is one; else the
    // last item named so without extension or with a template extension.
    TItemPosition FindTemplateItem(const QString &name) const;

    // The commands; each that needs an item says "Не выбран файл!" without one.
    void ChooseSelected();
    void EditSelected();
    void CheckSelected();
    void PrintSelected();
    void OpenSelected();
    void RenameSelected();
    void DeleteSelected();
    void CopySelected();
    // extension: ".DOC", ".DOCX", ".XLS" or ".XLSX"; empty takes the selected template's.
    void NewTemplate(const QString &extension, bool useSelectedName = false);
    void OpenFormsPage();
    void AddTemplates();
    void SetListViewStyle(int style);
    void ToggleFiltered();
    // The two pop-up menus with their entries enabled and checked for the moment.
    void PreparePopupMenu();
    void PreparePopupVid();

    // Selects the item and scrolls it into view when the timer ticks.
    void BringIntoView(int index);

    QToolButton *SBVibrat, *SBRedakt, *SBInternet, *SBDobavit, *SBProverit, *SBVid;
    TShellListView *ShellListView1;
    QStatusBar *StatusBar1;
    QMenu *PopupMenu1;
    QAction *NChoose, *NCopy, *NEdit, *NCheck, *NOpen, *NRename, *NPrint, *NDelete;
    QMenu *NNewTemplate;
    QAction *NUseSelectedName, *NNewDoc, *NNewDocx, *NNewXls, *NNewXlsx;
    QMenu *PopupVid;
    QAction *NLargeIcons, *NSmallIcons, *NList, *NReport, *NShowAll;
    QTimer *TimerVisible;
    TOvTuneForm *OvTuneForm1;
    TOvTuneShellListView *OvTuneShellListView1;
    TDDShellListView *DDShellListView1;
    TOvHelp *OvHelp1;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void TimerVisibleTick();
    // The selected item's full path; empty after "Не выбран файл!".
    QString SelectedOrSay();
    // Asks a template name until it is one a file can have; false on cancel.
    bool AskTemplateName(bool mustChange, const QString &caption, QString &name);
    // The file of the folder that has this name in any letter case, except skip.
    QString TakenName(const QString &name, const QString &skip = QString()) const;
    void RefreshAndFocus();

    QPointer<TEditPrintCennici> FCennici;
    QString FFolder;
    QString FTemplate;
    TItemPosition FSought;
    bool FShown = false;
};

// Opens the manager for the component on its current template and folder; the chosen
// template's file name when it closed with a choice, else empty.
QString ShowTemplateManager(TEditPrintCennici *cennici);
