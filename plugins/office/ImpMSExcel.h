// The workbook import: the workbook opens in a window of our office, the user selects
// the goods rows there with the mouse and ties the fields to the selection's columns in
// a small wizard beside it (remembered per workbook), and every row goes into the host
// through its callback record, or into a text for a caller without one.
#pragma once

#include "foundation/ModuleExports.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class TMyStaticText;

// The spreadsheet calls the import makes: our office's routines, or a test's stand-in.
class TXlsImportOffice
{
public:
    virtual ~TXlsImportOffice() = default;
    // Starts the import's office and opens the workbook there (hidden).
    virtual bool Start() = 0;
    virtual bool OpenWorkbook(const QString &path) = 0;
    // The workbook open in an office of this module that still runs.
    virtual bool Attach() = 0;
    virtual bool CloseWorkbook() = 0;
    virtual bool Quit() = 0;
    // The selection of the workbook's window: its first cell ("$B$5"), rows, columns.
    virtual void SelectionInfo(QString &address, int &rows, int &columns, bool &ok) = 0;
    virtual bool SetVisible(bool visible) = 0;
    // The values of a block of rows by columns from its first cell, as text; none on
    // failure.
    virtual std::optional<QList<QStringList>> BlockValues(const QString &firstCell, int rows, int columns) = 0;
    virtual bool NoSheet() = 0;
};

// The office of this module: our own, started for the import, or for "@" the one this
// module started and still runs.
TXlsImportOffice &ModuleImportOffice();

// One field of the import: its name, whether it is loaded, and the selection's column
// chosen for it (from 0; -1 for none).
struct TXlsField
{
    QString Name;
    bool Ticked = true;
    int Column = -1;
};

// The wizard's work without its window: the steps, the checks of the selection, the
// saved mapping and the import. Boxes are shown with the owner given.
class TXlsImport
{
public:
    // source: a workbook path or "@". With a host the rows go into it, else into the
    // output text; fieldList (one name a line) gives the fields when the host cannot.
    TXlsImport(const QString &source, const TMassProc *host, const QString &fieldList, TXlsImportOffice &office);

    // Showing: the backup of the mapping, then the fields.
    void Prepare();
    // Then the workbook in our office (or the one "@" finds), shown. False when "@"
    // finds none (the box was shown): the wizard then closes by itself.
    bool OpenWorkbook(QWidget *owner);
    // "Продолжить": the next step and its work. True when the import is done and the
    // wizard is to close; a step whose work failed goes back by one.
    bool Continue(QWidget *owner);
    // "Возврат" from step 1 saves the mapping so far.
    void Return();
    // The end of the wizard: our workbook closed and our office ended (never the one
    // "@" found), and the mapping of before brought back unless an import saved one.
    void Close();
    bool Closed() const { return FClosed; }

    // 0, 1 or 2.
    int Step() const { return FStep; }
    // The letters of the selection's columns, left to right; none at step 0.
    const QStringList &Columns() const { return FColumns; }
    QList<TXlsField> Fields;
    // The rows of the import to text: each cell followed by a TAB, each row by a LF.
    const QString &OutputText() const { return FOutputText; }

private:
    bool BuildColumns(QWidget *owner);
    void LoadMapping();
    void SaveMapping();
    bool Import(QWidget *owner);
    void ImportRow(const QStringList &cells, bool toHost);
    bool HasColumn(const TXlsField &field) const;

    QString FSource;
    QString FFieldList;
    std::optional<TMassProc> FHost;
    TXlsImportOffice &FOffice;
    int FStep = 0;
    bool FBackedUp = false;
    bool FOwnInstance = false;
    bool FClosed = false;
    QString FAddress;
    int FRows = 0;
    QStringList FColumns;
    QString FOutputText;
};

class TImpXLS_ : public QDialog
{
    Q_OBJECT

public:
    TImpXLS_(const QString &source, const TMassProc *host, const QString &fieldList, TXlsImportOffice &office,
             QWidget *owner = nullptr);
    ~TImpXLS_() override;

    TXlsImport &Import() { return FImport; }

    TMyStaticText *MyStaticText1;
    // The captions over the lists and the boxes, made with them.
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QScrollArea *ScrollBox1;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QComboBox *hagi;
    QTimer *Timer1;
    // "MYCH" and "MYCB" with n from 1; the lists exist from step 1 on.
    QList<QCheckBox *> FieldChecks;
    QList<QComboBox *> ColumnLists;

    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *event) override;

public slots:
    void done(int result) override;

private:
    void FormShow();
    void ShowStep();
    void BuildFieldChecks();
    void BuildColumnLists();
    void DropColumnLists();

    TXlsImport FImport;
    bool FShown = false;
    bool FUpdating = false;
};

// "ImportXlsEx": the wizard over the workbook (or "@") into the host.
void ImportFromWorkbook(const QString &source, const TMassProc &host);
// "ImportXlsExString": the rows as text; empty when the wizard imported none.
QString ImportWorkbookToText(const QString &source, const QString &fieldList);
