/*
 * Runs a modal tool window that drives a live spreadsheet while the user builds a price-tag
 * template in it. EditTemplate is the way in: it starts the session, hands over the file and the
 * field names, opens the workbook, reads its settings into the controls and runs the dialog. The
 * buttons act through the Xl functions on the current workbook, sheet or selection, so the window
 * keeps no copy of the document. The label is found by a named range, which DrawLabel defines and
 * the label dialogs and cursor buttons need. Closing goes through reject, which settles unsaved
 * changes before the session ends.
 */
#include "plugins/office/DlgNewCNNExel.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPluginWindow.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibSysAllStrings.h"
#include "platform/office/OfficeSession.h"
#include "platform/office/UnoValues.h"
#include "plugins/office/LibExcel30032011.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <com/sun/star/uno/Exception.hpp>

using namespace com::sun::star;

namespace {

// The title used whenever XlWorkbookName gives an empty name.
const QString kNoWorkbookCaption = QStringLiteral("Новый документ");
// Marks the label inside the workbook. The print job in DlgPrnCNNExel.cpp looks up the same text,
// so both must change together, and a template saved under the old name would then no longer have
// a label to find.
const QString kLabelName = QStringLiteral("cell_0");
// The spreadsheet's dialogs the buttons open.
constexpr int kPageSetupDialog = 7;
constexpr int kAlignmentDialog = 43;
constexpr int kBorderDialog = 45;
constexpr int kPatternsDialog = 84;
constexpr int kPictureDialog = 342;
constexpr int kFontDialog = 381;
// The sheet's extent: the spin boxes stay inside it.
constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;

// MoveCursor takes these as a plain int and treats whatever is not one of the first two as
// CursorNextField, so a further move needs a branch of its own there.
enum TCursorMove { CursorPrevious, CursorNext, CursorNextField };

// Returns the pointer it was given, so that a control can be created, named and stored in one
// expression. The name is read as Latin-1, so it has to stay plain ASCII.
template<typename T> T *Named(T *control, const char *name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// The geometry counts from the parent's corner, which for the callers is a group box and not the
// window. The parent also owns the button.
QToolButton *Button(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *button = Named(new QToolButton(parent), name);
    SetControlCaption(button, caption);
    button->setGeometry(geometry);
    return button;
}

QGroupBox *Group(QWidget *parent, const QString &caption, const QRect &geometry)
{
    auto *group = new QGroupBox(parent);
    SetControlCaption(group, caption);
    group->setGeometry(geometry);
    return group;
}

// A caption and its box side by side, 166 pixels in all: 112 for the label, a gap of 2 and 52 for
// the box. Step 3 places them at x 8 and 180, so 6 pixels stay free between two neighbours.
QSpinBox *Spin(QWidget *parent, const char *name, const QString &caption, int value, int minimum, int maximum,
               const QPoint &at)
{
    auto *label = new QLabel(parent);
    SetControlCaption(label, caption);
    // Two lines for the long captions.
    label->setWordWrap(true);
    // Four pixels higher and eight taller than the box, which puts both on one centre line: with y
    // = 26 the label covers 22 to 54 and the box 26 to 50, both centred on 38.
    label->setGeometry(at.x(), at.y() - 4, 112, 32);
    auto *spin = Named(new QSpinBox(parent), name);
    // The range goes first because setValue clamps to the range in force, and a new QSpinBox
    // allows just 0 to 99.
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    spin->setGeometry(at.x() + 114, at.y(), 52, 24);
    return spin;
}

// The pictures of the two merge buttons: one cell, or a cell split in two.
QIcon MergeIcon(bool merged)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 1));
    // With a one-pixel pen the outline runs from x 1 to 14 and from y 4 to 11, so the dividing
    // line at x 8, drawn from 4 to 11, meets both the top and the bottom edge.
    painter.drawRect(1, 4, 13, 7);
    if (!merged)
        painter.drawLine(8, 4, 8, 11);
    return QIcon(picture);
}

} // namespace

