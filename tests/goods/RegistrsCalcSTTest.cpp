/*
 * Drives the calculator engine with key sequences and compares its texts, memory mark and final
 * value. Play turns a list of strings into calls on one engine, and state carries over between
 * calls to Play, so later steps in a test build on earlier ones. The tables give each case a fresh
 * engine, which keeps memory and last results from leaking between cases. Amounts are checked
 * either as text with a point or as integers scaled by 10000.
 */
#include "goods/RegistrsCalcST.h"

#include <gtest/gtest.h>

namespace {

// Plays a sequence on the engine: single characters go to Key, the names of the
// buttons to their operations.
void Play(TRegistrsCalcST &calc, const QStringList &keys)
{
    // A button name counts only as a whole list element; inside a longer string its letters go to
    // Key one by one. "C" is not among the names, so it reaches the engine as a key, unlike
    // "Reset".
    for (const QString &key : keys) {
        if (key == "<-")
            calc.Backspace();
        else if (key == "CE")
            calc.DeleteLastEntry();
        else if (key == "Reset")
            calc.Reset();
        else if (key == "MS")
            calc.MemoryStore();
        else if (key == "MR")
            calc.MemoryRecall();
        else if (key == "M+")
            calc.MemoryAdd();
        else if (key == "MC")
            calc.MemoryClear();
        else
            for (QChar c : key)
                calc.Key(c);
    }
}

} // namespace

TEST(RegistrsCalcST, KeySequences)
{
    // An empty result stands for a failed calculation. Some traces: "7/2==" gives 3.5, then 3.5/2
    // = 1.75; "200-15%=" takes 15% of 200, so 200-30 = 170; "12+34", "<-", "CE", "-5=" goes 12+3,
    // then 12+, then the minus replaces the plus and 12-5 = 7. After MR a digit drops the whole
    // expression, so "3+", MR, "2=" reads 2 and not 5.
    const struct
    {
        const char *name;
        QStringList keys;
        const char *result;
    } cases[] = {
        { "division", { "7/2=" }, "3.5" },
        { "repeat of the last operation", { "7/2==" }, "1.75" },
        { "chain left to right", { "1+2*3=" }, "9" },
        { "chain repeats the last operation", { "2+3==" }, "8" },
        { "operand and operator squares", { "5*=" }, "25" },
        { "equals on a number alone", { "5==" }, "5" },
        { "fifth decimal ignored", { "1.23456*1=" }, "1.2345" },
        { "four decimals", { "1/3=" }, "0.3333" },
        { "division by zero", { "5/0=" }, "" },
        { "overflow", { "999999999999999*10=" }, "" },
        { "percent of the first operand", { "200-15%=" }, "170" },
        { "percent added", { "200+10%=" }, "220" },
        { "percent to four decimals", { "0.5*0.03%=" }, "0.0001" }, // 0.00015 goes to the even 0.0002
        { "operator replaced", { "6+-*2=" }, "12" },
        { "operator continues from the result", { "2+3=", "*2=" }, "10" },
        { "digit after a result starts anew", { "2+3=", "4=" }, "4" },
        { "C key keeps the last result", { "2+3=", "C", "+4=" }, "9" },
        { "C button forgets it", { "2+3=", "Reset", "+4=" }, "4" },
        { "point alone reads 0.", { ".5+1=" }, "1.5" },
        { "second point ignored", { "1.2.5+0=" }, "1.25" },
        { "other keys ignored", { "1x2a=" }, "12" },
        { "backspace and CE", { "12+34", "<-", "CE", "-5=" }, "7" },
        { "memory recalled as second operand", { "5", "MS", "3+", "MR", "=" }, "8" },
        { "digit after MR starts anew", { "5", "MS", "3+", "MR", "2=" }, "2" },
        { "memory added to the current number", { "5", "MS", "2", "M+" }, "7" },
        { "memory added right after storing", { "5", "MS", "M+" }, "10" },
        { "memory added to an empty expression", { "5", "MS", "C", "M+" }, "5" },
        { "negative memory added", { "9-12=", "MS", "C", "20", "M+" }, "17" },
        { "cleared memory not recalled", { "5", "MS", "MC", "3+", "MR", "1=" }, "4" },
    };
    for (const auto &c : cases) {
        // The separator is a comma, yet the expected texts have a point: the separator affects
        // input, not the result text.
        TRegistrsCalcST calc(u',');
        Play(calc, c.keys);
        EXPECT_EQ(calc.ResultText(), QString::fromUtf8(c.result)) << c.name;
    }
}

