/*
 * Provides stateless text, number and settings conversions that depend on neither the locale nor
 * each other's results. The text routines work on UTF-16 units: case folding touches only a to z,
 * and line splitting records slices of the source that one variant then copies into strings of
 * their own. Rounding goes through the decimal digits of a number instead of binary arithmetic, so
 * the outcome matches what a person reads. The converters turn stored integers and style names
 * into enum values and fall back to a default for input they do not know.
 */
#include "foundation/LibSysAllStrings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Shifts by the distance between the two alphabets: 'd' is 0x64, and 0x64 - 0x61 + 0x41 gives
// 0x44, 'D'. Units outside a to z, surrogates included, pass through unchanged.
char16_t UpperLatin(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - u'a' + u'A') : c;
}

} // namespace

QString UpperCaseLatin(QStringView text)
{
    // Works on a copy. One unit maps to one unit, so the length and all positions stay those of
    // the input.
    QString result = text.toString();
    for (QChar &c : result)
        c = QChar(UpperLatin(c.unicode()));
    return result;
}

bool SameTextLatin(QStringView a, QStringView b)
{
    // Folding never changes a length, so unequal sizes settle the answer, and the loop can index b
    // by a's size.
    if (a.size() != b.size())
        return false;
    // Folds unit by unit without building strings: "Abc" equals "aBC", while Cyrillic letters that
    // differ only in case stay different.
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (UpperLatin(a[i].unicode()) != UpperLatin(b[i].unicode()))
            return false;
    }
    return true;
}

// One pass with start at the beginning of the current line. For "a\r\nb\n" the CR at 1 closes "a",
// the LF at 2 is skipped and start becomes 3; the LF at 4 closes "b" and start becomes 5, the
// size, so no further line is added. Two breaks in a row give an empty line between them.
QList<QStringView> TextLineViews(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.sliced(start, i - start));
        // Steps over the LF of a CR LF pair, which would otherwise end a second, empty line. The
        // reverse order, LF then CR, does count as two breaks.
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Adds a last line that has no break after it. An empty text gets here with start equal to
    // size and yields an empty list.
    if (start < size)
        lines.append(text.sliced(start));
    return lines;
}

// Each view is copied into its own string, so the result stays valid after the source text is
// gone.
QStringList SplitTextLines(QStringView text)
{
    QStringList lines;
    for (QStringView line : TextLineViews(text))
        lines.append(line.toString());
    return lines;
}

QString TrimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Everything up to U+0020 goes, tabs and line breaks included; a no-break space (U+00A0) lies
    // above the limit and stays.
    while (first < last && text[first].unicode() <= ' ')
        ++first;
    // Stops at first, so a text of nothing but blanks ends with both indices equal and gives an
    // empty string.
    while (last > first && text[last - 1].unicode() <= ' ')
        --last;
    return text.mid(first, last - first);
}

QString LeftCharacters(const QString &text, qsizetype count)
{
    // end counts UTF-16 units while taken counts characters. For a text of 'a', a surrogate pair
    // and 'b' with count 2, end goes 0, 1, 3, and the first three units are returned. A count of
    // zero or less gives an empty string, and one beyond the length gives the whole text.
    qsizetype end = 0;
    // Two units are taken only for a high surrogate directly followed by a low one; an unpaired
    // surrogate counts as one character, which also keeps end within the text.
    for (qsizetype taken = 0; end < text.size() && taken < count; ++taken)
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate() ? 2 : 1;
    return text.left(end);
}

bool DeleteSubStr(const QString &sub, QString &text)
{
    // indexOf finds an empty string at position 0, so without this test an empty sub would be
    // reported as deleted.
    if (sub.isEmpty())
        return false;
    // The search respects letter case, and only one occurrence goes: removing "ab" from "abab"
    // leaves "ab".
    const qsizetype at = text.indexOf(sub);
    if (at < 0)
        return false;
    text.remove(at, sub.size());
    return true;
}

