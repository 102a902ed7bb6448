/*
 * Shows the program's settings on tabbed pages and writes them back when the user presses OK. The
 * constructor builds the widgets and loads the stored values; the first show adds the field list,
 * the backup days and the database path, so saving presumes the dialog has been shown. Edits wait
 * in the widgets until Save, with two exceptions that act on the click: the protection boxes,
 * which set or clear a password, and the hint switch, which reject puts back. Passwords also lock
 * controls inside the dialog, and the Apply methods recompute those locks whenever a password or
 * choice changes.
 */
#include "mainwin/CrTuneDB.h"

#include "foundation/LibErrorLog.h"
#include "foundation/LibImportKivo.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvHelp.h"
#include "foundation/OvOldTune.h"
#include "goods/OvTuneConnection.h"
#include "mainwin/DlgRen.h"
#include "mainwin/OvLincsMainWindow.h"
#include "platform/FolderDialog.h"
#include "platform/OpenFileDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The form's own captions, which the text bank lacks.
QString TextPriceTagsPage()
{
    return QStringLiteral("Ценники");
}
QString TextRemoveFirmName()
{
    return QStringLiteral("Убрать наименование фирмы из ценника");
}
QString TextFirmName()
{
    return QStringLiteral("Наименование фирмы");
}
QString TextSeconds()
{
    return QStringLiteral("сек.");
}
QString TextProtectConnectionChoice()
{
    return QStringLiteral("Защитить выбор варианта подключения к базе данных");
}

QToolButton *EllipsisButton(const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    return button;
}

// Texts in row order, which is the order Save stores the fields in.
QStringList ListLines(const QListWidget *list)
{
    QStringList lines;
    for (int row = 0; row < list->count(); ++row)
        lines.append(list->item(row)->text());
    return lines;
}

// Compares whole texts without regard to case and gives the first matching row, or -1. The field
// commands use it to keep a name from appearing twice: with "Price" in the list, "PRICE" is found.
int FindLine(const QListWidget *list, const QString &text)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text().compare(text, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

} // namespace

// The main window may be null; each use of it is guarded. The pages must be built before the
// values are loaded, since loading writes into the widgets and walks the protection map that
// building fills.
TCrTuneDB_::TCrTuneDB_(TLincsMainWindow *links, QWidget *owner)
    : QDialog(owner)
    , FLinks(links)
{
    setObjectName(QStringLiteral("CrTuneDB_"));
    setWindowTitle(TxtProgramSettings());
    BuildPages();
    LoadValues();
}

QWidget *TCrTuneDB_::AddPage(QTabWidget *pages, const QString &caption)
{
    auto *page = new QWidget;
    pages->addTab(page, caption);
    return page;
}

