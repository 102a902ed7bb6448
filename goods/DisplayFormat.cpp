/*
 * Turns money and date-time values into text by walking a format string from left to right. A
 * number format is split into sections, one is chosen by the value's sign or by its rounding to
 * zero, ScanSection counts its placeholders, the digits are computed to fit that count, and
 * ApplyNumberSection walks the section again to merge digits and literal text. Both walks must
 * agree on what is a placeholder, or digits land in the wrong place. Date-time formats need one
 * walk, which calls itself for tokens that stand for a locale format.
 */
#include "goods/DisplayFormat.h"

#include "foundation/LibTextiStrok.h"

#include <algorithm>

namespace {

bool IsQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// The index just past the quoted text that starts at i (the whole rest when unclosed).
qsizetype SkipQuoted(QStringView text, qsizetype i)
{
    const qsizetype close = text.indexOf(text[i], i + 1);
    return close < 0 ? text.size() : close + 1;
}

// The text between the quote at i and its closing quote (or the end).
QStringView QuotedText(QStringView text, qsizetype i)
{
    const qsizetype close = text.indexOf(text[i], i + 1);
    return text.mid(i + 1, (close < 0 ? text.size() : close) - i - 1);
}

// There is at least one section in the result, so sections[0] exists even for an empty format. A
// semicolon in quotes does not split, and empty sections are kept so that positions hold: "0;;-"
// gives "0", an empty text and "-".
QStringList SplitSections(const QString &format)
{
    QStringList sections;
    qsizetype start = 0;
    for (qsizetype i = 0; i < format.size();) {
        if (IsQuote(format[i])) {
            i = SkipQuoted(format, i);
        } else if (format[i] == u';') {
            sections << format.mid(start, i - start);
            start = ++i;
        } else {
            ++i;
        }
    }
    sections << format.mid(start);
    return sections;
}

bool StartsExponent(QStringView section, qsizetype i)
{
    return (section[i] == u'E' || section[i] == u'e') && i + 1 < section.size() &&
        (section[i + 1] == u'+' || section[i + 1] == u'-');
}

// The number of "0" right after an exponent's sign at i, at most four.
int ExponentZeros(QStringView section, qsizetype i)
{
    int zeros = 0;
    while (zeros < 4 && i + 2 + zeros < section.size() && section[i + 2 + zeros] == u'0')
        ++zeros;
    return zeros;
}

// What a number section asks for, counted in digit placeholders.
struct TNumberSection
{
    int DigitCount = 0;
    int DecimalIndex = -1; // placeholders before the decimal point
    int FirstZero = -1; // the first "0" placeholder
    int LastZero = 0; // just past the last "0" placeholder
    bool Thousands = false;
    bool Scientific = false;

