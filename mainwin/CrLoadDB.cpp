/*
 * Fills a scrolling list and a delete menu from the remembered import sources and passes the
 * user's choice to callbacks that do the importing. BuildList is the hub: it runs in the
 * constructor, after a new import, and from a short timer when the click that asks for it comes
 * from a button or menu item the rebuild destroys. A source button, a settings button and the open
 * dialog meet in ImportSource, which picks the callback by file extension; the mode says whether
 * the import runs silently. The owner sets both callbacks after construction, before the user can
 * click.
 */
#include "mainwin/CrLoadDB.h"

#include "foundation/LibImportKivo.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibPasswords.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OpenedFiles.h"
#include "mainwin/ProgramStart.h"
#include "platform/OpenFileDialog.h"
#include "platform/PathTools.h"

#include <QCursor>
#include <QFile>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Rows are 30 apart in BuildList, so a height of 25 leaves a gap of 5 between them.
constexpr int ButtonHeight = 25;

// Upper case lets ImportSource compare without regard to case: "prices.txt" gives ".TXT". The
// comparisons there include the dot.
QString ExtensionOf(const QString &file)
{
    return FileExtension(file).toUpper();
}

} // namespace

TMyButton::TMyButton(const QString &caption, const QString &sourceFile, QWidget *parent)
    : QPushButton(caption, parent)
    , FSourceFile(sourceFile)
{
}

TCrLoadDB_::TCrLoadDB_(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("CrLoadDB_"));
    setWindowTitle(TxtRefreshTableFromSource());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(450, 360);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    SBFind = new QPushButton(TxtFindNew(), Panel1);
    SBFind->setObjectName(QStringLiteral("SBFind"));
    SBDel = new QPushButton(TxtDelete(), Panel1);
    SBDel->setObjectName(QStringLiteral("SBDel"));
    SBReload = new QPushButton(Panel1);
    SBReload->setObjectName(QStringLiteral("SBReload"));
    // Hidden and left out of the layout, so it takes no room; only a click raised by code reaches
    // its handler.
    SBReload->hide();
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(SBFind);
    top->addWidget(SBDel);
    top->addStretch(1);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // The content keeps the size BuildList gives it, and the scroll bars appear once that exceeds
    // the view.
    ScrollBox1->setWidgetResizable(false);
    QPalette white = ScrollBox1->palette();
    white.setColor(QPalette::Window, Qt::white);
    ScrollBox1->setPalette(white);
    ScrollBox1->setBackgroundRole(QPalette::Window);
    ScrollContent = new QWidget;
    ScrollContent->setObjectName(QStringLiteral("ScrollContent"));
    ScrollContent->setPalette(white);
    ScrollContent->setAutoFillBackground(true);
    ScrollBox1->setWidget(ScrollContent);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    CancelBtn = new QPushButton(TxtClose(), Panel2);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setDefault(true);
    auto *bottom = new QHBoxLayout(Panel2);
    bottom->addStretch(1);
    bottom->addWidget(CancelBtn);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    layout->addWidget(ScrollBox1, 1);
    layout->addWidget(Panel2);

    PopupMenuFrm = new QMenu(this);
    PopupMenuFrm->setObjectName(QStringLiteral("PopupMenuFrm"));
    TimerReLoadButtons = new QTimer(this);
    TimerReLoadButtons->setObjectName(QStringLiteral("TimerReLoadButtons"));
    // The timer repeats by nature; its handler stops it first, so one start gives one rebuild. A
    // start while it is waiting begins the wait again and does not add a second rebuild.
    TimerReLoadButtons->setInterval(10);

    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(SBFind, &QPushButton::clicked, this, &TCrLoadDB_::FindNew);
    connect(SBDel, &QPushButton::clicked, this, &TCrLoadDB_::ShowDeleteMenu);
    connect(SBReload, &QPushButton::clicked, this, &TCrLoadDB_::BuildList);
    connect(TimerReLoadButtons, &QTimer::timeout, this, [this] {
        TimerReLoadButtons->stop();
        BuildList();
    });
    // Filling the list needs no callback, so it can be done before the owner has set them.
    BuildList();
}

