/*
 * Runs tables of inputs through the rounding, substring and case helpers and through the
 * converters between stored settings and Qt or font values. The converters are checked in both
 * directions where both exist, and numbers outside their range must fall back to a default.
 */
#include "foundation/LibSysAllStrings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// The double nearest to 1.005 lies slightly below it, so multiplying by 100 and rounding would
// give 1.0. The expected 1.01 requires rounding the decimal form of the number.
TEST(LibSysAllStrings, RoundToDigitsRoundsTheDecimalValueHalfAwayFromZero)
{
    struct Case
    {
        // Negative digits round to the left of the point: -1 turns 15.0 into 20.0, and -3 turns
        // 4.0 into 0.0. Extreme counts must not overflow: 400 leaves 0.1 as it is.
        int digits;
        double x;
        double expected;
    } cases[] = {
        { 2, 2.125, 2.13 },    { 2, -2.125, -2.13 }, { 2, 1.005, 1.01 },     { 2, -1.005, -1.01 }, { 2, 1.0049, 1.0 },
        { 2, 9.995, 10.0 },    { 2, 0.285, 0.29 },   { 2, 123.456, 123.46 }, { 2, 5.0, 5.0 },      { 2, 0.004, 0.0 },
        { 2, 0.005, 0.01 },    { 3, 1.0005, 1.001 }, { 1, 0.05, 0.1 },       { 0, -0.5, -1.0 },    { 0, 2.5, 3.0 },
        { 0, 0.49, 0.0 },      { 0, 99.5, 100.0 },   { -1, 15.0, 20.0 },     { -1, 14.9, 10.0 },   { -2, 150.0, 200.0 },
        { -2, 149.99, 100.0 }, { -1, 4.0, 0.0 },     { -3, 4.0, 0.0 },       { 2, 1e300, 1e300 },  { 2, 1e-300, 0.0 },
        { 400, 0.1, 0.1 },     { -400, 1e300, 0.0 }, { 2, 0.0, 0.0 },
    };
    for (const Case &c : cases) {
        const double result = RoundToDigits(c.digits, c.x);
        EXPECT_EQ(result, c.expected) << c.digits << ", " << c.x;
        // Negative zero compares equal to zero, so only the sign bit reveals it.
        EXPECT_FALSE(result == 0 && std::signbit(result)) << "negative zero for " << c.x;
    }
    // NaN is unequal even to itself, so it cannot go in the table.
    EXPECT_TRUE(std::isnan(RoundToDigits(2, std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(RoundToDigits(2, -std::numeric_limits<double>::infinity()), -std::numeric_limits<double>::infinity());
    EXPECT_FALSE(std::signbit(RoundToDigits(2, -0.004)));
}

// An empty substring counts as not found, although a QString search would find it at position 0.
// Case matters, so "Ab" does not match "ab".
TEST(LibSysAllStrings, DeleteSubStrRemovesTheFirstOccurrence)
{
    struct Case
    {
        const char *sub;
        const char *text;
        bool deleted;
        const char *after;
    } cases[] = {
        { "ab", "xabyab", true, "xyab" }, { "zz", "xabyab", false, "xabyab" }, { "", "xabyab", false, "xabyab" },
        { "xabyab", "xabyab", true, "" }, { "Ab", "xabyab", false, "xabyab" },
    };
    for (const Case &c : cases) {
        QString text = c.text;
        EXPECT_EQ(DeleteSubStr(c.sub, text), c.deleted) << c.sub;
        EXPECT_EQ(text, c.after) << c.sub;
    }
}

TEST(LibSysAllStrings, LatinCaseRules)
{
    EXPECT_EQ(UpperCaseLatin(QString::fromUtf8("name_Имя1")), QString::fromUtf8("NAME_Имя1"));
    EXPECT_TRUE(SameTextLatin(u"tableTxt", u"TABLETXT"));
    // Only Latin letters fold, so Cyrillic words that differ in case stay different.
    EXPECT_FALSE(SameTextLatin(QString::fromUtf8("имя"), QString::fromUtf8("ИМЯ")));
    EXPECT_FALSE(SameTextLatin(u"abc", u"abcd"));
}

TEST(LibSysAllStrings, SettingsConverters)
{
    const TViewStyle styles[] = { VsIcon, VsSmallIcon, VsList, VsReport };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(IntToViewStyle(i), styles[i]);
        EXPECT_EQ(ViewStyleToInt(styles[i]), i);
    }
    EXPECT_EQ(IntToViewStyle(4), VsIcon);
    EXPECT_EQ(IntToViewStyle(-1), VsIcon);

    const Qt::WindowState states[] = { Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(IntToWindowState(i), states[i]);
        EXPECT_EQ(WindowStateToInt(states[i]), i);
    }
    EXPECT_EQ(IntToWindowState(3), Qt::WindowNoState);
    // When both flags are set, minimized wins over maximized.
    EXPECT_EQ(WindowStateToInt(Qt::WindowMinimized | Qt::WindowMaximized), 1);
    EXPECT_EQ(WindowStateToInt(Qt::WindowFullScreen), 0);

    EXPECT_EQ(FontStyleFromText(u"[fsBold,fsStrikeOut]"), FsBold | FsStrikeOut);
    // The style names are found anywhere in the text, without brackets or separators, but only in
    // their exact case.
    EXPECT_EQ(FontStyleFromText(u"fsItalicfsUnderline"), FsItalic | FsUnderline);
    EXPECT_EQ(FontStyleFromText(u"fsbold, FSITALIC"), TFontStyles());
}
