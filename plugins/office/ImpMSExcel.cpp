// The workbook import wizard of the Sheetbridge module.
#include "plugins/office/ImpMSExcel.h"

#include "foundation/Bcompon.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibPluginProtocol.h"
#include "foundation/LibPluginWindow.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibSysAllStrings.h"
#include "foundation/LibTextiStrok.h"
#include "mainwin/CrCRSS.h"
#include "plugins/import/LibTuneFileImport.h"
#include "plugins/office/LibExcel30032011.h"
#include "plugins/office/ME042008.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A selection this large is a whole column or row: rows and columns of the oldest
// workbook format, which our office's sheets exceed.
constexpr int kWholeColumnRows = 65536;
constexpr int kWholeRowColumns = 256;
// The host takes captions of at most this many characters.
constexpr int kCaptionCharacters = 255;
// How long the disabled wizard stays on screen, when there was no workbook to attach to, before it
// closes itself.
constexpr int kClosingMs = 2000;
// Rows read from the office at a time.
constexpr int kBlockRows = 500;
// The field rows' places in the scroll box.
constexpr int kRowPitch = 24;
constexpr int kCheckLeft = 90;
constexpr int kCheckTop = 28;
constexpr int kCheckWidth = 200;
constexpr int kListLeft = 10;
constexpr int kListTop = 26;
constexpr int kListWidth = 50;
constexpr int kRowHeight = 22;
constexpr int kLabelTop = 6;

int Attention(QWidget *owner, const QString &text)
{
    return ShowMessageBox(owner, text, TxtAttention(), MbOk);
}

void ShowReadError(QWidget *owner)
{
    Attention(owner, TxtDataReadError() + u' ' + TxtCheckExcelWorkbookState());
}

// The host's callbacks are optional: a null one is skipped.
void Call(void (*procedure)())
{
    if (procedure)
        procedure();
}

// Joins two sets of functions: the Excel ones, which run the office and its workbook, and the
// XlImport ones, which read cells. XlImportUseWorkbook links them, so it is called once a workbook
// is open and again with null before the office quits.
class TModuleImportOffice : public TXlsImportOffice
{
public:
    bool Start() override { return ExcelStart(); }
    bool OpenWorkbook(const QString &path) override
    {
        if (!ExcelOpenWorkbook(path))
            return false;
        XlImportUseWorkbook(ExcelApplication(), ExcelActiveWorkbookObject());
        return true;
    }
    // Only an office of ours can be reached; a workbook the user closed there is none.
    bool Attach() override
    {
        // The active workbook is handed over before XlImportNoSheet is asked about it, and taken
        // back when the answer is no.
        XlImportUseWorkbook(ExcelApplication(), ExcelActiveWorkbookObject());
        if (ExcelApplication() && !XlImportNoSheet())
            return true;
        XlImportUseWorkbook(nullptr, {});
        return false;
    }
    bool CloseWorkbook() override { return ExcelCloseWorkbook(); }
    bool Quit() override
    {
        XlImportUseWorkbook(nullptr, {});
        return ExcelQuit();
    }
    void SelectionInfo(QString &address, int &rows, int &columns, bool &ok) override
    {
        ExcelSelectionInfo(address, rows, columns, ok);
    }
    bool SetVisible(bool visible) override { return XlImportSetVisible(visible); }
    std::optional<QList<QStringList>> BlockValues(const QString &firstCell, int rows, int columns) override
    {
        return XlImportBlockValues(firstCell, rows, columns);
    }
    bool NoSheet() override { return XlImportNoSheet(); }
};

} // namespace

// Made at the first call and kept until the program ends, so a wizard can hold a reference to it.
TXlsImportOffice &ModuleImportOffice()
{
    static TModuleImportOffice office;
    return office;
}

TXlsImport::TXlsImport(const QString &source, const TMassProc *host, const QString &fieldList, TXlsImportOffice &office)
    : FSource(source)
    , FFieldList(fieldList)
    , FOffice(office)
{
    // The callbacks are copied: the caller's struct need not outlive this call, but the functions
    // it points to must.
    if (host)
        FHost = *host;
}

