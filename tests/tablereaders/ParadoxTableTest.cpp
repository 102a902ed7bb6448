// The Paradox reader: every version, every kind (binary ones empty), memos in the record,
// in a block of their own and in a shared block, chained blocks, code pages, encrypted
// and hostile files. The fixture writer is checked against pxlib both ways.
#include "platform/ParadoxTable.h"
#include "tests/support/ParadoxFixture.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

extern "C" {
#include <paradox.h>
}

#include <cstring>
#include <functional>

namespace {

using P = TParadoxFixture;
using K = TSourceFieldKind;

const QByteArray MilkCp866 = "\x8C\xAE\xAB\xAE\xAA\xAE";
const QByteArray MilkCp1251 = "\xCC\xEE\xEB\xEE\xEA\xEE";
const QString Milk = QStringLiteral("Молоко");

// The cap matters for damaged files, where a bad block chain or count could otherwise keep records
// coming.
QList<QVariantList> ReadRecords(TParadoxTable &table)
{
    QList<QVariantList> records;
    QVariantList values;
    while (table.NextRecord(values) && records.size() < 100000)
        records.append(values);
    return records;
}

class ParadoxTableTest : public testing::Test
{
protected:
    QTemporaryDir Folder;
    QString Path(const QString &name) const { return Folder.filePath(name); }
};

// The parameter is the file version, both written into the table and expected back from
// FileVersion.
class ParadoxVersionTest : public ParadoxTableTest, public testing::WithParamInterface<int>
{
};

TEST_P(ParadoxVersionTest, ReadsTheTableOfEveryVersion)
{
    P file(GetParam(), 866);
    file.AddField("Name", P::Alpha, 20);
    file.AddField("Qty", P::Short, 2);
    file.AddField("Price", P::Number, 8);
    file.AddField("Arrived", P::Date, 4);
    file.AddRecord(
        { P::AlphaValue(MilkCp866, 20), P::ShortValue(-3), P::NumberValue(12.5), P::DateValue(QDate(2012, 4, 1)) });
    file.Write(Path("goods.db"));
    TParadoxTable table;
    ASSERT_TRUE(table.Open(Path("goods.db")));
    EXPECT_EQ(table.FileVersion(), GetParam());
    ASSERT_EQ(table.Fields().size(), 4);
    EXPECT_EQ(table.Fields()[3].Name, QStringLiteral("Arrived"));
    const QList<QVariantList> records = ReadRecords(table);
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0], (QVariantList { Milk, qlonglong(-3), 12.5, QDate(2012, 4, 1) }));
}

INSTANTIATE_TEST_SUITE_P(Versions, ParadoxVersionTest, testing::Values(3, 4, 5, 9, 10, 11, 12),
                         [](const testing::TestParamInfo<int> &info) { return "v" + std::to_string(info.param); });

