/*
 * Checks where the program keeps its files and how it creates, finds, lists and copies them,
 * mostly below a test home folder. Asking for a location often creates the folder as a side
 * effect, so many tests call a locator first and look at the disk afterwards. The environment, the
 * common data folder and the umask belong to the whole process, so tests change them before asking
 * for paths and the old state is put back later. A second fixture, derived from the first, covers
 * copying a whole settings set, where secrets must stay behind and one bad file must not stop the
 * rest.
 */
#include "foundation/LibPathsFiles.h"
#include "foundation/LibErrorLog.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvOldTune.h"
#include "platform/Cp1251Codec.h"
#include "platform/IniFile.h"
#include "platform/PathTools.h"
#include "tests/support/ErrorLogLines.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace {

// Relative to the test home, so it has to go through TestHomePath before use.
const QString kData = QStringLiteral(".local/share/Belmarsk/Ornavik - kivo(USER)");

class LibPathsFilesTest : public testing::Test
{
protected:
    void SetUp() override { ClearTestDataFolders(); }
    // The folder set here is process-wide state. Dropping it after each test keeps a test that
    // expects /var/lib independent of those that point it at the test home.
    void TearDown() override { SetCommonAppDataFolder({}); }

    // Makes missing parent folders and truncates a file that already exists, so it also serves to
    // replace contents. The ASSERT inside ends only this helper: the failure is recorded, but the
    // calling test runs on.
    static void Touch(const QString &path, const QByteArray &bytes = "x")
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

// Sets environment variables for one test and puts the old values back.
class TEnvironmentOverride
{
public:
    void Set(const char *name, const char *value)
    {
        // Saved before the change below, or the new value would be recorded as the old one.
        FSaved.push_back({ name, qEnvironmentVariableIsSet(name), qgetenv(name) });
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~TEnvironmentOverride()
    {
        // Backwards, so that the value from before the first Set is written last. With HOME at /h,
        // setting /a and then /b saves /h and /a; the loop puts back /a, then /h.
        for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it) {
            if (it->WasSet)
                setenv(it->Name, it->Value.constData(), 1);
            else
                unsetenv(it->Name);
        }
    }

private:
    struct TSaved
    {
        // Only the pointer is kept, so the name must outlive this object; the callers pass string
        // literals.
        const char *Name;
        // Kept apart from the value because qgetenv gives an empty array both for an unset
        // variable and for one set to nothing.
        bool WasSet;
        QByteArray Value;
    };
    std::vector<TSaved> FSaved;
};

TEST_F(LibPathsFilesTest, LocatorsGiveTheSystemsLayoutUnderXdgFolders)
{
    const QString data = TestHomePath(kData);
    const QString documents = TestHomePath("Documents");
    // The locators run from top to bottom while this array is being filled, so all their side
    // effects are on disk before the loop starts.
    const struct
    {
        QString path;
        QString expected;
        // Whether the path must be a folder afterwards. False for the file rows, where asking for
        // the name must not leave a folder of that name.
        bool created;
    } cases[] = {
        { AppDataFolder(), TestHomePath(".local/share"), true },
        { SettingsFolder(), data, true },
        { SettingsIniFile(), data + "/ornavik.ini", false },
        { ErrorLogFile(), data + "/LogFileError.txt", false },
        { FormulasFile(), data + "/formuli.txt", false },
        { FormatsFile(), data + "/formati.txt", false },
        { DatabaseFolder(false), data + "/db", true },
        { DefaultDatabaseFile(false), data + "/db/ov.mdb", false },
        { TemplateFolder(), data + "/CNN", true },
        { TextLoadFolder(), data + "/TXTLOAD", true },
        { DbfLoadFolder(), data + "/DBFLOAD", true },
        { XlsLoadFolder(), data + "/XLSLOAD", true },
        { PersonalFolder(), documents, true },
        { TagDocumentsFolder(), documents + "/ценники Ornavik", true },
        { TagDocumentFile(".Docx"), documents + "/ценники Ornavik/Ценники на товар Ornavik.Docx", false },
        { ExchangeFolder(), documents + "/Настройки Ornavik-tresk", true },
        { CommonAppDataFolder(), "/var/lib", true },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.path, c.expected);
        EXPECT_EQ(QFileInfo(c.expected).isDir(), c.created) << c.expected.toStdString();
    }
    // Nothing but the ExchangeFolder row above asked for these: the numbered folders come along
    // with their parent.
    EXPECT_EQ(ListFoldersSorted(documents + "/Настройки Ornavik-tresk"),
              QStringList({ "Папка 1", "Папка 2", "Папка 3", "Папка 4", "Папка 5" }));
}

