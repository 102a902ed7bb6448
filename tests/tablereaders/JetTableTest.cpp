// The Jet reader over libmdb: both file versions, every kind the import shows, the
// catalog's system tables and queries left out, the Jet 3 code page, hostile files.
#include "platform/JetTable.h"
#include "tests/support/JetFixture.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// Appends the records' values to one flat list, so column c of record r lies at r * columns + c;
// with eleven columns the second record starts at 11. count receives the number of records, which
// the flat list alone does not give.
QVariantList ReadAll(TSourceTable &table, int *count = nullptr)
{
    QVariantList all;
    QVariantList values;
    int records = 0;
    while (table.NextRecord(values)) {
        all += values;
        ++records;
    }
    if (count)
        *count = records;
    return all;
}

// A goods table with every kind, a system table and a query beside it.
TJetFixture GoodsFile(int version)
{
    // AddTable's result ties later columns and rows to their table; row values follow the order in
    // which the columns were added.
    TJetFixture file(version);
    const int goods = file.AddTable(QStringLiteral("Товары"));
    file.AddColumn(goods, QStringLiteral("Name"), TJetFixture::Text, 40);
    file.AddColumn(goods, QStringLiteral("Price"), TJetFixture::Money);
    file.AddColumn(goods, QStringLiteral("Qty"), TJetFixture::Long);
    file.AddColumn(goods, QStringLiteral("Small"), TJetFixture::Int);
    file.AddColumn(goods, QStringLiteral("Tiny"), TJetFixture::Byte);
    file.AddColumn(goods, QStringLiteral("Weight"), TJetFixture::Double);
    file.AddColumn(goods, QStringLiteral("Ratio"), TJetFixture::Float);
    file.AddColumn(goods, QStringLiteral("Arrived"), TJetFixture::DateTime);
    file.AddColumn(goods, QStringLiteral("OnSale"), TJetFixture::Bool);
    file.AddColumn(goods, QStringLiteral("Note"), TJetFixture::Memo);
    file.AddColumn(goods, QStringLiteral("Picture"), TJetFixture::Ole);
    file.AddRow(goods,
                { QStringLiteral("Молоко"), 12.5, qlonglong(3), qlonglong(-2), qlonglong(7), 0.25, 1.5,
                  QDateTime(QDate(2012, 4, 1), QTime(10, 30)), true, QStringLiteral("Свежее"), QVariant() });
    // Name, Arrived and OnSale keep values, so that midnight and false are checked as values
    // distinct from the nulls around them.
    file.AddRow(goods,
                { QStringLiteral("Хлеб"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                  QDateTime(QDate(1999, 12, 31), QTime(0, 0)), false, QVariant(), QVariant() });
    const int hidden = file.AddTable(QStringLiteral("MSysAccessStorage"), TJetFixture::SystemFlags);
    file.AddColumn(hidden, QStringLiteral("Id"), TJetFixture::Long);
    // A name in the catalog that is not a table: TableNames must leave it out and OpenTable must
    // refuse it.
    file.AddCatalogEntry(QStringLiteral("Дорогие"), 5);
    return file;
}

// The parameter is the file version, 0 for Jet 3 and 1 for Jet 4. Tests made with TEST_F on this
// fixture run once without a parameter and must not call GetParam.
class JetTableTest : public testing::TestWithParam<int>
{
protected:
    QTemporaryDir Folder;
    QString Path(const QString &name) const { return Folder.filePath(name); }
};

TEST_P(JetTableTest, ReadsTheUserTablesWithEveryKind)
{
    const QString path = Path("goods.mdb");
    GoodsFile(GetParam()).Write(path);
    TJetDatabase database;
    ASSERT_TRUE(database.Open(path));
    EXPECT_EQ(database.Version(), GetParam());
    EXPECT_EQ(database.TableNames(), QStringList { QStringLiteral("Товары") });

    // Found without regard to case, Cyrillic too.
    const std::unique_ptr<TJetTable> table = database.OpenTable(QStringLiteral("тОВАРЫ"));
    ASSERT_TRUE(table);
    QStringList names;
    QList<TSourceFieldKind> kinds;
    for (const TSourceField &field : table->Fields()) {
        names.append(field.Name);
        kinds.append(field.Kind);
    }
    EXPECT_EQ(names.join(u','), QStringLiteral("Name,Price,Qty,Small,Tiny,Weight,Ratio,Arrived,OnSale,Note,Picture"));
    using K = TSourceFieldKind;
    // The integer widths all become Integer, Money and Float become Real like Double, and the OLE
    // column is listed but Empty.
    EXPECT_EQ(kinds,
              (QList<K> { K::Text, K::Real, K::Integer, K::Integer, K::Integer, K::Real, K::Real, K::DateTime,
                          K::Boolean, K::Text, K::Empty }));
    int count = 0;
    const QVariantList values = ReadAll(*table, &count);
    // Stops before the slices below are indexed, as a short list would put those indexes out of
    // range.
    ASSERT_EQ(count, 2);
    const QVariantList first = values.mid(0, 11);
    EXPECT_EQ(first[0].toString(), QStringLiteral("Молоко"));
    EXPECT_DOUBLE_EQ(first[1].toDouble(), 12.5);
    EXPECT_EQ(first[2].toLongLong(), 3);
    EXPECT_EQ(first[3].toLongLong(), -2);
    EXPECT_EQ(first[4].toLongLong(), 7);
    EXPECT_DOUBLE_EQ(first[5].toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(first[6].toDouble(), 1.5);
    // The fixture was given 10:30 in local time; the same clock time has to come back marked as
    // UTC, with no shift by the machine's zone.
    EXPECT_EQ(first[7].toDateTime(), QDateTime(QDate(2012, 4, 1), QTime(10, 30), Qt::UTC));
    EXPECT_EQ(first[8], QVariant(true));
    EXPECT_EQ(first[9].toString(), QStringLiteral("Свежее"));
    EXPECT_TRUE(first[10].isNull());
    const QVariantList second = values.mid(11, 11);
    EXPECT_EQ(second[0].toString(), QStringLiteral("Хлеб"));
    for (int i : { 1, 2, 3, 4, 5, 6, 10 })
        EXPECT_TRUE(second[i].isNull()) << i;
    EXPECT_EQ(second[7].toDateTime(), QDateTime(QDate(1999, 12, 31), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(second[8], QVariant(false));

    // Both names are in the file, yet asking for them directly must give no table either.
    EXPECT_FALSE(database.OpenTable(QStringLiteral("MSysAccessStorage")));
    EXPECT_FALSE(database.OpenTable(QStringLiteral("Дорогие")));
}

// The fixture is a file mdbtools' own programs read.
TEST_P(JetTableTest, FixtureReadsWithMdbTools)
{
    // Needs mdb-tables and mdb-export on the PATH: a program that does not start makes
    // waitForFinished return false, and the test fails.
    const QString path = Path("goods.mdb");
    GoodsFile(GetParam()).Write(path);
    // mdbtools' programs read Jet 3 text as Windows-1252 unless told.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MDB_JET3_CHARSET"), QStringLiteral("CP1251"));
    QProcess tables;
    tables.setProcessEnvironment(environment);
    tables.start(QStringLiteral("mdb-tables"), { QStringLiteral("-1"), path });
    ASSERT_TRUE(tables.waitForFinished(10000));
    EXPECT_EQ(QString::fromUtf8(tables.readAllStandardOutput()).trimmed(), QStringLiteral("Товары"));
    QProcess exported;
    exported.setProcessEnvironment(environment);
    exported.start(QStringLiteral("mdb-export"), { path, QStringLiteral("Товары") });
    ASSERT_TRUE(exported.waitForFinished(10000));
    const QStringList lines = QString::fromUtf8(exported.readAllStandardOutput()).trimmed().split(u'\n');
    // One header line and one for each of the two rows.
    ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"Молоко\","))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\"Хлеб\","))) << lines[2].toStdString();
}