TEST_F(ParadoxTableTest, ReadsEveryKindAsAValueOrEmpty)
{
    P file(12, 866);
    file.SharedMemoBlocks = true;
    file.AddField("A", P::Alpha, 10);
    file.AddField("D", P::Date, 4);
    file.AddField("S", P::Short, 2);
    file.AddField("L", P::Long, 4);
    file.AddField("C", P::Currency, 8);
    file.AddField("N", P::Number, 8);
    file.AddField("B", P::Logical, 1);
    file.AddField("T", P::Time, 4);
    file.AddField("TS", P::Timestamp, 8);
    file.AddField("AI", P::AutoInc, 4);
    // Ten of the field's 15 bytes describe the memo, leaving 5 for text: "hi" stays in the record,
    // while the 100 and 5000 bytes below go to the memo file, the smaller into a shared block.
    file.AddField("M", P::MemoBlob, 15);
    file.AddField("BL", P::Blob, 15);
    file.AddField("BY", P::Bytes, 4);
    const QDateTime stamp(QDate(2012, 4, 1), QTime(10, 30, 15), Qt::UTC);
    const QByteArray big(5000, 'b');
    const QByteArray small(100, 's');
    // Values follow the order of the fields. (9 * 3600 + 1) * 1000 = 32401000 milliseconds is
    // 09:00:01. The last two columns get bytes that must not be shown, as binary kinds read as
    // empty.
    file.AddRecord({ P::AlphaValue("tea", 10), P::DateValue(QDate(1999, 12, 31)), P::ShortValue(0),
                     P::LongValue(-123456), P::NumberValue(-0.5), P::NumberValue(1e6), P::LogicalValue(true),
                     P::TimeValue((9 * 3600 + 1) * 1000), P::TimestampValue(stamp), P::LongValue(42), "hi",
                     QByteArray(15, 'z'), "\x01\x02\x03\x04" });
    // Nulls of every kind; then memos too long for the record.
    QList<QByteArray> nulls;
    // Field lengths in the order added above, so each null is as wide as its column; the memo's 0
    // gives an empty memo.
    for (int size : { 10, 4, 2, 4, 8, 8, 1, 4, 8, 4, 0, 15, 4 })
        nulls.append(P::NullValue(size));
    file.AddRecord(nulls);
    // An empty value leaves a column unset, and the values after the memo are left out altogether,
    // as the checks need just columns 6 and 10.
    file.AddRecord({ P::AlphaValue("x", 10), {}, {}, {}, {}, {}, P::LogicalValue(false), {}, {}, {}, big });
    file.AddRecord({ P::AlphaValue("y", 10), {}, {}, {}, {}, {}, {}, {}, {}, {}, small });
    file.Write(Path("kinds.db"));

    TParadoxTable table;
    ASSERT_TRUE(table.Open(Path("kinds.db")));
    QList<K> kinds;
    for (const TSourceField &field : table.Fields())
        kinds.append(field.Kind);
    EXPECT_EQ(kinds,
              (QList<K> { K::Text, K::Date, K::Integer, K::Integer, K::Real, K::Real, K::Boolean, K::Time, K::DateTime,
                          K::Integer, K::Text, K::Empty, K::Empty }));
    const QList<QVariantList> records = ReadRecords(table);
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(
        records[0],
        (QVariantList { QStringLiteral("tea"), QDate(1999, 12, 31), qlonglong(0), qlonglong(-123456), -0.5, 1e6, true,
                        QTime(9, 0, 1), stamp, qlonglong(42), QStringLiteral("hi"), QVariant(), QVariant() }));
    for (int i = 0; i < records[1].size(); ++i)
        EXPECT_TRUE(records[1][i].isNull()) << i;
    // false must stay distinct from the null that record 1 has in the same column.
    EXPECT_EQ(records[2][6], QVariant(false));
    EXPECT_EQ(records[2][10].toString(), QString::fromLatin1(big));
    EXPECT_EQ(records[3][10].toString(), QString::fromLatin1(small));
}

TEST_F(ParadoxTableTest, ReadsBcdNumbers)
{
    P file(12, 866);
    // For this kind the length given is the number of decimals, here 2; the stored value takes 17
    // bytes, one for sign and size and 16 for two digits each.
    file.AddField("V", P::Bcd, 2);
    // 12.34 and -5.00: sign and size byte, then 32 digits, the last two the fraction.
    QByteArray positive(17, '\0');
    // Bit 0x80 set means positive, and the low bits repeat the 2 decimals. The last two bytes hold
    // the digits 12 and 34, which gives 12.34.
    positive[0] = char(0x80 | 2);
    positive[15] = char(0x12);
    positive[16] = char(0x34);
    // A negative number has its digits inverted, so 0xFF stands for two zeros. Byte 15 inverts to
    // 05 and byte 16 to 00, which gives 5.00; the clear sign bit makes it negative.
    QByteArray negative(17, char(0xFF));
    negative[0] = char(0x02);
    negative[15] = char(0xFA); // digits 0 and 5 inverted: 0xF, 0xA
    negative[16] = char(0xFF);
    file.AddRecord({ positive });
    file.AddRecord({ negative });
    file.Write(Path("bcd.db"));
    TParadoxTable table;
    ASSERT_TRUE(table.Open(Path("bcd.db")));
    const QList<QVariantList> records = ReadRecords(table);
    ASSERT_EQ(records.size(), 2);
    EXPECT_DOUBLE_EQ(records[0][0].toDouble(), 12.34);
    EXPECT_DOUBLE_EQ(records[1][0].toDouble(), -5.0);
}