TEST_F(LibPathsFilesTest, DataFolderComesBackAtTheNextRequest)
{
    ASSERT_TRUE(WriteSettingInt("x", 1));
    ASSERT_TRUE(QDir(TestHomePath(".local/share/Belmarsk")).removeRecursively());
    // The caller's default of 9 comes back because the 1 went with the folder and must not survive
    // in memory. The same read makes the folder again, which the next line checks.
    EXPECT_EQ(ReadSettingIntDef("x", 9), 9);
    EXPECT_TRUE(QFileInfo(TestHomePath(kData)).isDir());
    EXPECT_TRUE(WriteSettingInt("x", 2));
    EXPECT_TRUE(CheckDataFolder());
}

TEST_F(LibPathsFilesTest, AllUsersFolderIsTheOneTheSetUpMakes)
{
    SetCommonAppDataFolder(TestHomePath("var-lib"));
    EXPECT_EQ(DefaultDatabaseFile(true), TestHomePath("var-lib/Belmarsk/Ornavik - kivo/db/ov.mdb"));
    EXPECT_TRUE(QFileInfo(TestHomePath("var-lib/Belmarsk/Ornavik - kivo/db")).isDir());

    // A folder that cannot be made gives no path at all.
    Touch(TestHomePath("blocked"));
    // "blocked" is a plain file, so no folder can be made below it.
    SetCommonAppDataFolder(TestHomePath("blocked"));
    EXPECT_EQ(CommonSettingsFolder(), "");
    EXPECT_EQ(DefaultDatabaseFile(true), "");
}

// Whatever the umask: the data folder is the user's alone; the all-users tree is shared
// with the users group, as the set-up makes it.
TEST_F(LibPathsFilesTest, FreshFoldersAndFilesAreTheOwnersOnly)
{
    // The mask drops the file type but keeps the setgid bit next to the nine permission bits, so
    // that a value such as 02775 can be compared whole.
    auto mode = [](const QString &path) {
        struct stat status
        {
        };
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
        return status.st_mode & 07777;
    };
    // A umask of 0000 strips nothing and so exposes a mode that was requested too wide. Under 0022
    // a requested 0775 would come out as 0755, so the group's write permission must be set
    // independently of the umask.
    for (const mode_t umaskValue : { 0000, 0022 }) {
        ClearTestDataFolders();
        // The mask can only be read by replacing it, so the old one is taken from this call. It is
        // put back before the modes are compared, which does not matter to them: they were fixed
        // at creation.
        const mode_t previous = ::umask(umaskValue);
        SetCommonAppDataFolder(TestHomePath("var-lib"));
        // A folder left from the round before would keep its old mode and tell nothing about this
        // umask.
        QDir(TestHomePath("var-lib")).removeRecursively();
        const QString data = TestHomePath(kData);
        ASSERT_FALSE(DatabaseFolder(false).isEmpty());
        ASSERT_FALSE(TemplateFolder().isEmpty());
        TextLoadFolder();
        bool fieldList = false;
        FieldListFile(&fieldList);
        ASSERT_TRUE(fieldList);
        ASSERT_TRUE(WriteSettingInt("x", 1));
        WriteErrorLog("entry");
        const QString set = ExchangeFolder() + "/Папка 1";
        // Copies are new files too: the two checked below in the set must be as private as their
        // sources.
        ASSERT_TRUE(CopySettingsSet(data, set));
        ASSERT_FALSE(DatabaseFolder(true).isEmpty());
        ::umask(previous);

        for (const QString &folder :
             { TestHomePath(".local/share/Belmarsk"), data, data + "/db", data + "/CNN", data + "/TXTLOAD" })
            EXPECT_EQ(mode(folder), 0700u) << folder.toStdString() << " umask " << umaskValue;
        for (const QString &file : { data + "/ornavik.ini", data + "/LogFileError.txt", data + "/fieldcom.txt",
                                     set + "/ornavik.ini", set + "/fieldcom.txt" })
            EXPECT_EQ(mode(file), 0600u) << file.toStdString() << " umask " << umaskValue;
        // The leading 2 is the setgid bit, by which entries made inside a folder take over that
        // folder's group.
        for (const QString &folder :
             { TestHomePath("var-lib/Belmarsk"), TestHomePath("var-lib/Belmarsk/Ornavik - kivo"),
               TestHomePath("var-lib/Belmarsk/Ornavik - kivo/db") })
            EXPECT_EQ(mode(folder), 02775u) << folder.toStdString() << " umask " << umaskValue;
    }
}

