// The database import dialog of the Tabsource module.
#include "plugins/import/ImpDB.h"

#include "foundation/Bcompon.h"
#include "foundation/ClipboardText.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "plugins/import/AdoConnectionString.h"
#include "plugins/import/CrDataLink.h"
#include "plugins/import/ImportMessages.h"
#include "plugins/import/ado_bde.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// What a drag from the field list and from the tables list carries.
const QString FieldFormat = QStringLiteral("application/x-ornavik-field");
// The event filter takes the field format only on the builder's edits and the table format only on
// the SQL memo, so the format decides where a drag can land.
const QString TableFormat = QStringLiteral("application/x-ornavik-table");

// The tuning keys of the drivers and the SQL text: S "=>ADO=>Checked" and the like.
QString DriverKey(const QString &driver, const QString &item)
{
    return SubKey(SettingsKey(driver), item);
}

// Field names that drag as text and as field names.
class TFieldList : public QListWidget
{
public:
    using QListWidget::QListWidget;

protected:
    // The plain text beside the own format lets targets that know nothing of it, such as the SQL
    // memo, take the name as text.
    QStringList mimeTypes() const override { return { FieldFormat, QStringLiteral("text/plain") }; }
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override
    {
        // Qt's drag takes ownership of the returned object, so it has no parent here.
        auto *data = new QMimeData;
        const QString name = items.isEmpty() ? QString() : items.first()->text();
        data->setData(FieldFormat, name.toUtf8());
        data->setText(name);
        return data;
    }
};

} // namespace

// The controls are built here, but FSource is made only in FormShow. A slot that can run before
// then has to test it, as BuilderChange does.
TImpDB_::TImpDB_(const TMassProc *host, QWidget *owner)
    : TImportForm(owner, "ImpDB_", TxtLoadGoodsFromDatabaseFile(), "B_parametriZ", "BitBZagruzit")
    , FLoader(host,
              { TTuneFolder::Database, TxtLoadModesChoose(), TxtDatabaseTableDataImport(), /*SavesStartRow*/ false,
                /*WarnWhenNoField*/ true })
    , FModel(new TDbGridModel(this))
    , FRows(FLoader)
{
    BuildForm();
}

TImpDB_::~TImpDB_() = default;

// Both grids come from here and show the same model. Whole-row selection matters beyond looks:
// SelectedRecords asks for selectedRows, which lists a row only when all its columns are selected.
QTableView *TImpDB_::MakeGrid(const char *name)
{
    auto *grid = new QTableView;
    grid->setObjectName(name);
    grid->setModel(FModel);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setWordWrap(false);
    grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // A fixed height spares the view from measuring rows by their content, which would be slow
    // with many records.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    return grid;
}

