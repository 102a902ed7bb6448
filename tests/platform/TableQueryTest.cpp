// SQL over the import's sources: tables named as files or Jet tables are read on first
// use, values keep their kinds, text compares and matches as a person reads it, and
// nothing but one reading statement runs, leaving every source as it was.
#include "platform/TableQuery.h"
#include "tests/support/DbfFixture.h"
#include "tests/support/JetFixture.h"
#include "tests/support/ParadoxFixture.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace {

// "Молоко", "молоко ёлочное" and "Яблоко" in CP866.
const QByteArray Milk = "\x8C\xAE\xAB\xAE\xAA\xAE";
const QByteArray SmallMilk = "\xAC\xAE\xAB\xAE\xAA\xAE \xF1\xAB\xAE\xE7\xAD\xAE\xA5";
const QByteArray Apple = "\x9F\xA1\xAB\xAE\xAA\xAE";

// Gives each test its own temporary folder with two dBASE tables, goods and a table of shops that
// share one name, so joins and lookups by file name have something to find.
class TableQueryTest : public testing::Test
{
protected:
    QTemporaryDir Folder;
    QString Path(const QString &name) const { return Folder.filePath(name); }

    void SetUp() override
    {
        TDbfFixture goods(0x03, 0x65);
        goods.AddField("NAME", 'C', 20);
        goods.AddField("PRICE", 'N', 8, 2);
        goods.AddField("QTY", 'N', 4);
        goods.AddField("ARRIVED", 'D', 8);
        goods.AddField("ONSALE", 'L', 1);
        // Text fields hold raw CP866 bytes, and the other values are written as dBASE text. The
        // next two records leave a number and a date blank and a logical value undecided, to show
        // what missing data becomes.
        goods.AddRecord({ Milk, "12.50", "3", "20120401", "T" });
        goods.AddRecord({ Apple, "7", "", "", "F" });
        goods.AddRecord({ SmallMilk, "30.25", "10", "20111231", "?" });
        goods.Write(Path("goods.dbf"));
        TDbfFixture shops(0x03, 0x65);
        shops.AddField("NAME", 'C', 20);
        shops.AddField("SHOP", 'C', 10);
        shops.AddRecord({ Milk, "North" });
        // A Cyrillic name with an upper-case extension tests both the listing of the folder and
        // the lookup by name.
        shops.Write(Path("Магазины.DBF"));
    }

    // A null becomes an empty string, and so does a column the row does not have.
    QStringList Column(const TQueryResult &result, int column) const
    {
        QStringList values;
        for (const QVariantList &row : result.Rows)
            values.append(row.value(column).toString());
        return values;
    }

