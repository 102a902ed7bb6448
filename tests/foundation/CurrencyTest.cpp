/*
 * Pins the fixed-point money type by its scaled count, where 10000 counts make one unit, so
 * results are compared as exact integers. The cases cover text in both directions, arithmetic,
 * conversion from double and rounding to a number of decimals. Two rounding rules are in play:
 * reading text, multiplying and dividing send halves to the even digit, while RoundedTo() sends
 * them away from zero. A result that does not fit comes back empty instead of wrapping round.
 */
#include "foundation/Currency.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Gives the count instead of the TCurrency, so a refused text compares as nullopt.
std::optional<qint64> Scaled(const char *text, QChar separator = u',')
{
    const std::optional<TCurrency> value = TCurrency::FromText(QString::fromUtf8(text), separator);
    return value ? std::optional<qint64>(value->Scaled()) : std::nullopt;
}

TCurrency C(qint64 scaled)
{
    return TCurrency::FromScaled(scaled);
}

} // namespace

TEST(Currency, ReadsNumberTexts)
{
    const struct
    {
        const char *text;
        std::optional<qint64> scaled;
    } cases[] = {
        { "12,5", 125000 },
        { " -0,25\t", -2500 },
        { "+7", 70000 },
        { ",5", 5000 },
        { "5,", 50000 },
        { "007", 70000 },
        { "1,23455", 12346 }, // a half past the fourth decimal goes to the even digit
        { "1,23445", 12344 },
        { "1,234451", 12345 },
        { "922337203685477,5807", std::numeric_limits<qint64>::max() },
        { "-922337203685477,5807", -std::numeric_limits<qint64>::max() },
        { "-922337203685477,5808", std::nullopt },
        { "922337203685477,5808", std::nullopt },
        { "99999999999999999999", std::nullopt },
        { "", std::nullopt },
        { ",", std::nullopt },
        { "-", std::nullopt },
        { "1,2,3", std::nullopt },
        { "1 000", std::nullopt },
        { "1.5", std::nullopt },
        { "1e3", std::nullopt },
        { "١٢", std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(Scaled(c.text), c.scaled) << c.text;
    EXPECT_EQ(Scaled("1.5", u'.'), 15000);
}

TEST(Currency, WritesTheShortestText)
{
    EXPECT_EQ(C(12345000).ToText(u','), "1234,5");
    EXPECT_EQ(C(70000).ToText(u','), "7");
    EXPECT_EQ(C(-2500).ToText(u'.'), "-0.25");
    EXPECT_EQ(C(1).ToText(u','), "0,0001");
    EXPECT_EQ(C(0).ToText(u','), "0");
    // The lowest count can still be written, although FromText() refuses this same text.
    EXPECT_EQ(C(std::numeric_limits<qint64>::min()).ToText(u','), "-922337203685477,5808");
}

TEST(Currency, ProductsAndQuotientsRoundHalvesToEven)
{
    // 97 * 5000 / 10000 is 48.5 counts and goes to the even 48; 99 gives 49.5 and goes to 50.
    EXPECT_EQ(CurrencyMultiply(C(97), C(5000)), C(48)); // 0,00485
    EXPECT_EQ(CurrencyMultiply(C(99), C(5000)), C(50)); // 0,00495
    EXPECT_EQ(CurrencyMultiply(C(-97), C(5000)), C(-48));
    EXPECT_EQ(CurrencyMultiply(C(25000), C(-40000)), C(-100000));
    EXPECT_EQ(CurrencyDivide(C(10000), C(30000)), C(3333));
    EXPECT_EQ(CurrencyDivide(C(20000), C(30000)), C(6667));
    EXPECT_EQ(CurrencyDivide(C(-10000), C(30000)), C(-3333));
    // 1 * 10000 / 20000 is half a count and falls to 0; 3 gives 1.5 and rises to 2.
    EXPECT_EQ(CurrencyDivide(C(1), C(20000)), C(0)); // 0,00005
    EXPECT_EQ(CurrencyDivide(C(3), C(20000)), C(2)); // 0,00015
}

TEST(Currency, FailsOnOverflowAndZeroDivisor)
{
    const TCurrency max = C(std::numeric_limits<qint64>::max());
    EXPECT_FALSE(CurrencyDivide(C(10000), C(0)));
    EXPECT_FALSE(CurrencyAdd(max, C(1)));
    EXPECT_FALSE(CurrencySubtract(C(std::numeric_limits<qint64>::min()), C(1)));
    EXPECT_FALSE(CurrencyMultiply(max, C(20000)));
    EXPECT_FALSE(CurrencyDivide(max, C(1000)));
    EXPECT_FALSE(TCurrency::FromDouble(1e300));
    EXPECT_EQ(TCurrency::FromDouble(0.1), C(1000));
}

// The lowest 64-bit count has no positive twin: it is no amount, and no routine makes it.
TEST(Currency, RangeIsSymmetric)
{
    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();
    // Doubles of this size are 0.125 apart, so .58 is held as .625, past the limit of .5807.
    EXPECT_FALSE(TCurrency::FromDouble(-922337203685477.58));
    EXPECT_FALSE(TCurrency::FromDouble(922337203685477.58));
    EXPECT_TRUE(TCurrency::FromDouble(-922337203685477.0));
    EXPECT_FALSE(CurrencySubtract(C(-max), C(1)));
    EXPECT_FALSE(CurrencyAdd(C(-max), C(-1)));
    EXPECT_FALSE(CurrencyMultiply(C(-max), C(10001)));
    EXPECT_FALSE(C(-max).RoundedTo(0));
    EXPECT_EQ(C(-max).Magnitude(), C(max));
    EXPECT_FALSE(C(min).Magnitude());
}

TEST(Currency, RoundsHalfAwayFromZero)
{
    // With 2 decimals 21250, or 2.125, becomes 2.13. Negative decimals round left of the point: -1
    // turns 15 into 20.
    const struct
    {
        int decimals;
        qint64 scaled;
        qint64 rounded;
    } cases[] = {
        { 2, 21250, 21300 },    { 2, -21250, -21300 }, { 2, 10050, 10100 }, { 2, 10049, 10000 },
        { -1, 150000, 200000 }, { 0, -5000, -10000 },  { 0, 4999, 0 },      { 4, 12345, 12345 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(C(c.scaled).RoundedTo(c.decimals), C(c.rounded)) << c.decimals << " " << c.scaled;
    EXPECT_FALSE(C(std::numeric_limits<qint64>::max()).RoundedTo(0));
}