// The choice of signal matters here. Handlers that ask, prompt for a password or change the main
// window hang on clicked or activated, which only user action raises, so LoadValues can set the
// same widgets without setting them off. Handlers on toggled and currentChanged also follow
// changes made by code.
void TCrTuneDB_::BuildPages()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Every page's tab in sight: the dialog is as wide as they need.
    PageControl1->setUsesScrollButtons(false);

    TabPrint = AddPage(PageControl1, TxtPrint());
    RadioButtonMSWordExcel = new QRadioButton(TxtOutputToWordExcel(), TabPrint);
    RadioButtonPrint = new QRadioButton(TxtOutputToPrinter(), TabPrint);
    Ch_pause = new QCheckBox(TxtPrintVia(), TabPrint);
    time_pause = new QSpinBox(TabPrint);
    // Zero cannot be entered: "no pause" is expressed by the check box and stored as 0.
    time_pause->setRange(1, 30);
    LabelSeconds = new QLabel(TextSeconds(), TabPrint);
    {
        auto *layout = new QVBoxLayout(TabPrint);
        layout->addWidget(RadioButtonMSWordExcel);
        layout->addWidget(RadioButtonPrint);
        auto *pause = new QHBoxLayout;
        pause->addWidget(Ch_pause);
        pause->addWidget(time_pause);
        pause->addWidget(LabelSeconds);
        pause->addStretch();
        layout->addLayout(pause);
        layout->addStretch();
    }
    // Follows toggled, so the spin box keeps in step when code changes the check box as well.
    connect(Ch_pause, &QCheckBox::toggled, this, [this](bool on) {
        time_pause->setEnabled(on);
        LabelSeconds->setEnabled(on);
    });

    TabDialogs = AddPage(PageControl1, TxtDialogWindows());
    ChMetki = new QCheckBox(TxtDisableMarkConfirmations(), TabDialogs);
    ChTablica = new QCheckBox(TxtDisableTableEditConfirmations(), TabDialogs);
    ChFlashPodskazki = new QCheckBox(TxtDisablePopupHints(), TabDialogs);
    {
        auto *layout = new QVBoxLayout(TabDialogs);
        for (QCheckBox *box : { ChMetki, ChTablica, ChFlashPodskazki })
            layout->addWidget(box);
        layout->addStretch();
    }
    // The box disables hints, hence the negation: checking it calls SetBarHints(false). The main
    // window changes at once, before OK.
    connect(ChFlashPodskazki, &QCheckBox::clicked, this, [this](bool checked) {
        if (FLinks)
            FLinks->SetBarHints(!checked);
    });

    TabTags = AddPage(PageControl1, TextPriceTagsPage());
    CH_show_firm = new QCheckBox(TextRemoveFirmName(), TabTags);
    EditFirmName = new QLineEdit(TabTags);
    EditFirmName->setObjectName(QStringLiteral("EditFirmName"));
    {
        auto *layout = new QVBoxLayout(TabTags);
        layout->addWidget(CH_show_firm);
        layout->addWidget(new QLabel(TextFirmName(), TabTags));
        layout->addWidget(EditFirmName);
        layout->addStretch();
    }
    // Its help topic on F1.
    auto *firmHelp = new QAction(EditFirmName);
    firmHelp->setShortcut(QKeySequence(Qt::Key_F1));
    // The key works only while this edit has the focus, so F1 elsewhere in the dialog does not
    // open this topic.
    firmHelp->setShortcutContext(Qt::WidgetShortcut);
    EditFirmName->addAction(firmHelp);
    connect(firmHelp, &QAction::triggered, this,
            [this] { CallHtmlHelp(this, HelpContextOf(HELP_20011).Path, HH_DISPLAY_TOPIC, 0); });

    TabBarcode = AddPage(PageControl1, TxtBarcode());
    CEAN13 = new QComboBox(TabBarcode);
    // List indexes 0 and 1 stand for the stored variants 1 and 2; LoadValues and Save convert
    // between them.
    CEAN13->addItems({ TxtVariant1(), TxtVariant2() });
    {
        auto *layout = new QVBoxLayout(TabBarcode);
        layout->addWidget(new QLabel(TxtEan13FontVariant(), TabBarcode));
        layout->addWidget(CEAN13);
        auto *note = new QLabel(TxtBarcodeSetupHint(), TabBarcode);
        note->setWordWrap(true);
        layout->addWidget(note);
        layout->addStretch();
    }
    connect(CEAN13, &QComboBox::activated, this, &TCrTuneDB_::FontVariantChanged);

    TabFolders = AddPage(PageControl1, TxtDirectories());
    PageControl2 = new QTabWidget(TabFolders);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    (new QVBoxLayout(TabFolders))->addWidget(PageControl2);
    TabTemplateFolder = AddPage(PageControl2, TxtTemplateDirectory());
    ChPathSHCenn = new QCheckBox(TxtSetTemplateLocation(), TabTemplateFolder);
    PathSHCenn = new QLineEdit(TabTemplateFolder);
    // The path changes only through the folder dialog, so it holds either the stored text or a
    // folder picked there.
    PathSHCenn->setReadOnly(true);
    SBPathSHCenn = EllipsisButton(QStringLiteral("SBPathSHCenn"), TabTemplateFolder);
    ListViewCNN = new QListWidget(TabTemplateFolder);
    ListViewCNN->setObjectName(QStringLiteral("ListViewCNN"));
    {
        auto *layout = new QVBoxLayout(TabTemplateFolder);
        layout->addWidget(ChPathSHCenn);
        auto *path = new QHBoxLayout;
        path->addWidget(PathSHCenn, 1);
        path->addWidget(SBPathSHCenn);
        layout->addLayout(path);
        layout->addWidget(ListViewCNN, 1);
    }
    connect(ChPathSHCenn, &QCheckBox::clicked, this, [this](bool checked) {
        // Goes before setFocus(), because a disabled edit does not accept the focus.
        ApplyTemplateFolderControls();
        if (checked && isVisible())
            PathSHCenn->setFocus();
        RefreshTemplateList();
    });
    connect(SBPathSHCenn, &QToolButton::clicked, this, &TCrTuneDB_::ChooseTemplateFolder);

    TabDatabase = AddPage(PageControl2, TxtDatabaseLocation());
    RG_VarConnectMDB = new QGroupBox(u' ' + TxtDatabaseConnectionVariant() + u' ', TabDatabase);
    // The three buttons share the group box as parent, which makes them exclude one another.
    RBUserDatabase = new QRadioButton(TxtConnectUserDatabase(), RG_VarConnectMDB);
    RBCommonDatabase = new QRadioButton(TxtConnectCommonDatabase(), RG_VarConnectMDB);
    RBAnyDatabase = new QRadioButton(TxtConnectAnyDatabase(), RG_VarConnectMDB);
    {
        auto *variants = new QVBoxLayout(RG_VarConnectMDB);
        for (QRadioButton *button : { RBUserDatabase, RBCommonDatabase, RBAnyDatabase })
            variants->addWidget(button);
    }
    LabelPathMDB = new QLabel(TxtEnterDatabasePath(), TabDatabase);
    EditPathMDB = new QLineEdit(TabDatabase);
    EditPathMDB->setObjectName(QStringLiteral("EditPathMDB"));
    SB_PathMDB = EllipsisButton(QStringLiteral("SB_PathMDB"), TabDatabase);
    {
        auto *layout = new QVBoxLayout(TabDatabase);
        layout->addWidget(RG_VarConnectMDB);
        layout->addWidget(LabelPathMDB);
        auto *path = new QHBoxLayout;
        path->addWidget(EditPathMDB, 1);
        path->addWidget(SB_PathMDB);
        layout->addLayout(path);
        layout->addStretch();
    }
    // The numbers are those of the stored setting: 0 user database, 1 common database, 2 any file.
    // ConnectionVariant and SetConnectionVariant use the same mapping and must change together
    // with this loop.
    for (int variant = 0; variant < 3; ++variant) {
        QRadioButton *button = variant == 0 ? RBUserDatabase : variant == 1 ? RBCommonDatabase : RBAnyDatabase;
        connect(button, &QRadioButton::clicked, this, [this, variant] { ConnectionVariantChosen(variant); });
    }
    connect(SB_PathMDB, &QToolButton::clicked, this, &TCrTuneDB_::ChooseDatabaseFile);
    // Connected after the first pages are in: the first tab added becomes current and raises this
    // signal, which would reach the database controls before they exist. Comparing the page itself
    // rather than its index keeps this right if tabs are reordered. The template list is read
    // again on each visit to the folders page, so files added meanwhile appear.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        ApplyDatabaseControls();
        if (PageControl1->widget(index) == TabFolders)
            RefreshTemplateList();
    });
    connect(PageControl2, &QTabWidget::currentChanged, this, [this] { ApplyDatabaseControls(); });

    TabProtection = AddPage(PageControl1, TxtProtection());
    {
        auto *layout = new QVBoxLayout(TabProtection);
        // Takes the member by reference so that it can assign it, and registers the box with its
        // area. LoadValues and ProtectionClicked work from that map, so a further protection needs
        // just one more call here, unless it also locks controls in this dialog.
        auto protect = [this, layout](QCheckBox *&box, const QString &caption, TPasswordArea area) {
            box = new QCheckBox(caption, TabProtection);
            FProtection.insert(box, area);
            layout->addWidget(box);
            // The inner capture copies the pointer, so the box must already be assigned at this
            // point.
            connect(box, &QCheckBox::clicked, this, [this, box](bool checked) { ProtectionClicked(box, checked); });
        };
        protect(CheckStrTab, TxtProtectTableStructure(), TPasswordArea::TableStructure);
        protect(CheckTab, TxtProtectTable(), TPasswordArea::Table);
        protect(ChFormuli, TxtProtectFormulas(), TPasswordArea::Formulas);
        protect(ChFormati, TxtProtectFormats(), TPasswordArea::Formats);
        protect(ChShabloni, TxtProtectTemplates(), TPasswordArea::Templates);
        protect(ChTunesVneshD, TxtProtectExternalDataSettings(), TPasswordArea::ExternalData);
        protect(ChPapki, TxtProtectFolders(), TPasswordArea::Folders);
        protect(ChVibPathDB, TextProtectConnectionChoice(), TPasswordArea::Connection);
        layout->addStretch();
    }

    TabCom = AddPage(PageControl1, TxtComSettings());
    ListBoxFieldCom = new QListWidget(TabCom);
    ListBoxFieldCom->setObjectName(QStringLiteral("ListBoxFieldCom"));
    BtnAddField = new QPushButton(TxtAdd(), TabCom);
    BtnInsertField = new QPushButton(TxtInsert(), TabCom);
    BtnDeleteField = new QPushButton(TxtDelete(), TabCom);
    BtnRenameField = new QPushButton(TxtRename(), TabCom);
    BtnFieldUp = new QToolButton(TabCom);
    BtnFieldUp->setArrowType(Qt::UpArrow);
    BtnFieldDown = new QToolButton(TabCom);
    BtnFieldDown->setArrowType(Qt::DownArrow);
    {
        auto *layout = new QVBoxLayout(TabCom);
        layout->addWidget(new QLabel(TxtPriceTagTableFields(), TabCom));
        auto *row = new QHBoxLayout;
        row->addWidget(ListBoxFieldCom, 1);
        auto *buttons = new QVBoxLayout;
        for (QPushButton *button : { BtnAddField, BtnInsertField, BtnDeleteField, BtnRenameField })
            buttons->addWidget(button);
        auto *moves = new QHBoxLayout;
        moves->addWidget(BtnFieldUp);
        moves->addWidget(BtnFieldDown);
        buttons->addLayout(moves);
        buttons->addStretch();
        row->addLayout(buttons);
        layout->addLayout(row, 1);
    }
    connect(BtnAddField, &QPushButton::clicked, this, &TCrTuneDB_::AddField);
    connect(BtnInsertField, &QPushButton::clicked, this, &TCrTuneDB_::InsertField);
    connect(BtnDeleteField, &QPushButton::clicked, this, &TCrTuneDB_::DeleteField);
    connect(BtnRenameField, &QPushButton::clicked, this, &TCrTuneDB_::RenameField);
    connect(BtnFieldUp, &QToolButton::clicked, this, &TCrTuneDB_::MoveFieldUp);
    connect(BtnFieldDown, &QToolButton::clicked, this, &TCrTuneDB_::MoveFieldDown);

    TabBackup = AddPage(PageControl1, TxtBackup());
    SpinCDSBaza = new QSpinBox(TabBackup);
    SpinCDSBaza->setObjectName(QStringLiteral("SpinCDSBaza"));
    // A stored number outside 1 to 1000 is brought to the nearer end when it is set.
    SpinCDSBaza->setRange(1, 1000);
    {
        auto *layout = new QVBoxLayout(TabBackup);
        layout->addWidget(new QLabel(TxtBackupKeepDays(), TabBackup));
        layout->addWidget(SpinCDSBaza, 0, Qt::AlignLeft);
        layout->addStretch();
    }

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BtnClose = new QPushButton(TxtClose(), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    connect(BitBtn1, &QPushButton::clicked, this, &TCrTuneDB_::Save);
    connect(BtnClose, &QPushButton::clicked, this, &TCrTuneDB_::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BtnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
    resize(620, 440);
}

// Runs once, from the constructor. Besides filling widgets it records the opening values that
// later steps compare with or return to: the font variant, the firm name and the state of the bar
// hints.
void TCrTuneDB_::LoadValues()
{
    // A box is checked exactly when its area has a password; there is no separate setting for it.
    for (auto protection = FProtection.cbegin(); protection != FProtection.cend(); ++protection)
        protection.key()->setChecked(HasPassword(protection.value()));
    SBPathSHCenn->setEnabled(!HasTemplatesPassword());
    ChPathSHCenn->setEnabled(!HasTemplatesPassword());
    CEAN13->setEnabled(!HasFormatsPassword());

    const int fontVariant = ReadSettingIntDef(TxtEan13FontVariant(), 2);
    // Stored 1 gives index 0 and stored 2 gives index 1; anything else, such as 0 or 7, falls back
    // to index 1, the second variant.
    FFontVariantAtOpening = fontVariant == 1 || fontVariant == 2 ? fontVariant - 1 : 1;
    CEAN13->setCurrentIndex(FFontVariantAtOpening);

    // Any value but 1 selects output to Word and Excel.
    const int output = ReadSettingIntDef(TxtPrinterOutput(), 0);
    (output == 1 ? RadioButtonPrint : RadioButtonMSWordExcel)->setChecked(true);
    const int pause = ReadSettingIntDef(TxtPrintDialogPause(), 0);
    // A stored 0 shows as 1, the lowest value of the range, while the box below is left unchecked.
    time_pause->setValue(pause);
    Ch_pause->setChecked(pause != 0);
    // Set by hand because toggled is not raised when the box already had the wanted state, as with
    // a stored pause of 0.
    time_pause->setEnabled(Ch_pause->isChecked());
    LabelSeconds->setEnabled(Ch_pause->isChecked());

    ChMetki->setChecked(ReadSettingBool(TxtDisableMarkDialogs()));
    ChTablica->setChecked(ReadSettingBool(TxtDisableTableEditDialogs()));
    ChFlashPodskazki->setChecked(ReadSettingBool(TxtDisablePopupHints()));
    CH_show_firm->setChecked(ReadSettingBool(TxtHideFirmNameOnTag()));
    FFirmNameAtOpening = ReadFirmName();
    EditFirmName->setText(FFirmNameAtOpening);

    PathSHCenn->setText(ReadSettingStr(TxtPriceTagFolderLocation()));
    ChPathSHCenn->setChecked(ReadSettingBool(TxtChoosePriceTagDirectory()));

    const int variant = ReadSettingIntDef(TxtChooseDatabaseConnection(), 0);
    // An unknown stored variant falls back to 0, the user database.
    SetConnectionVariant(variant >= 0 && variant <= 2 ? variant : 0);
    EditPathMDB->setText(ReadSettingStr(DatabasePathSettingKey()));
    FBarHintsAtOpening = FLinks ? FLinks->BarHints() : true;
}

// A dialog can be shown more than once. Without the flag a second show would append the field list
// again and replace edits not yet saved.
void TCrTuneDB_::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (FShown)
        return;
    FShown = true;
    FirstShow();
}