    int Decimals() const { return DigitCount - DecimalIndex; }
    // In "##0.00" five placeholders are counted, the point is at 3 and the first zero at 2, so 3 -
    // 2 = 1 integer digit is forced and 5 - 3 = 2 fraction digits. In "#.00" the first zero comes
    // after the point and forces no integer digit.
    int ForcedIntegerDigits() const
    {
        return FirstZero >= 0 && FirstZero < DecimalIndex ? DecimalIndex - FirstZero : 0;
    }
    int ForcedFractionDigits() const { return std::max(0, LastZero - DecimalIndex); }
};

TNumberSection ScanSection(QStringView section)
{
    TNumberSection scan;
    for (qsizetype i = 0; i < section.size();) {
        const QChar c = section[i];
        if (IsQuote(c)) {
            i = SkipQuoted(section, i);
            continue;
        }
        // Only the first exponent counts, and placeholders after it are no longer counted;
        // ApplyNumberSection then copies them as text.
        if (StartsExponent(section, i) && !scan.Scientific) {
            scan.Scientific = true;
            i += 2 + ExponentZeros(section, i);
            continue;
        }
        if (c == u'#' && !scan.Scientific) {
            ++scan.DigitCount;
        } else if (c == u'0' && !scan.Scientific) {
            if (scan.FirstZero < 0)
                scan.FirstZero = scan.DigitCount;
            ++scan.DigitCount;
            scan.LastZero = scan.DigitCount;
        } else if (c == u'.' && scan.DecimalIndex < 0 && !scan.Scientific) {
            scan.DecimalIndex = scan.DigitCount;
        } else if (c == u',') {
            scan.Thousands = true;
        }
        ++i;
    }
    if (scan.DecimalIndex < 0)
        scan.DecimalIndex = scan.DigitCount;
    return scan;
}

QString StripTrailingZeros(QString digits)
{
    while (digits.endsWith(u'0'))
        digits.chop(1);
    return digits;
}

// The digits a section prints: the integer digits (at least the forced ones) and the
// fraction digits (as many as the placeholders after the point), and the power of ten
// that a scientific section shows.
struct TNumberDigits
{
    QString Integer;
    QString Fraction;
    int Exponent = 0;
};

// The value must already be rounded to scan.Decimals(), since the fraction is simply cut to that
// length. A whole part of 0 gives no integer digit unless zeros force one: 0.5 becomes an empty
// text and "50" for "#.00", but "0" and "50" for "0.00".
TNumberDigits PlainDigits(TCurrency magnitudeValue, const TNumberSection &scan)
{
    const qint64 magnitude = magnitudeValue.Scaled();
    TNumberDigits digits;
    const qint64 whole = magnitude / TCurrency::Scale;
    if (whole != 0)
        digits.Integer = QString::number(whole);
    digits.Integer = digits.Integer.rightJustified(scan.ForcedIntegerDigits(), u'0');
    const QString fraction = QString::number(magnitude % TCurrency::Scale).rightJustified(TCurrency::Decimals, u'0');
    const int decimals = scan.Decimals();
    digits.Fraction = decimals <= TCurrency::Decimals ? fraction.left(decimals)
                                                      : fraction + QString(decimals - TCurrency::Decimals, u'0');
    return digits;
}

// Significant digits rounded half away from zero to the section's placeholders, the
// decimal point after DecimalIndex of them.
TNumberDigits ScientificDigits(TCurrency magnitudeValue, const TNumberSection &scan)
{
    const int precision = std::max(1, scan.DigitCount);
    TNumberDigits digits;
    QString significant;
    if (magnitudeValue.IsZero()) {
        significant = QString(precision, u'0');
    } else {
        significant = QString::number(magnitudeValue.Scaled());
        // The value is read as 0.ddd times ten to this power: 1234.5 has four digits before the
        // point, so the power is 4. For "0.00E+00" the digits become 123, and taking off the one
        // digit before the point leaves 4 - 1 = 3, shown as 1.23E+03 where the separator is a
        // point.
        int exponent = int(significant.size()) - TCurrency::Decimals;
        if (significant.size() > precision) {
            const bool up = significant[precision] >= u'5';
            significant.truncate(precision);
            for (qsizetype k = precision - 1; up && k >= 0; --k) {
                if (significant[k] == u'9') {
                    significant[k] = u'0';
                    // The carry ran off the front: 999.6 to three digits goes from 999 to 000,
                    // then 1000, is cut to 100, and the power grows from 3 to 4.
                    if (k == 0) {
                        significant.prepend(u'1');
                        significant.chop(1);
                        ++exponent;
                    }
                } else {
                    significant[k] = QChar(significant[k].unicode() + 1);
                    break;
                }
            }
        }
        significant = significant.leftJustified(precision, u'0');
        digits.Exponent = exponent - scan.DecimalIndex;
    }
    digits.Integer = significant.left(scan.DecimalIndex);
    digits.Fraction = significant.mid(scan.DecimalIndex);
    return digits;
}

// Merges the digits into the section's text. Digits are written only at placeholders, so a section
// of plain text shows just that text, with the minus if asked for.
QString ApplyNumberSection(QStringView section, const TNumberSection &scan, const TNumberDigits &digits, bool minus,
                           const TLocaleFormat &locale)
{
    const QString &integer = digits.Integer;
    const qsizetype integerCount = integer.size();
    // The fraction runs to its last digit other than 0 but at least to the last "0" placeholder:
    // with "0.0##" 1.25 shows two fraction digits and 1 shows one.
    const int shownFraction = std::max(scan.ForcedFractionDigits(), int(StripTrailingZeros(digits.Fraction).size()));
    QString out;
    if (minus)
        out += u'-';

    // Digits are counted from the decimal point leftwards; a thousands separator
    // follows every digit whose place is a positive multiple of three.
    auto putIntegerDigit = [&](qsizetype place) {
        out += integer[integerCount - 1 - place];
        if (scan.Thousands && place > 0 && place % 3 == 0)
            out += locale.ThousandSeparator;
    };
    bool integerStarted = false;
    // Digits beyond the integer placeholders go before the first placeholder.
    auto putLeadingDigits = [&](qsizetype downTo) {
        for (qsizetype place = integerCount - 1; place >= downTo; --place)
            putIntegerDigit(place);
        integerStarted = true;
    };

    int placeholder = 0;
    bool exponentDone = false;
    for (qsizetype i = 0; i < section.size();) {
        const QChar c = section[i];
        if (IsQuote(c)) {
            out += QuotedText(section, i);
            i = SkipQuoted(section, i);
            continue;
        }
        if (scan.Scientific && !exponentDone && StartsExponent(section, i)) {
            const int zeros = ExponentZeros(section, i);
            out += c;
            if (digits.Exponent < 0)
                out += u'-';
            else if (section[i + 1] == u'+')
                out += u'+';
            out += QString::number(std::abs(digits.Exponent)).rightJustified(zeros, u'0');
            exponentDone = true;
            i += 2 + zeros;
            continue;
        }
        const bool isPlaceholder = (c == u'0' || c == u'#') && !exponentDone;
        if (isPlaceholder) {
            if (placeholder < scan.DecimalIndex) {
                // The place counts from 0 at the units. In "###" the first placeholder has place
                // 2, so for 1234567 it first writes places 6 to 3 and then its own.
                const qsizetype place = scan.DecimalIndex - 1 - placeholder;
                if (!integerStarted)
                    putLeadingDigits(place + 1);
                if (place < integerCount)
                    putIntegerDigit(place);
            } else {
                // ".00" has no integer placeholder, so 12.5 writes its 12 here, before the
                // separator.
                if (!integerStarted)
                    putLeadingDigits(0);
                const int index = placeholder - scan.DecimalIndex;
                if (index < shownFraction) {
                    // The separator comes with the first fraction digit shown, not at the point in
                    // the format, so "#.##" shows 5 without one. Text between the point and the
                    // next placeholder therefore stands before the separator.
                    if (index == 0)
                        out += locale.DecimalSeparator;
                    out += digits.Fraction[index];
                }
            }
            ++placeholder;
        } else if (c != u'.' && c != u',') {
            out += c;
        }
        ++i;
    }
    return out;
}

} // namespace

