/*
 * Calculates on a list of up to three entries whose length tells what comes next: after 0 or 2 a
 * digit opens a new operand, at 1 or 3 it extends the last one. Key filters each character and
 * passes it to an Append or Apply step, which hands a new list to SetEntries. FResultShown marks a
 * finished result: it freezes the expression text and makes the next digit or operator start
 * afresh. A failed calculation travels on as an empty text.
 */
#include "goods/RegistrsCalcST.h"

namespace {

bool IsOperator(QChar c)
{
    return c == u'+' || c == u'-' || c == u'*' || c == u'/';
}

// A point goes in once, a fifth decimal never, and a point alone reads "0.".
void AppendCalcChar(QString &operand, QChar c)
{
    const qsizetype point = operand.indexOf(u'.');
    if (c == u'.') {
        if (point >= 0)
            return;
        operand += operand.isEmpty() ? QStringLiteral("0.") : QStringLiteral(".");
        return;
    }
    // With "1.2345" the point is at 1 and the size is 6, so 6 - 1 - 1 = 4 decimals are there and a
    // further digit is dropped.
    if (point >= 0 && operand.size() - point - 1 >= TCurrency::Decimals)
        return;
    operand += c;
}

} // namespace

QString CurrToCalcText(TCurrency value)
{
    return value.ToText(u'.');
}

std::optional<TCurrency> CalcTextToCurr(const QString &text)
{
    return TCurrency::FromText(text, u'.');
}

TRegistrsCalcST::TRegistrsCalcST(QChar decimalSeparator)
    : FDecimalSeparator(decimalSeparator)
{
}

void TRegistrsCalcST::SetEntries(const QStringList &entries)
{
    // The entries change even while a result shows; only the displayed expression is held back.
    FEntries = entries;
    if (!FResultShown)
        FExpressionDisplay = FEntries.join(u'\n');
}

void TRegistrsCalcST::Start(TCurrency value)
{
    const QString text = CurrToCalcText(value);
    // Cleared before SetEntries, or the expression text of an earlier calculation would stay on
    // display.
    FResultShown = false;
    SetEntries({ text });
    FLastResult = text;
    FResultDisplay = text;
    FResultShown = true;
    // Adding 0 makes an immediate "=" give the value back unchanged.
    FRepeatOperator = QStringLiteral("+");
    FRepeatOperand = QStringLiteral("0");
    FMemoryUsed = false;
}

void TRegistrsCalcST::Key(QChar key)
{
    // Done before the filter below, which knows only the point.
    if (key == FDecimalSeparator)
        key = u'.';
    const bool digit = key >= u'0' && key <= u'9';
    if (!digit && key != u'.' && !IsOperator(key) && key != u'%' && key != u'=' && key != u'C' && key != u'c')
        return;

    // Unlike Reset, this keeps FLastResult, so an operator pressed next still continues from it.
    if (key == u'C' || key == u'c') {
        FResultShown = false;
        ClearExpression();
        FResultDisplay.clear();
    } else {
        // "=" must find the result still in the entries to repeat on it, and "%" does nothing to a
        // single entry, so neither clears.
        if (FResultShown && key != u'=' && key != u'%') {
            FResultShown = false;
            ClearExpression();
            FResultDisplay.clear();
        }
        if (digit || key == u'.')
            AppendDigit(key);
        else if (IsOperator(key))
            ApplyOperator(key);
        else if (key == u'=')
            ApplyEquals();
        else
            ApplyPercent();
    }
    // The flag lives for one key: only a digit or point straight after a memory key sees it.
    FMemoryUsed = false;
}

void TRegistrsCalcST::AppendDigit(QChar key)
{
    // A typed number ends the repeat, so "=" after it alone adds 0.
    FRepeatOperator.clear();
    FRepeatOperand.clear();
    if (FMemoryUsed)
        ClearExpression();
    QStringList entries = FEntries;
    if (entries.isEmpty() || entries.size() == 2)
        entries << QString();
    AppendCalcChar(entries.last(), key);
    SetEntries(entries);
}

void TRegistrsCalcST::ApplyOperator(QChar key)
{
    const QString op(key);
    switch (FEntries.size()) {
    // Key has just cleared a shown result, so the calculation picks it up from FLastResult; with
    // none, the operator is ignored.
    case 0:
        if (!FLastResult.isEmpty())
            SetEntries({ FLastResult, op });
        break;
    case 1:
        SetEntries({ FEntries[0], op });
        break;
    // A second operator in a row replaces the first.
    case 2:
        SetEntries({ FEntries[0], op });
        break;
    default: {
        // A chained calculation: the pending one is finished first.
        FLastResult = Evaluate();
        // 2 + 3 * becomes 5 *, without precedence. If the pending step fails, the first operand is
        // empty and the next evaluation fails too.
        SetEntries({ FLastResult, op });
        break;
    }
    }
}

