// A data set over one SELECT of the goods database: it reads the query's rows into a
// snapshot at open (so record numbers, counts and bookmarks are exact and no statement
// stays open across a commit or rollback), keeps a current row, filters in memory and
// writes edited, inserted and deleted rows back to its table by key with bound values.
#pragma once

#include "platform/SqlColumnTypes.h"
#include "platform/SqlConnection.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

enum class TDataSetState { Inactive, Browse, Edit, Insert };

struct TSqlField
{
    QString FieldName;
    QString DisplayLabel;
    TFieldKind Kind = TFieldKind::Unknown;
    int Size = 0; // characters of a text field; 0 = no limit
    QString DisplayFormat;
    QString EditFormat;
    bool Currency = false; // a currency field shown as money
};

enum class TFilterOperator { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual };

// "=", "<>", "<", ">", "<=", ">="; false for any other text.
bool FilterOperatorOfText(QStringView text, TFilterOperator *op);

// A condition compares a field with a value already of the field's kind; text
// compares with the text collation. A row whose value is null passes no condition.
struct TSqlFilterCondition
{
    QString FieldName;
    TFilterOperator Operator = TFilterOperator::Equal;
    QVariant Value;
};

struct TSqlFilter
{
    QList<TSqlFilterCondition> Conditions;
    bool JoinOr = false; // all conditions joined with "or", else with "and"
};

// How a data set turns field values into text and back. This default writes numbers
// with "." and dates as ISO-8601, as they are stored; the goods data set installs the
// program's own conventions. An empty text is null; ok is false when a text does not
// convert.
class TFieldTextConverter
{
public:
    virtual ~TFieldTextConverter() = default;
    virtual QString ToText(const TSqlField &field, const QVariant &value) const;
    virtual QVariant FromText(const TSqlField &field, const QString &text, bool *ok) const;
};

// A value of any type as the field's kind holds it; text goes through the converter.
QVariant FieldValueFromVariant(const TSqlField &field, const QVariant &value, const TFieldTextConverter &converter,
                               bool *ok = nullptr);

class TSqlDataSet : public QObject
{
    Q_OBJECT

public:
    using THandler = std::function<void(TSqlDataSet &)>;

    explicit TSqlDataSet(QObject *parent = nullptr);
    ~TSqlDataSet() override;

    void SetConnection(TSqlConnection *connection);
    TSqlConnection *Connection() const { return FConnection; }
    void SetSql(const QString &sql, const QVariantList &values = {});
    QString Sql() const { return FSql; }
    QVariantList SqlValues() const { return FSqlValues; }
    // The table that posts and deletes go to and its key field; without one the data
    // set can be read but not changed.
    void SetUpdateTable(const QString &table, const QString &keyField = QStringLiteral("i1"));
    QString UpdateTable() const { return FUpdateTable; }

    // Persistent fields: when given, an open maps them onto the query's columns by
    // name and leaves every other column out; else each column becomes a field.
    void SetFieldDefs(const QList<TSqlField> &fields);
    void ClearFieldDefs();
    QList<TSqlField> FieldDefs() const { return FFieldDefs; }

    bool Open();
    void Close();
    bool IsOpen() const { return FState != TDataSetState::Inactive; }
    TDataSetState State() const { return FState; }
    QString LastError() const { return FLastError; }
    // SQLite's result code when the last failure came from the database, else 0.
    int LastErrorCode() const { return FLastErrorCode; }

    void SetTextConverter(std::shared_ptr<const TFieldTextConverter> converter);
    const TFieldTextConverter &TextConverter() const { return *FConverter; }

    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
    bool IsReadOnly() const { return FReadOnly; }

    int FieldCount() const { return int(FFields.size()); }
    const TSqlField &Field(int index) const { return FFields.at(index); }
    // Field names compare without regard to case; -1 / null when there is none.
    int FieldIndex(const QString &name) const;
    TSqlField *FindField(const QString &name);