TNewExel::TNewExel(QWidget *owner)
    : QDialog(owner,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                  Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName("NewExel");
    setWindowTitle(kNoWorkbookCaption);
    setFixedSize(385, 281);
    BuildControls();
    const QStringList filters = { QStringLiteral("Книга Excel 2003 и ранние версии (*.xls)"),
                                  QStringLiteral("Книга Excel 2007 и позднии версии (*.xlsx)") };
    // Both dialogs share the filters and the xls suffix; the question before overwriting is set
    // for the save dialog alone, below.
    for (TFileDialogRequest *request : { &OpenDialog, &SaveDialog }) {
        request->Filters = filters;
        request->DefaultSuffix = QStringLiteral("xls");
    }
    SaveDialog.ConfirmOverwrite = true;
    // Fires once, two seconds after Start or after CreateWorkbook has replaced an open workbook.
    // Starting it again while it runs restarts the countdown, so two quick starts still give one
    // call.
    TimerTop = new QTimer(this);
    TimerTop->setObjectName("TimerTop");
    TimerTop->setSingleShot(true);
    TimerTop->setInterval(2000);
    connect(TimerTop, &QTimer::timeout, this, [] { XlBringToTop(); });
    // A timer of the window's own, not a free single shot: that one would outlive the
    // window and run the module's code after the module is unloaded.
    FPlaceTimer = new QTimer(this);
    FPlaceTimer->setSingleShot(true);
    FPlaceTimer->setInterval(200);
    connect(FPlaceTimer, &QTimer::timeout, this, &TNewExel::PlaceAtBottomRight);
}

// Covers the ways out that do not pass through reject, such as an editor destroyed after Start
// without being run, so that no spreadsheet is left running without its window.
TNewExel::~TNewExel()
{
    if (XlSessionRunning())
        XlEndSession();
}

