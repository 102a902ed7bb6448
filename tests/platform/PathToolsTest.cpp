/*
 * Checks the path helpers that join two parts, test and extract extensions, and list a folder's
 * files or subfolders in order.
 */
#include "platform/PathTools.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(PathTools, JoinPathPutsOneSeparator)
{
    EXPECT_EQ(JoinPath("a", "b"), "a/b");
    EXPECT_EQ(JoinPath("a/", "b"), "a/b");
    EXPECT_EQ(JoinPath("a/", "/b"), "a/b");
    // A separator here would turn a relative path into an absolute one.
    EXPECT_EQ(JoinPath("", "b"), "b");
}

TEST(PathTools, ExtensionTestsIgnoreLetterCase)
{
    EXPECT_TRUE(HasExtension("/t/Шаблон.DOCX", ".docx"));
    // The extension may be given without its dot.
    EXPECT_TRUE(HasExtension("x.Doc", "doc"));
    EXPECT_FALSE(HasExtension("x.docx", ".doc"));
    // Only the part after the last slash counts, so a folder's dot gives no extension.
    EXPECT_FALSE(HasExtension("folder.doc/file", ".doc"));
    EXPECT_EQ(FileExtension("a.b/c"), "");
    EXPECT_EQ(FileExtension("a/c.Txt"), ".Txt");
}

TEST(PathTools, ListingIsSortedAndFiltered)
{
    const QString folder = TestHomePath("listing");
    QDir().mkpath(folder + "/sub");
    for (const char *name : { "c.txt", "a.TXT", "b.doc", "d.txt" }) {
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(ListFilesSorted(folder), QStringList({ "a.TXT", "b.doc", "c.txt", "d.txt" }));
    // The filter ignores case as well, which keeps a.TXT.
    EXPECT_EQ(ListFilesSorted(folder, { ".txt" }), QStringList({ "a.TXT", "c.txt", "d.txt" }));
    EXPECT_EQ(ListFoldersSorted(folder), QStringList({ "sub" }));
}
