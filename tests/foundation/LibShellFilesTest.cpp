/*
 * Runs copying, pasting and deleting on real files below the test home, with a scripted clipboard
 * and scripted message boxes in place of the user. SetUp rebuilds the two folders, then each test
 * writes files, queues answers, makes the call and checks both the disk and the boxes shown. The
 * returned value tells of failures, not refusals: answering No still gives true.
 */
#include "foundation/LibShellFiles.h"
#include "foundation/LibTextiStrok.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedClipboard.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Google Test builds a new fixture for each test, so the clipboard and the boxes start fresh, and
// the paths are ready before SetUp uses them.
class LibShellFilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Files left by an earlier test would cause collisions and extra questions.
        QDir(TestHomePath("shell")).removeRecursively();
        QDir().mkpath(FFrom);
        QDir().mkpath(FTo);
    }

    // ASSERT_TRUE needs a void function, and on failure it leaves only Write, not the calling
    // test.
    static void Write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The marker keeps a missing file distinct from an empty one.
    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    const QString FFrom = TestHomePath("shell/from");
    const QString FTo = TestHomePath("shell/to");
    TScriptedClipboard FClipboard;
    TScriptedMessageBoxes FBoxes;
};

} // namespace

TEST_F(LibShellFilesTest, PasteTakesOnlyTextFilesOfTheClipboardList)
{
    Write(FFrom + "/a.txt", "a");
    Write(FFrom + "/B.TXT", "b");
    Write(FFrom + "/c.doc", "c");
    PutFilesOnClipboard({ FFrom + "/a.txt", FFrom + "/B.TXT", FFrom + "/c.doc" });
    // The clipboard holds all three files; the choice by extension is made when it is queried and
    // when it is pasted.
    EXPECT_EQ(FClipboard.HeldUrls.size(), 3);
    EXPECT_TRUE(ClipboardHasTextFiles());

    bool ok = false;
    EXPECT_TRUE(PasteTextFilesFromClipboard(nullptr, FTo, &ok));
    EXPECT_TRUE(ok);
    // The extension matches in either case. "B.TXT" comes first because the sort puts capitals
    // before small letters.
    EXPECT_EQ(QDir(FTo).entryList(QDir::Files, QDir::Name), QStringList({ "B.TXT", "a.txt" }));
    EXPECT_TRUE(FBoxes.Shown.isEmpty());

    PutFilesOnClipboard({ FFrom + "/c.doc" });
    EXPECT_FALSE(ClipboardHasTextFiles());
    // Text that merely looks like a file name is not a list of files.
    FClipboard.SetText("a.txt");
    EXPECT_FALSE(ClipboardHasTextFiles());
    EXPECT_FALSE(PasteTextFilesFromClipboard(nullptr, FTo, &ok));
}

TEST_F(LibShellFilesTest, ReplacingAFileAsksFirstAndNeverHarmsAFilePastedOntoItself)
{
    Write(FFrom + "/a.txt", "new");
    Write(FTo + "/a.txt", "old");
    // The order of rows matters, because the target is not rewritten between them: the first two
    // must leave "old" in place for the last one to replace.
    struct Case
    {
        const char *name;
        QString source;
        int answer;
        QByteArray result;
    } cases[] = {
        { "No keeps the old file", FFrom + "/a.txt", IdNo, "old" },
        { "onto itself, Yes", FTo + "/a.txt", IdYes, "old" },
        { "Yes replaces", FFrom + "/a.txt", IdYes, "new" },
    };
    for (const Case &c : cases) {
        FBoxes.Shown.clear();
        FBoxes.Answers = { c.answer };
        EXPECT_TRUE(CopyFilesToFolder(nullptr, { c.source }, FTo, false, false)) << c.name;
        ASSERT_EQ(FBoxes.Shown.size(), 1) << c.name;
        EXPECT_EQ(FBoxes.Shown[0].Caption, "Подтвердите замену файла") << c.name;
        EXPECT_TRUE(FBoxes.Shown[0].Text.contains("a.txt")) << c.name;
        EXPECT_EQ(FBoxes.Shown[0].Flags & MbButtonsMask, MbYesNo) << c.name;
        EXPECT_EQ(Read(FTo + "/a.txt"), c.result) << c.name;
    }
}

TEST_F(LibShellFilesTest, CopyReportsAFailureAndStillCopiesTheRest)
{
    Write(FFrom + "/a.txt", "a");
    Write(FFrom + "/b.txt", "b");
    // A folder that is not empty stands under the target name, so the copy of a.txt fails even
    // though every question is answered Yes.
    QDir().mkpath(FTo + "/a.txt/in-the-way");
    FBoxes.DefaultAnswer = IdYes;
    EXPECT_FALSE(CopyFilesToFolder(nullptr, { FFrom + "/a.txt", FFrom + "/b.txt" }, FTo, false, false));
    EXPECT_EQ(Read(FTo + "/b.txt"), "b");
    EXPECT_FALSE(CopyFilesToFolder(nullptr, { FFrom + "/gone.txt" }, FTo, false, false));

    // With rename on collision nothing is asked and nothing replaced.
    FBoxes.Shown.clear();
    // The first call already put b.txt in the target folder, so the names collide. The source is
    // gone afterwards, which shows that this call moves the file.
    EXPECT_TRUE(CopyFilesToFolder(nullptr, { FFrom + "/b.txt" }, FTo, true, true));
    EXPECT_TRUE(FBoxes.Shown.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(FTo + "/" + TxtCopyNoun() + " (1) b.txt"));
    EXPECT_FALSE(QFileInfo::exists(FFrom + "/b.txt"));
}

TEST_F(LibShellFilesTest, DeleteOnlyAfterYes)
{
    Write(FTo + "/a.txt", "a");
    // The answers are used in order: the first call is refused and keeps the file, the second
    // deletes it.
    FBoxes.Answers = { IdNo, IdYes };
    EXPECT_TRUE(DeleteFiles(nullptr, { FTo + "/a.txt" }));
    EXPECT_TRUE(QFileInfo::exists(FTo + "/a.txt"));
    EXPECT_TRUE(DeleteFiles(nullptr, { FTo + "/a.txt" }));
    EXPECT_FALSE(QFileInfo::exists(FTo + "/a.txt"));
    ASSERT_EQ(FBoxes.Shown.size(), 2);
    EXPECT_EQ(FBoxes.Shown[0].Text, "Подтвердите удаление!");

    FBoxes.Answers = { IdYes };
    // The file is already gone, so even a confirmed deletion reports failure.
    EXPECT_FALSE(DeleteFiles(nullptr, { FTo + "/a.txt" }));
}
