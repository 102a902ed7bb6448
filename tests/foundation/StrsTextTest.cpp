#include "foundation/StrsText.h"
#include "platform/Cp1251Codec.h"
#include "tests/support/TestHome.h"

#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Lines given with "|" for TAB, so that fixtures read as tables.
QStringList Lines(std::initializer_list<const char *> lines)
{
    QStringList result;
    for (const char *line : lines)
        result.append(QString::fromUtf8(line).replace('|', '\t'));
    return result;
}

TTableText Table(std::initializer_list<const char *> lines)
{
    TTableText table;
    // SetTableText adds no mark column, unlike LoadTableFromText, so a fixture stays exactly as
    // written.
    table.SetTableText(Lines(lines).join("\r\n") + "\r\n");
    return table;
}

} // namespace

TEST(StrsText, MarkColumnIsFoundAnywhereInLineZero)
{
    // A field counts when it ends in NAME, in any letter case, with a tab or the line end after
    // it. GOODSNAME therefore passes, while NAMES and NAMEX do not.
    struct Case
    {
        const char *line0;
        bool marked;
    } cases[] = {
        { "NAME|FIELD1", true },   { "FIELD1|NAME", true },   { "GOODSNAME|FIELD1", true }, { "name|field1", true },
        { "NAMES|FIELD1", false }, { "FIELD1|NAMEX", false }, { "FIELD1", false },          { "NAME", true },
    };
    for (const Case &c : cases) {
        TTableText table = Table({ c.line0, "a|b" });
        EXPECT_EQ(table.HasMarkColumn(), c.marked) << c.line0;
    }
    EXPECT_FALSE(TTableText().HasMarkColumn());
}