void TXlsImport::Prepare()
{
    // Tells Close that there is a backup. The mapping may be saved in the middle of the wizard,
    // and the backup lets a cancel undo that.
    FBackedUp = true;
    TuneFileBackup(FSource);
    Fields.clear();
    QStringList names;
    // The names come from the host when it has all three callbacks, otherwise from the list, whose
    // empty lines are dropped.
    if (FHost && FHost->GetFieldName && FHost->NextRow && FHost->SetFieldValue) {
        names = HostFieldCaptions(*FHost);
    } else {
        for (const QString &name : SplitTextLines(FFieldList))
            if (!name.isEmpty())
                names.append(name);
    }
    // A field starts ticked and without a column; -1 stands for none, as it does for the index of
    // a combo box.
    for (const QString &name : names)
        Fields.append({ name, true, -1 });
}

// The source "@" stands for the workbook already open in our office instead of a file. False makes
// the wizard close itself.
bool TXlsImport::OpenWorkbook(QWidget *owner)
{
    if (FSource == u'@') {
        if (!FOffice.Attach()) {
            Attention(owner, TxtNoExcelWorkbookOpen());
            return false;
        }
    } else if (!FOffice.Start()) {
        // No office: the wizard stays open, and its next step tells.
        return true;
    } else if (!FOffice.OpenWorkbook(FSource)) {
        // The office did start, so it is ended here: FOwnInstance is still false and Close would
        // leave it running.
        FOffice.Quit();
        return true;
    }
    FOffice.SetVisible(true);
    // Set for an attached workbook too, which is why Close also looks at the source before it ends
    // the office.
    FOwnInstance = true;
    return true;
}

// Step 0 is choosing the range, step 1 the mapping, step 2 the finished import. The step is raised
// first and taken back on failure, so the user can correct something and press the button again.
// True comes only from a successful import.
bool TXlsImport::Continue(QWidget *owner)
{
    if (FStep >= 2)
        return false;
    ++FStep;
    if (FStep == 1) {
        if (BuildColumns(owner))
            LoadMapping();
        else
            --FStep;
        return false;
    }
    if (!Import(owner)) {
        --FStep;
        return false;
    }
    // Saved before the backup is dropped, so that this mapping is the one that stays for the next
    // import.
    SaveMapping();
    TuneFileDropBackup(FSource);
    return true;
}

void TXlsImport::Return()
{
    if (FStep == 0)
        return;
    // Kept in the file so that LoadMapping finds the user's choices again after another range has
    // been selected.
    if (FStep == 1)
        SaveMapping();
    // The column letters belong to the selection the user is about to change.
    if (--FStep == 0)
        FColumns.clear();
}

void TXlsImport::Close()
{
    // Both done() and the destructor call this; the second call must not end the office or restore
    // the file again.
    if (FClosed)
        return;
    FClosed = true;
    // An attached workbook was open before the wizard came, so it stays open.
    if (FOwnInstance && FSource != u'@') {
        FOffice.CloseWorkbook();
        FOffice.Quit();
    }
    if (FBackedUp) {
        TuneFileRestore(FSource);
        TuneFileDropBackup(FSource);
    }
}

// Turns the office's current selection into the column letters the fields can be mapped to.
// Nothing is stored until the checks have passed, so a refusal leaves the earlier state alone.
bool TXlsImport::BuildColumns(QWidget *owner)
{
    if (FOffice.NoSheet()) {
        Attention(owner, TxtExcelCommandError());
        return false;
    }
    QString address;
    int rows = 0;
    int columns = 0;
    bool ok = false;
    FOffice.SelectionInfo(address, rows, columns, ok);
    if (!ok || rows < 1 || columns < 1) {
        ShowReadError(owner);
        return false;
    }
    // Tested first because a whole table would also pass for a whole column. 65536 rows by 3
    // columns is refused as a column, 10 rows by 256 columns as a row.
    if (rows >= kWholeColumnRows && columns >= kWholeRowColumns) {
        Attention(owner, TxtWholeTableSelected());
        return false;
    }
    if (rows >= kWholeColumnRows) {
        Attention(owner, TxtWholeColumnSelected());
        return false;
    }
    if (columns >= kWholeRowColumns) {
        Attention(owner, TxtWholeRowSelected());
        return false;
    }
    FAddress = address;
    FRows = rows;
    FColumns.clear();
    for (int column = 0; column < columns; ++column)
        FColumns.append(XlImportShiftColumn(address, column));
    // Default mapping by position: with 5 fields and 3 columns, fields 0 to 2 get columns 0 to 2
    // and the last two get -1.
    for (qsizetype n = 0; n < Fields.size(); ++n)
        Fields[n].Column = n < columns ? int(n) : -1;
    return true;
}

