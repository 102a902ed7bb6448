#include "mainwin/OvEdtPrnCenn.h"

#include "foundation/LibImportKivo.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvAbout.h"
#include "foundation/OvOldTune.h"
#include "goods/OrnavikTab.h"
#include "goods/OvTuneDBGrid.h"
#include "goods/VirorFileExt.h"
#include "mainwin/cennDLG.h"
#include "platform/PathTools.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QStyle>

namespace {

const QString kMarkColumn = QStringLiteral("NAME");

QIcon TemplateIcon()
{
    return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
}

} // namespace

QStringList TemplateExtensions()
{
    return { QStringLiteral(".doc"), QStringLiteral(".docx"), QStringLiteral(".xls"), QStringLiteral(".xlsx") };
}

bool IsTemplateFile(const QString &name)
{
    const QString extension = FileExtension(name);
    for (const QString &each : TemplateExtensions()) {
        if (extension.compare(each, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

TFileMenuItem::TFileMenuItem(const QString &fileName, QObject *parent)
    : QAction(fileName, parent)
    , FFileName(fileName)
{
}

TEditPrintCennici::TEditPrintCennici(QWidget *ownerForm)
    : TOvCComponent(ownerForm)
{
    setObjectName(QStringLiteral("EditPrintCennici1"));
    FLoadFromPC.Hint = TxtLoadTagsFromDisk();
    FLoadFromSite.Hint = TxtLoadTagsFromHomePage();
    FCheckCennic.Hint = TxtPriceTagCheck();
    FEditCennic.Hint = TxtEditPriceTag();
    FPapkaCennic.Hint = TxtTemplateFolder();
    FPrintCennici.Hint = TxtPrintPriceTags();
    FPrintVBCennici.Hint = TxtPrintPriceTags();
}

TEditPrintCennici::~TEditPrintCennici() = default;

QString TEditPrintCennici::NameChablon()
{
    FFileName = FNamesCennici ? FNamesCennici->currentText() : QString();
    return FFileName;
}

QMenu *TEditPrintCennici::ListMenu() const
{
    return FListMenu;
}

QString TEditPrintCennici::FilePath() const
{
    return ActiveTemplateFolder();
}

TOvTuneDBGrid *TEditPrintCennici::OvTuneDBGrid() const
{
    return FOvTuneDBGrid;
}

void TEditPrintCennici::SetOvTuneDBGrid(TOvTuneDBGrid *keeper)
{
    FOvTuneDBGrid = keeper;
}

TOrnavikTab *TEditPrintCennici::OrnavikTab() const
{
    return FOrnavikTab;
}

void TEditPrintCennici::SetOrnavikTab(TOrnavikTab *dataSet)
{
    FOrnavikTab = dataSet;
}

QComboBox *TEditPrintCennici::NamesCennici() const
{
    return FNamesCennici;
}

void TEditPrintCennici::SetNamesCennici(QComboBox *box)
{
    if (FNamesCennici)
        disconnect(FNamesCennici, nullptr, this, nullptr);
    FNamesCennici = box;
    if (!box)
        return;
    FillTemplateList(box);
    FFileName = box->currentText();
    connect(box, &QComboBox::currentIndexChanged, this, [this] { FFileName = FNamesCennici->currentText(); });
}

void TEditPrintCennici::SetActLoadFromPC(QAction *action)
{
    BindAction(
        action, FLoadFromPC, [this](QObject *sender) { ExecuteLoadFromPC(sender); }, this);
}

void TEditPrintCennici::SetActLoadFromSite(QAction *action)
{
    BindAction(
        action, FLoadFromSite, [this](QObject *sender) { ExecuteLoadFromSite(sender); }, this);
}

void TEditPrintCennici::SetActCheckCennic(QAction *action)
{
    BindAction(
        action, FCheckCennic, [this](QObject *sender) { ExecuteCheckCennic(sender); }, this);
}

void TEditPrintCennici::SetActEditCennic(QAction *action)
{
    BindAction(
        action, FEditCennic, [this](QObject *sender) { ExecuteEditCennic(sender); }, this);
}

void TEditPrintCennici::SetActPapkaCennic(QAction *action)
{
    BindAction(
        action, FPapkaCennic, [this](QObject *sender) { ExecutePapkaCennic(sender); }, this);
}

void TEditPrintCennici::SetActPrintCennici(QAction *action)
{
    BindAction(
        action, FPrintCennici, [this](QObject *sender) { ExecutePrintCennici(sender); }, this);
}

void TEditPrintCennici::SetActPrintVBCennici(QAction *action)
{
    BindAction(
        action, FPrintVBCennici, [this](QObject *sender) { ExecutePrintVBCennici(sender); }, this);
    BindActionUpdate(
        FPrintVBCennici,
        [this](QObject *sender) {
            if (auto *bound = qobject_cast<QAction *>(sender))
                bound->setEnabled(FNamesCennici && FNamesCennici->count() > 0);
        },
        this);
}

void TEditPrintCennici::ExecuteLoadFromPC(QObject *sender)
{
    AddTemplatesFromPC();
    CallBoundClick(sender, FLoadFromPC);
}

void TEditPrintCennici::ExecuteLoadFromSite(QObject *sender)
{
    OpenTemplateFormsPage();
    CallBoundClick(sender, FLoadFromSite);
}

void TEditPrintCennici::ExecuteCheckCennic(QObject *sender)
{
    CheckCurrent();
    CallBoundClick(sender, FCheckCennic);
}

void TEditPrintCennici::ExecuteEditCennic(QObject *sender)
{
    EditCurrent();
    CallBoundClick(sender, FEditCennic);
}

void TEditPrintCennici::ExecutePapkaCennic(QObject *sender)
{
    OpenTemplateManager();
    CallBoundClick(sender, FPapkaCennic);
}

void TEditPrintCennici::ExecutePrintCennici(QObject *sender)
{
    PrintCurrent();
    CallBoundClick(sender, FPrintCennici);
}

void TEditPrintCennici::ExecutePrintVBCennici(QObject *sender)
{
    ShowTemplateList(sender);
    CallBoundClick(sender, FPrintVBCennici);
}

QString TEditPrintCennici::ChosenTemplate()
{
    if (!FNamesCennici || FNamesCennici->currentIndex() < 0) {
        ShowNoTemplateChosen(OwnerForm());
        return {};
    }
    return NameChablon();
}

QString TEditPrintCennici::TemplatePath(const QString &fileName) const
{
    return fileName.contains(u'/') ? fileName : JoinPath(ActiveTemplateFolder(), fileName);
}

QString TEditPrintCennici::FieldsText()
{
    if (!FOrnavikTab)
        return {};
    FOrnavikTab->LoadCaptionList();
    return FOrnavikTab->CaptionList().join(QStringLiteral("\r\n"));
}

void TEditPrintCennici::PrintCurrent()
{
    const QString name = ChosenTemplate();
    if (!name.isEmpty())
        PrintWithTemplate(name);
}

void TEditPrintCennici::PrintWithTemplate(const QString &fileName)
{
    FFormatsText = GetFormatsText();
    SetBarcodeFontVariant(ReadSettingIntDef(TxtEan13FontVariant(), 2));
    SetDisabledFirm(ReadSettingBool(TxtHideFirmNameOnTag()));
    const TTableText table = MakePrintTable();
    PrintPriceLabels(TemplatePath(fileName), table.isEmpty() ? QString() : table.GetTableText());
}

TTableText TEditPrintCennici::MakePrintTable()
{
    TTableText table;
    if (!FOvTuneDBGrid || !FOvTuneDBGrid->DBGrid() || !FOrnavikTab || !FOrnavikTab->IsOpen())
        return table;
    if (FOvTuneDBGrid->DBGrid()->SelectedCount() >= 2) {
        table.SetTableText(FOvTuneDBGrid->SelectedRowsAsText(true, false, true, true));
        // A selected row without a mark prints one tag.
        table.FillColumnByName(kMarkColumn, QStringLiteral("+"), true);
        if (table.size() <= 2) {
            ShowNoRowsSelected(OwnerForm(), MbOk | MbHelp);
            table.clear();
        }
        return table;
    }
    table.SetTableText(FOrnavikTab->GetTableText(true, false, true, true, kMarkColumn, false));
    if (table.size() <= 2) {
        ShowNoRowsMarked(OwnerForm(), MbOk);
        table.clear();
    }
    return table;
}

void TEditPrintCennici::ShowTemplateList(QObject *sender)
{
    auto *menu = qobject_cast<QMenu *>(sender);
    auto *button = qobject_cast<QAbstractButton *>(sender);
    if (!menu && !button)
        return;
    if (menu)
        menu->clear();
    if (ChosenTemplate().isEmpty())
        return;
    if (menu) {
        FillListMenu(menu);
        return;
    }
    if (!FListMenu)
        FListMenu = new QMenu(button);
    FillListMenu(FListMenu);
    FListMenu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void TEditPrintCennici::FillListMenu(QMenu *menu)
{
    menu->clear();
    auto add = [this, menu](const QString &fileName) {
        auto *item = new TFileMenuItem(fileName, menu);
        connect(item, &QAction::triggered, this, [this, fileName] { PrintWithTemplate(fileName); });
        menu->addAction(item);
        return item;
    };
    TFileMenuItem *current = add(FFileName);
    QFont bold = current->font();
    bold.setBold(true);
    current->setFont(bold);
    menu->setDefaultAction(current);
    menu->addSeparator();
    for (const QString &name : TemplateFiles())
        add(name);
}

void TEditPrintCennici::EditCurrent()
{
    const QString name = ChosenTemplate();
    if (!name.isEmpty())
        EditTemplateFile(TemplatePath(name));
}

void TEditPrintCennici::CheckCurrent()
{
    const QString name = ChosenTemplate();
    if (!name.isEmpty())
        CheckTemplateFile(TemplatePath(name));
}

void TEditPrintCennici::EditTemplateFile(const QString &path)
{
    EditLabelTemplate(FieldsText(), path);
}

void TEditPrintCennici::CheckTemplateFile(const QString &path)
{
    CheckLabelTemplate(FieldsText(), path);
}

void TEditPrintCennici::AddTemplatesFromPC()
{
    if (!FNamesCennici || !FOrnavikTab)
        return;
    const QString fields = FieldsText();
    const QString remembered = FNamesCennici->count() > 0 ? FNamesCennici->currentText() : QString();
    const QString kind = AskTemplateKind(OwnerForm());
    if (kind.compare(QLatin1String("MSWord"), Qt::CaseInsensitive) == 0)
        ImportWordLabelTemplates(fields);
    else if (kind.compare(QLatin1String("MSExcel"), Qt::CaseInsensitive) == 0)
        ImportExcelLabelTemplates(fields);
    else
        return;
    FillTemplateList(FNamesCennici);
    if (FNamesCennici->count() > 0)
        FNamesCennici->setCurrentIndex(FNamesCennici->findText(remembered, Qt::MatchExactly));
}

void TEditPrintCennici::OpenTemplateManager()
{
    const QString chosen = ShowTemplateManager(this);
    if (!FNamesCennici)
        return;
    FillTemplateList(FNamesCennici);
    if (!chosen.isEmpty())
        FNamesCennici->setCurrentIndex(FNamesCennici->findText(chosen, Qt::MatchExactly));
    if (FNamesCennici->currentIndex() < 0 && FNamesCennici->count() > 0)
        FNamesCennici->setCurrentIndex(0);
}

QStringList TEditPrintCennici::TemplateFiles() const
{
    const QString folder = ActiveTemplateFolder();
    QStringList names;
    for (const QString &extension : TemplateExtensions())
        names += FilesToView(folder, QStringLiteral("*"), extension);
    return names;
}

void TEditPrintCennici::FillTemplateList(QComboBox *box)
{
    if (!box)
        return;
    const int remembered = box->currentIndex();
    box->clear();
    for (const QString &name : TemplateFiles())
        box->addItem(TemplateIcon(), name);
    // The index is restored, not the name: with files added or gone it may name another.
    const int index = remembered < 0 ? 0 : remembered;
    box->setCurrentIndex(index < box->count() ? index : -1);
}

QString TEditPrintCennici::ItemIndexKey() const
{
    return (FNamesCennici ? FNamesCennici->objectName() : QStringLiteral("ComboBoxEx1")) + QStringLiteral(".ItemIndex");
}

void TEditPrintCennici::LoadTunes()
{
    if (!FNamesCennici)
        return;
    FillTemplateList(FNamesCennici);
    // An index kept while the folder held fewer templates (none: -1) leaves the list's
    // own choice, so that a template is chosen whenever there is one.
    const int index = ReadSettingIntDef(ItemIndexKey(), 0);
    if (index >= 0 && index < FNamesCennici->count())
        FNamesCennici->setCurrentIndex(index);
}

void TEditPrintCennici::SaveTunes()
{
    if (FNamesCennici)
        WriteSettingInt(ItemIndexKey(), FNamesCennici->currentIndex());
}

void TEditPrintCennici::ReloadList()
{
    FillTemplateList(FNamesCennici);
}
