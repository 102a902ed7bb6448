/*
 * Works out formulas by rewriting text: a step finds one operation, puts its result where the
 * operation stood and leaves the new text for the next step. ApplyFormulasToRow fetches statements
 * through NextFormula, splits them, puts the row's values in place of the captions and hands what
 * EvalExpression returns to the row. EvalExpression folds the parenthesised groups first and then
 * runs the flat passes of EvalFlat over what is left. A flat step that cannot be done empties the
 * text, which stops the passes.
 */
#include "goods/LibFormuli.h"

#include "foundation/LibSysAllStrings.h"
#include "foundation/LocaleFormat.h"

namespace {

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsOperandChar(QChar c, QChar separator)
{
    return IsAsciiDigit(c) || c == separator;
}

// One "*" or "/" step: the runs of digits and separators on both sides of the first
// operator are replaced by the product or quotient. Signs never belong to these
// operands, so "10*-3" fails.
bool ApplyFirstProduct(QString &text, QChar separator, QChar op)
{
    const qsizetype at = text.indexOf(op);
    if (at < 0)
        return false;
    // An operator with nothing before it turns the whole text into "0" whatever follows, so "/5+3"
    // ends as "0".
    if (op == u'/' && at == 0) {
        text = QStringLiteral("0");
        return true;
    }
    // The operands are found by walking outwards from the operator. In "2+3*4" the operator is at
    // 3, start stops at 2 and end at 5, so the text becomes "2+" followed by "12".
    qsizetype start = at;
    while (start > 0 && IsOperandChar(text[start - 1], separator))
        --start;
    qsizetype end = at + 1;
    while (end < text.size() && IsOperandChar(text[end], separator))
        ++end;
    const std::optional<TCurrency> left = TCurrency::FromText(QStringView(text).mid(start, at - start), separator);
    const std::optional<TCurrency> right = TCurrency::FromText(QStringView(text).mid(at + 1, end - at - 1), separator);
    std::optional<TCurrency> result;
    if (left && right)
        result = op == u'*' ? CurrencyMultiply(*left, *right) : CurrencyDivide(*left, *right);
    // An operand that does not read, or an operation without a value, empties the text: the
    // caller's loop stops and no half-done expression is taken for a result.
    if (!result) {
        text.clear();
        return false;
    }
    text = text.left(start) + result->ToText(separator) + text.mid(end);
    return true;
}

} // namespace

QString NextFormula(const QString &formulas, int &index)
{
    if (!formulas.contains(u';'))
        return QString();
    qsizetype pos = 0;
    // Every call walks again from the start, past index separators. With "a;b" and index 1 pos
    // becomes 2 and "b" is returned although no ";" follows it; with index 2 pos reaches the end
    // and the statement is empty.
    for (int k = 0; k < index && pos < formulas.size(); ++k) {
        const qsizetype semicolon = formulas.indexOf(u';', pos);
        pos = semicolon < 0 ? formulas.size() : semicolon + 1;
    }
    ++index;
    const qsizetype semicolon = formulas.indexOf(u';', pos);
    QString statement = formulas.mid(pos, semicolon < 0 ? -1 : semicolon - pos);
    statement.remove(u'\r');
    statement.remove(u'\n');
    return TrimBlanks(statement);
}

bool SplitFormula(const QString &statement, QString &target, QString &expression)
{
    const qsizetype at = statement.indexOf(QStringLiteral(":="));
    if (at < 0) {
        target.clear();
        expression.clear();
        return false;
    }
    target = statement.left(at);
    target.remove(u'<');
    target.remove(u'>');
    target = TrimBlanks(target);
    expression = statement.mid(at + 2);
    return true;
}

bool SubstituteField(QString &expression, const QString &caption, const QString &value)
{
    const QString marker = u'<' + caption + u'>';
    const qsizetype at = expression.indexOf(marker);
    if (at < 0)
        return false;
    // Only this occurrence is replaced; a second marker with the same caption stays in the
    // expression.
    expression.replace(at, marker.size(), value);
    return true;
}