// Completes the loading when the dialog first appears. Save writes the field list and the backup
// days from widgets that are filled only here.
void TCrTuneDB_::FirstShow()
{
    ApplyTemplateFolderControls();
    QStringList fields;
    try {
        // Accepts all three kinds of line end and drops empty lines: "A\r\nB\n\nC" gives A, B and
        // C.
        fields = LoadFieldList().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts);
    } catch (const TMainLibraryError &error) {
        WriteErrorLog(QString::fromUtf8(error.what()));
    }
    // A failed load and an empty list end alike, with one default field, so that row 0 exists to
    // be selected.
    if (fields.isEmpty())
        fields.append(TxtQuantity());
    ListBoxFieldCom->addItems(fields);
    ListBoxFieldCom->setCurrentRow(0);
    SpinCDSBaza->setValue(ReadSettingIntDef(TxtDatabaseKeepDays(), TOvTuneConnection::DefaultKeepDays));
    RefreshTemplateList();
    // Save compares with this value to tell whether the database location has changed.
    FVariantAtOpening = ConnectionVariant();
    // Setting the radio button in code raised no click, so the path and the enabled states are
    // brought in line with the variant here.
    ConnectionVariantChosen(FVariantAtOpening);
}

// With no button checked the answer is 0, the same as for the user database.
int TCrTuneDB_::ConnectionVariant() const
{
    return RBCommonDatabase->isChecked() ? 1 : RBAnyDatabase->isChecked() ? 2 : 0;
}

