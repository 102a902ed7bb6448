// The text import dialog of the Textsource module.
#include "plugins/import/ImpTXT.h"

#include "foundation/Bcompon.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "plugins/import/ImportDialogParts.h"
#include "plugins/import/TextGridModel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

// FSeparator holds this real character, while the separator box shows the word from
// TxtTabCharacter(); SeparatorChange turns one into the other.
const QString Tab = QStringLiteral("\t");

} // namespace

// FRows keeps a reference to FLoader, so FLoader must stay declared before it in the class.
// BuildForm comes last because it hands FModel to the grid and reads FLoader's options.
TImpTXT_::TImpTXT_(const TMassProc *host, QWidget *owner)
    : TImportForm(owner, "ImpTXT_", TxtLoadGoodsFromTextFile(), "B_Parametri", "BitBLoad")
    , FLoader(host,
              { TTuneFolder::Text, TxtTextLoadModesChoose(), TxtTextFileDataImport(), /*SavesStartRow*/ true,
                /*WarnWhenNoField*/ false })
    , FModel(new TTextGridModel(this))
    , FRows(FLoader)
{
    BuildForm();
}

TImpTXT_::~TImpTXT_() = default;

void TImpTXT_::BuildForm()
{
    // These two members are second names for buttons the base form holds, not new widgets.
    B_Parametri = ParametersButton;
    BitBLoad = LoadButton;

    auto *body = new QVBoxLayout(PanelBody);
    body->setContentsMargins(6, 0, 6, 6);

    auto *mappingLabel = new QLabel(PanelBody);
    SetControlCaption(mappingLabel, TxtFieldMappingSetup());
    body->addWidget(mappingLabel);
    ScrollBox1 = new QScrollArea(PanelBody);
    ScrollBox1->setObjectName("ScrollBox1");
    // The mapping area gets its size and its rows' places in pixels from TMappingRows::Build, so
    // the scroll box must scroll it and not stretch it. The height of the box itself is set in
    // Timer1Timer.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    body->addWidget(ScrollBox1);

    auto *optionsLabel = new QLabel(PanelBody);
    SetControlCaption(optionsLabel, TxtLoadConditionsAndModes());
    body->addWidget(optionsLabel);
    body->addWidget(BuildOptionPanels());

    auto *settingsRow = new QHBoxLayout;
    saved = new QCheckBox(PanelBody);
    saved->setObjectName("saved");
    SetControlCaption(saved, TxtSaveSettingsWhileLoading());
    B_SaveTunes = new QPushButton(PanelBody);
    B_SaveTunes->setObjectName("B_SaveTunes");
    SetControlCaption(B_SaveTunes, TxtSaveSettings());
    settingsRow->addWidget(saved);
    settingsRow->addWidget(B_SaveTunes);
    settingsRow->addStretch();
    body->addLayout(settingsRow);

    auto *separatorRow = new QHBoxLayout;
    LabelRazd = new QLabel(PanelBody);
    LabelRazd->setObjectName("LabelRazd");
    SetControlCaption(LabelRazd, QStringLiteral("Разделитель"));
    ComboBoxRazd = new QComboBox(PanelBody);
    ComboBoxRazd->setObjectName("ComboBoxRazd");
    ComboBoxRazd->setEditable(true);
    // A typed separator is used through the box's text and is not added to the list, so item 0
    // stays the tab word.
    ComboBoxRazd->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxRazd->setMinimumWidth(180);
    ComboBoxRazd->addItem(TxtTabCharacter());
    ComboBoxRazd->setCurrentIndex(0);
    BitBReload = new QPushButton(PanelBody);
    BitBReload->setObjectName("BitBReload");
    SetControlCaption(BitBReload, TxtReload());
    separatorRow->addWidget(LabelRazd);
    separatorRow->addWidget(ComboBoxRazd);
    separatorRow->addWidget(BitBReload);
    separatorRow->addStretch();
    body->addLayout(separatorRow);

    PanelGrid = new TCaptionPanel(PanelBody);
    PanelGrid->setObjectName("PanelGrid");
    PanelGrid->SetCaption(QStringLiteral("Внимание! Идет загрузка данных!"));
    StringGrid1 = new QTableView(PanelGrid);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setModel(FModel);
    StringGrid1->setToolTip(QStringLiteral("Выберите строку с которой будет начата загрузка информации"));
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setWordWrap(false);
    StringGrid1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Fixed row heights keep the view from measuring the rows' contents.
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *gridLayout = new QVBoxLayout(PanelGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(StringGrid1);
    body->addWidget(PanelGrid, 1);

    PopupMenuLoad = new QMenu(this);
    PopupMenuLoad->setObjectName("PopupMenuLoad");
    NZagrStr = PopupMenuLoad->addAction(QString());
    NZagrStr->setObjectName("NZagrStr");
    SetControlText(NZagrStr, TxtLoadRowsKeepWindowOpen(), TxtLoadKeepWindowOpen());
    NNZagrClose = PopupMenuLoad->addAction(QString());
    NNZagrClose->setObjectName("NNZagrClose");
    SetControlCaption(NNZagrClose, TxtLoadAndClose());
    NClose = PopupMenuLoad->addAction(QString());
    NClose->setObjectName("NClose");
    SetControlCaption(NClose, TxtClose());

    connect(B_Parametri, &QPushButton::clicked, this, &TImpTXT_::B_ParametriClick);
    connect(BitBLoad, &QPushButton::clicked, this, &TImpTXT_::BitBLoadClick);
    connect(Button3, &QPushButton::clicked, this, &TImpTXT_::Button3Click);
    connect(BitBReload, &QPushButton::clicked, this, &TImpTXT_::BitBReloadClick);
    // This fires on each typed character, so the handler only notes the separator; the file is
    // read again by BitBReloadClick.
    connect(ComboBoxRazd, &QComboBox::currentTextChanged, this, &TImpTXT_::SeparatorChange);
    connect(B_SaveTunes, &QPushButton::clicked, this, &TImpTXT_::B_SaveTunesClick);
    // toggled also fires when code ticks the box, so ShowOptions folds and unfolds the panels too.
    // The call inside BuildOptionPanels ran before these connections and changes no panel height.
    connect(CB_Propuskat, &QCheckBox::toggled, this, &TImpTXT_::CB_PropuskatClick);
    connect(CB_Rejimi, &QCheckBox::toggled, this, &TImpTXT_::CB_RejimiClick);
    connect(CB_AddFile, &QCheckBox::toggled, this, &TImpTXT_::CB_AddFileClick);
    connect(NZagrStr, &QAction::triggered, this, &TImpTXT_::NZagrStrClick);
    connect(NNZagrClose, &QAction::triggered, this, &TImpTXT_::NNZagrCloseClick);
    connect(NClose, &QAction::triggered, this, &TImpTXT_::NCloseClick);
    connect(Timer1, &QTimer::timeout, this, &TImpTXT_::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TImpTXT_::Timer2Timer);
    // For a scrolling view Qt gives this point in viewport coordinates, so it is mapped from the
    // viewport and not from the table, which would shift the menu by the headers.
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenuLoad->popup(StringGrid1->viewport()->mapToGlobal(at)); });
    // setModel gives the view a new selection model, so these connections must follow it. Both
    // signals are needed because CurrentGridRow depends on the current cell and on the selection.
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, &TImpTXT_::StringGrid1Click);
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TImpTXT_::StringGrid1Click);

    ShowTopBarOnly();
}