TEST_F(ParadoxTableTest, FollowsTheBlockChainAndStopsWhereItTurnsBack)
{
    // Blocks of 1 KB with two records each: five records take three blocks of 2, 2 and 1, so the
    // order 1 to 5 proves that the chain is followed.
    P file(12, 866, 1);
    file.RecordsPerBlock = 2;
    file.AddField("N", P::Long, 4);
    for (int i = 1; i <= 5; ++i)
        file.AddRecord({ P::LongValue(i) });
    file.Write(Path("chain.db"));
    TParadoxTable table;
    ASSERT_TRUE(table.Open(Path("chain.db")));
    QList<qlonglong> numbers;
    for (const QVariantList &record : ReadRecords(table))
        numbers.append(record[0].toLongLong());
    EXPECT_EQ(numbers, (QList<qlonglong> { 1, 2, 3, 4, 5 }));

    // The second block names the first as its next.
    QByteArray bytes = file.DbBytes();
    // Bytes 2 and 3 hold the header's size, low byte first, and block 1 begins right after it.
    // Block 2 starts 0x400 further on, and its first two bytes name the next block.
    const int header = uchar(bytes[2]) | uchar(bytes[3]) << 8;
    bytes[header + 0x400] = 1;
    bytes[header + 0x400 + 1] = 0;
    QFile out(Path("loop.db"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    ASSERT_TRUE(table.Open(Path("loop.db")));
    // Blocks 1 and 2 give two records each; the step back to block 1 ends the reading, so record 5
    // in block 3 is not reached.
    EXPECT_EQ(ReadRecords(table).size(), 4);
}

struct TCodePageCase
{
    const char *Name;
    int Version;
    int HeaderPage;
    std::optional<TSourceCodePage> Chosen;
    QByteArray Stored;
};

class ParadoxCodePageTest : public ParadoxTableTest, public testing::WithParamInterface<TCodePageCase>
{
};

TEST_P(ParadoxCodePageTest, ReadsTextInTheHeadersOrTheChosenCodePage)
{
    const TCodePageCase &page = GetParam();
    P file(page.Version, page.HeaderPage);
    file.AddField("Name", P::Alpha, 10);
    file.AddRecord({ P::AlphaValue(page.Stored, 10) });
    file.Write(Path("page.db"));
    TParadoxTable table;
    ASSERT_TRUE(table.Open(Path("page.db"), page.Chosen));
    EXPECT_EQ(ReadRecords(table).value(0).value(0).toString(), Milk);
}

// All cases must read the same word. A header page of 437 falls back to CP866, and for version 3
// the 1251 given to the fixture has no effect. In ChosenOverHeader the header says 866 while the
// bytes are Windows-1251, so it passes only if the choice wins.
INSTANTIATE_TEST_SUITE_P(
    CodePages, ParadoxCodePageTest,
    testing::Values(TCodePageCase { "Cp866ByHeader", 12, 866, std::nullopt, MilkCp866 },
                    TCodePageCase { "Windows1251ByHeader", 12, 1251, std::nullopt, MilkCp1251 },
                    TCodePageCase { "Cp866WhenHeaderNamesAnother", 12, 437, std::nullopt, MilkCp866 },
                    TCodePageCase { "Cp866ForVersion3", 3, 1251, std::nullopt, MilkCp866 },
                    TCodePageCase { "ChosenOverHeader", 12, 866, TSourceCodePage::Cp1251, MilkCp1251 }),
    [](const testing::TestParamInfo<TCodePageCase> &info) { return info.param.Name; });

TEST_F(ParadoxTableTest, RefusesEncryptedTables)
{
    // Open itself must refuse the table, in an early version and a late one, before a record is
    // asked for.
    for (const int version : { 3, 12 }) {
        P file(version, 866);
        file.Encryption = 0x1234;
        file.AddField("Name", P::Alpha, 10);
        file.AddRecord({ P::AlphaValue("secret", 10) });
        file.Write(Path("locked.db"));
        TParadoxTable table;
        EXPECT_FALSE(table.Open(Path("locked.db"))) << version;
    }
}

// Records of the kinds pxlib writes without blobs.
P PlainTable()
{
    // The fields' order and sizes must match the array in ReadsWhatPxlibWrites, as the raw records
    // cut from this table are handed to pxlib there. One record takes 12 + 2 + 4 + 8 + 8 + 4 + 1 +
    // 4 + 8 = 51 bytes.
    P file(12, 866);
    file.AddField("Name", P::Alpha, 12);
    file.AddField("Qty", P::Short, 2);
    file.AddField("Code", P::Long, 4);
    file.AddField("Price", P::Currency, 8);
    file.AddField("Weight", P::Number, 8);
    file.AddField("Arrived", P::Date, 4);
    file.AddField("OnSale", P::Logical, 1);
    file.AddField("At", P::Time, 4);
    file.AddField("Stamp", P::Timestamp, 8);
    file.AddRecord({ P::AlphaValue(MilkCp866, 12), P::ShortValue(7), P::LongValue(-99), P::NumberValue(12.5),
                     P::NumberValue(0.25), P::DateValue(QDate(2012, 4, 1)), P::LogicalValue(true),
                     P::TimeValue(3600000), P::TimestampValue(QDateTime(QDate(2000, 1, 2), QTime(3, 4, 5), Qt::UTC)) });
    file.AddRecord({ P::AlphaValue("Bread", 12), P::ShortValue(-1), P::NullValue(4), P::NumberValue(-3),
                     P::NullValue(8), P::NullValue(4), P::LogicalValue(false), P::NullValue(4), P::NullValue(8) });
    return file;
}

// Cuts both records out of the first block: bytes 0 and 1 give the record size, bytes 2 and 3 the
// header size, and a block begins with 6 bytes of its own. With 51-byte records, they start at
// header + 6 and header + 57.
QList<QByteArray> PlainRecords()
{
    const P file = PlainTable();
    const QByteArray bytes = file.DbBytes();
    const int header = uchar(bytes[2]) | uchar(bytes[3]) << 8;
    const int size = uchar(bytes[0]) | uchar(bytes[1]) << 8;
    return { bytes.mid(header + 6, size), bytes.mid(header + 6 + size, size) };
}

TEST_F(ParadoxTableTest, ReadsWhatPxlibWrites)
{
    PX_boot();
    pxdoc_t *doc = PX_new();
    const struct
    {
        const char *Name;
        int Type;
        int Size;
    } fields[] = { { "Name", pxfAlpha, 12 },    { "Qty", pxfShort, 2 },     { "Code", pxfLong, 4 },
                   { "Price", pxfCurrency, 8 }, { "Weight", pxfNumber, 8 }, { "Arrived", pxfDate, 4 },
                   { "OnSale", pxfLogical, 1 }, { "At", pxfTime, 4 },       { "Stamp", pxfTimestamp, 8 } };
    const int count = int(std::size(fields));
    // The definitions and names come from the document's own allocator and are not freed here
    // after being handed to pxlib.
    auto *definitions = static_cast<pxfield_t *>(doc->malloc(doc, count * sizeof(pxfield_t), "fields"));
    for (int i = 0; i < count; ++i) {
        definitions[i].px_fname = static_cast<char *>(doc->malloc(doc, std::strlen(fields[i].Name) + 1, "name"));
        std::strcpy(definitions[i].px_fname, fields[i].Name);
        definitions[i].px_ftype = char(fields[i].Type);
        definitions[i].px_flen = fields[i].Size;
        definitions[i].px_fdc = 0;
    }
    const QByteArray path = QFile::encodeName(Path("pxlib.db"));
    ASSERT_EQ(PX_create_file(doc, definitions, count, path.constData(), pxfFileTypNonIndexDB), 0);
    // Names CP866 as the file's code page, so that it agrees with the raw text bytes put below.
    PX_set_value(doc, "codepage", 866);
    for (QByteArray record : PlainRecords())
        ASSERT_GE(PX_put_record(doc, record.data()), 0);
    // Closed before TParadoxTable opens the file, so that what pxlib wrote is complete on disk.
    PX_close(doc);
    PX_delete(doc);

    TParadoxTable table;
    ASSERT_TRUE(table.Open(Path("pxlib.db")));
    QStringList names;
    for (const TSourceField &field : table.Fields())
        names.append(field.Name);
    EXPECT_EQ(names.join(u','), QStringLiteral("Name,Qty,Code,Price,Weight,Arrived,OnSale,At,Stamp"));
    const QList<QVariantList> records = ReadRecords(table);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0],
              (QVariantList { Milk, qlonglong(7), qlonglong(-99), 12.5, 0.25, QDate(2012, 4, 1), true, QTime(1, 0),
                              QDateTime(QDate(2000, 1, 2), QTime(3, 4, 5), Qt::UTC) }));
    EXPECT_EQ(records[1],
              (QVariantList { QStringLiteral("Bread"), qlonglong(-1), QVariant(), -3.0, QVariant(), QVariant(), false,
                              QVariant(), QVariant() }));
}

