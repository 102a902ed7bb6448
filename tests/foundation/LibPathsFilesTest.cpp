#include "foundation/LibPathsFiles.h"
#include "foundation/LibErrorLog.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvOldTune.h"
#include "platform/PathTools.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const QString kData = QStringLiteral(".local/share/Belmarsk/Ornavik - kivo(USER)");

class LibPathsFilesTest : public testing::Test
{
protected:
    void SetUp() override { ClearTestDataFolders(); }
    void TearDown() override { SetCommonAppDataFolder({}); }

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
        FSaved.push_back({ name, qEnvironmentVariableIsSet(name), qgetenv(name) });
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~TEnvironmentOverride()
    {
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
        const char *Name;
        bool WasSet;
        QByteArray Value;
    };
    std::vector<TSaved> FSaved;
};

TEST_F(LibPathsFilesTest, LocatorsGiveTheSystemsLayoutUnderXdgFolders)
{
    const QString data = TestHomePath(kData);
    const QString documents = TestHomePath("Documents");
    const struct
    {
        QString path;
        QString expected;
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
    EXPECT_EQ(ListFoldersSorted(documents + "/Настройки Ornavik-tresk"),
              QStringList({ "Папка 1", "Папка 2", "Папка 3", "Папка 4", "Папка 5" }));
}

TEST_F(LibPathsFilesTest, DataFolderComesBackAtTheNextRequest)
{
    ASSERT_TRUE(WriteSettingInt("x", 1));
    ASSERT_TRUE(QDir(TestHomePath(".local/share/Belmarsk")).removeRecursively());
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
    SetCommonAppDataFolder(TestHomePath("blocked"));
    EXPECT_EQ(CommonSettingsFolder(), "");
    EXPECT_EQ(DefaultDatabaseFile(true), "");
}

TEST_F(LibPathsFilesTest, WithoutAHomeNothingIsMadeAnywhere)
{
    const QString workFolder = QDir::currentPath();
    for (const char *home : { static_cast<const char *>(nullptr), "", "/", "relative/home", "/no/such/home" }) {
        TEnvironmentOverride environment;
        environment.Set("HOME", home);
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
        EXPECT_FALSE(WriteSettingInt("x", 1));
        EXPECT_EQ(ReadSettingIntDef("x", 4), 4);
        bool ok = true;
        EXPECT_EQ(FieldListFile(&ok), "");
        EXPECT_FALSE(ok);
        WriteErrorLog("lost");
    }
    EXPECT_FALSE(QFileInfo::exists("/Belmarsk"));
    EXPECT_FALSE(QFileInfo::exists("/Documents/ценники Ornavik"));
    EXPECT_FALSE(QFileInfo::exists(workFolder + "/Belmarsk"));
    EXPECT_FALSE(QFileInfo::exists(workFolder + "/.local/share/Belmarsk"));
}

TEST_F(LibPathsFilesTest, DataFolderThatCannotBeMadeIsReported)
{
    Touch(TestHomePath("not-a-folder"));
    TEnvironmentOverride environment;
    environment.Set("XDG_DATA_HOME", QFile::encodeName(TestHomePath("not-a-folder")).constData());
    QString message;
    EXPECT_FALSE(CheckDataFolder(&message));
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
    EXPECT_EQ(file.readAll(),
              QByteArray("+,24\r\n"
                         "\xD2\xEE\xE2\xE0\xF0,280\r\n" // Товар
                         "\xC0\xF0\xF2\xE8\xEA\xF3\xEB,150\r\n" // Артикул
                         "\xD6\xE5\xED\xE0,100\r\n" // Цена
                         "\xD1\xF2\xF0\xE0\xED\xE0,180\r\n")); // Страна
    file.close();

    Touch(path, "mine,1\r\n");
    EXPECT_EQ(FieldListFile(&ok), path);
    EXPECT_TRUE(ok);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "mine,1\r\n");
}

TEST_F(LibPathsFilesTest, DatabaseFileIsTheChosenMdbOrTheDefault)
{
    const QString fallback = TestHomePath(kData + "/db/ov.mdb");
    const QString goods = TestHomePath("shop/goods.MdB");
    Touch(goods);
    Touch(TestHomePath("shop/goods.txt"));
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
    EXPECT_EQ(TemplateFolderFor(chosen, false), standard);

    SetTemplateFolderChoice(chosen, false);
    EXPECT_EQ(ActiveTemplateFolder(), standard);
    SetTemplateFolderChoice(chosen, true);
    EXPECT_EQ(ActiveTemplateFolder(), chosen);
    QDir(chosen).removeRecursively();
    EXPECT_EQ(ActiveTemplateFolder(), standard);
    QDir().mkpath(chosen);
    EXPECT_EQ(ActiveTemplateFolder(), standard);
    SetTemplateFolderChoice("", true);
    EXPECT_EQ(ActiveTemplateFolder(), standard);
}

} // namespace
