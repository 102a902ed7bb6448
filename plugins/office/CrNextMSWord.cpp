/*
 * Edits a price-tag template that is open in the word processor: this small window on top sends it
 * commands, nearly all of them aimed at the document's first shape, the label. ShowEditor starts
 * the word processor, fills in the host or field list and the file name, and only then calls Open,
 * which loads the template or builds a new one. The shape's values in points are the truth, and
 * the centimetre edits merely show them. Steps and typed lengths both end in WriteGeometry, which
 * also refreshes the placement preview. Closing runs through CloseEditor, which settles saving
 * before the word processor quits and the modal loop ends.
 */
#include "plugins/office/CrNextMSWord.h"

#include "foundation/Bcompon.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibPluginWindow.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibSysAllStrings.h"
#include "foundation/LibTextiStrok.h"
#include "platform/ColorDialog.h"
#include "platform/OpenFileDialog.h"
#include "platform/PathTools.h"
#include "plugins/office/CrHELPMSWord.h"
#include "plugins/office/CrVidMSWord.h"
#include "plugins/office/CrVidTMSWord.h"
#include "plugins/office/InputNF.h"
#include "plugins/office/MW042008.h"
#include "plugins/office/TemplateFieldCheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace {

// Points in a centimetre, as the editor converts.
constexpr double kPointsPerCentimetre = 28.35;
// One step of the size, gap and line-weight spin buttons, in points.
constexpr double kLengthStep = 0.25;
// One step of the line's transparency, which runs from 0 to 1, so a step is one hundredth of the
// range.
constexpr double kTransparencyStep = 0.01;
// A new template: its page (A4, in points), its label (points) and the label's table.
constexpr double kA4Width = 210 / 25.4 * 72;
// 297 mm come to about 841.9 points and the width of 210 mm to about 595.3. These use the exact 72
// points to the inch, not the rounded factor of the centimetre edits.
constexpr double kA4Height = 297 / 25.4 * 72;
constexpr double kNewLabelLeft = 10;
constexpr double kNewLabelTop = 10;
constexpr double kNewLabelWidth = 100;
constexpr double kNewLabelHeight = 80;
// Used for both the rows and the columns, so a new label gets 5 by 5 cells.
constexpr int kNewTableSize = 5;

constexpr int kClientWidth = 330;
constexpr int kTopPanelHeight = 72;
// The window is this high with the tabs shown, and only as high as the top panel without them.
constexpr int kTunedHeight = 375;

// The first entry is the default, because Open selects index 0. The text of the chosen entry is
// itself passed on as the format, so an entry must be a valid format and not just a label.
const char *const kDateFormats[] = {
    "dd.MM.yyyy",       "dddd, d MMMM yyyy 'г.'", "d MMMM yyyy 'г.'", "dd.MM.yy", "yyyy-MM-dd", "d-MMM-yy",
    "dd/MM/yyyy",       "d MMM. yy 'г.'",         "dd/MM/yy",         "MMMM yy",  "MMM-yy",     "dd.MM.yyyy H:mm",
    "dd.MM.yyyy H:mm:ss", "h:mm",                 "h:mm:ss",          "HH:mm",    "HH:mm:ss",
};

// The order is part of the data: the index plus 1 is the number sent to the word processor, so
// "Papyrus" goes out as 1 and "MediumWood" as 24. Sorting or inserting names would apply the wrong
// texture.
const char *const kTextures[] = {
    "Papyrus",      "Canvas",         "Denim",          "WovenMat",          "WaterDroplets",     "PaperBag",
    "FishFossil",   "Sand",           "GreenMarble",    "WhiteMarble",       "BrownMarble",       "Granite",
    "Newsprint",    "RecycledPaper",  "Parchment",      "Stationery",        "BlueTissuePaper",   "PinkTissuePaper",
    "PurpleMesh",   "Bouquet",        "Cork",           "Walnut",            "Oak",               "MediumWood",
};

// Numbered like the textures, by index plus 1: "LineDash" at index 3 is sent as 4. ReadShape
// relies on the same order in the other direction.
const char *const kDashStyles[] = {
    "LineSolid",    "LineSquareDot", "LineRoundDot",    "LineDash",
    "LineDashDot",  "LineDashDotDot", "LineLongDash",   "LineLongDashDot",
};

// The label is the template's first shape.
const QVariant kLabel = 1;

