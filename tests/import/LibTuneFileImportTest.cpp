/*
 * Checks the text files in which imports keep their settings: lines of a key, a TAB and a value in
 * Windows-1251. Writing is a sequence of an opening call, line calls and a closing call, and
 * nothing is on the disk before the last. The functions share the file being written between
 * calls, so the order matters and one file is written at a time. Readers find a file by the
 * source's name without folder and extension, so sources of one name share settings. The workbook
 * tests at the end follow the same path in a folder of their own, with a backup that can be
 * restored or dropped.
 */
#include "plugins/import/LibTuneFileImport.h"

#include "foundation/LibPathsFiles.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class LibTuneFileImportTest : public testing::Test
{
protected:
    // The files are on the disk and are found by name, so one left by another test would be read
    // as this test's settings.
    void SetUp() override { ClearTestDataFolders(); }

    // Writes raw bytes, so a test can supply lines and line ends that the writing functions would
    // not produce. A failed assertion leaves this helper but not the test that called it.
    static void WriteSettings(TTuneFolder folder, const QString &source, const QByteArray &bytes)
    {
        QFile file(TuneFileName(folder, source));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray Bytes(const QString &path)
    {
        QFile file(path);
        // The marker tells a missing file from an empty one, a difference the backup test relies
        // on.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

// "Таблица=>Поле=>" in Windows-1251.
const QByteArray Prefix = "\xD2\xE0\xE1\xEB\xE8\xF6\xE0=>\xCF\xEE\xEB\xE5=>";
const QByteArray Table = "\xD2\xE0\xE1\xEB\xE8\xF6\xE0";
const QByteArray Goods = "\xD2\xEE\xE2\xE0\xF0"; // Товар
const QByteArray Price = "\xD6\xE5\xED\xE0"; // Цена

} // namespace

TEST_F(LibTuneFileImportTest, WritesTheLinesWholeInWindows1251WithCrLf)
{
    CreateTuneFile(TTuneFolder::Text, "/somewhere/Остатки.csv");
    // Choices are written counting from 1, with 0 for none: 0 becomes 1, -1 becomes 0 and 2
    // becomes 3. The tick comes before it as 1 or 0.
    WriteMappingLines({ { "Товар", true, 0 }, { "Цена", false, -1 }, { "Страна", true, 2 } }, true, 2);
    WriteTuneLine(SettingsKey("Разделитель строк"), "\t");
    // Nothing reaches the disk before the file is closed.
    EXPECT_FALSE(QFile::exists(QDir(TextLoadFolder()).filePath("Остатки.txt")));
    QString written;
    ASSERT_TRUE(CloseTuneFile(&written));

    EXPECT_EQ(written, QDir(TextLoadFolder()).filePath("Остатки.txt"));
    // The mapping lines come first, then the start row and the save mark, then the extra setting.
    // That one ends in two TABs: the first parts key and value, the second is the value.
    const QByteArray expected = Prefix + Goods + "\t1\t1\r\n" + Prefix + Price + "\t0\t0\r\n" + Prefix +
        "\xD1\xF2\xF0\xE0\xED\xE0\t1\t3\r\n" + Table + "=>&start\t2\r\n" + Table + "=>&save\t1\r\n" +
        "\xC4\xEE\xEF\xEE\xEB\xED\xE8\xF2\xE5\xEB\xFC\xED\xFB\xE5 \xED\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8=>"
        "\xD0\xE0\xE7\xE4\xE5\xEB\xE8\xF2\xE5\xEB\xFC \xF1\xF2\xF0\xEE\xEA\t\t\r\n";
    EXPECT_EQ(Bytes(written), expected);
    // A value that is a TAB reads back as one TAB.
    EXPECT_EQ(ReadTuneValue(TTuneFolder::Text, "Остатки.txt", SettingsKey("Разделитель строк")), "\t");

    // Writing again replaces the file whole; the database import writes no start line.
    CreateTuneFile(TTuneFolder::Text, "Остатки");
    // Without a start row its line is left out altogether, and choice 4 is written as 5. The name
    // without an extension leads to the same file as before.
    WriteMappingLines({ { "Товар", false, 4 } }, false, std::nullopt);
    ASSERT_TRUE(CloseTuneFile());
    EXPECT_EQ(Bytes(written), Prefix + Goods + "\t0\t5\r\n" + Table + "=>&save\t0\r\n");
}

TEST_F(LibTuneFileImportTest, SourcesOfOneNameShareTheirSettings)
{
    CreateTuneFile(TTuneFolder::Database, "/one/folder/goods.dbf");
    WriteMappingLines({ { "Товар", true, 1 } }, true, std::nullopt);
    ASSERT_TRUE(CloseTuneFile());
    EXPECT_TRUE(QFile::exists(QDir(DbfLoadFolder()).filePath("goods.txt")));

    // The row starts with the opposite tick and another choice, so the values checked below must
    // come from the file.
    QList<TMappingRow> rows { { "Товар", false, 0 } };
    bool saved = false;
    EXPECT_TRUE(ApplyMappingLines(TTuneFolder::Database, "/another/place/goods.db", rows, saved));
    EXPECT_TRUE(rows[0].Ticked);
    EXPECT_EQ(rows[0].Choice, 1);
    EXPECT_TRUE(saved);
    // The other plug-in's folder holds nothing for it.
    EXPECT_FALSE(ApplyMappingLines(TTuneFolder::Text, "/one/folder/goods.dbf", rows, saved));
}

TEST_F(LibTuneFileImportTest, ApplyingMapsEveryRowOfACaptionAndTheLaterLineWins)
{
    // The line ends are mixed on purpose: CR LF, LF alone and CR alone each end a line. The second
    // line for Товар replaces what the first one set, and its index 3 becomes choice 2.
    WriteSettings(TTuneFolder::Text, "a.txt",
                  Prefix + Goods + "\t0\t2\r\n" + Prefix + Goods + "\t1\t3\n" + "x" + Prefix + Price + "\t0\t9\r" +
                      Table + "=>&start\t4\r\n" + Table + "=>&save\t1\r\n");
    QList<TMappingRow> rows { { "Товар", false, 0 }, { "Цена", true, 5 }, { "Товар", false, 0 } };
    bool saved = false;
    int start = 1;
    EXPECT_TRUE(ApplyMappingLines(TTuneFolder::Text, "a.txt", rows, saved, &start));
    for (int i : { 0, 2 }) {
        EXPECT_TRUE(rows[i].Ticked) << i;
        EXPECT_EQ(rows[i].Choice, 2) << i;
    }
    // Not at the line's start: no mapping line, so "Цена" keeps its defaults.
    EXPECT_TRUE(rows[1].Ticked);
    EXPECT_EQ(rows[1].Choice, 5);
    EXPECT_EQ(start, 4);
    EXPECT_TRUE(saved);
}

TEST_F(LibTuneFileImportTest, ApplyingStopsAtTheFirstValueThatIsNoWholeNumber)
{
    // Reading goes line by line and gives up at the first value that is not a whole number. In the
    // case of the bad start row the line for Цена follows it, so Цена stays untouched although its
    // own line is sound. In the last case index 4 gives choice 3, and start and saved keep the
    // values passed in, since their lines are missing.
    struct Case
    {
        const char *name;
        QByteArray bytes;
        int choiceOfPrice; // -99: untouched
        int start;
    } cases[] = {
        { "empty index", Prefix + Goods + "\t1\t2\r\n" + Prefix + Price + "\t1\t\r\n" + Table + "=>&start\t3\r\n", -99,
          1 },
        { "no tabs at all", Prefix + Goods + "\t1\t2\r\n" + Prefix + Price + "\r\n", -99, 1 },
        { "start row", Prefix + Goods + "\t1\t2\r\n" + Table + "=>&start\tx\r\n" + Prefix + Price + "\t1\t4\r\n", -99,
          1 },
        { "flags without lines", Prefix + Goods + "\t1\t2\r\n" + Prefix + Price + "\t0\t4\r\n", 3, 1 },
    };
    for (const Case &c : cases) {
        WriteSettings(TTuneFolder::Text, "b.txt", c.bytes);
        QList<TMappingRow> rows { { "Товар", false, 0 }, { "Цена", true, -99 } };
        // No case has a save line, so this has to come back as it went in.
        bool saved = true;
        int start = 1;
        const bool whole = ApplyMappingLines(TTuneFolder::Text, "b.txt", rows, saved, &start);
        EXPECT_EQ(whole, c.choiceOfPrice != -99) << c.name;
        // The line before the bad one stays applied.
        EXPECT_EQ(rows[0].Choice, 1) << c.name;
        EXPECT_EQ(rows[1].Choice, c.choiceOfPrice) << c.name;
        EXPECT_EQ(start, c.start) << c.name;
        EXPECT_TRUE(saved) << c.name;
    }
    QList<TMappingRow> rows { { "Товар", true, 0 } };
    bool saved = false;
    EXPECT_FALSE(ApplyMappingLines(TTuneFolder::Text, "missing.txt", rows, saved));
}

TEST_F(LibTuneFileImportTest, KeysAreFoundAnywhereInALineAndValuesInTheLastLineWithATab)
{
    const QString ado = SettingsKey("ADO");
    WriteSettings(TTuneFolder::Database, "c.dbf",
                  "\xC4\xEE\xEF\xEE\xEB\xED\xE8\xF2\xE5\xEB\xFC\xED\xFB\xE5 \xED\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8"
                  "=>ADO=>Checked\ttrue\r\nkey\tfirst\r\nkey\tsecond\tpart\r\nkey without tab\r\n");
    EXPECT_TRUE(TuneKeyExists(TTuneFolder::Database, "c.dbf", SubKey(ado, "Checked")));
    // A key counts as present when its text occurs anywhere in a line, so the beginning of a
    // longer key is found too, and so is a word from a line without a TAB.
    EXPECT_TRUE(TuneKeyExists(TTuneFolder::Database, "c.dbf", ado));
    EXPECT_TRUE(TuneKeyExists(TTuneFolder::Database, "c.dbf", "without"));
    EXPECT_FALSE(TuneKeyExists(TTuneFolder::Database, "c.dbf", "BDE"));
    // The last line has no TAB and is passed over, and the one before it wins over the first. The
    // value is all that follows the first TAB, further TABs included.
    EXPECT_EQ(ReadTuneValue(TTuneFolder::Database, "c.dbf", "key"), "second\tpart");
    EXPECT_EQ(ReadTuneValue(TTuneFolder::Database, "c.dbf", SubKey(ado, "Checked")), "true");
    EXPECT_EQ(ReadTuneValue(TTuneFolder::Database, "c.dbf", "nothing"), "");
    EXPECT_FALSE(TuneKeyExists(TTuneFolder::Database, "none.dbf", ado));
    EXPECT_EQ(ReadTuneValue(TTuneFolder::Database, "none.dbf", ado), "");
}

TEST_F(LibTuneFileImportTest, AFileThatCannotBeWrittenIsToldAndTheOldOneStays)
{
    CreateTuneFile(TTuneFolder::Text, "d.txt");
    WriteMappingLines({ { "Товар", true, 0 } }, false, 1);
    ASSERT_TRUE(CloseTuneFile());
    const QString path = TuneFileName(TTuneFolder::Text, "d.txt");
    const QByteArray before = Bytes(path);
    // Taking the write permission away makes the closing call fail, while the old content can
    // still be read for the comparison.
    QFile::setPermissions(path, QFile::ReadOwner);

    CreateTuneFile(TTuneFolder::Text, "d.txt");
    WriteMappingLines({ { "Товар", false, 3 } }, true, 2);
    QString file, error;
    EXPECT_FALSE(CloseTuneFile(&file, &error));
    // The path is reported on failure too, so that the caller can name the file in its message.
    EXPECT_EQ(file, path);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Bytes(path), before);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

namespace {

// "Соответствие поля!=>" in Windows-1251.
const QByteArray MatchPrefix = "\xD1\xEE\xEE\xF2\xE2\xE5\xF2\xF1\xF2\xE2\xE8\xE5 \xEF\xEE\xEB\xFF!=>";

// The name comes as UTF-8 bytes, since several of the files have Cyrillic names.
QString MappingPath(const char *name)
{
    return QDir(XlsLoadFolder()).filePath(QString::fromUtf8(name));
}

} // namespace

TEST_F(LibTuneFileImportTest, WorkbookMappingsGoWholeInWindows1251UnderTheNameWithoutItsLastExtension)
{
    ASSERT_TRUE(TuneFileOpenWrite("/shop/prices/Прайс.март.xlsx"));
    // A workbook mapping holds the column's letters as text, not an index as the other imports do.
    TuneFileWriteLine(MappingKey("Товар"), "B");
    TuneFileWriteLine(MappingKey("Цена"), "AA");
    EXPECT_FALSE(QFile::exists(MappingPath("Прайс.март.txt")));
    ASSERT_TRUE(TuneFileClose());
    EXPECT_EQ(Bytes(MappingPath("Прайс.март.txt")), MatchPrefix + Goods + "\tB\r\n" + MatchPrefix + Price + "\tAA\r\n");
    // A workbook of that name in another folder shares the mapping.
    EXPECT_EQ(TuneFileRead("/elsewhere/Прайс.март.xls", MappingKey("Цена")), "AA");
    EXPECT_EQ(TuneFileRead("/shop/prices/Прайс.март.xlsx", MappingKey("Страна")), "");
    // Only the last extension is cut off, so Прайс.март and Прайс are two names with a mapping
    // each.
    EXPECT_EQ(TuneFileRead("/shop/prices/Прайс.xlsx", MappingKey("Цена")), "");
}

TEST_F(LibTuneFileImportTest, AKeyIsTheWholeTextBeforeTheFirstTabAndItsLastLineWins)
{
    // Opening a file does not create its folder, and no mapping has been written yet in this test.
    ASSERT_TRUE(QDir().mkpath(XlsLoadFolder()));
    QFile file(MappingPath("book.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Lines that must not match stand among those that do: Цена once with no TAB and once with an
    // x before the key, and цена in small letters as a key of its own.
    file.write(MatchPrefix + Goods + "\tA\r\n" + MatchPrefix + Goods + "\tC\n" + MatchPrefix + Price + "D\r\n" +
               MatchPrefix + "\xF6\xE5\xED\xE0\tE\r\n" + "x" + MatchPrefix + Price + "\tF\r\n" + MatchPrefix +
               "Key\tG");
    // Closed before reading, because the bytes may still be in the buffer until then.
    file.close();
    struct Case
    {
        const char *field;
        const char *value;
    } cases[] = {
        { "Товар", "C" }, // the later line, ending in LF alone
        { "Цена", "" }, // its lines have no TAB or something before the key
        { "цена", "E" }, // letter case counts
        { "Key", "G" }, // the last line needs no line end
        { "KEY", "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(TuneFileRead("book.xlsx", MappingKey(QString::fromUtf8(c.field))), c.value) << c.field;
}

TEST_F(LibTuneFileImportTest, TheBackupBringsTheMappingOfBeforeBackAndAWorkbookWithoutOneGetsAnEmptyOne)
{
    const auto write = [](const char *letters) {
        ASSERT_TRUE(TuneFileOpenWrite("/a/goods.xlsx"));
        TuneFileWriteLine(MappingKey("Товар"), letters);
        ASSERT_TRUE(TuneFileClose());
    };
    const auto read = [] { return TuneFileRead("/a/goods.xlsx", MappingKey("Товар")); };

    // No mapping yet: the backup is empty (a stale one is replaced), so a restore leaves
    // an empty mapping, which reads as none.
    ASSERT_TRUE(QDir().mkpath(XlsLoadFolder()));
    // A backup left from an earlier time must not survive a new one, or the restore would bring
    // back its Z.
    QFile stale(MappingPath("goods.tmp"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(MatchPrefix + Goods + "\tZ\r\n");
    stale.close();
    EXPECT_TRUE(TuneFileBackup("/a/goods.xlsx"));
    // An empty file, not a missing one, since Bytes would give its marker for that.
    EXPECT_EQ(Bytes(MappingPath("goods.tmp")), "");
    write("B");
    // Restoring leaves the backup in place, as the drop that follows still succeeds.
    EXPECT_TRUE(TuneFileRestore("/a/goods.xlsx"));
    EXPECT_EQ(read(), "");
    EXPECT_TRUE(TuneFileDropBackup("/a/goods.xlsx"));
    EXPECT_FALSE(QFile::exists(MappingPath("goods.tmp")));

    // With a mapping: restored as it was; once the backup is dropped a restore fails and
    // the new mapping stays.
    write("C");
    EXPECT_TRUE(TuneFileBackup("/a/goods.xlsx"));
    write("D");
    EXPECT_TRUE(TuneFileRestore("/a/goods.xlsx"));
    EXPECT_EQ(read(), "C");
    write("E");
    EXPECT_TRUE(TuneFileDropBackup("/a/goods.xlsx"));
    // Once the backup is dropped, a restore and a second drop report failure and leave the current
    // mapping alone.
    EXPECT_FALSE(TuneFileRestore("/a/goods.xlsx"));
    EXPECT_FALSE(TuneFileDropBackup("/a/goods.xlsx"));
    EXPECT_EQ(read(), "E");
}

TEST_F(LibTuneFileImportTest, TheOpenWorkbookHasNoMappingFile)
{
    EXPECT_FALSE(TuneFileOpenWrite("@"));
    // After a failed opening the line calls do nothing, and closing reports failure, so a caller
    // that missed the first result learns of it at the end.
    TuneFileWriteLine(MappingKey("Товар"), "A");
    EXPECT_FALSE(TuneFileClose());
    EXPECT_FALSE(TuneFileBackup("@"));
    EXPECT_FALSE(TuneFileRestore("@"));
    EXPECT_FALSE(TuneFileDropBackup("@"));
    EXPECT_EQ(TuneFileRead("@", MappingKey("Товар")), "");
    // None of the calls has left a file behind, neither a mapping nor a backup.
    EXPECT_TRUE(QDir(XlsLoadFolder()).entryList(QDir::Files).isEmpty());
}
