/*
 * Builds the main window in code, wires the goods data set, grid, folder tree, printing, import
 * and settings parts together, and runs the window from first show to close. The constructor
 * creates the parts in a fixed order, because later steps look up what earlier ones made. Captions
 * are collected as functions in FTexts and filled in at the end by SetTexts. The first show opens
 * the database through ConnectDatabase, which also runs again after changed settings. Closing goes
 * through closeEvent, where FClosing tells that the question about unsaved changes is already
 * settled.
 */
#include "mainwin/MainOrnavikKivo.h"

#include "foundation/Bcompon.h"
#include "foundation/CrLSTuns.h"
#include "foundation/LibErrorLog.h"
#include "foundation/LibImportKivo.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibPasswords.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OpenedFiles.h"
#include "foundation/OvAbout.h"
#include "foundation/OvHelp.h"
#include "foundation/OvOldTune.h"
#include "foundation/OvPodskazki.h"
#include "goods/OrnavikTab.h"
#include "goods/OvDBGrid.h"
#include "goods/OvPapki.h"
#include "goods/OvTuneConnection.h"
#include "goods/OvTuneDBGrid.h"
#include "goods/OvTuneForm.h"
#include "mainwin/ASpeedButton.h"
#include "mainwin/Constants.h"
#include "mainwin/ControlBar.h"
#include "mainwin/HostMassProc.h"
#include "mainwin/OvEditTable.h"
#include "mainwin/OvEdtPrnCenn.h"
#include "mainwin/OvFindFiltr.h"
#include "mainwin/OvFormatiFormuli.h"
#include "mainwin/CrTuneDB.h"
#include "mainwin/OvImport.h"
#include "mainwin/OvLincsMainWindow.h"
#include "mainwin/OvLoadSaveTunes.h"
#include "mainwin/OvPrices.h"
#include "mainwin/ProgramStart.h"
#include "platform/PathTools.h"
#include "platform/SqlConnection.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace {

// The pictures of the buttons: a theme icon where the desktop has one, else a glyph
// drawn in the button's colour, so that every button has a face without an icon theme.
QIcon GlyphIcon(const QString &glyph, const QColor &color)
{
    QPixmap picture(32, 32);
    // A new QPixmap holds undefined pixels, so it has to be filled before painting or rubbish
    // would show around the glyph.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setBold(true);
    // Longer texts get a smaller font to fit the 32 pixels: "f(x)" and "0,00" have four characters
    // and are drawn at 13, a lone "+" at 24.
    font.setPixelSize(glyph.size() > 2 ? 13 : glyph.size() > 1 ? 17 : 24);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(picture.rect(), Qt::AlignCenter, glyph);
    return QIcon(picture);
}

QIcon ButtonIcon(const char *theme, const QString &glyph, const QColor &color)
{
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(theme));
    return themed.isNull() ? GlyphIcon(glyph, color) : themed;
}

// Looks for the theme icon first, so the paint function runs only as a fallback. It draws in the
// coordinates of a 32 by 32 canvas with antialiasing already on, and sets its own pens and
// brushes.
QIcon PaintedIcon(const char *theme, const std::function<void(QPainter &)> &paint)
{
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(theme));
    if (!themed.isNull())
        return themed;
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return QIcon(picture);
}

QIcon PrinterIcon()
{
    // Painted from back to front: the blank sheet, then the body, which covers the sheet's lower
    // edge (12 against 13), then the printed sheet over the body. Another order would hide the
    // wrong parts.
    return PaintedIcon("document-print", [](QPainter &painter) {
        painter.setPen(QPen(QColor(40, 40, 40), 1.5));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(9, 3, 14, 10));
        painter.setBrush(QColor(90, 110, 150));
        painter.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(9, 19, 14, 10));
        painter.drawLine(QPointF(12, 23), QPointF(20, 23));
        painter.drawLine(QPointF(12, 26), QPointF(20, 26));
    });
}

QIcon FindIcon()
{
    return PaintedIcon("edit-find", [](QPainter &painter) {
        painter.setPen(QPen(QColor(30, 30, 120), 3));
        painter.setBrush(QColor(200, 225, 255));
        painter.drawEllipse(QRectF(4, 4, 16, 16));
        // The handle starts just outside the lens: the circle has its centre at 12,12 and radius
        // 8, so its rim on the diagonal lies near 17.7, and the line begins at 19. The round cap
        // closes the gap.
        painter.setPen(QPen(QColor(30, 30, 120), 5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(19, 19), QPointF(28, 28));
    });
}

QIcon FilterIcon()
{
    return PaintedIcon("view-filter", [](QPainter &painter) {
        painter.setPen(QPen(QColor(30, 30, 120), 1.5));
        painter.setBrush(QColor(120, 160, 230));
        // Six corners, closed by drawPolygon itself. The spout ends at 28 on the right and at 25
        // on the left, which gives it the slanted cut. The count in the call below must follow the
        // array.
        const QPointF funnel[] = { { 3, 5 }, { 29, 5 }, { 19, 17 }, { 19, 28 }, { 13, 25 }, { 13, 17 } };
        painter.drawPolygon(funnel, 6);
    });
}

QIcon StandardIcon(QStyle::StandardPixmap pixmap)
{
    return QApplication::style()->standardIcon(pixmap);
}

QToolButton *LargeButton(const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(24, 24));
    button->setMinimumSize(50, 48);
    return button;
}

TASpeedButton *SmallButton(const QString &name, QWidget *parent)
{
    auto *button = new TASpeedButton(parent);
    button->setObjectName(name);
    button->setIconSize(QSize(16, 16));
    button->setMinimumSize(22, 22);
    return button;
}

TControlBand *Band(const QString &name)
{
    // Made without a parent; CreateToolBar hands the band to ControlBar1 once its controls are in
    // it.
    auto *band = new TControlBand;
    band->setObjectName(name);
    return band;
}

QString TextKivo()
{
    return QStringLiteral("Kivo");
}

QString TextEllipsis()
{
    return QStringLiteral("...");
}

// The placeholder of the recent files; the recent-files menu takes its place.
QString TextRecentFiles()
{
    return QStringLiteral("Файлы");
}

} // namespace

TMainOrnavikKivo_::TMainOrnavikKivo_(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainOrnavikKivo_"));
    // The order of these six calls is a dependency chain. Components and tool bar look up actions
    // by name, the work area is added to the central layout that CreateToolBar builds, the menus
    // hand one of their own to the folder tree, and ConnectEvents needs all the objects to exist.
    CreateActions();
    CreateComponents();
    CreateToolBar();
    CreateWorkArea();
    CreateMenus();
    ConnectEvents();

    FAppTitle = TxtProgramPurpose();
    SetApplicationTitle(FAppTitle);
    setWindowTitle(FAppTitle);
    // Comes after the Create calls because they only queue their captions in FTexts. Menus and
    // faces are created with empty texts, so an entry queued after this point would stay blank
    // unless SetTexts ran again.
    SetTexts();
    // The window is registered before the host callback record is filled, since that record takes
    // the application window's handle.
    SetApplicationWindow(this);
    InitMassProcForApp();
    LoadSaveTunes1->SysLoad();
    LoadSaveTunes1->SetOvTuneForm(OvTuneForm);
    LoadSaveTunes1->SetOvPapkiA(OvPapkiA);
    LoadSaveTunes1->SetOvTuneConnection(OvTuneConnection);
    setWindowState(Qt::WindowMaximized);
}

// Takes the data set down by hand instead of leaving it to Qt's deletion of children.
// OvPADOConnection is the older child of the two, so child deletion gives no assurance that
// OrnavikTab would go before it.
TMainOrnavikKivo_::~TMainOrnavikKivo_()
{
    // The global is cleared only while it still points here, so that a window registered later is
    // not unregistered by this one.
    if (ApplicationWindow() == this)
        SetApplicationWindow(nullptr);
    // OvImport1 is a child and outlives this body. Without the reset, the host procedures could
    // still reach the goods data set through it after the delete below.
    if (MassProcImport() == OvImport1)
        SetMassProcImport(nullptr);
    // The grid lets go of the data set before it goes.
    OvDBGrid->SetDataSet(nullptr);
    // The data set goes before its connection.
    delete OrnavikTab;
    OrnavikTab = nullptr;
}

// Creates an action that the rest of the window finds by its name. The caption function is called
// at once, for both text and tool tip, unlike the texts queued in FTexts. With pending set, the
// action starts disabled and its name is kept in FPendingActions.
QAction *TMainOrnavikKivo_::AddAction(const QString &name, TText caption, const QKeySequence &shortcut, bool pending)
{
    auto *action = new QAction(this);
    action->setObjectName(name);
    action->setText(caption());
    action->setToolTip(caption());
    action->setShortcut(shortcut);
    // Attaching the action to the window is what makes its shortcut work. An action that is merely
    // a child object answers no key, and several of these sit in no menu.
    addAction(action);
    FActions.insert(name, action);
    if (pending) {
        action->setEnabled(false);
        FPendingActions.append(name);
    }
    return action;
}

QAction *TMainOrnavikKivo_::Action(const QString &name) const
{
    // An unknown name gives null. Face and the icon calls use the result at once, so a name asked
    // for in the tool bar or menus must match one registered in CreateActions letter for letter.
    return FActions.value(name);
}