void TImpDB_::BuildForm()
{
    // These are second names for the base form's buttons, and they must be set before the
    // connections below use them.
    B_parametriZ = ParametersButton;
    BitBZagruzit = LoadButton;

    auto *body = new QVBoxLayout(PanelBody);
    body->setContentsMargins(6, 0, 6, 6);
    PageControl1 = new QTabWidget(PanelBody);
    PageControl1->setObjectName("PageControl1");
    // The settings page has to be built before the SQL page, because the second grid takes over
    // the selection model of the first.
    PageControl1->addTab(BuildSettingsPage(), TxtTableBeingLoaded());
    PageControl1->addTab(BuildSqlPage(), TxtSqlQueryOnTable());
    body->addWidget(PageControl1);

    PopupMenuLoad = new QMenu(this);
    PopupMenuLoad->setObjectName("PopupMenuLoad");
    N2 = PopupMenuLoad->addAction(QString());
    N2->setObjectName("N2");
    SetControlText(N2, TxtLoadRowsKeepWindowOpen(), TxtLoadKeepWindowOpen());
    N3 = PopupMenuLoad->addAction(QString());
    N3->setObjectName("N3");
    SetControlCaption(N3, TxtLoadAndClose());
    N5 = PopupMenuLoad->addAction(QString());
    N5->setObjectName("N5");
    SetControlCaption(N5, TxtClose());
    PopupMenuFields = new QMenu(this);
    PopupMenuFields->setObjectName("PopupMenuFields");
    NCopy = PopupMenuFields->addAction(QString());
    NCopy->setObjectName("NCopy");
    SetControlCaption(NCopy, TxtCopy());

    connect(B_parametriZ, &QPushButton::clicked, this, &TImpDB_::B_parametriZClick);
    connect(BitBZagruzit, &QPushButton::clicked, this, &TImpDB_::BitBZagruzitClick);
    connect(Button3, &QPushButton::clicked, this, &TImpDB_::Button3Click);
    connect(B_SaveTunes, &QPushButton::clicked, this, &TImpDB_::B_SaveTunesClick);
    connect(CB_propuskat, &QCheckBox::toggled, this, &TImpDB_::CB_propuskatClick);
    connect(CB_RejimiZ, &QCheckBox::toggled, this, &TImpDB_::CB_RejimiZClick);
    connect(CB_AddFile, &QCheckBox::toggled, this, &TImpDB_::CB_AddFileClick);
    // The radio buttons use clicked, not toggled, so that ShowDrivers can set them from code
    // without reopening the query.
    connect(RADO, &QRadioButton::clicked, this, &TImpDB_::RADOClick);
    connect(RBDE, &QRadioButton::clicked, this, &TImpDB_::RBDEClick);
    connect(SB_ADO, &QToolButton::clicked, this, &TImpDB_::SB_ADOClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TImpDB_::SpeedButton1Click);
    connect(BitBOpenSQL, &QPushButton::clicked, this, &TImpDB_::BitBOpenSQLClick);
    connect(CheckTnSQL, &QCheckBox::toggled, this, &TImpDB_::CheckTnSQLClick);
    // textChanged also fires for setText, so a field dropped on one of these edits rebuilds the
    // statement just as typing does.
    for (QLineEdit *edit : { EFields, EWhere, EOrderBy })
        connect(edit, &QLineEdit::textChanged, this, &TImpDB_::BuilderChange);
    connect(COrderBy, &QComboBox::currentIndexChanged, this, &TImpDB_::BuilderChange);
    // activated comes only from the user's choice, so filling the list in ShowDrivers does not
    // read the table's fields again.
    connect(CTablica, &QComboBox::activated, this, &TImpDB_::CTablicaChange);
    connect(NCopy, &QAction::triggered, this, &TImpDB_::NCopyClick);
    connect(N2, &QAction::triggered, this, &TImpDB_::N2Click);
    connect(N3, &QAction::triggered, this, &TImpDB_::N3Click);
    connect(N5, &QAction::triggered, this, &TImpDB_::N5Click);
    connect(Timer1, &QTimer::timeout, this, &TImpDB_::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TImpDB_::Timer2Timer);
    // A scroll area reports the menu position in viewport coordinates, hence the mapping through
    // the viewport and not the grid.
    for (QTableView *grid : { DBGrid1, DBGrid2 })
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, grid](const QPoint &at) { PopupMenuLoad->popup(grid->viewport()->mapToGlobal(at)); });
    // The selection model exists since MakeGrid set the model, and it is shared, so moving to
    // another record in either grid arrives here. Setting a new model on the grid would replace it
    // and lose this connection.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, &TImpDB_::DBGrid1CellClick);
    connect(ListFields, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenuFields->popup(ListFields->viewport()->mapToGlobal(at)); });
    // The memo gets its drag and drop events on its viewport, so the filter goes there and not on
    // the editor itself; the line edits receive theirs directly.
    for (QWidget *target : { static_cast<QWidget *>(EFields), static_cast<QWidget *>(EWhere),
                             static_cast<QWidget *>(EOrderBy), MSQL->viewport() })
        target->installEventFilter(this);
    ListFields->installEventFilter(this);
    CTablica->installEventFilter(this);

    ShowTopBarOnly();
}

