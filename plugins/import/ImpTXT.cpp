// The text import dialog of the Textsource module.
#include "plugins/import/ImpTXT.h"

#include "foundation/Bcompon.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "plugins/import/TextGridModel.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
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

const QString Tab = QStringLiteral("\t");

// Heights of the option panels with their box ticked.
constexpr int kSkipPanelHeight = 120;
constexpr int kModesPanelHeight = 100;
constexpr int kAddPanelHeight = 100;
// The mapping rows' places in the scroll box.
constexpr int kRowPitch = 24;
constexpr int kCheckLeft = 10;
constexpr int kCheckWidth = 250;
constexpr int kListLeft = 310;
constexpr int kListWidth = 350;
constexpr int kRowHeight = 22;
// The width of the window showing only its top bar.
constexpr int kNormalWidth = 720;

QRadioButton *Radio(const QString &name, const QString &caption, QButtonGroup *group, int id)
{
    auto *button = new QRadioButton;
    button->setObjectName(name);
    SetControlCaption(button, caption);
    group->addButton(button, id);
    return button;
}

// Checks the button of id in an exclusive group, or none for -1.
void CheckInGroup(QButtonGroup *group, int id)
{
    group->setExclusive(false);
    for (QAbstractButton *button : group->buttons())
        button->setChecked(group->id(button) == id);
    group->setExclusive(true);
}

TCaptionPanel *OptionPanel(const QString &name)
{
    auto *panel = new TCaptionPanel;
    panel->setObjectName(name);
    panel->SetBevelOuter(TCaptionPanel::BevelLowered);
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return panel;
}

} // namespace

TImpTXT_::TImpTXT_(const TMassProc *host, QWidget *owner)
    : QDialog(owner)
    , FLoader(host,
              { TTuneFolder::Text, TxtTextLoadModesChoose(), TxtTextFileDataImport(), /*SavesStartRow*/ true,
                /*WarnWhenNoField*/ false })
    , FModel(new TTextGridModel(this))
{
    BuildForm();
}

TImpTXT_::~TImpTXT_() = default;

void TImpTXT_::BuildForm()
{
    setObjectName("ImpTXT_");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(TxtLoadGoodsFromTextFile());

    PanelTop = new TCaptionPanel(this);
    PanelTop->setObjectName("PanelTop");
    PanelTop->SetBevelOuter(TCaptionPanel::BevelRaised);
    B_Parametri = new QPushButton(PanelTop);
    B_Parametri->setObjectName("B_Parametri");
    SetControlCaption(B_Parametri, TxtLoadParameters());
    BitBLoad = new QPushButton(PanelTop);
    BitBLoad->setObjectName("BitBLoad");
    SetControlText(BitBLoad, TxtLoad(), TxtContinue());
    BitBLoad->setDefault(true);
    Button3 = new QPushButton(PanelTop);
    Button3->setObjectName("Button3");
    Button3->hide();
    auto *bar = new QHBoxLayout(PanelTop);
    bar->setContentsMargins(6, 6, 6, 6);
    bar->addWidget(B_Parametri);
    bar->addWidget(BitBLoad);
    bar->addWidget(Button3);
    bar->addStretch();
    PanelTop->setFixedHeight(bar->sizeHint().height());

    PanelBody = new QWidget(this);
    PanelBody->setObjectName("PanelBody");
    auto *body = new QVBoxLayout(PanelBody);
    body->setContentsMargins(6, 0, 6, 6);

    auto *mappingLabel = new QLabel(PanelBody);
    SetControlCaption(mappingLabel, TxtFieldMappingSetup());
    body->addWidget(mappingLabel);
    ScrollBox1 = new QScrollArea(PanelBody);
    ScrollBox1->setObjectName("ScrollBox1");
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

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(100);
    Timer1->setSingleShot(true);
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(300);
    Timer2->setSingleShot(true);

    auto *layout = new QVBoxLayout(this);
    // The panels appear as the window is maximized: a minimum size growing with them
    // would make the window resize itself and lose the maximized state.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PanelTop);
    layout->addWidget(PanelBody, 1);

    connect(B_Parametri, &QPushButton::clicked, this, &TImpTXT_::B_ParametriClick);
    connect(BitBLoad, &QPushButton::clicked, this, &TImpTXT_::BitBLoadClick);
    connect(Button3, &QPushButton::clicked, this, &TImpTXT_::Button3Click);
    connect(BitBReload, &QPushButton::clicked, this, &TImpTXT_::BitBReloadClick);
    connect(ComboBoxRazd, &QComboBox::currentTextChanged, this, &TImpTXT_::SeparatorChange);
    connect(B_SaveTunes, &QPushButton::clicked, this, &TImpTXT_::B_SaveTunesClick);
    connect(CB_Propuskat, &QCheckBox::toggled, this, &TImpTXT_::CB_PropuskatClick);
    connect(CB_Rejimi, &QCheckBox::toggled, this, &TImpTXT_::CB_RejimiClick);
    connect(CB_AddFile, &QCheckBox::toggled, this, &TImpTXT_::CB_AddFileClick);
    connect(NZagrStr, &QAction::triggered, this, &TImpTXT_::NZagrStrClick);
    connect(NNZagrClose, &QAction::triggered, this, &TImpTXT_::NNZagrCloseClick);
    connect(NClose, &QAction::triggered, this, &TImpTXT_::NCloseClick);
    connect(Timer1, &QTimer::timeout, this, &TImpTXT_::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TImpTXT_::Timer2Timer);
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenuLoad->popup(StringGrid1->viewport()->mapToGlobal(at)); });
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, &TImpTXT_::StringGrid1Click);
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TImpTXT_::StringGrid1Click);

    // At first only the top bar shows.
    SetCollapsed(true);
}