// Makes a second action that stands for the first under another caption, since one QAction can
// carry only one text. Triggering the face triggers the real action; a change of the real action
// is copied back to the face. Handlers therefore belong on the real action, and enabling or
// disabling has to be done there too.
QAction *TMainOrnavikKivo_::Face(QAction *action, TText caption, TText hint)
{
    auto *face = new QAction(this);
    face->setEnabled(action->isEnabled());
    face->setCheckable(action->isCheckable());
    if (!action->shortcut().isEmpty()) {
        // Shown in the menu; the action itself answers the key.
        face->setShortcut(action->shortcut());
        // Two actions with the same key in window context are ambiguous to Qt, and neither would
        // fire. Widget context takes the face's copy out of that competition.
        face->setShortcutContext(Qt::WidgetShortcut);
    }
    // The state is asked again at the moment of the click. The action is the connection's context
    // object, so the lambda is dropped when the action goes; in the connection below the face
    // plays that part.
    connect(face, &QAction::triggered, action, [action] {
        if (action->isEnabled())
            action->trigger();
    });
    connect(action, &QAction::changed, face, [face, action] {
        face->setEnabled(action->isEnabled());
        face->setVisible(action->isVisible());
    });
    Texts(face, caption, hint);
    return face;
}

void TMainOrnavikKivo_::Texts(QObject *control, TText caption, TText hint)
{
    // Stores the functions, not their results. The texts are fetched when SetTexts runs, so the
    // control has no caption from here until then.
    FTexts.append({ control, caption, hint });
}

// The names given here are the lookup keys used by the tool bar, the menus, the hints pane and the
// connection keeper; renaming one means changing its uses as well. Keys are assigned here too: a
// face shows the same key but leaves it to these actions to answer.
void TMainOrnavikKivo_::CreateActions()
{
    // The connection keeper's: it binds them and enables them while changes are open.
    AddAction(QStringLiteral("ActionSave"), &TxtSaveChanges, {}, false);
    AddAction(QStringLiteral("ActionBack"), &TxtCancel, {}, false);

    // Price-tag printing.
    AddAction(QStringLiteral("ActionEditCennic"), &TxtEditPriceTag, {}, false);
    AddAction(QStringLiteral("ActionPapkaCennic"), &TxtTemplateFolder, {}, false);
    AddAction(QStringLiteral("ActionPrintCennici"), &TxtPrintPriceTags, {}, false);
    AddAction(QStringLiteral("ActionCheckCennic"), &TxtPriceTagCheck, {}, false);
    AddAction(QStringLiteral("ActionLoadFromPC"), &TxtLoadTagsFromDisk, {}, false);
    AddAction(QStringLiteral("ActionLoadFromSite"), &TxtLoadTagsFromHomePage, {}, false);
    // This action appears in no menu itself. CreateMenus uses its enabled state to switch the
    // print submenu of the grid's context menu.
    AddAction(QStringLiteral("ActionPrintVBCennici"), &TxtPrintPriceTags, {}, false);
    // Find and filter.
    AddAction(QStringLiteral("ActionFilter"), &TxtFilter, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A), false);
    AddAction(QStringLiteral("ActionFind"), &TxtSearch, QKeySequence(Qt::CTRL | Qt::Key_F), false);
    // Formulas and formats.
    AddAction(QStringLiteral("ActionFormuli"), &TxtFormulasInPriceTags, {}, false);
    AddAction(QStringLiteral("ActionFormati"), &TxtFormatsInPriceTags, {}, false);
    // Price list and export.
    AddAction(QStringLiteral("ActionExportDannux"), &TxtPriceList, {}, false);
    AddAction(QStringLiteral("ActionExportExcel"), &TxtExportToExcel, {}, false);
    // Import: its component binds them.
    AddAction(QStringLiteral("ActionOpenFile"), &TxtImportFromExcelWorkbook, {}, false);
    AddAction(QStringLiteral("ActionOpenOpened"), &TxtImportFromOpenWorkbook, {}, false);
    AddAction(QStringLiteral("ActionOpenText"), &TxtImportFromTextFile, {}, false);
    AddAction(QStringLiteral("ActionOpenFileDB"), &TxtImportFromDatabaseTable, {}, false);
    AddAction(QStringLiteral("ActionLoadExData"), &TxtRefreshFromExternalSources, {}, false);

    // Table editing: its component binds them.
    AddAction(QStringLiteral("ActionMetkiUp"), &TxtSetMarks, {}, false);
    AddAction(QStringLiteral("ActionMetkiDown"), &TxtResetMarks, {}, false);
    AddAction(QStringLiteral("ActionMetkiInvert"), &TxtInvertMarks, {}, false);
    AddAction(QStringLiteral("ActionMetkiCount"), &TxtSetTagCountForCurrentRow, QKeySequence(Qt::CTRL | Qt::Key_M),
              false);
    AddAction(QStringLiteral("ActionMetkiSelectedUp"), &TxtMarkSelected, {}, false);
    AddAction(QStringLiteral("ActionMetkiSelectedDown"), &TxtUnmarkSelected, {}, false);
    AddAction(QStringLiteral("ActionSelectUpedMetki"), &TxtSelectMarked, {}, false);
    AddAction(QStringLiteral("ActionSelectAllRow"), &TxtSelectAllRows, {}, false);
    AddAction(QStringLiteral("ActionSelectAllCheckRow"), &TxtSelectAllMarkedRows, {}, false);
    AddAction(QStringLiteral("ActionSelectAllNoCheckRow"), &TxtSelectAllUnmarkedRows, {}, false);
    AddAction(QStringLiteral("ActionCopyToClipboard"), &TxtCopyToClipboard, QKeySequence(Qt::CTRL | Qt::Key_C), false);
    AddAction(QStringLiteral("ActionCopyAllTable"), &TxtCopyAllFoldersToClipboard, {}, false);
    AddAction(QStringLiteral("ActionCopyVisibleTable"), &TxtCopyVisiblePartToClipboard, {}, false);
    AddAction(QStringLiteral("ActionCopyNoFilterTable"), &TxtCopyTableToClipboard, {}, false);
    AddAction(QStringLiteral("ActionCopyPapkaTable"), &TxtCopyFolderToClipboard, {}, false);
    AddAction(QStringLiteral("ActionCopyColumn"), &TxtCopyColumn, {}, false);
    AddAction(QStringLiteral("ActionCopyColumnSelRows"), &TxtCopyColumnInSelectedRows, {}, false);
    AddAction(QStringLiteral("ActionPasteFromClipboard"), &TxtPasteFromClipboard, QKeySequence(Qt::CTRL | Qt::Key_V),
              false);
    AddAction(QStringLiteral("ActionPasteTableFromClipboard"), &TxtPasteTableFromClipboard,
              QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V), false);
    AddAction(QStringLiteral("ActionCopyValueField"), &TxtCopyDataBetweenColumns, {}, false);
    AddAction(QStringLiteral("ActionMoveValueField"), &TxtMoveDataBetweenColumns, {}, false);
    // Ctrl+A edits the cell here instead of selecting everything, as it does in many programs;
    // ActionSelectAllRow has no key. The filter takes Ctrl+Alt+A, so the two differ by one
    // modifier.
    AddAction(QStringLiteral("ActionEditField"), &TxtEditCellValue, QKeySequence(Qt::CTRL | Qt::Key_A), false);
    // Shares its caption with ActionSave, but Ctrl+S belongs to this one; ActionSave is created
    // without a key.
    AddAction(QStringLiteral("ActionSaveField"), &TxtSaveChanges, QKeySequence(Qt::CTRL | Qt::Key_S), false);
    AddAction(QStringLiteral("ActionClearAllRows"), &TxtClearAllFolders, {}, false);
    AddAction(QStringLiteral("ActionClearVisibleRows"), &TxtClearVisibleRows, {}, false);
    AddAction(QStringLiteral("ActionClearRowsPapka"), &TxtClearFolder, {}, false);
    AddAction(QStringLiteral("ActionClearSelected"), &TxtClearSelectedCells, {}, false);
    AddAction(QStringLiteral("ActionCleareSelectFieldRows"), &TxtClearColumnInSelectedRows, {}, false);
    AddAction(QStringLiteral("ActionClearSelectColumn"), &TxtClearSelectedColumn, {}, false);
    AddAction(QStringLiteral("ActionDeleteSelectedRows"), &TxtDeleteSelectedRows, {}, false);
    AddAction(QStringLiteral("ActionDeleteMetkiRows"), &TxtDeleteMarkedRows, {}, false);
    AddAction(QStringLiteral("ActionDeleteAllRows"), &TxtDeleteAllRows, {}, false);
    AddAction(QStringLiteral("ActionDeletePapkaRows"), &TxtDeleteAllRowsInFolder, QKeySequence(Qt::CTRL | Qt::Key_D),
              false);
    // Shift+Delete runs this action. Ctrl+Delete in the grid takes a separate path through
    // GridKeyPress, which asks its own question before it deletes.
    AddAction(QStringLiteral("ActionDeleteRow"), &TxtDeleteRow, QKeySequence(Qt::SHIFT | Qt::Key_Delete), false);
    AddAction(QStringLiteral("ActionDeleteNullRows"), &TxtDeleteEmptyRows, {}, false);
    AddAction(QStringLiteral("ActionDeleteNullSelColumnRows"), &TxtDeleteRowsEmptyInColumn, {}, false);
    AddAction(QStringLiteral("ActionADDRow"), &TxtAddRow, {}, false);
    AddAction(QStringLiteral("ActionColumnVisbl"), &TxtHideShowColumns, {}, false);
    AddAction(QStringLiteral("ActionFormatSelectColumn"), &TxtTableColumnFormat, {}, false);
    AddAction(QStringLiteral("ActionWidthSelectColumn"), &TxtLimitSelectedColumnWidth, {}, false);
    AddAction(QStringLiteral("ActionFontTitleSelectColumn"), &TxtSetTableHeaderFont, {}, false);
    AddAction(QStringLiteral("ActionColorTitleSelectColumn"), &TxtSetTableHeaderColor, {}, false);
    AddAction(QStringLiteral("ActionFontSelectColumn"), &TxtSetColumnFont, {}, false);
    AddAction(QStringLiteral("ActionColorSelectColumn"), &TxtSetColumnColor, {}, false);
    AddAction(QStringLiteral("ActionFontTable"), &TxtTableFont, {}, false);
    AddAction(QStringLiteral("ActionColorTable"), &TxtTableColor, {}, false);
    AddAction(QStringLiteral("ActionNewColumn"), &TxtNewColumn, {}, false);
    AddAction(QStringLiteral("ActionEditColumnName"), &TxtRenameColumn, {}, false);
    AddAction(QStringLiteral("ActionNewFieldSize"), &TxtResizeStringColumn, {}, false);
    AddAction(QStringLiteral("ActionDeleteColumn"), &TxtDeleteColumn, {}, false);
    AddAction(QStringLiteral("ActionOrderByI1"), &TxtSortInOrder, {}, false);
    AddAction(QStringLiteral("ActionNoOrderBy"), &TxtNoSorting, {}, false);

    // These two icons are set on the actions themselves because CreateToolBar reads them back for
    // the SBSave and SBRoll buttons. The other buttons get their pictures on the face.
    Action(QStringLiteral("ActionSave"))->setIcon(StandardIcon(QStyle::SP_DialogSaveButton));
    Action(QStringLiteral("ActionBack"))->setIcon(ButtonIcon("edit-undo", QStringLiteral("↶"), QColor(0, 0, 160)));
}