QString FormatNumberDisplay(const QString &format, TCurrency value, const TLocaleFormat &locale)
{
    const QStringList sections = SplitSections(format);
    // An empty first section means no format at all, whatever the other sections hold.
    if (sections[0].isEmpty())
        return value.ToText(locale.DecimalSeparator);

    const std::optional<TCurrency> positive = value.Magnitude();
    if (!positive)
        return value.ToText(locale.DecimalSeparator);
    const TCurrency magnitude = *positive;
    auto sectionUsable = [&](int index) { return index < sections.size() && !sections[index].isEmpty(); };
    // A negative value with its own section gets no minus added; the section draws its own sign:
    // "0.00;(0.00)" shows -5 as (5.00) where the separator is a point. Without one it uses the
    // first section and a minus.
    int index = value.IsNegative() && sectionUsable(1) ? 1 : 0;

    TNumberSection scan = ScanSection(sections[index]);
    TNumberDigits digits;
    bool isZero = magnitude.IsZero();
    if (scan.Scientific) {
        digits = ScientificDigits(magnitude, scan);
    } else {
        // Rounding comes before the zero test, so -0.004 in "0.00" counts as zero and shows no
        // minus. A scientific section skips this: there only an exact 0 is zero.
        const std::optional<TCurrency> rounded = magnitude.RoundedTo(scan.Decimals());
        if (!rounded)
            return value.ToText(locale.DecimalSeparator);
        isZero = rounded->IsZero();
        digits = PlainDigits(*rounded, scan);
    }
    // A value that shows as zero takes the zero section, else the first one, unsigned.
    if (isZero) {
        index = sectionUsable(2) ? 2 : 0;
        scan = ScanSection(sections[index]);
        digits = scan.Scientific ? ScientificDigits(TCurrency(), scan) : PlainDigits(TCurrency(), scan);
        return ApplyNumberSection(sections[index], scan, digits, false, locale);
    }
    return ApplyNumberSection(sections[index], scan, digits, value.IsNegative() && index == 0, locale);
}