// Makes the page without a parent; addTab in BuildForm takes ownership. The upper half holds the
// mapping rows, options, drivers and saving, the lower half the first grid.
QWidget *TImpDB_::BuildSettingsPage()
{
    auto *page = new QSplitter(Qt::Vertical);
    page->setObjectName("TabSheet1");
    ScrollBox2 = new QScrollArea;
    ScrollBox2->setObjectName("ScrollBox2");
    ScrollBox2->setWidgetResizable(true);
    auto *settings = new QWidget;
    auto *column = new QVBoxLayout(settings);
    column->setContentsMargins(0, 0, 0, 0);

    auto *mappingLabel = new QLabel(settings);
    SetControlCaption(mappingLabel, TxtFieldMappingSetup());
    column->addWidget(mappingLabel);
    ScrollBox1 = new QScrollArea(settings);
    ScrollBox1->setObjectName("ScrollBox1");
    // The mapping rows keep their own size and scroll inside a box of fixed height, which
    // Timer1Timer sets from their number.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(ScrollBox1);

    auto *optionsLabel = new QLabel(settings);
    SetControlCaption(optionsLabel, TxtLoadConditionsAndModes());
    column->addWidget(optionsLabel);
    Options = new TImportOptionPanels("CB_propuskat", "CB_RejimiZ", TxtLoadModesChoose(), settings);
    // The option controls belong to the panels object; the form only keeps pointers to them for
    // its connections.
    CB_propuskat = Options->SkipBox;
    mmfields_1_4 = Options->SkipField;
    CB_RejimiZ = Options->ModesBox;
    CB_AddFile = Options->AddBox;
    Name_file = Options->NameFile;
    Name_source = Options->NameSource;
    column->addWidget(Options);

    auto *drivers = new QGroupBox(settings);
    drivers->setObjectName("PanelDrivers");
    SetControlCaption(drivers, TxtDriversUsed());
    RADO = new QRadioButton(drivers);
    RADO->setObjectName("RADO");
    SetControlCaption(RADO, "ADO");
    SB_ADO = new QToolButton(drivers);
    SB_ADO->setObjectName("SB_ADO");
    SetControlText(SB_ADO, "ADO", TxtAdoSetup());
    RBDE = new QRadioButton(drivers);
    RBDE->setObjectName("RBDE");
    SetControlCaption(RBDE, "BDE");
    SpeedButton1 = new QToolButton(drivers);
    SpeedButton1->setObjectName("SpeedButton1");
    SetControlText(SpeedButton1, "?", TxtWhereToGetDrivers());
    auto *driverRow = new QHBoxLayout(drivers);
    driverRow->addWidget(RADO);
    driverRow->addWidget(SB_ADO);
    driverRow->addSpacing(20);
    driverRow->addWidget(RBDE);
    driverRow->addSpacing(20);
    driverRow->addWidget(SpeedButton1);
    driverRow->addStretch();
    column->addWidget(drivers);

    auto *settingsRow = new QHBoxLayout;
    saved = new QCheckBox(settings);
    saved->setObjectName("saved");
    SetControlCaption(saved, TxtSaveSettingsWhileLoading());
    B_SaveTunes = new QPushButton(settings);
    B_SaveTunes->setObjectName("B_SaveTunes");
    SetControlCaption(B_SaveTunes, TxtSaveSettings());
    settingsRow->addWidget(saved);
    settingsRow->addWidget(B_SaveTunes);
    settingsRow->addStretch();
    column->addLayout(settingsRow);
    column->addStretch();
    ScrollBox2->setWidget(settings);

    DBGrid1 = MakeGrid("DBGrid1");
    page->addWidget(ScrollBox2);
    page->addWidget(DBGrid1);
    page->setStretchFactor(0, 1);
    page->setStretchFactor(1, 1);
    return page;
}

