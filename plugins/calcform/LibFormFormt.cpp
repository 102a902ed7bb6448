// Number formats of the price-tag fields.
#include "plugins/calcform/LibFormFormt.h"

#include "foundation/LibTextiStrok.h"
#include "foundation/LibSysAllStrings.h"
#include "foundation/LocaleFormat.h"
#include "plugins/calcform/uovffs.h"

#include <algorithm>

namespace {

// Only the ten ASCII digits count; QChar::isDigit would also accept the digits of other scripts.
bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Removes the first occurrence of prefix; true when there was one.
bool TakePrefix(QString &body, QLatin1String prefix)
{
    const qsizetype at = body.indexOf(prefix);
    if (at < 0)
        return false;
    // The match need not be at the start, so a blank left after ":=" does no harm. What stood
    // before the prefix stays in the body.
    body.remove(at, prefix.size());
    return true;
}

// The text between the first "[" and the first "]" of rest; rest is cut to what
// follows that "]". A group that is not there is empty.
QString TakeGroup(QString &rest)
{
    const qsizetype open = rest.indexOf(QLatin1Char('['));
    const qsizetype close = rest.indexOf(QLatin1Char(']'));
    // With either bracket absent, rest is left untouched.
    if (open < 0 || close < 0)
        return {};
    // A "]" ahead of the "[" gives an empty group, yet rest is still cut after it. Normally
    // "[##][.][00]" gives "##" and leaves "[.][00]" for the next call.
    const QString group = close > open ? rest.mid(open + 1, close - open - 1) : QString();
    rest.remove(0, close + 1);
    return group;
}

} // namespace

// Has three levels of result: the value untouched when there is nothing to format by, the cleaned
// text when it is no number or the template fails, and otherwise the formatted text.
QString FormatFieldValue(const QString &formats, const QString &caption, const QString &value)
{
    const QString trimmed = TrimBlanks(value);
    if (formats.isEmpty() || caption.isEmpty() || trimmed.isEmpty())
        return value;
    const QChar separator = LocaleFormat().DecimalSeparator;
    const QString cleaned = CleanNumberText(trimmed, separator);
    QString statements = formats;
    // Line ends and tabs go first, so a statement may run over several lines and its caption still
    // matches.
    statements.removeIf([](QChar c) { return c.unicode() < ' '; });
    const QString body = FindFieldFormat(statements, caption);
    // A field without a statement and one whose body is empty are treated alike.
    if (body.isEmpty())
        return value;
    const std::optional<TCurrency> number = TCurrency::FromText(cleaned, separator);
    if (!number)
        return cleaned;
    return ApplyFormatTemplate(body, *number).value_or(cleaned);
}

// The first matching statement wins, and letter case does not matter. In "<Price> := [##];" the
// caption "price" finds the body " [##]", its leading blank included.
QString FindFieldFormat(const QString &formats, const QString &caption)
{
    const QString key = TrimBlanks(QStringLiteral("<%1>").arg(caption).toUpper());
    qsizetype start = 0;
    while (start < formats.size()) {
        // The last statement may lack its ";". A ";" inside a body would end it, as there is no
        // quoting.
        qsizetype end = formats.indexOf(QLatin1Char(';'), start);
        if (end < 0)
            end = formats.size();
        const QStringView statement = QStringView(formats).mid(start, end - start);
        // Moved on before the tests below, so that skipping a piece without ":=" cannot stall the
        // loop.
        start = end + 1;
        const qsizetype assign = statement.indexOf(QLatin1String(":="));
        if (assign < 0)
            continue;
        if (TrimBlanks(statement.left(assign).toString().toUpper()) == key)
            return statement.mid(assign + 2).toString();
    }
    return {};
}

// Blanks vanish and a foreign separator is turned into the program's own: "1 250.45" with a comma
// as separator becomes "1250,45".
QString CleanNumberText(const QString &value, QChar decimalSeparator)
{
    QString text;
    text.reserve(value.size());
    for (QChar c : value) {
        // Letters from "b" on and every character beyond ASCII are words, not numbers.
        if (c.unicode() > 'a' || c.unicode() <= ' ')
            continue;
        const bool keep = IsDigit(c) || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('*') ||
            c == QLatin1Char('/');
        text += keep ? c : decimalSeparator;
    }
    return text;
}

