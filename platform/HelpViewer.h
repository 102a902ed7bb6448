// The help window: shows a help made of a folder of HTML pages, in place of a compiled
// help file and its viewer. A help file name "name.chm" stands for the folder "name"
// beside it: "name.chm::/page.htm" is that folder's page, "name.chm" alone its contents
// page "index.htm".
#pragma once

#include <QTextBrowser>

class QAction;

// The browser of the help window: a page that does not exist shows the window's own
// "not found" page naming it, as a help viewer reports a missing file.
class THelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit THelpBrowser(QWidget *parent = nullptr);

    QVariant loadResource(int type, const QUrl &name) override;
    // True while the page shown is the "not found" page.
    bool ShowsMissingPage() const;
};

class THelpViewer : public QWidget
{
    Q_OBJECT

public:
    explicit THelpViewer(QWidget *parent = nullptr);

    // Shows a page file (an absolute path, "#anchor" allowed); the contents button then
    // leads to the contents page beside it.
    void ShowPage(const QString &pageFile, const QString &contentsFile);
    THelpBrowser *Browser() const { return FBrowser; }

private:
    void UpdateTitle();

    THelpBrowser *FBrowser;
    QAction *FBack;
    QAction *FForward;
    QAction *FContents;
    QString FContentsFile;
};

// The page file that a help file argument ("folder/name.chm::/page.htm" or
// "folder/name.chm") stands for; empty when it names no help file.
QString HelpPageFile(const QString &helpFileArgument);

// Shows the page in the process's one help window, which stays on top of the owner's
// window and goes with it; false when the argument names no help file.
bool ShowHelpFile(QWidget *owner, const QString &helpFileArgument);
// The help window while it exists.
THelpViewer *HelpWindow();
void CloseHelpWindow();
