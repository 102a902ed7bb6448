// The mapping rows and option panels of the import dialogs.
#include "plugins/import/ImportDialogParts.h"

#include "foundation/Bcompon.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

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
// Two pixels less than the row pitch, so neighbouring rows do not touch. The check boxes end at
// 260, which leaves 50 pixels before the lists.
constexpr int kRowHeight = 22;

// The button has no parent yet: the group does not own it, and the panel's layout adopts it when
// it is added. The id is the number of the enum value, which lets TakeOptions turn checkedId()
// straight back into the enum.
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
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted while
    // the buttons are set. Otherwise -1 could not clear the group.
    group->setExclusive(false);
    for (QAbstractButton *button : group->buttons())
        button->setChecked(group->id(button) == id);
    group->setExclusive(true);
}

// Made without a parent; the row of panels adopts it later. The vertical policy is fixed because
// ShowPanel sets the height.
TCaptionPanel *OptionPanel(const QString &name)
{
    auto *panel = new TCaptionPanel;
    panel->setObjectName(name);
    panel->SetBevelOuter(TCaptionPanel::BevelLowered);
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return panel;
}

// Unfolds the panel when its box is ticked, and otherwise folds it down to the box alone.
void ShowPanel(TCaptionPanel *panel, QCheckBox *box, int height)
{
    const bool open = box->isChecked();
    // Only direct children are switched, as the inner parts of a combo box follow their own
    // parent. The box itself stays visible so that the panel can be opened again.
    for (QWidget *child : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child != box)
            child->setVisible(open);
    // The 4 pixels are the layout's top and bottom margins of 2 each, so a box 17 high gives a
    // folded panel of 21.
    panel->setFixedHeight(open ? height : box->sizeHint().height() + 4);
}

} // namespace

// Only a reference is kept, so the loader must outlive this object.
TMappingRows::TMappingRows(TImportLoader &loader)
    : FLoader(loader)
{
}

// Has the loader make its rows, then creates one check box and one list for each, placed by pixel
// arithmetic. The widgets' signals write straight into the loader's rows. The context object ends
// those connections when it is destroyed.
void TMappingRows::Build(QScrollArea *box, const QString &contentCaption, QObject *context)
{
    FLoader.BuildMappingRows();
    auto *area = new QWidget;
    area->setObjectName("MappingArea");
    auto *captionLabel = new QLabel(area);
    SetControlCaption(captionLabel, TxtTableColumnName());
    captionLabel->move(kCheckLeft, 0);
    auto *contentLabel = new QLabel(area);
    SetControlCaption(contentLabel, contentCaption);
    contentLabel->move(kListLeft, 0);
    // The old widgets are deleted when setWidget replaces their area, so the pointers to them are
    // dropped here.
    Checks.clear();
    Lists.clear();
    for (qsizetype i = 0; i < FLoader.MappingRows.size(); ++i) {
        const int n = int(i) + 1;
        // The captions occupy the top, so row 1 starts at 24 - 6 = 18 and row 2 at 42.
        const int top = kRowPitch * n - 6;
        auto *check = new QCheckBox(area);
        check->setObjectName(QStringLiteral("MYCH%1").arg(n));
        SetControlText(check, FLoader.MappingRows[i].Caption, TxtChooseColumnsToCopy());
        // Ticked before the signal is connected, so the loader does not hear of it; TakeTicks or
        // ShowChoices brings the two into step.
        check->setChecked(true);
        check->setGeometry(kCheckLeft, top, kCheckWidth, kRowHeight);
        SetMappingRowLook(check);
        auto *list = new QComboBox(area);
        list->setObjectName(QStringLiteral("MYCB%1").arg(n));
        list->setToolTip(TxtChooseMatchForColumn());
        list->setGeometry(kListLeft, top, kListWidth, kRowHeight);
        SetMappingRowLook(list);
        // The handler keeps the row's number and looks the row up at each change. An index of -1
        // means that nothing is selected, and it must not overwrite the stored choice.
        QObject::connect(list, &QComboBox::currentIndexChanged, context, [this, i](int index) {
            if (!FUpdating && index >= 0)
                FLoader.MappingRows[i].Choice = index;
        });
        QObject::connect(check, &QCheckBox::toggled, context, [this, i](bool on) {
            if (!FUpdating)
                FLoader.MappingRows[i].Ticked = on;
        });
        Checks.append(check);
        Lists.append(list);
    }
    // Counts one extra pitch for the captions. Three rows give 670 by 100, and the last of them
    // ends at 66 + 22 = 88.
    area->resize(kListLeft + kListWidth + 10, kRowPitch * int(FLoader.MappingRows.size() + 1) + 4);
    // The scroll box takes ownership of the area and deletes the one it held before.
    box->setWidget(area);
}