QString NormalizeExprChars(const QString &expression, QChar separator)
{
    QString text = expression;
    // Letters, inner blanks and stray brackets become separators too. With a comma as the
    // separator "1.5" reads as "1,5", so either decimal sign can be typed.
    for (QChar &c : text) {
        if (!IsAsciiDigit(c) && c != u'*' && c != u'+' && c != u'-' && c != u'/')
            c = separator;
    }
    return text;
}

bool ApplyFirstMultiply(QString &expression, QChar separator)
{
    return ApplyFirstProduct(expression, separator, u'*');
}

bool ApplyFirstDivide(QString &expression, QChar separator)
{
    return ApplyFirstProduct(expression, separator, u'/');
}

bool ApplyFirstAddSub(QString &expression, QChar separator)
{
    QString &text = expression;
    if (text.isEmpty() || (!text.contains(u'+') && !text.contains(u'-')))
        return false;
    // Without this stop a finished result such as "-6" would count as a failed step below and be
    // emptied.
    if (text[0] == u'-' && !text.contains(u'+') && text.indexOf(u'-', 1) < 0)
        return false; // a lone negative number

    // The left operand is the first character (a digit or a sign) and the run after it;
    // the right one carries the operator as its sign.
    qsizetype at = 1;
    // In "-5-3+2" at stops at 2 and end at 4: "-5" and "-3" give "-8", the text becomes "-8+2",
    // and the next call makes it "-6".
    while (at < text.size() && IsOperandChar(text[at], separator))
        ++at;
    qsizetype end = at + 1;
    while (end < text.size() && IsOperandChar(text[end], separator))
        ++end;
    std::optional<TCurrency> sum;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
        const std::optional<TCurrency> left = TCurrency::FromText(QStringView(text).left(at), separator);
        const std::optional<TCurrency> right = TCurrency::FromText(QStringView(text).mid(at, end - at), separator);
        if (left && right)
            sum = CurrencyAdd(*left, *right);
    }
    // Reached when no operator follows the first operand, as in "+5", or when an operand or the
    // sum has no value.
    if (!sum) {
        text.clear();
        return false;
    }
    text = sum->ToText(separator) + text.mid(end);
    return true;
}

QString EvalFlat(const QString &expression, QChar decimalSeparator)
{
    const QString trimmed = TrimBlanks(expression);
    if (trimmed.isEmpty())
        return expression;
    QString text = NormalizeExprChars(trimmed, decimalSeparator);
    // The order of the loops is part of the result: "8/2*4" becomes "8/8" and then "1", not 16.
    while (ApplyFirstMultiply(text, decimalSeparator)) { }
    while (ApplyFirstDivide(text, decimalSeparator)) { }
    while (ApplyFirstAddSub(text, decimalSeparator)) { }
    return text;
}

bool EvalLastGroup(QString &expression, QChar decimalSeparator)
{
    const qsizetype open = expression.lastIndexOf(u'(');
    const qsizetype close = expression.lastIndexOf(u')');
    if (open < 0 || close < 0)
        return false;
    // When the last ")" stands before the last "(", the group is taken as empty.
    const QString group = close > open ? expression.mid(open + 1, close - open - 1) : QString();
    const std::optional<TCurrency> value = TCurrency::FromText(EvalFlat(group, decimalSeparator), decimalSeparator);
    // A group is rounded to two decimals before it goes back into the text, so "(1/3)*3" goes on
    // as "0,33*3" and gives "0,99".
    const std::optional<TCurrency> rounded = value ? value->RoundedTo(2) : std::nullopt;
    if (!rounded)
        throw TFormulaError("a parenthesised group is not a number");
    expression = expression.left(open) + rounded->ToText(decimalSeparator) + expression.mid(close + 1);
    return true;
}