// Checks the button only. The path and the locks do not follow until ConnectionVariantChosen is
// called.
void TCrTuneDB_::SetConnectionVariant(int variant)
{
    (variant == 1 ? RBCommonDatabase : variant == 2 ? RBAnyDatabase : RBUserDatabase)->setChecked(true);
}

// Puts the path that belongs to the variant into the edit. For variant 2 that is the stored path,
// so a path typed but not yet saved gives way to it when the user clicks away and back; for 0 and
// 1 it is the default file, with true asking for the common one.
void TCrTuneDB_::ConnectionVariantChosen(int variant)
{
    if (variant == 2)
        EditPathMDB->setText(ReadSettingStr(DatabasePathSettingKey()));
    else
        EditPathMDB->setText(DefaultDatabaseFile(variant == 1));
    ApplyDatabaseControls();
}

// The path can be edited only when no connection password is set and variant 2 is chosen; with a
// password the variants are locked too. Must be called after either condition changes.
void TCrTuneDB_::ApplyDatabaseControls()
{
    const bool locked = HasConnectionPassword();
    RG_VarConnectMDB->setEnabled(!locked);
    const bool ownFile = !locked && ConnectionVariant() == 2;
    // The casts give the braced list one element type, which the loop needs.
    for (QWidget *control : { static_cast<QWidget *>(LabelPathMDB), static_cast<QWidget *>(EditPathMDB),
                              static_cast<QWidget *>(SB_PathMDB) })
        control->setEnabled(ownFile);
}

