// The encoder's settings text, its key readers and the limits of its expression.
#include <gtest/gtest.h>

#include "tests/support/QStringPrinter.h"

#include "plugins/calcform/SHKEAN13.h"

namespace {

// A text that ends with CR LF gives an empty last element, which the expected lists have to count.
QStringList Lines(const QString &text)
{
    return text.split(QStringLiteral("\r\n"));
}

// Keys are read in order onto a new encoder, and a later line for the same key replaces the
// earlier one; tests use this to add their own "result=" after the built-in text.
TSHKEAN13V1 EncoderWith(const QStringList &lines)
{
    TSHKEAN13V1 encoder;
    encoder.LoadSettings(lines);
    return encoder;
}

} // namespace

TEST(SHKEAN13, BuiltInSettingsTextOfVariantOne)
{
    const QString rule(46, QLatin1Char('-'));
    // A "str[1]" row is chosen by the code's first digit and names the glyph set of each of the 13
    // positions; a digit then picks its glyph by index, from 0. For 4006381333931 the row of 4
    // starts 0, 1,3,1,1,3,3: digit 4 in ps0 gives "%", then 0,0,6,3,8,1 give "0@63HA". With the
    // six glyphs from ps2 and the separators this makes "%|0@63HA|SSSYSQ|".
    const QStringList expected {
        "последовательность №0 (символы  без штриховки)",
        "ps0=!\"#$%&'()*",
        "",
        "последовательность №1 (позитивные символы)",
        "ps1=0123456789",
        "",
        "последовательность №2 (обратные символы)",
        "ps2=PQRSTUVWXY",
        "",
        "последовательность №3 (негативные символы)",
        "ps3=@ABCDEFGHI",
        "",
        "последовательность №4 (позитивные с разделителем в начале)",
        "ps4=`abcdefghi",
        "",
        "последовательность №5 (негативные с разделителем в конце)",
        "ps5=pqrstuvwxy",
        "",
        "разделитель",
        "rs=|",
        "",
        "",
        "кодирование по первому символу",
        rule,
        "str[1]=0 (0,   1,1,1,1,1,1,   2,2,2,2,2,2)",
        "str[1]=1 (0,   1,1,3,1,3,3,   2,2,2,2,2,2)",
        "str[1]=2 (0,   1,1,3,3,1,3,   2,2,2,2,2,2)",
        "str[1]=3 (0,   1,1,3,3,3,1,   2,2,2,2,2,2)",
        "str[1]=4 (0,   1,3,1,1,3,3,   2,2,2,2,2,2)",
        "str[1]=5 (0,   1,3,3,1,1,3,   2,2,2,2,2,2)",
        "str[1]=6 (0,   1,3,3,3,1,1,   2,2,2,2,2,2)",
        "str[1]=7 (0,   1,3,1,3,1,3,   2,2,2,2,2,2)",
        "str[1]=8 (0,   1,3,1,3,3,1,   2,2,2,2,2,2)",
        "str[1]=9 (0,   1,3,3,1,3,1,   2,2,2,2,2,2)",
        rule,
        "",
        "",
        "результат",
        "result=str(1)+rs+str(2)+str(3)+str(4)+str(5)+str(6)+str(7)+rs+str(8)+str(9)+str(10)+str(11)+str(12)+str(13)"
        "+rs;",
        "", // every line ends with CR LF, the last one too
    };
    EXPECT_EQ(Lines(TSHKEAN13V1().BuildSettingsText(1)), expected);
}

TEST(SHKEAN13, VariantTwoDiffersInItsRowsAndExpression)
{
    const QStringList one = Lines(TSHKEAN13V1().BuildSettingsText(1));
    const QStringList two = Lines(TSHKEAN13V1().BuildSettingsText(2));
    ASSERT_EQ(one.size(), two.size());
    EXPECT_EQ(two[24], "str[1]=0 (0,   4,1,1,1,1,1,   2,2,2,2,2,5)");
    EXPECT_EQ(two[33], "str[1]=9 (0,   4,3,3,1,3,1,   2,2,2,2,2,5)");
    EXPECT_EQ(two[38],
              "result=str(1)+str(2)+str(3)+str(4)+str(5)+str(6)+str(7)+rs+str(8)+str(9)+str(10)+str(11)+"
              "str(12)+str(13);");
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(one[i], two[i]) << i;
}

TEST(SHKEAN13, OtherVariantsBuildNothing)
{
    // 0 is not among them, because it asks for the encoder's current tables.
    for (int variant : { -1, 3, 100 })
        EXPECT_TRUE(TSHKEAN13V1().BuildSettingsText(variant).isEmpty()) << variant;
}