TEST_F(ParadoxTableTest, PxlibReadsTheFixture)
{
    PlainTable().Write(Path("ours.db"));
    PX_boot();
    pxdoc_t *doc = PX_new();
    // Success is 0 here, but a non-null result from PX_get_record below.
    ASSERT_EQ(PX_open_file(doc, QFile::encodeName(Path("ours.db")).constData()), 0);
    ASSERT_EQ(PX_get_num_records(doc), 2);
    ASSERT_EQ(PX_get_num_fields(doc), 9);
    EXPECT_STREQ(PX_get_field(doc, 5)->px_fname, "Arrived");
    const QList<QByteArray> expected = PlainRecords();
    // Compares raw bytes and not decoded values: pxlib must find the same 51 bytes per record that
    // the fixture wrote.
    QByteArray record(PX_get_recordsize(doc), '\0');
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(PX_get_record(doc, i, record.data()));
        EXPECT_EQ(record, expected[i]) << i;
    }
    PX_close(doc);
    PX_delete(doc);
}

// A table with a memo of each form, to be damaged.
P MemoTable()
{
    // Of the 14 bytes of Note 4 can hold text: "hi" stays in the record, 40 bytes go to a shared
    // block and 6000 to a block of their own.
    P file(12, 866);
    file.SharedMemoBlocks = true;
    file.AddField("Name", P::Alpha, 8);
    file.AddField("Note", P::MemoBlob, 14);
    file.AddField("Qty", P::Long, 4);
    file.AddRecord({ P::AlphaValue("a", 8), "hi", P::LongValue(1) });
    file.AddRecord({ P::AlphaValue("b", 8), QByteArray(40, 's'), P::LongValue(2) });
    file.AddRecord({ P::AlphaValue("c", 8), QByteArray(6000, 'b'), P::LongValue(3) });
    return file;
}

