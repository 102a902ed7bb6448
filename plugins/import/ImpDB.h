// The database import dialog: opens a .DBF, .DB or .MDB table through one of two
// drivers, shows its records, ties each column of the host's goods table to a field,
// narrows the records with SQL typed or made by the builder, and loads them through
// the loader. It first shows only its top bar; "Параметры загрузки" maximizes it.
#pragma once

#include "plugins/import/DbImportSource.h"
#include "plugins/import/ImportDialogParts.h"
#include "plugins/import/ImportForm.h"
#include "plugins/import/ImportLoader.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QTableView;
class QToolButton;
class TDbGridModel;

class TImpDB_ : public TImportForm
{
    Q_OBJECT

public:
    explicit TImpDB_(const TMassProc *host, QWidget *owner = nullptr);
    ~TImpDB_() override;

    TImportLoader &Loader() { return FLoader; }
    TDbImportSource &Source() { return *FSource; }
    TDbGridModel *GridModel() const { return FModel; }
    // The current record of the grid (from 0; -1 for none) and the selected ones.
    int CurrentRecord() const;
    void SetCurrentRecord(int record);
    QList<int> SelectedRecords() const;

    QPushButton *B_parametriZ;
    QPushButton *BitBZagruzit;
    QTabWidget *PageControl1;
    QScrollArea *ScrollBox2;
    QScrollArea *ScrollBox1;
    QList<QCheckBox *> MappingChecks;
    QList<QComboBox *> MappingLists;
    TImportOptionPanels *Options;
    QCheckBox *CB_propuskat;
    QComboBox *mmfields_1_4;
    QCheckBox *CB_RejimiZ;
    QCheckBox *CB_AddFile;
    QLineEdit *Name_file;
    QLineEdit *Name_source;
    QRadioButton *RADO;
    QToolButton *SB_ADO;
    QRadioButton *RBDE;
    QToolButton *SpeedButton1;
    QCheckBox *saved;
    QPushButton *B_SaveTunes;
    QTableView *DBGrid1;
    QListWidget *ListFields;
    QComboBox *CTablica;
    QPlainTextEdit *MSQL;
    QPushButton *BitBOpenSQL;
    QCheckBox *CheckTnSQL;
    QWidget *PanelBuilder;
    QLineEdit *EFields;
    QLineEdit *EWhere;
    QLineEdit *EOrderBy;
    QComboBox *COrderBy;
    QTableView *DBGrid2;
    QMenu *PopupMenuLoad;
    QAction *N2;
    QAction *N3;
    QAction *N5;
    QMenu *PopupMenuFields;
    QAction *NCopy;

    // The handlers, as the controls and timers call them.
    void FormShow() override;
    void Timer1Timer();
    void Timer2Timer();
    void B_parametriZClick();
    void BitBZagruzitClick();
    void B_SaveTunesClick();
    void Button3Click();
    void RADOClick();
    void RBDEClick();
    void SB_ADOClick();
    void SpeedButton1Click();
    void DBGrid1CellClick();
    void CB_propuskatClick();
    void CB_RejimiZClick();
    void CB_AddFileClick();
    void BitBOpenSQLClick();
    void CheckTnSQLClick();
    void BuilderChange();
    void CTablicaChange();
    void NCopyClick();
    void N2Click();
    void N3Click();
    void N5Click();
    // A field name or, from the tables list, a table dropped on a control.
    void DropField(QWidget *target, const QString &field);
    void DropTable(const QString &table);

protected:
    bool LoadSilently() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildForm();
    QWidget *BuildSettingsPage();
    QWidget *BuildSqlPage();
    QTableView *MakeGrid(const char *name);
    void FillChoiceLists();
    void ShowDrivers();
    void ShowMappingChoices();
    void ShowOptions();
    void TakeOptions();
    bool SaveDbImportSettings();
    bool LoadAndClose();
    void ReopenWithSql();

    TImportLoader FLoader;
    TDbGridModel *FModel;
    TMappingRows FRows;
    std::unique_ptr<TDbImportSource> FSource;
    // The drivers' radio buttons do nothing while the source is being opened.
    bool FOpening = false;
    // Where the tables list was pressed, while a drag from it may begin.
    QPoint FTablePress;
    bool FTablePressed = false;
};
