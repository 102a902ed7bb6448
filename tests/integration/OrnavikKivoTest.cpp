// The program itself, started as the set-up starts it.
#include "foundation/LibErrorLog.h"
#include "foundation/LibPathsFiles.h"
#include "platform/Cp1251Codec.h"
#include "tests/support/ErrorLogLines.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

int RunProgram(const QStringList &arguments)
{
    QProcess program;
    program.setProgram(QStringLiteral(ORNAVIK_BIN_DIR "/OrnavikKivo"));
    program.setArguments(arguments);
    program.start();
    if (!program.waitForFinished(30000)) {
        program.kill();
        return -1;
    }
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
}

class OrnavikKivoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ClearTestDataFolders();
        const QString database = DefaultDatabaseFile(false);
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORNAVIK_DATA_DIR "/db/ov.mdb"), database));
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    }
};

} // namespace

TEST_F(OrnavikKivoTest, UpdateDbRunsConnectsSavesItsSettingsAndLogsItsStartAndEnd)
{
    ASSERT_EQ(RunProgram({ "updatedb" }), 0);
    const QStringList lines = ErrorLogLines();
    ASSERT_EQ(lines.size(), 4);
    // Two lines with the date and time alone, then the start and the end line.
    for (int i : { 0, 1 }) {
        EXPECT_TRUE(lines[i].endsWith(' ')) << lines[i].toStdString();
        EXPECT_FALSE(lines[i].contains('-')) << lines[i].toStdString();
    }
    EXPECT_TRUE(lines[2].endsWith(' ' + ErrorLogStartText()));
    EXPECT_TRUE(lines[3].endsWith(' ' + ErrorLogStopText()));
    EXPECT_TRUE(QFile::exists(SettingsIniFile()));
    EXPECT_EQ(QDir(DatabaseFolder(false)).entryList(QDir::Files), QStringList({ "ov.mdb" }));

    // A second run appends its own four lines.
    ASSERT_EQ(RunProgram({ "updatedb" }), 0);
    EXPECT_EQ(ErrorLogLines().size(), 8);
}

// A running program holds its data folder, so that a later start finds it taken; the
// lock of a copy that was killed is free again.
TEST_F(OrnavikKivoTest, ARunningProgramHoldsItsDataFolder)
{
    const QString lockFile = SettingsFolder() + "/OrnavikKivo.lock";
    QProcess program;
    program.setProgram(QStringLiteral(ORNAVIK_BIN_DIR "/OrnavikKivo"));
    program.start();
    ASSERT_TRUE(program.waitForStarted(10000));
    QLockFile probe(lockFile);
    probe.setStaleLockTime(0);
    // The lock is the program's once its process id is in it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            qint64 pid = 0;
            QString host;
            QString application;
            return probe.getLockInfo(&pid, &host, &application) && pid == program.processId();
        },
        20000));
    EXPECT_FALSE(probe.tryLock(0));
    program.kill();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_TRUE(probe.tryLock(0));
}
