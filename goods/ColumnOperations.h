// Column operations on the goods table in SQL: the kinds a new column may have, adding,
// dropping and resizing columns, their captions and display formats in the column
// catalogue MyPropField, and copying or moving the values of one column into another.
//
// Table and column names go into statements only as the schema spells them; captions,
// formats and values are bound. A text column's size is its declared VARCHAR(n): SQLite
// cannot alter a column, so a resize rebuilds it under its own name and refuses to
// shrink below a value already stored.
#pragma once

#include "platform/SqlColumnTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

class TSqlConnection;

// One entry of the column-type table.
struct TFieldTypeEntry
{
    bool Offered = false;
    int Index = 0;
    QString TypeName; // "ftInteger", ...
    QString Caption; // from the text bank
    TFieldKind Kind = TFieldKind::Unknown;
};

// The eight kinds in their fixed order: integer, string, money, date-time, Boolean,
// binary, memo text, object. Lives for the whole run; the offered flags start false.
QList<TFieldTypeEntry> &FieldTypeTable();
void SetFieldTypeOffered(TFieldKind kind, bool offered);
// The captions of the offered entries in table order (the add-column dialog's list).
QStringList OfferedCaptions();

// The description of a column to add.
struct TTypeSizeCaption
{
    QString Caption;
    TFieldKind Kind = TFieldKind::Unknown;
    int Size = 0; // characters of a text column, bytes of a binary one
};

// Kind of the table entry at index (Unknown past the table), the given size, no caption.
TTypeSizeCaption InitTypeSizeCaption(int index, int size);
// The declared type a new column of the record's kind gets ("VARCHAR(100)",
// "CURRENCY"); empty for a kind that is not in the table.
QString TypeWordOfKind(const TTypeSizeCaption &column);
// The size as decimal text, above 255 cut to 255, for the string and binary kinds;
// empty for every other kind.
QString SizeTextOfKind(const TTypeSizeCaption &column);

// "FIELD" and one more than the largest number of the table's FIELD columns (FIELD1
// for none); empty on an error, also when such a column's suffix is not a number.
QString NextFieldName(TSqlConnection *connection, const QString &table);

// Adds the column and its catalogue row. With ownLevel the change stays open as one
// undo step (a level that undo takes back whole); without it, it joins the innermost
// open level. The new column's name; empty when nothing was added, and then nothing
// changed and no level was left open.
QString AddTableField(TSqlConnection *connection, const QString &table, const TTypeSizeCaption &column, bool ownLevel);
// Drops the column and its catalogue rows, the same way.
bool DropTableField(TSqlConnection *connection, const QString &table, const QString &column, bool ownLevel);

// Gives a text ("STRING") or binary ("BINARY") column a new size of 1 to 255; other
// type words give false. Refused when a stored value is longer than the new size. The
// change is committed into the enclosing level (or the database when none is open);
// with ownLevel it stays open as an undo step of its own.
bool ResizeStringField(TSqlConnection *connection, const QString &table, const QString &column, const QString &typeWord,
                       bool ownLevel, const QString &sizeText);
// The same with the type word taken from the column's kind; false for other kinds.
bool ResizeColumnByKind(TSqlConnection *connection, const QString &table, const QString &column,
                        const QString &sizeText, bool ownLevel);

// Catalogue and schema lookups: the last catalogue row of the column counts.
QString FormatOfField(TSqlConnection *connection, const QString &table, const QString &column);
bool MoneyFlagOfField(TSqlConnection *connection, const QString &table, const QString &column);
// Characters of a text column, bytes of a binary one, 0 for other kinds; -1 when the
// table has no such column.
int SizeOfField(TSqlConnection *connection, const QString &table, const QString &column);
TFieldKind KindOfField(TSqlConnection *connection, const QString &table, const QString &column);
// A catalogue row of the table has the caption (letter case ignored) and names one of
// the table's current columns.
bool CaptionInUse(TSqlConnection *connection, const QString &table, const QString &caption);

// Writes the caption into the column's last catalogue row, or adds a row. With ownLevel
// the change stays open as one undo step.
bool StoreCaption(TSqlConnection *connection, const QString &table, const QString &column, const QString &caption,
                  bool ownLevel);
// Writes format (NULL when empty) and money flag into the column's catalogue rows;
// opens no level.
bool StoreFieldFormat(TSqlConnection *connection, const QString &table, const QString &column, bool money,
                      const QString &format);
// The non-empty formats (CR and LF removed) of the catalogue rows of every column of
// the table whose kind is the column's, in column order; may repeat.
QStringList FormatsInUse(TSqlConnection *connection, const QString &table, const QString &column);

// Why a copy or move of values failed.
enum class TValuesCopyError { None, NotConvertible, Failed };

// target := source over all rows. Values are converted as the target kind takes them
// (text to numbers and dates as typed in a cell, anything to text as the grid shows
// it); when any value does not convert, or is longer than a text target, nothing
// changes and the error says NotConvertible. Opens one level and leaves it open, also
// after a failure.
bool CopyValuesSql(TSqlConnection *connection, const QString &table, const QString &source, const QString &target,
                   TValuesCopyError *error = nullptr);
// target := source, then source := NULL, over all rows or the rows of one folder
// (folder key as in GoodsSql.h). Inside an own level that stays open as the undo step
// on success; a failure leaves nothing, so a source is never wiped without its copy.
bool MoveValuesSql(TSqlConnection *connection, const QString &table, const QString &source, const QString &target,
                   TValuesCopyError *error = nullptr);
bool MoveValuesInFolderSql(TSqlConnection *connection, const QString &table, const QString &source,
                           const QString &target, int folder, TValuesCopyError *error = nullptr);