QWidget *TImpTXT_::BuildOptionPanels()
{
    auto *row = new QWidget(PanelBody);
    auto *panels = new QHBoxLayout(row);
    panels->setContentsMargins(0, 0, 0, 0);

    PanelPropuskat = OptionPanel("PanelPropuskat");
    CB_Propuskat = new QCheckBox(PanelPropuskat);
    CB_Propuskat->setObjectName("CB_Propuskat");
    SetControlCaption(CB_Propuskat, TxtSkipRecordsWithEmptyFields());
    FSkipGroup = new QButtonGroup(this);
    dpt_rb_1_1 = Radio("dpt_rb_1_1", TImportLoader::SkipConditionCaption(TSkipCondition::AllEmpty), FSkipGroup,
                       int(TSkipCondition::AllEmpty));
    dpt_rb_1_2 = Radio("dpt_rb_1_2", TImportLoader::SkipConditionCaption(TSkipCondition::AnyEmpty), FSkipGroup,
                       int(TSkipCondition::AnyEmpty));
    dpt_rb_1_3 = Radio("dpt_rb_1_3", TImportLoader::SkipConditionCaption(TSkipCondition::FirstEmpty), FSkipGroup,
                       int(TSkipCondition::FirstEmpty));
    dpt_rb_1_4 = Radio("dpt_rb_1_4", TImportLoader::SkipConditionCaption(TSkipCondition::ChosenEmpty), FSkipGroup,
                       int(TSkipCondition::ChosenEmpty));
    mmfields_1_4 = new QComboBox(PanelPropuskat);
    mmfields_1_4->setObjectName("mmfields_1_4");
    mmfields_1_4->setMinimumWidth(160);
    auto *skip = new QGridLayout(PanelPropuskat);
    skip->setContentsMargins(6, 2, 6, 2);
    skip->addWidget(CB_Propuskat, 0, 0, 1, 2);
    skip->addWidget(dpt_rb_1_1, 1, 0);
    skip->addWidget(dpt_rb_1_2, 2, 0);
    skip->addWidget(dpt_rb_1_3, 3, 0);
    skip->addWidget(dpt_rb_1_4, 4, 0);
    skip->addWidget(mmfields_1_4, 4, 1);
    skip->setRowStretch(5, 1);

    PanelRejimi = OptionPanel("PanelRejimi");
    CB_Rejimi = new QCheckBox(PanelRejimi);
    CB_Rejimi->setObjectName("CB_Rejimi");
    SetControlCaption(CB_Rejimi, TxtTextLoadModesChoose());
    FModeGroup = new QButtonGroup(this);
    dpt_rb_2_1 = Radio("dpt_rb_2_1", TImportLoader::LoadModeCaption(TLoadMode::ClearFolder), FModeGroup,
                       int(TLoadMode::ClearFolder));
    dpt_rb_2_2 =
        Radio("dpt_rb_2_2", TImportLoader::LoadModeCaption(TLoadMode::FromEnd), FModeGroup, int(TLoadMode::FromEnd));
    dpt_rb_2_3 = Radio("dpt_rb_2_3", TImportLoader::LoadModeCaption(TLoadMode::FromCurrent), FModeGroup,
                       int(TLoadMode::FromCurrent));
    auto *modes = new QVBoxLayout(PanelRejimi);
    modes->setContentsMargins(6, 2, 6, 2);
    modes->addWidget(CB_Rejimi);
    modes->addWidget(dpt_rb_2_1);
    modes->addWidget(dpt_rb_2_2);
    modes->addWidget(dpt_rb_2_3);
    modes->addStretch();

    PanelAddFile = OptionPanel("PanelAddFile");
    CB_AddFile = new QCheckBox(PanelAddFile);
    CB_AddFile->setObjectName("CB_AddFile");
    SetControlCaption(CB_AddFile, TxtAddFileToRefreshSources());
    Name_file = new QLineEdit(PanelAddFile);
    Name_file->setObjectName("Name_file");
    Name_file->setReadOnly(true);
    Name_source = new QLineEdit(PanelAddFile);
    Name_source->setObjectName("Name_source");
    auto *fileLabel = new QLabel(PanelAddFile);
    SetControlCaption(fileLabel, TxtFileName());
    auto *sourceLabel = new QLabel(PanelAddFile);
    SetControlCaption(sourceLabel, TxtSourceName());
    auto *add = new QGridLayout(PanelAddFile);
    add->setContentsMargins(6, 2, 6, 2);
    add->addWidget(CB_AddFile, 0, 0, 1, 2);
    add->addWidget(fileLabel, 1, 0);
    add->addWidget(Name_file, 1, 1);
    add->addWidget(sourceLabel, 2, 0);
    add->addWidget(Name_source, 2, 1);
    add->setRowStretch(3, 1);

    panels->addWidget(PanelPropuskat, 0, Qt::AlignTop);
    panels->addWidget(PanelRejimi, 0, Qt::AlignTop);
    panels->addWidget(PanelAddFile, 0, Qt::AlignTop);
    ShowOptions();
    return row;
}

