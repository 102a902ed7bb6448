/*
 * Checks how static text is broken into lines, placed and painted. WrapLine is tested alone first,
 * then LayoutStaticText, which turns whole captions into positioned lines, and last the
 * TMyStaticText widget with a real font. The first two get TenPerChar in place of font metrics, so
 * their expected positions are exact, while the widget test mostly compares against bounds.
 */
#include "foundation/Bcompon.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Ten pixels a character, so that widths are easy to reckon.
int TenPerChar(const QString &text)
{
    return int(text.size()) * 10;
}

QStringList Texts(const QList<TPaintedLine> &lines)
{
    QStringList texts;
    for (const TPaintedLine &line : lines)
        texts.append(line.Text);
    return texts;
}

} // namespace

TEST(Bcompon, WrapLineTakesTheLongestFittingFront)
{
    // At width 100 a piece must stay below 100 pixels, so nine characters fit and ten do not:
    // "aaaa bbbb " is exactly 100 wide and the break falls back to "aaaa ". A break comes after a
    // space, which stays with the front piece; a first word that is too wide is taken whole.
    struct Case
    {
        const char *name;
        const char *rest;
        bool result;
        const char *piece;
        const char *left;
    } cases[] = {
        { "empty rest", "", false, "", "" },
        { "narrower than the width", "short", true, "short", "" },
        { "front part ending in a space", "aaa bbb cccccc", true, "aaa bbb ", "cccccc" },
        { "a piece exactly as wide does not fit", "aaaa bbbb cccc", true, "aaaa ", "bbbb cccc" },
        { "first word too wide keeps its space", "abcdefghijkl mn", true, "abcdefghijkl ", "mn" },
        { "no spaces stays one piece", "abcdefghijklmnop", true, "abcdefghijklmnop", "" },
    };
    for (const Case &c : cases) {
        QString rest = c.rest;
        QString piece;
        EXPECT_EQ(WrapLine(rest, piece, TenPerChar, 100), c.result) << c.name;
        EXPECT_EQ(piece, c.piece) << c.name;
        EXPECT_EQ(rest, c.left) << c.name;
    }
}

TEST(Bcompon, LeftAndRightShowTheSameBreaks)
{
    const QStringList lines = { "one two three four five", "", "x" };
    const QList<TPaintedLine> left = LayoutStaticText(lines, Qt::AlignLeft, true, 100, 19, TenPerChar);
    const QList<TPaintedLine> right = LayoutStaticText(lines, Qt::AlignRight, true, 100, 19, TenPerChar);

    // "three four " would be 110 wide, so "three " stands alone, while "four five" at 90 fits. The
    // empty caption line keeps a row of its own.
    const QStringList expected = { "one two ", "three ", "four five", "", "x" };
    EXPECT_EQ(Texts(left), expected);
    EXPECT_EQ(Texts(right), expected);
    for (int i = 0; i < left.size(); ++i) {
        EXPECT_EQ(left[i].X, 2);
        EXPECT_EQ(left[i].Y, 19 * i);
        // The trailing space counts towards the width: "one two " is 80 wide and starts at 100 -
        // 80 - 2 = 18.
        EXPECT_EQ(right[i].X, 100 - TenPerChar(expected[i]) - 2);
        EXPECT_EQ(right[i].Y, 19 * i);
    }
}

TEST(Bcompon, CentreOnlyWithoutPanelCaption)
{
    const QList<TPaintedLine> centred = LayoutStaticText({ "abc" }, Qt::AlignHCenter, true, 100, 19, TenPerChar);
    ASSERT_EQ(centred.size(), 1);
    // "abc" is 30 wide, so (100 - 30) / 2 = 35. With the fourth argument false, centred text
    // yields no lines at all.
    EXPECT_EQ(centred[0].X, 35);
    EXPECT_TRUE(LayoutStaticText({ "abc" }, Qt::AlignHCenter, false, 100, 19, TenPerChar).isEmpty());
}

TEST(Bcompon, StaticTextPaintsAWordTooWideWhole)
{
    TMyStaticText text;
    QFont font("Tahoma");
    font.setPixelSize(19);
    text.setFont(font);
    text.resize(60, 80);
    text.LCaption().append("Непереносимоедлинноеслово и ещё");
    EXPECT_EQ(text.LineHeight(), 19);

    const QList<TPaintedLine> lines = text.PaintedLines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0].Text, "Непереносимоедлинноеслово ");
    EXPECT_EQ(lines[1].Y, 19);
    // The long word takes the first row alone, and the text needs more than two rows' height at
    // this width.
    EXPECT_GT(text.heightForWidth(60), 2 * 19);

    QImage image(text.size(), QImage::Format_ARGB32);
    text.render(&image); // paints without complaint, the long word cut by the edge
}
