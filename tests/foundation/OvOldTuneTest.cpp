/*
 * Tests the settings functions and the two bank classes against the one ini file they share,
 * comparing both the values read back and the file's decoded text. The free functions and
 * TOvOldTune work in the section "OldTunes", while TOvTextBank uses the section it is given. The
 * fixture empties the data folders before each case, so a case sees only what it wrote itself.
 */
#include "foundation/OvOldTune.h"
#include "foundation/LibPathsFiles.h"
#include "platform/Cp1251Codec.h"
#include "tests/support/TestHome.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class OvOldTuneTest : public testing::Test
{
protected:
    // The exact comparisons of the whole file below would fail if keys from an earlier case were
    // still there.
    void SetUp() override { ClearTestDataFolders(); }

    static QString IniText()
    {
        QFile file(SettingsIniFile());
        // The marker text keeps an absent file distinct from an empty one when a comparison fails.
        return file.open(QIODevice::ReadOnly) ? DecodeCp1251(file.readAll()) : QStringLiteral("<missing>");
    }
};

TEST_F(OvOldTuneTest, FreshAccountReadsDefaultsAndCreatesTheIniOnlyOnWrite)
{
    const QString dataFolder = TestHomePath(".local/share/Belmarsk/Ornavik - kivo(USER)");
    ASSERT_FALSE(QFileInfo::exists(dataFolder));

    // This first read creates the data folder, as the next check shows, yet the ini file must
    // still be absent after all the reads that follow.
    EXPECT_EQ(ReadSettingInt("Вывод на принтер"), 0);
    EXPECT_TRUE(QFileInfo(dataFolder).isDir());
    EXPECT_EQ(ReadSettingIntDef("Вариант использования шрифта EAN13", 2), 2);
    EXPECT_EQ(ReadSettingColor("Цвет главной таблицы"), 0);
    EXPECT_EQ(ReadSettingColorDef("OvPapkiA.Color", 16777215), 16777215);
    // A charset without a given default reads as 1, whereas numbers and colours read as 0.
    EXPECT_EQ(ReadSettingCharset("Шрифт главной таблицы -> Набор символов"), 1);
    EXPECT_EQ(ReadSettingCharsetDef("x", 204), 204);
    EXPECT_EQ(ReadSettingStr("Шрифт главной таблицы -> Имя"), "");
    EXPECT_FALSE(ReadSettingBool("Отключить диалоги меток"));
    EXPECT_FALSE(SettingExists("Отключить диалоги меток"));
    EXPECT_EQ(SettingsIniFile(), dataFolder + "/ornavik.ini");
    EXPECT_FALSE(QFileInfo::exists(SettingsIniFile()));

    ASSERT_TRUE(WriteSettingBool("Отключить диалоги меток", true));
    EXPECT_TRUE(QFileInfo::exists(SettingsIniFile()));
    // Names are matched without regard to letter case, Cyrillic letters included.
    EXPECT_TRUE(SettingExists("отключить диалоги МЕТОК"));
}

TEST_F(OvOldTuneTest, ValuesAreStoredInTheirSettingsForm)
{
    ASSERT_TRUE(WriteSettingBool("Выбор каталога с ценниками", true));
    ASSERT_TRUE(WriteSettingBool("Отключить всплывающие подсказки", false));
    ASSERT_TRUE(WriteSettingColor("Цвет главной таблицы", 16777215));
    ASSERT_TRUE(WriteSettingCharset("Набор", 204));
    ASSERT_TRUE(WriteSettingInt("Пауза диалога вывода на принтер", -3));
    ASSERT_TRUE(WriteSettingStr("Загрузка из файла TXT", "/home/u/Прайс.txt"));
    // Keys stand in the order they were written, with CRLF line ends. Booleans become 1 or 0, and
    // colours and charsets are plain decimal numbers.
    EXPECT_EQ(IniText(),
              "[OldTunes]\r\n"
              "Выбор каталога с ценниками=1\r\n"
              "Отключить всплывающие подсказки=0\r\n"
              "Цвет главной таблицы=16777215\r\n"
              "Набор=204\r\n"
              "Пауза диалога вывода на принтер=-3\r\n"
              "Загрузка из файла TXT=/home/u/Прайс.txt\r\n");
    EXPECT_TRUE(ReadSettingBool("Выбор каталога с ценниками"));
    EXPECT_EQ(ReadSettingIntDef("Пауза диалога вывода на принтер", 0), -3);
    EXPECT_EQ(ReadSettingStr("загрузка из файла txt"), "/home/u/Прайс.txt");

    // A number that is not one reads as the default; so does a Boolean.
    ASSERT_TRUE(WriteSettingStr("Вывод на принтер", "да"));
    EXPECT_EQ(ReadSettingIntDef("Вывод на принтер", 7), 7);
    EXPECT_FALSE(ReadSettingBool("Вывод на принтер"));
}