// A templates password locks all three controls. Without one, the path edit still needs the box
// checked, while the folder button works either way because picking a folder checks the box
// itself.
void TCrTuneDB_::ApplyTemplateFolderControls()
{
    const bool free = !HasTemplatesPassword();
    SBPathSHCenn->setEnabled(free);
    ChPathSHCenn->setEnabled(free);
    PathSHCenn->setEnabled(free && ChPathSHCenn->isChecked());
}

void TCrTuneDB_::RefreshTemplateList()
{
    ListViewCNN->clear();
    // The list previews the choice on screen, before it is saved: the chosen folder when the box
    // is checked, the program's template folder otherwise.
    const QString folder = ChPathSHCenn->isChecked() ? PathSHCenn->text() : TemplateFolder();
    for (const char *extension : { ".doc", ".docx" })
        ListFilesToView(folder, QStringLiteral("*"), QString::fromLatin1(extension), ListViewCNN);
}

void TCrTuneDB_::ChooseTemplateFolder()
{
    const QString folder = ChooseFolder(this, TxtSetTemplateLocation(), PathSHCenn->text());
    // An empty answer means no folder was chosen: path, box and list stay as they are.
    if (folder.isEmpty())
        return;
    PathSHCenn->setText(folder);
    // Checking the box in code raises no clicked signal, so the two calls below do what its
    // handler would have done.
    ChPathSHCenn->setChecked(true);
    ApplyTemplateFolderControls();
    RefreshTemplateList();
}