// Makes the shared option panels and copies their widget pointers into the dialog's own members,
// so both names reach the same controls. ShowOptions then puts the loader's starting values into
// them.
QWidget *TImpTXT_::BuildOptionPanels()
{
    FPanels = new TImportOptionPanels("CB_Propuskat", "CB_Rejimi", TxtTextLoadModesChoose(), PanelBody);
    PanelPropuskat = FPanels->PanelPropuskat;
    CB_Propuskat = FPanels->SkipBox;
    dpt_rb_1_1 = FPanels->SkipAllEmpty;
    dpt_rb_1_2 = FPanels->SkipAnyEmpty;
    dpt_rb_1_3 = FPanels->SkipFirstEmpty;
    dpt_rb_1_4 = FPanels->SkipChosenEmpty;
    mmfields_1_4 = FPanels->SkipField;
    PanelRejimi = FPanels->PanelRejimi;
    CB_Rejimi = FPanels->ModesBox;
    dpt_rb_2_1 = FPanels->ModeClearFolder;
    dpt_rb_2_2 = FPanels->ModeFromEnd;
    dpt_rb_2_3 = FPanels->ModeFromCurrent;
    PanelAddFile = FPanels->PanelAddFile;
    CB_AddFile = FPanels->AddBox;
    Name_file = FPanels->NameFile;
    Name_source = FPanels->NameSource;
    ShowOptions();
    return FPanels;
}