TEST(RegistrsCalcST, ShowsTheCalculationAboveTheResult)
{
    TRegistrsCalcST calc(u',');
    Play(calc, { "12+3" });
    EXPECT_EQ(calc.ExpressionText(), "12\n+\n3");
    Play(calc, { "+" });
    // The second operator finishes 12+3 first, and the 15 becomes the left operand.
    EXPECT_EQ(calc.ExpressionText(), "15\n+");
    EXPECT_EQ(calc.LastResult(), "15");
    // The first "=" gives 15+5 = 20 and the second adds 5 again.
    Play(calc, { "5==" });
    EXPECT_EQ(calc.ExpressionText(), "15\n+\n5"); // kept while the result shows
    EXPECT_EQ(calc.ResultText(), "25");
    Play(calc, { "-" });
    EXPECT_EQ(calc.ExpressionText(), "25\n-");
    EXPECT_EQ(calc.ResultText(), "");
}

TEST(RegistrsCalcST, MemoryMark)
{
    TRegistrsCalcST calc(u',');
    Play(calc, { "5", "MS" });
    EXPECT_TRUE(calc.MemoryMarkVisible());
    // MS with no number to store also drops the 5 stored before, so the mark goes out.
    Play(calc, { "C", "2+", "MS" }); // nothing to store after an operator
    EXPECT_FALSE(calc.MemoryMarkVisible());
    Play(calc, { "3", "MS", "MC" });
    EXPECT_FALSE(calc.MemoryMarkVisible());
}

TEST(RegistrsCalcST, StartsFromACellValue)
{
    TRegistrsCalcST calc(u',');
    // Four decimals are held in the integer: -125000 / 10000 = -12.5.
    calc.Start(TCurrency::FromScaled(-125000));
    EXPECT_EQ(calc.ResultText(), "-12.5");
    EXPECT_EQ(calc.ExpressionText(), "-12.5");
    EXPECT_EQ(calc.Value(), TCurrency::FromScaled(-125000));

    calc.Start(TCurrency::FromScaled(-125000));
    Play(calc, { "+2=" });
    EXPECT_EQ(calc.ResultText(), "-10.5");

    calc.Start(TCurrency::FromScaled(50000));
    Play(calc, { "3" });
    // The digit replaces the starting 5 instead of extending it to 53.
    EXPECT_EQ(calc.Entries(), QStringList { "3" });
    Play(calc, { "=" }); // the start's repeat was forgotten with the new digit
    EXPECT_EQ(calc.ResultText(), "3");
}

TEST(RegistrsCalcST, ValueFinishesThePendingCalculationOrHasNone)
{
    // Value finishes 7/2 without "=", giving 3.5 or 35000 scaled. For "5+" it yields 5, whereas
    // pressing "=" there would use the operand twice. A failure or an empty entry must give no
    // value, which differs from zero.
    const struct
    {
        const char *name;
        QStringList keys;
        std::optional<qint64> scaled;
    } cases[] = {
        { "pending calculation", { "7/2" }, 35000 },
        { "operand and operator", { "5+" }, 50000 },
        { "a number typed", { "2+3=", "8" }, 80000 },
        { "after a result", { "2+3=" }, 50000 },
        { "after the C button", { "2+3=", "Reset" }, std::nullopt },
        { "after a failed calculation", { "5/0=" }, std::nullopt },
        { "nothing typed", {}, std::nullopt },
        { "operand emptied by backspace", { "5", "<-" }, std::nullopt },
    };
    for (const auto &c : cases) {
        TRegistrsCalcST calc(u',');
        Play(calc, c.keys);
        const std::optional<TCurrency> value = calc.Value();
        EXPECT_EQ(value ? std::optional<qint64>(value->Scaled()) : std::nullopt, c.scaled) << c.name;
    }
}

TEST(RegistrsCalcST, LocaleSeparatorAndPointBothEnterThePoint)
{
    TRegistrsCalcST comma(u',');
    Play(comma, { "1,5+1.5=" });
    EXPECT_EQ(comma.ResultText(), "3");
    TRegistrsCalcST point(u'.');
    // With the comma ignored, the digits join to 15, and 15+1.5 = 16.5.
    Play(point, { "1,5+1.5=" }); // "," is no key here
    EXPECT_EQ(point.ResultText(), "16.5");
}
