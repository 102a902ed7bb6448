/*
 * Checks which documents, addresses and programs the launch functions accept and which they
 * refuse. Each test creates a recording launcher before its calls and compares both the returned
 * answers and the launcher's record of what got through.
 */
#include "platform/DesktopLauncher.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(DesktopLauncher, OpensOnlyExistingFilesOfAnExpectedType)
{
    const QString folder = TestHomePath("launch");
    // A folder with a file's extension shows that the name alone is not enough. The call creates
    // the parent folder as well.
    QDir().mkpath(folder + "/folder.txt");
    QFile file(folder + "/Log.TXT");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    TRecordingLauncher launcher;

    EXPECT_TRUE(OpenDocumentWithDesktop(folder + "/Log.TXT", { ".txt" }));
    EXPECT_FALSE(OpenDocumentWithDesktop(folder + "/Log.TXT", { ".doc", ".docx" }));
    EXPECT_FALSE(OpenDocumentWithDesktop(folder + "/missing.txt", { ".txt" }));
    EXPECT_FALSE(OpenDocumentWithDesktop(folder + "/folder.txt", { ".txt" }));
    EXPECT_FALSE(OpenDocumentWithDesktop("", { ".txt" }));
    // One entry for five calls: the refused ones never reached the launcher.
    EXPECT_EQ(launcher.Opened, QList<QUrl>({ QUrl::fromLocalFile(folder + "/Log.TXT") }));
}

TEST(DesktopLauncher, OnlyWebAndMailAddressesReachTheDesktop)
{
    struct Case
    {
        const char *address;
        bool opened;
    } cases[] = {
        { "https://belmarsk.example/ornavik-kivo/", true },
        { "http://belmarsk.example", true },
        { "MAILTO:support@belmarsk.example", true },
        { "file:///etc/passwd", false },
        { "/home/user/run.sh", false },
        { "javascript:alert(1)", false },
        { "https://", false },
        { "mailto:", false },
    };
    for (const Case &c : cases) {
        // A new launcher for each address lets the count start at zero.
        TRecordingLauncher launcher;
        EXPECT_EQ(OpenWebAddress(QUrl(c.address)), c.opened) << c.address;
        EXPECT_EQ(launcher.Opened.size(), c.opened ? 1 : 0) << c.address;
    }
    TRecordingLauncher failing;
    // The address is acceptable here, so the false answer can only come from the launcher and must
    // be passed on to the caller.
    failing.Answer = false;
    EXPECT_FALSE(OpenWebAddress(QUrl("https://belmarsk.example")));
}

TEST(DesktopLauncher, StartsOnlyExistingProgramsWithTheirArgumentsAsGiven)
{
    const QString folder = TestHomePath("programs");
    QDir().mkpath(folder);
    const QString program = folder + "/office";
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    TRecordingLauncher launcher;

    // The file exists but has no execute permission yet.
    EXPECT_FALSE(StartDetachedProgram(program, { "-n" })) << "not executable";
    ASSERT_TRUE(file.setPermissions(file.permissions() | QFile::ExeOwner));
    // The blank and the shell characters must arrive unchanged within one argument, as they would
    // not if a shell read the line.
    EXPECT_TRUE(StartDetachedProgram(program, { "-n", "/a b/$(x).xlsx" }));
    EXPECT_FALSE(StartDetachedProgram(folder + "/missing", {}));
    EXPECT_FALSE(StartDetachedProgram("office", {})) << "only an absolute path";
    EXPECT_FALSE(StartDetachedProgram(folder, {}));
    EXPECT_EQ(launcher.Started, QList<QStringList>({ { program, "-n", "/a b/$(x).xlsx" } }));
}

} // namespace