// Jet 3 keeps 8-bit text: Windows-1251 unless the connection names another code page.
TEST_F(JetTableTest, ReadsJet3TextInWindows1251OrTheChosenCodePage)
{
    // One row in each code page. As the table has one column, value(0) is the Windows-1251 row and
    // value(1) the CP866 row; each check reads the row that matches its page.
    TJetFixture file(0);
    const int goods = file.AddTable(QStringLiteral("Goods"));
    file.AddColumn(goods, QStringLiteral("Name"), TJetFixture::Text, 20);
    file.AddRow(goods, { QByteArray("\xCC\xEE\xEB\xEE\xEA\xEE") });
    file.AddRow(goods, { QByteArray("\x8C\xAE\xAB\xAE\xAA\xAE") });
    file.Write(Path("old.mdb"));
    const auto names = [&](std::optional<TSourceCodePage> page) {
        TJetDatabase database;
        EXPECT_TRUE(database.Open(Path("old.mdb"), page));
        std::unique_ptr<TJetTable> table = database.OpenTable(QStringLiteral("goods"));
        return table ? ReadAll(*table) : QVariantList();
    };
    EXPECT_EQ(names(std::nullopt).value(0).toString(), QStringLiteral("Молоко"));
    EXPECT_EQ(names(TSourceCodePage::Cp866).value(1).toString(), QStringLiteral("Молоко"));
    EXPECT_EQ(names(TSourceCodePage::Cp1251).value(0).toString(), QStringLiteral("Молоко"));
}