// Creates the controls first and connects them in one block at the end, when each of them exists.
// Positions are fixed pixels to suit the fixed window size, so a longer caption needs its room
// made by hand.
void TNewExel::BuildControls()
{
    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    PageControl1->setGeometry(4, 4, 377, 273);
    QWidget *steps[6];
    // Tabs 0 to 4 become Шаг-1 to Шаг-5 and tab 5 Тестирование. The pages are made without a
    // parent because addTab hands them to the tab widget, which owns them from then on.
    for (int step = 0; step < 6; ++step) {
        steps[step] = new QWidget;
        PageControl1->addTab(steps[step], step < 5 ? QStringLiteral("Шаг-%1").arg(step + 1)
                                                   : QStringLiteral("Тестирование"));
    }
    // Hiding a tab does not renumber the pages, so it still counts as index 5.
    PageControl1->setTabVisible(5, false);

    // Step 1: the workbook.
    // Its caption is longer than the window is wide: written above the buttons, wrapped.
    QGroupBox *book = Group(steps[0], QString(), QRect(6, 6, 357, 84));
    auto *bookCaption = new QLabel(book);
    SetControlCaption(bookCaption, QStringLiteral("  Создать новую/открыть созданную книгу с шаблоном ценника "));
    bookCaption->setWordWrap(true);
    bookCaption->setGeometry(10, 4, 337, 36);
    SpeedButton1 = Button(book, "SpeedButton1", QStringLiteral("Создать"), QRect(10, 44, 108, 28));
    SpeedButton15 = Button(book, "SpeedButton15", QStringLiteral("Открыть"), QRect(124, 44, 108, 28));
    SpeedButton16 = Button(book, "SpeedButton16", QStringLiteral("Закрыть"), QRect(238, 44, 108, 28));

    // Step 2: the page and the grid.
    QGroupBox *page = Group(steps[1], QStringLiteral(" Параметры страницы "), QRect(6, 4, 357, 100));
    SpeedButton5 = Button(page, "SpeedButton5", QStringLiteral("Настроить"), QRect(10, 40, 108, 28));
    QGroupBox *orientation = Group(page, QStringLiteral(" Ориентация "), QRect(128, 18, 218, 72));
    orientation->setObjectName("RG_Orientaciay");
    RBPortrait = Named(new QRadioButton(orientation), "RBPortrait");
    SetControlCaption(RBPortrait, QStringLiteral("Книжная"));
    RBPortrait->setGeometry(10, 20, 200, 20);
    RBLandscape = Named(new QRadioButton(orientation), "RBLandscape");
    SetControlCaption(RBLandscape, QStringLiteral("Альбомная"));
    RBLandscape->setGeometry(10, 44, 200, 20);
    QGroupBox *grid = Group(steps[1], QStringLiteral(" Сетка "), QRect(6, 108, 357, 126));
    // Builds one row, a caption and a number box, at height y of the grid group. The pattern
    // admits the empty text and 0 to 9999, and ApplyGrid relies on both: empty means no change,
    // and four digits cannot overflow an int.
    const auto box = [grid](const char *name, const QString &caption, const QString &value, int y) {
        auto *label = new QLabel(grid);
        SetControlCaption(label, caption);
        label->setGeometry(10, y + 3, 130, 20);
        auto *edit = Named(new QLineEdit(grid), name);
        edit->setGeometry(144, y, 60, 24);
        // Whole numbers only.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), edit));
        edit->setText(value);
        return edit;
    };
    E_Width_columns = box("E_Width_columns", QStringLiteral("Ширина солонок"), QStringLiteral("1"), 22);
    E_Height_rows = box("E_Height_rows", QStringLiteral("Высота строк"), QStringLiteral("8"), 52);
    SpeedButton4 = Named(new QToolButton(grid), "SpeedButton4");
    SpeedButton4->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    SpeedButton4->setGeometry(214, 34, 30, 30);
    CB_Setka = Named(new QCheckBox(grid), "CB_Setka");
    SetControlCaption(CB_Setka, QStringLiteral("Отображать сетку"));
    CB_Setka->setGeometry(10, 90, 300, 22);
    CB_Setka->setChecked(true);

    // Step 3: the label's size and place, its frame.
    QGroupBox *label = Group(steps[2], QStringLiteral(" Задать размеры и положение шаблона ценника "),
                             QRect(6, 4, 357, 160));
    // Position and size start from 1, as a label needs at least one cell, while the two intervals
    // may be 0, which leaves no cells between neighbouring labels.
    SE_cell_Left = Spin(label, "SE_cell_Left", QStringLiteral("Левая ячейка"), 2, 1, kMaxColumns, { 8, 26 });
    SE_cell_Top = Spin(label, "SE_cell_Top", QStringLiteral("Верхняя ячейка"), 2, 1, kMaxRows, { 180, 26 });
    SE_cell_Interval =
        Spin(label, "SE_cell_Interval", QStringLiteral("Интервал по столбцам"), 1, 0, kMaxColumns, { 8, 60 });
    SE_cell_Distanciay =
        Spin(label, "SE_cell_Distanciay", QStringLiteral("Интервал по строкам"), 1, 0, kMaxRows, { 180, 60 });
    SE_cell_Width = Spin(label, "SE_cell_Width", QStringLiteral("Ширина"), 20, 1, kMaxColumns, { 8, 94 });
    SE_cell_Height = Spin(label, "SE_cell_Height", QStringLiteral("Высота"), 10, 1, kMaxRows, { 180, 94 });
    SpeedButton6 = Button(label, "SpeedButton6", QStringLiteral("Рисуем рамку"), QRect(8, 124, 340, 28));
    QGroupBox *frame = Group(steps[2], QStringLiteral(" Свойства рамки шаблона ценника "), QRect(6, 168, 357, 64));
    SpeedButton11 = Button(frame, "SpeedButton11", QStringLiteral("Рисунок"), QRect(10, 24, 108, 28));
    SpeedButton12 = Button(frame, "SpeedButton12", QStringLiteral("Граница"), QRect(124, 24, 108, 28));
    SpeedButton13 = Button(frame, "SpeedButton13", QStringLiteral("Заливка"), QRect(238, 24, 108, 28));

    // Step 4: the label's cells.
    QGroupBox *cursor = Group(steps[3], QStringLiteral(" Перемещение по ячейкам "), QRect(6, 2, 200, 56));
    SpeedButton18 = Button(cursor, "SpeedButton18", QStringLiteral("<"), QRect(10, 22, 56, 26));
    SpeedButton19 = Button(cursor, "SpeedButton19", QStringLiteral(">"), QRect(72, 22, 56, 26));
    SpeedButton20 = Button(cursor, "SpeedButton20", QStringLiteral(">|"), QRect(134, 22, 56, 26));
    QGroupBox *merge = Group(steps[3], QStringLiteral(" Объединение ячеек "), QRect(212, 2, 151, 56));
    SB_SelectionMergeCells = Button(merge, "SB_SelectionMergeCells", QString(), QRect(10, 22, 56, 26));
    SB_SelectionMergeCells->setIcon(MergeIcon(true));
    SB_SelectionNoMergeCells = Button(merge, "SB_SelectionNoMergeCells", QString(), QRect(72, 22, 56, 26));
    SB_SelectionNoMergeCells->setIcon(MergeIcon(false));
    QGroupBox *data = Group(steps[3], QStringLiteral(" Вставить данные "), QRect(6, 60, 357, 88));
    ComboBoxFields = Named(new QComboBox(data), "ComboBoxFields");
    ComboBoxFields->setEditable(true);
    // MoveCursor writes cell formulas into this box and the user may type there too. NoInsert
    // keeps Enter from adding such text to the list, which InsertField searches to tell a real
    // field from other text.
    ComboBoxFields->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxFields->setGeometry(10, 22, 220, 26);
    SpeedButton3 = Button(data, "SpeedButton3", QStringLiteral("Вставить данные"), QRect(236, 22, 112, 26));
    SpeedButton2 = Button(data, "SpeedButton2", QStringLiteral("Вставить дату"), QRect(10, 54, 140, 26));
    SpeedButton21 =
        Button(data, "SpeedButton21", QStringLiteral("Вставить название фирмы"), QRect(156, 54, 192, 26));
    QGroupBox *cells = Group(steps[3], QStringLiteral(" Свойства ячеек "), QRect(6, 150, 357, 88));
    SpeedButton7 = Button(cells, "SpeedButton7", QStringLiteral("Выравнивание"), QRect(10, 22, 164, 26));
    SpeedButton9 = Button(cells, "SpeedButton9", QStringLiteral("Шрифт"), QRect(182, 22, 164, 26));
    SpeedButton8 = Button(cells, "SpeedButton8", QStringLiteral("Граница"), QRect(10, 54, 164, 26));
    SpeedButton10 = Button(cells, "SpeedButton10", QStringLiteral("Заливка ячеек"), QRect(182, 54, 164, 26));

    // Step 5: saving.
    QGroupBox *save = Group(steps[4], QStringLiteral(" Сохранить шаблон ценника в книге "), QRect(6, 6, 357, 64));
    SpeedButton17 = Button(save, "SpeedButton17", QStringLiteral("Сохранить"), QRect(10, 24, 164, 28));
    SpeedButton14 = Button(save, "SpeedButton14", QStringLiteral("Сохранить как..."), QRect(182, 24, 164, 28));

    connect(SpeedButton1, &QToolButton::clicked, this, &TNewExel::CreateWorkbook);
    connect(SpeedButton15, &QToolButton::clicked, this, &TNewExel::OpenWorkbook);
    connect(SpeedButton16, &QToolButton::clicked, this, &TNewExel::CloseWorkbook);
    connect(SpeedButton5, &QToolButton::clicked, this, [] { XlShowDialog(kPageSetupDialog); });
    // FLoading is set while ReadSettings fills the window; an orientation being read must not be
    // written back to the sheet.
    connect(RBPortrait, &QRadioButton::clicked, this, [this] {
        if (!FLoading)
            XlSetPortrait(XlCurrentSheet());
    });
    connect(RBLandscape, &QRadioButton::clicked, this, [this] {
        if (!FLoading)
            XlSetLandscape(XlCurrentSheet());
    });
    connect(SpeedButton4, &QToolButton::clicked, this, &TNewExel::ApplyGrid);
    // clicked passes the new state and, unlike toggled, is not emitted by setChecked, so
    // ReadSettings can set the box without writing to the spreadsheet.
    connect(CB_Setka, &QCheckBox::clicked, this, [](bool show) { XlSetGridlines(show); });
    connect(SpeedButton6, &QToolButton::clicked, this, &TNewExel::DrawLabel);
    // The picture dialog opens with just the label's first cell selected; the border and pattern
    // dialogs below get the whole label, so that they apply to all of it.
    connect(SpeedButton11, &QToolButton::clicked, this, [this] { ShowLabelDialog(kPictureDialog, true); });
    connect(SpeedButton12, &QToolButton::clicked, this, [this] { ShowLabelDialog(kBorderDialog, false); });
    connect(SpeedButton13, &QToolButton::clicked, this, [this] { ShowLabelDialog(kPatternsDialog, false); });
    connect(SpeedButton18, &QToolButton::clicked, this, [this] { MoveCursor(CursorPrevious); });
    connect(SpeedButton19, &QToolButton::clicked, this, [this] { MoveCursor(CursorNext); });
    connect(SpeedButton20, &QToolButton::clicked, this, [this] { MoveCursor(CursorNextField); });
    connect(SB_SelectionMergeCells, &QToolButton::clicked, this, [] {
        XlMergeSelection(true);
        XlBringToTop();
    });
    connect(SB_SelectionNoMergeCells, &QToolButton::clicked, this, [] {
        XlMergeSelection(false);
        XlBringToTop();
    });
    connect(SpeedButton3, &QToolButton::clicked, this, &TNewExel::InsertField);
    // A formula and not a fixed date: the cell follows the current date whenever the sheet is
    // recalculated.
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SetSelectionFormula(QStringLiteral("=TODAY()")); });
    connect(SpeedButton21, &QToolButton::clicked, this, [this] { SetSelectionFormula(QStringLiteral("###f&")); });
    // Unlike the frame buttons of step 3, these open their dialog on whatever the user has
    // selected, without looking up the label.
    const std::pair<QToolButton *, int> dialogs[] = {
        { SpeedButton7, kAlignmentDialog },
        { SpeedButton9, kFontDialog },
        { SpeedButton8, kBorderDialog },
        { SpeedButton10, kPatternsDialog },
    };
    // The init capture copies the number into the lambda. C++17 does not let a lambda capture a
    // structured binding by its plain name, and a reference into the local array would dangle by
    // the time of a click.
    for (const auto &[button, dialog] : dialogs)
        connect(button, &QToolButton::clicked, this, [dialog = dialog] { XlShowDialog(dialog); });
    connect(SpeedButton17, &QToolButton::clicked, this, [this] { Save(false); });
    connect(SpeedButton14, &QToolButton::clicked, this, [this] { Save(true); });
}