void TRegistrsCalcST::ApplyEquals()
{
    // A missing part is filled in first: 5 + = counts as 5 + 5, and a lone number takes the last
    // operator and operand, so 2 * 3 = gives 6 and another = gives 18. An empty list stays empty
    // and returns below.
    QStringList entries = FEntries;
    if (entries.size() == 1) {
        if (!FRepeatOperator.isEmpty())
            entries << FRepeatOperator << FRepeatOperand;
        else
            entries << QStringLiteral("+") << QStringLiteral("0");
    } else if (entries.size() == 2) {
        entries << entries[0];
    }
    SetEntries(entries);
    if (FEntries.size() != 3)
        return;
    // Set between the two SetEntries calls, so that the display keeps the full calculation while
    // the entries shrink to the result.
    FResultShown = true;
    FRepeatOperator = FEntries[1];
    FRepeatOperand = FEntries[2];
    FLastResult = Evaluate();
    SetEntries({ FLastResult });
    FResultDisplay = FLastResult;
}

// Turns the second operand into that percentage of the first, whatever the operator: 200 + 10 %
// becomes 200 + 20, and "=" then gives 220. If a step fails, the operand stays as typed.
void TRegistrsCalcST::ApplyPercent()
{
    if (FEntries.size() != 3)
        return;
    const std::optional<TCurrency> first = CalcTextToCurr(FEntries[0]);
    const std::optional<TCurrency> second = CalcTextToCurr(FEntries[2]);
    std::optional<TCurrency> share;
    if (first && second) {
        if (const std::optional<TCurrency> product = CurrencyMultiply(*first, *second))
            share = CurrencyDivide(*product, TCurrency::FromInteger(100));
    }
    if (share) {
        QStringList entries = FEntries;
        entries[2] = CurrToCalcText(*share);
        SetEntries(entries);
    }
    FResultDisplay.clear();
}

QString TRegistrsCalcST::Evaluate() const
{
    if (FEntries.size() != 3)
        return QString();
    const std::optional<TCurrency> first = CalcTextToCurr(FEntries[0]);
    const std::optional<TCurrency> second = CalcTextToCurr(FEntries[2]);
    if (!first || !second)
        return QString();
    std::optional<TCurrency> result;
    const QString &op = FEntries[1];
    if (op == u"+")
        result = CurrencyAdd(*first, *second);
    else if (op == u"-")
        result = CurrencySubtract(*first, *second);
    else if (op == u"*")
        result = CurrencyMultiply(*first, *second);
    else if (op == u"/")
        result = CurrencyDivide(*first, *second);
    return result ? CurrToCalcText(*result) : QString();
}

void TRegistrsCalcST::Backspace()
{
    if (FEntries.isEmpty())
        return;
    QStringList entries = FEntries;
    // An entry chopped to nothing stays in the list as an empty text, so the next digit goes on
    // filling the same operand.
    entries.last().chop(1);
    SetEntries(entries);
}

void TRegistrsCalcST::DeleteLastEntry()
{
    if (FEntries.isEmpty())
        return;
    QStringList entries = FEntries;
    entries.removeLast();
    SetEntries(entries);
}

void TRegistrsCalcST::Reset()
{
    FResultShown = false;
    ClearExpression();
    FLastResult.clear();
    FRepeatOperator.clear();
    FRepeatOperand.clear();
    FResultDisplay.clear();
}

void TRegistrsCalcST::MemoryClear()
{
    FMemory.clear();
    FMemorySet = false;
}

void TRegistrsCalcST::MemoryRecall()
{
    if (!FMemorySet)
        return;
    FResultDisplay.clear();
    FResultShown = false;
    QStringList entries = FEntries;
    // The memory replaces the operand being entered, or becomes the second one after an operator.
    if (entries.size() <= 1)
        entries = QStringList { FMemory };
    else if (entries.size() == 2)
        entries << FMemory;
    else
        entries[2] = FMemory;
    SetEntries(entries);
    FMemoryUsed = true;
}

void TRegistrsCalcST::MemoryStore()
{
    // Only these lengths end in an operand; otherwise the memory counts as unset.
    if (FEntries.size() == 1 || FEntries.size() == 3) {
        FMemory = FEntries.last();
        FMemorySet = true;
        FResultShown = true;
    } else {
        FMemorySet = false;
    }
    FMemoryUsed = true;
}

// Adds the memory to the single number entered and shows the sum: 3 with 5 in memory gives 8.
// FMemory itself does not change.
void TRegistrsCalcST::MemoryAdd()
{
    if (!FMemorySet)
        return;
    if (FEntries.isEmpty())
        SetEntries({ QStringLiteral("0") });
    if (FEntries.size() != 1)
        return;
    // The memory goes in as the second operand itself rather than key by key, so that
    // a result showing (after MS) does not start a new calculation first.
    SetEntries({ FEntries[0], QStringLiteral("+"), FMemory });
    Key(u'=');
}

std::optional<TCurrency> TRegistrsCalcST::Value()
{
    // A dangling operator is dropped, so "7 +" hands back 7. With no entries, the last result
    // stands.
    if (FEntries.size() == 1 || FEntries.size() == 2)
        FLastResult = FEntries[0];
    else if (FEntries.size() == 3)
        Key(u'=');
    return CalcTextToCurr(FLastResult);
}