// Colours as the word processor takes them: red in the low byte.
int WordColour(const QColor &colour)
{
    // Red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023. QColor's own packed value has red
    // and blue the other way round, so it can't be passed instead.
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

QString WithTemplateFolderAndExtension(const QString &name, const QString &extension)
{
    // A name with a slash is taken as a path and kept; a bare one is placed in the template
    // folder. The extension is added only if the file part has none, so a typed extension wins.
    QString path = name.contains(u'/') ? name : JoinPath(TemplateFolder(), name);
    if (FileExtension(QFileInfo(path).fileName()).isEmpty())
        path += extension;
    return path;
}

QLabel *Caption(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    SetControlCaption(label, text);
    label->setGeometry(geometry);
    return label;
}

// Returns the control it was given, with its type kept, so that creating, naming and storing fit
// in one expression, even in a constructor's initializer list.
template<typename T> T *Named(T *control, const char *name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

} // namespace

// Shows a length with at most two decimals and a decimal comma: 100 points / 28.35 is 3.527, shown
// as "3,53", while 28.35 points give "1.00" and end as "1". The rounding loses detail, so the text
// should not be used to compute the shape's length again.
QString CentimetresText(double points)
{
    const double centimetres = RoundToDigits(2, points / kPointsPerCentimetre);
    QString text = QString::number(centimetres, 'f', 2);
    // Two decimals are always printed, so there is a point to stop the loop before it reaches
    // whole digits: "10.00" becomes "10." and then "10", not "1".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    // A tiny negative length that rounds to zero must not be shown with a sign.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text.replace(u'.', u',');
}

bool TypedCentimetres(const QString &text, double &points)
{
    QString typed = text.trimmed();
    typed.replace(u',', u'.');
    bool ok = false;
    const double centimetres = typed.toDouble(&ok);
    if (!ok || !std::isfinite(centimetres))
        return false;
    points = RoundToDigits(2, centimetres * kPointsPerCentimetre);
    return true;
}

QString FreeTemplateName(const QString &folder, const QString &extension)
{
    // Compared in lower case, so a name that differs from an existing file only in case counts as
    // taken.
    QStringList taken;
    for (const QString &name : ListAllFilesSorted(folder))
        taken.append(name.toLower());
    // Takes the lowest free number, gaps included: with 1 and 3 taken the result is 2. The list is
    // finite, so the loop ends.
    for (int n = 1;; ++n) {
        const QString name = TxtNewTemplate() + QStringLiteral(" (") + QString::number(n) + u')' + extension;
        if (!taken.contains(name.toLower()))
            return JoinPath(folder, name);
    }
}

QString ProposeTemplateName(const QString &extension, QWidget *owner)
{
    const QString proposal = FreeTemplateName(TemplateFolder(), extension);
    // The user may replace the proposal with a bare name, so the answer is completed with folder
    // and extension again.
    return WithTemplateFolderAndExtension(InputTemplateFileName(proposal, owner), extension);
}

// Holds no value of its own: it is just two buttons, and the dialog connects to their clicks and
// decides what a step means.
TSpinButton::TSpinButton(QWidget *parent)
    : QWidget(parent)
    , Up(Named(new QToolButton(this), "Up"))
    , Down(Named(new QToolButton(this), "Down"))
{
    Up->setArrowType(Qt::UpArrow);
    Down->setArrowType(Qt::DownArrow);
    // A button held down keeps sending clicks, and each of them is one more step.
    for (QToolButton *button : { Up, Down })
        button->setAutoRepeat(true);
    setFixedSize(18, 24);
    Up->setGeometry(0, 0, 18, 12);
    Down->setGeometry(0, 12, 18, 12);
}

// The window has a title and a close button only, and stays above the word processor's window that
// it controls. Dialogs opened from here would be covered by it, which is why SetStaysOnTop drops
// that flag for a while.
TCrNextMSWord_::TCrNextMSWord_(QWidget *owner)
    : QDialog(owner,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                  Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName("CrNextMSWord_");
    setWindowTitle(TxtTemplateCreateEdit());
    // The controls must exist first: SetTuneShown works on PageControl1.
    BuildControls();
    SetTuneShown(false);
    // Start arms this timer; two seconds later it fires once and brings the word processor
    // forward, maximized.
    TimerShowWord = new QTimer(this);
    TimerShowWord->setObjectName("TimerShowWord");
    TimerShowWord->setSingleShot(true);
    TimerShowWord->setInterval(2000);
    connect(TimerShowWord, &QTimer::timeout, this, [] {
        WordActivate();
        WordMaximize();
    });
}

// The check is for the usual road, on which CloseEditor has already called WordQuit.
TCrNextMSWord_::~TCrNextMSWord_()
{
    // A window closed by any other road still ends the word processor.
    if (WordStarted())
        WordQuit();
}

// Creates the controls first and connects them last, so that the checks and indexes set while
// building reach no handler. Each control has a Qt parent that deletes it, so the members are
// plain pointers that nothing here frees.
void TCrNextMSWord_::BuildControls()
{
    // The top panel is a sibling of the tabs, not a part of them, so it stays in view when they
    // are hidden.
    FTopPanel = new QWidget(this);
    FTopPanel->setGeometry(0, 0, kClientWidth, kTopPanelHeight);
    BitBNew = Named(new QPushButton(FTopPanel), "BitBNew");
    BitBNew->setGeometry(8, 8, 280, 28);
    SetControlCaption(BitBNew, TxtCreateNewTemplate());
    SpeedButton2 = Named(new QToolButton(FTopPanel), "SpeedButton2");
    SpeedButton2->setGeometry(294, 8, 28, 28);
    SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    CHTune = Named(new QCheckBox(FTopPanel), "CHTune");
    CHTune->setGeometry(8, 44, 300, 22);
    SetControlCaption(CHTune, TxtTemplateSetupShort());

    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    PageControl1->setGeometry(4, kTopPanelHeight, kClientWidth - 8, kTunedHeight - kTopPanelHeight - 4);

    // Inserting fields, the firm and dates.
    auto *insert = new QWidget;
    PageControl1->addTab(insert, QString());
    SetControlCaption(insert, TxtInsertTagField());
    Caption(insert, TxtChooseFieldFromTable(), QRect(8, 6, 300, 18));
    ComboBox1 = Named(new QComboBox(insert), "ComboBox1");
    ComboBox1->setGeometry(8, 26, 300, 26);
    SBInsertPole = Named(new QPushButton(insert), "SBInsertPole");
    SBInsertPole->setGeometry(8, 56, 300, 28);
    SetControlText(SBInsertPole, TxtInsertFieldIntoTag(), TxtInsertFieldIntoTemplate());
    SB_InsertFirmName = Named(new QPushButton(insert), "SB_InsertFirmName");
    SB_InsertFirmName->setGeometry(8, 88, 300, 28);
    SetControlCaption(SB_InsertFirmName, TxtInsertFirmName());
    CB_insertDateTime = Named(new QCheckBox(insert), "CB_insertDateTime");
    CB_insertDateTime->setGeometry(8, 122, 300, 22);
    SetControlCaption(CB_insertDateTime, TxtInsertDateTime());
    PDateTime = Named(new QWidget(insert), "PDateTime");
    PDateTime->setGeometry(8, 146, 300, 64);
    Caption(PDateTime, TxtFormat(), QRect(0, 4, 60, 20));
    formatDT = Named(new QComboBox(PDateTime), "formatDT");
    formatDT->setGeometry(62, 2, 238, 26);
    // The formats contain Cyrillic letters, so they are read as UTF-8, unlike the Latin texture
    // and dash names.
    for (const char *format : kDateFormats)
        formatDT->addItem(QString::fromUtf8(format));
    InAsField = Named(new QCheckBox(PDateTime), "InAsField");
    InAsField->setGeometry(0, 34, 190, 24);
    SetControlCaption(InAsField, TxtUpdateAutomatically());
    InAsField->setChecked(true);
    BitBInsertDateTime = Named(new QPushButton(PDateTime), "BitBInsertDateTime");
    BitBInsertDateTime->setGeometry(196, 32, 104, 28);
    SetControlCaption(BitBInsertDateTime, TxtInsert());
    // Stays hidden until CB_insertDateTime is ticked; the connection below ties its visibility to
    // that box.
    PDateTime->hide();
    SB_kursorLev = Named(new QToolButton(insert), "SB_kursorLev");
    SB_kursorLev->setGeometry(8, 218, 40, 26);
    SetControlText(SB_kursorLev, QStringLiteral("<-"), TxtMoveCursorLeft());
    SB_kursorPrav = Named(new QToolButton(insert), "SB_kursorPrav");
    SB_kursorPrav->setGeometry(52, 218, 40, 26);
    SetControlText(SB_kursorPrav, QStringLiteral("->"), TxtMoveCursorRight());

    // The label's size and place, the page and the placement.
    auto *size = new QWidget;
    PageControl1->addTab(size, QString());
    SetControlCaption(size, TxtSizeAndPosition());
    B_TunePropPage = Named(new QPushButton(size), "B_TunePropPage");
    B_TunePropPage->setGeometry(8, 6, 300, 28);
    SetControlCaption(B_TunePropPage, TxtPageSetup());
    CH_Width = Named(new QCheckBox(size), "CH_Width");
    CH_Width->setGeometry(8, 40, 110, 24);
    SetControlCaption(CH_Width, TxtPlacement());
    spkolich = Named(new QPushButton(size), "spkolich");
    spkolich->setGeometry(120, 38, 100, 28);
    SetControlCaption(spkolich, TxtQuantity());
    kolich = Named(new QLabel(size), "kolich");
    kolich->setGeometry(226, 40, 86, 24);
    // The quantity button and its label appear only while CH_Width is ticked, through
    // TogglePlacement.
    spkolich->hide();
    kolich->hide();
    // Builds one row of caption, edit, spin buttons and unit. The edit and spin pointers are taken
    // by reference because the row creates the controls and stores them in the dialog's members.
    const auto lengthRow = [](QWidget *group, int y, const QString &caption, QLineEdit *&edit, TSpinButton *&spin,
                              const char *editName, const char *spinName) {
        Caption(group, caption, QRect(10, y + 3, 120, 20));
        edit = Named(new QLineEdit(group), editName);
        edit->setGeometry(134, y, 80, 24);
        spin = Named(new TSpinButton(group), spinName);
        spin->move(216, y);
        Caption(group, TxtCentimetresAbbrev(), QRect(240, y + 3, 40, 20));
    };
    auto *tagSize = Named(new QGroupBox(size), "GBTagSize");
    tagSize->setGeometry(8, 72, 300, 84);
    SetControlCaption(tagSize, u' ' + TxtTagSize() + u' ');
    lengthRow(tagSize, 22, TxtWidthLower(), LWidth, sWidth, "LWidth", "sWidth");
    lengthRow(tagSize, 52, TxtHeightLower(), LHeight, sHeight, "LHeight", "sHeight");
    auto *spacing = Named(new QGroupBox(size), "GBSpacing");
    spacing->setGeometry(8, 162, 300, 84);
    SetControlCaption(spacing, u' ' + TxtSpacingBetweenTags() + u' ');
    // The captions of this group speak of spacing, but its two edits hold the label's left and top
    // position.
    lengthRow(spacing, 22, TxtHorizontally(), LLeft, sLeft, "LLeft", "sLeft");
    lengthRow(spacing, 52, TxtVertically(), LTop, sTop, "LTop", "sTop");

    // The label's background.
    auto *background = new QWidget;
    PageControl1->addTab(background, QString());
    SetControlCaption(background, TxtTagBackground());
    auto *fillColour = new QGroupBox(background);
    fillColour->setGeometry(8, 4, 300, 60);
    SetControlCaption(fillColour, TxtBackgroundColor());
    BitBVibratCvet = Named(new QPushButton(fillColour), "BitBVibratCvet");
    BitBVibratCvet->setGeometry(10, 22, 280, 28);
    SetControlCaption(BitBVibratCvet, TxtChooseColor());
    auto *texture = new QGroupBox(background);
    texture->setGeometry(8, 70, 300, 96);
    SetControlCaption(texture, TxtTexture());
    Caption(texture, TxtChoose(), QRect(10, 25, 70, 20));
    Texture = Named(new QComboBox(texture), "Texture");
    Texture->setGeometry(84, 22, 206, 26);
    for (const char *name : kTextures)
        Texture->addItem(QString::fromLatin1(name));
    // Nothing is selected until ReadShape finds a texture on the label that is in the list.
    Texture->setCurrentIndex(-1);
    BitBLoadTextura = Named(new QPushButton(texture), "BitBLoadTextura");
    BitBLoadTextura->setGeometry(10, 56, 280, 28);
    SetControlCaption(BitBLoadTextura, TxtLoadTextureFromFile());
    auto *picture = new QGroupBox(background);
    picture->setGeometry(8, 172, 300, 60);
    SetControlCaption(picture, TxtBackgroundPicture());
    BitBLoadPic = Named(new QPushButton(picture), "BitBLoadPic");
    BitBLoadPic->setGeometry(10, 22, 280, 28);
    SetControlCaption(BitBLoadPic, TxtLoadPictureFromFile());

    // The label's border line. A line of our office has no pattern, pattern colour or
    // compound style, so those controls are not offered.
    auto *line = new QWidget;
    PageControl1->addTab(line, QString());
    SetControlCaption(line, TxtBorderLine());
    auto *weight = new QGroupBox(line);
    weight->setGeometry(8, 4, 300, 150);
    SetControlCaption(weight, TxtColorWeightPattern());
    CheckBoxLineVisible = Named(new QCheckBox(weight), "CheckBoxLineVisible");
    CheckBoxLineVisible->setGeometry(10, 22, 280, 22);
    SetControlCaption(CheckBoxLineVisible, TxtShowHideLine());
    B_cvetLine = Named(new QPushButton(weight), "B_cvetLine");
    B_cvetLine->setGeometry(10, 50, 280, 28);
    SetControlCaption(B_cvetLine, TxtLineColor());
    SpinButton1 = Named(new TSpinButton(weight), "SpinButton1");
    SpinButton1->move(10, 84);
    Caption(weight, TxtLineWeight(), QRect(34, 87, 250, 20));
    SpinButton2 = Named(new TSpinButton(weight), "SpinButton2");
    SpinButton2->move(10, 114);
    Caption(weight, TxtColorDensity(), QRect(34, 117, 250, 20));
    auto *dash = new QGroupBox(line);
    dash->setGeometry(8, 160, 300, 84);
    SetControlCaption(dash, TxtLineStyle());
    Caption(dash, TxtLineDashStyle(), QRect(10, 22, 280, 20));
    DashStyle = Named(new QComboBox(dash), "DashStyle");
    DashStyle->setGeometry(10, 44, 280, 26);
    for (const char *name : kDashStyles)
        DashStyle->addItem(QString::fromLatin1(name));
    DashStyle->setCurrentIndex(-1);

    // The cells' look, through the word processor's own dialogs.
    auto *cells = new QWidget;
    PageControl1->addTab(cells, QString());
    SetControlCaption(cells, TxtCellProperties());
    SB_LineZalivka = Named(new QPushButton(cells), "SB_LineZalivka");
    SB_LineZalivka->setGeometry(8, 8, 300, 28);
    SetControlCaption(SB_LineZalivka, TxtLinesAndFill());
    SB_Shrift = Named(new QPushButton(cells), "SB_Shrift");
    SB_Shrift->setGeometry(8, 42, 300, 28);
    SetControlText(SB_Shrift, TxtFont(), TxtSelectTextToChangeFont());

    // The clicked signal carries a bool of its own; the lambda keeps it from being taken for the
    // argument of NewTemplate.
    connect(BitBNew, &QPushButton::clicked, this, [this] { NewTemplate(false); });
    connect(SpeedButton2, &QToolButton::clicked, this, &TCrNextMSWord_::ShowHelp);
    connect(CHTune, &QCheckBox::toggled, this, &TCrNextMSWord_::SetTuneShown);
    connect(SBInsertPole, &QPushButton::clicked, this, &TCrNextMSWord_::InsertField);
    connect(SB_InsertFirmName, &QPushButton::clicked, this, &TCrNextMSWord_::InsertFirmName);
    connect(CB_insertDateTime, &QCheckBox::toggled, PDateTime, &QWidget::setVisible);
    connect(BitBInsertDateTime, &QPushButton::clicked, this, &TCrNextMSWord_::InsertDateTime);
    connect(SB_kursorLev, &QToolButton::clicked, this, [this] { MoveCursor(false); });
    connect(SB_kursorPrav, &QToolButton::clicked, this, [this] { MoveCursor(true); });
    connect(SB_LineZalivka, &QPushButton::clicked, this, [this] { ShowCellDialog(true); });
    connect(SB_Shrift, &QPushButton::clicked, this, [this] { ShowCellDialog(false); });
    connect(B_TunePropPage, &QPushButton::clicked, this, &TCrNextMSWord_::ShowPageSetup);
    connect(CH_Width, &QCheckBox::toggled, this, &TCrNextMSWord_::TogglePlacement);
    connect(spkolich, &QPushButton::clicked, this, &TCrNextMSWord_::OptimizePlacement);
    // The numbers 0 to 3 stand for left, top, width and height, and index the arrays in
    // StepGeometry, TypedGeometry and WriteGeometry. Change the order in all of these places or in
    // none.
    const std::pair<TSpinButton *, int> steps[] = { { sLeft, 0 }, { sTop, 1 }, { sWidth, 2 }, { sHeight, 3 } };
    for (const auto &[spin, which] : steps) {
        // The capture is written out because a structured binding can't be captured by plain name
        // before C++20.
        connect(spin->Up, &QToolButton::clicked, this, [this, which = which] { StepGeometry(which, kLengthStep); });
        connect(spin->Down, &QToolButton::clicked, this,
                [this, which = which] { StepGeometry(which, -kLengthStep); });
    }
    const std::pair<QLineEdit *, int> edits[] = { { LLeft, 0 }, { LTop, 1 }, { LWidth, 2 }, { LHeight, 3 } };
    // The signal comes on Enter and on loss of focus, even if nothing was typed; TypedGeometry
    // sorts those cases out.
    for (const auto &[edit, which] : edits)
        connect(edit, &QLineEdit::editingFinished, this, [this, which = which] { TypedGeometry(which); });
    connect(BitBVibratCvet, &QPushButton::clicked, this, &TCrNextMSWord_::ChooseFillColor);
    // Sent only for a choice made by the user, so the index that ReadShape sets is not written
    // back to the shape.
    connect(Texture, &QComboBox::activated, this, &TCrNextMSWord_::ChooseTexture);
    connect(BitBLoadTextura, &QPushButton::clicked, this, [this] { LoadFill(true); });
    connect(BitBLoadPic, &QPushButton::clicked, this, [this] { LoadFill(false); });
    // Uses clicked, not toggled, for the same reason: setChecked in ReadShape must not count as a
    // user's wish.
    connect(CheckBoxLineVisible, &QCheckBox::clicked, this, &TCrNextMSWord_::SetLineVisible);
    connect(B_cvetLine, &QPushButton::clicked, this, &TCrNextMSWord_::ChooseLineColor);
    connect(SpinButton1->Up, &QToolButton::clicked, this, [this] { StepLineWeight(kLengthStep); });
    connect(SpinButton1->Down, &QToolButton::clicked, this, [this] { StepLineWeight(-kLengthStep); });
    connect(SpinButton2->Up, &QToolButton::clicked, this, [this] { StepTransparency(kTransparencyStep); });
    connect(SpinButton2->Down, &QToolButton::clicked, this, [this] { StepTransparency(-kTransparencyStep); });
    connect(DashStyle, &QComboBox::activated, this, &TCrNextMSWord_::ChooseDashStyle);
}

// The size is fixed, so it has to be set anew at each change: 330 by 375 with the tabs, 330 by 72
// without.
void TCrNextMSWord_::SetTuneShown(bool shown)
{
    PageControl1->setVisible(shown);
    setFixedSize(kClientWidth, shown ? kTunedHeight : kTopPanelHeight);
}

// Must succeed before Open is called, because NewTemplate does nothing while the word processor
// isn't started. On false the timer is not armed.
bool TCrNextMSWord_::Start()
{
    if (!WordStart())
        return false;
    WordSetVisible(true);
    TimerShowWord->start();
    return true;
}

// Expects Host or FieldListText, and TemplateFile, to be set already. A file name that is empty or
// names no existing file leads to a new template instead.
void TCrNextMSWord_::Open()
{
    ComboBox1->clear();
    ComboBox1->addItems(CheckCaptions(Host ? &*Host : nullptr, FieldListText));
    // With no fields the index is -1, which InsertField checks before it inserts anything.
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    formatDT->setCurrentIndex(0);
    if (!TemplateFile.isEmpty() && QFileInfo(TemplateFile).isFile()) {
        // A template created later in this session is then proposed with the same extension as the
        // one opened now.
        DefaultExtension = FileExtension(TemplateFile);
        WordOpenDocument(TemplateFile);
        WordShowTableGridlines(true);
    } else {
        NewTemplate(true);
    }
    ReadShape();
}

// Open passes true for the first document, when there is none to settle; the button passes false,
// and the current template is then saved or dropped first.
void TCrNextMSWord_::NewTemplate(bool initial)
{
    if (!WordStarted())
        return;
    if (!initial) {
        // A template the user closed in its window, or whose office is gone, has nothing
        // left to save.
        if (WordActiveDocumentObject().is()) {
            const QString name = WordActiveDocumentName();
            // SaveTarget, which may ask for a name, is called only after a yes.
            const bool save = AskSaveTemplate(this) == IdYes;
            // If the old template can't be closed, no new one is made: the user keeps the old one
            // and can try again.
            if (!WordSaveAndCloseDocument(name, save ? SaveTarget() : QString(), save)) {
                ShowTemplateCloseError(this);
                return;
            }
        } else if (!WordStart() || !WordSetVisible(true)) {
            return;
        }
    }
    WordAddDocument();
    NewDocumentName = WordActiveDocumentName();
    WordSetPageSize(kA4Width, kA4Height);
    WordSetLeftTopMargins(0, 0);
    QString label;
    // Without a text box there is nothing to hold the table or the cursor, so these steps depend
    // on it; the new document stays open either way.
    if (WordAddTextBox(label, kNewLabelLeft, kNewLabelTop, kNewLabelWidth, kNewLabelHeight)) {
        int tables = 0;
        WordAddTableInTextBox(label, kNewTableSize, kNewTableSize, tables);
        WordPlaceShape(label, kNewLabelLeft, kNewLabelTop, -1, -1);
        WordClearTableBorders(label, 1);
        // Ready to take a field: the label left selected would take none.
        WordPutCursorInTextBox(label);
    }
    WordShowTableGridlines(true);
    // On the first run Open reads the shape itself, and the timer maximizes the window.
    if (!initial) {
        // Saved under a new name when the editor closes.
        TemplateFile.clear();
        WordMaximize();
        ReadShape();
        RefreshPlacementFromShape();
    }
}

// Gives the file to save to, asking for a name only if the template has none yet. The editor gives
// up its place on top meanwhile, so that it doesn't cover the question.
QString TCrNextMSWord_::SaveTarget()
{
    SetStaysOnTop(false);
    const QString target = TemplateFile.isEmpty() ? ProposeTemplateName(DefaultExtension, this) : TemplateFile;
    SetStaysOnTop(true);
    // Covers an existing template whose own name has no extension, which did not pass through
    // ProposeTemplateName.
    return FileExtension(QFileInfo(target).fileName()).isEmpty() ? target + DefaultExtension : target;
}

// Copies the label's state into the controls. Each value is read separately, so one that can't be
// read leaves its control as it was and doesn't stop the others.
void TCrNextMSWord_::ReadShape()
{
    int type = 0;
    // The numbers start at 1 and the list at 0: type 3 selects index 2, "Denim". Type 0, or one
    // beyond the list, selects nothing.
    if (WordGetTextureType(kLabel, type))
        Texture->setCurrentIndex(type - 1 >= 0 && type - 1 < Texture->count() ? type - 1 : -1);
    int dash = 0;
    if (WordGetLineDashStyle(kLabel, dash))
        DashStyle->setCurrentIndex(dash - 1 >= 0 && dash - 1 < DashStyle->count() ? dash - 1 : -1);
    bool visible = false;
    if (WordGetLineVisible(kLabel, visible))
        CheckBoxLineVisible->setChecked(visible);
    double left = 0, top = 0, width = 0, height = 0;
    if (WordGetShapeGeometry(kLabel, left, top, width, height)) {
        // setText also clears the edit's modified mark, so leaving the field afterwards doesn't
        // write the rounded text back to the shape.
        LLeft->setText(CentimetresText(left));
        LTop->setText(CentimetresText(top));
        LWidth->setText(CentimetresText(width));
        LHeight->setText(CentimetresText(height));
    }
}

// Guards the commands that act on the selection, which would otherwise change whatever the user
// has selected elsewhere. A failed query counts as outside, and the user is told in both cases.
bool TCrNextMSWord_::CursorInLabel()
{
    bool inside = false;
    if (WordSelectionInShape(inside) && inside)
        return true;
    ShowPutCursorInTagFrame(this);
    return false;
}

void TCrNextMSWord_::InsertField()
{
    // The field's caption goes in between angle brackets, replacing the selection. The cursor is
    // checked first, so its message appears even when the field list is empty.
    if (CursorInLabel() && ComboBox1->currentIndex() >= 0)
        WordSetSelectionText(u'<' + ComboBox1->currentText() + u'>');
}

void TCrNextMSWord_::InsertFirmName()
{
    if (CursorInLabel())
        WordSetSelectionText(QStringLiteral("###f&"));
}

void TCrNextMSWord_::InsertDateTime()
{
    // The tick decides whether the date goes in as a field that updates itself or as fixed text.
    if (CursorInLabel())
        WordInsertDateTime(formatDT->currentText(), InAsField->isChecked());
}

void TCrNextMSWord_::MoveCursor(bool right)
{
    if (!CursorInLabel())
        return;
    if (right)
        WordCursorRight();
    else
        WordCursorLeft();
}

void TCrNextMSWord_::ShowCellDialog(bool borders)
{
    if (!CursorInLabel())
        return;
    if (borders)
        WordShowBordersDialog();
    else
        WordShowFontDialog();
}

void TCrNextMSWord_::SetStaysOnTop(bool onTop)
{
    Qt::WindowFlags flags = windowFlags();
    // With nothing to change, the window system isn't bothered.
    if (flags.testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    // Told to the window system directly: setting the flags anew would hide the window,
    // which ends its modal loop.
    overrideWindowFlags(flags);
    // There is no window handle before the window has been created; then the recorded flags alone
    // are enough.
    if (QWindow *window = windowHandle())
        window->setFlags(flags);
}

// The place on top is given back right after the dialog, before its answer is looked at, so that
// cancelling restores it too. An invalid colour means that the user cancelled.
void TCrNextMSWord_::ChooseFillColor()
{
    SetStaysOnTop(false);
    const QColor colour = ChooseColor(this);
    SetStaysOnTop(true);
    if (colour.isValid())
        WordSetFillColor(kLabel, WordColour(colour));
}

void TCrNextMSWord_::ChooseLineColor()
{
    SetStaysOnTop(false);
    const QColor colour = ChooseColor(this, Qt::black);
    SetStaysOnTop(true);
    if (colour.isValid())
        WordSetLineColor(kLabel, WordColour(colour));
}

void TCrNextMSWord_::LoadFill(bool texture)
{
    TFileDialogRequest request;
    request.Caption = texture ? TxtLoadTextureFromFile() : TxtLoadPictureFromFile();
    request.StartFolder = PersonalFolder();
    // The patterns are listed in both cases because file names may be matched case-sensitively.
    request.Filters = { QStringLiteral("Рисунки (*.bmp *.BMP *.jpg *.JPG *.jpeg *.JPEG *.png *.PNG *.gif *.GIF *.tif "
                                       "*.TIF *.tiff *.TIFF *.wmf *.WMF *.emf *.EMF)"),
                        QStringLiteral("Все файлы (*)") };
    SetStaysOnTop(false);
    const QString file = ChooseOpenFile(this, request);
    SetStaysOnTop(true);
    // No file was chosen, and the label keeps its fill.
    if (file.isEmpty())
        return;
    if (texture)
        WordSetUserTexture(kLabel, file);
    else
        WordSetUserPicture(kLabel, file);
}

void TCrNextMSWord_::ChooseTexture(int item)
{
    // From list index to the word processor's number: "Sand" at index 7 is sent as 8.
    WordSetPresetTexture(kLabel, item + 1);
}

void TCrNextMSWord_::SetLineVisible(bool visible)
{
    bool shown = false;
    // Writes only a real change, and nothing at all if the current state can't be read.
    if (WordGetLineVisible(kLabel, shown) && shown != visible)
        WordSetLineVisible(kLabel, visible);
}

void TCrNextMSWord_::StepLineWeight(double step)
{
    double weight = 0;
    // The step is added to the line's current weight, and the result stops at 0: 0.1 - 0.25 gives
    // 0, not a negative weight.
    if (WordGetLineWeight(kLabel, weight))
        WordSetLineWeight(kLabel, std::max(weight + step, 0.0));
}

void TCrNextMSWord_::StepTransparency(double step)
{
    double value = 0;
    // Held within 0 and 1 at both ends: 0.995 + 0.01 gives 1.
    if (WordGetLineTransparency(kLabel, value))
        WordSetLineTransparency(kLabel, std::clamp(value + step, 0.0, 1.0));
}

void TCrNextMSWord_::ChooseDashStyle(int item)
{
    WordSetLineDashStyle(kLabel, item + 1);
}

// Steps from the shape's own value, not from the rounded text, so repeated steps add up exactly.
// One step of 0.25 points is under 0.01 cm, so the shown text may stay the same after a click
// although the label has changed.
void TCrNextMSWord_::StepGeometry(int which, double step)
{
    double values[4] = {};
    if (!WordGetShapeGeometry(kLabel, values[0], values[1], values[2], values[3]))
        return;
    double value = values[which] + step;
    // The gaps never go below 0.
    if (which < 2)
        value = std::max(value, 0.0);
    WriteGeometry(which, value);
}

void TCrNextMSWord_::TypedGeometry(int which)
{
    QLineEdit *const edits[] = { LLeft, LTop, LWidth, LHeight };
    QLineEdit *edit = edits[which];
    // Text that nobody typed must not be written back, as it is rounded: 100 points are shown as
    // "3,53", which would return as 100.08 and shift the label a little each time the field is
    // left.
    if (!edit->isModified())
        return;
    // Enter and the later loss of focus both signal the end of editing; with the mark cleared the
    // second finds nothing to do.
    edit->setModified(false);
    double points = 0;
    // Text that is no number leaves the label alone.
    if (TypedCentimetres(edit->text(), points))
        WriteGeometry(which, points);
}

// The word processor takes all four values together, so the current ones are read afresh and only
// one is replaced. This keeps changes the user made by dragging the label in the document.
void TCrNextMSWord_::WriteGeometry(int which, double value)
{
    double values[4] = {};
    if (!WordGetShapeGeometry(kLabel, values[0], values[1], values[2], values[3]))
        return;
    values[which] = value;
    // The edit and the preview are updated only after the shape has taken the value, so they don't
    // show a length it refused.
    if (!WordSetShapeGeometry(kLabel, values[0], values[1], values[2], values[3]))
        return;
    QLineEdit *const edits[] = { LLeft, LTop, LWidth, LHeight };
    edits[which]->setText(CentimetresText(value));
    // Mind the order: RefreshPlacement takes height, width, top and left, the reverse of the
    // array.
    RefreshPlacement(values[3], values[2], values[1], values[0]);
}

void TCrNextMSWord_::ShowPageSetup()
{
    QString error;
    if (!WordShowPageSetupDialog(error)) {
        ShowErrorText(this, error);
        return;
    }
    // The new page size or margins change how many labels fit, so the placement is worked out
    // again.
    RefreshPlacementFromShape();
}

void TCrNextMSWord_::RefreshPlacementFromShape()
{
    double left = 0, top = 0, width = 0, height = 0;
    WordGetShapeGeometry(kLabel, left, top, width, height);
    RefreshPlacement(height, width, top, left);
}

void TCrNextMSWord_::RefreshPlacement(double height, double width, double top, double left)
{
    // False asks only for a preview that already exists. As long as the user hasn't ticked
    // CH_Width there is none, and the whole refresh is skipped.
    TCrVidMSWord_ *preview = PlacementPreview(false);
    if (!preview)
        return;
    double pageWidth, pageHeight, usableWidth, usableHeight, leftMargin, rightMargin, topMargin, bottomMargin;
    WordPageMetrics(pageWidth, pageHeight, usableWidth, usableHeight, leftMargin, rightMargin, topMargin,
                    bottomMargin);
    preview->Refresh(pageWidth, pageHeight, usableWidth, usableHeight, leftMargin, rightMargin, topMargin,
                     bottomMargin, left, top, width, height);
    // The count comes from the placement the preview has just computed, so it must be read after
    // Refresh.
    kolich->setText(preview->Placement().CountText());
    FollowWithPreview();
}

void TCrNextMSWord_::TogglePlacement(bool shown)
{
    spkolich->setVisible(shown);
    kolich->setVisible(shown);
    // Has to be asked before the next line, which creates the preview if there is none.
    const bool first = PlacementPreview(false) == nullptr;
    TCrVidMSWord_ *preview = PlacementPreview(true);
    // The preview is filled before it is shown, so it doesn't appear with old contents.
    RefreshPlacementFromShape();
    if (first)
        FollowWithPreview();
    preview->setVisible(shown);
    // Its frame is known once it is shown.
    if (first && shown)
        FollowWithPreview();
}

void TCrNextMSWord_::FollowWithPreview()
{
    TCrVidMSWord_ *preview = PlacementPreview(false);
    if (!preview)
        return;
    // Its right edge on the editor's left edge, at the editor's top.
    const QRect editor = frameGeometry();
    // An editor at 500 with a preview 300 wide puts the preview at 200. The frame sizes include
    // the window borders, so the two don't overlap.
    preview->move(editor.left() - preview->frameGeometry().width(), editor.top());
}

void TCrNextMSWord_::moveEvent(QMoveEvent *event)
{
    // Keeps the preview docked while the user drags the editor.
    QDialog::moveEvent(event);
    FollowWithPreview();
}

void TCrNextMSWord_::OptimizePlacement()
{
    TCrVidMSWord_ *preview = PlacementPreview(false);
    if (!preview)
        return;
    // The dialog is given the preview itself, and the accepted values are then read from the
    // preview's placement. Cancelling leaves the document untouched.
    TCrVidTMSWord_ dialog(*preview, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TPlacementValues &v = preview->Placement().Values;
    constexpr double units = TTagPlacement::kPointsPerUnit;
    // The placement counts in its own units, so each value is multiplied into points before it
    // goes to the word processor. The position and the margins belong to one result and are
    // written together.
    WordSetShapePosition(kLabel, v.LabelLeft * units, v.LabelTop * units);
    WordSetMargins(v.LeftMargin * units, v.RightMargin * units, v.TopMargin * units, v.BottomMargin * units);
    kolich->setText(preview->Placement().CountText());
    // The edits are set from the same values that were sent, without reading the shape again.
    LLeft->setText(CentimetresText(v.LabelLeft * units));
    LTop->setText(CentimetresText(v.LabelTop * units));
}

void TCrNextMSWord_::ShowHelp()
{
    TCrHELPMSWord_ help(this);
    help.exec();
}

// Escape and the window's close button both arrive here in a QDialog, so neither can skip the
// question about saving.
void TCrNextMSWord_::reject()
{
    CloseEditor();
}

void TCrNextMSWord_::CloseEditor()
{
    // The template closed in its window, or its office gone: nothing to ask or save.
    if (WordActiveDocumentObject().is()) {
        // Done before the check for unsaved changes, so that a change made by the anchoring is
        // noticed and goes into the saved file.
        WordAnchorToMargins(kLabel);
        if (!WordActiveDocumentSaved() && AskSaveTemplate(this) == IdYes) {
            const QString target = SaveTarget();
            if (!WordSaveAs(target)) {
                // The template stays open, so that nothing the user made is lost unseen.
                ShowTemplateCloseError(this);
                // Returning here skips the quit and the reject, so the editor stays open as well
                // and the user can choose another name.
                return;
            }
            TemplateFile = target;
        }
        // Saving is settled by now, so the document is closed without it. A failure is reported
        // but doesn't hold up the quit.
        if (!WordCloseActiveDocument(false))
            ShowTemplateCloseError(this);
    }
    WordQuit();
    if (TCrVidMSWord_ *preview = PlacementPreview(false))
        preview->hide();
    // The base class must be named: a plain reject() would call the override and come back here
    // without end.
    QDialog::reject();
}

namespace {

// Returns false only if the word processor didn't start; true means that the editor was shown,
// whether or not the template was saved.
bool ShowEditor(std::optional<TMassProc> host, const QString &fields, const QString &templateFile)
{
    // The editor's windows have no owner.
    SetPluginWindowHandle(0);
    TCrNextMSWord_ editor;
    if (!editor.Start()) {
        // The host lives on: ending the process would lose its unsaved goods table.
        ShowNeedWordProcessor(nullptr);
        return false;
    }
    // These three must be in place before Open, which reads them to fill the field list and to
    // choose between loading and creating.
    editor.Host = std::move(host);
    editor.FieldListText = fields;
    editor.TemplateFile = templateFile;
    editor.Open();
    // Shown by exec only: a window already shown would not become modal.
    CentreOnScreen(&editor);
    editor.exec();
    return true;
}

} // namespace

bool EditTemplateWithHost(const TMassProc &host, const QString &templateFile)
{
    // The host is copied into the optional and then moved into the editor, which therefore holds
    // its own copy; the field list stays empty.
    return ShowEditor(host, QString(), templateFile);
}

bool EditTemplateWithFields(const QString &fields, const QString &templateFile)
{
    // Without a host, Open passes a null pointer and the captions have to come from the field
    // text.
    return ShowEditor(std::nullopt, fields, templateFile);
}
