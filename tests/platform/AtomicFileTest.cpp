/*
 * Checks that an atomic write replaces a file's whole content while keeping its permission bits
 * and any symbolic link leading to it, and that a refused write leaves the old content in place.
 * One file goes through creation, rewriting, a write through a link and a read-only refusal, so
 * each step relies on the state the step before it left.
 */
#include "platform/AtomicFile.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QByteArray Contents(const QString &path)
{
    // A marker text keeps a file that can't be opened apart from an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

unsigned ModeOf(const QString &path)
{
    struct stat info
    {
    };
    ::stat(QFile::encodeName(path).constData(), &info);
    // Drops the file type bits, so the result compares directly with an octal mode such as 0640.
    return info.st_mode & 07777;
}

TEST(AtomicFile, ReplacesWholeFilesAndKeepsModesAndLinks)
{
    const QString folder = TestHomePath("atomic");
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));

    const QString fresh = folder + "/new.txt";
    ASSERT_TRUE(WriteFileAtomically(fresh, "one"));
    EXPECT_EQ(Contents(fresh), "one");
    EXPECT_EQ(ModeOf(fresh), 0600u);

    ASSERT_EQ(::chmod(QFile::encodeName(fresh).constData(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(fresh, "two"));
    EXPECT_EQ(Contents(fresh), "two");
    EXPECT_EQ(ModeOf(fresh), 0640u);

    const QString link = folder + "/link.txt";
    ASSERT_TRUE(QFile::link(fresh, link));
    ASSERT_TRUE(WriteFileAtomically(link, "three"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Contents(fresh), "three");

    // A read-only file is refused, even where the folder would let it be replaced.
    ASSERT_EQ(::chmod(QFile::encodeName(fresh).constData(), 0444), 0);
    QString error;
    EXPECT_FALSE(WriteFileAtomically(link, "four", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Contents(fresh), "three");
    ASSERT_EQ(::chmod(QFile::encodeName(fresh).constData(), 0600), 0);

    error.clear();
    EXPECT_FALSE(WriteFileAtomically(folder + "/missing/x.txt", "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(WriteFileAtomically(QString(), "x"));
    // The exact listing, hidden entries included, also shows that no write left a temporary file
    // behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({ "link.txt", "new.txt" }));
}

} // namespace