    // Every file under the folder with a digest of its bytes.
    QMap<QString, QByteArray> Snapshot() const
    {
        QMap<QString, QByteArray> files;
        // Hidden files and subfolders are included, so a side file left anywhere under the folder
        // changes the result.
        QDirIterator it(Folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            files.insert(path, QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
        }
        return files;
    }
};

TEST_F(TableQueryTest, ReadsTheFoldersTablesByFileNameWithOrWithoutExtension)
{
    // The path names one file, but the whole folder becomes available. No code page is chosen, so
    // the text is read by what the file itself says.
    TTableQuery query(TTableSourceKind::DbaseFolder, Path("goods.dbf"), std::nullopt);
    ASSERT_TRUE(query.Open());
    EXPECT_EQ(query.TableNames(), (QStringList { "goods", "Магазины" }));
    TQueryResult result;
    // The quotes are needed because an unquoted dot would split the name into a schema and a
    // table.
    ASSERT_TRUE(query.Run(QStringLiteral("select * from \"goods.dbf\""), result)) << query.LastError().toStdString();
    ASSERT_EQ(result.Columns.size(), 5);
    using K = TSourceFieldKind;
    QList<K> kinds;
    for (const TQueryColumn &column : result.Columns)
        kinds.append(column.Kind);
    // A numeric field with decimals is Real and one without is Integer.
    EXPECT_EQ(kinds, (QList<K> { K::Text, K::Real, K::Integer, K::Date, K::Boolean }));
    ASSERT_EQ(result.Rows.size(), 3);
    EXPECT_EQ(
        result.Rows[0],
        (QVariantList { QStringLiteral("Молоко"), 12.5, qlonglong(3), QStringLiteral("2012-04-01"), qlonglong(1) }));
    // A blank number is null, not zero, while a logical F is a real 0.
    EXPECT_EQ(result.Rows[1][2], QVariant());
    EXPECT_EQ(result.Rows[1][4], QVariant(qlonglong(0)));

    // Another table of the folder, by its name in other letter case, joined.
    ASSERT_TRUE(
        query.Run(QStringLiteral("select g.NAME, m.SHOP from GOODS g join магазины m on m.NAME = g.NAME ; ;"), result));
    // Milk is the one name found in both tables. The stray semicolons after the query are
    // accepted, since no second statement follows.
    ASSERT_EQ(result.Rows.size(), 1);
    EXPECT_EQ(result.Rows[0], (QVariantList { QStringLiteral("Молоко"), QStringLiteral("North") }));
    // The failed query must also clear the row left in the result by the one before it.
    EXPECT_FALSE(query.Run(QStringLiteral("select * from missing"), result));
    EXPECT_TRUE(result.Rows.isEmpty());
}

TEST_F(TableQueryTest, ComparesTextAsAPersonReadsIt)
{
    TTableQuery query(TTableSourceKind::DbaseFolder, Path("goods.dbf"), std::nullopt);
    ASSERT_TRUE(query.Open());
    TQueryResult result;
    // LIKE ignores Cyrillic case, as Jet did; strings may stand in double quotes.
    ASSERT_TRUE(query.Run(QStringLiteral("select NAME from goods where NAME like 'МОЛ%' order by NAME"), result));
    EXPECT_EQ(Column(result, 0), (QStringList { "Молоко", "молоко ёлочное" }));
    // Equality ignores case too, but it compares the whole text: "молоко ёлочное" is not found.
    ASSERT_TRUE(query.Run(QStringLiteral("select NAME from goods where NAME = \"молоко\""), result));
    EXPECT_EQ(Column(result, 0), (QStringList { "Молоко" }));
    // The underscore has to stand for one letter, not one byte, as Cyrillic letters take two in
    // UTF-8. With ESCAPE, SQLite calls a separate three-argument form of the function, which needs
    // the same case rule.
    ASSERT_TRUE(query.Run(QStringLiteral("select NAME from goods where NAME like '_олоко%' escape '!'"), result));
    EXPECT_EQ(result.Rows.size(), 2);
    ASSERT_TRUE(query.Run(QStringLiteral("select NAME from goods order by NAME desc"), result));
    // Byte order would put "молоко ёлочное" before "Яблоко" here, because capital letters have
    // lower codes than small ones.
    EXPECT_EQ(Column(result, 0), (QStringList { "Яблоко", "молоко ёлочное", "Молоко" }));
    // A computed column has no field behind it, yet its kind must still be given. The row with a
    // blank quantity drops out, leaving 3 * 2 and 10 * 2.
    ASSERT_TRUE(query.Run(QStringLiteral("select QTY * 2 as Q, PRICE > 10 from goods where QTY is not null"), result));
    EXPECT_EQ(result.Columns[0].Kind, TSourceFieldKind::Integer);
    EXPECT_EQ(Column(result, 0), (QStringList { "6", "20" }));
}

TEST_F(TableQueryTest, ReadsJetTablesAndParadoxFolders)
{
    TJetFixture jet(1);
    const int goods = jet.AddTable(QStringLiteral("Товары"));
    jet.AddColumn(goods, QStringLiteral("Name"), TJetFixture::Text, 20);
    jet.AddColumn(goods, QStringLiteral("Price"), TJetFixture::Money);
    jet.AddColumn(goods, QStringLiteral("Arrived"), TJetFixture::DateTime);
    jet.AddRow(goods, { QStringLiteral("Чай"), 99.9, QDateTime(QDate(2012, 4, 1), QTime(8, 15)) });
    jet.Write(Path("shop.mdb"));
    TTableQuery query(TTableSourceKind::JetFile, Path("shop.mdb"), std::nullopt);
    ASSERT_TRUE(query.Open());
    EXPECT_EQ(query.TableNames(), QStringList { "Товары" });
    TQueryResult result;
    // The Cyrillic table name needs no quotes, and the trailing blanks do no harm.
    ASSERT_TRUE(query.Run(QStringLiteral("select * from Товары  "), result));
    ASSERT_EQ(result.Rows.size(), 1);
    // A date with a time is given as text with a space between the two parts, while a plain date
    // field gives the date alone.
    EXPECT_EQ(result.Rows[0], (QVariantList { QStringLiteral("Чай"), 99.9, QStringLiteral("2012-04-01 08:15:00") }));
    EXPECT_EQ(result.Columns[2].Kind, TSourceFieldKind::DateTime);

    TParadoxFixture paradox(12, 866);
    paradox.AddField("Name", TParadoxFixture::Alpha, 10);
    paradox.AddField("At", TParadoxFixture::Time, 4);
    // The time is in milliseconds since midnight: 3600000 + 120000 + 3000 makes 01:02:03.
    paradox.AddRecord({ TParadoxFixture::AlphaValue(Milk, 10), TParadoxFixture::TimeValue(3723000) });
    paradox.Write(Path("stock.db"));
    TTableQuery folder(TTableSourceKind::ParadoxFolder, Path("stock.db"), std::nullopt);
    ASSERT_TRUE(folder.Open());
    ASSERT_TRUE(folder.Run(QStringLiteral("select * from \"stock.db\""), result));
    EXPECT_EQ(result.Rows.value(0), (QVariantList { QStringLiteral("Молоко"), QStringLiteral("01:02:03") }));
    EXPECT_EQ(result.Columns[1].Kind, TSourceFieldKind::Time);
}

TEST_F(TableQueryTest, ReadsTextInTheChosenCodePage)
{
    // The chosen code page takes the place of the file's own, so the same CP866 bytes come out as
    // other letters.
    TTableQuery query(TTableSourceKind::DbaseFolder, Path("goods.dbf"), TSourceCodePage::Cp1251);
    ASSERT_TRUE(query.Open());
    TQueryResult result;
    ASSERT_TRUE(query.Run(QStringLiteral("select NAME from goods"), result));
    EXPECT_NE(Column(result, 0).value(0), QStringLiteral("Молоко"));
}

TEST_F(TableQueryTest, RefusesUnreadableSources)
{
    QFile broken(Path("broken.dbf"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // These eleven bytes are too few for a dBASE header, so there is no table to open.
    broken.write("not a table");
    broken.close();
    TTableQuery query(TTableSourceKind::DbaseFolder, Path("broken.dbf"), std::nullopt);
    EXPECT_FALSE(query.Open());
    TQueryResult result;
    // goods.dbf lies in the same folder and is readable, but a query whose Open failed must not
    // run anything.
    EXPECT_FALSE(query.Run(QStringLiteral("select * from goods"), result));
    // The kind is given by the caller and not guessed from the contents, so a good dBASE file is
    // refused as a Jet file.
    TTableQuery jet(TTableSourceKind::JetFile, Path("goods.dbf"), std::nullopt);
    EXPECT_FALSE(jet.Open());
}

TEST_F(TableQueryTest, RunsNothingButOneReadingStatement)
{
    // Taken before the query object exists, so the comparison at the end covers opening as well as
    // running.
    const QMap<QString, QByteArray> before = Snapshot();
    TTableQuery query(TTableSourceKind::DbaseFolder, Path("goods.dbf"), std::nullopt);
    ASSERT_TRUE(query.Open());
    // The path lies inside the watched folder: if an attach or a vacuum did run, its new file
    // would show up in the second snapshot.
    const QString attached = Path("stolen.db");
    const QStringList refused = {
        QStringLiteral("delete from goods"),
        QStringLiteral("drop table goods"),
        QStringLiteral("insert into goods (NAME) values ('x')"),
        QStringLiteral("update goods set PRICE = 0"),
        QStringLiteral("create table copy as select * from goods"),
        QStringLiteral("create temp view v as select 1"),
        QStringLiteral("attach '%1' as other").arg(attached),
        QStringLiteral("select * from goods; attach '%1' as other").arg(attached),
        QStringLiteral("pragma table_info(goods)"),
        QStringLiteral("pragma writable_schema = 1"),
        QStringLiteral("select 1; select 2"),
        QStringLiteral("select load_extension('/lib/x86_64-linux-gnu/libc.so.6')"),
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n) select * from n"),
        QStringLiteral("begin"),
        QStringLiteral("vacuum into '%1'").arg(attached),
        QStringLiteral(""),
        QStringLiteral("   ;  "),
    };
    TQueryResult result;
    for (const QString &sql : refused) {
        EXPECT_FALSE(query.Run(sql, result)) << sql.toStdString();
        // A refusal leaves neither rows nor columns, so a caller cannot show half a result.
        EXPECT_TRUE(result.Rows.isEmpty() && result.Columns.isEmpty()) << sql.toStdString();
    }
    // The table is still whole after all of them.
    ASSERT_TRUE(query.Run(QStringLiteral("select count(*) from goods"), result));
    EXPECT_EQ(result.Rows.value(0).value(0), QVariant(qlonglong(3)));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(TableQueryTest, NumbersRepeatedFieldNames)
{
    TDbfFixture file(0x03);
    file.AddField("PRICE_RETA", 'N', 5);
    // SQL column names ignore letter case, so this name clashes with the one before it although
    // the spelling differs.
    file.AddField("price_reta", 'N', 5);
    file.AddField("", 'C', 3);
    file.AddRecord({ "1", "2", "x" });
    file.Write(Path("repeat.dbf"));
    TTableQuery query(TTableSourceKind::DbaseFolder, Path("repeat.dbf"), std::nullopt);
    ASSERT_TRUE(query.Open());
    TQueryResult result;
    ASSERT_TRUE(query.Run(QStringLiteral("select * from repeat"), result));
    QStringList names;
    for (const TQueryColumn &column : result.Columns)
        names.append(column.Name);
    // The first of two equal names stays as it is, the second gets "_2" in its own spelling, and a
    // field without a name is called after its position, here the third.
    EXPECT_EQ(names, (QStringList { "PRICE_RETA", "price_reta_2", "F3" }));
}

} // namespace