// The dialog starts in the folder of the path now in the edit. An empty answer changes nothing; a
// picked file counts as a change of location even when it is the one already named.
void TCrTuneDB_::ChooseDatabaseFile()
{
    int filter = 0;
    const QString file = ChooseOpenFile(
        this, QString(), QFileInfo(EditPathMDB->text()).path(), EditPathMDB->text(),
        { TxtProgramDatabaseFile() + QStringLiteral(" (ov.mdb)"), TxtDatabaseFile() + QStringLiteral(" (*.mdb)") },
        QStringLiteral("mdb"), &filter);
    if (file.isEmpty())
        return;
    EditPathMDB->setText(file);
    FLocationChanged = true;
}

// The box has already flipped when this runs. If setting or clearing the password did not go
// through, for instance because the user gave up, the box must be turned back.
void TCrTuneDB_::ProtectionClicked(QCheckBox *box, bool checked)
{
    const TPasswordArea area = FProtection.value(box);
    const bool done = checked ? SetPassword(area) : ClearPassword(area);
    if (!done) {
        const QSignalBlocker quiet(box);
        // Read from the actual state rather than negated, so that the box always tells whether the
        // password exists.
        box->setChecked(HasPassword(area));
    }
    // Three areas also guard controls in this dialog, and those must be locked or freed at once:
    // formats the barcode font, templates the folder choice, connection the database page.
    if (box == ChFormati)
        CEAN13->setEnabled(!HasFormatsPassword());
    if (box == ChShabloni)
        ApplyTemplateFolderControls();
    if (box == ChVibPathDB)
        ApplyDatabaseControls();
}