void Put16(QByteArray &bytes, int at, int value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8 & 0xFF);
}

struct THostileCase
{
    const char *Name;
    std::function<void(QByteArray &table, QByteArray &memo)> Damage;
    bool Readable;
};

class ParadoxHostileTest : public ParadoxTableTest, public testing::WithParamInterface<THostileCase>
{
};

// The two names must differ just in extension for the reader to find the memo. Each file is closed
// at the end of its pass, before a table is opened.
void WriteBoth(const QString &table, const QByteArray &tableBytes, const QString &memo, const QByteArray &memoBytes)
{
    for (const auto &[name, bytes] : { std::pair { table, tableBytes }, { memo, memoBytes } }) {
        QFile out(name);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(bytes);
    }
}

TEST_P(ParadoxHostileTest, GivesAnUnreadableTableOrEmptyValues)
{
    const P file = MemoTable();
    QByteArray table = file.DbBytes();
    QByteArray memo = file.MbBytes();
    GetParam().Damage(table, memo);
    WriteBoth(Path("bad.db"), table, Path("bad.mb"), memo);
    TParadoxTable reader;
    EXPECT_EQ(reader.Open(Path("bad.db")), GetParam().Readable);
    // Also runs after a refused Open, so NextRecord must cope with a table that is not open.
    ReadRecords(reader);
}

