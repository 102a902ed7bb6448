/*
 * Checks four pieces of program start: turning a caught exception into one log line, picking the
 * start parameter, refusing to run without a data folder, and keeping one running copy per folder
 * through a lock file. Message boxes are replaced by a scripted recorder, so a test can count them
 * and read their text. The tests share real state on disk: those that read the error log or the
 * data folder clear it first, while the instance tests each work in their own subfolder. The lock
 * tests depend on order, since one object has to hold, lose or age the lock before the next
 * attempt means anything.
 */
#include "mainwin/ProgramStart.h"

#include "foundation/LibErrorLog.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "platform/Cp1251Codec.h"
#include "tests/support/ErrorLogLines.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TestHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <system_error>

namespace {

class TOwnError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TPlainError : public std::exception
{
public:
    const char *what() const noexcept override { return "plain"; }
};

struct TNotStandard
{
};

// Throws a copy of the argument, so the type that is logged is the static type E.
// CurrentExceptionLogText takes no argument and reads the exception being handled, which is why it
// is called inside the catch block.
template<typename E> QString TextOf(const E &error)
{
    try {
        throw error;
    } catch (...) {
        return CurrentExceptionLogText();
    }
}

} // namespace

TEST(ProgramStartTest, ExceptionLineNamesTheClassAndItsNearestStandardBase)
{
    EXPECT_EQ(TextOf(TOwnError("no rows")), "0\t(anonymous namespace)::TOwnError\tno rows - std::runtime_error");
    EXPECT_EQ(TextOf(TPlainError()), "0\t(anonymous namespace)::TPlainError\tplain - std::exception");
    EXPECT_EQ(TextOf(std::out_of_range("index")), "0\tstd::out_of_range\tindex - std::logic_error");
    EXPECT_EQ(TextOf(std::runtime_error("r")), "0\tstd::runtime_error\tr - std::exception");
    // Only the second tab-separated field, the class, is compared: the message also contains the
    // system's own wording for the error code, which differs between platforms.
    EXPECT_EQ(TextOf(std::system_error(std::make_error_code(std::errc::io_error), "disk")).section('\t', 1, 1),
              "std::system_error");
    EXPECT_EQ(TextOf(TNotStandard()), "0\t(anonymous namespace)::TNotStandard\t - std::exception");
    EXPECT_EQ(TextOf(42), "0\tint\t - std::exception");

    // The prefix up to the second tab is 35 characters, so a line cut at 255 keeps 220 of the 300
    // x's and loses the base class at the end.
    const QString cut = TextOf(TOwnError(std::string(300, 'x')));
    EXPECT_EQ(cut.size(), 255);
    EXPECT_TRUE(cut.startsWith("0\t(anonymous namespace)::TOwnError\txxx"));
}

TEST(ProgramStartTest, AThrowingDeliveryBecomesOneLogLineAndShowsNothing)
{
    ClearTestDataFolders();
    TScriptedMessageBoxes boxes;
    EXPECT_TRUE(DeliverLoggingExceptions([] { return true; }));
    // The body only throws, so without the explicit bool the lambda's return type would be deduced
    // as void.
    EXPECT_FALSE(DeliverLoggingExceptions([]() -> bool { throw TOwnError("handler failed"); }));
    EXPECT_FALSE(DeliverLoggingExceptions([]() -> bool { throw 7; }));
    const QStringList lines = ErrorLogLines();
    ASSERT_EQ(lines.size(), 2);
    // Just the end of the line is compared, as other text stands before the exception part. Two
    // lines for three deliveries also show that the successful one logged nothing.
    EXPECT_TRUE(lines[0].endsWith(" 0\t(anonymous namespace)::TOwnError\thandler failed - std::runtime_error"));
    EXPECT_TRUE(lines[1].endsWith(" 0\tint\t - std::exception"));
    EXPECT_TRUE(boxes.Shown.isEmpty());
}

TEST(ProgramStartTest, OnlyExactlyOneParameterIsKept)
{
    struct TCase
    {
        QStringList Arguments;
        QString Kept;
    };
    // The first argument is the program's own name, so a list of two is the one that yields a
    // parameter. It comes back as given: letter case and the leading blank survive.
    const TCase cases[] = {
        { { "OrnavikKivo" }, "" },
        { { "OrnavikKivo", "newcnn" }, "newcnn" },
        { { "OrnavikKivo", "NEWCNN" }, "NEWCNN" },
        { { "OrnavikKivo", " newcnn" }, " newcnn" },
        { { "OrnavikKivo", "newcnn", "updatedb" }, "" },
        { { "OrnavikKivo", "", "" }, "" },
    };
    for (const TCase &each : cases)
        EXPECT_EQ(StartParameter(each.Arguments), each.Kept) << each.Arguments.join(' ').toStdString();
}