// Needs DBGrid1 to exist already. The builder panel starts hidden and appears when CheckTnSQL is
// ticked.
QWidget *TImpDB_::BuildSqlPage()
{
    auto *page = new QSplitter(Qt::Vertical);
    page->setObjectName("TabSheet2");
    auto *top = new QWidget;
    auto *row = new QHBoxLayout(top);

    auto *fieldsColumn = new QVBoxLayout;
    auto *fieldsLabel = new QLabel(top);
    SetControlCaption(fieldsLabel, QStringLiteral("  ") + TxtTableFields());
    ListFields = new TFieldList(top);
    ListFields->setObjectName("ListFields");
    ListFields->setDragEnabled(true);
    ListFields->setDragDropMode(QAbstractItemView::DragOnly);
    ListFields->setContextMenuPolicy(Qt::CustomContextMenu);
    ListFields->setMaximumWidth(240);
    CTablica = new QComboBox(top);
    CTablica->setObjectName("CTablica");
    CTablica->setMaximumWidth(240);
    fieldsColumn->addWidget(fieldsLabel);
    fieldsColumn->addWidget(ListFields, 1);
    fieldsColumn->addWidget(CTablica);
    row->addLayout(fieldsColumn);

    auto *sqlColumn = new QVBoxLayout;
    auto *sqlLabel = new QLabel(top);
    SetControlCaption(sqlLabel, QStringLiteral("  ") + TxtSqlQueryText());
    MSQL = new QPlainTextEdit(top);
    MSQL->setObjectName("MSQL");
    auto *sqlButtons = new QHBoxLayout;
    BitBOpenSQL = new QPushButton(top);
    BitBOpenSQL->setObjectName("BitBOpenSQL");
    SetControlText(BitBOpenSQL, TxtOpen(), TxtOpenSqlQuery());
    CheckTnSQL = new QCheckBox(top);
    CheckTnSQL->setObjectName("CheckTnSQL");
    SetControlCaption(CheckTnSQL, TxtWizard());
    sqlButtons->addWidget(BitBOpenSQL);
    sqlButtons->addWidget(CheckTnSQL);
    sqlButtons->addStretch();

    PanelBuilder = new QWidget(top);
    PanelBuilder->setObjectName("PanelBuilder");
    auto *builder = new QFormLayout(PanelBuilder);
    builder->setContentsMargins(0, 0, 0, 0);
    // The field list starts as "*", so the builder gives a complete statement before any field is
    // named; the first field dropped replaces it.
    EFields = new QLineEdit(QStringLiteral("*"), PanelBuilder);
    EFields->setObjectName("EFields");
    EWhere = new QLineEdit(PanelBuilder);
    EWhere->setObjectName("EWhere");
    EOrderBy = new QLineEdit(PanelBuilder);
    EOrderBy->setObjectName("EOrderBy");
    COrderBy = new QComboBox(PanelBuilder);
    COrderBy->setObjectName("COrderBy");
    // The order counts: BuilderChange reads index 1 as descending.
    COrderBy->addItems({ TxtAscending(), TxtDescending() });
    COrderBy->setCurrentIndex(0);
    const std::pair<QString, QWidget *> builderRows[] = { { TxtFieldListCommaSeparated(), EFields },
                                                          { TxtSelectionCondition(), EWhere },
                                                          { TxtSortFieldsCommaSeparated(), EOrderBy },
                                                          { TxtSortDirection(), COrderBy } };
    for (const auto &[caption, control] : builderRows) {
        auto *label = new QLabel(PanelBuilder);
        SetControlCaption(label, caption);
        builder->addRow(label, control);
    }
    PanelBuilder->hide();
    sqlColumn->addWidget(sqlLabel);
    sqlColumn->addWidget(MSQL, 1);
    sqlColumn->addLayout(sqlButtons);
    sqlColumn->addWidget(PanelBuilder);
    row->addLayout(sqlColumn, 1);

    DBGrid2 = MakeGrid("DBGrid2");
    page->addWidget(top);
    page->addWidget(DBGrid2);
    // Both grids stand on the one data source: the current record is theirs alike.
    DBGrid2->setSelectionModel(DBGrid1->selectionModel());
    return page;
}

// Returns false only when no saved mapping applies. True means that the load was attempted, not
// that it succeeded, as the result of LoadAndClose is not passed on. FormShow must have run
// before, because saving and closing go through FSource.
bool TImpDB_::LoadSilently()
{
    if (!FLoader.ApplySavedMapping(FFile))
        return false;
    ShowMappingChoices();
    saved->setChecked(FLoader.Saved);
    BitBZagruzitClick();
    return true;
}

