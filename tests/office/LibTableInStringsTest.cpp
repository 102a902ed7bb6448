/*
 * Checks tables kept as lists of TAB-separated lines, the first of which is the header.
 */
#include "plugins/office/LibTableInStrings.h"

#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

TEST(LibTableInStrings, PartsOfALineAndCellsOfATable)
{
    const QString line = "a\tb\tc";
    EXPECT_EQ(CountParts(line, '\t'), 3);
    // Parts are separators plus one, so an empty line still has one part.
    EXPECT_EQ(CountParts("", '\t'), 1);
    EXPECT_EQ(GetPart(line, '\t', 0), "a");
    EXPECT_EQ(GetPart(line, '\t', 1), "b");
    EXPECT_EQ(GetPart(line, '\t', 2), "c"); // the text after the second TAB
    EXPECT_EQ(GetPart(line, '\t', 3), "");
    EXPECT_EQ(GetPart("\t\tx", '\t', 1), "");

    const QStringList table { "NAME\tТовар\tЦена", "+\tЧай\t12,50", "2\tКофе" };
    EXPECT_EQ(TableFieldCount(table, '\t'), 3);
    EXPECT_EQ(TableHeaderPart(table, '\t', 2), "Цена");
    // The field comes first, then the row counted without the header: row 0 is the table's second
    // line.
    EXPECT_EQ(TableCell(table, '\t', 1, 0), "Чай");
    EXPECT_EQ(TableCell(table, '\t', 2, 1), ""); // a line with fewer TABs
    EXPECT_EQ(TableCell(table, '\t', 1, 2), ""); // no such row
    EXPECT_EQ(TableRowCount(table), 2);
    // Lines minus one, so a table without even a header gives -1.
    EXPECT_EQ(TableRowCount({}), -1);
    EXPECT_EQ(TableFieldCount({}, '\t'), 0);
}