namespace {

bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

QChar AsciiUpper(QChar c)
{
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c;
}

bool MatchesAt(QStringView format, qsizetype i, QStringView word)
{
    return format.mid(i).startsWith(word, Qt::CaseInsensitive);
}

// An hour uses the 12-hour clock when the next "a" of the format (outside quotes,
// before any further hour) starts an am/pm marker.
bool UsesTwelveHourClock(QStringView format, qsizetype from)
{
    bool quoted = false;
    for (qsizetype i = from; i < format.size(); ++i) {
        const QChar c = format[i];
        if (IsQuote(c)) {
            quoted = !quoted;
        } else if (!quoted && (c == u'a' || c == u'A')) {
            return MatchesAt(format, i, u"am/pm") || MatchesAt(format, i, u"a/p") || MatchesAt(format, i, u"ampm");
        } else if (!quoted && (c == u'h' || c == u'H')) {
            return false;
        }
    }
    return false;
}

QString Number(int value, int width)
{
    return QString::number(value).rightJustified(width, u'0');
}

// Standard formats (ddddd, t, c ...) expand into the locale's formats, two levels deep
// at most, so that a locale format naming itself cannot loop.
constexpr int MaxFormatDepth = 2;

void AppendDateTime(QString &out, QStringView format, const QDateTime &value, const TLocaleFormat &locale, int depth)
{
    const QDate date = value.date();
    const QTime time = value.time();
    QChar lastToken;
    // The format given by the caller runs at depth 0, so locale formats expand at depths 1 and 2;
    // beyond that the token adds nothing.
    auto nested = [&](const QString &inner) {
        if (depth < MaxFormatDepth)
            AppendDateTime(out, inner, value, locale, depth + 1);
    };

    for (qsizetype i = 0; i < format.size();) {
        const QChar starter = format[i];
        QChar token = starter;
        if (IsAsciiLetter(starter)) {
            token = AsciiUpper(starter);
            // Only letters change lastToken, so the colon in "hh:mm" does not part the minutes
            // from the hour. The minutes then become the last token, and a later m is a month
            // again.
            if (token == u'M' && lastToken == u'H')
                token = u'N';
            lastToken = token;
        }
        qsizetype count = 1;
        while (i + count < format.size() && format[i + count] == starter)
            ++count;

        switch (token.unicode()) {
        case 'Y':
            out += count <= 2 ? Number(date.year() % 100, 2) : Number(date.year(), 4);
            break;
        case 'M':
            if (count <= 2)
                out += Number(date.month(), int(count));
            else
                out += (count == 3 ? locale.ShortMonthNames : locale.LongMonthNames).value(date.month() - 1);
            break;
        case 'D':
            // Qt numbers Monday 1 to Sunday 7, and the remainder by 7 makes Sunday 0, so the name
            // lists must begin with Sunday.
            if (count <= 2)
                out += Number(date.day(), int(count));
            else if (count <= 4)
                out += (count == 3 ? locale.ShortDayNames : locale.LongDayNames).value(date.dayOfWeek() % 7);
            else
                nested(count == 5 ? locale.ShortDateFormat : locale.LongDateFormat);
            break;
        case 'H': {
            int hour = time.hour();
            // The marker is sought only in the format at hand, so one behind a "t" has no effect
            // on the hours inside the expanded time format. On the 12-hour clock 0 becomes 12, 12
            // stays and 15 becomes 3.
            if (UsesTwelveHourClock(format, i + count))
                hour = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
            out += Number(hour, int(std::min<qsizetype>(count, 2)));
            break;
        }
        case 'N':
            out += Number(time.minute(), int(std::min<qsizetype>(count, 2)));
            break;
        case 'S':
            out += Number(time.second(), int(std::min<qsizetype>(count, 2)));
            break;
        case 'Z':
            out += Number(time.msec(), count <= 1 ? 1 : 3);
            break;
        case 'T':
            nested(count == 1 ? locale.ShortTimeFormat : locale.LongTimeFormat);
            break;
        case 'C':
            nested(locale.ShortDateFormat);
            if (time != QTime(0, 0)) {
                out += u' ';
                nested(locale.LongTimeFormat);
            }
            break;
        case 'A': {
            const bool afternoon = time.hour() >= 12;
            if (MatchesAt(format, i, u"am/pm")) {
                // The marker's own letters are copied, so the case typed in the format is kept:
                // "AM/PM" gives PM from index 3 in the afternoon.
                out += format.mid(afternoon ? i + 3 : i, 2);
                i += 5;
            } else if (MatchesAt(format, i, u"a/p")) {
                out += format.mid(afternoon ? i + 2 : i, 1);
                i += 3;
            } else if (MatchesAt(format, i, u"ampm")) {
                out += afternoon ? locale.TimePmText : locale.TimeAmText;
                i += 4;
            } else {
                out += starter;
                ++i;
            }
            // The index has already moved past the marker or the letter, so the step by count
            // below must be skipped.
            continue;
        }
        case '/':
            out += locale.DateSeparator;
            count = 1;
            break;
        case ':':
            out += locale.TimeSeparator;
            count = 1;
            break;
        case '"':
        case '\'': {
            out += QuotedText(format, i);
            i = SkipQuoted(format, i);
            continue;
        }
        default:
            out += starter;
            // One character is taken at a time; by the full run, "--" would show as "-".
            count = 1;
            break;
        }
        i += count;
    }
}

} // namespace