// Makes the source, opens the file, lays the saved settings over what the opening found and runs
// the query again. The saved mapping itself waits for Timer2Timer.
void TImpDB_::FormShow()
{
    FShown = true;
    FSource = std::make_unique<TDbImportSource>(FFile, FModel);
    TDbImportSource &source = *FSource;
    const TTuneFolder folder = TTuneFolder::Database;
    // The string has to be in place before OpenSource, because Connect takes the ADO code page
    // from it.
    source.ConnectionString = ReadTuneValue(folder, FFile, DriverKey("ADO", "ConnectionString"));
    if (source.ConnectionString.isEmpty())
        source.ConnectionString = source.DefaultConnectionString();

    // The mapping rows must exist before ReopenWithSql below fills their lists.
    FRows.Build(ScrollBox1, TxtLoadedFileContent(), this);
    MappingChecks = FRows.Checks;
    MappingLists = FRows.Lists;
    // While this is set, the radio button handlers return at once.
    FOpening = true;
    source.OpenSource(TDbImportSource::TDrivers::Both);
    // OpenSource lists fields only for a Jet file; for the others they are the columns of the
    // query just opened.
    if (!source.IsJetFile())
        source.ListFields = FModel->FieldNames();
    Options->SetHostCaptions(FLoader.HostCaptions());

    // A saved tick replaces the one the opening chose. With nothing saved and both drivers open,
    // BDE stays ticked, so AdoInUse becomes false, BdeInUse true, and the reopening below runs one
    // query instead of two.
    if (ReadTuneValue(folder, FFile, DriverKey("ADO", "Checked")) == u"true")
        source.Ticked = TDbImportSource::TDriver::Ado;
    source.AdoInUse = source.Ticked == TDbImportSource::TDriver::Ado;
    if (ReadTuneValue(folder, FFile, DriverKey("BDE", "Checked")) == u"true")
        source.Ticked = TDbImportSource::TDriver::Bde;
    source.BdeInUse = source.Ticked == TDbImportSource::TDriver::Bde;
    ShowDrivers();
    FOpening = false;

    const QString savedSql = ReadTuneValue(folder, FFile, DriverKey("SQL", "Text"));
    // Without a saved text the opening's own statement stays. For a Jet file that is empty, so the
    // query remains closed and the grids blank until an SQL text is opened.
    if (!savedSql.isEmpty())
        source.SqlText = savedSql;
    MSQL->setPlainText(source.SqlText);
    ReopenWithSql();

    FLoader.ReadSavedOptions(FFile, FPreviousFile);
    ShowOptions();
    // Timer2Timer runs from the event loop, after this method has returned, and finds the query,
    // options and lists ready.
    Timer2->start();
}

// Runs the source's SqlText, not the memo's content; callers that want the memo's text copy it
// over first.
void TImpDB_::ReopenWithSql()
{
    FSource->ReopenWithSql(FSource->SqlText);
    // Moving to the first record may already fill the lists through currentChanged. The call below
    // is still needed for an empty or closed query, or when the current record does not change.
    if (FModel->RecordCount() > 0)
        SetCurrentRecord(0);
    FillChoiceLists();
}

// Copies the source's state into the controls; FSource must exist.
void TImpDB_::ShowDrivers()
{
    const TDbImportSource &source = *FSource;
    // The former value is put back at the end, so a caller that set FOpening itself, as FormShow
    // does, stays guarded after this call.
    const bool opening = FOpening;
    FOpening = true;
    RADO->setEnabled(source.AdoEnabled);
    RBDE->setEnabled(source.BdeEnabled);
    // The two belong together: ticking one clears the other.
    RADO->setAutoExclusive(false);
    // An exclusive radio button that is checked ignores setChecked(false), so without this a
    // Ticked of None could not clear both.
    RBDE->setAutoExclusive(false);
    RADO->setChecked(source.Ticked == TDbImportSource::TDriver::Ado);
    RBDE->setChecked(source.Ticked == TDbImportSource::TDriver::Bde);
    RADO->setAutoExclusive(true);
    RBDE->setAutoExclusive(true);
    CTablica->clear();
    CTablica->addItems(source.Tables);
    // A TableIndex of -1, as for a file without tables, leaves nothing chosen.
    CTablica->setCurrentIndex(source.TableIndex);
    CTablica->setEnabled(source.TablesEnabled);
    ListFields->clear();
    ListFields->addItems(source.ListFields);
    FOpening = opening;
}

// The mapping lists show the current record's values, so this has to follow each change of record
// or query.
void TImpDB_::FillChoiceLists()
{
    if (!FModel->IsOpen()) {
        FRows.FillLists({});
        return;
    }
    // An open query without records has a current record of -1; max turns it into 0, for which
    // RecordTexts gives empty texts.
    FRows.FillLists(FModel->RecordTexts(std::max(CurrentRecord(), 0)));
}

void TImpDB_::ShowMappingChoices()
{
    FRows.ShowChoices();
}

void TImpDB_::ShowOptions()
{
    Options->ShowOptions(FLoader);
}

// The loader sees the ticks and options only through this call, so it comes first wherever they
// are about to be saved or loaded.
void TImpDB_::TakeOptions()
{
    FRows.TakeTicks();
    Options->TakeOptions(FLoader);
    FLoader.Saved = saved->isChecked();
}

