/*
 * Copies whole settings sets between the settings folder and a chosen one, and runs three file
 * lists over the import folders, each with a pop-up menu. Saving and loading check the structure
 * password, ask for a folder and then copy; loading also asks about unsaved changes and ends the
 * program after a successful copy. A menu command acts on the list it was bound to when the page
 * was built. FMenus ties each list to its actions, whose enabled state is set just before the menu
 * opens.
 */
#include "foundation/CrLSTuns.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPasswords.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibShellFiles.h"
#include "foundation/LibTextiStrok.h"
#include "platform/DesktopLauncher.h"
#include "platform/FolderDialog.h"
#include "platform/ShellFileList.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace {

QToolButton *BigButton(QWidget *parent, QStyle::StandardPixmap icon)
{
    auto *button = new QToolButton(parent);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(48, 48));
    button->setMinimumSize(160, 96);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// Members are initialised in the order the class declares them, so TabSheet1 exists before the two
// buttons that take it as their parent. Reordering the declarations would break this.
TCrLSTuns_::TCrLSTuns_(QWidget *owner, TSettingsExchangeHooks hooks)
    : QDialog(owner)
    , PageControl1(new QTabWidget(this))
    , TabSheet1(new QWidget)
    , SpeedButtonSave(BigButton(TabSheet1, QStyle::SP_DialogSaveButton))
    , SpeedButtonOpen(BigButton(TabSheet1, QStyle::SP_DialogOpenButton))
    , ShellListView1(new TShellFileList)
    , ShellListView2(new TShellFileList)
    , ShellListView3(new TShellFileList)
    , OKBtn(new QPushButton(this))
    , FHooks(std::move(hooks))
{
    setObjectName("CrLSTuns_");
    setWindowTitle(TxtExportImportSettings());
    setMinimumSize(600, 400);

    auto *buttons = new QHBoxLayout(TabSheet1);
    buttons->addWidget(SpeedButtonSave, 0, Qt::AlignTop);
    buttons->addWidget(SpeedButtonOpen, 0, Qt::AlignTop);
    buttons->addStretch();
    PageControl1->addTab(TabSheet1, QString());
    TabSheet2 = AddListPage(ShellListView1);
    TabSheet3 = AddListPage(ShellListView2);
    TabSheet4 = AddListPage(ShellListView3);

    SetControlCaption(TabSheet1, TxtMainSettings());
    SetControlCaption(SpeedButtonSave, TxtSaveAs());
    SetControlCaption(SpeedButtonOpen, TxtOpenAs());
    SetControlCaption(TabSheet2, TxtExternalDatabaseSettings());
    SetControlCaption(TabSheet3, TxtExternalTextFileSettings());
    SetControlCaption(TabSheet4, TxtExternalExcelFileSettings());
    SetControlCaption(OKBtn, TxtClose());

    // Both password states are read once, here, for the look of the controls. The save and load
    // methods check the structure password again when they run.
    const bool structureFree = !HasStructurePassword();
    SpeedButtonSave->setEnabled(structureFree);
    SpeedButtonOpen->setEnabled(structureFree);
    ShellListView1->SetFolder(DbfLoadFolder());
    ShellListView2->SetFolder(TextLoadFolder());
    ShellListView3->SetFolder(XlsLoadFolder());
    const bool externalFree = !HasExternalDataPassword();
    // A disabled list gets no mouse or key input, which also keeps its pop-up menu from opening.
    for (TShellFileList *list : { ShellListView1, ShellListView2, ShellListView3 })
        list->setEnabled(externalFree);

    connect(SpeedButtonSave, &QToolButton::clicked, this, &TCrLSTuns_::SaveSettingsSet);
    connect(SpeedButtonOpen, &QToolButton::clicked, this, &TCrLSTuns_::LoadSettingsSet);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(OKBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(bottom);
}

QWidget *TCrLSTuns_::AddListPage(TShellFileList *list)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(list);
    PageControl1->addTab(page, QString());

    TListMenu entries;
    // The menu is a child of its list and is deleted with it, so FMenus owns nothing.
    entries.Menu = new QMenu(list);
    entries.Open = entries.Menu->addAction(QString());
    entries.Copy = entries.Menu->addAction(QString());
    entries.Insert = entries.Menu->addAction(QString());
    entries.Menu->addSeparator();
    entries.Delete = entries.Menu->addAction(QString());
    SetControlCaption(entries.Open, TxtOpen());
    SetControlCaption(entries.Copy, TxtCopy());
    SetControlCaption(entries.Insert, TxtInsert());
    SetControlCaption(entries.Delete, TxtDelete());
    // The entry is wired and enabled like the others but hidden, so the user sees copy, insert and
    // delete.
    entries.Open->setVisible(false);
    connect(entries.Open, &QAction::triggered, this, [this, list] { OpenSelected(list); });
    connect(entries.Copy, &QAction::triggered, this, [this, list] { CopySelected(list); });
    connect(entries.Insert, &QAction::triggered, this, [this, list] { PasteInto(list); });
    connect(entries.Delete, &QAction::triggered, this, [this, list] { DeleteSelected(list); });
    // The structure holds plain pointers, so the copy in the hash refers to the same menu and
    // actions.
    FMenus.insert(list, entries);

    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint &at) { PreparedMenu(list)->popup(list->mapToGlobal(at)); });
    return page;
}