// Has to succeed before the other calls that reach the spreadsheet. On false the timer is not
// started and telling the user is left to the caller, as EditTemplate does.
bool TNewExel::Start()
{
    if (!XlStartSession())
        return false;
    TimerTop->start();
    return true;
}

// The file need not exist yet, as Save can offer its name for a new workbook. The folder is the
// path without the file name: D:/tags/price.xls gives D:/tags.
void TNewExel::SetTemplate(const QString &templateFile)
{
    FTemplateFile = templateFile;
    FFolder = QFileInfo(templateFile).absolutePath();
}

void TNewExel::SetFields(const QString &fields)
{
    // Cleared first, so that a second call replaces the list and does not add to it.
    ComboBoxFields->clear();
    ComboBoxFields->addItems(SplitTextLines(fields));
}

// Called after the steps that may have changed which workbook is open. Without a document the grid
// and page controls keep their last state, while the title is refreshed all the same.
void TNewExel::ReadSettings()
{
    FLoading = true;
    XlSetVisible(true);
    ShowCaption();
    const TXlSheet sheet = XlCurrentSheet();
    if (sheet.Workbook.Document.is()) {
        CB_Setka->setChecked(XlGetGridlines());
        if (XlIsPortrait(sheet))
            RBPortrait->setChecked(true);
        else if (XlIsLandscape(sheet))
            RBLandscape->setChecked(true);
        // A negative answer is not shown and the box keeps its text; the row height below is
        // treated the same way.
        if (const int width = XlGetStandardWidth(sheet); width >= 0)
            E_Width_columns->setText(QString::number(width));
        if (const int height = XlGetRowHeight(sheet); height >= 0)
            E_Height_rows->setText(QString::number(height));
    }
    FLoading = false;
}