// Before any row has been made current the first record counts as current; -1 means that there are
// no records.
int TImpDB_::CurrentRecord() const
{
    const QModelIndex current = DBGrid1->selectionModel()->currentIndex();
    if (current.isValid())
        return current.row();
    return FModel->RecordCount() > 0 ? 0 : -1;
}

void TImpDB_::SetCurrentRecord(int record)
{
    const QModelIndex index = FModel->index(record, 0);
    // The model gives an invalid index for a record out of range or a model without columns, and
    // the current record then stays.
    if (!index.isValid())
        return;
    DBGrid1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    DBGrid1->scrollTo(index);
}

// The rows come in the order the selection model lists them; nothing here sorts them.
QList<int> TImpDB_::SelectedRecords() const
{
    QList<int> records;
    for (const QModelIndex &index : DBGrid1->selectionModel()->selectedRows())
        records.append(index.row());
    return records;
}

void TImpDB_::Timer1Timer()
{
    const int rows = int(FLoader.MappingRows.size());
    // Each row gets 30 pixels, with room for at least one and at most half the dialog. At a height
    // of 600, 5 rows give 150, while 12 rows would need 360 and are held to 300.
    ScrollBox1->setFixedHeight(std::min(height() / 2, 30 * std::max(rows, 1)));
    CB_propuskatClick();
    CB_RejimiZClick();
    CB_AddFileClick();
}

// Finishes the opening begun in FormShow: applies the saved mapping, shows it, and then acts on
// FTuned and FMode.
void TImpDB_::Timer2Timer()
{
    const bool applied = FLoader.ApplySavedMapping(FFile);
    ShowMappingChoices();
    // Without a saved mapping the user has to set one up, so the load button loses its default
    // role and the window is enlarged.
    if (!applied) {
        BitBZagruzit->setDefault(false);
        showMaximized();
    }
    saved->setChecked(FLoader.Saved);
    if (FTuned && FMode == 0) {
        showMaximized();
    } else if (FTuned && FMode == 1) {
        // LoadAndClose accepts the dialog itself on success; the close after it also ends the
        // dialog when the load did not go through.
        BitBZagruzitClick();
        close();
    }
}

void TImpDB_::B_parametriZClick()
{
    ToggleMaximized();
}

void TImpDB_::BitBZagruzitClick()
{
    LoadAndClose();
}

void TImpDB_::N3Click()
{
    LoadAndClose();
}

// The order is options, saving, loading, closing. If saving or loading fails, the method stops
// with the dialog and its queries still open, so the user can change something and try again.
bool TImpDB_::LoadAndClose()
{
    TakeOptions();
    if (FLoader.Saved && !SaveDbImportSettings())
        return false;
    const TLoadPlan plan = TImportLoader::RecordPlan(CurrentRecord(), FModel->RecordCount(), SelectedRecords());
    if (!FLoader.Load(*FModel, plan, this))
        return false;
    // The queries may end only after Load, which reads its records from the model that
    // CloseQueries empties.
    FSource->CloseQueries();
    accept();
    return true;
}

// Loads with a plan of its own and leaves queries and dialog open for another load. Unlike
// LoadAndClose it does not save the settings, even when that box is ticked.
void TImpDB_::N2Click()
{
    TakeOptions();
    const TLoadPlan plan =
        TImportLoader::RecordPlanWithoutClosing(CurrentRecord(), FModel->RecordCount(), SelectedRecords());
    FLoader.LoadWithoutClosing(*FModel, plan, this);
}

void TImpDB_::N5Click()
{
    FLoader.Finish();
    FSource->CloseQueries();
    close();
}

void TImpDB_::B_SaveTunesClick()
{
    TakeOptions();
    SaveDbImportSettings();
}

// Writes the source's SqlText: an edit in the memo counts only after it has been opened or the
// builder has written it. The value "true" is the exact text FormShow compares with.
bool TImpDB_::SaveDbImportSettings()
{
    const TDbImportSource &source = *FSource;
    QList<std::pair<QString, QString>> lines;
    const QString yes = QStringLiteral("true");
    if (source.Ticked == TDbImportSource::TDriver::Ado)
        lines.append({ DriverKey("ADO", "Checked"), yes });
    // A saved connection carries no password.
    if (source.AdoEnabled)
        lines.append({ DriverKey("ADO", "ConnectionString"), WithoutSecrets(source.ConnectionString) });
    if (source.Ticked == TDbImportSource::TDriver::Bde)
        lines.append({ DriverKey("BDE", "Checked"), yes });
    lines.append({ DriverKey("SQL", "Text"), source.SqlText });
    return FLoader.SaveSettings(FFile, lines, this);
}