// Files libmdb must not be handed are refused; damaged pages give what they still hold.
TEST_F(JetTableTest, RefusesOrSurvivesHostileFiles)
{
    const QByteArray good = GoodsFile(1).Bytes();
    // out closes when the lambda returns, so the bytes are written before readAll opens the file.
    const auto write = [&](const QByteArray &bytes) {
        QFile out(Path("bad.mdb"));
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(bytes);
    };
    // Returns whether the file opened, whatever the tables then gave; a table that cannot be
    // opened is skipped.
    const auto readAll = [&]() {
        TJetDatabase database;
        if (!database.Open(Path("bad.mdb")))
            return false;
        for (const QString &name : database.TableNames())
            if (std::unique_ptr<TJetTable> table = database.OpenTable(name))
                ReadAll(*table);
        return true;
    };
    // Damage to the whole file that Open must notice: a size 100 bytes short of whole pages, the
    // first 4096-byte page alone, a wrong signature at offset 4 and an unknown version byte at
    // 0x14.
    const struct
    {
        const char *Name;
        QByteArray Bytes;
    } refused[] = { { "Empty", QByteArray() },
                    { "NotWholePages", good.left(good.size() - 100) },
                    { "OnlyTheHeader", good.left(4096) },
                    { "NotAJetFile", QByteArray(good).replace(4, 8, "Garbage!") },
                    { "UnknownVersion", QByteArray(good).replace(0x14, 1, "\x09") } };
    for (const auto &file : refused) {
        write(file.Bytes);
        EXPECT_FALSE(readAll()) << file.Name;
    }
    // A constant seed repeats the same damage on each run.
    QRandomGenerator random { 11 };
    for (int round = 0; round < 300; ++round) {
        QByteArray bad = good;
        // Bytes of the catalog, the definitions and the data; the header page is checked.
        for (int n = 0; n < 3; ++n)
            bad[4096 + random.bounded(int(bad.size()) - 4096)] = char(random.bounded(256));
        write(bad);
        // The result is ignored: damaged pages may be refused or read in part, and the test asks
        // just that the process survives.
        readAll();
    }
}

// Runs each TEST_P above for both versions and turns the parameter into a readable test name.
INSTANTIATE_TEST_SUITE_P(Versions, JetTableTest, testing::Values(0, 1), [](const testing::TestParamInfo<int> &info) {
    return info.param == 0 ? std::string("Jet3") : std::string("Jet4");
});

} // namespace