// The combo box already shows the new variant when the question is asked, so a refusal puts back
// the opening one. Going back to the opening variant needs no question, and setting the index in
// code does not raise activated, so the user is asked once.
void TCrTuneDB_::FontVariantChanged(int index)
{
    if (index != FFontVariantAtOpening && AskChangeFontVariant(this) != IdYes)
        CEAN13->setCurrentIndex(FFontVariantAtOpening);
}

// Answers true after telling the user why, so a caller just returns. It is asked before any
// prompt, so that nobody types a name in vain.
bool TCrTuneDB_::FieldListLocked()
{
    if (!HasStructurePassword())
        return false;
    ShowStructureEditLocked(this);
    return true;
}

// The name goes in as the initial text and comes out as the answer. False means that the user
// cancelled or gave nothing but spaces; the caller must then leave the list alone.
bool TCrTuneDB_::AskFieldName(const QString &caption, QString &name)
{
    return AskNewName(false, caption, TxtEnterColumnName(), name, this) && !name.trimmed().isEmpty();
}

void TCrTuneDB_::AddField()
{
    if (FieldListLocked())
        return;
    QString name;
    if (!AskFieldName(TxtAddNewColumn(), name))
        return;
    int row = FindLine(ListBoxFieldCom, name);
    // A name already in the list is not added again; its row is selected instead.
    if (row < 0) {
        ListBoxFieldCom->addItem(name);
        row = ListBoxFieldCom->count() - 1;
    }
    ListBoxFieldCom->setCurrentRow(row);
}

void TCrTuneDB_::InsertField()
{
    if (FieldListLocked())
        return;
    QString name;
    if (!AskFieldName(TxtInsertNewColumn(), name))
        return;
    int row = FindLine(ListBoxFieldCom, name);
    if (row < 0) {
        // With nothing selected currentRow() is -1 and the name goes to the top. With row 2
        // selected it takes row 2, and the old row 2 moves to 3.
        row = std::max(ListBoxFieldCom->currentRow(), 0);
        ListBoxFieldCom->insertItem(row, name);
    }
    ListBoxFieldCom->setCurrentRow(row);
}

void TCrTuneDB_::RenameField()
{
    if (FieldListLocked())
        return;
    QListWidgetItem *item = ListBoxFieldCom->currentItem();
    if (!item)
        return;
    QString name = item->text();
    // A name that is already in the list is refused without a message; an unchanged name finds
    // itself and ends here too.
    if (!AskFieldName(TxtColumnNameEditing(), name) || FindLine(ListBoxFieldCom, name) >= 0)
        return;
    item->setText(name);
}