void TNewExel::ShowCaption()
{
    const QString name = XlWorkbookName();
    setWindowTitle(name.isEmpty() ? kNoWorkbookCaption : name);
}

void TNewExel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Placed once the window manager's frame is known: a window moved before that lands
    // off by the frame, and the window system then no longer reports where it is.
    FPlaceTimer->start();
}

void TNewExel::PlaceAtBottomRight()
{
    // The bottom right corner of the work area.
    if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The frame, title bar included, is shifted as a whole, because move expects the frame's
        // top left corner. Using the client area instead would push the borders past the work
        // area.
        QRect frame = frameGeometry();
        frame.moveBottomRight(area.bottomRight());
        move(frame.topLeft());
    }
}

// An exception must not leave a slot, since Qt's event loop does not support that, so it ends here
// as a message box. The steps after the throw are skipped, and those already done are not undone.
template<typename Work> void TNewExel::Guarded(Work work)
{
    try {
        work();
    } catch (...) {
        ShowErrorText(this, OfficeErrorText(std::current_exception()));
    }
}

// With no workbook open a new one is made at once. Otherwise the user has to agree first, and a
// refusal leaves the open ones alone; the settings are read again in either case.
void TNewExel::CreateWorkbook()
{
    if (!XlHasWorkbooks()) {
        XlNewWorkbook();
    } else if (AskCloseOpenWorkbooks(this) == IdYes) {
        XlCloseWithAsk(this, SaveDialog, FFolder);
        XlNewWorkbook();
        TimerTop->start();
    }
    ReadSettings();
}

