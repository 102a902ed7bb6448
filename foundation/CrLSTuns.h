// The settings-set dialog: saves the program's settings set into a folder, loads one
// from a folder (the program then ends, so that the loaded settings take effect at
// the next start), and manages the saved import settings of the three import kinds.
#pragma once

#include <QDialog>
#include <QHash>

#include <functional>

class QAction;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class TShellFileList;

// What loading needs of the main window.
struct TSettingsExchangeHooks
{
    // Asked before a loaded set replaces the settings, as closing the program asks
    // about unsaved changes of the goods table; false keeps everything as it is.
    // Without it nothing is asked.
    std::function<bool()> ConfirmUnsavedChanges;
    // Ends the program at once, without its shut-down steps. Without it the process
    // ends here.
    std::function<void()> EndProgram;
};

class TCrLSTuns_ : public QDialog
{
    Q_OBJECT

public:
    explicit TCrLSTuns_(QWidget *owner = nullptr, TSettingsExchangeHooks hooks = {});

    // "Сохранить как" and "Открыть как".
    void SaveSettingsSet();
    void LoadSettingsSet();

    // The commands of a list's pop-up menu.
    void OpenSelected(TShellFileList *list);
    void CopySelected(TShellFileList *list);
    void PasteInto(TShellFileList *list);
    void DeleteSelected(TShellFileList *list);
    // The list's pop-up menu with its entries enabled for the moment.
    QMenu *PreparedMenu(TShellFileList *list);

    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QToolButton *SpeedButtonSave;
    QToolButton *SpeedButtonOpen;
    QWidget *TabSheet2;
    TShellFileList *ShellListView1; // "DBFLOAD"
    QWidget *TabSheet3;
    TShellFileList *ShellListView2; // "TXTLOAD"
    QWidget *TabSheet4;
    TShellFileList *ShellListView3; // "XLSLOAD"
    QPushButton *OKBtn;

private:
    struct TListMenu
    {
        QMenu *Menu = nullptr;
        QAction *Open = nullptr;
        QAction *Copy = nullptr;
        QAction *Insert = nullptr;
        QAction *Delete = nullptr;
    };

    QWidget *AddListPage(TShellFileList *list);
    TListMenu &MenuOf(TShellFileList *list);

    TSettingsExchangeHooks FHooks;
    QHash<TShellFileList *, TListMenu> FMenus;
};

// Shows the dialog modally, for one use.
void ShowSettingsExchange(QWidget *owner, const TSettingsExchangeHooks &hooks);
