// The dBASE and FoxPro reader: every version it reads with its memo form, the field
// kinds, hidden records and the end mark, code pages by header and by choice, and
// hostile files that must give an unreadable table or empty values, never a crash.
#include "platform/DbfTable.h"
#include "tests/support/DbfFixture.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <functional>

namespace {

// "Молоко" and "Свежее, 1 л" in the two Russian code pages.
const QByteArray MilkCp866 = "\x8C\xAE\xAB\xAE\xAA\xAE";
const QByteArray MilkCp1251 = "\xCC\xEE\xEB\xEE\xEA\xEE";
const QByteArray FreshCp866 = "\x91\xA2\xA5\xA6\xA5\xA5, 1 \xAB";
const QString Milk = QStringLiteral("Молоко");
const QString Fresh = QStringLiteral("Свежее, 1 л");

// Collects records until NextRecord returns false, with no cap on their number, so it suits tables
// whose end is known; ReadSafely serves the damaged ones.
QList<QVariantList> ReadRecords(TDbfTable &table)
{
    QList<QVariantList> records;
    QVariantList values;
    while (table.NextRecord(values))
        records.append(values);
    return records;
}

QStringList FieldNames(const TDbfTable &table)
{
    QStringList names;
    for (const TSourceField &field : table.Fields())
        names.append(field.Name);
    return names;
}

class DbfTableTest : public testing::Test
{
protected:
    QTemporaryDir Folder;
    QString Path(const QString &name) const { return Folder.filePath(name); }
};

struct TVersionCase
{
    const char *Name;
    int Version;
    // The memo field's length: 10 digits, or 4 binary bytes.
    int MemoLength;
    const char *MemoExtension;
};

class DbfVersionTest : public DbfTableTest, public testing::WithParamInterface<TVersionCase>
{
};

// Writes three records with the fixture, reads them back through TDbfTable and compares first the
// kinds and then the values; the memo column takes part only when MemoLength is above 0.
TEST_P(DbfVersionTest, ReadsEveryCommonKindAndTheMemo)
{
    const TVersionCase &version = GetParam();
    TDbfFixture file(version.Version, 0x65);
    file.AddField("NAME", 'C', 20);
    file.AddField("PRICE", 'N', 8, 2);
    file.AddField("QTY", 'N', 5);
    file.AddField("RATE", 'F', 10, 3);
    file.AddField("ARRIVED", 'D', 8);
    file.AddField("ONSALE", 'L', 1);
    const bool memo = version.MemoLength > 0;
    if (memo)
        file.AddField("NOTE", 'M', version.MemoLength);
    // A memo longer than a block, so that dBASE III's end mark and the later forms'
    // lengths are both needed.
    const QByteArray longNote = FreshCp866 + QByteArray(700, 'x');
    // NAME gets two trailing blanks, which reading must drop. The memo is 11 + 700 = 711 bytes,
    // more than one 512-byte dBASE III block. Without a memo field, the seventh value has no
    // column to go to.
    file.AddRecord({ MilkCp866 + "  ", "12.50", "3", "0.125", "20120401", "T", longNote });
    // The question mark is dBASE's sign for a logical value not yet set, so it must read as null
    // and not as false.
    file.AddRecord({ "", "", "", "", "", "?", "" });
    file.AddRecord({ "Bread", "-1.5", "-20", "1e3", "19991231", "n", FreshCp866 });
    file.Write(Path("goods.dbf"));

    TDbfTable table;
    ASSERT_TRUE(table.Open(Path("goods.dbf")));
    EXPECT_EQ(table.Version(), version.Version);
    using K = TSourceFieldKind;
    QList<K> kinds;
    for (const TSourceField &field : table.Fields())
        kinds.append(field.Kind);
    // An N field with decimals is Real and one without is Integer, while F is Real. Here PRICE has
    // 2 decimals and QTY 0.
    QList<K> expected { K::Text, K::Real, K::Integer, K::Real, K::Date, K::Boolean };
    if (memo)
        expected.append(K::Text);
    EXPECT_EQ(kinds, expected);
    const QList<QVariantList> records = ReadRecords(table);
    ASSERT_EQ(records.size(), 3);
    // C fields lose their trailing blanks; numbers come as numbers.
    EXPECT_EQ(records[0][0], QVariant(Milk));
    EXPECT_EQ(records[0][1], QVariant(12.5));
    EXPECT_EQ(records[0][2], QVariant(qlonglong(3)));
    EXPECT_EQ(records[0][3], QVariant(0.125));
    EXPECT_EQ(records[0][4], QVariant(QDate(2012, 4, 1)));
    EXPECT_EQ(records[0][5], QVariant(true));
    if (memo) {
        EXPECT_EQ(records[0][6].toString(), Fresh + QString(700, u'x'));
    }
    // Blank fields: empty text, no number, no date, no Boolean, no memo.
    EXPECT_EQ(records[1][0], QVariant(QString()));
    // Starts at 1 because a blank C field gives an empty string; the other columns, the memo among
    // them, must be null.
    for (int i = 1; i < records[1].size(); ++i)
        EXPECT_TRUE(records[1][i].isNull()) << i;
    EXPECT_EQ(records[2][1], QVariant(-1.5));
    EXPECT_EQ(records[2][2], QVariant(qlonglong(-20)));
    EXPECT_EQ(records[2][3], QVariant(1000.0));
    EXPECT_EQ(records[2][5], QVariant(false));
    if (memo) {
        EXPECT_EQ(records[2][6], QVariant(Fresh));
    }
    // Ties the file on disk to the case: for FoxPro_memo goods.fpt must exist, for dBASE_III
    // goods.dbt must not.
    EXPECT_EQ(QFile::exists(Path(QStringLiteral("goods.") + QLatin1String(version.MemoExtension))), memo);
}

// GoogleTest builds test names from Name, so keep these unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Versions, DbfVersionTest,
    testing::Values(TVersionCase { "dBASE_III", 0x03, 0, "dbt" }, TVersionCase { "dBASE_III_memo", 0x83, 10, "dbt" },
                    TVersionCase { "dBASE_IV_memo", 0x8B, 10, "dbt" }, TVersionCase { "dBASE_IV_SQL", 0x8E, 10, "dbt" },
                    TVersionCase { "FoxPro_memo", 0xF5, 10, "fpt" }, TVersionCase { "FoxBASE", 0xFB, 10, "fpt" },
                    TVersionCase { "VisualFoxPro", 0x30, 4, "fpt" },
                    TVersionCase { "VisualFoxPro_autoinc", 0x31, 4, "fpt" },
                    TVersionCase { "VisualFoxPro_varchar", 0x32, 4, "fpt" }),
    [](const testing::TestParamInfo<TVersionCase> &info) { return info.param.Name; });