// The offsets are those of the header: record size at 0, header size at 2, file type at 4, block
// size at 5, first block at 0x0E, field count at 0x21 and version at 0x39. The list of fields
// starts at 0x78 with a type and a length byte each, so 0x79 is the length of Name; 200 exceeds
// the whole record of 8 + 14 + 4 = 26 bytes. Block 1 starts at 0x800, and damage to blocks or
// memos still leaves the table readable.
INSTANTIATE_TEST_SUITE_P(
    Damage, ParadoxHostileTest,
    testing::Values(
        THostileCase { "Empty", [](QByteArray &t, QByteArray &) { t.clear(); }, false },
        THostileCase { "HeaderCut", [](QByteArray &t, QByteArray &) { t.truncate(0x70); }, false },
        THostileCase { "BlocksCut", [](QByteArray &t, QByteArray &) { t.truncate(t.size() - 100); }, true },
        THostileCase { "HeaderSizeTooShort", [](QByteArray &t, QByteArray &) { Put16(t, 2, 0x60); }, false },
        THostileCase { "HeaderSizePastTheEnd", [](QByteArray &t, QByteArray &) { Put16(t, 2, 0xF000); }, false },
        THostileCase { "RecordSizeZero", [](QByteArray &t, QByteArray &) { Put16(t, 0, 0); }, false },
        THostileCase { "FieldsLongerThanTheRecord", [](QByteArray &t, QByteArray &) { t[0x78 + 1] = char(200); },
                       false },
        THostileCase { "TooManyFields", [](QByteArray &t, QByteArray &) { Put16(t, 0x21, 0x7FFF); }, false },
        THostileCase { "BlockSizeZero", [](QByteArray &t, QByteArray &) { t[5] = 0; }, false },
        THostileCase { "IndexFile", [](QByteArray &t, QByteArray &) { t[4] = 1; }, false },
        THostileCase { "UnknownVersion", [](QByteArray &t, QByteArray &) { t[0x39] = 13; }, false },
        THostileCase { "FirstBlockPastTheEnd", [](QByteArray &t, QByteArray &) { Put16(t, 0x0E, 0x7000); }, true },
        THostileCase { "RecordCountInBlockTooLarge", [](QByteArray &t, QByteArray &) { Put16(t, 0x800 + 4, 0x7FFF); },
                       true },
        THostileCase { "MemoFileEmpty", [](QByteArray &, QByteArray &m) { m.clear(); }, true },
        THostileCase { "MemoFileCut", [](QByteArray &, QByteArray &m) { m.truncate(5000); }, true },
        THostileCase { "MemoBlockKindChanged", [](QByteArray &, QByteArray &m) { m[4096] = 7; }, true },
        THostileCase { "SharedEntryPastTheBlock",
                       [](QByteArray &, QByteArray &m) {
                           // Gives an entry of the shared block at 4096 two bytes of 255, so that
                           // it points past the block's end.
                           m[4096 + 12] = char(0xFF);
                           m[4096 + 13] = char(0xFF);
                       },
                       true }),
    [](const testing::TestParamInfo<THostileCase> &info) { return info.param.Name; });

TEST_F(ParadoxTableTest, SurvivesChangedBytes)
{
    const P file = MemoTable();
    const QByteArray table = file.DbBytes();
    const QByteArray memo = file.MbBytes();
    QRandomGenerator random { 7 };
    for (int round = 0; round < 600; ++round) {
        QByteArray badTable = table;
        QByteArray badMemo = memo;
        // Of 600 rounds, one in three damages the memo and two the table: 200 and 400.
        QByteArray &target = round % 3 == 2 ? badMemo : badTable;
        // Mostly the header and the first block, where the structure is.
        const int span = round % 3 == 2 ? int(target.size()) : std::min<int>(int(target.size()), 0x800 + 0x800);
        for (int n = 0; n < 3; ++n)
            target[random.bounded(span)] = char(random.bounded(256));
        WriteBoth(Path("fuzz.db"), badTable, Path("fuzz.mb"), badMemo);
        TParadoxTable reader;
        if (reader.Open(Path("fuzz.db")))
            ReadRecords(reader);
    }
}

} // namespace