void TImpTXT_::SetSource(const QString &file, const QString &previousFile, bool tuned, int mode)
{
    FFile = file;
    FPreviousFile = previousFile;
    FTuned = tuned;
    FMode = mode;
}

void TImpTXT_::Run()
{
    if (FTuned && FMode == 1) {
        FormShow();
        Timer2->stop();
        if (FLoader.ApplySavedMapping(FFile)) {
            ShowMappingChoices();
            const int row = FLoader.StartRow;
            SetCurrentGridRow(row >= 1 && row <= FModel->LineCount() ? row : 1);
            saved->setChecked(FLoader.Saved);
            BitBLoadClick();
            return;
        }
        // No saved settings to load with: the dialog opens as a call with it does.
        FMode = 0;
    }
    exec();
}

void TImpTXT_::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!FShown)
        FormShow();
    else if (!Timer2->isActive() && FTuned && FMode == 0)
        Timer2->start();
    Timer1->start();
}

void TImpTXT_::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Timer1->start();
}

void TImpTXT_::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        SetCollapsed(!(windowState() & Qt::WindowMaximized));
}

void TImpTXT_::SetCollapsed(bool collapsed)
{
    if (PanelBody->isHidden() == collapsed)
        return;
    PanelBody->setVisible(!collapsed);
    if (collapsed)
        resize(kNormalWidth, PanelTop->height());
}

void TImpTXT_::FormShow()
{
    FShown = true;
    const QString separatorKey = SettingsKey(TxtLineSeparator());
    FSeparator = Tab;
    if (TuneKeyExists(TTuneFolder::Text, FFile, separatorKey))
        FSeparator = ReadTuneValue(TTuneFolder::Text, FFile, separatorKey);
    if (FSeparator != Tab) {
        const QString separator = FSeparator;
        ComboBoxRazd->addItem(separator);
        ComboBoxRazd->setCurrentIndex(1);
        FSeparator = separator;
    }
    BuildMappingRows();
    FillTextGrid();
    FillChoiceLists();
    mmfields_1_4->clear();
    mmfields_1_4->addItems(FLoader.HostCaptions());
    FLoader.ReadSavedOptions(FFile, FPreviousFile);
    ShowOptions();
    Timer2->start();
}

