#include "plugins/import/TextGridModel.h"

#include "tests/support/QStringPrinter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(TextGridModel, SplitsAtEverySeparatorAndReadsQuotedCellsWhole)
{
    struct Case
    {
        const char *line;
        const char *separator;
        QStringList cells;
    } cases[] = {
        { "a;b;c", ";", { "a", "b", "c" } },
        { "a;;b", ";;", { "a", "b" } },
        { "a;;;b", ";;", { "a", ";b" } },
        { "a;b;", ";", { "a", "b", "" } },
        { ";", ";", { "", "" } },
        { "", ";", { "" } },
        { "a\tb", "\t", { "a", "b" } },
        { "a;b", "", { "a;b" } },
        // Quoted cells: at the line start or after a separator, closed before one or at the end.
        { "\"Молоко; 1 л\";12,5", ";", { "Молоко; 1 л", "12,5" } },
        { "1;\"Сыр \"\"Российский\"\"\"", ";", { "1", "Сыр \"Российский\"" } },
        { "\"\";x", ";", { "", "x" } },
        { "\"a\";", ";", { "a", "" } },
        { "\"a;;b\";;c", ";;", { "a;;b", "c" } },
        // Everything else literally.
        { "x\"a;b\"", ";", { "x\"a", "b\"" } },
        { "\"a;b\"x;c", ";", { "\"a", "b\"x", "c" } },
        { "\"a;b", ";", { "\"a", "b" } },
        { "\"a\"\";b", ";", { "\"a\"\"", "b" } },
        { "\"a;b\";c", "\";", { "\"a;b", "c" } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitSourceLine(QString::fromUtf8(c.line), QString::fromUtf8(c.separator)), c.cells)
            << c.line << " / " << c.separator;
}

TEST(TextGridModel, FindsTheEncodingOfEachFile)
{
    const QString russian = QString::fromUtf8("Цена;Ёлка ёж");
    QByteArray cp866;
    for (char16_t u : russian.toStdU16String()) {
        // CP866: А-п at 0x80, р-я at 0xE0, Ё 0xF0, ё 0xF1.
        if (u >= 0x0410 && u <= 0x043F)
            cp866 += char(0x80 + (u - 0x0410));
        else if (u >= 0x0440 && u <= 0x044F)
            cp866 += char(0xE0 + (u - 0x0440));
        else if (u == 0x0401)
            cp866 += char(0xF0);
        else if (u == 0x0451)
            cp866 += char(0xF1);
        else
            cp866 += char(u);
    }
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        { "UTF-8 with its mark", "\xEF\xBB\xBF" + russian.toUtf8(), russian },
        { "UTF-8", russian.toUtf8(), russian },
        { "Windows-1251", "\xD6\xE5\xED\xE0;\xA8\xEB\xEA\xE0 \xB8\xE6", russian },
        { "CP866", cp866, russian },
        { "ASCII", "abc;12", "abc;12" },
        // One stray high byte is not UTF-8; as a letter of neither code page it ties.
        { "stray byte", "price\xB0;1", QString::fromUtf8("price°;1") },
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecodeSourceText(c.bytes), c.text) << c.name;
}

TEST(TextGridModel, EveryLineIsARowAndTheLongestLineGivesTheColumns)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("goods.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xD2\xEE\xE2\xE0\xF0;\xD6\xE5\xED\xE0\r\n\xCC\xEE\xEB\xEE\xEA\xEE;12,5;\xF8\xF2\n\rlast");
    file.write("\r\n");
    file.close();

    TTextGridModel model;
    ASSERT_TRUE(model.LoadFile(path, ";"));
    EXPECT_TRUE(model.IsOpen());
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.RowCells(1), QStringList({ "Товар", "Цена", "" }));
    EXPECT_EQ(model.RowCells(2), QStringList({ "Молоко", "12,5", "шт" }));
    EXPECT_EQ(model.RowCells(3), QStringList({ "", "", "" }));
    EXPECT_EQ(model.Cell(4, 1), "last");
    // Column 0, a column past the last and a row past the last are empty.
    EXPECT_EQ(model.Cell(2, 0), "");
    EXPECT_EQ(model.ItemText(2, -1), "");
    EXPECT_EQ(model.ItemText(2, 1), "12,5");
    EXPECT_EQ(model.Cell(5, 1), "");
    EXPECT_EQ(model.WidestCell(1), 6);
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), "шт");

    // An empty file reads; a file that cannot be read gives an empty grid that is not open.
    QFile::resize(path, 0);
    EXPECT_TRUE(model.LoadFile(path, ";"));
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.LoadFile(folder.filePath("missing.txt"), ";"));
    EXPECT_FALSE(model.IsOpen());
    EXPECT_EQ(model.rowCount(), 0);
}