void TImpDB_::Button3Click()
{
    TakeOptions();
    FLoader.ApplySavedMapping(FFile, false);
    ShowMappingChoices();
}

void TImpDB_::RADOClick()
{
    if (FOpening)
        return;
    // FDataSource still names the former driver here, so the reopening closes that driver's query
    // first and then runs the same SQL with this one.
    FSource->Ticked = TDbImportSource::TDriver::Ado;
    FSource->AdoInUse = true;
    FSource->BdeInUse = false;
    ReopenWithSql();
}

void TImpDB_::RBDEClick()
{
    if (FOpening)
        return;
    FSource->Ticked = TDbImportSource::TDriver::Bde;
    FSource->AdoInUse = false;
    FSource->BdeInUse = true;
    ReopenWithSql();
}

// When ADO is the driver at work, its query is closed while the connection is edited and reopened
// on cancel. Otherwise the edit starts without a question, and a successful opening makes ADO the
// data source.
void TImpDB_::SB_ADOClick()
{
    TDbImportSource &source = *FSource;
    // Returns false only when the editing was cancelled; a connection that then fails to open
    // still counts as configured and shows up as a disabled ADO button.
    const auto configure = [&] {
        if (!TCrDataLink_::EditConnection(this, FFile, source.ConnectionString))
            return false;
        source.ConnectionString = WithInitialCatalog(source.ConnectionString, source.Folder());
        FOpening = true;
        // Opening again is what makes the new connection string count. It runs the current SqlText
        // and leaves the BDE query alone.
        source.OpenSource(TDbImportSource::TDrivers::AdoOnly);
        ShowDrivers();
        FOpening = false;
        return true;
    };
    if (RADO->isChecked() && RADO->isEnabled()) {
        if (AskConfigureConnection(this) == IdYes) {
            source.CloseQuery(TDbImportSource::TDriver::Ado);
            if (!configure())
                // Cancelled: the source stays as it was.
                source.OpenQuery(TDbImportSource::TDriver::Ado);
        }
        // Reached after a "no" as well, so the grids show the ADO query whichever way the question
        // was answered.
        source.SetDataSource(TDbImportSource::TDriver::Ado);
        FillChoiceLists();
        return;
    }
    if (configure())
        FillChoiceLists();
}

void TImpDB_::SpeedButton1Click()
{
    Tado_bde_ dialog(this);
    dialog.exec();
}

void TImpDB_::DBGrid1CellClick()
{
    FillChoiceLists();
}

void TImpDB_::CB_propuskatClick()
{
    Options->ShowSkipPanel();
}

void TImpDB_::CB_RejimiZClick()
{
    Options->ShowModesPanel();
}

void TImpDB_::CB_AddFileClick()
{
    Options->ShowAddPanel();
}

void TImpDB_::BitBOpenSQLClick()
{
    TDbImportSource &source = *FSource;
    // The drivers in use are taken from the buttons afresh, so exactly the ticked one runs the
    // text.
    source.AdoInUse = RADO->isChecked();
    source.BdeInUse = RBDE->isChecked();
    // Only the source gets the stripped text; the memo keeps its line breaks. A word at the end of
    // one line joins the first word of the next unless a blank separates them.
    source.SqlText = TDbImportSource::WithoutControlCharacters(MSQL->toPlainText());
    ReopenWithSql();
}

void TImpDB_::CheckTnSQLClick()
{
    PanelBuilder->setVisible(CheckTnSQL->isChecked());
}

// Rewrites the whole SQL text from the builder's edits, replacing anything typed in the memo. It
// does not run the query; that waits for BitBOpenSQL.
void TImpDB_::BuilderChange()
{
    if (!CheckTnSQL->isChecked() || !FSource)
        return;
    FSource->SqlText = TDbImportSource::BuilderSql(EFields->text(), FSource->BuilderTable(), EWhere->text(),
                                                   EOrderBy->text(), COrderBy->currentIndex() == 1);
    MSQL->setPlainText(FSource->SqlText);
}