void TNewExel::OpenWorkbook()
{
    // The workbook open is closed for the one chosen: unsaved changes are asked about
    // first, so that none is dropped unseen.
    if (XlHasWorkbooks() && !XlIsSaved()) {
        bool failed = false;
        // Answer 2 calls the opening off. Answer 6 goes on only if the workbook really counts as
        // saved afterwards, so a save that did not take place calls it off too. With any other
        // answer the opening goes ahead without a save.
        const int answer = XlAskSaveChanges(this, SaveDialog, &failed);
        if (answer == 2 || (answer == 6 && !XlIsSaved())) {
            if (failed)
                ShowSaveChangesFailed(this);
            return;
        }
    }
    XlOpenWithDialog(OpenDialog, FFolder);
    ReadSettings();
}

void TNewExel::CloseWorkbook()
{
    XlCloseWithAsk(this, SaveDialog, FFolder);
    // Read again whether or not the workbook was closed, so that the title matches what is open
    // now.
    ReadSettings();
}

void TNewExel::ApplyGrid()
{
    // An empty box leaves its value as it is.
    const TXlSheet sheet = XlCurrentSheet();
    // The validator lets the user type digits only, so toInt has a number to read once the box is
    // not empty. A 0 is passed on like any other number.
    if (!E_Width_columns->text().isEmpty())
        XlSetStandardWidth(sheet, E_Width_columns->text().toInt());
    if (!E_Height_rows->text().isEmpty())
        XlSetRowHeight(sheet, E_Height_rows->text().toInt());
}

void TNewExel::DrawLabel()
{
    const TXlSheet sheet = XlCurrentSheet();
    // The sheet is cleared for the new label: what the user put there is asked about.
    if (XlSheetHasContent(sheet) && AskClearSheet(this) != IdYes)
        return;
    Guarded([&] {
        const TXlWorkbook workbook = XlCurrentWorkbook();
        // XlDefineLabelRange gets no numbers, just the workbook these properties were written to,
        // so the write comes first. The frame is drawn last, because clearing the sheet after it
        // could wipe it out again.
        XlWriteLabelProperties(workbook, SE_cell_Left->value(), SE_cell_Top->value(), SE_cell_Width->value(),
                               SE_cell_Height->value(), SE_cell_Interval->value(), SE_cell_Distanciay->value());
        XlDefineLabelRange(workbook, sheet);
        XlClearSheet(sheet);
        XlFrameRange(XlNamedRange(kLabelName));
    });
}

namespace {

// The label of the workbook; raises when it has none.
uno::Reference<table::XCellRange> Label()
{
    // An absent name raises instead of returning an empty reference, so callers can use the result
    // unchecked. They run inside Guarded, which shows the text and drops the rest of the work.
    const uno::Reference<table::XCellRange> label = XlNamedRange(kLabelName);
    if (!label.is())
        throw uno::RuntimeException(ToUno(QStringLiteral("Диапазон \"%1\" не найден").arg(kLabelName)));
    return label;
}

} // namespace