// Takes off the barcode prefixes, cuts out three bracketed groups, rounds, fills the pictures with
// digits and encodes last. For 250,45 the body "[############ руб.][ ][00 коп.]" gives "250 руб.",
// " " and "45 коп.". Text outside the groups is not printed.
std::optional<QString> ApplyFormatTemplate(const QString &body, TCurrency number)
{
    QString rest = body;
    const bool wholeCode = TakePrefix(rest, QLatin1String("EAN13()"));
    const bool checkAtEnd = TakePrefix(rest, QLatin1String("EAN13(12+1)"));
    const bool checkAtStart = TakePrefix(rest, QLatin1String("EAN13(1+12)"));
    // Any N counts, also one below 1, which puts the check digit first.
    std::optional<int> checkPosition;
    if (TakePrefix(rest, QLatin1String("EAN13(13,"))) {
        const qsizetype close = rest.indexOf(QLatin1Char(')'));
        bool isNumber = false;
        // The trimming allows for a blank left over from before the prefix. When the closing
        // bracket or a readable number is absent, the place falls back to 13, the end of the code.
        const int position = TrimBlanks(rest.left(std::max<qsizetype>(close, 0))).toInt(&isNumber);
        checkPosition = isNumber ? position : 13;
        rest.remove(0, close + 1);
    }

    const QChar separator = LocaleFormat().DecimalSeparator;
    // Without a group there is no picture to fill: the number is printed plainly and the prefixes
    // have no effect.
    if (!rest.contains(QLatin1Char('[')) || !rest.contains(QLatin1Char(']')))
        return number.ToText(separator);

    // The order of the three calls matters, since each one cuts its group off rest.
    const QString wholePicture = TakeGroup(rest);
    const QString between = TakeGroup(rest);
    const QString fractionPicture = TakeGroup(rest);

    // The digit places of the third group set the rounding, so "00 коп." rounds to 2 decimals and
    // an absent group to a whole number.
    const int decimals = fractionPicture.count(QLatin1Char('0')) + fractionPicture.count(QLatin1Char('#'));
    const std::optional<TCurrency> rounded = number.RoundedTo(decimals);
    if (!rounded)
        return std::nullopt;
    const QString plain = rounded->ToText(separator);
    const qsizetype point = plain.indexOf(separator);
    // A minus sign counts as one of the whole digits, so a short picture drops it.
    const QString wholeDigits = point < 0 ? plain : plain.left(point);
    // A number printed without a separator counts as having two zero decimals; the loop below
    // fills further "0" places.
    const QString fractionDigits = point < 0 ? QStringLiteral("00") : plain.mid(point + 1);

    // Walked from the right, written backwards and turned round at the end.
    QString whole;
    whole.reserve(wholePicture.size());
    qsizetype nextWhole = wholeDigits.size() - 1;
    // With digits 250, "0000" gives "0250" and "####" gives "250", because a "#" without a digit
    // prints nothing. Digits beyond the picture are lost: "##" gives "50".
    for (qsizetype i = wholePicture.size() - 1; i >= 0; --i) {
        const QChar c = wholePicture[i];
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (nextWhole >= 0)
                whole += wholeDigits[nextWhole--];
            else if (c == QLatin1Char('0'))
                whole += QLatin1Char('0');
        } else {
            // Literals are kept even when the digits have run out, so "### ###" turns 250 into "
            // 250"; the trimming below takes off that blank.
            whole += c;
        }
    }
    std::reverse(whole.begin(), whole.end());
    QString fraction;
    qsizetype nextFraction = 0;
    for (QChar c : fractionPicture) {
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (nextFraction < fractionDigits.size())
                fraction += fractionDigits[nextFraction++];
            else if (c == QLatin1Char('0'))
                fraction += QLatin1Char('0');
        } else {
            fraction += c;
        }
    }
    // Trimmed before the length tests, which expect exactly 12 or 13 characters. The middle group
    // is copied as it is, so a "0" in it is plain text.
    QString output = TrimBlanks(whole + between + fraction);

    // Changes the output only on success. The position is where the check digit goes in the
    // finished code, counted from 1 at the front.
    const auto encodeWithCheckDigit = [&output](int position) -> bool {
        const std::optional<QString> code = InsertEAN13CheckDigit(output, position);
        if (!code)
            return false;
        output = EncodeEAN13(*code);
        return true;
    };
    // A text of another length is printed without encoding. This holds for the three cases below
    // too.
    if (wholeCode && output.size() == 13)
        output = EncodeEAN13(output);
    // The number 250 in "[000000000000]" gives "000000000250", which is 12 characters long, so the
    // check digit becomes the 13th.
    if (checkAtEnd && output.size() == 12 && !encodeWithCheckDigit(13))
        return std::nullopt;
    if (checkAtStart && output.size() == 12 && !encodeWithCheckDigit(1))
        return std::nullopt;
    if (checkPosition && output.size() == 12 && !encodeWithCheckDigit(*checkPosition))
        return std::nullopt;
    return output;
}

// The examples are not computed from the templates, so a change to the rules of
// ApplyFormatTemplate has to be carried over to them by hand.
std::vector<TFormatSample> FormatSamples()
{
    // The first and last samples print the whole number: a one-digit picture would
    // print only its last digit. The dollar sample's bank text lacks its "[".
    return {
        { QStringLiteral("[############ руб.][ ][00 коп.]"), QStringLiteral("250 руб. 45 коп.") },
        { TxtFormatSampleGroupedRub(), TxtFormatSampleGroupedRubResult() },
        { QStringLiteral("[$### ### ### ###][=][00]"), TxtFormatSampleDollarResult() },
        { QStringLiteral("[############ кг.][ ][000 гр.]"), QStringLiteral("25 кг. 045 гр.") },
    };
}