// Changes the table that BuilderTable names, but leaves the SQL text as it is; the next change in
// the builder takes up the new table.
void TImpDB_::CTablicaChange()
{
    TDbImportSource &source = *FSource;
    source.TableIndex = CTablica->currentIndex();
    source.ListFields = source.TableFields(CTablica->currentText());
    ListFields->clear();
    ListFields->addItems(source.ListFields);
}

void TImpDB_::NCopyClick()
{
    // With no current field the clipboard keeps its content.
    if (QListWidgetItem *item = ListFields->currentItem())
        SetClipboardText(item->text());
}

void TImpDB_::DropField(QWidget *target, const QString &field)
{
    // Only the field list treats "*" as a placeholder: NAME dropped on "*" gives NAME, then PRICE
    // gives NAME,PRICE. The condition and sort edits just append after a comma.
    if (target == EFields)
        EFields->setText(TDbImportSource::DropOnFields(EFields->text(), field));
    else if (auto *edit = qobject_cast<QLineEdit *>(target))
        edit->setText(TDbImportSource::DropOnList(edit->text(), field));
}

void TImpDB_::DropTable(const QString &table)
{
    QTextCursor cursor = MSQL->textCursor();
    const int position = cursor.position();
    MSQL->setPlainText(QStringLiteral("select * from ") + table);
    // setPlainText resets the cursor, so it is fetched anew and put back as near as the new text
    // allows. From position 40, "select * from Goods" with its 19 characters gives position 19.
    cursor = MSQL->textCursor();
    cursor.setPosition(std::min(position, int(MSQL->toPlainText().size())));
    MSQL->setTextCursor(cursor);
}

// Returning true consumes the event and false lets the watched control handle it. The three parts
// deal with the copy key in the field list, dragging from the tables list, and drops on the
// builder's edits and the memo.
bool TImpDB_::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == ListFields && type == QEvent::KeyPress) {
        // C, with or without modifiers, copies the chosen field name.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_C) {
            NCopyClick();
            return true;
        }
    }
    // The tables list drags its table: a press and a move start the drag, a press and
    // a release without one open the list as a click does.
    if (watched == CTablica && CTablica->isEnabled() &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A move event reports no button of its own, so the held buttons are tested too; on a
        // release the left button is in button() and no longer in buttons().
        if (mouse->button() != Qt::LeftButton && !(mouse->buttons() & Qt::LeftButton))
            return false;
        if (type == QEvent::MouseButtonPress) {
            FTablePress = mouse->position().toPoint();
            FTablePressed = true;
            // Swallowing the press keeps the combo box from opening its list before it is known
            // whether a drag follows.
            return true;
        }
        if (type == QEvent::MouseMove) {
            // The distance is the sum of both axes: with a start distance of 10, a move by 6 and 5
            // begins the drag and one by 4 and 3 does not.
            if (FTablePressed && CTablica->currentIndex() >= 0 &&
                (mouse->position().toPoint() - FTablePress).manhattanLength() >= QApplication::startDragDistance()) {
                // Cleared before exec, which runs its own event loop until the drop; otherwise
                // further moves could start a second drag, or the release open the list.
                FTablePressed = false;
                auto *drag = new QDrag(CTablica);
                auto *data = new QMimeData;
                data->setData(TableFormat, CTablica->currentText().toUtf8());
                drag->setMimeData(data);
                drag->exec(Qt::CopyAction);
            }
            return true;
        }
        if (FTablePressed) {
            FTablePressed = false;
            CTablica->showPopup();
        }
        return true;
    }
    const bool isEdit = watched == EFields || watched == EWhere || watched == EOrderBy;
    const bool isMemo = watched == MSQL->viewport();
    if ((isEdit || isMemo) && (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)) {
        // Enter and move events derive from QDropEvent, so one cast serves all three types.
        auto *drop = static_cast<QDropEvent *>(event);
        const QMimeData *data = drop->mimeData();
        const bool field = isEdit && data->hasFormat(FieldFormat);
        const bool table = isMemo && data->hasFormat(TableFormat);
        // Field names dropped on the memo go in at the drop point, as the memo does.
        if (!field && !table)
            return false;
        // Enter and move must be accepted as well, or Qt never delivers the drop; the text changes
        // only on the drop itself.
        drop->acceptProposedAction();
        if (type == QEvent::Drop) {
            if (field)
                DropField(static_cast<QWidget *>(watched), QString::fromUtf8(data->data(FieldFormat)));
            else
                DropTable(QString::fromUtf8(data->data(TableFormat)));
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
