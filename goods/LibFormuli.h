// Row formulas: statements "<caption> := expression;" whose expressions use the
// row's columns as "<caption>", evaluated in the currency type's fixed point.
//
// The arithmetic is kept exactly as stored formula lists were written against: all
// "*" first, then all "/", then "+" and "-" left to right; the group between the last
// "(" and the last ")" of the text first (so sibling groups work and nested ones do
// not); every character other than a digit or an operator reads as the decimal
// separator; the result has exactly two decimals, or is empty when the expression is
// not a number. The formulas plug-in links this unit too: no database, no widgets.
#pragma once

#include "foundation/Currency.h"

#include <QList>
#include <QString>

#include <stdexcept>

// A parenthesised group that is not a number.
class TFormulaError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The statement after index statements (index starts at 0 and advances by one), CR
// and LF removed, blanks trimmed; empty past the last one and for a text without
// any ";".
QString NextFormula(const QString &formulas, int &index);

// Splits at the first ":=": the target caption (every "<" and ">" removed, blanks
// trimmed) and the expression after it. False when there is no ":=".
bool SplitFormula(const QString &statement, QString &target, QString &expression);

// Replaces the first "<caption>" of the expression by the value; false when absent.
bool SubstituteField(QString &expression, const QString &caption, const QString &value);

// The value with exactly two decimals, or empty. Throws TFormulaError when a
// parenthesised group is not a number.
QString EvalExpression(const QString &expression, QChar decimalSeparator);
QString EvalExpression(const QString &expression);

// The steps of the evaluation, for callers that check a formula piece by piece.
QString EvalFlat(const QString &expression, QChar decimalSeparator);
bool EvalLastGroup(QString &expression, QChar decimalSeparator);
QString NormalizeExprChars(const QString &expression, QChar separator);
bool ApplyFirstMultiply(QString &expression, QChar separator);
bool ApplyFirstDivide(QString &expression, QChar separator);
bool ApplyFirstAddSub(QString &expression, QChar separator);

// Rounded half away from zero and padded to that many decimals ("5,00", "-0,33").
QString FormatFixedDecimals(int decimals, TCurrency value, QChar separator);

// Removes the character from both ends; false for an empty text.
bool TrimChar(QChar c, QString &text);

// One substitutable column of a row: its caption and its value as text.
struct TFormulaColumn
{
    QString Caption;
    QString Value;
};

// What the formulas see of one row.
class TFormulaRow
{
public:
    virtual ~TFormulaRow() = default;
    // The columns whose captions are replaced, in grid order, the grid's first column
    // (the mark) left out. Read again for every statement, so a statement sees what the ones before
    // it wrote. May throw (a column without a field).
    virtual QList<TFormulaColumn> Columns() = 0;
    // Writes a result into the column of that caption; an empty result empties it.
    // Throws when no column has the caption or the column refuses the text.
    virtual void SetValue(const QString &caption, const QString &value) = 0;
};

// Runs the statements of the formulas text over one row in order. An empty statement
// ends the run, a statement without ":=" or without a target is skipped, and any
// error ends the run with the statements before it applied. Returns the number of
// results written.
int ApplyFormulasToRow(const QString &formulas, TFormulaRow &row, QChar decimalSeparator);
int ApplyFormulasToRow(const QString &formulas, TFormulaRow &row);

// The mark column after a row's formulas: empty, "+" and integer texts stay, any
// other text becomes "+".
QString NormalizedMark(const QString &mark);