TEST_F(LibPathsFilesTest, WithoutAHomeNothingIsMadeAnywhere)
{
    const QString workFolder = QDir::currentPath();
    // Unset, empty, the root, a relative path and a missing folder: none of them may be used as a
    // home.
    for (const char *home : { static_cast<const char *>(nullptr), "", "/", "relative/home", "/no/such/home" }) {
        // Declared inside the loop, so each round puts the variables back before the next one
        // changes them.
        TEnvironmentOverride environment;
        environment.Set("HOME", home);
        // Left set, this variable would name a data folder without any help from HOME.
        environment.Set("XDG_DATA_HOME", nullptr);
        SCOPED_TRACE(home ? home : "<unset>");

        QString message;
        EXPECT_FALSE(CheckDataFolder(&message));
        EXPECT_TRUE(message.startsWith(TxtDataFolderCreateFailed() + ' ')) << message.toStdString();
        EXPECT_EQ(SettingsFolder(), "");
        EXPECT_EQ(SettingsIniFile(), "");
        EXPECT_EQ(TemplateFolder(), "");
        EXPECT_EQ(TextLoadFolder(), "");
        EXPECT_EQ(DatabaseFile(), "");
        EXPECT_EQ(PersonalFolder(), "");
        EXPECT_EQ(TagDocumentFile(".doc"), "");
        EXPECT_EQ(ExchangeFolder(), "");
        // Without a settings file a write reports failure, while a read still hands back the
        // caller's default.
        EXPECT_FALSE(WriteSettingInt("x", 1));
        EXPECT_EQ(ReadSettingIntDef("x", 4), 4);
        bool ok = true;
        EXPECT_EQ(FieldListFile(&ok), "");
        EXPECT_FALSE(ok);
        // There is no log to write to; the call only has to return quietly.
        WriteErrorLog("lost");
    }
    // An empty home joined to a subfolder gives a path at the root, and a relative one ends up
    // below the working folder. These four paths are where such a mistake would show.
    EXPECT_FALSE(QFileInfo::exists("/Belmarsk"));
    EXPECT_FALSE(QFileInfo::exists("/Documents/ценники Ornavik"));
    EXPECT_FALSE(QFileInfo::exists(workFolder + "/Belmarsk"));
    EXPECT_FALSE(QFileInfo::exists(workFolder + "/.local/share/Belmarsk"));
}

