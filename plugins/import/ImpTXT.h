// The text import dialog: shows a delimited text file in a grid, ties each column of
// the host's goods table to a column of the file, and loads the rows through the
// loader. It first shows only its top bar; "Параметры загрузки" maximizes it with its
// panels.
#pragma once

#include "plugins/import/ImportForm.h"
#include "plugins/import/ImportDialogParts.h"
#include "plugins/import/ImportLoader.h"

#include <QList>
#include <QString>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTableView;
class TCaptionPanel;
class TTextGridModel;

class TImpTXT_ : public TImportForm
{
    Q_OBJECT

public:
    explicit TImpTXT_(const TMassProc *host, QWidget *owner = nullptr);
    ~TImpTXT_() override;

    TImportLoader &Loader() { return FLoader; }
    TTextGridModel *GridModel() const { return FModel; }
    QString Separator() const { return FSeparator; }
    // The grid's current row (from 1) and selection, as the loads see them.
    int CurrentGridRow() const;
    void SetCurrentGridRow(int row);
    TGridSelection GridSelection() const;

    QPushButton *B_Parametri;
    QPushButton *BitBLoad;
    QScrollArea *ScrollBox1;
    QList<QCheckBox *> MappingChecks;
    QList<QComboBox *> MappingLists;
    TCaptionPanel *PanelPropuskat;
    QCheckBox *CB_Propuskat;
    QRadioButton *dpt_rb_1_1;
    QRadioButton *dpt_rb_1_2;
    QRadioButton *dpt_rb_1_3;
    QRadioButton *dpt_rb_1_4;
    QComboBox *mmfields_1_4;
    TCaptionPanel *PanelRejimi;
    QCheckBox *CB_Rejimi;
    QRadioButton *dpt_rb_2_1;
    QRadioButton *dpt_rb_2_2;
    QRadioButton *dpt_rb_2_3;
    TCaptionPanel *PanelAddFile;
    QCheckBox *CB_AddFile;
    QLineEdit *Name_file;
    QLineEdit *Name_source;
    QCheckBox *saved;
    QPushButton *B_SaveTunes;
    QLabel *LabelRazd;
    QComboBox *ComboBoxRazd;
    QPushButton *BitBReload;
    TCaptionPanel *PanelGrid;
    QTableView *StringGrid1;
    QMenu *PopupMenuLoad;
    QAction *NZagrStr;
    QAction *NNZagrClose;
    QAction *NClose;

    // The handlers, as the controls and timers call them.
    void FormShow() override;
    void Timer1Timer();
    void Timer2Timer();
    void B_ParametriClick();
    void BitBLoadClick();
    void BitBReloadClick();
    void SeparatorChange();
    void StringGrid1Click();
    void CB_PropuskatClick();
    void CB_RejimiClick();
    void CB_AddFileClick();
    void B_SaveTunesClick();
    void NZagrStrClick();
    void NNZagrCloseClick();
    void NCloseClick();
    void Button3Click();

protected:
    bool LoadSilently() override;

private:
    void BuildForm();
    QWidget *BuildOptionPanels();
    void BuildMappingRows();
    void FillTextGrid();
    void FillChoiceLists();
    void FitGridColumns();
    // The loader's options into the controls and back.
    void ShowOptions();
    void TakeOptions();
    void ShowMappingChoices();
    bool SaveTextImportSettings();
    // Loads and closes; false (the dialog stays) when nothing was loaded.
    bool LoadAndClose();

    TImportLoader FLoader;
    TTextGridModel *FModel;
    TMappingRows FRows;
    TImportOptionPanels *FPanels = nullptr;
    QString FSeparator = QStringLiteral("\t");
    bool FUpdating = false;
};