TEST(SHKEAN13, CurrentTablesSurviveTheirOwnSettingsText)
{
    for (int variant : { 1, 2 }) {
        TSHKEAN13V1 encoder = EncoderWith(Lines(TSHKEAN13V1().BuildSettingsText(variant)));
        const QString current = encoder.BuildSettingsText(0);
        // The loaded expression keeps its one ";".
        EXPECT_EQ(current, encoder.BuildSettingsText(variant));
        encoder.LoadSettings(Lines(current));
        EXPECT_EQ(encoder.BuildSettingsText(0), current);
    }
    // An expression without its ";" keeps its last term unread after the round trip too.
    TSHKEAN13V1 unended = EncoderWith(Lines(TSHKEAN13V1().BuildSettingsText(1)) + QStringList { "result=str(1)+rs" });
    // A term is read only once a "+" or ";" follows it, so "str(1)+rs" prints the glyph of 4 and
    // no separator.
    EXPECT_EQ(unended.Encode(QStringLiteral("4006381333931")), QStringLiteral("%"));
    unended.LoadSettings(Lines(unended.BuildSettingsText(0)));
    EXPECT_EQ(unended.Encode(QStringLiteral("4006381333931")), QStringLiteral("%"));

    TSHKEAN13V1 empty;
    const QString fresh = empty.BuildSettingsText(0);
    // A new encoder writes its empty expression as a bare "result=", and reading that back must
    // leave it empty.
    EXPECT_TRUE(fresh.contains(QStringLiteral("\r\nresult=\r\n")));
    empty.LoadSettings(Lines(fresh));
    EXPECT_EQ(empty.BuildSettingsText(0), fresh);
    EXPECT_TRUE(empty.Encode(QStringLiteral("4006381333931")).isEmpty());
}

TEST(SHKEAN13, ExpressionStopsAfterFiftyTerms)
{
    // The expression has 61 terms, 60 with "+" and one with ";", of which the first 50 print.
    const TSHKEAN13V1 encoder = EncoderWith({ "rs=|", "result=" + QStringLiteral("rs+").repeated(60) + "rs;" });
    EXPECT_EQ(encoder.Encode(QStringLiteral("4006381333931")), QString(50, QLatin1Char('|')));
}

TEST(SHKEAN13, TermsMatchExactlyAndTheLastNeedsItsEnd)
{
    const TSHKEAN13V1 encoder = EncoderWith(Lines(TSHKEAN13V1().BuildSettingsText(1)) +
                                            QStringList { "result=str(1)+RS+str(14)+str(01)+rs+str(13)" });
    // "RS", "str(14)" and "str(01)" stand for nothing; the last term lacks its ";".
    EXPECT_EQ(encoder.Encode(QStringLiteral("4006381333931")), QStringLiteral("%|"));
}

TEST(SHKEAN13, ErrorGlyphs)
{
    TSHKEAN13V1 encoder = EncoderWith(Lines(TSHKEAN13V1().BuildSettingsText(1)));
    // Without a digit in front no row can be chosen, so all 13 positions print "$"; the separators
    // come from the expression and stay.
    EXPECT_EQ(encoder.Encode(QStringLiteral("x006381333931")), QStringLiteral("$|$$$$$$|$$$$$$|"));
    // A non-digit further on spoils only its own place: the x at position 12 prints "#".
    EXPECT_EQ(encoder.Encode(QStringLiteral("40063813339x1")), QStringLiteral("%|0@63HA|SSSY#Q|"));
    // A set number without a glyph set.
    encoder.LoadSettings({ "str[1]=4 (0, 7,3,1,1,3,3, 2,2,2,2,2,2)" });
    // Position 2 asks for set 7 and prints "@" as its error glyph. The second "@" is a regular
    // one, digit 0 in set 3.
    EXPECT_EQ(encoder.Encode(QStringLiteral("4006381333931")), QStringLiteral("%|@@63HA|SSSYSQ|"));
}

TEST(SHKEAN13, KeyReaders)
{
    TSHKEAN13V1 encoder = EncoderWith(Lines(TSHKEAN13V1().BuildSettingsText(1)));
    // Blanks are removed before the keys are read; a non-digit ends a row, the
    // positions before it keep their new sets; a short glyph set fills what it has.
    encoder.LoadSettings(
        { "  p s 1 = A B", "str[1]=4 (0, 3,1,x,3,3,3, 1,1,1,1,1,1)", "r s = !", "comment: ps2=zzzzzzzzzz" });
    // ps1 changes only its glyphs for 0 and 1, to A and B. The row sets position 2 to set 3 and
    // position 3 to set 1, then stops at the x, so the digits 0,0 print "@A" and 6,3,8,1 print
    // "63HA" as before. The last line does not begin with its key, so ps2 still gives "SSSYSQ".
    EXPECT_EQ(encoder.Encode(QStringLiteral("4006381333931")), QStringLiteral("%!@A63HA!SSSYSQ!"));
}

TEST(SHKEAN13, InsertCheckDigit)
{
    const struct
    {
        const char *digits;
        int position;
        // Two outcomes are kept apart: an empty text for a wrong number of digits, and no value at
        // all for 12 characters that are not all digits.
        std::optional<QString> code;
    } cases[] = {
        { "400638133393", 13, QStringLiteral("4006381333931") },
        { "400638133393", 1, QStringLiteral("7400638133393") },
        { "400638133393", 7, QStringLiteral("4006383133393") },
        { "400638133393", 0, QStringLiteral("7400638133393") }, // below 1 acts as 1
        { "400638133393", 20, QStringLiteral("4006381333931") }, // above 13 acts as 13
        { "000000000000", 13, QStringLiteral("0000000000000") },
        { "40063813339", 13, QString() },
        { "4006381333931", 13, QString() },
        { "40063813339x", 13, std::nullopt },
    };
    // The weights 1 and 3 alternate over the finished code, so the place of the check digit
    // changes its value. At 13 the sum is 20 + 3 * 23 = 89 and the digit 1; at 1 the others move
    // by one place, the sum is 3 * 20 + 23 = 83 and the digit 7.
    for (const auto &c : cases)
        EXPECT_EQ(TSHKEAN13V1::InsertCheckDigit(QString::fromLatin1(c.digits), c.position), c.code)
            << c.digits << " at " << c.position;
}
