/*
 * Opens help topics in the help window, for a form's F1 key or by direct call. The TOvHelp
 * components share gHelp, which holds the help folder, the loaded flag and a count of live
 * components; the last one destroyed closes the window. A request runs from ShowHelp() through
 * CallHelp(), which wants the flag set, to CallHtmlHelp(), which adds the folder and hands the
 * path to ShowHelpFile().
 */
#include "foundation/OvHelp.h"

#include "foundation/CRINSTRDB.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "platform/HelpViewer.h"

#include <QAction>
#include <QWidget>

namespace {

// The caption is kept as a function, so its text is fetched when HelpContextOf() asks and not
// while the table is initialised.
struct TTopic
{
    int Number;
    QString (*Caption)();
};

// Indexed by THelpItem, so the rows must keep the order of the enum: HELP_20021 has the value 2
// and finds 20021 in the third row. A row left out would leave a null Caption at the end.
const TTopic Topics[HelpItemCount] = {
    { 10001, TxtIntroduction },
    { 20011, TxtFirmNameSetup },
    { 20021, TxtGoodsTableSetupManualEntry },
    { 20022, TxtFormulaSetup },
    { 20023, TxtNumberFormatSetup },
    { 20024, TxtTemplateSetup },
    { 20025, TxtImportTagDataFromExcel },
    { 20031, TxtPriceTagPrinting },
    { 20041, TxtPriceList },
    { 30001, TxtProgramControls },
    { 30011, TxtMenuSectionFile },
    { 30012, TxtMenuSectionPriceTag },
    { 30013, TxtMenuSectionData },
    { 30014, TxtMenuSectionTable },
    { 30015, TxtMenuSectionService },
    { 30016, TxtMenuSectionHelp },
    { 30021, TxtButtonControls },
    { 30031, TxtWorkAreaControls },
    { 30041, TxtPriceTagManager },
    { 40011, TxtTagLayoutOnSheetSetup },
    { 40021, TxtImportTagDataFromExcel },
    { 40031, TxtImportTagDataFromTextAndDb },
    { 40041, TxtImportTagDataViaClipboard },
    { 40051, TxtSetupFor1C },
};

// The binding: with a Qt help window there is nothing that can fail to load, so the
// flag only tells whether the help is in use.
struct THtmlHelpBinding
{
    bool Loaded = false;
    QString Folder;
    int Components = 0;
};

THtmlHelpBinding gHelp;

} // namespace

QString HelpFileName()
{
    return QStringLiteral("ornavik-tresk.chm");
}

THelpContext HelpContextOf(THelpItem item)
{
    const TTopic &topic = Topics[item];
    return { HelpFileName() + QStringLiteral("::/") + QString::number(topic.Number) + QStringLiteral(".htm"),
             topic.Caption() };
}

bool LoadHtmlHelp()
{
    gHelp.Loaded = true;
    return gHelp.Loaded;
}

// The folder survives, so loading again needs no new SetHelpFolder().
void UnloadHtmlHelp()
{
    CloseHelpWindow();
    gHelp.Loaded = false;
}

bool HtmlHelpAvailable()
{
    return gHelp.Loaded;
}

void SetHelpFolder(const QString &folder)
{
    gHelp.Folder = folder;
}

QString HelpFolder()
{
    return gHelp.Folder;
}

int CallHtmlHelp(QWidget *owner, const QString &topic, int command, int data)
{
    Q_UNUSED(data);
    try {
        if (!LoadHtmlHelp() || command != HH_DISPLAY_TOPIC)
            return 0;
        const QString file = gHelp.Folder.isEmpty() ? topic : gHelp.Folder + u'/' + topic;
        return ShowHelpFile(owner, file) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

TOvHelp::TOvHelp(QWidget *owner)
    : TOvCComponent(owner)
{
    ++gHelp.Components;
    LoadHtmlHelp();
    // The set-up puts the help into the data folder.
    SetHelpFolder(SettingsFolder());
    CreateHelpAction();
}

TOvHelp::~TOvHelp()
{
    if (--gHelp.Components == 0)
        UnloadHtmlHelp();
}

QString TOvHelp::HelpCaption() const
{
    return HelpContextOf(FHelpItems).Caption;
}

// An index outside 0 to HelpItemCount - 1 is ignored and the former topic stays, which keeps
// HelpContextOf() inside its table.
void TOvHelp::SetHelpItemsIndex(int item)
{
    if (item >= 0 && item < HelpItemCount)
        FHelpItems = THelpItem(item);
}

void TOvHelp::SetHelpTest(bool test)
{
    if (test)
        ShowHelp();
}

void TOvHelp::CreateHelpAction()
{
    QWidget *form = OwnerForm();
    if (!form)
        return;
    FHelpActionManager = new TActionManager(form);
    FHelpAction = new QAction(FHelpActionManager);
    FHelpAction->setShortcut(QKeySequence(Qt::Key_F1));
    FHelpAction->setShortcutContext(Qt::WindowShortcut);
    // The shortcut works through the widget the action is added to; without this, F1 would have no
    // window to act in.
    form->addAction(FHelpAction);
    connect(FHelpAction, &QAction::triggered, this, &TOvHelp::ShowHelp);
}

void TOvHelp::ShowHelp()
{
    if (!FNameHelpItem.isEmpty())
        ShowNamedTopic();
    else
        ShowItemTopic();
}

void TOvHelp::ShowItemTopic()
{
    ShowTopic(FHelpItems);
}

void TOvHelp::ShowTopic(THelpItem item)
{
    CallHelp(HelpContextOf(item).Path);
}

void TOvHelp::ShowNamedTopic()
{
    CallHelp(FNameHelpItem);
}

void TOvHelp::ShowHelpContents()
{
    CallHelp(HelpFileName());
}

void TOvHelp::ShowInstruction()
{
    TCRINSTRDB_ instruction(OwnerForm());
    instruction.exec();
}

// After an explicit UnloadHtmlHelp() this does nothing until the flag is set again, by
// LoadHtmlHelp(), a new component or a direct CallHtmlHelp(). FHelpContext goes along as data,
// which CallHtmlHelp() ignores.
void TOvHelp::CallHelp(const QString &topic)
{
    if (HtmlHelpAvailable())
        CallHtmlHelp(OwnerForm(), topic, HH_DISPLAY_TOPIC, FHelpContext);
}
