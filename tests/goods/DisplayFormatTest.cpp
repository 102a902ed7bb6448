/*
 * Checks how amounts and date-times turn into text under format strings. Two tests pair the lists
 * returned by NumberFormatList and DateFormatList with tables of expected text by position, so
 * those tables depend on the order of the lists. The rule tests then take hand-written formats, a
 * rule or two per case. Amounts pass through Number, which parses the text with a decimal comma
 * and formats it with the altered Russian locale; the rest check the default locale, the ends of
 * the amount range and an empty date.
 */
#include "goods/DisplayFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The Russian conventions with a plain blank between thousands, to keep the cases readable.
TLocaleFormat TestLocale()
{
    TLocaleFormat locale = RussianLocaleFormat();
    locale.ThousandSeparator = u' ';
    return locale;
}

TCurrency Money(const char *text)
{
    // The comma given here is why the cases write their values as "1234,5".
    return TCurrency::FromText(QString::fromUtf8(text), u',').value();
}

QString Number(const QString &format, const char *value)
{
    return FormatNumberDisplay(format, Money(value), TestLocale());
}

} // namespace

TEST(DisplayFormat, OfferedNumberFormatsShowValues)
{
    const QStringList formats = NumberFormatList();
    // An assert, not an expectation: the loop below reads the table by the list's index, and a
    // longer list would run past the table's end.
    ASSERT_EQ(formats.size(), 14);
    // Literal characters always print, the first "." marks the decimal point and prints
    // as the locale's separator just before the first decimal shown.
    const struct
    {
        // What one format gives for 1234,5, 5 and -0,75. The last has a zero whole part, so it
        // tells formats that print a leading 0 ("-0,75") from those that leave it out or blank ("-
        // ,75").
        const char *big;
        const char *small;
        const char *negative;
    } expected[] = {
        { "  1 234,50", "   5,00", "-   ,75" },
        { "  1 234 руб ,50 коп", "   5 руб ,00 коп", "-    руб ,75 коп" },
        { "1234 р ,50 к", "5 р ,00 к", "- р ,75 к" },
        { "1 234 руб,50 коп", "5 руб,00 коп", "-0 руб,75 коп" },
        { "$1234,50", "$5,00", "-$,75" },
        { "E1234,50", "E5,00", "-E,75" },
        { "123E+01", "500E-02", "-750E-03" },
        { "1 234,50", "005,00", "-000,75" },
        { "1 234,50", "5,00", "-0,75" },
        { "1 234руб ,50 коп", "5руб ,00 коп", "-0руб ,75 коп" },
        { "1 235", "005", "-001" },
        { "1 234,50", "005,00", "-000,75" },
        { "1 235", "005", "-001" },
        { "1235%", "005%", "-001%" },
    };
    for (int i = 0; i < formats.size(); ++i) {
        EXPECT_EQ(Number(formats[i], "1234,5"), QString::fromUtf8(expected[i].big)) << formats[i].toStdString();
        EXPECT_EQ(Number(formats[i], "5"), QString::fromUtf8(expected[i].small)) << formats[i].toStdString();
        EXPECT_EQ(Number(formats[i], "-0,75"), QString::fromUtf8(expected[i].negative)) << formats[i].toStdString();
    }
}