void TCrTuneDB_::DeleteField()
{
    if (FieldListLocked())
        return;
    const int row = ListBoxFieldCom->currentRow();
    // The selection is checked first, so the question is not asked when there is nothing to
    // delete.
    if (row < 0 || AskDeleteColumn(this) != IdYes)
        return;
    // takeItem() only detaches the item and hands over its ownership, so it has to be deleted
    // here.
    delete ListBoxFieldCom->takeItem(row);
}

void TCrTuneDB_::MoveFieldUp()
{
    ListBoxMoveUp(ListBoxFieldCom);
}

void TCrTuneDB_::MoveFieldDown()
{
    ListBoxMoveDown(ListBoxFieldCom);
}

// Writes the settings one by one and gathers the outcome in one flag. The &= operator does not
// short-circuit, so after a failed write the rest are still tried. The user gets one message at
// the end, and the dialog closes as accepted either way.
void TCrTuneDB_::Save()
{
    bool written = true;
    try {
        // A missing library is reported by the client itself.
        if (!SaveFieldList(ListLines(ListBoxFieldCom).join(QStringLiteral("\r\n"))) && MainLibraryModule())
            written = false;
    } catch (const TMainLibraryError &error) {
        WriteErrorLog(QString::fromUtf8(error.what()));
        written = false;
    }
    written &= WriteSettingInt(TxtPrinterOutput(), RadioButtonPrint->isChecked() ? 1 : 0);
    // The pause and its check box share one number: unchecked stores 0, checked with 10 seconds
    // stores 10.
    written &= WriteSettingInt(TxtPrintDialogPause(), Ch_pause->isChecked() ? time_pause->value() : 0);
    written &= WriteSettingInt(TxtEan13FontVariant(), CEAN13->currentIndex() + 1);
    written &= WriteSettingBool(TxtDisableMarkDialogs(), ChMetki->isChecked());
    written &= WriteSettingBool(TxtDisableTableEditDialogs(), ChTablica->isChecked());
    written &= WriteSettingBool(TxtDisablePopupHints(), ChFlashPodskazki->isChecked());
    written &= WriteSettingBool(TxtHideFirmNameOnTag(), CH_show_firm->isChecked());
    written &= WriteSettingBool(TxtChoosePriceTagDirectory(), ChPathSHCenn->isChecked());
    written &= WriteSettingStr(TxtPriceTagFolderLocation(), PathSHCenn->text());
    // Written only when it differs from the text loaded at opening, so an untouched name causes no
    // write.
    if (EditFirmName->text() != FFirmNameAtOpening)
        written &= WriteFirmName(EditFirmName->text());
    written &= WriteSettingInt(TxtDatabaseKeepDays(), SpinCDSBaza->value());
    SetTemplateFolderChoice(PathSHCenn->text(), ChPathSHCenn->isChecked());
    written &= WriteSettingInt(TxtChooseDatabaseConnection(), ConnectionVariant());
    written &= WriteSettingStr(DatabasePathSettingKey(), EditPathMDB->text());
    // A changed variant counts as a new location even when no file was picked. The flag is only
    // ever raised here, so a file picked earlier still counts.
    if (ConnectionVariant() != FVariantAtOpening)
        FLocationChanged = true;
    // Comes after the writes, so that a setting the main window reads again has its new value.
    if (FLinks)
        FLinks->AfterSettings();
    if (!written)
        ShowSaveChangesFailed(this);
    accept();
}

// Escape and the title bar's close button come here as well as the Close button, so each way of
// cancelling restores the hints. Passwords set or cleared in the meantime stay as they are.
void TCrTuneDB_::reject()
{
    // The hint switch took effect at once: it goes back.
    if (FLinks)
        FLinks->SetBarHints(FBarHintsAtOpening);
    QDialog::reject();
}

// Blocks until the dialog is closed. The result is assigned after OK and after cancelling alike,
// so the value the caller passed in is overwritten.
void ShowSettingsDialog(TLincsMainWindow *links, bool &changed, QWidget *owner)
{
    TCrTuneDB_ dialog(links, owner);
    dialog.exec();
    changed = dialog.DatabaseLocationChanged();
}
