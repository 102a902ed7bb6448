// Help by topic: the topics of the help "ornavik-tresk.chm", the process's binding to
// the help window, and the component TOvHelp that opens a form's topic (also on F1).
#pragma once

#include "foundation/OvComComp.h"

#include <QString>

class QAction;

enum THelpItem {
    HELP_10001,
    HELP_20011,
    HELP_20021,
    HELP_20022,
    HELP_20023,
    HELP_20024,
    HELP_20025,
    HELP_20031,
    HELP_20041,
    HELP_30001,
    HELP_30011,
    HELP_30012,
    HELP_30013,
    HELP_30014,
    HELP_30015,
    HELP_30016,
    HELP_30021,
    HELP_30031,
    HELP_30041,
    HELP_40011,
    HELP_40021,
    HELP_40031,
    HELP_40041,
    HELP_40051,
};
constexpr int HelpItemCount = HELP_40051 + 1;

struct THelpContext
{
    QString Path; // "ornavik-tresk.chm::/" + the topic number + ".htm"
    QString Caption; // a bank text
};

// The help file name; alone, as a topic, it opens the contents.
QString HelpFileName();
THelpContext HelpContextOf(THelpItem item);

// The binding to the help window, one per process.
constexpr int HH_DISPLAY_TOPIC = 0;
bool LoadHtmlHelp();
// Closes the help window; the next call loads again.
void UnloadHtmlHelp();
bool HtmlHelpAvailable();
void SetHelpFolder(const QString &folder);
QString HelpFolder();
// Shows the topic (the help folder + "/" + topic, when a folder is set) for the display
// command; non-zero when the help window took it, 0 otherwise and on any error. A page
// missing from the help shows the help window's own "not found" page.
int CallHtmlHelp(QWidget *owner, const QString &topic, int command, int data);

class TOvHelp : public TOvCComponent
{
    Q_OBJECT
    Q_PROPERTY(int HelpContext READ HelpContext WRITE SetHelpContext)
    Q_PROPERTY(QString NameHelpItem READ NameHelpItem WRITE SetNameHelpItem)
    Q_PROPERTY(int HelpItems READ HelpItemsIndex WRITE SetHelpItemsIndex)
    Q_PROPERTY(QString HelpCaption READ HelpCaption)
    Q_PROPERTY(bool HelpTest READ HelpTest WRITE SetHelpTest)

public:
    // Loads the help, points it at the data folder and puts an F1 action on the owner.
    explicit TOvHelp(QWidget *owner);
    // The last help component gone releases the help.
    ~TOvHelp() override;

    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int context) { FHelpContext = context; }
    // A topic path that, when set, is opened instead of HelpItems.
    QString NameHelpItem() const { return FNameHelpItem; }
    void SetNameHelpItem(const QString &path) { FNameHelpItem = path; }
    THelpItem HelpItems() const { return FHelpItems; }
    void SetHelpItems(THelpItem item) { FHelpItems = item; }
    QString HelpCaption() const;
    bool HelpTest() const { return false; }
    // True opens the help once.
    void SetHelpTest(bool test);

    QAction *HelpAction() const { return FHelpAction; }

    void ShowHelp();
    void ShowItemTopic();
    void ShowTopic(THelpItem item);
    void ShowNamedTopic();
    void ShowHelpContents();
    void ShowInstruction();

private:
    int HelpItemsIndex() const { return FHelpItems; }
    void SetHelpItemsIndex(int item);
    void CreateHelpAction();
    void CallHelp(const QString &topic);

    int FHelpContext = 0;
    QString FNameHelpItem;
    QAction *FHelpAction = nullptr;
    TActionManager *FHelpActionManager = nullptr;
    THelpItem FHelpItems = HELP_10001;
};