TEST(StrsText, LoadingEnsuresTheMarkColumn)
{
    struct Case
    {
        const char *name;
        QStringList text;
        QStringList lines;
        QStringList fieldNames;
        QStringList captions;
    } cases[] = {
        { "column added, every row marked once",
          Lines({ "Goods|Price", "Tea|12" }),
          Lines({ "NAME|Goods|Price", "+|Goods|Price", "+|Tea|12" }),
          { "NAME", "GOODS", "PRICE" },
          { "+", "Goods", "Price" } },
        { "first column already holds marks",
          Lines({ "Mark|Goods", "+|Tea", "|Milk", "3|Salt" }),
          Lines({ "NAME|Goods", "Mark|Goods", "+|Tea", "|Milk", "3|Salt" }),
          { "NAME", "GOODS" },
          { "Mark", "Goods" } },
        { "mark column present",
          Lines({ "FIELD1|NAME", "Товар|", "Чай|2" }),
          Lines({ "FIELD1|NAME", "Товар|", "Чай|2" }),
          { "FIELD1", "NAME" },
          { QString::fromUtf8("Товар") } },
        { "one column",
          Lines({ "Goods", "Tea" }),
          Lines({ "NAME|Goods", "+|Goods", "+|Tea" }),
          { "NAME", "GOODS" },
          { "+", "Goods" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TTableText table;
        table.LoadTableFromText(c.text.join("\r\n"));
        EXPECT_EQ(QStringList(table), c.lines);
        EXPECT_EQ(table.FieldNames(), c.fieldNames);
        EXPECT_EQ(table.FieldCount(), c.fieldNames.size());
        QStringList captions;
        for (int i = 0; i < c.captions.size(); ++i)
            captions.append(table.GetCaption(i));
        EXPECT_EQ(captions, c.captions);
        // One past the last caption throws. In the case "mark column present" that is column 1,
        // although the table has two fields, because nothing follows the tab in its caption line.
        EXPECT_THROW(table.GetCaption(int(c.captions.size())), std::out_of_range);
    }
}

TEST(StrsText, LineEndsAreReadInEveryFormAndWrittenAsCrLf)
{
    TTableText table;
    // CR, LF and CRLF each end one line, but LF followed by CR is two line ends. That is where the
    // empty line between b and c comes from.
    table.LoadTableFromText(u"NAME\tX\rcap\tX\n+\ta\r\n\tb\n\r+\tc\r\n");
    EXPECT_EQ(QStringList(table), Lines({ "NAME|X", "cap|X", "+|a", "|b", "", "+|c" }));
    EXPECT_EQ(table.GetTableText(), u"NAME\tX\r\ncap\tX\r\n+\ta\r\n\tb\r\n\r\n+\tc\r\n");

    // Two lines are the minimum, for field names and captions. A line end after the only line does
    // not add a second one.
    for (const char *text : { "", "NAME\tX", "NAME\tX\r\n" }) {
        TTableText tooShort;
        EXPECT_THROW(tooShort.SetTableText(QString::fromUtf8(text)), std::out_of_range) << text;
    }
}

TEST(StrsText, CellsByPosition)
{
    TTableText table = Table({ "NAME|F1|F2", "c0|c1|c2", "a|b|c", "A|B|", "" });
    // A trailing tab opens one more empty cell: in "A|B|" column 2 is empty and column 3 is an
    // error. An empty line still has one cell, column 0. Negative columns and rows past the end
    // throw.
    struct GetCase
    {
        int row;
        int column;
        const char *cell; // nullptr: index error
    } gets[] = {
        { 2, 0, "a" },     { 2, 2, "c" },  { 3, 2, "" },       { 3, 3, nullptr }, { 4, 0, "" },
        { 4, 1, nullptr }, { 1, 1, "c1" }, { 2, -1, nullptr }, { 5, 0, nullptr },
    };
    for (const GetCase &c : gets) {
        if (c.cell)
            EXPECT_EQ(table.GetCell(c.row, c.column), c.cell) << c.row << "," << c.column;
        else
            EXPECT_THROW(table.GetCell(c.row, c.column), std::out_of_range) << c.row << "," << c.column;
    }

    struct SetCase
    {
        int row;
        int column;
        bool result;
        const char *line;
    } sets[] = {
        { 2, 1, true, "a|X|c" }, { 2, 2, true, "a|b|X" },     { 2, 0, true, "X|b|c" },
        { 2, 5, true, "a|b|c" }, { 1, 1, false, "c0|c1|c2" }, { 0, 0, false, "NAME|F1|F2" },
        { 3, 2, true, "A|B|X" }, { 4, 0, true, "X" },         { 4, 1, true, "" },
    };
    for (const SetCase &c : sets) {
        // Each case edits a fresh copy, so the expected lines do not depend on the cases before.
        TTableText copy = table;
        EXPECT_EQ(copy.SetCell(c.row, c.column, "X"), c.result) << c.row << "," << c.column;
        EXPECT_EQ(copy.at(c.row), Lines({ c.line }).first()) << c.row << "," << c.column;
    }
    EXPECT_FALSE(table.SetCell(5, 0, "X"));
    EXPECT_EQ(table.size(), 5);
}

TEST(StrsText, FillColumnByNameFillsOnlyEmptyMarks)
{
    TTableText table = Table({ "FIELD1|NAME", "Goods|", "Tea|", "Milk|3", "Salt|" });
    EXPECT_TRUE(table.FillColumnByName(u"name", "+", true));
    // The caption row keeps its empty cell and the 3 is not overwritten; only the empty marks of
    // Tea and Salt are filled.
    EXPECT_EQ(QStringList(table), Lines({ "FIELD1|NAME", "Goods|", "Tea|+", "Milk|3", "Salt|+" }));
    EXPECT_FALSE(table.FillColumnByName(u"FIELD9", "+", true));

    // "Tea" has no cell in the mark column. With true as the last argument the call fails; with
    // false it reports success, as SetCell does past a row's end, and the row stays as it was.
    TTableText shortRow = Table({ "FIELD1|NAME", "Goods|", "Tea" });
    EXPECT_FALSE(shortRow.FillColumnByName(u"NAME", "+", true));
    EXPECT_TRUE(shortRow.FillColumnByName(u"NAME", "+", false));
    EXPECT_EQ(shortRow.at(2), "Tea");
}

TEST(StrsText, RowFiltersKeepMarkedRowsTimesTheirCount)
{
    struct Case
    {
        const char *name;
        QStringList text;
        QStringList result;
    } cases[] = {
        { "plus, empty and two", Lines({ "NAME|F1", "+|Goods", "+|Tea", "|Milk", "2|Salt" }),
          Lines({ "NAME|F1", "+|Goods", "+|Tea", "+|Salt", "+|Salt" }) },
        { "not a number counts one, short row dropped", Lines({ "F1|NAME", "Goods|+", "Tea|abc", "Milk", "Salt|3" }),
          Lines({ "F1|NAME", "Goods|+", "Tea|+", "Salt|+", "Salt|+", "Salt|+" }) },
        { "no mark column drops every row", Lines({ "F1|F2", "a|b", "c|d" }), Lines({ "F1|F2", "a|b" }) },
        { "headers only", Lines({ "NAME|F1", "+|Goods" }), Lines({ "NAME|F1", "+|Goods" }) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TTableText table;
        table.SetTableText(c.text.join("\r\n"));
        // Deletion has to come first, because ExpandMarkedRows leaves the table alone when its
        // first row is unmarked. In the first case Milk is dropped here, then Salt with mark 2
        // becomes two rows, each marked "+".
        table.DeleteUnmarkedRows();
        table.ExpandMarkedRows(u"name");
        EXPECT_EQ(QStringList(table), c.result);
    }

    // Expanding alone leaves the table as it is when the first row is unmarked.
    TTableText unmarkedFirst = Table({ "NAME|F1", "+|Goods", "|Tea", "2|Salt" });
    unmarkedFirst.ExpandMarkedRows(u"NAME");
    EXPECT_EQ(QStringList(unmarkedFirst), Lines({ "NAME|F1", "+|Goods", "|Tea", "2|Salt" }));
}

TEST(StrsText, OnePrintMakesAtMostAHundredThousandTags)
{
    // Exactly at the bound the rows expand.
    TTableText atBound = Table({ "NAME|F1", "+|Goods", "99998|Tea", "+|Salt", "1|Milk" });
    EXPECT_TRUE(atBound.ExpandMarkedRows(u"NAME"));
    // The counts add up to 99998 + 1 + 1 = 100000 rows; the 2 stands for the field and caption
    // lines, which are not tags.
    EXPECT_EQ(atBound.size(), 2 + MaxTagsPerPrint);
    EXPECT_EQ(atBound.last(), "+\tMilk");

    // One tag more, or one huge count, refuses the table and leaves it as it was.
    for (const char *count : { "99999", "2000000000" }) {
        // The count goes in as the first data row, so 99999 gives 100001 tags in total. The sum
        // has to be checked before any row is built, or the huge count would produce two billion
        // rows and the table could not be left intact.
        QStringList lines = Lines({ "NAME|F1", "+|Goods", "+|Salt", "1|Milk" });
        lines.insert(2, QString::fromLatin1(count) + "\tTea");
        TTableText table;
        table.SetTableText(lines.join("\r\n"));
        EXPECT_FALSE(table.ExpandMarkedRows(u"NAME")) << count;
        EXPECT_EQ(QStringList(table), lines) << count;
    }
}

TEST(StrsText, ImportedAndPastedTagCountsStopAtAHundred)
{
    const std::pair<const char *, const char *> cases[] = {
        { "2000000000", "100" }, { "101", "100" }, { "100", "100" }, { "7", "7" },
        { "+", "+" },           { "", "" },       { "abc", "abc" }, { "-5", "-5" },
    };
    // Only numbers above 100 are lowered. Marks, empty cells, words and negative numbers pass
    // through unchanged.
    for (const auto &[count, stored] : cases)
        EXPECT_EQ(BoundedTagCount(count), stored) << count;
}

TEST(StrsText, RowCursorAndLookups)
{
    TTableText headersOnly = Table({ "NAME|F1", "+|Goods" });
    EXPECT_FALSE(headersOnly.First());
    EXPECT_TRUE(headersOnly.Eof());
    EXPECT_FALSE(headersOnly.Next());
    // Without data rows LastRow is 0, not the index of the caption line.
    EXPECT_EQ(headersOnly.LastRow(), 0);

    TTableText table = Table({ "NAME|FIELD1|FIELD2", "+|Goods|Price", "3|Tea|12", "+|Milk" });
    EXPECT_EQ(table.LastRow(), 3);
    QStringList walked;
    for (bool ok = table.First(); ok && !table.Eof(); table.Next()) {
        const QString goods = table.FieldByName(u"field1").AsString(); // the holder is shared: copy
        walked.append(goods + "=" + table.Fields(2).AsString());
    }
    EXPECT_EQ(walked, QStringList({ "Tea=12", "Milk=" }));
    EXPECT_TRUE(table.Next()); // stays past the last line
    EXPECT_TRUE(table.Eof());

    table.First();
    EXPECT_EQ(table.FieldByName(u"NAME").AsInteger(), 3);
    EXPECT_EQ(table.FieldByName(u"missing").AsString(), "");
    EXPECT_EQ(table.Fields(-1).AsString(), "");
    EXPECT_EQ(table.Fields(7).AsString(), "");
    // CellByName is strict where Fields is lenient: the same missing cell that read as empty
    // during the walk throws here.
    EXPECT_THROW(table.CellByName(3, u"FIELD2"), std::out_of_range);
    EXPECT_EQ(table.CellByName(3, u"FIELD1").AsString(), "Milk");
    EXPECT_TRUE(table.SetCurrentCell(1, "Coffee"));
    EXPECT_EQ(table.GetCurrentCell(1), "Coffee");

    EXPECT_EQ(TMyTextField().AsString(), "1123");
    // Text that is not a whole number reads as 1, so a "+" mark means one tag; "2.5" also gives 1
    // and is not rounded.
    struct IntCase
    {
        const char *text;
        int value;
    } ints[] = { { "+", 1 }, { "", 1 }, { "7", 7 }, { "-2", -2 }, { "2.5", 1 } };
    for (const IntCase &c : ints) {
        TMyTextField field;
        field.SetAsString(c.text);
        EXPECT_EQ(field.AsInteger(), c.value) << c.text;
    }
    // A mark is an empty text, a single "+" or a whole number with an optional minus. Loading
    // depends on this to tell a column of marks from one of goods.
    for (const char *mark : { "", "+", "12", "-3" })
        EXPECT_TRUE(IsMarkValue(QString::fromUtf8(mark))) << mark;
    for (const char *notMark : { "++", "x", "1.5", "- " })
        EXPECT_FALSE(IsMarkValue(QString::fromUtf8(notMark))) << notMark;
}

TEST(StrsText, FilesAreWindows1251)
{
    const QString path = TestHomePath("table.txt");
    {
        // The inner scope closes the file, so its bytes are written out before the table reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EncodeCp1251(QString::fromUtf8("Товар\tЦена\nЧай\t12\n")));
    }
    TTableText table;
    table.LoadTableFromFile(path);
    // Loading repeats the heading as captions and puts the mark column in front, so the first cell
    // of the second source line is found at row 2, column 1.
    EXPECT_EQ(table.GetCell(2, 1), QString::fromUtf8("Чай"));
    EXPECT_EQ(table.GetCaption(1), QString::fromUtf8("Товар"));
    ASSERT_TRUE(table.SaveTableToFile(path));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), EncodeCp1251(QString::fromUtf8("NAME\tТовар\tЦена\r\n+\tТовар\tЦена\r\n+\tЧай\t12\r\n")));

    // A file that cannot be opened raises runtime_error, distinct from the out_of_range used for
    // bad positions and texts that are too short.
    EXPECT_THROW(TTableText().LoadTableFromFile(TestHomePath("missing.txt")), std::runtime_error);
}