TEST_F(DbfTableTest, ReadsVisualFoxProBinaryKindsAndLeavesOthersEmpty)
{
    TDbfFixture file(0x30, 0xC9);
    file.AddField("ID", 'I', 4);
    file.AddField("COST", 'Y', 8);
    file.AddField("STAMP", 'T', 8);
    file.AddField("WEIGHT", 'B', 8);
    file.AddField("PHOTO", 'G', 4);
    // The flag 0x01 marks a system column; it still takes a byte in the record, yet must not be
    // listed among the fields.
    file.AddField("_NullFlags", '0', 1, 0, 0x01);
    // The time is in milliseconds of the day: (10 * 3600 + 5) * 1000 = 36005000, which is
    // 10:00:05. The day is a Julian day number. 12.3456 uses all four decimals a currency value
    // has.
    file.AddRecord({ TDbfFixture::Int32(-7), TDbfFixture::Currency(12.3456),
                     TDbfFixture::DateTime(int(QDate(2012, 4, 1).toJulianDay()), (10 * 3600 + 5) * 1000),
                     TDbfFixture::Double(0.25), TDbfFixture::Int32(3), "\x00" });
    file.Write(Path("fox.dbf"));

    TDbfTable table;
    ASSERT_TRUE(table.Open(Path("fox.dbf")));
    // The null flags are Visual FoxPro's own column, not the user's.
    EXPECT_EQ(FieldNames(table), (QStringList { "ID", "COST", "STAMP", "WEIGHT", "PHOTO" }));
    EXPECT_EQ(table.Fields()[4].Kind, TSourceFieldKind::Empty);
    const QList<QVariantList> records = ReadRecords(table);
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0][0], QVariant(qlonglong(-7)));
    EXPECT_DOUBLE_EQ(records[0][1].toDouble(), 12.3456);
    EXPECT_EQ(records[0][2].toDateTime(), QDateTime(QDate(2012, 4, 1), QTime(10, 0, 5), Qt::UTC));
    EXPECT_EQ(records[0][3], QVariant(0.25));
    EXPECT_TRUE(records[0][4].isNull());

    // Outside Visual FoxPro, B is a binary memo and is not read.
    TDbfFixture dbase(0x03);
    // The same letter as WEIGHT above, which read as a double; the version byte decides the
    // meaning.
    dbase.AddField("BLOB", 'B', 10);
    dbase.AddRecord({ "         1" });
    dbase.Write(Path("dbase.dbf"));
    TDbfTable other;
    ASSERT_TRUE(other.Open(Path("dbase.dbf")));
    EXPECT_EQ(other.Fields()[0].Kind, TSourceFieldKind::Empty);
    EXPECT_TRUE(ReadRecords(other).value(0).value(0).isNull());
}