TEST_F(LibPathsFilesTest, DataFolderThatCannotBeMadeIsReported)
{
    // A file in the place of the parent folder blocks creation even for root, which taking away
    // write permission would not do.
    Touch(TestHomePath("not-a-folder"));
    TEnvironmentOverride environment;
    environment.Set("XDG_DATA_HOME", QFile::encodeName(TestHomePath("not-a-folder")).constData());
    QString message;
    EXPECT_FALSE(CheckDataFolder(&message));
    // The message must give the full path that was tried, not just the folder from the
    // environment.
    EXPECT_EQ(message, TxtDataFolderCreateFailed() + ' ' + TestHomePath("not-a-folder/Belmarsk/Ornavik - kivo(USER)"));
    EXPECT_EQ(SettingsIniFile(), "");
}

TEST_F(LibPathsFilesTest, FieldListIsCreatedWithItsDefaultOnceAndThenLeftAlone)
{
    bool ok = false;
    const QString path = FieldListFile(&ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(path, TestHomePath(kData + "/fieldcom.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is Windows-1251 with CRLF line ends, so the letters are spelled as bytes. The word
    // in the fourth line takes four bytes here and would take eight in UTF-8.
    EXPECT_EQ(file.readAll(),
              QByteArray("+,24\r\n"
                         "\xD2\xEE\xE2\xE0\xF0,280\r\n" // Товар
                         "\xC0\xF0\xF2\xE8\xEA\xF3\xEB,150\r\n" // Артикул
                         "\xD6\xE5\xED\xE0,100\r\n" // Цена
                         "\xD1\xF2\xF0\xE0\xED\xE0,180\r\n")); // Страна
    file.close();

    // The content differs from the default, so a second creation would be noticed.
    Touch(path, "mine,1\r\n");
    EXPECT_EQ(FieldListFile(&ok), path);
    EXPECT_TRUE(ok);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "mine,1\r\n");
}

TEST_F(LibPathsFilesTest, DatabaseFileIsTheChosenMdbOrTheDefault)
{
    const QString fallback = TestHomePath(kData + "/db/ov.mdb");
    // The mixed case of the extension is deliberate input: this file must still be accepted.
    const QString goods = TestHomePath("shop/goods.MdB");
    Touch(goods);
    Touch(TestHomePath("shop/goods.txt"));
    // The right extension is not enough, since a folder can carry it too.
    QDir().mkpath(TestHomePath("shop/folder.mdb"));
    const struct
    {
        QString setting;
        QString expected;
    } cases[] = {
        { goods, goods },
        { "", fallback },
        { TestHomePath("shop/folder.mdb"), fallback },
        { TestHomePath("shop/missing.mdb"), fallback },
        { TestHomePath("shop/goods.txt"), fallback },
    };
    for (const auto &c : cases) {
        // Written anew for each row, so DatabaseFile has to follow the setting as it is now. An
        // unusable choice falls back to the default path instead of giving an empty one.
        ASSERT_TRUE(WriteSettingStr(DatabasePathSettingKey(), c.setting));
        EXPECT_EQ(DatabaseFile(), c.expected) << c.setting.toStdString();
    }
    EXPECT_EQ(DatabasePathSettingKey(), "Путь к базе данных MBD");
}

TEST_F(LibPathsFilesTest, DroppedTemplateFolderChoiceStaysDropped)
{
    const QString chosen = TestHomePath("templates");
    const QString standard = TestHomePath(kData + "/CNN");
    QDir().mkpath(chosen);
    EXPECT_EQ(TemplateFolderFor(chosen, true), chosen);
    // The flag decides on its own: with false, even an existing folder is passed over.
    EXPECT_EQ(TemplateFolderFor(chosen, false), standard);

    SetTemplateFolderChoice(chosen, false);
    EXPECT_EQ(ActiveTemplateFolder(), standard);
    SetTemplateFolderChoice(chosen, true);
    EXPECT_EQ(ActiveTemplateFolder(), chosen);
    QDir(chosen).removeRecursively();
    // This query has a lasting effect. Finding the folder gone, it drops the choice, which is why
    // the standard folder is still the answer after the chosen one has been made again.
    EXPECT_EQ(ActiveTemplateFolder(), standard);
    QDir().mkpath(chosen);
    EXPECT_EQ(ActiveTemplateFolder(), standard);
    // Switched on but with no path counts as no choice.
    SetTemplateFolderChoice("", true);
    EXPECT_EQ(ActiveTemplateFolder(), standard);
}

TEST_F(LibPathsFilesTest, ShortenedPathsCutFolderThenNameThenExtension)
{
    const struct
    {
        const char *path;
        // The brackets around the extension are not counted. For 25, "/Documents/..." takes 14
        // characters, "/summer" 7 and ".txt" 4, which is exactly 25; raising the limit to 26 lets
        // one more letter of the folder stay.
        int maximum;
        // A cut part ends in three dots, which do count. At 21, "/ab/" and ".txt" take 4 each and
        // leave 13 for the name: ten letters and the dots.
        const char *shown;
    } cases[] = {
        { "/a/b.txt", 25, "/a/b[.txt]" },
        { "/b.txt", 25, "/b[.txt]" },
        { "/a/README", 25, "/a/README" },
        // The folder loses one character a pass, keeping its leading "/", until it fits.
        { "/Documents/Work/Price lists/summer.txt", 25, "/Documents/.../summer[.txt]" },
        { "/Documents/Work/Price lists/summer.txt", 5, "/Docume.../summer[.txt]" }, // 21 at least
        { "/Documents/Work/Price lists/summer.txt", 26, "/Documents/W.../summer[.txt]" },
        // Only a folder of 4 characters lets the name be cut.
        { "/ab/averyverylongfilename.txt", 21, "/ab/averyveryl...[.txt]" },
        { "/abcdefgh/averyverylongfilename.txt", 21, "/.../averyvery...[.txt]" },
        { "/ab/name.extensionislong", 21, "/ab/name[.extension...]" },
        { "Прайс-лист.xls", 21, "Прайс-лист[.xls]" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShortenPathForDisplay(QString::fromUtf8(c.path), c.maximum).toStdString(), c.shown) << c.path;
}

TEST_F(LibPathsFilesTest, CopyNameTakesTheFirstFreeNumber)
{
    const QString folder = TemplateFolder();
    const QString tag = folder + "/Tag.doc";
    // A name that is still free comes back unchanged, without a copy prefix.
    EXPECT_EQ(UniqueCopyName(tag), tag);
    Touch(tag);
    EXPECT_EQ(UniqueCopyName(tag), folder + "/Копия (1) Tag.doc");
    Touch(folder + "/Копия (1) Tag.doc");
    // The original name is passed again, so the number goes up instead of a second prefix being
    // put before the first.
    EXPECT_EQ(UniqueCopyName(tag), folder + "/Копия (2) Tag.doc");
}

TEST_F(LibPathsFilesTest, FilesAndFoldersAreFoundByPathOrMask)
{
    const QString folder = TestHomePath("found");
    Touch(folder + "/a.txt");
    QDir().mkpath(folder + "/sub.txt");
    // Masks ignore letter case even where the file system does not, so *.TXT finds a.txt. Folders
    // do not count as files, although sub.txt has a fitting name.
    const std::pair<QString, bool> files[] = {
        { folder + "/a.txt", true },
        { folder + "/sub.txt", false },
        { folder + "/b.txt", false },
        { folder + "/*.TXT", true },
        { folder + "/?.txt", true },
        { folder + "/*.doc", false },
        { "", false },
    };
    for (const auto &[path, found] : files)
        EXPECT_EQ(FileFound(path), found) << path.toStdString();
    EXPECT_TRUE(FolderFound(folder + "/sub.txt"));
    EXPECT_FALSE(FolderFound(folder + "/a.txt"));
    EXPECT_FALSE(FolderFound(""));
}

TEST_F(LibPathsFilesTest, ListViewGetsTheFilesOfExactlyThatExtension)
{
    const QString folder = TestHomePath("list");
    // Only the last extension counts, in any letter case: b.docx merely begins with .doc, and
    // e.doc.bak has it in the middle.
    for (const char *name : { "c.doc", "a.DOC", "b.docx", "d.txt", "e.doc.bak" })
        Touch(folder + "/" + name);
    EXPECT_EQ(FilesToView(folder, "*", ".doc"), QStringList({ "a.DOC", "c.doc" }));
    EXPECT_EQ(FilesToView(folder, "*", ".docx"), QStringList({ "b.docx" }));

    QListWidget view;
    view.addItem("kept");
    // Items are added after those already in the view. The missing folder adds none and a null
    // view is tolerated, so the count is one kept item plus two files.
    ListFilesToView(folder, "*", ".doc", &view);
    ListFilesToView(folder + "/missing", "*", ".doc", &view);
    ListFilesToView(folder, "*", ".doc", nullptr);
    ASSERT_EQ(view.count(), 3);
    EXPECT_EQ(view.item(0)->text(), "kept");
    EXPECT_EQ(view.item(1)->text(), "a.DOC");
    EXPECT_EQ(view.item(2)->text(), "c.doc");
}

TEST_F(LibPathsFilesTest, ListBoxMovesKeepTheItemSelected)
{
    // The selected item changes places with its neighbour and stays selected: b at 1 moved down
    // gives "acb" with the selection at 2. At either end, or with nothing selected, the order
    // stays as it is.
    const struct
    {
        int selected; // -1: none
        bool down;
        const char *order;
        int selectedAfter;
    } cases[] = {
        { 1, true, "acb", 2 },  { 1, false, "bac", 0 },  { 2, true, "abc", 2 },
        { 0, false, "abc", 0 }, { -1, true, "abc", -1 },
    };
    for (const auto &c : cases) {
        QListWidget box;
        box.addItems({ "a", "b", "c" });
        if (c.selected >= 0)
            box.item(c.selected)->setSelected(true);
        c.down ? ListBoxMoveDown(&box) : ListBoxMoveUp(&box);
        QString order;
        int selectedAfter = -1;
        for (int i = 0; i < box.count(); ++i) {
            order += box.item(i)->text();
            if (box.item(i)->isSelected())
                selectedAfter = i;
        }
        EXPECT_EQ(order, c.order) << c.selected << c.down;
        EXPECT_EQ(selectedAfter, c.selectedAfter) << c.selected << c.down;
    }
    ListBoxMoveDown(nullptr);
}

TEST_F(LibPathsFilesTest, CopyTxtFilesOverwritesAndSaysWhetherAnyWasThere)
{
    const QString from = TestHomePath("txt-from");
    const QString to = TestHomePath("txt-to/new");
    Touch(from + "/a.txt", "new");
    Touch(from + "/B.TXT", "b");
    Touch(from + "/c.doc");
    // This also creates the target folder, so the first copy meets an existing file and has to
    // replace it.
    Touch(to + "/a.txt", "old");
    bool found = false;
    EXPECT_TRUE(CopyTxtFiles(from, to, &found));
    EXPECT_TRUE(found);
    // Sorted by character code, which puts capitals before small letters.
    EXPECT_EQ(ListFilesSorted(to), QStringList({ "B.TXT", "a.txt" }));
    QFile copied(to + "/a.txt");
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), "new");

    // A missing source folder is no failure: nothing is found, yet the target folder is made. The
    // flag still holds true from the first copy, so the call must reset it.
    EXPECT_TRUE(CopyTxtFiles(TestHomePath("txt-none"), TestHomePath("txt-empty"), &found));
    EXPECT_FALSE(found);
    EXPECT_TRUE(QFileInfo(TestHomePath("txt-empty")).isDir());
}

class SettingsSetTest : public LibPathsFilesTest
{
protected:
    // Settings files are Windows-1251; UTF-8 bytes would turn the Russian keys into other names.
    static void WriteIni(const QString &path, const QString &text) { Touch(path, EncodeCp1251(text)); }
    static QString ReadText(const QString &path)
    {
        QFile file(path);
        // The marker keeps a missing file apart from an empty one and shows up plainly in a failed
        // comparison.
        return file.open(QIODevice::ReadOnly) ? DecodeCp1251(file.readAll()) : QStringLiteral("<missing>");
    }
    static QString Secrets(const QString &value)
    {
        QString text;
        // Built from the program's own list, so a key added there is covered by these tests
        // without further work.
        for (const QString &key : SecretSettingKeys())
            text += key + '=' + value + "\r\n";
        return text;
    }
};

TEST_F(SettingsSetTest, SavedSetCarriesNoSecrets)
{
    const QString data = SettingsFolder();
    // The secrets stand between an ordinary setting and the next section, to show that just their
    // lines vanish while the neighbours and the blank line remain.
    WriteIni(data + "/ornavik.ini",
             "[OldTunes]\r\nЦвет главной таблицы=5\r\n" + Secrets("$y$j9T$abc$def") +
                 "\r\n[Главное окно]\r\nOpenedFiles=/a.txt\r\n");
    Touch(data + "/tune.txt", "tune");
    Touch(data + "/formuli.txt", "<Price>:=1;");
    Touch(data + "/XLSLOAD/book.txt", "map");
    Touch(data + "/XLSLOAD/book.doc");
    Touch(data + "/TXTLOAD/prices.txt", "txt");
    const QString target = ExchangeFolder() + "/Папка 1/";

    EXPECT_TRUE(CopySettingsSet(data + "/", target));
    EXPECT_EQ(ReadText(target + "ornavik.ini"),
              "[OldTunes]\r\nЦвет главной таблицы=5\r\n\r\n[Главное окно]\r\nOpenedFiles=/a.txt\r\n");
    EXPECT_EQ(ReadText(target + "tune.txt"), "tune");
    EXPECT_EQ(ReadText(target + "formuli.txt"), "<Price>:=1;");
    // Files that the source does not have are skipped without making the copy fail.
    EXPECT_FALSE(QFileInfo::exists(target + "tune_new.txt"));
    EXPECT_FALSE(QFileInfo::exists(target + "fieldcom.txt"));
    EXPECT_EQ(ListFilesSorted(target + "XLSLOAD"), QStringList({ "book.txt" }));
    EXPECT_EQ(ListFilesSorted(target + "TXTLOAD"), QStringList({ "prices.txt" }));
    EXPECT_TRUE(ListFilesSorted(target + "DBFLOAD").isEmpty());
}

// A settings file of hostile size: its defaults, one error-log line however often it is
// read, and a settings set leaves such a file behind.
TEST_F(SettingsSetTest, OversizedFilesAreRefusedWithOneLogLine)
{
    const QString data = SettingsFolder();
    // The valid x=5 stands at the very start, so getting the default proves that the file is
    // refused whole and not read up to the limit.
    Touch(data + "/ornavik.ini", "[OldTunes]\r\nx=5\r\n" + QByteArray(TIniFile::MaxFileSize, '\r'));
    for (int read = 0; read < 3; ++read)
        EXPECT_EQ(ReadSettingIntDef("x", 9), 9);
    // Writing must fail as well, since saving would replace contents that could not be read. It
    // adds no second log line either.
    EXPECT_FALSE(WriteSettingInt("x", 1));
    QStringList lines = ErrorLogLines();
    ASSERT_EQ(lines.size(), 1) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines[0].contains(data + "/ornavik.ini")) << lines[0].toStdString();

    const QString set = TestHomePath("oversized set");
    // One byte over the limit, the smallest size that is refused.
    Touch(set + "/formuli.txt", QByteArray(TIniFile::MaxFileSize + 1, 'x'));
    Touch(set + "/formati.txt", "f");
    Touch(set + "/TXTLOAD/big.txt", QByteArray(TIniFile::MaxFileSize + 1, 'x'));
    Touch(set + "/TXTLOAD/small.txt", "s");
    const QString target = TestHomePath("oversized target");
    ASSERT_TRUE(QDir().mkpath(target));
    // False only says that something was left behind; the small files are copied all the same.
    EXPECT_FALSE(CopySettingsSet(set, target));
    EXPECT_FALSE(QFileInfo::exists(target + "/formuli.txt"));
    EXPECT_EQ(ReadText(target + "/formati.txt"), "f");
    EXPECT_EQ(ListFilesSorted(target + "/TXTLOAD"), QStringList({ "small.txt" }));
    lines = ErrorLogLines();
    // The earlier line about the settings file plus one for each of the two refused files, in the
    // order of copying.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].contains(set + "/formuli.txt")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(set + "/TXTLOAD/big.txt")) << lines[2].toStdString();
    QDir(set).removeRecursively();
    QDir(target).removeRecursively();
}