// Lays the stored choices over the default mapping, so it has to follow BuildColumns. A field
// without stored letters is unticked but keeps its default column.
void TXlsImport::LoadMapping()
{
    for (TXlsField &field : Fields) {
        const QString letters = TuneFileRead(FSource, MappingKey(field.Name));
        field.Ticked = !letters.isEmpty();
        // Letters outside the present selection give -1: the field stays ticked, and HasColumn
        // leaves it out until the user picks a column.
        if (field.Ticked)
            field.Column = int(FColumns.indexOf(letters));
    }
}

void TXlsImport::SaveMapping()
{
    if (!TuneFileOpenWrite(FSource))
        return;
    // Fields without a column are not written; their absence is what LoadMapping reads as
    // unticked.
    for (const TXlsField &field : Fields)
        if (HasColumn(field))
            TuneFileWriteLine(MappingKey(field.Name), FColumns[field.Column]);
    TuneFileClose();
}

// The guard before FColumns is indexed: it turns away an unticked field, a column of -1 and an
// index beyond the present selection.
bool TXlsImport::HasColumn(const TXlsField &field) const
{
    return field.Ticked && field.Column >= 0 && field.Column < FColumns.size();
}

void TXlsImport::ImportRow(const QStringList &cells, bool toHost)
{
    // value() answers an empty string for an index outside the row, so a short row gives empty
    // cells.
    const auto value = [&](const TXlsField &field) { return cells.value(field.Column); };
    if (!toHost) {
        QString line;
        for (const TXlsField &field : Fields) {
            if (HasColumn(field))
                line += value(field);
            // The tab follows a field without a column too, and the last field, which keeps
            // positions fixed. With a on the first column, b unmapped and c on the second, cells 1
            // and 2 become 1, tab, tab, 2, tab.
            line += u'\t';
        }
        FOutputText += line + u'\n';
        return;
    }
    for (const TXlsField &field : Fields) {
        // The host receives bare pointers into this array and into text below, so both are named
        // locals that outlive the calls.
        const QByteArray caption = LeftCharacters(field.Name, kCaptionCharacters).toUtf8();
        // Emptied before the column is looked at, so that an unmapped field reaches the host as
        // empty.
        if (FHost->SetFieldValue)
            FHost->SetFieldValue(caption.constData(), "");
        if (!HasColumn(field))
            continue;
        const QByteArray text = value(field).toUtf8();
        if (FHost->SetFieldValue)
            FHost->SetFieldValue(caption.constData(), text.constData());
    }
    // Comes after the row's last field: it ends the row that was just filled.
    Call(FHost->NextRow);
}

bool TXlsImport::Import(QWidget *owner)
{
    if (FOffice.NoSheet()) {
        Attention(owner, TxtExcelCommandError());
        return false;
    }
    const bool toHost = FHost.has_value();
    if (toHost) {
        Call(FHost->BeginLoad);
        // Every row is a new row at the end: the rows already there stay as they are.
        Call(FHost->GoToLast);
    }
    FOutputText.clear();
    bool read = true;
    ShowProgress(FRows, TProgressFormStyle::Normal, TxtExcelFileDataImport());
    try {
        // The rows are read a block at a time, each cell once: a call of the office
        // costs as much as many rows given to the host.
        for (int first = 0; first < FRows && read; first += kBlockRows) {
            // The last block may be shorter: 1200 rows are read as 500, 500 and 200.
            const int rows = std::min(kBlockRows, FRows - first);
            // The first column's letters with the shifted row number: for a selection starting at
            // B3, the second block starts at B503.
            const QString firstCell = FColumns.value(0) + XlImportShiftRow(FAddress, first);
            const std::optional<QList<QStringList>> block = FOffice.BlockValues(firstCell, rows, int(FColumns.size()));
            // A block with another number of rows than asked for counts as a failed read; the loop
            // below relies on the count when it calls at(row).
            read = block && block->size() == rows;
            for (int row = 0; read && row < rows; ++row) {
                ImportRow(block->at(row), toHost);
                StepProgress();
            }
        }
    } catch (...) {
        // An exception counts as a failed read, so that the progress window is still closed and
        // the host still gets its closing calls.
        read = false;
    }
    CloseProgress();
    if (toHost) {
        // Runs after a failed read as well, pairing the BeginLoad above with an EndLoad; the
        // formulas are recalculated while the load is still open.
        Call(FHost->RecalcFormulas);
        Call(FHost->EndLoad);
    }
    if (!read) {
        // Half a text is no answer: the caller gets a text only from a finished import.
        FOutputText.clear();
        ShowReadError(owner);
    }
    return read;
}