void TNewExel::SelectLabel(bool firstCell)
{
    const uno::Reference<table::XCellRange> label = Label();
    // The positions count from the range's own corner, not the sheet's: for a label that starts at
    // B2, 0,0,0,0 is cell B2.
    const uno::Reference<table::XCellRange> selected = firstCell ? label->getCellRangeByPosition(0, 0, 0, 0) : label;
    TOfficeSession::Select(XlCurrentWorkbook().Document, uno::Any(selected));
}

void TNewExel::ShowLabelDialog(int dialog, bool firstCell)
{
    Guarded([&] {
        // The dialog works on the current selection, so the label has to be selected before it
        // opens. A whole-label selection is cut back to the first cell afterwards, which leaves
        // the cursor on a single cell for step 4.
        SelectLabel(firstCell);
        XlShowDialog(dialog);
        if (!firstCell)
            SelectLabel(true);
    });
}

void TNewExel::MoveCursor(int move)
{
    Guarded([&] {
        // Fetched before anything moves: in a workbook without a label the error is shown, and
        // both the selection and the field box stay as they were.
        const uno::Reference<table::XCellRange> label = Label();
        if (move == CursorPrevious)
            XlPrevCell(label);
        else if (move == CursorNext)
            XlNextCell(label);
        else
            XlNextField(label);
        // The field box shows what the cell holds; no field is chosen then.
        ComboBoxFields->setCurrentIndex(-1);
        // Has to follow setCurrentIndex, because choosing index -1 empties the edit text of an
        // editable box.
        ComboBoxFields->setEditText(XlGetSelectionFormula());
        XlBringToTop();
    });
}

void TNewExel::SetSelectionFormula(const QString &formula)
{
    XlSetSelectionFormula(formula);
    XlBringToTop();
}

void TNewExel::InsertField()
{
    // Only a field of the list: the box may show a cell's formula instead.
    const int field = ComboBoxFields->findText(ComboBoxFields->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (field < 0)
        return;
    // The brackets mark the text as a field: Цена is written to the cell as <Цена>.
    SetSelectionFormula(u'<' + ComboBoxFields->itemText(field) + u'>');
}

void TNewExel::Save(bool alwaysAsk)
{
    // Set by the save when it fails, and the only thing that brings up the error box. The title is
    // refreshed afterwards in any case, since saving under another name changes it.
    bool failed = false;
    // A template not made yet is offered the name it was asked for under.
    const QString newName = QFileInfo::exists(FTemplateFile) ? QString() : QFileInfo(FTemplateFile).fileName();
    XlSaveWithDialog(SaveDialog, FFolder, alwaysAsk, &failed, newName);
    if (failed)
        ShowSaveChangesFailed(this);
    ShowCaption();
}

// QDialog sends both Escape and the close box here. Each early return keeps the window open and
// the session running, so the user can go on working or try again.
void TNewExel::reject()
{
    // With the office gone there is nothing to ask about or save.
    if (XlSessionRunning()) {
        if (!XlCheckResponsive())
            return;
        if (XlHasWorkbooks()) {
            bool failed = false;
            const int answer = XlAskSaveChanges(this, SaveDialog, &failed);
            if (answer == 2)
                return;
            // A save the user asked for and did not get keeps the window open.
            if (answer == 6 && !XlIsSaved()) {
                if (failed)
                    ShowSaveChangesFailed(this);
                return;
            }
        }
    }
    // Also reached when no session was found above. The session ends before QDialog::reject lets
    // exec return.
    XlEndSession();
    QDialog::reject();
}

// Start comes first because the later steps need the session, and the file and fields are set
// before the user can press a button. The answer is true however the window was closed, whether or
// not a template was saved.
bool EditTemplate(const QString &fields, const QString &templateFile)
{
    // The editor's windows have no owner.
    SetPluginWindowHandle(0);
    TNewExel editor;
    if (!editor.Start()) {
        // The host lives on: ending the process would lose its unsaved goods table.
        ShowNeedSpreadsheet(nullptr);
        return false;
    }
    editor.SetTemplate(templateFile);
    editor.SetFields(fields);
    // The window runs even when the file does not open. It then shows its built-in values, and a
    // new workbook can be made from step 1.
    if (XlOpenWorkbook(templateFile))
        editor.ReadSettings();
    editor.exec();
    return true;
}
