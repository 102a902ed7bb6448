// The EAN-13 encoder and its two built-in variants.
#include "plugins/calcform/SHKEAN13.h"

#include "foundation/LibTextiStrok.h"

#include <algorithm>

namespace {

// Encodes a 13-digit code through tables held as data: a row of glyph set numbers for each first
// digit, the glyph sets, a guard character and a result expression. BuiltInTables fills such
// tables for two variants, SettingsText writes tables as text, and LoadSettings reads that text
// line by line into FTables, so settings must be loaded before Encode can give anything but an
// empty string. Encode then walks the expression term by term and finds each character through
// SetOfPosition and GlyphOf. InsertCheckDigit uses none of the tables.
const QString kCrLf = QStringLiteral("\r\n");
const QString kRowKey = QStringLiteral("str[1]=");
const QString kGuardKey = QStringLiteral("rs=");
const QString kResultKey = QStringLiteral("result=");

QString GlyphSetKey(int set)
{
    return QStringLiteral("ps%1=").arg(set);
}

// Sets of positions 2 to 7 by the first digit: 1 for odd parity, 3 for even.
const char *const kLeftParity[TSHKEAN13V1::kFirstDigits] = {
    "111111", "113133", "113313", "113331", "131133", "133113", "133311", "131313", "131331", "133131",
};

// A row holds the set number of each position: 0 for the first, the parity digits for positions 2
// to 7, and 2 for the last six. First digit 4 in variant 1 gives 0,1,3,1,1,3,3,2,2,2,2,2,2.
TSHKEAN13V1::TTables BuiltInTables(int variant)
{
    TSHKEAN13V1::TTables tables;
    const char *const sets[TSHKEAN13V1::kGlyphSets] = { "!\"#$%&'()*", "0123456789", "PQRSTUVWXY",
                                                        "@ABCDEFGHI",  "`abcdefghi", "pqrstuvwxy" };
    // The index in a set's string is the digit it draws, so each string needs exactly ten
    // characters: digit 7 is "7" in set 1 and "W" in set 2.
    for (int set = 0; set < TSHKEAN13V1::kGlyphSets; ++set)
        for (int digit = 0; digit < TSHKEAN13V1::kSetSize; ++digit)
            tables.GlyphSets[set][digit] = QChar::fromLatin1(sets[set][digit]);
    tables.Guard = QLatin1Char('|');
    for (int first = 0; first < TSHKEAN13V1::kFirstDigits; ++first) {
        int32_t *row = tables.ParityRows[first];
        row[0] = 0;
        for (int position = 1; position < 7; ++position)
            row[position] = kLeftParity[first][position - 1] - '0';
        for (int position = 7; position < TSHKEAN13V1::kPositions; ++position)
            row[position] = 2;
        // Variant 2 draws the start and end guards with the first and last bar digit.
        if (variant == 2) {
            // Every parity string begins with 1, so set 4 replaces the same set in all ten rows
            // and no parity is lost.
            row[1] = 4;
            row[12] = 5;
        }
    }
    // The closing ";" ends the last term for Encode, and the terms must be spelled exactly as
    // TermPosition accepts them. Variant 2 names only the middle guard, as its outer ones are part
    // of the digit glyphs.
    tables.ResultExpression = variant == 1
        ? QStringLiteral("str(1)+rs+str(2)+str(3)+str(4)+str(5)+str(6)+str(7)+rs+str(8)+str(9)+str(10)+str(11)+"
                         "str(12)+str(13)+rs;")
        : QStringLiteral("str(1)+str(2)+str(3)+str(4)+str(5)+str(6)+str(7)+rs+str(8)+str(9)+str(10)+str(11)+"
                         "str(12)+str(13);");
    return tables;
}

// The layout must stay readable by LoadSettings: a key has to open its line, and no heading may
// begin with a key, or it would be read as data.
QString SettingsText(const TSHKEAN13V1::TTables &tables)
{
    const QString comments[TSHKEAN13V1::kGlyphSets] = { TxtEanSequence0(), TxtEanSequence1(), TxtEanSequence2(),
                                                        TxtEanSequence3(), TxtEanSequence4(), TxtEanSequence5() };
    QString text;
    for (int set = 0; set < TSHKEAN13V1::kGlyphSets; ++set) {
        text += comments[set] + kCrLf + GlyphSetKey(set);
        for (QChar glyph : tables.GlyphSets[set])
            text += glyph;
        text += kCrLf + kCrLf;
    }
    text += TxtSeparatorWord() + kCrLf + kGuardKey + tables.Guard + kCrLf + kCrLf;
    const QString rule = QString(46, QLatin1Char('-'));
    text += kCrLf + TxtEncodingByFirstSymbol() + kCrLf + rule + kCrLf;
    for (int first = 0; first < TSHKEAN13V1::kFirstDigits; ++first) {
        const int32_t *row = tables.ParityRows[first];
        // For first digit 4 of variant 1 the line reads "str[1]=4 (0,   1,3,1,1,3,3,
        // 2,2,2,2,2,2)"; the reader drops the spaces, brackets and commas again.
        QString line =
            kRowKey + QString::number(first) + QStringLiteral(" (") + QString::number(row[0]) + QStringLiteral(",   ");
        for (int position = 1; position < 7; ++position)
            line += QString::number(row[position]) + QLatin1Char(',');
        line += QStringLiteral("   ");
        for (int position = 7; position < TSHKEAN13V1::kPositions - 1; ++position)
            line += QString::number(row[position]) + QLatin1Char(',');
        line += QString::number(row[TSHKEAN13V1::kPositions - 1]) + QLatin1Char(')');
        text += line + kCrLf;
    }
    text += rule + kCrLf + kCrLf + kCrLf + TxtResultWord() + kCrLf;
    // Written as it stands: a loaded expression already holds its closing ";", and one
    // added here would change what the tables encode once they are read back.
    text += kResultKey + tables.ResultExpression + kCrLf;
    return text;
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// k of a term "str(k)" written exactly so (1 to 13, no leading zero); 0 for any other.
int TermPosition(QStringView term)
{
    if (!term.startsWith(QLatin1String("str(")) || !term.endsWith(QLatin1Char(')')))
        return 0;
    // Five characters are "str(" and ")": "str(12)" has seven, which leaves the two of "12".
    const QStringView number = term.mid(4, term.size() - 5);
    if (number.isEmpty() || number.size() > 2 || number[0] == QLatin1Char('0'))
        return 0;
    int position = 0;
    for (QChar c : number) {
        if (!IsDigit(c))
            return 0;
        position = position * 10 + (c.unicode() - '0');
    }
    // Two digits can still reach 99, so 14 and above are refused here.
    return position <= TSHKEAN13V1::kPositions ? position : 0;
}

} // namespace

// Changes only what the lines name, so values without a line stay as they were, and a later line
// with the same key overwrites an earlier one. Spaces go first, which lets padded rows match. No
// key begins another, so at most one reader takes a line.
void TSHKEAN13V1::LoadSettings(const QStringList &lines)
{
    for (const QString &raw : lines) {
        QString line = raw;
        line.remove(QLatin1Char(' '));
        for (int set = 0; set < kGlyphSets; ++set)
            ReadGlyphSet(line, set);
        ReadGuard(line);
        ReadParityRow(line);
        ReadResult(line);
    }
}

void TSHKEAN13V1::ReadGlyphSet(const QString &line, int set)
{
    const QString key = GlyphSetKey(set);
    if (!line.startsWith(key))
        return;
    // A short value fills what it has; the rest of the set stays as it was.
    const QString glyphs = line.mid(key.size(), kSetSize);
    for (int digit = 0; digit < glyphs.size(); ++digit)
        FTables.GlyphSets[set][digit] = glyphs[digit];
}

void TSHKEAN13V1::ReadGuard(const QString &line)
{
    // Only the first character after the key counts; an empty value keeps the guard held so far.
    if (line.startsWith(kGuardKey) && line.size() > kGuardKey.size())
        FTables.Guard = line[kGuardKey.size()];
}

void TSHKEAN13V1::ReadParityRow(const QString &line)
{
    for (int first = 0; first < kFirstDigits; ++first) {
        const QString key = kRowKey + QString::number(first);
        if (!line.startsWith(key))
            continue;
        QString numbers = line;
        numbers.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        numbers = numbers.mid(key.size());
        // With the commas gone each character is one position's set, so a set number can have only
        // one digit: "(0,1,3" becomes "013".
        numbers.remove(QLatin1Char(','));
        // A non-digit ends the row; positions read before it keep their new sets.
        for (int position = 0; position < numbers.size() && position < kPositions; ++position) {
            if (!IsDigit(numbers[position]))
                break;
            FTables.ParityRows[first][position] = numbers[position].unicode() - '0';
        }
    }
}

void TSHKEAN13V1::ReadResult(const QString &line)
{
    // An empty value is taken too, unlike the guard's; Encode then gives an empty string.
    if (line.startsWith(kResultKey))
        FTables.ResultExpression = line.mid(kResultKey.size());
}

QString TSHKEAN13V1::BuildSettingsText(int variant) const
{
    if (variant == 0)
        return SettingsText(FTables);
    if (variant == 1 || variant == 2)
        return SettingsText(BuiltInTables(variant));
    return {};
}

// With variant 1, code "4012345678901" begins "%|0A2": digit 4 from set 0, the guard, then 0, 1
// and 2 from sets 1, 3 and 1, as row 4 says. The check digit is not verified here.
QString TSHKEAN13V1::Encode(const QString &code) const
{
    const QChar first = code.isEmpty() ? QChar() : code[0];
    const QStringView expression = FTables.ResultExpression;
    QString output;
    qsizetype start = 0;
    for (int terms = 0; terms < kMaxTerms; ++terms) {
        // A term ends at the next "+", and only when none is left at the ";". Text after the last
        // of these marks is not a term, so an expression without ";" loses its final one.
        qsizetype end = expression.indexOf(QLatin1Char('+'), start);
        if (end < 0)
            end = expression.indexOf(QLatin1Char(';'), start);
        if (end < 0)
            break;
        const QStringView term = expression.mid(start, end - start);
        start = end + 1;
        if (term == QLatin1String("rs")) {
            output += FTables.Guard;
            continue;
        }
        const int position = TermPosition(term);
        if (position > 0) {
            // A code that is too short gives a null character here, which GlyphOf draws as "#".
            // Terms that are neither "rs" nor a valid position add nothing.
            const QChar digit = position <= code.size() ? code[position - 1] : QChar();
            output += GlyphOf(SetOfPosition(first, position), digit);
        }
    }
    return output;
}

std::optional<QString> TSHKEAN13V1::InsertCheckDigit(const QString &digits, int position)
{
    if (digits.size() != kPositions - 1)
        return QString();
    for (QChar c : digits)
        if (!IsDigit(c))
            return std::nullopt;
    // Positions outside the range move to the nearest end: 0 becomes 1 and 20 becomes 13.
    position = std::clamp(position, 1, kPositions);
    // Weights are 1 at odd and 3 at even positions, counted after the insertion. Neither shares a
    // factor with 10, so exactly one candidate fits. For "123456789012" and position 13 the others
    // sum to 26 + 3 * 22 = 92, which gives 8.
    for (int candidate = 0; candidate <= 9; ++candidate) {
        const QString code = digits.left(position - 1) + QChar(u'0' + candidate) + digits.mid(position - 1);
        int sum = 0;
        for (int i = 0; i < kPositions; ++i)
            sum += (code[i].unicode() - '0') * (i % 2 == 1 ? 3 : 1);
        if (sum % 10 == 0)
            return code;
    }
    return std::nullopt; // not reached: every position has a fitting digit
}

int TSHKEAN13V1::SetOfPosition(QChar first, int position) const
{
    if (!IsDigit(first) || position < 1 || position > kPositions)
        return -1;
    // The checks above keep both indexes inside the table. The set itself may be any digit from 0
    // to 9, as loaded; GlyphOf deals with those above 5.
    return FTables.ParityRows[first.unicode() - '0'][position - 1];
}

QChar TSHKEAN13V1::GlyphOf(int set, QChar digit) const
{
    // Tested first, so a code with a bad first character shows "$" at every position, whatever its
    // other characters are.
    if (set == -1)
        return QLatin1Char('$');
    if (set < 0 || set >= kGlyphSets)
        return QLatin1Char('@');
    if (!IsDigit(digit))
        return QLatin1Char('#');
    return FTables.GlyphSets[set][digit.unicode() - '0'];
}