TImpXLS_::TImpXLS_(const QString &source, const TMassProc *host, const QString &fieldList, TXlsImportOffice &office,
                   QWidget *owner)
    : QDialog(owner)
    , FImport(source, host, fieldList, office)
{
    setObjectName("ImpXLS_");
    // The user works in the office's window meanwhile: the wizard stays in sight.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setWindowTitle(TxtExcelFileDataImport());

    MyStaticText1 = new TMyStaticText(this);
    MyStaticText1->setObjectName("MyStaticText1");
    MyStaticText1->SetFormLook(14);
    MyStaticText1->setMinimumHeight(4 * MyStaticText1->LineHeight() + 4);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName("ScrollBox1");
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setBackgroundRole(QPalette::Base);

    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    BitBtn1->setToolTip(TxtReturn());
    BitBtn1->setEnabled(false);
    BitBtn2 = new QPushButton(this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    BitBtn2->setToolTip(TxtContinue());
    BitBtn2->setDefault(true);
    // Until the workbook is open there is nothing to go on with.
    BitBtn2->setEnabled(false);
    for (QPushButton *button : { BitBtn1, BitBtn2 }) {
        button->setIconSize(QSize(24, 24));
        button->setMinimumSize(64, 36);
    }
    connect(BitBtn1, &QPushButton::clicked, this, &TImpXLS_::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TImpXLS_::BitBtn2Click);

    // Stays hidden and follows the step: its three entries stand for steps 0 to 2, and ShowStep
    // sets the index.
    hagi = new QComboBox(this);
    hagi->setObjectName("hagi");
    for (const char *number : { " 1", " 2", " 3" })
        hagi->addItem(TxtStep() + QLatin1String(number));
    hagi->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(kClosingMs);
    // Stopped first, as the timer would otherwise repeat. reject() leads through done(), which
    // closes the import.
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        reject();
    });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MyStaticText1);
    layout->addWidget(ScrollBox1, 1);
    layout->addLayout(buttons);
    resize(kCheckLeft + kCheckWidth + 50, 440);
    // Comes last because it uses the label, the button and the step list made above.
    ShowStep();
}

TImpXLS_::~TImpXLS_()
{
    // For a wizard destroyed without passing done(); after done() it does nothing.
    FImport.Close();
}

void TImpXLS_::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can be shown more than once, but it is placed and the office started just the first
    // time.
    if (FShown)
        return;
    FShown = true;
    // Beside the office's window, at the right of the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.right() - frameGeometry().width() - 20, area.top() + (area.height() - frameGeometry().height()) / 2);
    }
    // Once the wizard shows: starting the office takes a moment.
    QTimer::singleShot(0, this, &TImpXLS_::FormShow);
}

void TImpXLS_::FormShow()
{
    // The queued call may arrive after the user has closed the wizard; an office started then
    // would have nobody to end it, since Close has already run.
    if (!isVisible() || FImport.Closed())
        return;
    FImport.Prepare();
    BuildFieldChecks();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool open = FImport.OpenWorkbook(this);
    QApplication::restoreOverrideCursor();
    if (!open) {
        // Attaching failed and the user has been told: the wizard takes no more input, and the
        // timer closes it.
        setEnabled(false);
        Timer1->start();
        return;
    }
    BitBtn2->setEnabled(true);
    // The office's window came to the front; the wizard is what the user works with next.
    raise();
}

void TImpXLS_::ShowStep()
{
    const int step = FImport.Step();
    hagi->setCurrentIndex(step);
    BitBtn1->setEnabled(step >= 1);
    MyStaticText1->SetLCaption({ step == 0 ? TxtSelectExcelRangeHint() : TxtMapTagFieldsToExcelColumns() });
}

