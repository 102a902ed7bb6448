/*
 * Checks the bank of program texts, which answers in the language last chosen with
 * SetBankLanguage. That choice is shared by the whole process, and the first two tests rely on it
 * being 1.
 */
#include "foundation/LibTextiStrok.h"

#include <gtest/gtest.h>

TEST(LibTextiStrok, LanguageOneByDefault)
{
    EXPECT_EQ(BankLanguage(), 1);
    EXPECT_EQ(TxtAttention(), QString::fromUtf8("Внимание!"));
}

// The comparison covers every letter, quote and space as it stands, so even a small change of
// wording fails here.
TEST(LibTextiStrok, TextsUsedAsKeysAndNamesAreExact)
{
    struct Case {
        QString text;
        const char *expected;
    } cases[] = {
        { TxtTableTip2(), "2 - поиск в таблице Crtl+F или кнопка - " },
        { TxtSettingsFolderName(), "Настройки Ornavik-tresk" },
        { TxtGoodsPriceTagsDocName(), "Ценники на товар Ornavik" },
        { TxtSaveChangesBeforeCommand(), "Для выполнения команды необходимо сохраненить все предудущие изменения!" },
        { TxtRecordsWillGoOutsideFolders(), "Записи будут созданы в папке \"Вне папок\"!" },
        { TxtYearAbbrevQuoted(), "\"г.\"" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.text, QString::fromUtf8(c.expected));
    EXPECT_TRUE(TxtTemplateExplanation().startsWith("   "));
    EXPECT_TRUE(TxtTemplateExplanation().endsWith("  "));
}

TEST(LibTextiStrok, LanguageTwoIsUnfilled)
{
    SetBankLanguage(2);
    EXPECT_EQ(TxtAttention(), "===");
    EXPECT_EQ(TxtFolder(), "===");
    SetBankLanguage(3); // not a language: ignored
    EXPECT_EQ(BankLanguage(), 2);
    // The language outlives the test, so it is put back for the others.
    SetBankLanguage(1);
    EXPECT_EQ(TxtFolder(), QString::fromUtf8("Папка"));
}
