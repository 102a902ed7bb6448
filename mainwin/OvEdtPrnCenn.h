// The printing component of the main window: it fills the template box with the
// templates of the active template folder and carries the commands that print price
// tags, edit or check a template, add templates, open the template manager and the
// page of ready-made forms. It turns the marked or selected goods rows into a text
// table and hands it with the template to the main-library client; it never talks to
// an office program itself.
#pragma once

#include "foundation/OvComComp.h"
#include "foundation/StrsText.h"

#include <QAction>
#include <QPointer>
#include <QStringList>

class QComboBox;
class QMenu;
class TOrnavikTab;
class TOvTuneDBGrid;

// ".doc", ".docx", ".xls", ".xlsx": the extensions of the templates, in list order.
QStringList TemplateExtensions();
// The file's extension is one of them (letter case ignored).
bool IsTemplateFile(const QString &name);

// A menu entry that prints with the template it stands for.
class TFileMenuItem : public QAction
{
    Q_OBJECT

public:
    TFileMenuItem(const QString &fileName, QObject *parent);

    QString FileName() const { return FFileName; }

private:
    QString FFileName;
};

class TEditPrintCennici : public TOvCComponent
{
    Q_OBJECT
    Q_PROPERTY(QAction *ActLoadFromPC READ ActLoadFromPC WRITE SetActLoadFromPC)
    Q_PROPERTY(QAction *ActLoadFromSite READ ActLoadFromSite WRITE SetActLoadFromSite)
    Q_PROPERTY(QAction *ActCheckCennic READ ActCheckCennic WRITE SetActCheckCennic)
    Q_PROPERTY(QAction *ActEditCennic READ ActEditCennic WRITE SetActEditCennic)
    Q_PROPERTY(QAction *ActPapkaCennic READ ActPapkaCennic WRITE SetActPapkaCennic)
    Q_PROPERTY(QAction *ActPrintCennici READ ActPrintCennici WRITE SetActPrintCennici)
    Q_PROPERTY(QAction *ActPrintVBCennici READ ActPrintVBCennici WRITE SetActPrintVBCennici)

public:
    explicit TEditPrintCennici(QWidget *ownerForm);
    ~TEditPrintCennici() override;

    // The current template as listed, usually a bare file name.
    QString FileName() const { return FFileName; }
    void SetFileName(const QString &name) { FFileName = name; }
    // The caption of the box's selected item, which also becomes FileName.
    QString NameChablon();
    // The active template folder.
    QString FilePath() const;

    TOvTuneDBGrid *OvTuneDBGrid() const;
    void SetOvTuneDBGrid(TOvTuneDBGrid *keeper);
    TOrnavikTab *OrnavikTab() const;
    void SetOrnavikTab(TOrnavikTab *dataSet);
    // The template box; assigning it fills it and follows its choice.
    QComboBox *NamesCennici() const;
    void SetNamesCennici(QComboBox *box);

    QAction *ActLoadFromPC() const { return FLoadFromPC.Action; }
    void SetActLoadFromPC(QAction *action);
    QAction *ActLoadFromSite() const { return FLoadFromSite.Action; }
    void SetActLoadFromSite(QAction *action);
    QAction *ActCheckCennic() const { return FCheckCennic.Action; }
    void SetActCheckCennic(QAction *action);
    QAction *ActEditCennic() const { return FEditCennic.Action; }
    void SetActEditCennic(QAction *action);
    QAction *ActPapkaCennic() const { return FPapkaCennic.Action; }
    void SetActPapkaCennic(QAction *action);
    QAction *ActPrintCennici() const { return FPrintCennici.Action; }
    void SetActPrintCennici(QAction *action);
    // Enabled only while the template box holds an item.
    QAction *ActPrintVBCennici() const { return FPrintVBCennici.Action; }
    void SetActPrintVBCennici(QAction *action);

    // The commands.
    void PrintCurrent();
    // A menu gets the template list as its entries, a button a menu of them next to
    // it; any other sender nothing. The chosen entry prints with its template.
    void ShowTemplateList(QObject *sender);
    void EditCurrent();
    void CheckCurrent();
    void AddTemplatesFromPC();
    void OpenTemplateManager();

    // The print road: formats, barcode variant and firm switch first (also when
    // nothing is printed), then the rows, then the client's print call. A bare name is
    // taken in the active template folder.
    void PrintWithTemplate(const QString &fileName);
    // The rows to print: two or more selected rows, else the marked rows of the view;
    // empty (after saying so) when none qualifies.
    TTableText MakePrintTable();
    void EditTemplateFile(const QString &path);
    void CheckTemplateFile(const QString &path);
    // The template files of the active folder, extension by extension.
    QStringList TemplateFiles() const;
    void FillTemplateList(QComboBox *box);

    // Settings: the box's index under "ComboBoxEx1.ItemIndex".
    void LoadTunes();
    void SaveTunes();
    void ReloadList();

    // The last formats text the library gave for a print.
    QString FormatsText() const { return FFormatsText; }
    // The list menu of a button, made at its first use.
    QMenu *ListMenu() const;

private:
    void ExecuteLoadFromPC(QObject *sender);
    void ExecuteLoadFromSite(QObject *sender);
    void ExecuteCheckCennic(QObject *sender);
    void ExecuteEditCennic(QObject *sender);
    void ExecutePapkaCennic(QObject *sender);
    void ExecutePrintCennici(QObject *sender);
    void ExecutePrintVBCennici(QObject *sender);
    // The selected template's caption, or empty after "Не выбран шаблон ценника!".
    QString ChosenTemplate();
    QString TemplatePath(const QString &fileName) const;
    QString FieldsText();
    void FillListMenu(QMenu *menu);
    QString ItemIndexKey() const;

    QPointer<TOvTuneDBGrid> FOvTuneDBGrid;
    QPointer<TOrnavikTab> FOrnavikTab;
    QPointer<QMenu> FListMenu;
    QString FFileName;
    QString FFormatsText;
    QPointer<QComboBox> FNamesCennici;
    TComboControl FLoadFromPC;
    TComboControl FLoadFromSite;
    TComboControl FCheckCennic;
    TComboControl FEditCennic;
    TComboControl FPapkaCennic;
    TComboControl FPrintCennici;
    TComboControl FPrintVBCennici;
};
