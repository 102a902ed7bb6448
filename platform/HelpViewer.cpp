/*
 * Turns a help file argument into a page file and shows it in a single reusable window.
 * ShowHelpFile resolves the argument through HelpPageFile, creates the window or moves it to the
 * new owner, and then loads the page. The browser supplies a replacement text for missing pages,
 * and its signals keep the buttons and the title in step with navigation.
 */
#include "platform/HelpViewer.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString CompiledSuffix = QStringLiteral(".chm");
const QString TopicSeparator = QStringLiteral(".chm::");
const QString ContentsPage = QStringLiteral("index.htm");

QString NotFoundPage(const QString &file)
{
    return QStringLiteral("<html><head><title>Страница не найдена</title></head><body>"
                          "<h2>Страница справки не найдена</h2>"
                          "<p>Не удалось открыть файл:</p><p><tt>%1</tt></p>"
                          "<p>Возможно, справка не установлена или установлена не полностью.</p>"
                          "</body></html>")
        .arg(file.toHtmlEscaped());
}

// The one window of the process; it is dropped with the module's statics, so that an
// unloaded module leaves no window behind.
struct TWindowHolder
{
    // Becomes null by itself when the window is deleted with its owner, so the next request
    // creates a new one.
    QPointer<THelpViewer> Window;
    ~TWindowHolder()
    {
        // A widget cannot be destroyed properly once the application object is gone, so at that
        // point the window is left alone.
        if (QCoreApplication::instance())
            delete Window.data();
    }
};

TWindowHolder gHelpWindow;

} // namespace

THelpBrowser::THelpBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    setOpenExternalLinks(false);
}

QVariant THelpBrowser::loadResource(int type, const QUrl &name)
{
    // Only missing HTML pages are replaced; a missing picture or style sheet goes the base class's
    // way.
    if (type == QTextDocument::HtmlResource && name.isLocalFile() && !QFileInfo(name.toLocalFile()).isFile())
        return NotFoundPage(name.toLocalFile());
    return QTextBrowser::loadResource(type, name);
}

bool THelpBrowser::ShowsMissingPage() const
{
    // Looks at the disk at the time of the call, not at what was found when the page was loaded.
    return source().isLocalFile() && !QFileInfo(source().toLocalFile()).isFile();
}

THelpViewer::THelpViewer(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    // An open help window alone does not keep the application running after its other windows
    // close.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FBack = bar->addAction(QStringLiteral("Назад"));
    FForward = bar->addAction(QStringLiteral("Вперёд"));
    FContents = bar->addAction(QStringLiteral("Содержание"));
    FBrowser = new THelpBrowser(this);
    FBrowser->document()->setDocumentMargin(12);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(FBrowser);

    connect(FBack, &QAction::triggered, FBrowser, &QTextBrowser::backward);
    connect(FForward, &QAction::triggered, FBrowser, &QTextBrowser::forward);
    connect(FBrowser, &QTextBrowser::backwardAvailable, FBack, &QAction::setEnabled);
    connect(FBrowser, &QTextBrowser::forwardAvailable, FForward, &QAction::setEnabled);
    connect(FContents, &QAction::triggered, this, [this] {
        if (!FContentsFile.isEmpty())
            FBrowser->setSource(QUrl::fromLocalFile(FContentsFile));
    });
    connect(FBrowser, &QTextBrowser::sourceChanged, this, &THelpViewer::UpdateTitle);
    // The browser signals availability only as its history changes, so the buttons start disabled
    // by hand.
    FBack->setEnabled(false);
    FForward->setEnabled(false);
    resize(760, 560);
}

void THelpViewer::ShowPage(const QString &pageFile, const QString &contentsFile)
{
    FContentsFile = contentsFile;
    // The anchor is split off first because fromLocalFile would treat "#" as part of the file
    // name. "/h/a.htm#top" gives the path "/h/a.htm" and the fragment "top".
    const qsizetype hash = pageFile.indexOf(u'#');
    QUrl url = QUrl::fromLocalFile(hash < 0 ? pageFile : pageFile.left(hash));
    if (hash >= 0)
        url.setFragment(pageFile.mid(hash + 1));
    FBrowser->setSource(url);
    UpdateTitle();
}

void THelpViewer::UpdateTitle()
{
    const QString title = FBrowser->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Справка") : QStringLiteral("Справка - ") + title);
}

QString HelpPageFile(const QString &helpFileArgument)
{
    const qsizetype separator = helpFileArgument.indexOf(TopicSeparator, 0, Qt::CaseInsensitive);
    if (separator >= 0) {
        // For "doc/name.chm::/page.htm" the separator is found after "doc/name", the rest is
        // "/page.htm", and with its leading slash removed the result is "doc/name/page.htm".
        QString page = helpFileArgument.mid(separator + TopicSeparator.size());
        while (page.startsWith(u'/') || page.startsWith(u'\\'))
            page.remove(0, 1);
        if (page.isEmpty())
            page = ContentsPage;
        return helpFileArgument.left(separator) + u'/' + page;
    }
    if (helpFileArgument.endsWith(CompiledSuffix, Qt::CaseInsensitive))
        return helpFileArgument.chopped(CompiledSuffix.size()) + u'/' + ContentsPage;
    return QString();
}

bool ShowHelpFile(QWidget *owner, const QString &helpFileArgument)
{
    const QString page = HelpPageFile(helpFileArgument);
    if (page.isEmpty())
        return false;
    const QString contents = QFileInfo(page).path() + u'/' + ContentsPage;

    QWidget *ownerWindow = owner ? owner->window() : nullptr;
    if (!gHelpWindow.Window)
        gHelpWindow.Window = new THelpViewer(ownerWindow);
    else if (gHelpWindow.Window->parentWidget() != ownerWindow)
        gHelpWindow.Window->setParent(ownerWindow, Qt::Window);
    THelpViewer *viewer = gHelpWindow.Window;
    viewer->ShowPage(page, contents);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return true;
}

THelpViewer *HelpWindow()
{
    return gHelpWindow.Window;
}

void CloseHelpWindow()
{
    // Deleting null does nothing, and the guarded pointer clears itself, so repeated calls are
    // harmless.
    delete gHelpWindow.Window.data();
}
