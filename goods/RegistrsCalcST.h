// The calculator's engine: takes one key at a time and computes in the currency
// type, strictly left to right, as a desk calculator does. The calculator window
// only forwards its buttons and keys here and shows the three texts it reads back.
#pragma once

#include "foundation/Currency.h"
#include "foundation/LocaleFormat.h"

#include <QString>
#include <QStringList>

#include <optional>

// Operand texts always use "." as the point and carry no trailing zeros ("3.5", "-12").
QString CurrToCalcText(TCurrency value);
std::optional<TCurrency> CalcTextToCurr(const QString &text);

class TRegistrsCalcST
{
public:
    explicit TRegistrsCalcST(QChar decimalSeparator = LocaleFormat().DecimalSeparator);

    // The state that typing the value and "=" gives: the value showing as a result,
    // a digit starting a new number, an operator continuing from the value.
    void Start(TCurrency value);

    // Digits, the point ("." or the locale's separator), + - * /, %, = and C; other
    // characters are ignored.
    void Key(QChar key);

    void Backspace(); // the last character of the last entry
    void DeleteLastEntry(); // "CE"
    void Reset(); // the "C" button: also forgets the last result and the repeat

    void MemoryClear();
    void MemoryRecall();
    void MemoryStore();
    void MemoryAdd();

    // The number to hand back: the pending calculation finished first. Empty when
    // there is none (after Reset, or when the last calculation failed), so that the
    // caller keeps what it had.
    std::optional<TCurrency> Value();

    // The three entries computed; empty on any failure (division by zero, overflow, a
    // text that is not a number).
    QString Evaluate() const;

    QString ResultText() const { return FResultDisplay; }
    // One entry a line; it keeps showing the calculation while a result is showing.
    QString ExpressionText() const { return FExpressionDisplay; }
    bool MemoryMarkVisible() const { return FMemorySet; }
    QStringList Entries() const { return FEntries; }
    QString LastResult() const { return FLastResult; }

private:
    void SetEntries(const QStringList &entries);
    void ClearExpression() { SetEntries({}); }
    void AppendDigit(QChar key);
    void ApplyOperator(QChar key);
    void ApplyEquals();
    void ApplyPercent();

    QString FLastResult;
    bool FMemorySet = false;
    bool FMemoryUsed = false;
    QString FResultDisplay;
    QStringList FEntries; // first operand, operator, second operand
    QString FExpressionDisplay;
    QChar FDecimalSeparator;
    bool FResultShown = false;
    QString FRepeatOperator;
    QString FRepeatOperand;
    QString FMemory;
};