TCrLSTuns_::TListMenu &TCrLSTuns_::MenuOf(TShellFileList *list)
{
    // For a list that never went through AddListPage, operator[] would add an entry of null
    // pointers, which PreparedMenu would then dereference. Pass only the dialog's own three lists.
    return FMenus[list];
}

QMenu *TCrLSTuns_::PreparedMenu(TShellFileList *list)
{
    TListMenu &entries = MenuOf(list);
    const bool selected = !list->SelectedFiles().isEmpty();
    entries.Open->setEnabled(selected);
    entries.Copy->setEnabled(selected);
    entries.Delete->setEnabled(selected);
    // Inserting depends on the clipboard and not on the selection, so it can be enabled in an
    // empty folder.
    entries.Insert->setEnabled(ClipboardHasTextFiles());
    return entries.Menu;
}

void TCrLSTuns_::SaveSettingsSet()
{
    // The method is public and can be called without the button, so the disabled button alone is
    // not enough.
    if (HasStructurePassword()) {
        ShowStructureEditLocked(this);
        return;
    }
    const QString folder = ChooseFolder(this, TxtChooseSettingsTargetFolder(), ExchangeFolder());
    if (folder.isEmpty())
        return;
    // The source comes first and the target second; loading passes the same two folders the other
    // way round.
    if (!CopySettingsSet(SettingsFolder(), folder))
        ShowCopyError(this);
}

void TCrLSTuns_::LoadSettingsSet()
{
    if (HasStructurePassword()) {
        ShowStructureEditLocked(this);
        return;
    }
    const QString folder = ChooseFolder(this, TxtChooseSettingsSourceFolder(), ExchangeFolder());
    if (folder.isEmpty())
        return;
    // The question comes after the folder choice and before the copy, so a refusal leaves the
    // settings files untouched.
    if (FHooks.ConfirmUnsavedChanges && !FHooks.ConfirmUnsavedChanges())
        return;
    // A half-copied set is not announced as loaded; the program goes on with what it has.
    if (!CopySettingsSet(folder, SettingsFolder())) {
        ShowCopyError(this);
        return;
    }
    ShowProgramWillClose(this);
    if (FHooks.EndProgram) {
        FHooks.EndProgram();
        return;
    }
    // _Exit runs no destructors or exit handlers, so no shut-down code gets to write over the
    // files just loaded. It need not flush open streams either, which is why all of them are
    // flushed first.
    std::fflush(nullptr);
    std::_Exit(0);
}

void TCrLSTuns_::OpenSelected(TShellFileList *list)
{
    const QStringList files = list->SelectedFiles();
    if (files.isEmpty()) {
        ShowNoFileChosen(this);
        return;
    }
    // With several files selected, only the first is opened.
    OpenDocumentWithDesktop(files.first(), { QStringLiteral("txt") });
}

void TCrLSTuns_::CopySelected(TShellFileList *list)
{
    const QStringList files = list->SelectedFiles();
    if (!files.isEmpty())
        PutFilesOnClipboard(files);
}

void TCrLSTuns_::PasteInto(TShellFileList *list)
{
    // The flag starts as true, so the message appears only when the paste reports a failure.
    bool ok = true;
    PasteTextFilesFromClipboard(this, list->Folder(), &ok);
    // The refresh comes before the message and happens after a failure too, since some files may
    // already have been copied.
    list->Refresh();
    if (!ok)
        ShowCopyError(this);
}

void TCrLSTuns_::DeleteSelected(TShellFileList *list)
{
    const QStringList files = list->SelectedFiles();
    if (files.isEmpty()) {
        ShowNoFileChosen(this);
        return;
    }
    const bool ok = DeleteFiles(this, files);
    // A failed deletion may still have removed some of the files, so the list is read again either
    // way.
    list->Refresh();
    if (!ok)
        ShowDeleteError(this);
}

void ShowSettingsExchange(QWidget *owner, const TSettingsExchangeHooks &hooks)
{
    TCrLSTuns_ dialog(owner, hooks);
    dialog.setWindowState(Qt::WindowMaximized);
    dialog.exec();
}