// Replaces the items of each list while keeping the row's choice. Clearing a box and adding items
// moves its index to 0, and without the flag that would overwrite Choice before it is used below.
void TMappingRows::FillLists(const QStringList &items)
{
    FUpdating = true;
    for (qsizetype i = 0; i < Lists.size() && i < FLoader.MappingRows.size(); ++i) {
        QComboBox *list = Lists[i];
        TMappingRow &row = FLoader.MappingRows[i];
        list->clear();
        list->addItems(items);
        // A row with no choice yet takes the first item as soon as there is one.
        if (row.Choice < 0 && list->count() > 0)
            row.Choice = 0;
        // A choice beyond the list is shown as blank but stays stored. Choice 5 with three items
        // shows nothing and appears again once the list has six.
        list->setCurrentIndex(row.Choice < list->count() ? row.Choice : -1);
    }
    FUpdating = false;
}

// Puts the loader's ticks and choices into the widgets. The flag keeps a choice that the list
// cannot show from being changed by the display.
void TMappingRows::ShowChoices()
{
    FUpdating = true;
    for (qsizetype i = 0; i < Lists.size() && i < FLoader.MappingRows.size(); ++i) {
        const TMappingRow &row = FLoader.MappingRows[i];
        Checks[i]->setChecked(row.Ticked);
        Lists[i]->setCurrentIndex(row.Choice >= 0 && row.Choice < Lists[i]->count() ? row.Choice : -1);
    }
    FUpdating = false;
}

// Needed because the boxes start ticked without telling the loader, so an untouched box may differ
// from its row.
void TMappingRows::TakeTicks()
{
    for (qsizetype i = 0; i < Checks.size() && i < FLoader.MappingRows.size(); ++i)
        FLoader.MappingRows[i].Ticked = Checks[i]->isChecked();
}

// Builds three panels side by side, each headed by the check box that opens it. Their heights are
// not set here, but by the ShowSkipPanel, ShowModesPanel and ShowAddPanel calls.
TImportOptionPanels::TImportOptionPanels(const QString &skipBoxName, const QString &modesBoxName,
                                         const QString &modesCaption, QWidget *parent)
    : QWidget(parent)
{
    auto *panels = new QHBoxLayout(this);
    panels->setContentsMargins(0, 0, 0, 0);

    PanelPropuskat = OptionPanel("PanelPropuskat");
    SkipBox = new QCheckBox(PanelPropuskat);
    SkipBox->setObjectName(skipBoxName);
    SetControlCaption(SkipBox, TxtSkipRecordsWithEmptyFields());
    FSkipGroup = new QButtonGroup(this);
    SkipAllEmpty = Radio("dpt_rb_1_1", TImportLoader::SkipConditionCaption(TSkipCondition::AllEmpty), FSkipGroup,
                         int(TSkipCondition::AllEmpty));
    SkipAnyEmpty = Radio("dpt_rb_1_2", TImportLoader::SkipConditionCaption(TSkipCondition::AnyEmpty), FSkipGroup,
                         int(TSkipCondition::AnyEmpty));
    SkipFirstEmpty = Radio("dpt_rb_1_3", TImportLoader::SkipConditionCaption(TSkipCondition::FirstEmpty), FSkipGroup,
                           int(TSkipCondition::FirstEmpty));
    SkipChosenEmpty = Radio("dpt_rb_1_4", TImportLoader::SkipConditionCaption(TSkipCondition::ChosenEmpty), FSkipGroup,
                            int(TSkipCondition::ChosenEmpty));
    SkipField = new QComboBox(PanelPropuskat);
    SkipField->setObjectName("mmfields_1_4");
    SkipField->setMinimumWidth(160);
    auto *skip = new QGridLayout(PanelPropuskat);
    skip->setContentsMargins(6, 2, 6, 2);
    skip->addWidget(SkipBox, 0, 0, 1, 2);
    skip->addWidget(SkipAllEmpty, 1, 0);
    skip->addWidget(SkipAnyEmpty, 2, 0);
    skip->addWidget(SkipFirstEmpty, 3, 0);
    skip->addWidget(SkipChosenEmpty, 4, 0);
    skip->addWidget(SkipField, 4, 1);
    // An empty stretching row takes the spare height, so the controls stay together at the top.
    skip->setRowStretch(5, 1);

    PanelRejimi = OptionPanel("PanelRejimi");
    ModesBox = new QCheckBox(PanelRejimi);
    ModesBox->setObjectName(modesBoxName);
    SetControlCaption(ModesBox, modesCaption);
    FModeGroup = new QButtonGroup(this);
    ModeClearFolder = Radio("dpt_rb_2_1", TImportLoader::LoadModeCaption(TLoadMode::ClearFolder), FModeGroup,
                            int(TLoadMode::ClearFolder));
    ModeFromEnd =
        Radio("dpt_rb_2_2", TImportLoader::LoadModeCaption(TLoadMode::FromEnd), FModeGroup, int(TLoadMode::FromEnd));
    ModeFromCurrent = Radio("dpt_rb_2_3", TImportLoader::LoadModeCaption(TLoadMode::FromCurrent), FModeGroup,
                            int(TLoadMode::FromCurrent));
    auto *modes = new QVBoxLayout(PanelRejimi);
    modes->setContentsMargins(6, 2, 6, 2);
    modes->addWidget(ModesBox);
    modes->addWidget(ModeClearFolder);
    modes->addWidget(ModeFromEnd);
    modes->addWidget(ModeFromCurrent);
    modes->addStretch();

    PanelAddFile = OptionPanel("PanelAddFile");
    AddBox = new QCheckBox(PanelAddFile);
    AddBox->setObjectName("CB_AddFile");
    SetControlCaption(AddBox, TxtAddFileToRefreshSources());
    NameFile = new QLineEdit(PanelAddFile);
    NameFile->setObjectName("Name_file");
    // The user cannot edit the file name; ShowOptions fills it from the loader, and TakeOptions
    // hands the same text back.
    NameFile->setReadOnly(true);
    NameSource = new QLineEdit(PanelAddFile);
    NameSource->setObjectName("Name_source");
    auto *fileLabel = new QLabel(PanelAddFile);
    SetControlCaption(fileLabel, TxtFileName());
    auto *sourceLabel = new QLabel(PanelAddFile);
    SetControlCaption(sourceLabel, TxtSourceName());
    auto *add = new QGridLayout(PanelAddFile);
    add->setContentsMargins(6, 2, 6, 2);
    add->addWidget(AddBox, 0, 0, 1, 2);
    add->addWidget(fileLabel, 1, 0);
    add->addWidget(NameFile, 1, 1);
    add->addWidget(sourceLabel, 2, 0);
    add->addWidget(NameSource, 2, 1);
    add->setRowStretch(3, 1);

    // The panels fold separately and so differ in height; top alignment keeps their check boxes in
    // one line.
    panels->addWidget(PanelPropuskat, 0, Qt::AlignTop);
    panels->addWidget(PanelRejimi, 0, Qt::AlignTop);
    panels->addWidget(PanelAddFile, 0, Qt::AlignTop);
}