// Creates the parts that have no place on the screen, as children of the window. The connection
// comes first because the data set and the connection keeper are pointed at it, and the keeper
// takes two actions that CreateActions must already have registered.
void TMainOrnavikKivo_::CreateComponents()
{
    ActionManager1 = new TActionManager(this);
    ActionManager1->setObjectName(QStringLiteral("ActionManager1"));

    OvPADOConnection = new TSqlConnection(this);
    OvPADOConnection->setObjectName(QStringLiteral("OvPADOConnection"));
    OrnavikTab = new TOrnavikTab(this);
    OrnavikTab->setObjectName(QStringLiteral("OrnavikTab"));
    OrnavikTab->SetConnection(OvPADOConnection);
    OrnavikTab->SetTableName(QStringLiteral("Tab1"));

    OvTuneConnection = new TOvTuneConnection(this);
    OvTuneConnection->setObjectName(QStringLiteral("OvTuneConnection"));
    OvTuneConnection->SetConnection(OvPADOConnection);
    OvTuneConnection->SetActSaveControl(Action(QStringLiteral("ActionSave")));
    OvTuneConnection->SetActBackControl(Action(QStringLiteral("ActionBack")));
    OvTuneConnection->SetAActionManager(ActionManager1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A repeating timer of one millisecond: once started, it fires until somebody stops it. It is
    // not started here, just handed to LoadSaveTunes1.
    Timer1->setInterval(1);
    Timer1->setSingleShot(false);
    LoadSaveTunes1 = new TLoadSaveTunes(this);
    LoadSaveTunes1->SetTimer(Timer1);

    OvTuneForm = new TOvTuneForm(this, QStringLiteral("OvTuneForm"));
    OpenedFiles1 = new TOpenedFiles(this);
    OpenedFiles1->setObjectName(QStringLiteral("OpenedFiles1"));
    OvHelp1 = new TOvHelp(this);
    OvHelp1->setObjectName(QStringLiteral("OvHelp1"));
    OvHelp1->SetHelpItems(HELP_30001);
    OvAbout1 = new TOvAbout(this);
    OvAbout1->setObjectName(QStringLiteral("OvAbout1"));
}

// Fills the bands with buttons, puts them on the control bar, and then builds the central widget
// with the bar in its top row. The area below that row is left for CreateWorkArea.
void TMainOrnavikKivo_::CreateToolBar()
{
    ControlBar1 = new TControlBar;
    ControlBar1->setObjectName(QStringLiteral("ControlBar1"));
    // A null caption with a hint asks SetTexts for a tool tip alone.
    Texts(ControlBar1, nullptr, &TxtMainPanel);

    // Creates a large button and stores it in the member passed by reference. With an action name
    // the button shows a face of that action and follows its state. With null it is a plain button
    // with an icon and queued texts, and its click has to be connected separately, as
    // ConnectEvents does for OvSBCennik.
    auto large = [this](TControlBand *band, QToolButton *&button, const char *name, const char *action, TText caption,
                        TText hint, const QIcon &icon) {
        button = LargeButton(QString::fromLatin1(name), band);
        if (action) {
            QAction *face = Face(Action(QString::fromLatin1(action)), caption, hint);
            face->setIcon(icon);
            // From here the button takes its text, icon, tool tip and enabled state from the face,
            // so later changes belong on the face or its action, not on the button.
            button->setDefaultAction(face);
        } else {
            button->setIcon(icon);
            Texts(button, caption, hint);
        }
        band->AddControl(button);
    };
    // Like the large variant, but an action is required, and the hint doubles as the caption.
    // Without a hint the caption function returns an empty text. The plus sign turns that lambda
    // into a plain function pointer, so that both branches of the conditional expression have one
    // type.
    auto small = [this](TControlBand *band, TASpeedButton *&button, const char *name, const char *action, TText hint,
                        const QIcon &icon) {
        button = SmallButton(QString::fromLatin1(name), band);
        QAction *target = Action(QString::fromLatin1(action));
        // The button keeps the action's caption and shows it only when told to.
        QAction *face = Face(
            target, hint ? hint : +[] { return QString(); }, hint);
        face->setIcon(icon);
        button->setDefaultAction(face);
        band->AddControl(button);
    };

    PanelMain = Band(QStringLiteral("PanelMain"));
    large(PanelMain, OvSBPrint, "OvSBPrint", "ActionPrintCennici", &TxtPrint, &TxtPrintPriceTags, PrinterIcon());
    large(PanelMain, OvSBCennik, "OvSBCennik", nullptr, &TxtPriceTag, &TxtTemplateLoadAndSetup,
          StandardIcon(QStyle::SP_FileIcon));
    large(PanelMain, OvSBPrice, "OvSBPrice", "ActionExportDannux", &TxtPriceListShort, &TxtPriceList,
          GlyphIcon(QStringLiteral("₽"), QColor(0, 110, 0)));
    large(PanelMain, OvSBImport, "OvSBImport", "ActionOpenFile", &TxtImport, &TxtImportFromExcelWorkbook,
          StandardIcon(QStyle::SP_DialogOpenButton));
    large(PanelMain, OvSBObnovit, "OvSBObnovit", "ActionLoadExData", &TxtRefresh, &TxtRefreshFromExternalSources,
          StandardIcon(QStyle::SP_BrowserReload));
    large(PanelMain, OvSBVExcel, "OvSBVExcel", "ActionExportExcel", &TxtToExcel, &TxtExportToExcel,
          GlyphIcon(QStringLiteral("X"), QColor(0, 110, 0)));

    PanelFormuliFormati = Band(QStringLiteral("PanelFormuliFormati"));
    large(PanelFormuliFormati, SBFormuli, "SBFormuli", "ActionFormuli", &TxtFormulas, &TxtFormulasInPriceTags,
          GlyphIcon(QStringLiteral("f(x)"), QColor(128, 0, 128)));
    large(PanelFormuliFormati, SBFormati, "SBFormati", "ActionFormati", &TxtFormats, &TxtFormatsInPriceTags,
          GlyphIcon(QStringLiteral("0,00"), QColor(128, 0, 128)));

    PanelEditTabl = Band(QStringLiteral("PanelEditTabl"));
    small(PanelEditTabl, ASBCleare, "ASBCleare", "ActionClearSelected", &TxtClearSelectedCells,
          StandardIcon(QStyle::SP_DialogResetButton));
    small(PanelEditTabl, ASBDeleteAllRows, "ASBDeleteAllRows", "ActionDeleteAllRows", &TxtDeleteAllRows,
          StandardIcon(QStyle::SP_TrashIcon));

    PanelBS = Band(QStringLiteral("PanelBS"));
    // No hint is given here or on the next line, so both faces get an empty caption from the
    // fallback in small.
    small(PanelBS, SBRoll, "SBRoll", "ActionBack", nullptr, Action(QStringLiteral("ActionBack"))->icon());
    small(PanelBS, SBSave, "SBSave", "ActionSave", nullptr, Action(QStringLiteral("ActionSave"))->icon());

    PanelHelp = Band(QStringLiteral("PanelHelp"));
    OvSBHelp = new QToolButton(PanelHelp);
    OvSBHelp->setObjectName(QStringLiteral("OvSBHelp"));
    OvSBHelp->setAutoRaise(true);
    OvSBHelp->setIcon(ButtonIcon("help-contents", QStringLiteral("?"), QColor(0, 0, 160)));
    OvSBHelp->setMinimumSize(22, 22);
    Texts(OvSBHelp, [] { return QString(); });
    PanelHelp->AddControl(OvSBHelp);

    PanelFindFiltr = Band(QStringLiteral("PanelFindFiltr"));
    small(PanelFindFiltr, SBFind, "SBFind", "ActionFind", &TxtSearch, FindIcon());
    small(PanelFindFiltr, SBFiltr, "SBFiltr", "ActionFilter", &TxtFilter, FilterIcon());
    // The filter button alone shows its caption.
    SBFiltr->SetEnabledCaption(true);

    PanelMetki = Band(QStringLiteral("PanelMetki"));
    small(PanelMetki, ASBMetkiUp, "ASBMetkiUp", "ActionMetkiUp", &TxtSetMarks,
          GlyphIcon(QStringLiteral("+"), QColor(0, 130, 0)));
    small(PanelMetki, SBMetkiDown, "SBMetkiDown", "ActionMetkiDown", &TxtResetMarks,
          GlyphIcon(QStringLiteral("−"), QColor(180, 0, 0)));
    small(PanelMetki, SBMetkiInvert, "SBMetkiInvert", "ActionMetkiInvert", &TxtInvertMarks,
          GlyphIcon(QStringLiteral("±"), QColor(0, 0, 160)));
    small(PanelMetki, SBMetkiCount, "SBMetkiCount", "ActionMetkiCount", &TxtSetTagCountForCurrentRow,
          GlyphIcon(QStringLiteral("2"), QColor(0, 0, 160)));

    PanelEditCennici = Band(QStringLiteral("PanelEditCennici"));
    ComboBoxEx1 = new QComboBox(PanelEditCennici);
    ComboBoxEx1->setObjectName(QStringLiteral("ComboBoxEx1"));
    ComboBoxEx1->setFixedWidth(222);
    ComboBoxEx1->setMaxVisibleItems(15);
    PanelEditCennici->AddControl(ComboBoxEx1);
    small(PanelEditCennici, SBPapkaCennic, "SBPapkaCennic", "ActionPapkaCennic", &TxtTemplateFolder,
          StandardIcon(QStyle::SP_DirIcon));
    SBEditCennic = new QToolButton(PanelEditCennici);
    SBEditCennic->setObjectName(QStringLiteral("SBEditCennic"));
    SBEditCennic->setAutoRaise(true);
    SBEditCennic->setMinimumSize(22, 22);
    QAction *editFace = Face(Action(QStringLiteral("ActionEditCennic")), &TextEllipsis, &TxtEditPriceTag);
    // A button shows its action's icon text, which drops a trailing "..." unless it is
    // given one of its own.
    editFace->setIconText(TextEllipsis());
    SBEditCennic->setDefaultAction(editFace);
    PanelEditCennici->AddControl(SBEditCennic);

    // The bands are added in the order of this list. A band created above but missing here would
    // not reach the control bar.
    for (TControlBand *band : { PanelMain, PanelFormuliFormati, PanelEditTabl, PanelBS, PanelHelp, PanelFindFiltr,
                                PanelMetki, PanelEditCennici })
        ControlBar1->AddBand(band);
    // The bar is handed on after its bands are in, so LoadSaveTunes1 receives it complete.
    LoadSaveTunes1->SetControlBarA(ControlBar1);

    Panel1 = new TCaptionPanel;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->SetColor(QColor(0, 128, 255));
    QPalette colors = Panel1->palette();
    colors.setColor(QPalette::WindowText, Qt::white);
    Panel1->setPalette(colors);
    QFont edition(QStringLiteral("Tahoma"));
    edition.setPixelSize(13);
    edition.setBold(true);
    Panel1->setFont(edition);
    Panel1->setFixedWidth(60);
    Texts(Panel1, &TextKivo);

    auto *top = new QWidget;
    top->setObjectName(QStringLiteral("TopArea"));
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretch of 1 gives the control bar the spare width beside the fixed Panel1. The top
    // alignment keeps it at the upper edge when the row is higher than the bar.
    row->addWidget(ControlBar1, 1, Qt::AlignTop);
    row->addWidget(Panel1);
    auto *central = new QWidget;
    central->setObjectName(QStringLiteral("Central"));
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Added without stretch: the spare height goes to the splitter, which CreateWorkArea adds with
    // a stretch of 1.
    column->addWidget(top);
    setCentralWidget(central);
}

// Builds the splitter with folder tree, grid and hints pane, and connects the working components
// to the data set, the grid and the tree. It relies on the central layout from CreateToolBar and
// on the connection and data set from CreateComponents.
void TMainOrnavikKivo_::CreateWorkArea()
{
    PanelTabPapPod = new QSplitter(Qt::Horizontal);
    PanelTabPapPod->setObjectName(QStringLiteral("PanelTabPapPod"));
    // Keeps a pane from being dragged down to zero width, where the user could lose sight of it.
    PanelTabPapPod->setChildrenCollapsible(false);

    OvPapkiA = new TOvPapkiA;
    OvPapkiA->setObjectName(QStringLiteral("OvPapkiA"));
    OvPapkiA->setMinimumWidth(60);
    OvPapkiA->SetKeyField(QStringLiteral("i1"));
    OvPapkiA->SetForKeyField(QStringLiteral("i2"));
    OvPapkiA->SetTableName(QStringLiteral("tablepapki"));
    OvPapkiA->SetConnection(OvPADOConnection);
    OvPapkiA->SetUsTransaction(true);

    OvDBGrid = new TOvDBGrid;
    OvDBGrid->setObjectName(QStringLiteral("OvDBGrid"));
    OvDBGrid->SetDataSet(OrnavikTab);
    OvDBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets eventFilter see the grid's key presses before the grid does; GridKeyPress depends on
    // this.
    OvDBGrid->installEventFilter(this);
    OvTuneDBGrid = new TOvTuneDBGrid(this);
    OvTuneDBGrid->setObjectName(QStringLiteral("OvTuneDBGrid"));
    OvTuneDBGrid->SetDBGrid(OvDBGrid);
    OvEditTable = new TOvEditTable(this);
    OvEditTable->setObjectName(QStringLiteral("OvEditTable"));
    OvEditTable->SetOvTuneDBGrid(OvTuneDBGrid);
    OvEditTable->SetOrnavikTab(OrnavikTab);
    OvEditTable->SetOvPapkiA(OvPapkiA);
    OvEditTable->SetAActionManager(ActionManager1);
    LoadSaveTunes1->SetOvEditTable(OvEditTable);
    // Save and undo bring the columns in step with the table: titles from the catalogue
    // again, columns whose field is gone removed.
    OvTuneConnection->SetGridColumnsRefresh([this] { OvTuneDBGrid->RefreshColumns(true); });

    OvImport1 = new TOvImport(this);
    OvImport1->setObjectName(QStringLiteral("OvImport1"));
    OvImport1->SetOrnavikTab(OrnavikTab);
    OvImport1->SetOvPapkiA(OvPapkiA);
    OvImport1->SetOvTuneDBGrid(OvTuneDBGrid);
    OvImport1->SetOvDBGrid(OvDBGrid);
    OvImport1->SetFileIndex(0);
    OvImport1->SetAActionManager(ActionManager1);
    // Until this call the host procedures find no import component and have no effect. From here
    // on, a module that holds the callback record writes into OrnavikTab through OvImport1.
    SetMassProcImport(OvImport1);
    EditPrintCennici1 = new TEditPrintCennici(this);
    EditPrintCennici1->SetOvTuneDBGrid(OvTuneDBGrid);
    EditPrintCennici1->SetOrnavikTab(OrnavikTab);
    EditPrintCennici1->SetAActionManager(ActionManager1);
    EditPrintCennici1->SetNamesCennici(ComboBoxEx1);
    LoadSaveTunes1->SetEditPrintCennici(EditPrintCennici1);
    OvFindFiltr1 = new TOvFindFiltr(this);
    OvFindFiltr1->SetOrnavikTab(OrnavikTab);
    OvFindFiltr1->SetOvPapkiA(OvPapkiA);
    OvFindFiltr1->SetOvDBGrid(OvDBGrid);
    OvFindFiltr1->SetAActionManager(ActionManager1);
    OvFormatiFormuli1 = new TOvFormatiFormuli(this);
    OvFormatiFormuli1->SetOvDBGrid(OvDBGrid);
    OvFormatiFormuli1->SetAActionManager(ActionManager1);
    // Set later than the other links because the formulas component did not exist yet. Until it is
    // set, MassRecalcFormulas ends a load without recalculating.
    OvImport1->SetOvFormatiFormuli(OvFormatiFormuli1);
    OvPrices1 = new TOvPrices(this);
    OvPrices1->SetOrnavikTab(OrnavikTab);
    OvPrices1->SetOvPapkiA(OvPapkiA);
    OvPrices1->SetOvDBGrid(OvDBGrid);
    OvPrices1->SetAActionManager(ActionManager1);
    LincsMainWindow1 = new TLincsMainWindow(this);
    LincsMainWindow1->SetEditPrintCennici(EditPrintCennici1);
    LincsMainWindow1->SetControlBarN1(ControlBar1);
    LincsMainWindow1->SetOvPapkiA(OvPapkiA);
    OvPodskazki = new TOvPodskazki;
    OvPodskazki->setObjectName(QStringLiteral("OvPodskazki"));

    PanelTabPapPod->addWidget(OvPapkiA);
    PanelTabPapPod->addWidget(OvDBGrid);
    PanelTabPapPod->addWidget(OvPodskazki);
    PanelTabPapPod->setStretchFactor(0, 0);
    // Only the grid has a stretch factor, so a wider window gives its extra width to the grid,
    // while tree and hints pane keep theirs.
    PanelTabPapPod->setStretchFactor(1, 1);
    PanelTabPapPod->setStretchFactor(2, 0);
    // Starting proportions only: QSplitter scales them to the width it really has, and
    // FitPanelsToTree sets the tree and grid anew on the first show.
    PanelTabPapPod->setSizes({ 273, 800, 276 });
    OvPodskazki->hide();
    // The cast relies on CreateToolBar having given the central widget a QVBoxLayout. Another
    // layout type there would make this call undefined, and the compiler would not notice.
    static_cast<QVBoxLayout *>(centralWidget()->layout())->addWidget(PanelTabPapPod, 1);

    StatusPanel0 = new QLabel;
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setFixedWidth(300);
    StatusPanel1 = new QLabel;
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setMinimumWidth(562);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(StatusPanel0);
    statusBar()->addWidget(StatusPanel1, 1);
}

// Builds the menu bar and the three context menus. An action whose own caption fits is added
// directly; where the menu wants another wording, a face is added instead. Both follow the state
// of the same action, so a command is enabled or disabled in its menus at once. Submenus and plain
// items start with empty texts and get theirs from SetTexts.
void TMainOrnavikKivo_::CreateMenus()
{
    auto act = [this](const char *name) { return Action(QString::fromLatin1(name)); };
    auto menu = [this](QMenu *parent, TText caption) {
        QMenu *sub = parent->addMenu(QString());
        Texts(sub, caption);
        return sub;
    };
    auto item = [this](QMenu *parent, TText caption) {
        QAction *entry = parent->addAction(QString());
        Texts(entry, caption);
        return entry;
    };
    auto face = [this](QMenu *parent, const char *action, TText caption) {
        QAction *entry = Face(Action(QString::fromLatin1(action)), caption);
        parent->addAction(entry);
        return entry;
    };

    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto top = [this, bar](TText caption) {
        QMenu *sub = bar->addMenu(QString());
        Texts(sub, caption);
        return sub;
    };

    QMenu *file = top(&TxtFile);
    QMenu *load = menu(file, &TxtLoadFromExternalSources);
    load->addAction(act("ActionOpenFile"));
    load->addAction(act("ActionOpenOpened"));
    // This help item and the one below share a caption but open different topics, one for loading
    // workbooks and one for text files and database tables.
    connect(item(load, &TxtHowToLoadHint), &QAction::triggered, this, [this] { OvHelp1->ShowTopic(HELP_40021); });
    load->addSeparator();
    load->addAction(act("ActionOpenText"));
    load->addAction(act("ActionOpenFileDB"));
    connect(item(load, &TxtHowToLoadHint), &QAction::triggered, this, [this] { OvHelp1->ShowTopic(HELP_40031); });
    file->addAction(act("ActionPrintCennici"));
    file->addSeparator();
    // The item marks the place of the recent files; at the end of this method OpenedFiles1 is
    // given it to work with.
    NLastOpenFiles = item(file, &TextRecentFiles);
    NLastOpenFiles->setObjectName(QStringLiteral("NLastOpenFiles"));
    NClose = item(file, &TxtClose);
    NClose->setObjectName(QStringLiteral("NClose"));
    connect(NClose, &QAction::triggered, this, [this] { CloseProgram(); });

    QMenu *tag = top(&TxtPriceTag);
    face(tag, "ActionEditCennic", &TxtCreateEdit);

    QMenu *data = top(&TxtData);
    data->addAction(act("ActionLoadExData"));
    data->addSeparator();
    QMenu *clear = menu(data, &TxtClearTable);
    face(clear, "ActionClearSelected", &TxtSelectedCells);
    clear->addAction(act("ActionClearRowsPapka"));
    clear->addAction(act("ActionClearVisibleRows"));
    clear->addSeparator();
    clear->addAction(act("ActionClearAllRows"));
    data->addAction(act("ActionClearSelectColumn"));
    data->addAction(act("ActionCleareSelectFieldRows"));
    data->addSeparator();
    QMenu *marks = menu(data, &TxtMarks);
    face(marks, "ActionMetkiUp", &TxtSet);
    face(marks, "ActionMetkiDown", &TxtReset);
    face(marks, "ActionMetkiInvert", &TxtInvert);
    marks->addSeparator();
    marks->addAction(act("ActionMetkiSelectedUp"));
    marks->addAction(act("ActionMetkiSelectedDown"));
    marks->addAction(act("ActionSelectUpedMetki"));
    marks->addSeparator();
    face(marks, "ActionMetkiCount", &TxtSetTagCountToPrint);
    data->addAction(act("ActionFind"));
    data->addAction(act("ActionFilter"));
    data->addAction(act("ActionOrderByI1"));
    data->addAction(act("ActionNoOrderBy"));
    data->addSeparator();
    face(data, "ActionSelectAllRow", &TxtSelectAll);
    QMenu *select = menu(data, &TxtSelect);
    face(select, "ActionSelectAllCheckRow", &TxtMarked);
    face(select, "ActionSelectAllNoCheckRow", &TxtUnmarked);
    data->addSeparator();
    data->addAction(act("ActionCopyValueField"));
    data->addAction(act("ActionMoveValueField"));
    face(data, "ActionEditField", &TxtEdit);
    data->addAction(act("ActionSaveField"));
    data->addSeparator();
    face(data, "ActionCopyToClipboard", &TxtCopy);
    face(data, "ActionPasteFromClipboard", &TxtInsert);
    data->addSeparator();
    data->addAction(act("ActionCopyVisibleTable"));
    data->addAction(act("ActionCopyColumn"));
    data->addAction(act("ActionCopyColumnSelRows"));
    data->addAction(act("ActionPasteTableFromClipboard"));
    data->addSeparator();
    data->addAction(act("ActionExportDannux"));
    data->addAction(act("ActionExportExcel"));
    data->addSeparator();
    data->addAction(act("ActionFormuli"));
    data->addAction(act("ActionFormati"));

    // Called for the Table menu and again for the grid's context menu, and makes new submenus and
    // faces on both calls. It captures the other lambdas by reference, so it must not be kept
    // beyond this method.
    auto fontsAndColours = [&](QMenu *parent) {
        QMenu *title = menu(parent, &TxtColumnHeader);
        face(title, "ActionFontTitleSelectColumn", &TxtFont);
        face(title, "ActionColorTitleSelectColumn", &TxtColor);
        QMenu *text = menu(parent, &TxtColumnText);
        face(text, "ActionFontSelectColumn", &TxtFont);
        face(text, "ActionColorSelectColumn", &TxtColor);
    };
    QMenu *table = top(&TxtTable);
    table->addAction(act("ActionNewColumn"));
    table->addAction(act("ActionEditColumnName"));
    table->addAction(act("ActionDeleteColumn"));
    table->addAction(act("ActionNewFieldSize"));
    table->addSeparator();
    table->addAction(act("ActionCopyAllTable"));
    table->addAction(act("ActionCopyNoFilterTable"));
    table->addSeparator();
    QMenu *looks = menu(table, &TxtTableFontAndColor);
    fontsAndColours(looks);
    looks->addAction(act("ActionFontTable"));
    looks->addAction(act("ActionColorTable"));
    table->addAction(act("ActionWidthSelectColumn"));
    face(table, "ActionFormatSelectColumn", &TxtColumnFormat);
    table->addAction(act("ActionColumnVisbl"));
    table->addSeparator();
    table->addAction(act("ActionADDRow"));
    table->addAction(act("ActionDeleteRow"));
    table->addSeparator();
    table->addAction(act("ActionDeleteMetkiRows"));
    table->addAction(act("ActionDeleteNullRows"));
    table->addAction(act("ActionDeleteNullSelColumnRows"));
    table->addSeparator();
    table->addAction(act("ActionDeleteAllRows"));
    face(table, "ActionDeletePapkaRows", &TxtDeleteAllRowsChosenFolder);

    QMenu *service = top(&TxtService);
    NTuneProg = item(service, &TxtProgramSettings);
    NTuneProg->setObjectName(QStringLiteral("NTuneProg"));
    connect(NTuneProg, &QAction::triggered, this, &TMainOrnavikKivo_::ShowProgramSettings);
    NSaveLoadTunes = item(service, &TxtExportImportSettings);
    NSaveLoadTunes->setObjectName(QStringLiteral("NSaveLoadTunes"));
    connect(NSaveLoadTunes, &QAction::triggered, this, [this] {
        TSettingsExchangeHooks hooks;
        // False tells the dialog that changes are still open, because the user cancelled or the
        // save or undo did not succeed.
        hooks.ConfirmUnsavedChanges = [this] { return KeepOrEndChanges(); };
        hooks.EndProgram = [this] {
            // The copied settings take effect at the next start: nothing of this run may
            // overwrite them.
            SetProgramEndedAtOnce();
            // Both flags are set before the windows close. FClosing makes closeEvent skip
            // ReadyToClose, which would write the current grid layout, and FEndedAtOnce makes it
            // skip AllSave.
            FClosing = true;
            FEndedAtOnce = true;
            OvPADOConnection->Close();
            QApplication::closeAllWindows();
        };
        ShowSettingsExchange(this, hooks);
    });

    QMenu *help = top(&TxtHelp);
    NPodskazki = item(help, &TxtHints);
    NPodskazki->setObjectName(QStringLiteral("NPodskazki"));
    NPodskazki->setCheckable(true);
    NPodskazki->setChecked(true);
    connect(NPodskazki, &QAction::triggered, this, [this] {
        OvPodskazki->ToggleVisible();
        // A checkable action flips its own mark when clicked. The mark is set again from the pane,
        // so that it shows what the pane really did.
        NPodskazki->setChecked(OvPodskazki->isVisible());
    });
    // The pane can be shown or hidden by other means than this item, so the mark is read afresh
    // each time the menu opens.
    connect(help, &QMenu::aboutToShow, this, [this] { NPodskazki->setChecked(OvPodskazki->isVisible()); });
    help->addSeparator();
    NOtkritFileOshibok = item(help, &TxtOpenErrorLog);
    NOtkritFileOshibok->setObjectName(QStringLiteral("NOtkritFileOshibok"));
    connect(NOtkritFileOshibok, &QAction::triggered, this, [] { OpenErrorLog(); });
    help->addSeparator();
    connect(item(help, &TxtUserGuideShort), &QAction::triggered, this, [this] { OvHelp1->ShowInstruction(); });
    connect(item(help, &TxtUserGuideDetailed), &QAction::triggered, this, [this] { OvHelp1->ShowHelpContents(); });
    connect(item(help, &TxtAskAuthor), &QAction::triggered, this, [this] { OvAbout1->SendSupportMail(); });
    connect(item(help, &TxtGetNewVersion), &QAction::triggered, this, [this] { OvAbout1->OpenHomePage(); });
    help->addSeparator();
    NGetPallix = item(help, &TxtDownloadWarehouseModule);
    NGetPallix->setObjectName(QStringLiteral("NGetPallix"));
    connect(NGetPallix, &QAction::triggered, this, [this] { OvAbout1->OpenDownloadPage(); });
    help->addSeparator();
    connect(item(help, &TxtAbout), &QAction::triggered, this, [this] { OvAbout1->ShowAboutBox(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QMenu *gridData = menu(PopupMenu1, &TxtData);
    gridData->addAction(act("ActionClearSelectColumn"));
    gridData->addSeparator();
    QMenu *gridMarks = menu(gridData, &TxtMarks);
    gridMarks->addAction(act("ActionMetkiUp"));
    gridMarks->addAction(act("ActionMetkiDown"));
    gridMarks->addAction(act("ActionMetkiInvert"));
    gridMarks->addSeparator();
    gridMarks->addAction(act("ActionMetkiCount"));
    gridData->addSeparator();
    face(gridData, "ActionOpenFile", &TxtDataImport);
    gridData->addAction(act("ActionPasteTableFromClipboard"));
    QMenu *gridTable = menu(PopupMenu1, &TxtTable);
    gridTable->addAction(act("ActionADDRow"));
    gridTable->addAction(act("ActionDeleteRow"));
    gridTable->addSeparator();
    gridTable->addAction(act("ActionDeleteMetkiRows"));
    gridTable->addAction(act("ActionDeleteNullRows"));
    gridTable->addAction(act("ActionDeleteNullSelColumnRows"));
    gridTable->addSeparator();
    gridTable->addAction(act("ActionFormatSelectColumn"));
    gridTable->addAction(act("ActionWidthSelectColumn"));
    fontsAndColours(gridTable);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(act("ActionClearSelected"));
    PopupMenu1->addAction(act("ActionDeleteSelectedRows"));
    PopupMenu1->addSeparator();
    face(PopupMenu1, "ActionCopyToClipboard", &TxtCopy);
    face(PopupMenu1, "ActionPasteFromClipboard", &TxtInsert);
    PopupMenu1->addSeparator();
    // The printing component fills it with the templates when it opens.
    QMenu *printWith = PopupMenu1->addMenu(QString());
    printWith->setObjectName(QStringLiteral("NPrintVBCennici"));
    Texts(printWith, &TxtPrintPriceTags);
    // A submenu cannot be an action from CreateActions, so its menu action copies the state: once
    // here, and later through the changed signal below.
    printWith->menuAction()->setEnabled(act("ActionPrintVBCennici")->isEnabled());
    connect(act("ActionPrintVBCennici"), &QAction::changed, printWith,
            [printWith, this] { printWith->menuAction()->setEnabled(Action("ActionPrintVBCennici")->isEnabled()); });
    connect(printWith, &QMenu::aboutToShow, this, [printWith, this] {
        // Checked again at opening, so no template list is built while printing is disabled.
        if (Action("ActionPrintVBCennici")->isEnabled())
            EditPrintCennici1->ShowTemplateList(printWith);
    });

    PopupMenuCNN = new QMenu(this);
    PopupMenuCNN->setObjectName(QStringLiteral("PopupMenuCNN"));
    PopupMenuCNN->addAction(act("ActionEditCennic"));
    PopupMenuCNN->addAction(act("ActionCheckCennic"));
    PopupMenuCNN->addSeparator();
    PopupMenuCNN->addAction(act("ActionLoadFromSite"));
    PopupMenuCNN->addAction(act("ActionLoadFromPC"));
    PopupMenuCNN->addSeparator();
    PopupMenuCNN->addAction(act("ActionPapkaCennic"));

    DopPapkiPMenu = new QMenu(this);
    DopPapkiPMenu->setObjectName(QStringLiteral("DopPapkiPMenu"));
    DopPapkiPMenu->addAction(act("ActionCopyPapkaTable"));
    DopPapkiPMenu->addAction(act("ActionDeletePapkaRows"));
    OvPapkiA->SetPopupMenu(DopPapkiPMenu);

    OpenedFiles1->SetPopupMenuItem(NLastOpenFiles);
    OpenedFiles1->SetStartLine(true);
    OpenedFiles1->SetFinishLine(true);
}

// Connects the parts with one another, partly by Qt signals and partly by function members that a
// component calls. The handlers capture the window and read its members when they run, not when
// they are connected.
void TMainOrnavikKivo_::ConnectEvents()
{
    connect(OvSBCennik, &QToolButton::clicked, this, [this] { PopupMenuCNN->popup(QCursor::pos()); });
    connect(OvSBHelp, &QToolButton::clicked, this, [this] { OvHelp1->ShowHelp(); });

    connect(OvPodskazki, &TOvPodskazki::opVisible, this, [this](QObject *, bool visible) {
        // Setting the mark from code does not emit triggered, so this cannot toggle the pane back
        // and start a loop.
        NPodskazki->setChecked(visible);
        if (!visible)
            return;
        // The pane comes back at its own width, taken from the grid.
        QTimer::singleShot(0, this, [this] {
            // Runs from the event loop, after the splitter has had a chance to lay out the pane
            // that has just appeared; read directly in the handler, the sizes could still be those
            // without it.
            QList<int> sizes = PanelTabPapPod->sizes();
            const int wanted = OvPodskazki->sizeHint().width();
            if (sizes.size() == 3 && sizes[2] < wanted) {
                // With sizes 273, 800 and 100 and a wanted width of 276, the grid gives up 176 and
                // becomes 624. It is not asked to go below 100; if that limit applies, the sum is
                // too large and the splitter shares out the real width itself.
                sizes[1] = std::max(sizes[1] - (wanted - sizes[2]), 100);
                sizes[2] = wanted;
                PanelTabPapPod->setSizes(sizes);
            }
        });
    });
    connect(OvPodskazki, &TOvPodskazki::opViborShablona, this, [this] { ComboBoxEx1->showPopup(); });
    auto runAction = [this](const char *name) {
        // Returns a handler that looks the action up when it runs and does nothing while the
        // action is missing or disabled. It keeps just the pointer to the name, so callers must
        // pass a string literal or something that lives as long.
        return [this, name] {
            QAction *action = Action(QString::fromLatin1(name));
            if (action && action->isEnabled())
                action->trigger();
        };
    };
    connect(OvPodskazki, &TOvPodskazki::opCreateShablon, this, runAction("ActionEditCennic"));
    connect(OvPodskazki, &TOvPodskazki::opPrint, this, runAction("ActionPrintCennici"));
    connect(OvPodskazki, &TOvPodskazki::opImportExcel, this, runAction("ActionOpenFile"));
    connect(OvPodskazki, &TOvPodskazki::opPrice, this, runAction("ActionExportDannux"));

    // A save or a close first asks the data sets for the rows they are editing.
    connect(OvPADOConnection, &TSqlConnection::PendingEditsWanted, this, &TMainOrnavikKivo_::CommitOpenEditors);
    // Save and undo end a level: the rows are read again, the current one kept.
    OvTuneConnection->OnCommitTransComplete = [this](TSqlConnection *, const QString &, TEventStatus &) {
        OrnavikTab->Requery();
    };
    OvTuneConnection->OnRollbackTransComplete = [this](TSqlConnection *, const QString &, TEventStatus &) {
        OrnavikTab->Requery();
    };
    // One handler for both data set and grid tuner. It reacts to the refused-edit key alone; other
    // procedure names pass without a message.
    const TErrorModify refused = [this](QObject *, const QString &nameProcedure, const QString &) {
        if (nameProcedure == ErrorKeyNotModify())
            ShowTableEditProhibited(this);
    };
    OrnavikTab->OnErrorModify = refused;
    OvTuneDBGrid->OnErrorModify = refused;

    connect(OvDBGrid, &QAbstractItemView::doubleClicked, this, [this] { OrnavikTab->ToggleMark(SelectedFieldName()); });
    // A scroll area reports this position in the coordinates of its viewport, not of the whole
    // widget. Mapping through the grid itself would shift the menu by the size of the headers.
    connect(OvDBGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(OvDBGrid->viewport()->mapToGlobal(at)); });
    // Text wraps differently at a new column width, so the row height is worked out again. While
    // the data set is closed there are no rows to fit.
    OvDBGrid->OnColWidthsChanged = [this](QObject *) {
        if (OrnavikTab->IsOpen())
            OvTuneDBGrid->AdjustRowHeight();
    };
    OvTuneDBGrid->OnMouseMove = [this](QObject *, Qt::MouseButtons, Qt::KeyboardModifiers, int, int) {
        StatusPanel0->setText(TxtChooseRowByDoubleClick());
        StatusPanel1->setText(TxtHintSelectShiftCtrl());
    };
    // The mark column asks its tag count instead of opening an editor.
    OvTuneDBGrid->OnEdBtnClick = [this](QObject *, bool &lockEdit) {
        // Compared without regard to case. For other columns lockEdit is left as it came, so the
        // usual editor is not held back here.
        if (SelectedFieldName().compare(QLatin1String("NAME"), Qt::CaseInsensitive) != 0)
            return;
        lockEdit = true;
        OrnavikTab->ToggleMark(QStringLiteral("NAME"));
    };

    // The row height is adjusted only when the data set reports that the filter for the chosen
    // folders took effect.
    OvPapkiA->onChangePapki = [this](QObject *, const QList<int> &keys) {
        if (OrnavikTab->SetFolderFilter(keys))
            OvTuneDBGrid->AdjustRowHeight();
    };
    OvPapkiA->onDragDropElement = [this](QObject *, int key, const TElementDragObject &object) {
        MoveRowsToFolder(key, object);
    };
    connect(OvPodskazki, &TOvPodskazki::opViborTovara, this, [this] {
        // Marks the current row and then steps on, so repeated use walks down the table row by
        // row.
        OrnavikTab->ToggleMark(SelectedFieldName());
        OrnavikTab->Next();
    });

    // Together with the next connection this closes a circle: an imported file goes into the
    // recent list, and choosing it there sends it back to the import.
    OvImport1->OnOpenFileExport = [this](QObject *, const QString &fileName) { OpenedFiles1->AddFileName(fileName); };
    connect(OpenedFiles1, &TOpenedFiles::OnSelectFileItem, this,
            [this](QObject *, const QString &fileName) { OvImport1->ImportRecent(fileName); });

    // Ties the list of recent files to the loading and saving of the other settings. When
    // closeEvent skips AllSave, the list is not written either.
    LoadSaveTunes1->AfterAllLoad = [this] { OpenedFiles1->LoadFromSettings(); };
    LoadSaveTunes1->AfterAllSave = [this] { OpenedFiles1->SaveToSettings(); };
}

// Fetches the current text for each queued entry and puts it on its control. It can run more than
// once, since the bindings stay in FTexts and their functions are called anew.
void TMainOrnavikKivo_::SetTexts()
{
    OpenedFiles1->SetSection(TxtMainWindow());
    OvTuneForm->SetSection(TxtMainWindow());
    for (const TTextBinding &binding : FTexts) {
        if (!binding.Control)
            continue;
        const QString caption = binding.Caption ? binding.Caption() : QString();
        const QString hint = binding.Hint ? binding.Hint() : QString();
        // Without a caption function the control's own text must stay as it is, so only the tool
        // tip is set here. An entry of this kind that is not a widget is passed over.
        if (!binding.Caption) {
            if (auto *widget = qobject_cast<QWidget *>(binding.Control.data()))
                widget->setToolTip(hint);
            continue;
        }
        SetControlText(binding.Control, caption, hint);
    }
}

// Answers the connection's request for pending edits: in the grid and in the folder tree, an open
// cell editor is written to its model and closed. It does not post the row; it just brings the
// typed text as far as the model.
void TMainOrnavikKivo_::CommitOpenEditors()
{
    // The open editor of a view is the widget of its current cell.
    for (QAbstractItemView *view : std::initializer_list<QAbstractItemView *> { OvDBGrid, OvPapkiA->TreeViewPapki }) {
        const QModelIndex cell = view->currentIndex();
        QWidget *editor = cell.isValid() ? view->indexWidget(cell) : nullptr;
        QAbstractItemDelegate *delegate = view->itemDelegateForIndex(cell);
        if (!editor || !delegate)
            continue;
        // An editor left as it was opened writes nothing.
        auto *line = qobject_cast<QLineEdit *>(editor);
        // An editor that is not a line edit cannot be compared and is committed regardless. For a
        // line edit opened on "12" and still showing "12", nothing is written, so the row does not
        // become changed through merely being looked at.
        if (!line || line->text() != cell.data(Qt::EditRole).toString())
            emit delegate->commitData(editor);
        // Closing comes after the commit, because the typed text is gone with the editor. NoHint
        // keeps the view from opening the editor of a neighbouring cell.
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// True means the caller may go on and close or replace the connection: nothing was open, nothing
// was unsaved, or the user's choice was carried out. On false the caller must stop and leave the
// connection as it is.
bool TMainOrnavikKivo_::KeepOrEndChanges()
{
    if (!OvPADOConnection->IsOpen())
        return true;
    // What was typed into the row being edited is asked about with the rest.
    OvPADOConnection->PostPendingEdits();
    // Read after the posting above, so that a row posted just now counts among the unsaved
    // changes.
    if (!OvPADOConnection->InTransaction())
        return true;
    switch (AskSaveChanges(this)) {
    case IdYes:
        return OvTuneConnection->SaveChanges();
    case IdNo:
        OvTuneConnection->RollbackAll();
        // The answer comes from the connection's state: if a transaction is still open after the
        // rollback, the undo did not succeed and the caller must not go on.
        return !OvPADOConnection->InTransaction();
    // Cancel, or any answer other than yes and no, leaves the changes open.
    default:
        return false;
    }
}

namespace {

// The reason a goods database did not open, in the bank's words.
QString OpenFailureText(TSqlConnection::TOpenFailure failure)
{
    switch (failure) {
    case TSqlConnection::TOpenFailure::Missing:
        return TxtDatabaseFileNotFound();
    case TSqlConnection::TOpenFailure::NotADatabase:
        return TxtFileNotProgramDatabase();
    case TSqlConnection::TOpenFailure::Damaged:
        return TxtDatabaseFileDamaged();
    case TSqlConnection::TOpenFailure::NoRights:
        return TxtDatabaseFileNoWriteRights();
    // Failures without a text of their own get the general one, as would a value added to the
    // enumeration later.
    default:
        return TxtDatabaseFileOpenFailed();
    }
}

} // namespace

// Writes the failure to the error log and shows it to the user. The technical detail goes to the
// log alone. openReadOnly tells the two cases apart: the file is open but locked, which is a
// warning with an extra line, or it is not open, which is an error.
void TMainOrnavikKivo_::TellDatabaseNotWritable(const QString &file, const QString &reason, const QString &detail,
                                                bool openReadOnly)
{
    WriteErrorLog(QStringLiteral("ConnectDatabase: ") + reason + u' ' + file + QStringLiteral(" (") + detail + u')');
    QString text = reason + u' ' + file;
    if (openReadOnly)
        text += u'\n' + TxtTableReadOnly();
    ShowMessageBox(this, text, TxtAttention(), MbOk | (openReadOnly ? MbIconWarning : MbIconError));
}

// Closes the present database and opens the one from the settings, then brings protection,
// folders, goods and grid layout in line with it. False means just one thing: the unsaved changes
// were not settled and the old connection stays. A failed open returns true, because the user has
// been told and the window goes on without data.
bool TMainOrnavikKivo_::ConnectDatabase()
{
    if (!KeepOrEndChanges())
        return false;
    // The data set is closed and marked not ready before its connection goes. It becomes ready
    // again only after a successful open.
    OrnavikTab->Close();
    OrnavikTab->SetReady(false);
    OvPADOConnection->Close();

    const QString file = DatabaseFile();
    // An exception ends this block and nothing more. The checks after it go by the state of the
    // connection, not by how the block was left.
    try {
        OvDBGrid->SetTableName(QStringLiteral("tab1"));
        OvDBGrid->HookDataSet();
        OvDBGrid->SetMyFormuli(OvFormatiFormuli1->GetFormulas());
        if (OvPADOConnection->Open(file, DatabasePassword())) {
            // Edits are never typed into a table that cannot keep them.
            OrnavikTab->SetReadOnly(OvPADOConnection->IsReadOnly());
            // Set after the read-only flag, so the data set cannot count as ready while it still
            // carries the flag of the previous file.
            OrnavikTab->SetReady(true);
        }
    } catch (...) {
    }
    // Every failed open is told: nothing typed may go into a file that cannot hold it.
    if (!OvPADOConnection->IsOpen())
        TellDatabaseNotWritable(file, OpenFailureText(OvPADOConnection->LastOpenFailure()),
                                OvPADOConnection->LastError(), false);
    else if (OvPADOConnection->IsReadOnly())
        TellDatabaseNotWritable(file, TxtDatabaseFileNoWriteRights(), OvPADOConnection->LastError(), true);
    if (!OvPADOConnection->IsOpen()) {
        // No folders either: the tree of an earlier connection goes.
        OvPapkiA->Reload();
        return true;
    }
    // The dated copy at closing is made of the file that is open.
    OvTuneConnection->SetFileBaza(file);

    // Needs the open connection, as a file without write access locks the table. It runs before
    // the folders are read, so the tree is filled with its lock already set.
    ApplyTableProtection();
    try {
        OvPapkiA->Reload();
    } catch (...) {
    }
    try {
        // Loading the tree can already have opened the goods through the folder change handler. If
        // not, the table opens on the rows without a folder, those where i2 is null.
        if (!OrnavikTab->IsOpen()) {
            OrnavikTab->SetFolderWhere(QStringLiteral("where (i2 is null)"));
            OrnavikTab->OpenIfReady();
        }
    } catch (...) {
    }
    // Damage that only the goods query met: the file is let go as for a failed open.
    if (!OrnavikTab->IsOpen() && OvPADOConnection->LastErrorFailure() == TSqlConnection::TOpenFailure::Damaged) {
        // Taken before the connection is closed, while it still describes the query that failed.
        const QString detail = OvPADOConnection->LastError();
        OrnavikTab->SetReady(false);
        OvPADOConnection->Close();
        OvPapkiA->Reload();
        TellDatabaseNotWritable(file, TxtDatabaseFileDamaged(), detail, false);
        return true;
    }
    // The layout is applied last, to the columns of the opened table. The row height follows it,
    // because it depends on the column widths.
    OvTuneDBGrid->LoadLayout(JoinPath(SettingsFolder(), QString::fromLatin1(kGridLayoutName)));
    OvTuneDBGrid->AdjustRowHeight();
    return true;
}

void TMainOrnavikKivo_::ApplyTableProtection()
{
    // A file that cannot be written locks the table as the password does.
    const bool tableLocked = HasTablePassword() || OvPADOConnection->IsReadOnly();
    // The grid and, below, the folder tree get the same lock, so neither can be edited while the
    // other is closed to changes.
    OvDBGrid->SetReadOnly(tableLocked);
    OvDBGrid->setToolTip(TxtChooseRowByDoubleClick() + u' ' + StatusPanel1->text());
    // The stored flag has the opposite sense: when it is true, the delete dialog of the tree is
    // switched off.
    OvPapkiA->SetDeleteDialog(!ReadSettingBool(LibConstants().TableDialogsKey()));
    OvPapkiA->SetReadOnly(tableLocked);
}

void TMainOrnavikKivo_::ShowProgramSettings()
{
    bool changed = false;
    ShowSettingsDialog(LincsMainWindow1, changed, this);
    if (changed) {
        // The current layout is written first because ConnectDatabase ends by loading it from the
        // same file; widths changed since the last save would otherwise be lost.
        SaveGridLayout();
        ConnectDatabase();
    } else if (OvPADOConnection->IsOpen()) {
        // Without a change there is no need to reopen the file, but the lock is worked out again
        // for the database that is open.
        ApplyTableProtection();
    }
    // The passwords set or cleared in the dialog hold at once, as after a start.
    OvPapkiA->UpdateReadOnly();
}

void TMainOrnavikKivo_::SaveGridLayout()
{
    // The path must be the same as the one ConnectDatabase loads from.
    OvTuneDBGrid->SaveLayout(JoinPath(SettingsFolder(), QString::fromLatin1(kGridLayoutName)));
}

QString TMainOrnavikKivo_::SelectedFieldName() const
{
    const int column = OvDBGrid->SelectedColumn();
    // A negative column means no selection and gives an empty name, which matches no field.
    return column < 0 ? QString() : OvDBGrid->Column(column).FieldName;
}

// Handles goods rows dropped on a folder of the tree. Drags that do not come from the grid are
// left alone. The folder is written into field i2 of the rows.
void TMainOrnavikKivo_::MoveRowsToFolder(int key, const TElementDragObject &object)
{
    if (object.SourceName != OvDBGrid->objectName())
        return;
    // Moving rows edits the table: not while the table is locked.
    if (object.Kind == MoveGoodsKind() && !HasTablePassword()) {
        // Folder 7 becomes the text "7". The entry for goods outside the folders becomes a null
        // string, which clears the field.
        const QString folder = key == OutsideFoldersKey ? QString() : QString::number(key);
        // With two or more rows selected, the whole selection moves, and the rows are read again
        // if the update succeeded. Otherwise just the dragged row is changed, found by the key in
        // the drag object and not by the current row.
        if (OvDBGrid->SelectedCount() >= 2) {
            if (OvTuneDBGrid->UpdateSelectedByKey(QStringLiteral("i2"), folder, true))
                OrnavikTab->Requery();
        } else {
            OrnavikTab->SetValueByKey(QStringLiteral("i2"), object.Key, true, folder);
        }
    }
    OvTuneDBGrid->AdjustRowHeight();
}

bool TMainOrnavikKivo_::AddGridRow(bool atEnd)
{
    // Nothing is added while the data set is closed, the grid is locked or the data set refuses
    // edits; false tells the caller so.
    if (!OrnavikTab->IsOpen() || OvDBGrid->ReadOnly() || OrnavikTab->CheckReadOnly())
        return false;
    // The new row waits in the grid: its first value posts it, Escape or leaving it
    // takes it away.
    return atEnd ? OrnavikTab->Append() : OrnavikTab->Insert();
}

// Decides about a key press before the grid sees it. True swallows the key, false lets the grid
// handle it. The order of the tests matters: Ctrl+E comes before the question whether an editor is
// open, and the keys after that question are left to the editor.
bool TMainOrnavikKivo_::GridKeyPress(QKeyEvent *event)
{
    // The keypad flag is removed so that Enter and the arrows of the keypad pass the modifier
    // tests below like the main keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_E && modifiers == Qt::ControlModifier) {
        OvTuneDBGrid->EditCurrentCell();
        return true;
    }
    // A key that comes to the grid from its open cell editor.
    const bool editing = QApplication::focusWidget() != OvDBGrid;
    const bool inRow = OrnavikTab->State() == TDataSetState::Edit || OrnavikTab->State() == TDataSetState::Insert;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !editing && inRow) {
        // A new row without a value is not posted empty.
        if (OrnavikTab->Modified())
            OrnavikTab->PostRow();
        return true;
    }
    // While a cell editor has the focus, Escape, Delete and the arrows are meant for its text, not
    // for the row.
    if (editing)
        return false;
    // Takes back the changes of the row, or the whole row if it is new. Outside an edit, Escape
    // goes on to the grid.
    if (event->key() == Qt::Key_Escape && inRow) {
        OrnavikTab->Cancel();
        return true;
    }
    if (event->key() == Qt::Key_Delete && modifiers == Qt::ControlModifier) {
        // The question stands last in the condition, so the user is asked only when there is a row
        // that may be deleted. The key is swallowed in either case.
        if (!OvDBGrid->ReadOnly() && OrnavikTab->IsOpen() && !OrnavikTab->IsEmpty() && AskDeleteRow(this) == IdYes)
            OrnavikTab->DeleteRow();
        return true;
    }
    // The keys below are meant without modifiers; combinations such as Shift+Down stay with the
    // grid.
    if (modifiers != Qt::NoModifier)
        return false;
    // The key is swallowed even when no row could be added, whatever AddGridRow returns.
    if (event->key() == Qt::Key_Insert)
        return AddGridRow(false) || true;
    if (event->key() == Qt::Key_Down) {
        // With five rows, Down on index 3 is left to the grid, which moves to index 4; Down on
        // index 4 appends a row. An empty table also gets a new row. With rows but no current cell
        // the index is -1, so the grid handles the key.
        const int rows = OvDBGrid->model()->rowCount();
        if (rows > 0 && OvDBGrid->currentIndex().row() < rows - 1)
            return false;
        // On the last row a new one comes, unless the last row is a new one already.
        if (OrnavikTab->State() != TDataSetState::Insert)
            AddGridRow(true);
        return true;
    }
    return false;
}

bool TMainOrnavikKivo_::eventFilter(QObject *watched, QEvent *event)
{
    // Keys that GridKeyPress does not take, and other events, go on to the base class and from
    // there to the grid.
    if (watched == OvDBGrid && event->type() == QEvent::KeyPress && GridKeyPress(static_cast<QKeyEvent *>(event)))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

// The close command of the menu. False means that the user cancelled and the window stays.
// FClosing is set before close, so that closeEvent does not ask a second time.
bool TMainOrnavikKivo_::CloseProgram()
{
    if (!ReadyToClose())
        return false;
    FClosing = true;
    close();
    return true;
}

bool TMainOrnavikKivo_::ReadyToClose()
{
    // The layout is saved before the connection is closed, and so even when the user then cancels.
    SaveGridLayout();
    return OvTuneConnection->CloseConnection() != IdCancel;
}

void TMainOrnavikKivo_::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events also come when a hidden window is shown again; the database must be connected at
    // the first one only.
    if (FShown)
        return;
    // Set before the call, because FirstShow can open message boxes, and a further show event
    // during one of them would start it again.
    FShown = true;
    FirstShow();
}

void TMainOrnavikKivo_::FirstShow()
{
    // The grid must have its real width before its layout is loaded: a first layout
    // gives no column more than half of it.
    if (layout())
        layout()->activate();
    FitPanelsToTree();
    // The result can be ignored here: with no connection open yet, there are no changes to ask
    // about, so false cannot come back.
    ConnectDatabase();
    LoadSaveTunes1->AllLoad();
    OvDBGrid->setFocus();
    // Once more when the window has its final size.
    QTimer::singleShot(0, this, &TMainOrnavikKivo_::FitPanelsToTree);
    // After the window is on the screen, so that the parameter's dialogs have an owner.
    QTimer::singleShot(0, this, &TMainOrnavikKivo_::ActOnStartParam);
}

// The tree's width from its settings, the rest to the grid.
void TMainOrnavikKivo_::FitPanelsToTree()
{
    const QList<int> sizes = PanelTabPapPod->sizes();
    const int tree = OvPapkiA->sizeHint().width();
    // Tree and grid share the width they had together: from 273 and 800 with a wanted tree of 300,
    // the grid gets 773. The grid is asked for at least 100, and the hints pane keeps its width.
    PanelTabPapPod->setSizes({ tree, std::max(sizes.value(0) + sizes.value(1) - tree, 100), sizes.value(2) });
}

// Acts on two start parameters, and both end the program by closing the window. With another
// value, or none, the window simply stays open.
void TMainOrnavikKivo_::ActOnStartParam()
{
    if (FStartParam == QLatin1String(kStartParamNewTemplate)) {
        try {
            // An exception here must not keep the window open, so it is swallowed and the close
            // below is reached.
            EditPrintCennici1->AddTemplatesFromPC();
        } catch (...) {
        }
        CloseDirectly();
    } else if (FStartParam == QLatin1String(kStartParamUpdateDb)) {
        // Nothing is left to do but close: FirstShow has already been through ConnectDatabase when
        // this runs.
        CloseDirectly();
    }
}

// Closes without ReadyToClose, so there is no question about changes and the grid layout is not
// saved. closeEvent still saves the other settings.
void TMainOrnavikKivo_::CloseDirectly()
{
    FClosing = true;
    close();
}

// The last step of every way of closing this window. FClosing separates a close that has already
// been prepared from one that starts here and may still be refused.
void TMainOrnavikKivo_::closeEvent(QCloseEvent *event)
{
    // The close box comes here directly; a window already closing does not close again.
    if (!FClosing && !ReadyToClose()) {
        // The window stays, and FClosing stays false, so the next attempt asks again.
        event->ignore();
        return;
    }
    FClosing = true;
    // Skipped after the settings exchange, where writing the values of this run would overwrite
    // the settings just copied in.
    if (!FEndedAtOnce)
        LoadSaveTunes1->AllSave();
    event->accept();
}
