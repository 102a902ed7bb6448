// The goods data set: the goods table read through one SELECT that it builds from the
// table name, a folder condition and a sort column, with fields captioned from the
// column catalogue MyPropField, a two-condition filter, and a read-only guard that
// reports every refused change through its error event.
#pragma once

#include "foundation/LocaleFormat.h"
#include "goods/ColumnOperations.h"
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

// The program's field text with the program's conventions.
const TGoodsFieldText &GoodsFieldText();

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

    // Column operations. Each changing one is refused while the data set is read-only
    // (unless said otherwise) and leaves its change open as one undo step.
    //
    // Adds a column of the record's kind and caption: the new column's name, or empty
    // when the caption is empty, already in use (after saying so) or the add failed.
    QString AddColumn(const TTypeSizeCaption &column);
    // Drops a user column with its catalogue row; the key, folder, mark and system
    // columns are refused.
    bool DropColumn(const QString &column);
    // Gives a text column a new size (1 to 255); refused when a value is longer. The
    // change joins the enclosing level. A failure, a column of another kind included,
    // says so with the column's caption.
    bool ResizeColumnTo(const QString &column, int size);
    // The caption of a column (not guarded): refused, after saying so, when a column has
    // it already, its own included.
    bool SetCaption(const QString &column, const QString &caption);
    bool IsFormattableField(const QString &column);
    // The format dialog for a money or date-time column (not guarded); on OK the field
    // and the catalogue take the format and money flag.
    void EditFieldFormat(const QString &column);
    // target := source over the table (copy, not guarded) or with source emptied (move,
    // over the table or one folder); then the rows are read again at the same record
    // number. Values the target cannot take are refused whole, after saying so.
    bool CopyValues(const QString &source, const QString &target);
    bool MoveValues(const QString &source, const QString &target);
    bool MoveValuesInFolder(const QString &source, const QString &target, int folder);

    // Row operations over the table, a folder (folder keys as in GoodsSql.h) or the rows
    // shown. Setting, inverting and clearing by SQL work on the mark column also while the
    // data set is read-only.
    bool DeleteAllRows();
    bool DeleteFolderRows(int folder);
    // Inside a load that opened its level already.
    bool DeleteFolderRowsInLoad(int folder);
    bool DeleteRowsWhere(const QString &condition, int folder);
    bool DeleteEmptyRows(bool all, int folder);
    bool SetFolderValue(const QString &column, const QString &value, int folder, bool level);
    bool SetValueByKey(const QString &column, qint64 key, bool level, const QString &value);
    // Without reading the rows again, for many rows in a row.
    bool SetValueByKeyNoRequery(const QString &column, qint64 key, bool level, const QString &value);
    // The value is not used: marks become "+" and "+" or counts become unmarked.
    bool InvertFolderMarks(const QString &column, const QString &value, int folder, bool level);
    bool ClearAllRows(bool mark, bool data);
    bool ClearFolderRows(bool mark, bool data, int folder);
    bool ClearVisibleRows(bool mark, bool data);
    bool ClearColumn(const QString &column);
    // Pastes the clipboard's lines into the column from the current row down.
    bool PasteColumn(const QString &column, int folder);
    // The rows of the folder that meet the condition and, while filtered, the filter.
    int CountRows(const QString &condition, int folder);
    // The whole table with the given columns (the grid's, in grid order).
    bool CopyAllRows(const QStringList &columns, bool mark, bool data);
    bool CopyVisibleRows(bool mark, bool data);
    bool CopyUnfilteredRows(bool mark, bool data);
    bool CopyFolderRows(int folder, bool mark, bool data);
    bool CopyColumn(const QString &column);
    // The text table of the rows shown.
    QString GetTableText(bool mark, bool data, bool namesLine, bool captionsLine, const QString &column, bool empty);

    // The column dialogs, each for one use. Resize asks the new size of a text column
    // and renames ask the new caption (not guarded); the move dialog works on the rows
    // of the folder (refused while read-only), the copy dialog on the whole table.
    bool ResizeColumn(const QString &column, QWidget *owner = nullptr);
    bool RenameColumn(const QString &column, QWidget *owner = nullptr);
    void MoveColumnValues(int folder, QWidget *owner = nullptr);
    void CopyColumnValues(QWidget *owner = nullptr);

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
    // Closes and opens again at the same record number (the first row when it is gone).
    void ReopenAtRecNo(int recNo);
    bool CheckReadOnlyUnlessMark(const QString &column);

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