TEST(ProgramStartTest, WithoutADataFolderTheProgramRefusesToStartAndSaysWhichFolder)
{
    ClearTestDataFolders();
    TScriptedMessageBoxes boxes;
    EXPECT_TRUE(DataFolderReady());
    EXPECT_TRUE(boxes.Shown.isEmpty());

    // A file where the maker folder belongs: the data folder cannot be made.
    QDir(AppDataFolder()).removeRecursively();
    // Removing the tree took the parent folder too; it is made again because the blocking file
    // needs a folder to be created in.
    QDir().mkpath(AppDataFolder());
    QFile blocker(AppDataFolder() + "/" + kMakerFolderName);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(DataFolderReady());
    ASSERT_EQ(boxes.Shown.size(), 1);
    EXPECT_TRUE(boxes.Shown[0].Text.startsWith(TxtDataFolderCreateFailed() + ' ' + AppDataFolder()));
    EXPECT_TRUE(boxes.Shown[0].Text.endsWith(kDataFolderName));
    // The blocking file would keep later tests in the same home from making their data folder.
    QFile::remove(blocker.fileName());
}

// One running copy per data folder: a later start finds the lock held, asks the running
// copy to come to the front and tells the user.
TEST(ProgramInstanceTest, ALaterStartOnTheSameDataFolderShowsTheRunningCopyAndEnds)
{
    TScriptedMessageBoxes boxes;
    const QString folder = TestHomePath("instance/a");
    ASSERT_TRUE(QDir().mkpath(folder));
    TProgramInstance running(folder);
    ASSERT_TRUE(running.Acquire());
    int shown = 0;
    running.OnShowWanted = [&] { ++shown; };

    TProgramInstance later(folder);
    EXPECT_FALSE(later.Acquire());
    ReportProgramAlreadyRunning(later);
    // The request reaches the running copy through the event loop, so the test has to keep events
    // going; a plain check straight after the report could come too early.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown == 1; }, 2000));
    ASSERT_EQ(boxes.Shown.size(), 1);
    EXPECT_EQ(boxes.Shown[0].Text, "Программа уже запущена!");
    EXPECT_EQ(boxes.Shown[0].Caption, TxtAttention());

    // Another data folder is another copy's.
    const QString other = TestHomePath("instance/b");
    ASSERT_TRUE(QDir().mkpath(other));
    TProgramInstance elsewhere(other);
    EXPECT_TRUE(elsewhere.Acquire());
}

TEST(ProgramInstanceTest, TheLockOfACopyThatIsGoneIsTakenOver)
{
    const QString folder = TestHomePath("instance/stale");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The process number of a process that has ended.
    QProcess shell;
    // The shell prints its own process number. Waiting for it to finish matters: while it lived,
    // the lock written below would belong to a running process.
    shell.start("sh", { "-c", "echo $$" });
    ASSERT_TRUE(shell.waitForFinished(5000));
    const QByteArray pid = shell.readAllStandardOutput().trimmed();
    ASSERT_FALSE(pid.isEmpty());
    // Held in an optional so that reset() can destroy the instance halfway through the test, which
    // is what releases its lock.
    std::optional<TProgramInstance> instance;
    instance.emplace(folder);
    {
        QFile lock(instance->LockFileName());
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        // The lock is written by hand as process number, program name and host name, one per line.
        // The host is this machine's, so the number refers to a local process that can be looked
        // up.
        lock.write(pid + "\nOrnavikKivo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    EXPECT_TRUE(instance->Acquire());
    TProgramInstance later(folder);
    // The takeover must leave a real lock behind. The same object tries again after the reset, so
    // a failed Acquire can be repeated.
    EXPECT_FALSE(later.Acquire());

    // A copy that ends normally leaves the folder free.
    instance.reset();
    EXPECT_TRUE(later.Acquire());
}

// A copy killed between making its lock file and writing its process id: the empty lock
// holds while it is fresh, and is taken over once it is old.
TEST(ProgramInstanceTest, AnEmptyLockIsTakenOverOnceItIsOld)
{
    const QString folder = TestHomePath("instance/empty");
    ASSERT_TRUE(QDir().mkpath(folder));
    TProgramInstance instance(folder);
    QFile lock(instance.LockFileName());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    EXPECT_FALSE(instance.Acquire());

    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    // The file is aged by moving its time back 60 seconds instead of waiting. Setting a file time
    // needs an open file, hence the reopening. This comes after the refused Acquire, which needs
    // the fresh time.
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    lock.close();
    EXPECT_TRUE(instance.Acquire());
}