// Must not run directly from a click on a source button, a settings button or a delete item,
// because it deletes all of them while their signal would still be in progress.
void TCrLoadDB_::BuildList()
{
    // Widgets added to a parent that is already visible stay hidden until shown. With the content
    // hidden first, the one show() at the end brings up all the new buttons together.
    ScrollContent->hide();
    for (QWidget *child : ScrollContent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    PopupMenuFrm->clear();
    PopupMenuFrm->addAction(TxtChooseItemToDelete());
    PopupMenuFrm->addSeparator();
    // Counted outside the callback so that, if the enumeration throws halfway, the content is
    // still sized for the rows already made.
    int shown = 0;
    try {
        EnumRememberedSources([this, &shown](const QString &settingsFile, const QString &sourceFile, int &index,
                                             bool exists, const QString &name) {
            // A source the plug-in cannot name ("???", or nothing when the plug-in lacks
            // the call) has nothing to reload.
            if (sourceFile.isEmpty() || sourceFile == QLatin1String("???"))
                return;
            // The index belongs to the enumeration and moves on only for a source that gets a row,
            // so skipped sources leave no gap. The third listed source has n = 2 and its buttons
            // at 65.
            const int n = index++;
            const int top = n * 30 + 5;
            auto *source = new TMyButton(name, sourceFile, ScrollContent);
            source->setObjectName(QStringLiteral("MyButtonE") + QString::number(n));
            QFont font(QStringLiteral("Tahoma"));
            font.setPointSize(12);
            source->setFont(font);
            source->setGeometry(10, top, 300, ButtonHeight);
            // Only the reload needs the file to exist; the settings button beside it stays
            // enabled.
            source->setEnabled(exists);
            connect(source, &QPushButton::clicked, this, [this, source] { SourceClicked(source); });
            auto *settings = new TMyButton(TxtConfigureEllipsis(), sourceFile, ScrollContent);
            settings->setObjectName(QStringLiteral("MyButtontT") + QString::number(n));
            settings->setGeometry(320, top, 100, ButtonHeight);
            connect(settings, &QPushButton::clicked, this, [this, settings] { SettingsClicked(settings); });
            auto *item = new TMyMenuItem(settingsFile, PopupMenuFrm);
            item->setObjectName(QStringLiteral("MI") + QString::number(n));
            // A menu reads a single ampersand as a shortcut mark, so "A&B" is passed as "A&&B" to
            // show as "A&B".
            item->setText(QString(name).replace(u'&', QStringLiteral("&&")));
            // The path and name are captured by value: the enumeration's references need not
            // outlive this callback, while the item does.
            connect(item, &QAction::triggered, this,
                    [this, settingsFile, name] { DeleteSettings(settingsFile, name); });
            PopupMenuFrm->addAction(item);
            shown = n + 1;
        });
    } catch (const TMainLibraryError &) {
        // What the plug-in raised is logged as the program logs what reaches its loop.
        tapp::AppException();
    }
    // Three rows give 3 * 30 + 10 = 100; an empty list leaves 10.
    ScrollContent->resize(430, shown * 30 + 10);
    ScrollContent->show();
}

// The caller is not told whether anything was imported. A callback left unset is skipped, since
// calling an empty std::function throws.
void TCrLoadDB_::ImportSource(const QString &file, int mode)
{
    const QString extension = ExtensionOf(file);
    if (extension == u".TXT") {
        if (OnTextSource)
            OnTextSource(file, mode);
    } else if (extension == u".DBF" || extension == u".DB" || extension == u".MDB") {
        if (OnDatabaseSource)
            OnDatabaseSource(file, mode);
    }
}

// The dialog is out of sight while the import runs and closes as accepted whatever came of it,
// since ImportSource reports nothing back.
void TCrLoadDB_::SourceClicked(TMyButton *button)
{
    const QString file = button->SourceFile();
    hide();
    ImportSource(file, 1);
    accept();
}

void TCrLoadDB_::SettingsClicked(TMyButton *button)
{
    ImportSource(button->SourceFile(), 0);
    // The plug-in may have saved new settings: the list is built again once this click
    // has ended, since it deletes the button.
    TimerReLoadButtons->start();
}

void TCrLoadDB_::FindNew()
{
    TFileDialogRequest request;
    request.StartFolder = PersonalFolder();
    request.DefaultSuffix = QStringLiteral("xls");
    request.Filters = { TxtTableInFormat() + QStringLiteral(" TXT (*.txt)"),
                        TxtTable() + QStringLiteral(" DBF,DB,MDB (*.dbf *.db *.mdb)") };
    const QString file = ChooseOpenFile(this, request);
    if (file.isEmpty())
        return;
    ImportSource(file, 0);
    // Can be done at once: the button that was clicked sits on the top panel, not among the
    // widgets the list deletes.
    BuildList();
}

void TCrLoadDB_::ShowDeleteMenu()
{
    // The saved settings are the external-data settings that the settings-set dialog
    // guards with the same password.
    if (HasExternalDataPassword()) {
        ShowEditLocked(this);
        return;
    }
    // popup() returns at once; the choice arrives later through the item's triggered signal.
    PopupMenuFrm->popup(QCursor::pos());
}

// Both arguments refer to copies held by the menu item's connection, so they stay valid only until
// the menu is cleared.
void TCrLoadDB_::DeleteSettings(const QString &settingsFile, const QString &name)
{
    if (AskDeleteNamedObject(this, name) != IdYes)
        return;
    // On failure the settings are still listed, so the list is left as it is.
    if (!QFile::remove(settingsFile)) {
        ShowDeleteError(this);
        return;
    }
    // Not now: the item that asked is one of those the list deletes.
    TimerReLoadButtons->start();
}