void TImpTXT_::BuildMappingRows()
{
    FLoader.BuildMappingRows();
    auto *area = new QWidget;
    area->setObjectName("MappingArea");
    auto *captionLabel = new QLabel(area);
    SetControlCaption(captionLabel, TxtTableColumnName());
    captionLabel->move(kCheckLeft, 0);
    auto *contentLabel = new QLabel(area);
    SetControlCaption(contentLabel, TxtTextFileContent());
    contentLabel->move(kListLeft, 0);
    MappingChecks.clear();
    MappingLists.clear();
    for (qsizetype i = 0; i < FLoader.MappingRows.size(); ++i) {
        const int n = int(i) + 1;
        const int top = kRowPitch * n - 6;
        auto *check = new QCheckBox(area);
        check->setObjectName(QStringLiteral("MYCH%1").arg(n));
        SetControlText(check, FLoader.MappingRows[i].Caption, TxtChooseColumnsToCopy());
        check->setChecked(true);
        check->setGeometry(kCheckLeft, top, kCheckWidth, kRowHeight);
        SetMappingRowLook(check);
        auto *list = new QComboBox(area);
        list->setObjectName(QStringLiteral("MYCB%1").arg(n));
        list->setToolTip(TxtChooseMatchForColumn());
        list->setGeometry(kListLeft, top, kListWidth, kRowHeight);
        SetMappingRowLook(list);
        connect(list, &QComboBox::currentIndexChanged, this, [this, i](int index) {
            if (!FUpdating && index >= 0)
                FLoader.MappingRows[i].Choice = index;
        });
        connect(check, &QCheckBox::toggled, this, [this, i](bool on) {
            if (!FUpdating)
                FLoader.MappingRows[i].Ticked = on;
        });
        MappingChecks.append(check);
        MappingLists.append(list);
    }
    area->resize(kListLeft + kListWidth + 10, kRowPitch * int(FLoader.MappingRows.size() + 1) + 4);
    ScrollBox1->setWidget(area);
}

void TImpTXT_::FillTextGrid()
{
    const int current = CurrentGridRow();
    StringGrid1->hide();
    if (PanelGrid->isVisible())
        PanelGrid->repaint();
    FModel->LoadFile(FFile, FSeparator);
    FitGridColumns();
    StringGrid1->show();
    if (current <= FModel->LineCount())
        SetCurrentGridRow(current);
}

void TImpTXT_::FitGridColumns()
{
    QHeaderView *header = StringGrid1->horizontalHeader();
    const int gridWidth = std::max(StringGrid1->viewport()->width(), 200);
    const int fontSize = std::max(StringGrid1->font().pointSize(), 1);
    for (int column = 0; column < FModel->CellColumnCount(); ++column) {
        int width = std::max(header->defaultSectionSize(), FModel->WidestCell(column + 1) * fontSize);
        if (width > gridWidth)
            width = gridWidth * 4 / 5;
        header->resizeSection(column, width);
    }
}

void TImpTXT_::FillChoiceLists()
{
    const QStringList cells = FModel->RowCells(CurrentGridRow());
    QStringList items;
    items.reserve(cells.size());
    for (const QString &cell : cells)
        items.append(cell + u' ');
    FUpdating = true;
    for (qsizetype i = 0; i < MappingLists.size() && i < FLoader.MappingRows.size(); ++i) {
        QComboBox *list = MappingLists[i];
        TMappingRow &row = FLoader.MappingRows[i];
        list->clear();
        list->addItems(items);
        if (row.Choice < 0 && list->count() > 0)
            row.Choice = 0;
        list->setCurrentIndex(row.Choice < list->count() ? row.Choice : -1);
    }
    FUpdating = false;
}

void TImpTXT_::ShowMappingChoices()
{
    FUpdating = true;
    for (qsizetype i = 0; i < MappingLists.size() && i < FLoader.MappingRows.size(); ++i) {
        const TMappingRow &row = FLoader.MappingRows[i];
        MappingChecks[i]->setChecked(row.Ticked);
        MappingLists[i]->setCurrentIndex(row.Choice >= 0 && row.Choice < MappingLists[i]->count() ? row.Choice : -1);
    }
    FUpdating = false;
}

void TImpTXT_::ShowOptions()
{
    CB_Propuskat->setChecked(FLoader.SkipBox);
    CheckInGroup(FSkipGroup, FLoader.Skip == TSkipCondition::None ? -1 : int(FLoader.Skip));
    mmfields_1_4->setCurrentIndex(mmfields_1_4->findText(FLoader.SkipCaption));
    CB_Rejimi->setChecked(FLoader.ModesBox);
    CheckInGroup(FModeGroup, FLoader.Mode == TLoadMode::None ? -1 : int(FLoader.Mode));
    CB_AddFile->setChecked(FLoader.AddToSources);
    Name_file->setText(FLoader.NameFile);
    Name_source->setText(FLoader.NameSource);
}

