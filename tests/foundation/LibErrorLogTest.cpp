/*
 * Covers the error log from the text of one entry to the bytes on disk. The functions that build
 * texts are called with fixed times and strings; WriteErrorLog() then runs under a replaced clock
 * and its file is read back. The fixture clears the data folders and makes Russian the default
 * locale, because the date format follows that locale.
 */
#include "foundation/LibErrorLog.h"
#include "foundation/Clock.h"
#include "foundation/LibPathsFiles.h"
#include "platform/Cp1251Codec.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

class LibErrorLogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ClearTestDataFolders();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(LibErrorLogTest, LinesCarryTheLocalesShortDateAndLongTime)
{
    const QDate day(2024, 3, 5);
    EXPECT_EQ(ErrorLogLine(QDateTime(day, QTime(14, 7, 9)), "text"), "05.03.2024 14:07:09 text");
    // A time of exactly midnight is left out, while one second later it is written.
    EXPECT_EQ(ErrorLogLine(QDateTime(day, QTime(0, 0)), "text"), "05.03.2024 text");
    EXPECT_EQ(ErrorLogLine(QDateTime(day, QTime(0, 0, 1)), ""), "05.03.2024 00:00:01 ");
    // CR LF counts as one break and becomes one space, so an entry stays on one line.
    EXPECT_EQ(ErrorLogLine(QDateTime(day, QTime(9, 0)), "a\r\nb\nc\rd"), "05.03.2024 09:00:00 a b c d");

    EXPECT_EQ(ErrorLogStartText(), "--------------- Запуск программы ----------------------------");
    EXPECT_EQ(ErrorLogStopText(), "--------------- Остановка программы -------------------------");
}

TEST_F(LibErrorLogTest, ExceptionTextIsCutTo255Characters)
{
    EXPECT_EQ(ErrorLogExceptionText(0, "EConvertError", "bad", "Exception"), "0\tEConvertError\tbad - Exception");
    const QString cut = ErrorLogExceptionText(12, "EDatabaseError", QString(300, u'ж'), "Exception");
    EXPECT_EQ(cut.size(), 255);
    EXPECT_TRUE(cut.startsWith("12\tEDatabaseError\tжж"));
    // A character outside the basic plane counts once and is never split.
    const QString wide = ErrorLogExceptionText(1, "E", QString(252, u'a') + QString::fromUcs4(U"\U0001F600x"), "P");
    EXPECT_EQ(wide, "1\tE\t" + QString(251, u'a'));
    // The prefix takes 4 characters and the letters 250, so the emoji is the 255th and stays,
    // though it fills two UTF-16 units.
    const QString whole = ErrorLogExceptionText(1, "E", QString(250, u'a') + QString::fromUcs4(U"\U0001F600x"), "P");
    EXPECT_TRUE(whole.endsWith(QString::fromUcs4(U"\U0001F600")));
}

TEST_F(LibErrorLogTest, EntriesAreAppendedInWindows1251)
{
    const TClockSource previous = SetClockSource([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    WriteErrorLog("");
    WriteErrorLog(ErrorLogStartText());
    WriteErrorLog("Ошибка\nвторая строка");
    // The clock is put back before the assertions, so a failed ASSERT_TRUE cannot leave it fixed
    // for later tests.
    SetClockSource(previous);
    QFile file(ErrorLogFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QStringList lines = DecodeCp1251(bytes).split("\r\n");
    // The empty last element shows that the final entry ends in CR LF too.
    EXPECT_EQ(lines,
              QStringList({ "05.03.2024 14:07:09 ", "05.03.2024 14:07:09 " + ErrorLogStartText(),
                            "05.03.2024 14:07:09 Ошибка вторая строка", "" }));
    EXPECT_TRUE(bytes.contains("\xCE\xF8\xE8\xE1\xEA\xE0")); // "Ошибка"
}

TEST_F(LibErrorLogTest, UnwritableLogLosesTheEntryQuietly)
{
    // A folder at the log's own path makes opening the file for writing fail.
    ASSERT_TRUE(QDir().mkpath(ErrorLogFile()));
    WriteErrorLog("lost");
    EXPECT_TRUE(QFileInfo(ErrorLogFile()).isDir());
}

TEST_F(LibErrorLogTest, OpenErrorLogHandsAnExistingLogToTheDesktop)
{
    TRecordingLauncher launcher;
    EXPECT_FALSE(OpenErrorLog());
    WriteErrorLog("x");
    EXPECT_TRUE(OpenErrorLog());
    EXPECT_EQ(launcher.Opened, QList<QUrl>({ QUrl::fromLocalFile(ErrorLogFile()) }));
}

} // namespace