// Makes one check box per field, in the order of Fields, so that an index means the same field in
// both lists; the numbers in the object names are one higher.
void TImpXLS_::BuildFieldChecks()
{
    auto *area = new QWidget;
    area->setObjectName("FieldArea");
    area->setAutoFillBackground(true);
    area->setBackgroundRole(QPalette::Base);
    // The captions scroll with the rows they head.
    Label1 = new QLabel(area);
    Label1->setObjectName("Label1");
    SetControlCaption(Label1, TxtColumn());
    Label1->move(kListLeft, kLabelTop);
    Label2 = new QLabel(area);
    Label2->setObjectName("Label2");
    SetControlCaption(Label2, TxtColumnName());
    Label2->move(kCheckLeft, kLabelTop);
    FieldChecks.clear();
    ColumnLists.clear();
    for (qsizetype i = 0; i < FImport.Fields.size(); ++i) {
        const int n = int(i) + 1;
        auto *check = new QCheckBox(area);
        check->setObjectName(QStringLiteral("MYCH%1").arg(n));
        check->setText(FImport.Fields[i].Name);
        check->setChecked(true);
        check->setGeometry(kCheckLeft, kCheckTop + (n - 1) * kRowPitch, kCheckWidth, kRowHeight - 2);
        SetMappingRowLook(check);
        // Keeps the index instead of a reference into Fields. FUpdating holds the write back while
        // BuildColumnLists sets the boxes itself.
        connect(check, &QCheckBox::toggled, this, [this, i](bool on) {
            if (!FUpdating)
                FImport.Fields[i].Ticked = on;
        });
        FieldChecks.append(check);
    }
    // The scroll area does not resize its content, so the size is worked out here: 5 fields need
    // 28 + 5 * 24 + 4 = 152 pixels of height.
    area->resize(kCheckLeft + kCheckWidth + 10, kCheckTop + int(FImport.Fields.size()) * kRowPitch + 4);
    ScrollBox1->setWidget(area);
}

// Puts a column list beside each check box and shows the mapping just loaded; the lists are made
// anew because their entries depend on the selection.
void TImpXLS_::BuildColumnLists()
{
    DropColumnLists();
    QWidget *area = ScrollBox1->widget();
    if (!area)
        return;
    FUpdating = true;
    for (qsizetype i = 0; i < FImport.Fields.size() && i < FieldChecks.size(); ++i) {
        const int n = int(i) + 1;
        const TXlsField &field = FImport.Fields[i];
        auto *list = new QComboBox(area);
        list->setObjectName(QStringLiteral("MYCB%1").arg(n));
        list->addItems(FImport.Columns());
        // -1 leaves the list blank, which shows a field without a column.
        list->setCurrentIndex(field.Column);
        list->setGeometry(kListLeft, kListTop + (n - 1) * kRowPitch, kListWidth, kRowHeight);
        SetMappingRowLook(list);
        // A child added to a parent that is already visible stays hidden until it is shown.
        list->show();
        connect(list, &QComboBox::currentIndexChanged, this, [this, i](int index) {
            if (!FUpdating)
                FImport.Fields[i].Column = index;
        });
        ColumnLists.append(list);
        FieldChecks[i]->setChecked(field.Ticked);
    }
    FUpdating = false;
    ScrollBox1->verticalScrollBar()->setValue(0);
}

void TImpXLS_::DropColumnLists()
{
    // Deleting a list also ends its connection; the pointers left behind are cleared next.
    qDeleteAll(ColumnLists);
    ColumnLists.clear();
}

void TImpXLS_::BitBtn2Click()
{
    const int before = FImport.Step();
    if (FImport.Continue(this)) {
        accept();
        return;
    }
    // Built just on the move from step 0 to 1. After a failed import the step is still 1, and the
    // user's lists stay as they were.
    if (before == 0 && FImport.Step() == 1)
        BuildColumnLists();
    ShowStep();
}

void TImpXLS_::BitBtn1Click()
{
    FImport.Return();
    // The lists show columns that Return has dropped; the check boxes stay, as the fields are the
    // same.
    if (FImport.Step() == 0)
        DropColumnLists();
    ShowStep();
}

// Button, Escape, close box and timer all end here, so the office is closed and the mapping file
// settled before exec() returns.
void TImpXLS_::done(int result)
{
    Timer1->stop();
    FImport.Close();
    QDialog::done(result);
}

void ImportFromWorkbook(const QString &source, const TMassProc &host)
{
    TImpXLS_ wizard(source, &host, {}, ModuleImportOffice(), PluginOwnerWindow());
    wizard.exec();
}

QString ImportWorkbookToText(const QString &source, const QString &fieldList)
{
    TImpXLS_ wizard(source, nullptr, fieldList, ModuleImportOffice(), PluginOwnerWindow());
    wizard.exec();
    // The text outlives the closing of the office, as the wizard is still in scope. It is empty
    // after a cancel or a failed import.
    return wizard.Import().OutputText();
}
