/*
 * Shows the files of one template folder in a dialog where the user picks, creates, copies,
 * renames, deletes, edits, checks or prints with templates. ShowTemplateManager sets the current
 * template, the folder and the component that edits and prints, then runs the dialog, whose first
 * show loads the kept look and lists the folder. Tool buttons, menu entries and shortcuts share
 * the same command methods. Commands that change the folder read the list again and give an index
 * to a short timer, which scrolls to the item and selects it. Choosing a template closes the
 * dialog with its bare file name as the result.
 */
#include "mainwin/cennDLG.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvAbout.h"
#include "foundation/OvHelp.h"
#include "goods/OvTuneForm.h"
#include "mainwin/ComDragDrop.h"
#include "mainwin/DlgRen.h"
#include "mainwin/OvEdtPrnCenn.h"
#include "mainwin/OvTuneShellListView.h"
#include "platform/DesktopLauncher.h"
#include "platform/PathTools.h"
#include "platform/ShellListView.h"

#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The section of the manager's placement and of its list's look.
QString ManagerSection()
{
    return QStringLiteral("Менеджер шаблонов");
}

QToolButton *ToolButton(const QString &name, QStyle::StandardPixmap picture, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(QApplication::style()->standardIcon(picture));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(56, 50);
    return button;
}

// The name without its last extension ("price.docx" gives "price").
QString WithoutExtension(const QString &name)
{
    // Cuts as many characters as the extension has, its dot included: "price.docx" has 10, less 5
    // leaves 5.
    return name.left(name.size() - FileExtension(name).size());
}

} // namespace

QStringList OpenableDocumentExtensions()
{
    return { QStringLiteral(".doc"),  QStringLiteral(".docx"), QStringLiteral(".xls"), QStringLiteral(".xlsx"),
             QStringLiteral(".odt"),  QStringLiteral(".ods"),  QStringLiteral(".rtf"), QStringLiteral(".txt"),
             QStringLiteral(".csv"),  QStringLiteral(".pdf"),  QStringLiteral(".png"), QStringLiteral(".jpg"),
             QStringLiteral(".jpeg"), QStringLiteral(".bmp"),  QStringLiteral(".gif") };
}

