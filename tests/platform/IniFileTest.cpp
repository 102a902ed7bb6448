/*
 * Checks how ini files are read, changed and protected: how names are matched and values
 * converted, which bytes a write leaves, and how a failed write keeps the old file. Most tests put
 * raw text in code page 1251 at the fixture's path, go through TIniFile, then compare its answers
 * or the bytes on disk. Objects on the same path must agree after each write. One test works on
 * TIniDocument in memory, without a file.
 */
#include "platform/IniFile.h"
#include "platform/Cp1251Codec.h"
#include "tests/support/FileRightsAsUser.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class IniFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        FFolder = TestHomePath("ini");
        // Leftovers of a run that was cut short would spoil the folder listings.
        QDir(FFolder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(FFolder));
        FPath = FFolder + "/test.ini";
    }
    // The folder gets its write permission back before the removal, because one test takes it away
    // and the files inside could not be deleted without it.
    void TearDown() override
    {
        ::chmod(QFile::encodeName(FFolder).constData(), 0755);
        QDir(FFolder).removeRecursively();
    }
    // Line ends reach the disk as given, since the file is not opened in text mode. It is closed,
    // and so written out, on return.
    void WriteRaw(const QString &text) const
    {
        QFile file(FPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EncodeCp1251(text));
    }
    QByteArray ReadRaw() const
    {
        QFile file(FPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Hidden entries are included so that a forgotten temporary file shows up.
    QStringList FolderEntries() const
    {
        return QDir(FFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QString FFolder;
    QString FPath;
};

TEST_F(IniFileTest, ReadsAsTheWindowsProfileFunctionsDo)
{
    // Line ends are mixed, and one section name has blanks inside its brackets and text after
    // them; it must still be found as Главное Окно.
    WriteRaw("; comment=not a key\n"
             "[OldTunes]\n"
             "Путь к базе данных MBD = /home/u/goods.mdb  \n"
             "Quoted=\"  padded  \"\n"
             "Single='x'\n"
             "Unbalanced=\"abc\n"
             "Empty=\n"
             "Twice=first\n"
             "Twice=second\n"
             "  [  Главное Окно  ]  trailing\r\n"
             "OpenedFiles=a|b\r"
             "[oldtunes]\n"
             "Later=hidden by the first section\n");
    const TIniFile ini(FPath);
    const struct
    {
        const char *section;
        const char *key;
        const char *expected;
    } cases[] = {
        { "OldTunes", "путь к базе данных mbd", "/home/u/goods.mdb" }, // Cyrillic case folded, value trimmed
        { "OLDTUNES", "  Quoted ", "  padded  " }, // one pair of quotes stripped, inside kept
        { "OldTunes", "Single", "x" },
        { "OldTunes", "Unbalanced", "\"abc" },
        { "OldTunes", "Empty", "" },
        { "OldTunes", "Twice", "first" },
        { "главное окно", "openedfiles", "a|b" }, // bare CR ends a line too
        { "OldTunes", "Later", "<default>" }, // only the first section of a name counts
        { "OldTunes", "; comment", "<default>" },
        { "Missing", "Empty", "<default>" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), QString::fromUtf8(c.expected)) << c.key;
    // A key with an empty value exists, which ReadString with an empty default could not tell from
    // a missing one.
    EXPECT_TRUE(ini.ValueExists("oldtunes", "EMPTY"));
    EXPECT_FALSE(ini.ValueExists("OldTunes", "Missing"));
    // Keys keep their spelling and file order, and a repeated key is listed twice. The comment
    // line and the key of the second section of that name are left out.
    EXPECT_EQ(ini.ReadSection("OldTunes"),
              QStringList({ "Путь к базе данных MBD", "Quoted", "Single", "Unbalanced", "Empty", "Twice", "Twice" }));
    // The listing does not merge names that differ only in case, although lookups stop at the
    // first of them.
    EXPECT_EQ(ini.ReadSections(), QStringList({ "OldTunes", "Главное Окно", "oldtunes" }));
}

TEST_F(IniFileTest, NumbersAndBooleansFallBackToTheDefault)
{
    WriteRaw("[s]\nDec=-42\nPlus=+7\nHex=$1F\nHex2=0x10\nAllBits=$FFFFFFFF\nText=abc\nMixed=12a\n"
             "Big=2147483648\nMin=-2147483648\nBlank=\nZero=0\nTrue=1\nOther=5\n");
    const TIniFile ini(FPath);
    // Hexadecimal is accepted with $ or 0x. $FFFFFFFF is taken as a 32-bit pattern and gives -1,
    // but decimal 2147483648 is one above the largest int and gives the default, while -2147483648
    // just fits. A number followed by letters, such as 12a, is no number.
    const struct
    {
        const char *key;
        int expected;
    } cases[] = {
        { "Dec", -42 },  { "Plus", 7 }, { "Hex", 31 },        { "Hex2", 16 },  { "AllBits", -1 }, { "Text", 99 },
        { "Mixed", 99 }, { "Big", 99 }, { "Min", INT32_MIN }, { "Blank", 99 }, { "Missing", 99 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ini.ReadInteger("S", c.key, 99), c.expected) << c.key;
    EXPECT_FALSE(ini.ReadBool("s", "Zero", true));
    EXPECT_TRUE(ini.ReadBool("s", "True", false));
    // A number other than 1 counts as true too; text that is no number gives the default passed
    // in.
    EXPECT_TRUE(ini.ReadBool("s", "Other", false));
    EXPECT_FALSE(ini.ReadBool("s", "Text", false));
    EXPECT_TRUE(ini.ReadBool("s", "Missing", true));
}

TEST_F(IniFileTest, WritingKeepsEverythingElseAndWritesCp1251WithCrLf)
{
    // The last line has no line end, so the writer must add one before anything can follow it.
    WriteRaw("; settings\n"
             "[OldTunes]\n"
             "  Цвет главной таблицы = 5\n"
             "Keep=1\n"
             "\n"
             "; belongs to the next section\n"
             "[Other]\n"
             "x=y");
    TIniFile ini(FPath);
    ASSERT_TRUE(ini.WriteInteger("oldtunes", "ЦВЕТ ГЛАВНОЙ ТАБЛИЦЫ", 16777215));
    ASSERT_TRUE(ini.WriteBool("OldTunes", "Новый", true));
    ASSERT_TRUE(ini.WriteString("Окно", "Left", "10"));
    // The changed key keeps the file's spelling but loses the blanks around it. The new key goes
    // after the last key of its section, ahead of the blank line, so the comment stays with
    // [Other]. The new section goes to the end after a blank line, and all LF line ends have
    // become CRLF.
    EXPECT_EQ(ReadRaw(),
              EncodeCp1251(QStringLiteral("; settings\r\n"
                                          "[OldTunes]\r\n"
                                          "Цвет главной таблицы=16777215\r\n"
                                          "Keep=1\r\n"
                                          "Новый=1\r\n"
                                          "\r\n"
                                          "; belongs to the next section\r\n"
                                          "[Other]\r\n"
                                          "x=y\r\n"
                                          "\r\n"
                                          "[Окно]\r\n"
                                          "Left=10\r\n")));
    ASSERT_TRUE(ini.DeleteKey("OLDTUNES", "keep"));
    ASSERT_TRUE(ini.EraseSection("other"));
    EXPECT_EQ(ini.ReadSections(), QStringList({ "OldTunes", "Окно" }));
    EXPECT_FALSE(ini.ValueExists("OldTunes", "Keep"));
    EXPECT_EQ(ini.ReadInteger("OldTunes", "Новый", 0), 1);
}

TEST_F(IniFileTest, ValuesReadBackAsWritten)
{
    TIniFile ini(FPath);
    // Plain reading trims blanks and strips one pair of quotes, so values with either at their
    // ends come back whole only if the writer protects them.
    const QString values[] = { "  leading and trailing  ", "\"quoted\"", "'single'", "a = b ; c", "", "\"" };
    for (const QString &value : values) {
        ASSERT_TRUE(ini.WriteString("s", "k", value));
        // A new object has to take the value from the file, not from what the writer remembers.
        EXPECT_EQ(TIniFile(FPath).ReadString("s", "k"), value);
    }
    // A value stays on its line, so it can never add keys or sections.
    ASSERT_TRUE(ini.WriteString("s", "k", "one\r\n[s]\nk2=two"));
    // Each line break becomes one blank, CRLF included: the two breaks give "one [s] k2=two".
    EXPECT_EQ(ini.ReadString("s", "k"), "one [s] k2=two");
    EXPECT_EQ(ini.ReadSection("s"), QStringList({ "k" }));
}

TEST_F(IniFileTest, NamesThatCannotBeOneIniLineAreRefused)
{
    TIniFile ini(FPath);
    // An empty key has no name to find, an equals sign would end the key early, a line break would
    // split the line, [x] would read as a section, and a bracket inside a section name would close
    // it too soon.
    EXPECT_FALSE(ini.WriteString("s", "", "v"));
    EXPECT_FALSE(ini.WriteString("s", "a=b", "v"));
    EXPECT_FALSE(ini.WriteString("s", "a\nb", "v"));
    EXPECT_FALSE(ini.WriteString("s", "[x]", "v"));
    EXPECT_FALSE(ini.WriteString("a]b", "k", "v"));
    EXPECT_FALSE(ini.LastError().isEmpty());
    // The refusals come before anything is written, so not even an empty file appears.
    EXPECT_FALSE(QFile::exists(FPath));
}

TEST_F(IniFileTest, EveryObjectSeesTheLastWrite)
{
    TIniFile first(FPath);
    TIniFile second(FPath);
    // This object reads before the file exists, so an empty state it might remember must not hide
    // the other object's write below.
    EXPECT_EQ(first.ReadString("s", "k"), "");
    ASSERT_TRUE(second.WriteString("s", "k", "one"));
    EXPECT_EQ(first.ReadString("s", "k"), "one");
    ASSERT_TRUE(first.WriteString("s", "k", "two"));
    EXPECT_EQ(second.ReadString("s", "k"), "two");
    // The writer reads what the file holds, as the others do.
    ASSERT_TRUE(first.WriteString("s", "k", "汉.txt"));
    EXPECT_EQ(first.ReadString("s", "k"), "?.txt");
    EXPECT_EQ(second.ReadString("s", "k"), "?.txt");
    // Puts back the value that the unchanged write below repeats.
    ASSERT_TRUE(first.WriteString("s", "k", "two"));

    // Writing what is already there leaves the file alone.
    struct stat before
    {
    }, after {};
    ASSERT_EQ(::stat(QFile::encodeName(FPath).constData(), &before), 0);
    // The names differ in case only, so this still counts as the same key.
    ASSERT_TRUE(first.WriteString("S", "K", "two"));
    ASSERT_EQ(::stat(QFile::encodeName(FPath).constData(), &after), 0);
    // Putting a new file in place of the old one would change the inode number.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(FolderEntries(), QStringList({ "test.ini" }));
}

TEST_F(IniFileTest, DeletingFromAMissingFileCreatesNothing)
{
    TIniFile ini(FPath);
    // Removing what is not there counts as success.
    EXPECT_TRUE(ini.DeleteKey("s", "k"));
    EXPECT_TRUE(ini.EraseSection("s"));
    EXPECT_FALSE(QFile::exists(FPath));
}

TEST_F(IniFileTest, FullDiskLeavesTheOldFileWhole)
{
    WriteRaw("[s]\nk=old\n");
    const QByteArray old = ReadRaw();
    TIniFile ini(FPath);
    // A file-size limit makes the write fail the way a full disk does, root or not.
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process. When it is ignored, the write past the limit
    // returns an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    // Only the soft limit is lowered, as a process may raise it again up to the hard one. The new
    // text, with 200 letters in its value, is far over 8 bytes.
    tight.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool written = ini.WriteString("s", "k", QString(200, u'x'));
    // Limit and handler go back before any check, because they hold for the whole process and
    // could also stop the test's own output to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_FALSE(ini.LastError().isEmpty());
    EXPECT_EQ(ReadRaw(), old);
    EXPECT_EQ(ini.ReadString("s", "k"), "old");
    // The partly written text must not stay behind under another name.
    EXPECT_EQ(FolderEntries(), QStringList({ "test.ini" }));
}

TEST_F(IniFileTest, ReadOnlyFolderLeavesTheOldFileWhole)
{
    WriteRaw("[s]\nk=old\n");
    const QByteArray old = ReadRaw();
    // Without write permission on the folder, no new file can be created in it or renamed over the
    // old one.
    ASSERT_EQ(::chmod(QFile::encodeName(FFolder).constData(), 0555), 0);
    TFileRightsAsUser asUser;
    TIniFile ini(FPath);
    EXPECT_FALSE(ini.WriteString("s", "k", "new"));
    EXPECT_FALSE(ini.LastError().isEmpty());
    EXPECT_EQ(ReadRaw(), old);
    EXPECT_EQ(ini.ReadString("s", "k"), "old");
}

// A file too large to be settings is not read, whatever it holds, and never written over.
TEST_F(IniFileTest, OversizedFileReadsAsEmptyAndIsToldOfOnce)
{
    // A valid key stands in front, so reading only the start of the file would find it. These 13
    // bytes plus the filler put the file 13 bytes over the limit.
    QByteArray big = "[s]\r\nk=kept\r\n";
    big += QByteArray(TIniFile::MaxFileSize, '\r');
    {
        // The block closes the file, so all bytes are on disk before the first read.
        QFile file(FPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(big), big.size());
    }
    TIniFile ini(FPath);
    QStringList told;
    ini.SetReadFailureReport([&](const QString &message) { told << message; });
    EXPECT_EQ(ini.ReadString("s", "k", "default"), "default");
    EXPECT_EQ(ini.ReadInteger("s", "k", 7), 7);
    // Two reads failed but only one message came.
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(FPath)) << told[0].toStdString();
    // The refused write leaves the size as it was; otherwise the settings the reader could not
    // load would be lost.
    EXPECT_FALSE(ini.WriteString("s", "k", "new"));
    EXPECT_EQ(QFileInfo(FPath).size(), big.size());

    // At the limit it is read, however many empty lines it holds.
    big.truncate(TIniFile::MaxFileSize);
    {
        QFile file(FPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(big), big.size());
    }
    // The same object recovers once the file fits again. The bare CRs after the key count as empty
    // lines.
    EXPECT_EQ(ini.ReadString("s", "k"), "kept");
    EXPECT_EQ(told.size(), 1);
}

// Many names, alike but for their ends and their letter case, each find their own line.
TEST_F(IniFileTest, ManyKeysAndSectionsEachFindTheirOwnLine)
{
    QByteArray text;
    for (int section = 0; section < 30; ++section) {
        text += EncodeCp1251(QStringLiteral("[Раздел %1]\n").arg(section));
        // Each value names its place as section and key: in section 7, key 13 holds 7.13, so a
        // mix-up of lines shows in the value.
        for (int key = 0; key < 400; ++key)
            text += EncodeCp1251(QStringLiteral("Ключ%1=%2.%1\n").arg(key).arg(section));
    }
    // A second section with the first one's name; lookups must not reach it while the first one
    // stands.
    text += EncodeCp1251(QStringLiteral("[Раздел 0]\nКлюч1=hidden\nExtra=hidden\n"));
    TIniDocument document = TIniDocument::FromBytes(text);
    for (int section = 0; section < 30; section += 7) {
        for (int key = 0; key < 400; key += 13)
            EXPECT_EQ(document.Value(QStringLiteral("раздел %1").arg(section), QStringLiteral("КЛЮЧ%1").arg(key)),
                      QStringLiteral("%1.%2").arg(section).arg(key));
    }
    EXPECT_EQ(document.Value("Раздел 0", "Extra"), std::nullopt);
    EXPECT_EQ(document.Value("Раздел 3", "Ключ400"), std::nullopt);
    EXPECT_EQ(document.Keys("Раздел 29").size(), 400);
    // The 30 sections and the repeated one, which is counted by itself.
    EXPECT_EQ(document.Sections().size(), 31);

    // Writes land in the first section of the name; removal reaches every one.
    ASSERT_TRUE(document.SetValue("РАЗДЕЛ 0", "ключ1", "new"));
    ASSERT_TRUE(document.SetValue("Раздел 0", "Ключ400", "added"));
    EXPECT_EQ(document.Value("Раздел 0", "Ключ1"), "new");
    EXPECT_EQ(document.Keys("Раздел 0").last(), "Ключ400");
    EXPECT_TRUE(document.RemoveKey("раздел 0", "ключ1"));
    EXPECT_EQ(document.Value("Раздел 0", "Ключ1"), std::nullopt);
    // If the key were still in the second section, its line Ключ1=hidden would stand right before
    // Extra and give this text.
    EXPECT_FALSE(DecodeCp1251(document.ToBytes()).contains("hidden\r\nExtra"));
    // Unlike the removal of a key, this takes out only the first section of the name.
    EXPECT_TRUE(document.RemoveSection("Раздел 0"));
    EXPECT_EQ(document.Sections().first(), "Раздел 1");
    // The second section of that name now comes first.
    EXPECT_EQ(document.Value("Раздел 0", "Extra"), "hidden");
}

TEST_F(IniFileTest, AnUnreadableFileIsNeverOverwritten)
{
    // A folder where the file should be: it reads as empty, and no write replaces it.
    ASSERT_TRUE(QDir().mkpath(FPath + "/inside"));
    TIniFile ini(FPath);
    EXPECT_EQ(ini.ReadInteger("s", "k", 3), 3);
    // Reading falls back to defaults, but a write must not take the unreadable path for an empty
    // file.
    EXPECT_FALSE(ini.WriteString("s", "k", "v"));
    EXPECT_TRUE(QFileInfo(FPath + "/inside").isDir());
}

} // namespace