TEST_F(SettingsSetTest, LoadedSetKeepsTheDataFoldersSecrets)
{
    const QString data = SettingsFolder();
    // Only two secrets are present here, so the test covers both a secret to be kept and one that
    // must remain absent.
    WriteIni(data + "/ornavik.ini",
             "[OldTunes]\r\nЦвет главной таблицы=5\r\n" + TxtPasswordTable() + "=$y$j9T$current$hash\r\n" +
                 DatabasePasswordSettingKey() + "=current\r\n");
    // A set from an earlier version, with a plain password and other settings.
    const QString set = TestHomePath("set");
    // The set carries every secret key, with an ordinary setting after them that still has to
    // arrive.
    WriteIni(set + "/ornavik.ini",
             "[OldTunes]\r\nЦвет главной таблицы=7\r\n" + Secrets("planted") + "Вывод на принтер=1\r\n");
    Touch(set + "/fieldcom.txt", "+,24\r\n");

    EXPECT_TRUE(CopySettingsSet(set, data));
    const TIniFile ini(data + "/ornavik.ini");
    EXPECT_EQ(ini.ReadInteger("OldTunes", "Цвет главной таблицы", 0), 7);
    EXPECT_EQ(ini.ReadInteger("OldTunes", "Вывод на принтер", 0), 1);
    EXPECT_EQ(ini.ReadString("OldTunes", TxtPasswordTable()), "$y$j9T$current$hash");
    EXPECT_EQ(ini.ReadString("OldTunes", DatabasePasswordSettingKey()), "current");
    for (const QString &key : SecretSettingKeys())
        EXPECT_NE(ini.ReadString("OldTunes", key), "planted") << key.toStdString();
    // Keeping the data folder's secrets includes their absence: a password it does not have must
    // not come in with the set.
    EXPECT_FALSE(ini.ValueExists("OldTunes", TxtPasswordFolders()));
    EXPECT_EQ(ReadText(data + "/fieldcom.txt"), "+,24\r\n");
}

TEST_F(SettingsSetTest, AFileThatFailsToCopyIsReportedAndTheRestStillCopied)
{
    const QString set = TestHomePath("set");
    Touch(set + "/formuli.txt", "f");
    Touch(set + "/formati.txt", "g");
    const QString target = TestHomePath("target");
    // A folder with something in it occupies the file's name, so the file can neither be opened
    // for writing nor renamed over it.
    QDir().mkpath(target + "/formuli.txt/in-the-way");

    EXPECT_FALSE(CopySettingsSet(set, target));
    EXPECT_EQ(ReadText(target + "/formati.txt"), "g");
    EXPECT_TRUE(QFileInfo(target + "/formuli.txt/in-the-way").isDir());
}

} // namespace