TcennDLG_::TcennDLG_(QWidget *owner)
    : QDialog(owner)
    , ShellListView1(new TShellListView(this))
    , StatusBar1(new QStatusBar(this))
    , PopupMenu1(new QMenu(this))
    , PopupVid(new QMenu(this))
    , TimerVisible(new QTimer(this))
    , OvTuneForm1(new TOvTuneForm(this, QStringLiteral("OvTuneForm1")))
    , OvTuneShellListView1(new TOvTuneShellListView(this))
    , OvHelp1(new TOvHelp(this))
{
    setObjectName(QStringLiteral("cennDLG_"));
    setWindowTitle(TxtTemplateManageActions());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint);

    auto *tools = new QWidget(this);
    tools->setObjectName(QStringLiteral("PanelTools"));
    auto *row = new QHBoxLayout(tools);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    SBVibrat = ToolButton(QStringLiteral("SBVibrat"), QStyle::SP_DialogApplyButton, tools);
    SBVibrat->setText(TxtChoose());
    SBRedakt = ToolButton(QStringLiteral("SBRedakt"), QStyle::SP_FileDialogDetailedView, tools);
    SBRedakt->setText(TxtEditAbbrev());
    SBInternet = ToolButton(QStringLiteral("SBInternet"), QStyle::SP_DriveNetIcon, tools);
    SBInternet->setText(QStringLiteral("Internet"));
    SBInternet->setToolTip(TxtLoadTagsFromInternet());
    SBDobavit = ToolButton(QStringLiteral("SBDobavit"), QStyle::SP_DialogOpenButton, tools);
    SBDobavit->setText(TxtAddAbbrev());
    SBDobavit->setToolTip(TxtAddDownloadedPriceTag());
    SBProverit = ToolButton(QStringLiteral("SBProverit"), QStyle::SP_DialogYesButton, tools);
    SBProverit->setText(TxtCheckAbbrev());
    SBProverit->setToolTip(TxtCheckTagFieldsMatchTable());
    SBVid = ToolButton(QStringLiteral("SBVid"), QStyle::SP_FileDialogListView, tools);
    SBVid->setText(TxtView());
    for (QToolButton *button : { SBVibrat, SBRedakt, SBInternet, SBDobavit, SBProverit, SBVid })
        row->addWidget(button);
    row->addStretch();

    ShellListView1->setObjectName(QStringLiteral("ShellListView1"));
    ShellListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    for (int panel = 0; panel < 3; ++panel) {
        auto *label = new QLabel(StatusBar1);
        label->setFixedWidth(50);
        StatusBar1->addWidget(label);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(ShellListView1, 1);
    layout->addWidget(StatusBar1);

    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Binds a menu entry to a command method; an entry without a key is not added to the dialog
    // itself.
    auto entry = [this](QMenu *menu, const QString &caption, void (TcennDLG_::*command)(),
                        const QKeySequence &shortcut = {}) {
        QAction *action = menu->addAction(caption);
        action->setShortcut(shortcut);
        // The shortcuts work without the menu open.
        if (!shortcut.isEmpty())
            addAction(action);
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    NChoose = entry(PopupMenu1, TxtChooseTemplate(), &TcennDLG_::ChooseSelected, QKeySequence(Qt::CTRL | Qt::Key_A));
    PopupMenu1->setDefaultAction(NChoose);
    PopupMenu1->addSeparator();
    NNewTemplate = PopupMenu1->addMenu(TxtCreateNewTemplate());
    NUseSelectedName = NNewTemplate->addAction(TxtUseSelectedTemplateName());
    // No extension is given, because NewTemplate works it out from the selection.
    connect(NUseSelectedName, &QAction::triggered, this, [this] { NewTemplate(QString(), true); });
    NNewTemplate->addSeparator();
    auto newEntry = [this](const char *extension) {
        const QString upper = QString::fromLatin1(extension);
        QAction *action = NNewTemplate->addAction(TxtNewTemplate() + upper);
        connect(action, &QAction::triggered, this, [this, upper] { NewTemplate(upper); });
        return action;
    };
    NNewDoc = newEntry(".DOC");
    NNewDocx = newEntry(".DOCX");
    NNewTemplate->addSeparator();
    NNewXls = newEntry(".XLS");
    NNewXlsx = newEntry(".XLSX");
    NCopy = entry(PopupMenu1, TxtCreateTemplateCopy(), &TcennDLG_::CopySelected);
    NEdit = entry(PopupMenu1, TxtEditTemplate(), &TcennDLG_::EditSelected, QKeySequence(Qt::CTRL | Qt::Key_E));
    NCheck = entry(PopupMenu1, TxtCheckPriceTag(), &TcennDLG_::CheckSelected);
    NOpen = entry(PopupMenu1, TxtOpenDocument(), &TcennDLG_::OpenSelected);
    NRename = entry(PopupMenu1, TxtRenameDocument(), &TcennDLG_::RenameSelected);
    PopupMenu1->addSeparator();
    NPrint = entry(PopupMenu1, TxtPrintPriceTags(), &TcennDLG_::PrintSelected);
    PopupMenu1->addSeparator();
    NDelete = entry(PopupMenu1, TxtDelete(), &TcennDLG_::DeleteSelected, QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TcennDLG_::PreparePopupMenu);
    // Once the menu is gone its shortcuts answer again; each command checks its item.
    connect(PopupMenu1, &QMenu::aboutToHide, this, [this] {
        // Only the entries with a shortcut need this: a disabled action ignores its key, and what
        // PreparePopupMenu switched off would otherwise stay off until the menu opens again.
        for (QAction *action : { NChoose, NEdit, NDelete })
            action->setEnabled(true);
    });

    PopupVid->setObjectName(QStringLiteral("PopupVid"));
    auto *styles = new QActionGroup(this);
    auto styleEntry = [this, styles](const QString &caption, int style) {
        QAction *action = PopupVid->addAction(caption);
        action->setCheckable(true);
        styles->addAction(action);
        connect(action, &QAction::triggered, this, [this, style] { SetListViewStyle(style); });
        return action;
    };
    NLargeIcons = styleEntry(TxtLargeIcons(), TShellListView::vsIcon);
    NSmallIcons = styleEntry(TxtSmallIcons(), TShellListView::vsSmallIcon);
    NList = styleEntry(TxtList(), TShellListView::vsList);
    NReport = styleEntry(TxtTable(), TShellListView::vsReport);
    PopupVid->addSeparator();
    NShowAll = PopupVid->addAction(TxtShowAllFiles());
    NShowAll->setCheckable(true);
    connect(NShowAll, &QAction::triggered, this, &TcennDLG_::ToggleFiltered);
    connect(PopupVid, &QMenu::aboutToShow, this, &TcennDLG_::PreparePopupVid);

    TimerVisible->setObjectName(QStringLiteral("TimerVisible"));
    TimerVisible->setInterval(100);
    // The timer would repeat every 100 ms; TimerVisibleTick stops it, which makes each start a
    // single shot.
    connect(TimerVisible, &QTimer::timeout, this, &TcennDLG_::TimerVisibleTick);

    // The window's placement and the list's look share one section; the list's keys are told apart
    // by its object name, set above.
    OvTuneForm1->SetSection(ManagerSection());
    OvTuneShellListView1->SetShellListView(ShellListView1);
    OvTuneShellListView1->SetSection(ManagerSection());
    // Template files dropped from other folders are copied in, asking before a file of
    // the same name is replaced.
    DDShellListView1 = new TDDShellListView(this);
    DDShellListView1->setObjectName(QStringLiteral("DDShellListView1"));
    DDShellListView1->SetShellListView(ShellListView1);
    DDShellListView1->OnFileCopy = [this](QObject *, const QString &, bool &rewrite, const QString &fileTo) {
        rewrite = AskReplaceFile(this, QFileInfo(fileTo).fileName(), MbYesNo | MbIconQuestion) == IdYes;
    };
    OvHelp1->setObjectName(QStringLiteral("OvHelp1"));
    OvHelp1->SetHelpItems(HELP_30041);

    connect(SBVibrat, &QToolButton::clicked, this, &TcennDLG_::ChooseSelected);
    connect(SBRedakt, &QToolButton::clicked, this, &TcennDLG_::EditSelected);
    connect(SBInternet, &QToolButton::clicked, this, &TcennDLG_::OpenFormsPage);
    connect(SBDobavit, &QToolButton::clicked, this, &TcennDLG_::AddTemplates);
    connect(SBProverit, &QToolButton::clicked, this, &TcennDLG_::CheckSelected);
    connect(SBVid, &QToolButton::clicked, this, [this] { PopupVid->popup(QCursor::pos()); });
    connect(ShellListView1, &TShellListView::ItemActivated, this, &TcennDLG_::ChooseSelected);
    connect(ShellListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(ShellListView1->mapToGlobal(at)); });
}