QString FormatDateTimeDisplay(const QString &format, const QDateTime &value, const TLocaleFormat &locale)
{
    if (!value.isValid())
        return QString();
    QString out;
    // An empty format acts as "c": the short date, with the long time after it unless that is
    // midnight.
    AppendDateTime(out, format.isEmpty() ? QStringLiteral("c") : format, value, locale, 0);
    return out;
}

// Spaces in these formats are plain text and remain where no digit stands: 5 in the first one
// begins with three spaces. A comma only switches the separators on, and "0,00" has three zeros,
// so it shows 5 as 005.
QStringList NumberFormatList()
{
    const QString roubles = TxtRoublesAbbrev();
    const QString kopecks = TxtKopecksAbbrev();
    return QStringList {
        "### ### ### ###.00",
        "### ### ### ### " + roubles + " 00 " + kopecks,
        "# " + TxtRoublesShort() + " 00 " + TxtKopecksShort(),
        "0, " + roubles + "00 " + kopecks,
        "$#.00",
        "E#.00",
        "0,00E+00",
        "0,00.00",
        "0,.00",
        "0," + roubles + ". .00 " + kopecks,
        "0,00",
        "##0,00.00",
        "##0,00",
        "000%",
    };
}

// No hour precedes an M here, so each run of M is a month, and the M of AM/PM is taken along with
// its marker.
QStringList DateFormatList()
{
    return QStringList {
        "DD.MM.YYYY",
        "DD.MMM.YYYY",
        "DD.MMMM.YYYY",
        "DD.MMM.YY",
        "DD.MMMM.YY",
        "DD.MM.YY",
        "YYYY.MM.DD",
        "YYYY.MMM.DD",
        "YYYY.MMMM.DD",
        "YY.MM.DD",
        "YY.MMM.DD",
        "YY.MMMM.DD",
        "DD.MM",
        "DD.MMM",
        "DD.MMMM",
        "MMM.YY",
        "MM.YYYY",
        "MMM.YYYY",
        "MMMM.YYYY",
        "DD.MMM.YYYY T AM/PM",
        "DD.MM.YYYY " + TxtYearAbbrevQuoted(),
    };
}
