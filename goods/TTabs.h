// The goods data set: the goods table read through one SELECT that it builds from the
// table name, a folder condition and a sort column, with fields captioned from the
// column catalogue MyPropField, a two-condition filter, and a read-only guard that
// reports every refused change through its error event.
#pragma once

#include "foundation/LocaleFormat.h"
#include "platform/SqlDataSet.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QAbstractButton;
class QWidget;
class TFiltrDLG_;
class TFindFld_;
class TSqlConnection;

// Raised when the data set (or the grid keeper) refuses an action; NameProcedure is the
// key ("IsNotModify", "IsNotSelectedRows"), Text the message for the user.
using TErrorModify = std::function<void(QObject *sender, const QString &nameProcedure, const QString &text)>;

QString ErrorKeyNotModify(); // "IsNotModify"

// Field text as the program writes it: money and numbers with the locale's decimal
// separator and no grouping ("12,5"), dates in the short date form with the long time
// when there is one ("20.12.2026", "20.12.2026 9:30:00"). Reading takes "," or "." and
// day.month.year.
class TGoodsFieldText : public TFieldTextConverter
{
public:
    explicit TGoodsFieldText(const TLocaleFormat &locale = LocaleFormat());
    QString ToText(const TSqlField &field, const QVariant &value) const override;
    QVariant FromText(const TSqlField &field, const QString &text, bool *ok) const override;

private:
    TLocaleFormat FLocale;
};

class TMyTab : public TSqlDataSet
{
    Q_OBJECT

public:
    explicit TMyTab(QObject *parent = nullptr);
    ~TMyTab() override;

    void SetTableName(const QString &name);
    QString TableName() const { return FTableName; }

    // The open handler: the SELECT from the sort and folder state, then the fields.
    void BuildSelectSql();
    void RebuildFields();
    // Reads the rows again and goes back to the row with the same i1 (the first row
    // when it is gone); every failure is swallowed.
    void ReopenKeepRow();
    void Requery();
    void OrderByKey();
    void NoOrder();

    // True (refused) when the data set is read-only, after the error event.
    bool CheckReadOnly();
    bool DeleteRow();
    bool InsertRow();
    bool EditRow();
    bool PostRow();

    // Catalogue lookups; table name, column names and captions compare without regard
    // to case (Cyrillic too). CaptionOfField gives the column name itself when there is
    // no caption; FieldOfCaption an empty text.
    QString CaptionOfField(const QString &column);
    QString FieldOfCaption(const QString &caption);
    QStringList LoadFieldNames();
    // Columns whose name holds "FIELD" or "name" (exact case); none on an error.
    std::optional<QStringList> LoadUserFieldNames();
    // The FIELD columns and NAME in column order: the columns that GetCaptionList
    // captions, at the same positions.
    QStringList CaptionedColumns();
    // The captions of the FIELD columns and NAME in column order; none while closed.
    std::optional<QStringList> GetCaptionList();
    // The same with one catalogue query.
    void LoadCaptionList();
    QStringList CaptionList() const { return FCaptionList; }

    // Sort state: an empty column sorts by i1, "**" does not sort; with the toggle set
    // the next open turns the direction round when the column is unchanged.
    QString SortColumn() const { return FSortColumn; }
    void SetSortColumn(const QString &column) { FSortColumn = column; }
    void SetSortToggle(bool toggle) { FSortToggle = toggle; }
    bool SortDesc() const { return FSortDesc; }
    // The folder condition of the SELECT: a WHERE clause made by the program, or empty.
    QString FolderWhere() const { return FFolderWhere; }
    void SetFolderWhere(const QString &where) { FFolderWhere = where; }

    // Filter state. The filter dialog lends its column and value lists, which the data
    // set fills.
    void SetFilterLists(QStringList *columns, QStringList *values);
    void SetFilterOn(bool on);
    bool FilterOn() const { return FFilterOn; }
    void SetFilterColumn(const QString &column);
    QString FilterColumn() const { return FFilterColumn; }
    void SetFilterValue1(const QString &value);
    void SetFilterValue2(const QString &value);
    void SetFilterOp1(const QString &op);
    void SetFilterOp2(const QString &op);
    void SetFilterBoth(bool both);
    void SetFilterOr(bool joinOr);
    QString FilterValue1() const { return FFilterValue1; }
    QString FilterValue2() const { return FFilterValue2; }
    QString FilterOp1() const { return FFilterOp1; }
    QString FilterOp2() const { return FFilterOp2; }
    bool FilterBoth() const { return FFilterBoth; }
    bool FilterOr() const { return FFilterOr; }
    // Sets the data set's filter from the filter state; a value that does not suit the
    // column's kind switches the filter off.
    void BuildFieldFilter();

    // The filter dialog, created at the first call and kept for the run, bound to this
    // data set and to the button of that first call (may be none); shown without
    // waiting.
    void ShowFilterDialog(QAbstractButton *button, QWidget *owner = nullptr);
    // The find dialog, created at the first call and kept for the run, searching the
    // column (a physical name); shown without waiting. A folder key other than the one
    // of the last call makes it read its rows again. selectFolder selects the folder of
    // a row found across folders.
    void ShowFindDialog(const QString &column, int folderKey, std::function<void(int)> selectFolder,
                        QWidget *owner = nullptr);
    TFiltrDLG_ *FilterDialog() const;
    TFindFld_ *FindDialog() const;

    TErrorModify OnErrorModify;

private:
    QString SchemaTable();

    QString FTableName;
    QStringList FFieldNames;
    QStringList FUserFieldNames;
    QStringList FCaptionList;
    QString FSortColumn;
    QString FLastSortColumn;
    bool FSortDesc = false;
    QString FFolderWhere;
    bool FFilterOn = false;
    QString FFilterColumn;
    QStringList *FFilterColumns = nullptr;
    QStringList *FFilterValues = nullptr;
    QString FFilterValue1;
    QString FFilterValue2;
    QString FFilterOp1 = QStringLiteral("=");
    QString FFilterOp2;
    bool FFilterBoth = false;
    bool FFilterOr = false;
    bool FSortToggle = false;
    QPointer<TFiltrDLG_> FFilterDialog;
    QPointer<TFindFld_> FFindDialog;
};

// The distinct non-empty values of a column in ascending order (text without regard to
// case), CR and LF removed; empty on any error.
QStringList GroupValues(TSqlConnection *connection, const QString &table, const QString &column);