TEST(DisplayFormat, NumberFormatRules)
{
    // Sections are positive;negative;zero and are chosen after rounding: -0,001 under two decimals
    // rounds to 0,00, so it takes the zero section, and with no zero section it prints as zero
    // without a sign. "0" forces a digit where "#" leaves it out, so 0,5 under "#.##" is ",5".
    // "E-" writes a sign only for negative exponents (1250 gives E03, 0,0125 gives E-02), "e+"
    // writes it for positive ones too. 9,96 with one decimal rounds to 10,0 and is scaled again to
    // 1,0E+01.
    const struct
    {
        const char *format;
        const char *value;
        const char *shown;
    } cases[] = {
        { "#,##0.00", "1234567,891", "1 234 567,89" },
        { "#,##0.00", "0,005", "0,01" }, // halves away from zero
        { "0.00", "-2,125", "-2,13" },
        { "0.##", "5", "5" },
        { "0.##", "5,5", "5,5" },
        { "#.##", "0,5", ",5" },
        { "#", "0", "" },
        { "00", "123", "123" }, // more digits than places go before the first place
        { ".00", "12,5", "12,50" },
        { "0.000000", "1,5", "1,500000" },
        { "0.00;(0.00);'ноль'", "5", "5,00" },
        { "0.00;(0.00);'ноль'", "-5", "(5,00)" },
        { "0.00;(0.00);'ноль'", "0", "ноль" },
        { "0.00;(0.00);'ноль'", "-0,001", "ноль" }, // shows as zero, so the zero section
        { "0.00;;", "-5", "-5,00" }, // an empty section falls back to the first
        { "0.0;(0.0)", "-0,01", "0,0" },
        { "0\" ;x\"", "5", "5 ;x" },
        { "'#'0", "5", "#5" },
        { "0.00E-00", "0,0125", "1,25E-02" },
        { "0.00E-00", "1250", "1,25E03" },
        { "0.00e+0", "1250", "1,25e+3" },
        { "0.0E+00", "9,96", "1,0E+01" }, // rounding carries into a new digit
        { "0.00E+00", "0", "0,00E+00" },
        { "", "1234,5", "1234,5" },
        { ";0", "-3", "-3" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(Number(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.shown))
            << c.format << " " << c.value;
}

TEST(DisplayFormat, DefaultLocaleSeparatesThousandsWithNoBreakSpace)
{
    // No locale is passed, so the default one applies. The separator is built from its code
    // because it looks like a plain blank in source.
    EXPECT_EQ(FormatNumberDisplay("#,##0.00", Money("1234,5")), QString("1") + QChar(0x00A0) + "234,50");
}

TEST(DisplayFormat, ValuesAtTheEdgeOfTheRangeShowWhole)
{
    // FromScaled counts ten-thousandths, so this is 922337203685477,5807 and rounds to ,58. The
    // lowest qint64 has no positive counterpart, which is why negating it to print the digits
    // would overflow.
    const qint64 max = std::numeric_limits<qint64>::max();
    EXPECT_EQ(FormatNumberDisplay("#,##0.00", TCurrency::FromScaled(-max), TestLocale()), "-922 337 203 685 477,58");
    // The lowest count is no amount; shown plainly, never negated.
    EXPECT_EQ(FormatNumberDisplay("#,##0.00", TCurrency::FromScaled(std::numeric_limits<qint64>::min()), TestLocale()),
              "-922337203685477,5808");
}

TEST(DisplayFormat, OfferedDateFormatsShowValues)
{
    // Day 5 and month 1 are different single digits, so a lost leading zero or a swapped day and
    // month shows up in the text.
    const QDateTime value(QDate(2024, 1, 5), QTime(14, 7, 9));
    const char *expected[] = {
        "05.01.2024",    "05.янв.2024",  "05.Январь.2024", "05.янв.24",      "05.Январь.24",
        "05.01.24",      "2024.01.05",   "2024.янв.05",    "2024.Январь.05", "24.01.05",
        "24.янв.05",     "24.Январь.05", "05.01",          "05.янв",         "05.Январь",
        "янв.24",        "01.2024",      "янв.2024",       "Январь.2024",    "05.янв.2024 14:07 PM",
        "05.01.2024 г.",
    };
    const QStringList formats = DateFormatList();
    ASSERT_EQ(formats.size(), 21);
    for (int i = 0; i < formats.size(); ++i)
        EXPECT_EQ(FormatDateTimeDisplay(formats[i], value), QString::fromUtf8(expected[i])) << formats[i].toStdString();
}

TEST(DisplayFormat, DateTimeFormatRules)
{
    // Both separators differ from the "/" and ":" in the formats, which proves that those
    // characters stand for the locale's separators and are not copied.
    TLocaleFormat locale = TestLocale();
    locale.DateSeparator = u'-';
    locale.TimeSeparator = u'.';
    locale.TimeAmText = "утра";
    locale.TimePmText = "вечера";
    // The 45 milliseconds tell "z" (45) from "zzz" (045).
    const QDateTime afternoon(QDate(2024, 1, 5), QTime(14, 7, 9, 45));
    // A three-digit year shows the padding of "yyyy" (0987), and half past midnight shows the hour
    // as 00 on the 24-hour clock and as 12 beside a marker.
    const QDateTime midnight(QDate(987, 11, 30), QTime(0, 30, 5));
    // "am/pm" and "a/p" print in the letter case of the format, while "ampm" takes the locale's
    // texts. "c" drops the time when it is exactly midnight. In "year: yyyy" the lone "y" gives
    // 24, "ear" is copied and ":" becomes the time separator.
    const struct
    {
        const char *format;
        QDateTime value;
        const char *shown;
    } cases[] = {
        { "d/m/yy h:n:s", afternoon, "5-1-24 14.7.9" },
        { "dd/mm/yyyy hh:nn:ss", midnight, "30-11-0987 00.30.05" },
        { "h:mm am/pm", midnight, "12.30 am" }, // "m" right after an hour is the minute
        { "hh:nn AM/PM", afternoon, "02.07 PM" },
        { "h a/p", afternoon, "2 p" },
        { "h ampm", midnight, "12 утра" },
        { "h'am/pm'", afternoon, "14am/pm" }, // quoted: not a marker
        { "h:nn h am/pm", afternoon, "14.07 2 pm" }, // each hour looks ahead to the next marker only
        { "dddd, ddd", afternoon, "пятница, Пт" },
        { "mmmm mmm", midnight, "Ноябрь ноя" },
        { "ddddd", afternoon, "05-01-2024" },
        { "dddddd", afternoon, "5 Январь 2024 г." },
        { "c", afternoon, "05-01-2024 14.07.09" },
        { "c", QDateTime(QDate(2024, 1, 5), QTime(0, 0)), "05-01-2024" },
        { "t | tt", afternoon, "14.07 | 14.07.09" },
        { "s.z s.zzz", afternoon, "9.45 9.045" },
        { "\"d\" d", afternoon, "d 5" },
        { "year: yyyy", afternoon, "24ear. 2024" }, // other letters print, "a" without a marker too
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatDateTimeDisplay(QString::fromUtf8(c.format), c.value, locale), QString::fromUtf8(c.shown))
            << c.format;
    // An invalid date-time gives empty text, not a row of zeros.
    EXPECT_EQ(FormatDateTimeDisplay("dd.mm.yyyy", QDateTime(), locale), "");
}