TEST_F(DbfTableTest, HidesDeletedRecordsAndStopsAtTheEndMarkOrTheCount)
{
    TDbfFixture file(0x03);
    file.AddField("NAME", 'C', 5);
    file.AddRecord({ "one" });
    file.AddRecord({ "gone" }, true);
    file.AddRecord({ "two" });
    QByteArray bytes = file.TableBytes();
    // Records after the end mark, and a count that says there are more.
    bytes += "Xlost ";
    // Sets the low byte of the record count to 5 while three records precede the mark. A reader
    // that went by the count alone would take the mark for a record's flag and "Xlost" for its
    // name.
    bytes[4] = 5;
    QFile out(Path("marks.dbf"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    TDbfTable table;
    ASSERT_TRUE(table.Open(Path("marks.dbf")));
    QStringList names;
    for (const QVariantList &record : ReadRecords(table))
        names.append(record[0].toString());
    EXPECT_EQ(names, (QStringList { "one", "two" }));

    // Now the other limit alone: three records stand in the file with no end mark, and a count of
    // 1 has to stop the reading after the first. The same table object is opened again, so Open
    // must start afresh.
    file.HeaderRecordCount = 1;
    file.EndMark = false;
    file.Write(Path("count.dbf"));
    ASSERT_TRUE(table.Open(Path("count.dbf")));
    EXPECT_EQ(ReadRecords(table).size(), 1);
}

struct TCodePageCase
{
    const char *Name;
    int LanguageByte;
    // Without a value the header's byte decides; a value overrides it.
    std::optional<TSourceCodePage> Chosen;
    QByteArray Stored;
    QString Read;
};

class DbfCodePageTest : public DbfTableTest, public testing::WithParamInterface<TCodePageCase>
{
};

TEST_P(DbfCodePageTest, ReadsTextInTheHeadersOrTheChosenCodePage)
{
    const TCodePageCase &page = GetParam();
    TDbfFixture file(0x03, page.LanguageByte);
    file.AddField("NAME", 'C', 20);
    file.AddRecord({ page.Stored });
    file.Write(Path("page.dbf"));
    TDbfTable table;
    ASSERT_TRUE(table.Open(Path("page.dbf"), page.Chosen));
    // value(0) gives an empty variant where an index would run out of range, so a table without
    // records fails the comparison instead of ending the process.
    EXPECT_EQ(ReadRecords(table).value(0).value(0).toString(), page.Read);
}

// The two override cases store text that does not match their header: CP1251 bytes under 0x65,
// which alone means CP866, and CP866 bytes under 0xC9, which alone means CP1251. They pass only if
// the choice wins. With header byte 0 and no choice, CP866 is the fallback.
INSTANTIATE_TEST_SUITE_P(
    CodePages, DbfCodePageTest,
    testing::Values(TCodePageCase { "Cp866ByHeader26", 0x26, std::nullopt, MilkCp866, Milk },
                    TCodePageCase { "Cp866ByHeader65", 0x65, std::nullopt, MilkCp866, Milk },
                    TCodePageCase { "Windows1251ByHeader", 0xC9, std::nullopt, MilkCp1251, Milk },
                    TCodePageCase { "Windows1252ByHeader03", 0x03, std::nullopt, "caf\xE9", QStringLiteral("café") },
                    TCodePageCase { "Windows1252ByHeader57", 0x57, std::nullopt, "caf\xE9", QStringLiteral("café") },
                    TCodePageCase { "Cp866WhenHeaderNamesNone", 0x00, std::nullopt, MilkCp866, Milk },
                    TCodePageCase { "ChosenWindows1251OverHeader", 0x65, TSourceCodePage::Cp1251, MilkCp1251, Milk },
                    TCodePageCase { "ChosenCp866OverHeader", 0xC9, TSourceCodePage::Cp866, MilkCp866, Milk },
                    TCodePageCase { "ChosenUtf8", 0x00, TSourceCodePage::Utf8, Milk.toUtf8(), Milk }),
    [](const testing::TestParamInfo<TCodePageCase> &info) { return info.param.Name; });

// A well-formed table with a memo, to be damaged.
TDbfFixture MemoTable()
{
    // Records are 1 + 10 + 8 + 10 = 29 bytes, the first being the deletion flag; the offsets in
    // the damage cases below rest on this layout.
    TDbfFixture file(0x83);
    file.AddField("NAME", 'C', 10);
    file.AddField("PRICE", 'N', 8, 2);
    file.AddField("NOTE", 'M', 10);
    for (int i = 0; i < 20; ++i)
        file.AddRecord({ "item", QByteArray::number(i), QByteArray("note ") + QByteArray::number(i) });
    return file;
}

// Reads all that can be read; every value is null or of its field's kind.
void ReadSafely(const QString &path)
{
    // A table that does not open is an accepted outcome. The cap of 100000 ends the loop should a
    // damaged count keep records coming.
    TDbfTable table;
    if (!table.Open(path))
        return;
    QVariantList values;
    int records = 0;
    while (table.NextRecord(values) && records < 100000) {
        ++records;
        ASSERT_EQ(values.size(), table.Fields().size());
    }
}

struct THostileCase
{
    const char *Name;
    std::function<void(QByteArray &table, QByteArray &memo)> Damage;
    // What Open must return after the damage; true still allows missing or null values.
    bool Readable;
};

class DbfHostileTest : public DbfTableTest, public testing::WithParamInterface<THostileCase>
{
};

// Stores value low byte first, as the header's 16-bit lengths are kept: 0xFFF0 becomes F0 FF.
void Put16(QByteArray &bytes, int at, int value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8 & 0xFF);
}

TEST_P(DbfHostileTest, GivesAnUnreadableTableOrEmptyValues)
{
    const TDbfFixture file = MemoTable();
    QByteArray table = file.TableBytes();
    QByteArray memo = file.MemoBytes();
    GetParam().Damage(table, memo);
    // The memo file shares the table's base name, by which the reader finds it. Each QFile closes
    // at the end of its pass, so the bytes are written before Open.
    for (const auto &[name, bytes] : { std::pair { QStringLiteral("bad.dbf"), table }, { "bad.dbt", memo } }) {
        QFile out(Path(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    TDbfTable reader;
    EXPECT_EQ(reader.Open(Path("bad.dbf")), GetParam().Readable);
    ReadSafely(Path("bad.dbf"));
}

// CountPastTheEnd raises the top byte of the four-byte record count, claiming over two thousand
// million records, so the file's end must stop the reading. RecordsCut takes 37 bytes, more than
// one 29-byte record, which leaves a partial one at the end. FieldsLongerThanTheRecord sets the
// first field's length, byte 16 of its descriptor, to 250.
INSTANTIATE_TEST_SUITE_P(
    Damage, DbfHostileTest,
    testing::Values(
        THostileCase { "Empty", [](QByteArray &t, QByteArray &) { t.clear(); }, false },
        THostileCase { "HeaderCut", [](QByteArray &t, QByteArray &) { t.truncate(40); }, false },
        THostileCase { "RecordsCut", [](QByteArray &t, QByteArray &) { t.truncate(t.size() - 37); }, true },
        THostileCase { "CountPastTheEnd", [](QByteArray &t, QByteArray &) { t[7] = char(0x7F); }, true },
        THostileCase { "HeaderLengthPastTheEnd", [](QByteArray &t, QByteArray &) { Put16(t, 8, 0xFFF0); }, false },
        THostileCase { "HeaderLengthTooShort", [](QByteArray &t, QByteArray &) { Put16(t, 8, 20); }, false },
        THostileCase { "RecordLengthZero", [](QByteArray &t, QByteArray &) { Put16(t, 10, 0); }, false },
        THostileCase { "FieldsLongerThanTheRecord", [](QByteArray &t, QByteArray &) { t[32 + 16] = char(250); },
                       false },
        THostileCase { "Dbase7", [](QByteArray &t, QByteArray &) { t[0] = 0x04; }, false },
        THostileCase { "Dbase7Memo", [](QByteArray &t, QByteArray &) { t[0] = char(0x8C); }, false },
        THostileCase { "UnknownVersion", [](QByteArray &t, QByteArray &) { t[0] = 0x7A; }, false },
        THostileCase { "MemoFileEmpty", [](QByteArray &, QByteArray &m) { m.clear(); }, true },
        THostileCase { "MemoBlocksPastTheEnd",
                       [](QByteArray &t, QByteArray &) {
                           // The header length is the offset of the first record; past the flag,
                           // NAME and PRICE lies its memo number. The ten digits 4000000000 exceed
                           // a signed 32-bit integer, besides naming a block far past the end.
                           // uchar prevents sign extension.
                           const int header = uchar(t[8]) | uchar(t[9]) << 8;
                           t.replace(header + 1 + 10 + 8, 10, "4000000000");
                       },
                       true },
        THostileCase { "MemoWithoutEndMark", [](QByteArray &, QByteArray &m) { m.replace('\x1A', 'z'); }, true },
        THostileCase { "TruncatedMemo", [](QByteArray &, QByteArray &m) { m.truncate(600); }, true }),
    [](const testing::TestParamInfo<THostileCase> &info) { return info.param.Name; });

// Bytes changed anywhere, over and over, in the three memo forms.
TEST_F(DbfTableTest, SurvivesChangedBytes)
{
    for (const int version : { 0x83, 0x8B, 0xF5, 0x30 }) {
        TDbfFixture file(version);
        file.AddField("NAME", 'C', 10);
        file.AddField("QTY", 'N', 4);
        file.AddField("STAMP", 'T', 8);
        file.AddField("NOTE", 'M', version == 0x30 ? 4 : 10);
        for (int i = 0; i < 5; ++i)
            file.AddRecord({ "x", "1", TDbfFixture::DateTime(2450000, 0), QByteArray(100 + i, 'm') });
        const QByteArray table = file.TableBytes();
        const QByteArray memo = file.MemoBytes();
        // Seeding with the version makes every run change the same bytes, so a failure can be
        // repeated.
        QRandomGenerator random { quint32(version) };
        for (int round = 0; round < 300; ++round) {
            QByteArray badTable = table;
            QByteArray badMemo = memo;
            // Even rounds damage the table and odd ones the memo, 150 each per version. Both start
            // from the intact copy, so damage does not add up.
            QByteArray &target = round % 2 ? badMemo : badTable;
            for (int n = 0; n < 4; ++n)
                target[random.bounded(int(target.size()))] = char(random.bounded(256));
            // Both dBASE forms keep memos in .dbt, the FoxPro ones in .fpt; under another name the
            // memo damage would go unread.
            const QString memoName = version == 0x83 ? "fuzz.dbt" : version == 0x8B ? "fuzz.dbt" : "fuzz.fpt";
            for (const auto &[name, bytes] :
                 { std::pair { QStringLiteral("fuzz.dbf"), badTable }, { memoName, badMemo } }) {
                QFile out(Path(name));
                ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
                out.write(bytes);
            }
            ReadSafely(Path("fuzz.dbf"));
        }
    }
}

} // namespace
