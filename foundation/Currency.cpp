/*
 * Converts amounts from and to text and doubles and does their arithmetic, answering an empty
 * optional where there is no valid amount. Text parsing, rounding to decimals, multiplication and
 * division work on a non-negative 128-bit magnitude with the sign kept apart, and end in
 * FromSignedWide for the range check. Addition and subtraction stay in 64 bits and rely on
 * overflow builtins.
 */
#include "foundation/Currency.h"

#include <cmath>
#include <limits>

namespace {

using Wide = __int128;

constexpr Wide MaxMagnitude = TCurrency::MaxScaled;

// Expects a non-negative magnitude. As the range is symmetric, one comparison covers both signs,
// and neither the negation nor the narrowing after it can overflow.
std::optional<TCurrency> FromSignedWide(bool negative, Wide magnitude)
{
    if (magnitude > MaxMagnitude)
        return std::nullopt;
    const Wide value = negative ? -magnitude : magnitude;
    return TCurrency::FromScaled(qint64(value));
}

// magnitude / divisor, rounded to the nearest whole number, halves to even.
Wide DivideHalfEven(Wide magnitude, Wide divisor)
{
    Wide quotient = magnitude / divisor;
    const Wide twiceRest = (magnitude % divisor) * 2;
    if (twiceRest > divisor || (twiceRest == divisor && (quotient & 1) != 0))
        ++quotient;
    return quotient;
}

// The value is widened before it is negated, so even the lowest qint64 has a magnitude.
Wide WideMagnitude(Wide value)
{
    return value < 0 ? -value : value;
}

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsTrimmed(QChar c)
{
    return c.unicode() <= ' ';
}

} // namespace

std::optional<TCurrency> TCurrency::FromText(QStringView text, QChar decimalSeparator)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsTrimmed(text[begin]))
        ++begin;
    while (end > begin && IsTrimmed(text[end - 1]))
        --end;

    qsizetype i = begin;
    bool negative = false;
    if (i < end && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }

    Wide whole = 0;
    int digits = 0;
    while (i < end && IsAsciiDigit(text[i])) {
        whole = whole * 10 + (text[i].unicode() - '0');
        // Tested at each digit, so that a long run of digits can't overflow the wide type. The
        // limit is in ten-thousandths and thus loose for whole units; FromSignedWide makes the
        // exact check.
        if (whole > MaxMagnitude)
            return std::nullopt;
        ++digits;
        ++i;
    }

    Wide fraction = 0;
    int fractionDigits = 0;
    // Of the digits past the fourth decimal, the first decides the rounding; the later ones only
    // tell an exact half from more than a half. -1 means that none was dropped.
    int firstDropped = -1;
    bool droppedNonZero = false;
    if (i < end && text[i] == decimalSeparator) {
        ++i;
        while (i < end && IsAsciiDigit(text[i])) {
            const int digit = text[i].unicode() - '0';
            if (fractionDigits < Decimals) {
                fraction = fraction * 10 + digit;
                ++fractionDigits;
            } else if (firstDropped < 0) {
                firstDropped = digit;
            } else if (digit != 0) {
                droppedNonZero = true;
            }
            ++digits;
            ++i;
        }
    }
    if (i != end || digits == 0)
        return std::nullopt;

    for (int k = fractionDigits; k < Decimals; ++k)
        fraction *= 10;
    Wide magnitude = whole * Scale + fraction;
    // 1,00005 stays at 10000, the even count; 1,00015 goes from 10001 to 10002; 1,000050001 is
    // above the half and gives 10001.
    if (firstDropped > 5 || (firstDropped == 5 && (droppedNonZero || (magnitude & 1) != 0)))
        ++magnitude;
    return FromSignedWide(negative, magnitude);
}

std::optional<TCurrency> TCurrency::FromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double scaled = std::nearbyint(value * double(Scale));
    // 2^63 both ways lies outside: the nearest doubles inside are 1024 counts away.
    if (scaled >= 9223372036854775808.0 || scaled <= -9223372036854775808.0)
        return std::nullopt;
    return FromScaled(qint64(scaled));
}

std::optional<TCurrency> TCurrency::Magnitude() const
{
    // The lowest count is refused because negating it would overflow 64 bits.
    if (!InRange())
        return std::nullopt;
    return FromScaled(FScaled < 0 ? -FScaled : FScaled);
}

QString TCurrency::ToText(QChar decimalSeparator) const
{
    const Wide magnitude = WideMagnitude(FScaled);
    QString text;
    if (FScaled < 0)
        text += u'-';
    text += QString::number(qulonglong(magnitude / Scale));
    int fraction = int(magnitude % Scale);
    if (fraction != 0) {
        int width = Decimals;
        // The width shrinks with each zero removed, which keeps the leading zeros: 10500 leaves
        // the fraction 500, cut to 5 at width 2, and prints as 1,05.
        while (fraction % 10 == 0) {
            fraction /= 10;
            --width;
        }
        text += decimalSeparator;
        text += QString::number(fraction).rightJustified(width, u'0');
    }
    return text;
}

std::optional<TCurrency> TCurrency::RoundedTo(int decimals) const
{
    if (decimals >= Decimals)
        return *this;
    // Past 10^30 every value rounds to zero; the cap keeps the unit inside the wide type.
    const int exponent = std::min(Decimals - decimals, 30);
    Wide unit = 1;
    for (int k = 0; k < exponent; ++k)
        unit *= 10;
    const Wide magnitude = WideMagnitude(FScaled);
    Wide units = magnitude / unit;
    // 12500 (1,25) to one decimal has unit 1000, 12 units and a rest of 500, so it becomes 13000
    // (1,3).
    if ((magnitude % unit) * 2 >= unit)
        ++units;
    return FromSignedWide(FScaled < 0, units * unit);
}

std::optional<TCurrency> CurrencyAdd(TCurrency a, TCurrency b)
{
    qint64 sum = 0;
    // The second test refuses the lowest count, which fits 64 bits but is no amount.
    if (__builtin_add_overflow(a.Scaled(), b.Scaled(), &sum) || sum < -TCurrency::MaxScaled)
        return std::nullopt;
    return TCurrency::FromScaled(sum);
}

std::optional<TCurrency> CurrencySubtract(TCurrency a, TCurrency b)
{
    qint64 difference = 0;
    if (__builtin_sub_overflow(a.Scaled(), b.Scaled(), &difference) || difference < -TCurrency::MaxScaled)
        return std::nullopt;
    return TCurrency::FromScaled(difference);
}

std::optional<TCurrency> CurrencyMultiply(TCurrency a, TCurrency b)
{
    const Wide product = Wide(a.Scaled()) * Wide(b.Scaled());
    return FromSignedWide(product < 0, DivideHalfEven(WideMagnitude(product), TCurrency::Scale));
}

std::optional<TCurrency> CurrencyDivide(TCurrency a, TCurrency b)
{
    if (b.IsZero())
        return std::nullopt;
    // Scaling the dividend first keeps four decimals: 1 / 3 is 100000000 / 30000, giving 3333, or
    // 0,3333.
    const Wide numerator = Wide(a.Scaled()) * TCurrency::Scale;
    const bool negative = (numerator < 0) != (b.Scaled() < 0);
    const Wide quotient = DivideHalfEven(WideMagnitude(numerator), WideMagnitude(b.Scaled()));
    return FromSignedWide(negative && quotient != 0, quotient);
}