QString EvalExpression(const QString &expression, QChar decimalSeparator)
{
    QString text = expression;
    text.remove(u'\n');
    text.remove(u'\r');
    text.remove(u' ');
    // "(1+2)*(3+4)" becomes "(1+2)*7" and then "3*7". A bracket without its partner ends the loop
    // and is read as a separator by the flat passes.
    while (text.contains(u'(') && text.contains(u')'))
        EvalLastGroup(text, decimalSeparator);
    text = EvalFlat(text, decimalSeparator);
    const std::optional<TCurrency> value = TCurrency::FromText(text, decimalSeparator);
    return value ? FormatFixedDecimals(2, *value, decimalSeparator) : QString();
}

QString EvalExpression(const QString &expression)
{
    return EvalExpression(expression, LocaleFormat().DecimalSeparator);
}

QString FormatFixedDecimals(int decimals, TCurrency value, QChar separator)
{
    // If the rounding has no value, the unrounded one is shown.
    QString text = value.RoundedTo(decimals).value_or(value).ToText(separator);
    if (decimals <= 0)
        return text;
    const qsizetype at = text.indexOf(separator);
    if (at < 0)
        return text + separator + QString(decimals, u'0');
    // For "5,5" and two decimals one digit stands after the separator, so one zero is added:
    // "5,50".
    const qsizetype missing = decimals - (text.size() - at - 1);
    return missing > 0 ? text + QString(missing, u'0') : text;
}

bool TrimChar(QChar c, QString &text)
{
    if (text.isEmpty())
        return false;
    // A text made up of nothing but the character becomes empty and still returns true.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == c)
        ++begin;
    while (end > begin && text[end - 1] == c)
        --end;
    text = text.mid(begin, end - begin);
    return true;
}

int ApplyFormulasToRow(const QString &formulas, TFormulaRow &row, QChar decimalSeparator)
{
    int written = 0;
    try {
        int index = 0;
        for (;;) {
            const QString statement = NextFormula(formulas, index);
            if (statement.isEmpty())
                break;
            QString target;
            QString expression;
            SplitFormula(statement, target, expression);
            // Each caption once per statement, at its first occurrence; a value stops
            // at a zero character as the data set's text does.
            for (const TFormulaColumn &column : row.Columns()) {
                const qsizetype zero = column.Value.indexOf(QChar(0));
                SubstituteField(expression, column.Caption, zero < 0 ? column.Value : column.Value.left(zero));
            }
            expression = TrimBlanks(expression);
            if (target.isEmpty())
                continue;
            // An expression that is no number yields an empty text, which is written and counted.
            // A bad group throws instead and ends the run before this target is touched.
            row.SetValue(target, EvalExpression(expression, decimalSeparator));
            ++written;
        }
    } catch (...) {
        // Any failure ends this row's statements; the ones before it stay applied.
    }
    return written;
}

int ApplyFormulasToRow(const QString &formulas, TFormulaRow &row)
{
    return ApplyFormulasToRow(formulas, row, LocaleFormat().DecimalSeparator);
}

QString NormalizedMark(const QString &mark)
{
    if (mark.isEmpty() || mark == u"+")
        return mark;
    // An integer text: a sign, digits, and a value a 32-bit count holds.
    const qsizetype digitsFrom = mark[0] == u'-' || mark[0] == u'+' ? 1 : 0;
    // A sign alone has no digits and so is no integer: "-" becomes "+".
    bool isInteger = digitsFrom < mark.size();
    for (qsizetype i = digitsFrom; isInteger && i < mark.size(); ++i)
        isInteger = IsAsciiDigit(mark[i]);
    // toInt is called for its flag: "3000000000" passes the digit test but does not fit 32 bits,
    // so it becomes "+".
    if (isInteger)
        mark.toInt(&isInteger);
    return isInteger ? mark : QStringLiteral("+");
}