// Loads with the saved mapping and no further choices. False means that no saved mapping was
// applied and nothing was tried; true means that the load was started.
bool TImpTXT_::LoadSilently()
{
    if (!FLoader.ApplySavedMapping(FFile))
        return false;
    ShowMappingChoices();
    const int row = FLoader.StartRow;
    // A saved start row outside the present file falls back to the first: row 40 in a file of 25
    // lines becomes 1.
    SetCurrentGridRow(row >= 1 && row <= FModel->LineCount() ? row : 1);
    saved->setChecked(FLoader.Saved);
    BitBLoadClick();
    return true;
}

// Prepares the dialog in an order that matters: the separator is needed to split the file, the
// mapping rows must exist before their lists are filled, and the lists take their items from the
// grid. The saved mapping itself is applied later, in Timer2Timer.
void TImpTXT_::FormShow()
{
    FShown = true;
    const QString separatorKey = SettingsKey(TxtLineSeparator());
    FSeparator = Tab;
    if (TuneKeyExists(TTuneFolder::Text, FFile, separatorKey))
        FSeparator = ReadTuneValue(TTuneFolder::Text, FFile, separatorKey);
    if (FSeparator != Tab) {
        // Selecting the item runs SeparatorChange, which rewrites FSeparator from the box's text.
        // The copy puts the saved value back whatever that handler made of it.
        const QString separator = FSeparator;
        ComboBoxRazd->addItem(separator);
        ComboBoxRazd->setCurrentIndex(1);
        FSeparator = separator;
    }
    BuildMappingRows();
    FillTextGrid();
    FillChoiceLists();
    // The captions must be in the list before ShowOptions, which finds the saved column there by
    // its text.
    FPanels->SetHostCaptions(FLoader.HostCaptions());
    FLoader.ReadSavedOptions(FFile, FPreviousFile);
    ShowOptions();
    Timer2->start();
}

// The two lists are copies of pointers to the widgets FRows made, so they must be taken again
// after each Build.
void TImpTXT_::BuildMappingRows()
{
    FRows.Build(ScrollBox1, TxtTextFileContent(), this);
    MappingChecks = FRows.Checks;
    MappingLists = FRows.Lists;
}

// Reads the file into the grid with the current separator. The current row is noted before loading
// and restored only if the new contents reach that far.
void TImpTXT_::FillTextGrid()
{
    const int current = CurrentGridRow();
    StringGrid1->hide();
    // With the grid hidden, the panel's caption about loading shows through. It is repainted at
    // once because LoadFile holds up the event loop until it ends.
    if (PanelGrid->isVisible())
        PanelGrid->repaint();
    FModel->LoadFile(FFile, FSeparator);
    FitGridColumns();
    StringGrid1->show();
    if (current <= FModel->LineCount())
        SetCurrentGridRow(current);
}

// Estimates each width as the widest cell times the font's point size, but not below the header's
// default. A column wider than the grid is cut to four fifths of it: in a grid of 800, an estimate
// of 1000 becomes 640, while 790 stays as it is.
void TImpTXT_::FitGridColumns()
{
    QHeaderView *header = StringGrid1->horizontalHeader();
    const int gridWidth = std::max(StringGrid1->viewport()->width(), 200);
    // pointSize() is -1 for a font set in pixels, so the factor is kept at 1 or more.
    const int fontSize = std::max(StringGrid1->font().pointSize(), 1);
    for (int column = 0; column < FModel->CellColumnCount(); ++column) {
        int width = std::max(header->defaultSectionSize(), FModel->WidestCell(column + 1) * fontSize);
        if (width > gridWidth)
            width = gridWidth * 4 / 5;
        header->resizeSection(column, width);
    }
}