TcennDLG_::~TcennDLG_() = default;

TEditPrintCennici *TcennDLG_::Cennici() const
{
    return FCennici;
}

void TcennDLG_::SetCennici(TEditPrintCennici *cennici)
{
    FCennici = cennici;
}

void TcennDLG_::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The set-up belongs to the first show; a dialog hidden and shown again does not load its
    // settings a second time.
    if (FShown)
        return;
    FShown = true;
    // The filter flag has to be loaded before SetRoot fills the list from the folder, and the list
    // filled before FindTemplateItem can search it.
    OvTuneShellListView1->LoadTunes();
    ShellListView1->SetRoot(FFolder);
    FSought = FindTemplateItem(FTemplate);
    if (FSought.Found)
        TimerVisible->start();
    OvTuneForm1->Restore();
}

void TcennDLG_::done(int result)
{
    // Accepting, cancelling and closing the window end in done, so the look is kept whatever the
    // result, and it is read while the window is still shown.
    OvTuneForm1->SavePlacement();
    OvTuneShellListView1->SaveTunes();
    QDialog::done(result);
}

TcennDLG_::TItemPosition TcennDLG_::FindTemplateItem(const QString &name) const
{
    TItemPosition position;
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and keeps the whole name.
    const QString wanted = name.mid(name.lastIndexOf(u'/') + 1);
    if (wanted.isEmpty())
        return position;
    const QString base = WithoutExtension(wanted);
    int exact = -1;
    int last = -1;
    for (int index = 0; index < ShellListView1->Count(); ++index) {
        const QString file = ShellListView1->FileName(index);
        if (file.compare(wanted, Qt::CaseInsensitive) == 0)
            exact = index;
        if (file.compare(base, Qt::CaseInsensitive) == 0)
            last = index;
        for (const QString &extension : TemplateExtensions()) {
            if (file.compare(base + extension, Qt::CaseInsensitive) == 0)
                last = index;
        }
    }
    position.Index = exact >= 0 ? exact : last;
    position.Found = position.Index >= 0;
    if (position.Found) {
        const QRect place = ShellListView1->ItemRect(position.Index);
        position.X = place.x();
        position.Y = place.y();
    }
    return position;
}