    // Values of the current row, with the pending changes while editing.
    QVariant Value(int field) const;
    QString AsString(int field) const;
    QVariant FieldValue(const QString &name) const;
    QString FieldText(const QString &name) const;
    // Only while editing or inserting; text goes through the converter; false when the
    // value does not convert.
    bool SetValue(int field, const QVariant &value);
    bool SetFieldValue(const QString &name, const QVariant &value);
    // A value of any row of the view, by record number (1-based).
    QVariant RowValue(int recNo, int field) const;
    QString RowText(int recNo, int field) const;

    int RecordCount() const { return int(FView.size()); }
    bool IsEmpty() const { return FView.empty(); }
    // 1-based; 0 when there is no current row.
    int RecNo() const { return FCurrent + 1; }
    bool SetRecNo(int recNo);
    bool First();
    bool Last();
    bool Next();
    bool Prior();
    bool Bof() const { return FBof; }
    bool Eof() const { return FEof; }
    // A bookmark names a row for as long as the rows are not read again; 0 = none.
    qint64 Bookmark() const;
    bool GotoBookmark(qint64 bookmark);
    // Moves to the first row of the view whose field equals the value.
    bool Locate(const QString &fieldName, const QVariant &value);

    // Editing: moving to another row posts first, except a new row that got no value,
    // which is cancelled (it reaches the table only with its first value); Edit on an
    // empty view inserts.
    bool Edit();
    bool Insert();
    bool Append();
    bool Post();
    void Cancel();
    // While editing: the field's value as it was before the edit (empty in a new row).
    void RevertValue(int field);
    // While inserting: the place in the view (from 0) where the new row will stand.
    int InsertIndex() const;
    bool Delete();
    bool Modified() const;

    void SetFilter(const TSqlFilter &filter);
    TSqlFilter Filter() const { return FFilter; }
    void SetFiltered(bool filtered);
    bool Filtered() const { return FFiltered; }

    // Events, called with the data set. A descendant or owner that hooks one keeps the
    // handler it found and calls it on.
    THandler BeforeOpen;
    THandler AfterOpen;
    THandler BeforePost;
    THandler AfterPost;
    THandler BeforeScroll;
    THandler AfterScroll;

signals:
    // The rows were read again, dropped or filtered anew.
    void RowsReset();
    void RowChanged(int recNo);
    void RowInserted(int recNo);
    void RowRemoved(int recNo);
    void CurrentChanged(int recNo);
    void StateChanged();

private:
    struct TRow
    {
        qint64 Id = 0;
        QVector<QVariant> Values;
    };

    bool Fail(const QString &error);
    void SetState(TDataSetState state);
    bool MoveTo(int index, bool bof, bool eof);
    bool LeaveEditing();
    bool StartInsert(bool atEnd);
    QVariantList ChangedColumns(QStringList *columns) const;
    bool RunWrite(const QString &sql, const QVariantList &values);
    QString KeyCondition(int placeholder) const;
    bool PostEdited();
    bool PostInserted();
    bool RowPasses(const TRow &row) const;
    void RebuildView();
    QVariant StorageValue(int field, const QVariant &value) const;

    QPointer<TSqlConnection> FConnection;
    QMetaObject::Connection FCloseHook;
    QMetaObject::Connection FPendingEditsHook;
    QString FSql;
    QVariantList FSqlValues;
    QString FUpdateTable;
    QString FKeyName;
    QList<TSqlField> FFieldDefs;
    bool FHasFieldDefs = false;

    QVector<TSqlField> FFields;
    // Per field: the table's own spelling of its column; empty when the field is not a
    // column of the update table (it is then never written).
    QVector<QString> FPostColumns;
    int FKeyField = -1;

    std::vector<std::unique_ptr<TRow>> FRows;
    std::vector<TRow *> FView;
    int FCurrent = -1;
    bool FBof = true;
    bool FEof = true;
    qint64 FNextId = 1;
    // Counts opens and closes, so that a write can tell the rows were read again.
    quint64 FGeneration = 0;

    TDataSetState FState = TDataSetState::Inactive;
    QVector<QVariant> FBuffer;
    QVector<bool> FChanged;
    int FInsertAt = 0;

    TSqlFilter FFilter;
    bool FFiltered = false;
    bool FReadOnly = false;
    QString FLastError;
    int FLastErrorCode = 0;
    std::shared_ptr<const TFieldTextConverter> FConverter;
};
