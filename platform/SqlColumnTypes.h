// The kinds of the goods database's columns and the SQLite declared types that stand
// for them. The declared types give SQLite the affinity each kind needs: text kinds
// keep "007" as text, currency and Booleans are numbers, dates are ISO-8601 text.
#pragma once

#include <QString>

enum class TFieldKind {
    Unknown,
    Integer,
    WideString, // text with a size in characters (VARCHAR(n))
    Currency, // four decimals
    DateTime, // stored as ISO-8601 text
    Boolean, // stored as 0/1; any non-zero value reads as true
    VarBytes,
    Memo, // text without a size
    Blob,
    Float,
};

// The kind of a column declared as declaredType; size gets the size in parentheses
// (0 when none; a VARCHAR without one counts as 255).
TFieldKind FieldKindOfDeclaredType(QStringView declaredType, int *size = nullptr);

// The declared type a new column of the kind gets ("VARCHAR(50)", "CURRENCY", ...).
QString DeclaredTypeOfKind(TFieldKind kind, int size = 0);

// Text kinds compare and sort with the text collation.
inline bool IsTextKind(TFieldKind kind)
{
    return kind == TFieldKind::WideString || kind == TFieldKind::Memo;
}