// Offers the cells of the current row as samples, in column order. A mapping choice is the item's
// index and not its text, so two columns with equal cells remain distinct.
void TImpTXT_::FillChoiceLists()
{
    const QStringList cells = FModel->RowCells(CurrentGridRow());
    QStringList items;
    items.reserve(cells.size());
    for (const QString &cell : cells)
        items.append(cell + u' ');
    // While this flag is set, StringGrid1Click does not refill the lists; FRows has its own flag
    // for the signals of its boxes.
    FUpdating = true;
    FRows.FillLists(items);
    FUpdating = false;
}

void TImpTXT_::ShowMappingChoices()
{
    FUpdating = true;
    FRows.ShowChoices();
    FUpdating = false;
}

void TImpTXT_::ShowOptions()
{
    FPanels->ShowOptions(FLoader);
}

// Moves the controls' state into the loader before a load, a save or a reload. The chosen columns
// are absent here because the boxes write them to the loader as they change.
void TImpTXT_::TakeOptions()
{
    FRows.TakeTicks();
    FPanels->TakeOptions(FLoader);
    FLoader.Saved = saved->isChecked();
}

int TImpTXT_::CurrentGridRow() const
{
    const QModelIndex current = StringGrid1->selectionModel()->currentIndex();
    if (!current.isValid())
        return 1;
    const int row = current.row() + 1;
    // Qt moves the current cell with the end of a selection being made; the grid's
    // current row is where the selection began.
    const TGridSelection selection = GridSelection();
    // Within one row both ends of the selection are the same row, so there is nothing to swap.
    if (selection.SingleCell || selection.Top == selection.Bottom)
        return row;
    // The current cell sits at the end of the drag, so the other end is where it began. Dragging
    // from row 3 down to 7 leaves the current cell on 7 and gives 3; dragging from 7 up to 3 gives
    // 7.
    if (row == selection.Bottom)
        return selection.Top;
    if (row == selection.Top)
        return selection.Bottom;
    return row;
}

// Rows count from 1. A row outside the model gives an invalid index and leaves the grid as it was.
// Otherwise just the first cell of the row is selected, which GridSelection reports as a single
// cell.
void TImpTXT_::SetCurrentGridRow(int row)
{
    const QModelIndex index = FModel->index(row - 1, 0);
    if (!index.isValid())
        return;
    StringGrid1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    StringGrid1->scrollTo(index);
}

// Gives the rows, counted from 1, that enclose the whole selection. With nothing selected, both
// ends are the current row, or 1 if there is none.
TGridSelection TImpTXT_::GridSelection() const
{
    const QItemSelection ranges = StringGrid1->selectionModel()->selection();
    const QModelIndex current = StringGrid1->selectionModel()->currentIndex();
    TGridSelection selection;
    if (ranges.isEmpty()) {
        selection.Top = selection.Bottom = current.isValid() ? current.row() + 1 : 1;
        return selection;
    }
    // These starting values give way to the first range. A range over model rows 2 to 6 and two
    // columns gives Top 3, Bottom 7 and 10 cells.
    selection.Top = INT_MAX;
    selection.Bottom = 0;
    qsizetype cells = 0;
    for (const QItemSelectionRange &range : ranges) {
        selection.Top = std::min(selection.Top, range.top() + 1);
        selection.Bottom = std::max(selection.Bottom, range.bottom() + 1);
        cells += qsizetype(range.height()) * range.width();
    }
    selection.SingleCell = cells == 1;
    return selection;
}

void TImpTXT_::Timer1Timer()
{
    const int rows = int(FLoader.MappingRows.size());
    // Allows 30 pixels a row, with at least one row and at most half the dialog. In a dialog 800
    // high, 8 rows take 240, while 20 rows would need 600 and get 400.
    ScrollBox1->setFixedHeight(std::min(height() / 2, 30 * std::max(rows, 1)));
    CB_PropuskatClick();
    CB_RejimiClick();
    CB_AddFileClick();
    FitGridColumns();
}