TEST_F(OvOldTuneTest, TextBankKeepsItsOwnSectionBesideOldTunes)
{
    ASSERT_TRUE(WriteSettingInt("ComboBoxEx1.ItemIndex", 3));
    TOvTextBank windows(nullptr, SettingsIniFile());
    windows.SetSection("Главное окно");
    // The key exists, but only in "OldTunes", so a bank set to another section must not see it.
    EXPECT_FALSE(windows.ValueExists("ComboBoxEx1.ItemIndex"));
    ASSERT_TRUE(windows.WriteString("OpenedFiles", "/a.txt|/b.txt"));
    EXPECT_EQ(windows.ReadString("openedfiles"), "/a.txt|/b.txt");
    EXPECT_EQ(windows.ReadInteger("Missing", 5), 5);
    EXPECT_FALSE(windows.ReadBool("Missing"));

    TOvOldTune tunes(nullptr, SettingsIniFile());
    // No SetSection call is needed here; this class starts in its own section.
    EXPECT_EQ(tunes.Section(), "OldTunes");
    EXPECT_EQ(tunes.ReadInteger("ComboBoxEx1.ItemIndex", 0), 3);
    // A blank line separates the sections, and a new section goes after the existing one.
    EXPECT_EQ(IniText(),
              "[OldTunes]\r\nComboBoxEx1.ItemIndex=3\r\n\r\n[Главное окно]\r\nOpenedFiles=/a.txt|/b.txt\r\n");
}

TEST_F(OvOldTuneTest, FontStylesAreFourFlagsBoldItalicUnderlineStrikeOut)
{
    // Each position stands for one style, and only the character "1" turns it on. So "0101" gives
    // italic and strike-out, "x1y1" gives the same, and positions missing from a short text are
    // off. In "00101" the third character gives underline, and the fifth is ignored.
    const struct
    {
        const char *stored;
        TFontStyles styles;
    } reads[] = {
        { "1", FsBold },
        { "0101", FsItalic | FsStrikeOut },
        { "", {} },
        { "1111", FsBold | FsItalic | FsUnderline | FsStrikeOut },
        { "x1y1", FsItalic | FsStrikeOut },
        { "00101", FsUnderline },
    };
    for (const auto &c : reads) {
        ASSERT_TRUE(WriteSettingStr("Шрифт главной таблицы -> Стиль", c.stored));
        EXPECT_EQ(ReadSettingFontStyle("Шрифт главной таблицы -> Стиль"), c.styles) << c.stored;
    }
    EXPECT_EQ(ReadSettingFontStyle("Missing"), TFontStyles());

    ASSERT_TRUE(WriteSettingFontStyle("OvPapkiA.Font.Style", FsBold | FsUnderline));
    // Writing fills all four positions: bold and underline are the first and third, hence "1010",
    // and no style at all still gives "0000".
    EXPECT_EQ(ReadSettingStr("OvPapkiA.Font.Style"), "1010");
    EXPECT_EQ(FontStyleToSettingText({}), "0000");
}

} // namespace