void TImpTXT_::TakeOptions()
{
    for (qsizetype i = 0; i < MappingChecks.size() && i < FLoader.MappingRows.size(); ++i)
        FLoader.MappingRows[i].Ticked = MappingChecks[i]->isChecked();
    FLoader.SkipBox = CB_Propuskat->isChecked();
    const int skip = FSkipGroup->checkedId();
    FLoader.Skip = skip < 0 ? TSkipCondition::None : TSkipCondition(skip);
    FLoader.SkipCaption = mmfields_1_4->currentText();
    FLoader.ModesBox = CB_Rejimi->isChecked();
    const int mode = FModeGroup->checkedId();
    FLoader.Mode = mode < 0 ? TLoadMode::None : TLoadMode(mode);
    FLoader.AddToSources = CB_AddFile->isChecked();
    FLoader.NameFile = Name_file->text();
    FLoader.NameSource = Name_source->text();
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
    if (selection.SingleCell || selection.Top == selection.Bottom)
        return row;
    if (row == selection.Bottom)
        return selection.Top;
    if (row == selection.Top)
        return selection.Bottom;
    return row;
}

void TImpTXT_::SetCurrentGridRow(int row)
{
    const QModelIndex index = FModel->index(row - 1, 0);
    if (!index.isValid())
        return;
    StringGrid1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    StringGrid1->scrollTo(index);
}

TGridSelection TImpTXT_::GridSelection() const
{
    const QItemSelection ranges = StringGrid1->selectionModel()->selection();
    const QModelIndex current = StringGrid1->selectionModel()->currentIndex();
    TGridSelection selection;
    if (ranges.isEmpty()) {
        selection.Top = selection.Bottom = current.isValid() ? current.row() + 1 : 1;
        return selection;
    }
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
    ScrollBox1->setFixedHeight(std::min(height() / 2, 30 * std::max(rows, 1)));
    CB_PropuskatClick();
    CB_RejimiClick();
    CB_AddFileClick();
    FitGridColumns();
}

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
        BitBLoadClick();
        close();
    }
}

void TImpTXT_::B_ParametriClick()
{
    if (windowState() & Qt::WindowMaximized)
        showNormal();
    else
        showMaximized();
}

void TImpTXT_::BitBLoadClick()
{
    LoadAndClose();
}

void TImpTXT_::NNZagrCloseClick()
{
    LoadAndClose();
}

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

void TImpTXT_::NZagrStrClick()
{
    TakeOptions();
    const TLoadPlan plan =
        TImportLoader::GridPlanWithoutClosing(CurrentGridRow(), FModel->LineCount(), GridSelection());
    FLoader.LoadWithoutClosing(*FModel, plan, this);
}

void TImpTXT_::NCloseClick()
{
    FLoader.Finish();
    close();
}

void TImpTXT_::BitBReloadClick()
{
    TakeOptions();
    FillTextGrid();
    FillChoiceLists();
    FLoader.ApplySavedMapping(FFile, false);
    ShowMappingChoices();
}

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

namespace {

// A ticked box shows its panel whole; an unticked one only itself.
void ShowPanel(TCaptionPanel *panel, QCheckBox *box, int height)
{
    const bool open = box->isChecked();
    for (QWidget *child : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child != box)
            child->setVisible(open);
    panel->setFixedHeight(open ? height : box->sizeHint().height() + 4);
}

} // namespace

void TImpTXT_::CB_PropuskatClick()
{
    ShowPanel(PanelPropuskat, CB_Propuskat, kSkipPanelHeight);
}

void TImpTXT_::CB_RejimiClick()
{
    ShowPanel(PanelRejimi, CB_Rejimi, kModesPanelHeight);
}

void TImpTXT_::CB_AddFileClick()
{
    ShowPanel(PanelAddFile, CB_AddFile, kAddPanelHeight);
}

void TImpTXT_::B_SaveTunesClick()
{
    TakeOptions();
    SaveTextImportSettings();
}

bool TImpTXT_::SaveTextImportSettings()
{
    FLoader.StartRow = CurrentGridRow();
    return FLoader.SaveSettings(FFile, { { SettingsKey(TxtLineSeparator()), FSeparator } }, this);
}
