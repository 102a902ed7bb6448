/*
 * Exercises setting, checking and clearing the passwords of the program's protected areas, reading
 * the settings back to see what was really stored. Each test clears the test folders first, queues
 * the answers a user would type in a scripted entry object, then calls a Set or Clear function.
 * Message boxes land in a list that the test inspects afterwards. Where no dialogue is wanted,
 * StorePassword or a raw settings write puts the starting value in place.
 */
#include "foundation/LibPasswords.h"
#include "foundation/OvOldTune.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/ScriptedPasswordEntry.h"
#include "tests/support/TestHome.h"

#include <QList>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Googletest builds a new fixture for each test, so unused answers and recorded boxes do not reach
// the next one.
class LibPasswordsTest : public testing::Test
{
protected:
    void SetUp() override { ClearTestDataFolders(); }

    TScriptedPasswordEntry FEntry;
    TScriptedMessageBoxes FBoxes;
};

TEST_F(LibPasswordsTest, AreasAreKeptUnderTheirBankTextKeys)
{
    EXPECT_EQ(PasswordKeys(),
              QStringList({
                  "Пароль на структуру таблицы",
                  "Пароль на редактирование таблицы",
                  "Пароль на редактирование формул",
                  "Пароль на редактирование форматов",
                  "Пароль на редактирование шаблонов ценников",
                  "Пароль на редактирование настроек к внешним данным",
                  "Пароль на редактирование папок",
                  "Пароль для выбора варианта подключения базы данных",
              }));
}

TEST_F(LibPasswordsTest, SetStoresASaltedHashNeverThePassword)
{
    // Each SetTablePassword call uses up one pair: the password and its repetition.
    FEntry.NewAnswers = { std::pair<QString, QString>("Секрет1", "Секрет1"),
                          std::pair<QString, QString>("Секрет1", "Секрет1") };
    ASSERT_TRUE(SetTablePassword());
    const QString first = ReadSettingStr("Пароль на редактирование таблицы");
    ASSERT_TRUE(SetTablePassword());
    const QString second = ReadSettingStr("Пароль на редактирование таблицы");

    EXPECT_TRUE(first.startsWith("$y$")) << first.toStdString();
    EXPECT_FALSE(first.contains("Секрет1"));
    // The same password was set twice, so only a fresh salt for each call can make the stored
    // values differ.
    EXPECT_NE(first, second);
    EXPECT_TRUE(HasTablePassword());
    EXPECT_FALSE(HasStructurePassword());
    EXPECT_TRUE(CheckPassword(TPasswordArea::Table, "Секрет1"));
    EXPECT_FALSE(CheckPassword(TPasswordArea::Table, "секрет1"));
    EXPECT_TRUE(FBoxes.Shown.isEmpty());
}

TEST_F(LibPasswordsTest, SetThatStoresNothing)
{
    ASSERT_TRUE(StorePassword(TPasswordArea::Formulas, "old"));
    const QString before = ReadSettingStr("Пароль на редактирование формул");

    EXPECT_FALSE(SetFormulasPassword()); // cancelled
    FEntry.NewAnswers = { std::pair<QString, QString>("one", "two") };
    EXPECT_FALSE(SetFormulasPassword());
    ASSERT_EQ(FBoxes.Shown.size(), 1);
    EXPECT_EQ(FBoxes.Shown[0].Text, "Не совпадают пароли!");
    // Comparing the stored text is stricter than checking the password: hashing "old" again would
    // give a new salt and fail here.
    EXPECT_EQ(ReadSettingStr("Пароль на редактирование формул"), before);

    // Two empty entries remove the protection and count as not set.
    FEntry.NewAnswers = { std::pair<QString, QString>("", "") };
    EXPECT_FALSE(SetFormulasPassword());
    EXPECT_FALSE(HasFormulasPassword());
    // The key outlives the removal, so its mere existence does not mean that the area is
    // protected.
    EXPECT_TRUE(SettingExists("Пароль на редактирование формул"));
}

TEST_F(LibPasswordsTest, ClearNeedsTheExactPassword)
{
    ASSERT_TRUE(StorePassword(TPasswordArea::Folders, "Pass"));
    // One answer for each Clear call below: wrong letter case, wrong word, cancelled, exact match.
    FEntry.Answers = { QString("pass"), QString("wrong"), std::nullopt, QString("Pass") };
    EXPECT_FALSE(ClearFoldersPassword());
    EXPECT_FALSE(ClearFoldersPassword());
    EXPECT_FALSE(ClearFoldersPassword());
    EXPECT_TRUE(HasFoldersPassword());
    EXPECT_TRUE(ClearFoldersPassword());
    EXPECT_FALSE(HasFoldersPassword());
    EXPECT_EQ(ReadSettingStr("Пароль на редактирование папок"), "");
    EXPECT_TRUE(FBoxes.Shown.isEmpty());
}

TEST_F(LibPasswordsTest, PlainValueOfAnEarlierVersionIsAcceptedAndReplacedByItsHash)
{
    const QString key = "Пароль на редактирование шаблонов ценников";
    ASSERT_TRUE(WriteSettingStr(key, "Старый"));
    EXPECT_TRUE(HasTemplatesPassword());
    // Nobody has typed a password yet: asking whether one exists and reading the key is enough to
    // have the plain value replaced.
    const QString hashed = ReadSettingStr(key);
    EXPECT_TRUE(hashed.startsWith("$y$"));

    FEntry.Answers = { QString("старый"), QString("Старый") };
    EXPECT_FALSE(ClearTemplatesPassword());
    EXPECT_TRUE(ClearTemplatesPassword());
    EXPECT_FALSE(HasTemplatesPassword());

    // Setting a new one over a plain value stores the protected form.
    ASSERT_TRUE(WriteSettingStr(key, "Старый"));
    FEntry.NewAnswers = { std::pair<QString, QString>("Новый", "Новый") };
    EXPECT_TRUE(SetTemplatesPassword());
    EXPECT_TRUE(CheckPassword(TPasswordArea::Templates, "Новый"));
    EXPECT_FALSE(CheckPassword(TPasswordArea::Templates, "Старый"));
}

TEST_F(LibPasswordsTest, WithoutEntryServiceEveryQuestionIsCancelled)
{
    // The call returns the service it replaces, which is kept so that the last line can put it
    // back.
    TPasswordEntryService *scripted = SetPasswordEntryService(nullptr);
    ASSERT_TRUE(StorePassword(TPasswordArea::Connection, "x"));
    EXPECT_FALSE(SetConnectionPassword());
    EXPECT_FALSE(ClearConnectionPassword());
    EXPECT_TRUE(HasConnectionPassword());
    SetPasswordEntryService(scripted);
}

} // namespace