// Splits x into decimal digits and an exponent, cuts the digits at the wanted place, carries by
// hand and reads the result back. For RoundToDigits(2, 1.005) the digits are "1005" with exponent
// 0, so 3 are kept; the dropped '5' turns "100" into "101", and "101e-2" reads as 1.01.
// Multiplying by 100 first would bring in the binary error that this avoids.
double RoundToDigits(int digits, double x)
{
    // Infinities and NaN have no digits to cut, and zero has no leading nonzero digit for the
    // exponent to describe, so they come back as given.
    if (!std::isfinite(x) || x == 0)
        return x;
    // The shortest text that reads back as x: "d.ddde±x", the digits a person sees.
    char buffer[64];
    // The sign is left out here and put back at the end, which makes the rounding symmetric around
    // zero. The shortest form needs at most 17 digits, a point and a five-character exponent, so
    // 64 characters are ample.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific);
    const std::string text(buffer, written.ptr);
    // Scientific format always writes an 'e', so the position is valid for the loop and the
    // exponent read below.
    const std::size_t e = text.find('e');
    // The digits without the point: "1.25e+03" gives "125", whose first digit weighs 10^3.
    std::string mantissa;
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            mantissa += text[i];
    }
    // Starts just after the 'e'; strtol accepts the sign and leading zeros, so "+03" reads as 3
    // and "-05" as -5.
    const long exponent = std::strtol(text.c_str() + e + 1, nullptr, 10);

    // Digit i of the mantissa weighs 10^(exponent - i); keep those down to 10^-digits.
    const long keep = exponent + long(digits) + 1;
    // No digit lies beyond the wanted place, so x is returned bit for bit: 1.5 to 2 places has two
    // digits and keep is 3. It also keeps the index mantissa[keep] below in range.
    if (keep >= long(mantissa.size()))
        return x;
    std::string kept;
    // A negative keep means that even the first digit weighs less than a tenth of the rounding
    // unit, so the result is zero: 0.04 to an integer has exponent -2 and keep -1. With keep 0
    // nothing is kept, but the first digit still decides: 0.6 rounds to 1 and 0.4 to 0.
    if (keep >= 0) {
        kept = mantissa.substr(0, std::size_t(keep));
        // The first dropped digit alone decides: '5' or more means at least half a unit, whatever
        // follows it. The digits belong to the absolute value, so rounding up here moves away from
        // zero.
        if (mantissa[std::size_t(keep)] >= '5') {
            int i = int(kept.size()) - 1;
            // Carries through trailing nines. For 9.996 to 2 places "999" becomes "000", i ends at
            // -1 and a '1' is put in front: "1000e-2" is 10. An empty kept takes the same path and
            // becomes "1".
            while (i >= 0 && kept[std::size_t(i)] == '9')
                kept[std::size_t(i--)] = '0';
            if (i >= 0)
                ++kept[std::size_t(i)];
            else
                kept.insert(kept.begin(), '1');
        }
    }
    if (kept.empty() || kept.find_first_not_of('0') == std::string::npos)
        return 0.0; // never -0, which would print as "-0"
    // kept counts units of 10^-digits (one more leading digit after a carry is fine).
    const std::string result = kept + "e" + std::to_string(-long(digits));
    // The text is digits and an exponent without a decimal point, so the locale's decimal
    // separator cannot affect the reading. Negative digits work as well: 1250 with -2 keeps "12",
    // rounds to "13" and reads "13e2", which is 1300.
    const double magnitude = std::strtod(result.c_str(), nullptr);
    // Restores the sign left out above: -1.005 to 2 places gives -1.01.
    return x < 0 ? -magnitude : magnitude;
}

TViewStyle IntToViewStyle(int value)
{
    // Maps known numbers one by one instead of casting, so a damaged or out-of-range setting
    // cannot produce a value outside the enum. Zero is covered by the default.
    switch (value) {
    case 1:
        return VsSmallIcon;
    case 2:
        return VsList;
    case 3:
        return VsReport;
    default:
        return VsIcon;
    }
}

int ViewStyleToInt(TViewStyle style)
{
    // The enum values are the stored numbers, so the cast is the exact inverse of IntToViewStyle
    // for 0 to 3. Renumbering TViewStyle would change the meaning of settings already saved.
    return int(style);
}

Qt::WindowState IntToWindowState(int value)
{
    // The stored numbers are a scheme of their own and not Qt's flag values, so a cast would not
    // do: Qt::WindowFullScreen is 4, yet a stored 4 gives the normal state.
    switch (value) {
    case 1:
        return Qt::WindowMinimized;
    case 2:
        return Qt::WindowMaximized;
    default:
        return Qt::WindowNoState;
    }
}

int WindowStateToInt(Qt::WindowStates state)
{
    // The state is a set of flags that can hold both bits, so the order decides: minimized and
    // maximized together give 1, and the maximized bit is lost when the number is read back.
    // Single states survive a round trip through IntToWindowState.
    if (state & Qt::WindowMinimized)
        return 1;
    if (state & Qt::WindowMaximized)
        return 2;
    return 0;
}

TFontStyles FontStyleFromText(QStringView text)
{
    // Starts with no style and adds one bit for each name found, so order, separators and repeats
    // do not matter: "[fsBold,fsItalic]" gives 0x1 | 0x2 = 0x3. Unknown names are ignored, and an
    // empty text gives a plain font.
    TFontStyles styles;
    if (text.contains(u"fsBold"))
        styles |= FsBold;
    if (text.contains(u"fsItalic"))
        styles |= FsItalic;
    if (text.contains(u"fsUnderline"))
        styles |= FsUnderline;
    if (text.contains(u"fsStrikeOut"))
        styles |= FsStrikeOut;
    return styles;
}