// None has no button, so it clears the group. A column caption that is not in the list gives -1
// from findText and leaves the box blank, which is why SetHostCaptions must come first.
void TImportOptionPanels::ShowOptions(const TImportLoader &loader)
{
    SkipBox->setChecked(loader.SkipBox);
    CheckInGroup(FSkipGroup, loader.Skip == TSkipCondition::None ? -1 : int(loader.Skip));
    SkipField->setCurrentIndex(SkipField->findText(loader.SkipCaption));
    ModesBox->setChecked(loader.ModesBox);
    CheckInGroup(FModeGroup, loader.Mode == TLoadMode::None ? -1 : int(loader.Mode));
    AddBox->setChecked(loader.AddToSources);
    NameFile->setText(loader.NameFile);
    NameSource->setText(loader.NameSource);
}

// The reverse of ShowOptions. The radio choice is taken even when its panel's box is not ticked,
// so it is kept beside the box's state; no checked button gives -1 and becomes None.
void TImportOptionPanels::TakeOptions(TImportLoader &loader) const
{
    loader.SkipBox = SkipBox->isChecked();
    const int skip = FSkipGroup->checkedId();
    loader.Skip = skip < 0 ? TSkipCondition::None : TSkipCondition(skip);
    loader.SkipCaption = SkipField->currentText();
    loader.ModesBox = ModesBox->isChecked();
    const int mode = FModeGroup->checkedId();
    loader.Mode = mode < 0 ? TLoadMode::None : TLoadMode(mode);
    loader.AddToSources = AddBox->isChecked();
    loader.NameFile = NameFile->text();
    loader.NameSource = NameSource->text();
}

// Filling the emptied box selects its first item, so ShowOptions has to follow to bring back the
// loader's column.
void TImportOptionPanels::SetHostCaptions(const QStringList &captions)
{
    SkipField->clear();
    SkipField->addItems(captions);
}

// Called on each toggle of the box and also by the dialog's timer, so it sets the whole state from
// the box and can be repeated freely.
void TImportOptionPanels::ShowSkipPanel()
{
    ShowPanel(PanelPropuskat, SkipBox, kSkipPanelHeight);
}

void TImportOptionPanels::ShowModesPanel()
{
    ShowPanel(PanelRejimi, ModesBox, kModesPanelHeight);
}

void TImportOptionPanels::ShowAddPanel()
{
    ShowPanel(PanelAddFile, AddBox, kAddPanelHeight);
}