// Finishes what FormShow began: applies the saved mapping, shows it and goes to the saved start
// row. Without a saved mapping the dialog is maximized so that the user can set one up.
void TImpTXT_::Timer2Timer()
{
    const bool applied = FLoader.ApplySavedMapping(FFile);
    ShowMappingChoices();
    if (!applied)
        showMaximized();
    const int row = FLoader.StartRow;
    SetCurrentGridRow(row >= 1 && row <= FModel->LineCount() ? row : 1);
    saved->setChecked(FLoader.Saved);
    if (FTuned && FMode == 0)
        showMaximized();
    else if (FTuned && FMode == 1) {
        // In this mode the dialog closes after the attempt, even when LoadAndClose returned false
        // and left it open.
        BitBLoadClick();
        close();
    }
}

void TImpTXT_::B_ParametriClick()
{
    ToggleMaximized();
}

void TImpTXT_::BitBLoadClick()
{
    LoadAndClose();
}

void TImpTXT_::NNZagrCloseClick()
{
    LoadAndClose();
}

// TakeOptions goes first because both saving and loading read the loader, not the controls. A
// failed save stops the load, and a load that returns false keeps the dialog open.
bool TImpTXT_::LoadAndClose()
{
    TakeOptions();
    if (FLoader.Saved && !SaveTextImportSettings())
        return false;
    const TLoadPlan plan = TImportLoader::GridPlan(CurrentGridRow(), FModel->LineCount(), GridSelection());
    if (!FLoader.Load(*FModel, plan, this))
        return false;
    accept();
    return true;
}

// Loads by a plan of its own and keeps the dialog open for further loads. Unlike LoadAndClose, it
// does not save the settings when the save box is ticked.
void TImpTXT_::NZagrStrClick()
{
    TakeOptions();
    const TLoadPlan plan =
        TImportLoader::GridPlanWithoutClosing(CurrentGridRow(), FModel->LineCount(), GridSelection());
    FLoader.LoadWithoutClosing(*FModel, plan, this);
}

// Loads made through NZagrStrClick leave the dialog open, so Finish is called here, before the
// window goes.
void TImpTXT_::NCloseClick()
{
    FLoader.Finish();
    close();
}

// Rereads the file with the separator now chosen. The lists are refilled before the mapping is
// shown, since a different separator can change the number of columns and ShowChoices can select
// only items that exist.
void TImpTXT_::BitBReloadClick()
{
    TakeOptions();
    FillTextGrid();
    FillChoiceLists();
    FLoader.ApplySavedMapping(FFile, false);
    ShowMappingChoices();
}

// Applies the saved mapping again over the grid as it stands, without rereading the file.
void TImpTXT_::Button3Click()
{
    TakeOptions();
    FLoader.ApplySavedMapping(FFile, false);
    ShowMappingChoices();
}

void TImpTXT_::SeparatorChange()
{
    const QString text = ComboBoxRazd->currentText();
    FSeparator = text == TxtTabCharacter() ? Tab : text;
}

void TImpTXT_::StringGrid1Click()
{
    if (!FUpdating)
        FillChoiceLists();
}

void TImpTXT_::CB_PropuskatClick()
{
    FPanels->ShowSkipPanel();
}

void TImpTXT_::CB_RejimiClick()
{
    FPanels->ShowModesPanel();
}

void TImpTXT_::CB_AddFileClick()
{
    FPanels->ShowAddPanel();
}

void TImpTXT_::B_SaveTunesClick()
{
    TakeOptions();
    SaveTextImportSettings();
}

// Callers run TakeOptions first; the start row is not among those options, so it is read from the
// grid here. The separator goes under the same key that FormShow reads.
bool TImpTXT_::SaveTextImportSettings()
{
    FLoader.StartRow = CurrentGridRow();
    return FLoader.SaveSettings(FFile, { { SettingsKey(TxtLineSeparator()), FSeparator } }, this);
}