// Only notes the item and starts the timer, which gives the event loop a chance to lay out the
// re-read list before scrolling. An index of -1, from a failed search or an empty list, does
// nothing. A second call before the timer fires replaces the earlier item.
void TcennDLG_::BringIntoView(int index)
{
    if (index < 0 || index >= ShellListView1->Count())
        return;
    const QRect place = ShellListView1->ItemRect(index);
    FSought = { true, place.x(), place.y(), index };
    TimerVisible->start();
}

void TcennDLG_::TimerVisibleTick()
{
    TimerVisible->stop();
    // The list may have become shorter since the item was noted, which would leave the index past
    // its end.
    if (!FSought.Found || FSought.Index >= ShellListView1->Count())
        return;
    // Where the item stands now: the view may have been laid out since it was sought.
    const QRect place = ShellListView1->ItemRect(FSought.Index);
    // Aims to put the item 50 pixels from the left and top edges: one standing at 50, 430 asks for
    // a scroll of 0, 380.
    ShellListView1->ScrollBy(place.x() - 50, place.y() - 50);
    ShellListView1->SelectIndex(FSought.Index);
    ShellListView1->setFocus();
}

// An empty result means the user has already been told, so the callers just return.
QString TcennDLG_::SelectedOrSay()
{
    const QString path = ShellListView1->SelectedPath();
    if (path.isEmpty())
        ShowNoFileChosen(this);
    return path;
}

void TcennDLG_::RefreshAndFocus()
{
    ShellListView1->Refresh();
    activateWindow();
}

void TcennDLG_::ChooseSelected()
{
    const QString path = SelectedOrSay();
    if (path.isEmpty())
        return;
    if (IsTemplateFile(path)) {
        // Only the bare name is kept, as the result that ShowTemplateManager returns after
        // accept().
        FTemplate = QFileInfo(path).fileName();
        accept();
        return;
    }
    OpenDocumentWithDesktop(path, OpenableDocumentExtensions());
}

void TcennDLG_::EditSelected()
{
    const QString path = SelectedOrSay();
    if (path.isEmpty() || !IsTemplateFile(path) || !FCennici)
        return;
    // The full path goes in here. ChooseSelected writes a bare name over it before accepting, and
    // a cancelled dialog returns an empty string, so the path does not reach the caller of
    // ShowTemplateManager.
    FTemplate = path;
    FCennici->EditTemplateFile(path);
    RefreshAndFocus();
}

void TcennDLG_::CheckSelected()
{
    const QString path = SelectedOrSay();
    // The tool button is not switched off for other kinds of file, so the test here makes such a
    // click do nothing.
    if (!path.isEmpty() && IsTemplateFile(path) && FCennici)
        FCennici->CheckTemplateFile(path);
}

