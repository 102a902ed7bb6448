// The currency type that money columns, row formulas and the calculator compute in:
// a signed 64-bit count of ten-thousandths, so that sums of prices are exact. The range
// is symmetric, ±922337203685477,5807: the count's lowest value is no amount, so that
// every amount can be negated.
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <limits>
#include <optional>

class TCurrency
{
public:
    static constexpr int Decimals = 4;
    static constexpr qint64 Scale = 10000;
    static constexpr qint64 MaxScaled = std::numeric_limits<qint64>::max();

    constexpr TCurrency() = default;
    static constexpr TCurrency FromScaled(qint64 scaled)
    {
        TCurrency value;
        value.FScaled = scaled;
        return value;
    }
    static constexpr TCurrency FromInteger(qint64 units) { return FromScaled(units * Scale); }

    // Reads an optional sign, digits and at most one decimal separator (at least one
    // digit), with blanks and control characters allowed at both ends. Digits past
    // the fourth decimal round to the nearest ten-thousandth, halves to even. Empty
    // for anything else and for values out of range.
    static std::optional<TCurrency> FromText(QStringView text, QChar decimalSeparator);
    // The nearest ten-thousandth, halves to even; empty when not finite or out of range.
    static std::optional<TCurrency> FromDouble(double value);

    constexpr qint64 Scaled() const { return FScaled; }
    constexpr bool IsZero() const { return FScaled == 0; }
    constexpr bool IsNegative() const { return FScaled < 0; }
    // False only for the count's lowest value, which FromScaled alone can make.
    constexpr bool InRange() const { return FScaled >= -MaxScaled; }
    // The amount without its sign; empty outside the range.
    std::optional<TCurrency> Magnitude() const;
    double ToDouble() const { return double(FScaled) / double(Scale); }

    // The shortest text: no thousands separators, no trailing zeros, no separator
    // for whole values, a leading "-" when negative ("1234,5", "7", "-0,25").
    QString ToText(QChar decimalSeparator) const;

    // Rounded half away from zero to that many decimals (negative: to tens,
    // hundreds ...); empty when the result is out of range.
    std::optional<TCurrency> RoundedTo(int decimals) const;

    friend constexpr bool operator==(TCurrency, TCurrency) = default;
    friend constexpr auto operator<=>(TCurrency, TCurrency) = default;

private:
    qint64 FScaled = 0;
};

// The arithmetic of the type: empty on overflow. A product or quotient is the exact
// result brought to the nearest ten-thousandth, halves to even; a zero divisor
// gives empty.
std::optional<TCurrency> CurrencyAdd(TCurrency a, TCurrency b);
std::optional<TCurrency> CurrencySubtract(TCurrency a, TCurrency b);
std::optional<TCurrency> CurrencyMultiply(TCurrency a, TCurrency b);
std::optional<TCurrency> CurrencyDivide(TCurrency a, TCurrency b);
