/*
 * Checks the list of recently opened files, kept as one string of names separated by '|' in a
 * section of the settings file. The fixture opens its own text bank on that file, so tests can
 * plant a stored list or see exactly what AddFileName wrote.
 */
#include "foundation/OpenedFilesList.h"
#include "foundation/LibPathsFiles.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class OpenedFilesListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The old settings go before the bank is opened, so each test starts without a stored
        // list.
        ClearTestDataFolders();
        FStored = std::make_unique<TOvTextBank>(nullptr, SettingsIniFile());
        FStored->SetSection("Главное окно");
    }
    QString Stored() const { return FStored->ReadString("OpenedFiles"); }

    std::unique_ptr<TOvTextBank> FStored;
};

TEST_F(OpenedFilesListTest, MaxCountStaysWithinTwoToTen)
{
    TOpenedFilesList list;
    EXPECT_EQ(list.MaxCount(), 5);
    // Values outside the range move to the nearest bound: 11 becomes 10 and -5 becomes 2.
    const std::pair<int, int> cases[] = { { 11, 10 }, { 10, 10 }, { 2, 2 }, { 1, 2 }, { -5, 2 }, { 7, 7 } };
    for (const auto &[given, kept] : cases) {
        list.SetMaxCount(given);
        EXPECT_EQ(list.MaxCount(), kept) << given;
    }
}

TEST_F(OpenedFilesListTest, ReadsOnlyTheNewestMaxCountNames)
{
    // The doubled separator makes an empty name, which is skipped and does not count towards the
    // default of five. That leaves /f6.txt as the one beyond the limit.
    ASSERT_TRUE(FStored->WriteString("OpenedFiles", "/f1.txt|/f2.txt||/f3.txt|/f4.txt|/f5.txt|/f6.txt"));
    TOpenedFilesList list;
    // The section differs in case from the one written, and must still be found.
    list.SetSection("главное окно");
    list.ReadList();
    EXPECT_EQ(list.ListFileNames(), QStringList({ "/f1.txt", "/f2.txt", "/f3.txt", "/f4.txt", "/f5.txt" }));

    TOpenedFilesList other;
    other.SetSection("Другое окно");
    other.ReadList();
    EXPECT_TRUE(other.ListFileNames().isEmpty());
}

TEST_F(OpenedFilesListTest, AddingMovesANameToTheTopWithoutDuplicate)
{
    TOpenedFilesList list;
    list.SetSection("Главное окно");
    list.SetMaxCount(3);
    for (const char *name : { "/a/Прайс.txt", "/b.dbf", "/c.xls" })
        ASSERT_TRUE(list.AddFileName(name));
    EXPECT_EQ(Stored(), "/c.xls|/b.dbf|/a/Прайс.txt");

    // Names match without regard to case, Cyrillic included, and the newer spelling replaces the
    // older one.
    ASSERT_TRUE(list.AddFileName("/A/прайс.TXT"));
    EXPECT_EQ(list.ListFileNames(), QStringList({ "/A/прайс.TXT", "/c.xls", "/b.dbf" }));
    EXPECT_EQ(Stored(), "/A/прайс.TXT|/c.xls|/b.dbf");

    // One over the bound is stored; reading keeps the bound.
    ASSERT_TRUE(list.AddFileName("/d.txt"));
    EXPECT_EQ(Stored(), "/d.txt|/A/прайс.TXT|/c.xls|/b.dbf");
    EXPECT_EQ(list.ListFileNames(), QStringList({ "/d.txt", "/A/прайс.TXT", "/c.xls" }));

    // A name holding the separator would fall apart into two when read back, so it is refused.
    EXPECT_FALSE(list.AddFileName("/odd|name.txt"));
    EXPECT_FALSE(list.AddFileName(""));
    EXPECT_EQ(list.ListFileNames().size(), 3);
}

} // namespace