void TcennDLG_::PrintSelected()
{
    const QString path = SelectedOrSay();
    if (!path.isEmpty() && IsTemplateFile(path) && FCennici)
        FCennici->PrintWithTemplate(path);
}

void TcennDLG_::OpenSelected()
{
    const QString path = SelectedOrSay();
    if (!path.isEmpty())
        OpenDocumentWithDesktop(path, OpenableDocumentExtensions());
}

// Asks until the name is allowed or the user gives up, which answers false. The name goes in as
// the suggestion and comes out as the answer; after a refusal it is offered again for correction.
bool TcennDLG_::AskTemplateName(bool mustChange, const QString &caption, QString &name)
{
    for (;;) {
        // An empty name names no file: as if cancelled.
        if (!AskNewName(mustChange, caption, TxtEnterNewName(), name, this) || name.isEmpty())
            return false;
        if (IsAllowedTemplateName(name))
            return true;
        ShowTemplateNameForbiddenChars(this);
    }
}

QString TcennDLG_::TakenName(const QString &name, const QString &skip) const
{
    // Reads the folder itself, not the list view, so files hidden by the filter count too.
    for (const QString &file : ListAllFilesSorted(FFolder)) {
        if (file != skip && file.compare(name, Qt::CaseInsensitive) == 0)
            return file;
    }
    return {};
}

void TcennDLG_::RenameSelected()
{
    const QString path = SelectedOrSay();
    if (path.isEmpty())
        return;
    const QString oldName = QFileInfo(path).fileName();
    const QString extension = FileExtension(oldName);
    QString name = WithoutExtension(oldName);
    if (!AskTemplateName(true, TxtTemplateRenaming(), name))
        return;
    // The user edits the base name only; the old extension is put back, so a rename keeps it.
    const QString newName = name + extension;
    if (newName == oldName)
        return;
    // Another file of that name in any letter case stays as it is.
    if (!TakenName(newName, oldName).isEmpty() || !QFile::rename(path, JoinPath(FFolder, newName))) {
        ShowTemplateRenameError(this);
        return;
    }
    ShellListView1->Refresh();
    BringIntoView(FindTemplateItem(newName).Index);
}

void TcennDLG_::DeleteSelected()
{
    const QString path = SelectedOrSay();
    if (path.isEmpty() || AskDeleteObject(this) != IdYes)
        return;
    // Taken before the refresh, while the list still holds the file.
    const int index = ShellListView1->SelectedIndex();
    if (!QFile::remove(path)) {
        ShowDeleteError(this);
        return;
    }
    // With five files listed and the last, index 4, removed, the count falls to 4 and index 3 is
    // sought. When the only file goes, the count is 0 and the index -1 makes BringIntoView do
    // nothing.
    ShellListView1->Refresh();
    // The file that took its place, or the last one.
    BringIntoView(std::min(index, ShellListView1->Count() - 1));
}

void TcennDLG_::CopySelected()
{
    const QString path = SelectedOrSay();
    if (path.isEmpty() || !IsTemplateFile(path))
        return;
    const QString copy = UniqueCopyName(path);
    // QFile::copy does not overwrite, so an existing file of that name stays as it is.
    if (copy == path || !QFile::copy(path, copy))
        return;
    ShellListView1->Refresh();
    BringIntoView(FindTemplateItem(QFileInfo(copy).fileName()).Index);
}

