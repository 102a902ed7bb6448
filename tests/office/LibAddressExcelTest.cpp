/*
 * Checks address arithmetic done purely on text: column numbers to letters and back, and ranges
 * taken apart, extended and moved. Columns and rows count from one, which leaves 0 free to mean no
 * column or no match.
 */
#include "plugins/office/LibAddressExcel.h"

#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace LibAddressExcel;

TEST(LibAddressExcel, ColumnLettersAndNumbers)
{
    // The letters have no zero digit: YZ is 25 * 26 + 26 = 676. The pairs 26/27 and 52/53 sit on
    // either side of a carry.
    const struct
    {
        int Number;
        const char *Name;
    } names[] = { { 1, "A" }, { 26, "Z" }, { 27, "AA" }, { 52, "AZ" }, { 53, "BA" }, { 676, "YZ" } };
    for (const auto &name : names) {
        EXPECT_EQ(ColumnName(name.Number), name.Name);
        EXPECT_EQ(ColumnNumber(name.Name), name.Number);
    }
    EXPECT_EQ(ColumnName(0), "");
    EXPECT_EQ(ColumnNumber("$ab"), 28);
    EXPECT_EQ(ColumnNumberShort("AB"), 28);
    EXPECT_EQ(ColumnNumberShort("C"), 3);
    // Two letters are the limit of the short form; a third gives 0, not a wrong column.
    EXPECT_EQ(ColumnNumberShort("ABC"), 0);
    EXPECT_EQ(ColumnNumberShort(""), 0);
    // One letter, cycling through the alphabet.
    EXPECT_EQ(ColumnLetter(0), "");
    EXPECT_EQ(ColumnLetter(1), "A");
    EXPECT_EQ(ColumnLetter(26), "Z");
    EXPECT_EQ(ColumnLetter(27), "A");
    EXPECT_EQ(ColumnLetter(678), "B");
    EXPECT_EQ(ShiftColumnName("$Y", 3), "AB");
    EXPECT_EQ(CellAddress(3, 12), "C12");
    // The last two arguments are a width and a height: column 2 + 20 - 1 = 21 is U, row 2 + 10 - 1
    // = 11.
    EXPECT_EQ(RangeAddress(2, 2, 20, 10), "B2:U11");
    EXPECT_EQ(FirstCellOf("$B$2:$D$6"), "$B$2");
    EXPECT_EQ(FirstCellOf("B2"), "B2");
    EXPECT_EQ(PosOfCharIn('0', '9', "AB12"), 3);
    EXPECT_EQ(PosOfCharIn('0', '9', "AB"), 0);
}

TEST(LibAddressExcel, RangesTakenApartMovedAndExtended)
{
    EXPECT_EQ(FirstColumnOfRange("$b$2:$d$6"), 2);
    EXPECT_EQ(LastColumnOfRange("$B$2:$D$6"), 4);
    EXPECT_EQ(LastColumnOfRange("D6"), 4);
    EXPECT_EQ(FirstRowOfRange("$B$2:$D$6"), 2);
    EXPECT_EQ(LastRowOfRange("$B$2:$D$16"), 16);
    EXPECT_EQ(ColumnSpan("$A$1:$I$1"), 8);
    EXPECT_EQ(RowSpan("$A$1:$A$51"), 50);
    EXPECT_EQ(RowSpan("C7"), 0);

    EXPECT_EQ(ExtendRangeDown("B2:D6", 1), "B2:D7");
    EXPECT_EQ(ExtendRangeRight("B2:D6", 2), "B2:F6");
    // The dollars are dropped from the result, and Z + 1 carries into AA.
    EXPECT_EQ(ExtendRangeRight("$B$2:$Z$6", 1), "B2:AA6");
    EXPECT_EQ(ExtendRangeDown("B2", 3), "B2:B5");
    EXPECT_EQ(MoveRange("B2:D6", 3, 10), "E12:G16");
    EXPECT_EQ(MoveRangeDown("$B$2:$D$6", 5), "B7:D11");
    EXPECT_EQ(MoveRangeRight("B2:D6", 1), "C2:E6");

    EXPECT_TRUE(RangeStartsInside("C3:Z99", "B2:D6")); // only the first cell counts
    EXPECT_TRUE(RangeStartsInside("D6", "B2:D6"));
    EXPECT_FALSE(RangeStartsInside("A1", "B2:D6"));
    EXPECT_FALSE(RangeStartsInside("E2", "B2:D6"));
}