// Asks for a name and hands the resulting path to EditTemplateFile, whether or not the file exists
// yet. Cancelling leaves at once. A free name goes straight on; a taken one needs a Yes, and any
// other answer asks again with the same name offered.
void TcennDLG_::NewTemplate(const QString &extension, bool useSelectedName)
{
    QString suffix = extension;
    QString name;
    // The selection decides. With none, the suffix is .DOC and the name is empty; price.docx gives
    // .DOCX and price; a file that is no template gives no suffix, and the typed text is then the
    // whole file name.
    if (useSelectedName) {
        const QString selected = ShellListView1->SelectedName();
        if (selected.isEmpty()) {
            suffix = QStringLiteral(".DOC");
        } else if (IsTemplateFile(selected)) {
            suffix = FileExtension(selected).toUpper();
            name = WithoutExtension(selected);
        } else {
            suffix.clear();
        }
    }
    for (;;) {
        if (!AskTemplateName(false, TxtTemplateCreateNewOrEdit(), name))
            return;
        const QString taken = TakenName(name + suffix);
        if (taken.isEmpty()) {
            if (FCennici)
                FCennici->EditTemplateFile(JoinPath(FFolder, name + suffix));
            ShellListView1->Refresh();
            // Only starts the timer; the item is selected once control is back in the event loop,
            // after RefreshAndFocus below has read the list again.
            BringIntoView(FindTemplateItem(name + suffix).Index);
            break;
        }
        if (AskEditExistingTemplate(this) == IdYes) {
            // The spelling found on disk is used, so on a case-sensitive file system the path
            // names the existing file and not a second one.
            if (FCennici)
                FCennici->EditTemplateFile(JoinPath(FFolder, taken));
            break;
        }
    }
    RefreshAndFocus();
}

void TcennDLG_::OpenFormsPage()
{
    OpenTemplateFormsPage();
}

void TcennDLG_::AddTemplates()
{
    if (!FCennici)
        return;
    FCennici->AddTemplatesFromPC();
    ShellListView1->Refresh();
    // From now on the timer fires after 10 ms instead of 100, for later commands as well.
    TimerVisible->setInterval(10);
    BringIntoView(ShellListView1->SelectedIndex());
}

void TcennDLG_::SetListViewStyle(int style)
{
    ShellListView1->SetViewStyle(style);
}

void TcennDLG_::ToggleFiltered()
{
    // The entry's own tick is not read; PreparePopupVid sets it from the filter when the menu
    // opens.
    OvTuneShellListView1->SetFiltered(!OvTuneShellListView1->Filtered());
}

void TcennDLG_::PreparePopupMenu()
{
    const QList<QAction *> entries = {
        NChoose, NNewTemplate->menuAction(), NCopy, NEdit, NCheck, NOpen, NRename, NPrint, NDelete
    };
    // Starting from all enabled undoes what an earlier selection switched off.
    for (QAction *action : entries)
        action->setEnabled(true);
    const QString selected = ShellListView1->SelectedName();
    // Creating a template needs no selection, so that submenu alone stays enabled.
    if (selected.isEmpty()) {
        for (QAction *action : entries)
            action->setEnabled(action == NNewTemplate->menuAction());
    } else if (!IsTemplateFile(selected)) {
        // For other files, opening, renaming, deleting and the new-template submenu remain.
        for (QAction *action : { NChoose, NCopy, NEdit, NCheck, NPrint })
            action->setEnabled(false);
    }
}

void TcennDLG_::PreparePopupVid()
{
    const int style = ShellListView1->ViewStyle();
    NLargeIcons->setChecked(style == TShellListView::vsIcon);
    NSmallIcons->setChecked(style == TShellListView::vsSmallIcon);
    NList->setChecked(style == TShellListView::vsList);
    NReport->setChecked(style == TShellListView::vsReport);
    // The tick is the reverse of the filter: showing all files means not filtered.
    NShowAll->setChecked(!OvTuneShellListView1->Filtered());
}

// Runs the manager modally and returns the chosen name, or an empty string when it is cancelled or
// no component is given.
QString ShowTemplateManager(TEditPrintCennici *cennici)
{
    if (!cennici)
        return {};
    TcennDLG_ manager(cennici->OwnerForm());
    // Template and folder must be set before exec, because the first show reads both.
    manager.SetTemplate(cennici->NameChablon());
    manager.SetFolder(cennici->FilePath());
    manager.SetCennici(cennici);
    return manager.exec() == QDialog::Accepted ? manager.Template() : QString();
}
