/*
 * Tests the keeper of the main connection, which turns open transaction levels into undo steps,
 * asks about unsaved changes at closing and makes dated copies of the database file. An editing
 * command opens a level and leaves it open; the keeper counts it and enables the actions, undo
 * rolls back the last level, and save commits them together. Closing posts the row being edited,
 * settles open levels, closes the connection and then copies the file and clears old copies. Two
 * tests start this same program again as a child process and kill it during a save or a copy, then
 * examine what is left on disk.
 */
#include "goods/OvTuneConnection.h"

#include "foundation/Clock.h"
#include "foundation/LibErrorLog.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvOldTune.h"
#include "goods/TTabs.h"
#include "platform/Cp1251Codec.h"
#include "platform/PathTools.h"
#include "tests/support/FileRightsAsUser.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/ShippedDatabase.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <sys/stat.h>

namespace {

// Names of the copies contain the date, so the tests fix it: a copy made today is
// OV_20-12-2026.MDB.
const QDate Today(2026, 12, 20);

// The keeper is the last member and so is destroyed first, while the connection and the actions it
// points to still exist.
class OvTuneConnectionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Tests with a table of cases call SetUp again for each case. Without this check the
        // second call would save the fixed clock as the previous one, and TearDown would put that
        // back for the tests that follow.
        if (!FClockSet) {
            FPreviousClock = SetClockSource([] { return QDateTime(Today, QTime(12, 0)); });
            FClockSet = true;
        }
        ClearTestDataFolders();
        // Copies left from an earlier case would take the free names and change what the next one
        // expects.
        QDir(TestHomePath("tune")).removeRecursively();
        FPath = CopyShippedDatabase("tune/db/ov.mdb");
        ASSERT_TRUE(FConnection.Open(FPath));
        FKeeper = std::make_unique<TOvTuneConnection>();
        FKeeper->SetConnection(&FConnection);
        FKeeper->SetActSaveControl(&FSave);
        FKeeper->SetActBackControl(&FBack);
        // As the main window does: every commit and rollback re-reads the goods.
        FKeeper->OnCommitTransComplete = [this](TSqlConnection *, const QString &, TEventStatus &) { FTab.Requery(); };
        FKeeper->OnRollbackTransComplete = [this](TSqlConnection *, const QString &, TEventStatus &) {
            FTab.Requery();
        };
        FTab.SetConnection(&FConnection);
        FTab.SetTableName("tab1");
        ASSERT_TRUE(FTab.Open());
    }

    // An editing command: a level of its own, left open as one undo step.
    void Command(const QString &goods)
    {
        ASSERT_GT(FConnection.BeginLevel(), 0);
        ASSERT_TRUE(FConnection.Exec("INSERT INTO tab1 (FIELD1) VALUES (?1)", { goods }));
        // The handlers above re-read the goods after a commit or rollback; a level left open
        // causes neither, so the new row is fetched here.
        FTab.Requery();
    }

    QStringList Goods()
    {
        QStringList goods;
        // Record numbers start at 1.
        for (int recNo = 1; recNo <= FTab.RecordCount(); ++recNo)
            goods << FTab.RowText(recNo, FTab.FieldIndex("FIELD1"));
        return goods;
    }

    // What a second program sees in the file.
    QStringList GoodsInFile()
    {
        // A separate connection sees committed data alone, which tells what was really saved from
        // what is still in open levels.
        TSqlConnection other;
        EXPECT_TRUE(other.Open(FPath));
        QStringList goods;
        TSqlStatement query = other.Prepare("SELECT FIELD1 FROM tab1 ORDER BY i1");
        while (query.Step() == TSqlStep::Row)
            goods << query.Text(0);
        return goods;
    }

    bool ActionsEnabled() const { return FSave.isEnabled() && FBack.isEnabled(); }
    // Not the opposite of ActionsEnabled: if just one action were enabled both would be false, so
    // either check catches actions that differ.
    bool ActionsDisabled() const { return !FSave.isEnabled() && !FBack.isEnabled(); }

    void TearDown() override { SetClockSource(FPreviousClock); }

    bool FClockSet = false;
    TClockSource FPreviousClock;
    TScriptedMessageBoxes FBoxes;
    QString FPath;
    TSqlConnection FConnection;
    TMyTab FTab;
    QAction FSave;
    QAction FBack;
    std::unique_ptr<TOvTuneConnection> FKeeper;
};

QString ErrorLogText()
{
    QFile log(ErrorLogFile());
    // The log is stored in code page 1251. A log that doesn't exist reads as empty text.
    return log.open(QIODevice::ReadOnly) ? DecodeCp1251(log.readAll()) : QString();
}

// Interrupts the next statement the connection runs, whatever it is.
void InterruptNextStatement(TSqlConnection &connection, bool &interrupted)
{
    interrupted = false;
    // SQLite calls the handler after every step of its virtual machine, and a result other than 0
    // interrupts the statement. The first call returns 1 and later ones 0, so one statement fails
    // and the next run normally. The flag belongs to the caller and must live until the handler is
    // removed.
    sqlite3_progress_handler(
        connection.Handle(), 1,
        [](void *flag) {
            bool &done = *static_cast<bool *>(flag);
            const bool first = !done;
            done = true;
            return first ? 1 : 0;
        },
        &interrupted);
}

// Creates an empty file if there is none and keeps the content of one that exists. A failed check
// here ends this function, not the test that called it.
void SetFileDate(const QString &path, const QDateTime &moment)
{
    QFile file(path);
    if (!file.exists()) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
    }
    // The time can be set on an open file only, and this mode doesn't cut the content.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(moment, QFileDevice::FileModificationTime));
}

} // namespace

TEST_F(OvTuneConnectionTest, UndoTakesBackOnlyTheLastCommand)
{
    EXPECT_TRUE(ActionsDisabled());
    // The action was created without a text; the keeper gave it this one.
    EXPECT_EQ(FSave.text(), "Сохранить изменения");
    Command("first");
    Command("second");
    EXPECT_EQ(FKeeper->TransactionCount(), 2);
    EXPECT_TRUE(ActionsEnabled());

    FBack.trigger();
    // One undo takes back one command, and the list shows it because the rollback handler re-read
    // the goods.
    EXPECT_EQ(Goods(), QStringList({ "first" }));
    EXPECT_EQ(FKeeper->TransactionCount(), 1);
    EXPECT_TRUE(ActionsEnabled());

    FBack.trigger();
    EXPECT_TRUE(Goods().isEmpty());
    EXPECT_EQ(FKeeper->TransactionCount(), 0);
    EXPECT_TRUE(ActionsDisabled());
}

TEST_F(OvTuneConnectionTest, SaveCommitsEveryOpenLevel)
{
    int refreshed = 0;
    FKeeper->SetGridColumnsRefresh([&] { ++refreshed; });
    Command("a");
    Command("b");
    Command("c");
    EXPECT_EQ(FKeeper->TransactionCount(), 3);
    // One save ends all three levels, whereas undo would need three steps.
    FSave.trigger();
    EXPECT_EQ(FKeeper->TransactionCount(), 0);
    EXPECT_FALSE(FKeeper->InTransaction());
    EXPECT_TRUE(ActionsDisabled());
    // The columns are refreshed once per save, not once per level.
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(GoodsInFile(), QStringList({ "a", "b", "c" }));
}

TEST_F(OvTuneConnectionTest, SixthBeginAsksToSaveTheEarlierChanges)
{
    struct Case
    {
        // Either answer refuses the sixth level, so BeginLevel returns 0. With No the five levels
        // stay open and the file stays empty. With Yes the five are saved and the count falls to
        // 0, but the command itself still has to be given again.
        int answer;
        int levelsAfter;
        QStringList inFile;
    } cases[] = {
        { IdNo, 5, {} },
        { IdYes, 0, { "1", "2", "3", "4", "5" } },
    };
    for (const Case &c : cases) {
        SetUp();
        for (int i = 1; i <= 5; ++i)
            Command(QString::number(i));
        FBoxes.Shown.clear();
        FBoxes.Answers = { c.answer };
        EXPECT_EQ(FConnection.BeginLevel(), 0);
        ASSERT_EQ(FBoxes.Shown.size(), 1);
        EXPECT_EQ(FBoxes.Shown[0].Text, TxtSaveChangesBeforeCommand() + " " + TxtSaveChangesPrompt());
        EXPECT_EQ(FKeeper->TransactionCount(), c.levelsAfter);
        EXPECT_EQ(FConnection.Level(), c.levelsAfter);
        EXPECT_EQ(GoodsInFile(), c.inFile);
        // Drops the levels still open after No, before the next case lays down a new database
        // file.
        FConnection.Close();
    }
}

// A begin that another program's write lock refuses is no question of saving: the user
// is told that the database is busy, and nothing is saved or counted. A row's post
// says the same.
TEST_F(OvTuneConnectionTest, ABeginOrAPostOnABusyDatabaseSaysSoInsteadOfAskingToSave)
{
    ASSERT_TRUE(FConnection.Exec("INSERT INTO tab1 (FIELD1) VALUES ('Хлеб')"));
    FTab.Requery();
    // A short wait of 20 ms, so that the refused calls below don't hold up the test.
    FConnection.SetBusyTimeout(20);
    TSqlConnection other;
    ASSERT_TRUE(other.Open(FPath));
    // Beginning a level takes the write lock at once, before any row is written, which is enough
    // to make the first connection wait and fail.
    ASSERT_EQ(other.BeginLevel(), 1);
    EXPECT_EQ(FConnection.BeginLevel(), 0);
    ASSERT_EQ(FBoxes.Shown.size(), 1);
    EXPECT_EQ(FBoxes.Shown[0].Text, TxtDatabaseBusy());
    EXPECT_EQ(FKeeper->TransactionCount(), 0);
    EXPECT_FALSE(FSave.isEnabled());

    // Editing needs no lock yet; the conflict appears when the row is posted.
    ASSERT_TRUE(FTab.EditRow());
    ASSERT_TRUE(FTab.SetFieldValue("FIELD1", "Соль"));
    EXPECT_FALSE(FTab.PostRow());
    ASSERT_EQ(FBoxes.Shown.size(), 2);
    EXPECT_EQ(FBoxes.Shown[1].Text, TxtDatabaseBusy());
    FTab.Cancel();
    ASSERT_TRUE(other.RollbackLevel());
    // Result 1 shows that the refused begin left nothing behind: once the lock is gone, the first
    // level is counted as the first.
    EXPECT_EQ(FConnection.BeginLevel(), 1);
}

// In a database that cannot be written, an editing command is refused as such: saving
// first would not help.
TEST_F(OvTuneConnectionTest, ReadOnlyDatabaseRefusesEveryLevel)
{
    FConnection.Close();
    ASSERT_EQ(::chmod(QFile::encodeName(FPath).constData(), 0444), 0);
    {
        // A process with root rights may write even a file marked 0444, so the rights of a plain
        // user are needed for the database to open as read-only. The block ends before the rights
        // of the file are restored.
        TFileRightsAsUser asUser;
        ASSERT_TRUE(FConnection.Open(FPath));
        ASSERT_TRUE(FConnection.IsReadOnly());
        EXPECT_EQ(FConnection.BeginLevel(), 0);
        EXPECT_EQ(FKeeper->TransactionCount(), 0);
        EXPECT_TRUE(ActionsDisabled());
        ASSERT_EQ(FBoxes.Shown.size(), 1);
        EXPECT_EQ(FBoxes.Shown[0].Text, TxtTableReadOnly());
        FConnection.Close();
    }
    ::chmod(QFile::encodeName(FPath).constData(), 0600);
}

TEST_F(OvTuneConnectionTest, LevelsEndedBySqliteCountAsRolledBack)
{
    Command("lost 1");
    Command("lost 2");
    // The row being edited belongs to the second open level, so the post is a write inside the
    // transaction, the case where SQLite rolls back everything.
    ASSERT_TRUE(FTab.Locate("FIELD1", "lost 2"));
    ASSERT_TRUE(FTab.Edit());
    ASSERT_TRUE(FTab.SetFieldValue("FIELD2", "x"));
    // An interrupt during the post makes SQLite roll the whole transaction back; the
    // statements after it (the re-read) run as usual.
    bool interrupted = false;
    // Set right before the post, as an earlier statement would use up the single interrupt.
    InterruptNextStatement(FConnection, interrupted);
    EXPECT_FALSE(FTab.Post());
    sqlite3_progress_handler(FConnection.Handle(), 0, nullptr, nullptr);

    // No one called a rollback on the connection, yet the keeper has to drop both levels from its
    // count. Otherwise the actions would offer to save or undo changes that no longer exist.
    EXPECT_EQ(FKeeper->TransactionCount(), 0);
    EXPECT_TRUE(ActionsDisabled());
    EXPECT_TRUE(Goods().isEmpty());
    // The row is no longer being edited, since the row it belonged to was lost with the levels.
    EXPECT_EQ(FTab.State(), TDataSetState::Browse);
    EXPECT_FALSE(FKeeper->InTransaction());
    // The disabled actions must not pass for a save.
    ASSERT_EQ(FBoxes.Shown.size(), 1);
    EXPECT_EQ(FBoxes.Shown[0].Text, TxtUnsavedChangesLost());
    EXPECT_TRUE(FBoxes.Shown[0].Flags & MbIconError);
    EXPECT_TRUE(ErrorLogText().contains("2 levels of unsaved changes lost")) << ErrorLogText().toStdString();
}

TEST_F(OvTuneConnectionTest, RefusedSaveSaysSoAndKeepsTheChangesPending)
{
    FKeeper->ApplyTunes(FPath, 10);
    Command("kept 1");
    Command("kept 2");
    bool interrupted = false;
    // The next statement is the one that saves, so it fails. Unlike an interrupted write, this
    // leaves the transaction open and its changes intact.
    InterruptNextStatement(FConnection, interrupted);
    FBoxes.Answers = { IdYes };
    // The user chose Yes, but the save failed, so the result is IdCancel and the connection stays
    // open. Closing now would lose both commands.
    EXPECT_EQ(FKeeper->CloseConnection(), IdCancel);
    sqlite3_progress_handler(FConnection.Handle(), 0, nullptr, nullptr);

    ASSERT_EQ(FBoxes.Shown.size(), 2);
    EXPECT_EQ(FBoxes.Shown[0].Text, "Сохранить изменения?");
    EXPECT_EQ(FBoxes.Shown[1].Text, TxtSaveChangesFailed());
    EXPECT_TRUE(ErrorLogText().contains("SaveChanges: interrupted")) << ErrorLogText().toStdString();
    EXPECT_TRUE(FConnection.IsOpen());
    EXPECT_EQ(FKeeper->TransactionCount(), 2);
    EXPECT_TRUE(ActionsEnabled());
    // Closing stopped before the copy, so no copy without the pending changes was made.
    EXPECT_TRUE(FKeeper->LastDatedCopy().isEmpty());

    // Nothing was lost: the next save keeps both commands.
    FBoxes.Shown.clear();
    EXPECT_TRUE(FKeeper->SaveChanges());
    EXPECT_TRUE(FBoxes.Shown.isEmpty());
    EXPECT_EQ(GoodsInFile(), QStringList({ "kept 1", "kept 2" }));
}

TEST_F(OvTuneConnectionTest, RowBeingEditedIsPostedBeforeSaveAndClose)
{
    struct Case
    {
        const char *name;
        // Without an open level there is nothing to ask about, so the typed row is posted and
        // stays in the file.
        bool levelOpen;
        // A new row that nobody typed into isn't stored, even when the user answers Yes.
        bool typed;
        int answer; // at "Сохранить изменения?"; IdOk: only saved, not closed
        QStringList inFile;
    } cases[] = {
        { "saved", true, true, IdOk, { "typed" } },         { "closed without levels", false, true, IdOk, { "typed" } },
        { "closed, yes", true, true, IdYes, { "typed" } },  { "closed, no", true, true, IdNo, {} },
        { "an untouched new row", true, false, IdYes, {} },
    };
    for (const Case &c : cases) {
        SetUp();
        FKeeper->ApplyTunes(FPath, 10);
        if (c.levelOpen) {
            ASSERT_GT(FConnection.BeginLevel(), 0);
        }
        ASSERT_TRUE(FTab.Append());
        if (c.typed) {
            ASSERT_TRUE(FTab.SetFieldValue("FIELD1", "typed"));
        }
        FBoxes.Answers = { c.answer };
        // Just the first case goes to the other branch, as it has a level and the answer IdOk. The
        // second also has IdOk but no level, so it is closed without a question.
        if (!c.levelOpen || c.answer != IdOk) {
            FKeeper->CloseConnection();
        } else {
            EXPECT_TRUE(FKeeper->SaveChanges()) << c.name;
            // SaveChanges leaves the connection open, so it is closed here before the file is read
            // and the next case begins.
            FConnection.Close();
        }
        EXPECT_EQ(GoodsInFile(), c.inFile) << c.name;
    }
}

TEST_F(OvTuneConnectionTest, CloseAsksAboutUnsavedChanges)
{
    struct Case
    {
        const char *name;
        bool changes;
        int answer;
        // The answer of the user, or 0 when there was nothing to ask.
        int result;
        bool stillOpen;
        QStringList inFile;
    } cases[] = {
        { "nothing to save", false, IdOk, 0, false, {} },
        { "yes saves", true, IdYes, IdYes, false, { "typed" } },
        { "no discards", true, IdNo, IdNo, false, {} },
        { "cancel keeps it all open", true, IdCancel, IdCancel, true, {} },
    };
    for (const Case &c : cases) {
        SetUp();
        FKeeper->ApplyTunes(FPath, 10);
        if (c.changes)
            Command("typed");
        FBoxes.Shown.clear();
        FBoxes.Answers = { c.answer };
        EXPECT_EQ(FKeeper->CloseConnection(), c.result) << c.name;
        EXPECT_EQ(FBoxes.Shown.size(), c.changes ? 1 : 0) << c.name;
        if (c.changes) {
            EXPECT_EQ(FBoxes.Shown[0].Text, "Сохранить изменения?") << c.name;
        }
        EXPECT_EQ(FConnection.IsOpen(), c.stillOpen) << c.name;
        EXPECT_EQ(FKeeper->InTransaction(), c.stillOpen) << c.name;
        // A copy exists exactly when the connection was closed, so answering No or having no
        // changes still makes one, and Cancel doesn't.
        EXPECT_EQ(FKeeper->LastDatedCopy().isEmpty(), c.stillOpen) << c.name;
        // In the Cancel case this drops the level still open, which is why the file has no goods
        // then.
        FConnection.Close();
        EXPECT_EQ(GoodsInFile(), c.inFile) << c.name;
    }
    TOvTuneConnection unconnected;
    // Without a connection the result is IdNo, not the 0 given for a database with nothing to
    // save.
    EXPECT_EQ(unconnected.CloseConnection(), IdNo);
}

// A damaged database that never opened is not copied at closing, and the older copies,
// which may be all that is left of it, stay.
TEST_F(OvTuneConnectionTest, ClosingADatabaseThatNeverOpenedKeepsTheOldCopies)
{
    FConnection.Close();
    const QString old = TestHomePath("tune/db/OV_01-11-2026.MDB");
    // At 40 days this copy is far beyond the 5 days set below and would be deleted by an ordinary
    // closing.
    SetFileDate(old, QDateTime(Today, QTime(12, 0)).addDays(-40));
    // Cuts the file to 4196 bytes, so the beginning is there but the rest of the database is gone
    // and it can't be opened.
    ASSERT_TRUE(QFile::resize(FPath, 4096 + 100));
    SetFileDate(FPath, QDateTime(Today, QTime(12, 0)));
    EXPECT_FALSE(FConnection.Open(FPath));
    FKeeper->ApplyTunes(FPath, 5);
    EXPECT_EQ(FKeeper->CloseConnection(), 0);
    EXPECT_TRUE(FKeeper->LastDatedCopy().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(old));
}

TEST_F(OvTuneConnectionTest, DatedCopiesTakeTheFirstFreeNameOfTheDay)
{
    TLocaleFormat slashes = LocaleFormat();
    // A slash can't be part of a file name, so the date text has hyphens in its place: 20/12/26
    // becomes 20-12-26. The year keeps the number of digits the format asks for.
    slashes.ShortDateFormat = "dd/mm/yy";
    slashes.DateSeparator = u'/';
    EXPECT_EQ(TOvTuneConnection::DatedCopyDateText(Today), "20-12-2026");
    EXPECT_EQ(TOvTuneConnection::DatedCopyDateText(Today, slashes), "20-12-26");

    FConnection.Close();
    FKeeper->ApplyTunes(FPath, 10);
    const QString folder = TestHomePath("tune/db");
    QStringList made;
    for (int i = 0; i < 3; ++i) {
        FKeeper->BackupDatabaseFile();
        made << FKeeper->LastDatedCopy();
    }
    // The first copy has no number, and the next ones get (1) and (2).
    EXPECT_EQ(made,
              QStringList({ folder + "/OV_20-12-2026.MDB", folder + "/OV_20-12-2026(1).MDB",
                            folder + "/OV_20-12-2026(2).MDB" }));
    // Makes a gap in the numbers. The next copy fills it with (1) and doesn't go on to (3).
    QFile::remove(folder + "/OV_20-12-2026(1).MDB");
    FKeeper->BackupDatabaseFile();
    EXPECT_EQ(FKeeper->LastDatedCopy(), folder + "/OV_20-12-2026(1).MDB");

    // Only the file name is upper-cased; a copy elsewhere goes to the given folder.
    const QString elsewhere = TestHomePath("tune/Копии");
    QDir().mkpath(elsewhere);
    FKeeper->SetBackPath(elsewhere);
    FKeeper->SetLocaleFormat(slashes);
    FKeeper->BackupDatabaseFile();
    // No number here: the date has another form and the folder is new, so the plain name is free.
    EXPECT_EQ(FKeeper->LastDatedCopy(), elsewhere + "/OV_20-12-26.MDB");

    TSqlConnection copy;
    // The copy is a complete database of its own, checked as a whole and by one caption that came
    // with the shipped data.
    ASSERT_TRUE(copy.Open(FKeeper->LastDatedCopy()));
    EXPECT_EQ(copy.QueryValue("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(copy.QueryValue("SELECT caption FROM MyPropField WHERE fieldname='FIELD3'").toString(), "Цена");
}

TEST_F(OvTuneConnectionTest, CleanUpDeletesOnlyOldDatedCopies)
{
    FConnection.Close();
    const QString folder = TestHomePath("tune/db");
    const QString elsewhere = TestHomePath("tune/elsewhere");
    QDir().mkpath(elsewhere);
    const QDateTime now(Today, QTime(12, 0));
    struct File
    {
        // Ages agree with the names, as 19 days before 20 December is the 1st. Case and a number
        // in brackets don't matter, but a name without a date, another extension or another folder
        // protects the file.
        QString path;
        int ageDays;
        bool keptWith5;
        bool keptWith0;
    } files[] = {
        { folder + "/OV_01-12-2026.MDB", 19, false, false },
        { folder + "/ov_02-12-2026(3).mdb", 18, false, false },
        { folder + "/OV_18-12-2026.MDB", 2, true, false },
        { folder + "/OV_notes.MDB", 40, true, true },
        { folder + "/shop.mdb", 40, true, true },
        { folder + "/OV_01-11-2026.txt", 40, true, true },
        { elsewhere + "/OV_01-11-2026.MDB", 40, true, true },
    };
    for (const File &f : files)
        SetFileDate(f.path, now.addDays(-f.ageDays));
    SetFileDate(FPath, now);
    FKeeper->ApplyTunes(FPath, 5);
    // Copying is switched off, yet the old copies are still cleared away, so the test sees the
    // clean-up alone.
    FKeeper->SetBackupTune({ false, 5 });
    // The clean-up works in the folder of the database, not in the folder set for copies, so the
    // old file there stays.
    FKeeper->SetBackPath(elsewhere);

    // Goes from 5 days to 0 because deleted files don't come back. With 5 the copies aged 19 and
    // 18 days go and the one aged 2 stays; with 0 that one goes too.
    for (int keepDays : { 5, 0 }) {
        FKeeper->SetBackupTune({ false, keepDays });
        FKeeper->BackupDatabaseFile();
        // The database lies in the same folder as its copies and must outlast even a limit of 0
        // days.
        EXPECT_TRUE(QFileInfo::exists(FPath));
        for (const File &f : files)
            EXPECT_EQ(QFileInfo::exists(f.path), keepDays == 5 ? f.keptWith5 : f.keptWith0)
                << f.path.toStdString() << " keep " << keepDays;
    }
}

TEST_F(OvTuneConnectionTest, KeepDaysComeFromTheSettingsWithinBounds)
{
    struct Case
    {
        const char *name;
        std::optional<int> setting;
        // A missing setting gives 10. Others are held between 0 and 1000, so -5 becomes 0 and 5000
        // becomes 1000.
        int keepDays;
    } cases[] = {
        { "missing", std::nullopt, 10 }, { "negative", -5, 0 },   { "zero", 0, 0 },
        { "at the top", 1000, 1000 },    { "above", 5000, 1000 },
    };
    for (const Case &c : cases) {
        ClearTestDataFolders();
        if (c.setting) {
            ASSERT_TRUE(WriteSettingInt(TxtDatabaseKeepDays(), *c.setting));
        }
        TOvTuneConnection keeper;
        // Until the settings are loaded a keeper makes no copies, since it doesn't know the file
        // or the limit yet.
        EXPECT_FALSE(keeper.BackupTune().BackupEnabled);
        keeper.LoadTunes();
        EXPECT_EQ(keeper.BackupTune().KeepDays, c.keepDays) << c.name;
        EXPECT_TRUE(keeper.BackupTune().BackupEnabled);
        EXPECT_EQ(keeper.FileBaza(), DatabaseFile());
    }
}

TEST_F(OvTuneConnectionTest, FailedCopyIsLoggedNotPassedOver)
{
    FConnection.Close();
    FKeeper->ApplyTunes(FPath, 10);
    // The folder doesn't exist and isn't created, so the copy fails. The name of the copy goes
    // into the log along with the place of the failure.
    FKeeper->SetBackPath(TestHomePath("tune/no such folder"));
    FKeeper->BackupDatabaseFile();
    EXPECT_TRUE(FKeeper->LastDatedCopy().isEmpty());
    const QString text = ErrorLogText();
    EXPECT_TRUE(text.contains("BackupDatabaseFile")) << text.toStdString();
    EXPECT_TRUE(text.contains("OV_20-12-2026.MDB")) << text.toStdString();
}

// The child of the kill test: saves a large change and is killed somewhere inside.
TEST(ChildProcessOnly, OvTuneConnectionSavesALargeChange)
{
    // In an ordinary run of all tests the variable is missing and the test is skipped. The parent
    // sets it when it starts the program again.
    const QByteArray database = qgetenv("ORNAVIK_KILL_DATABASE");
    if (database.isEmpty())
        GTEST_SKIP() << "runs only as the child of the kill test";
    TSqlConnection connection;
    ASSERT_TRUE(connection.Open(QString::fromLocal8Bit(database)));
    TOvTuneConnection keeper;
    keeper.SetConnection(&connection);
    ASSERT_EQ(connection.BeginLevel(), 1);
    TSqlStatement insert = connection.Prepare("INSERT INTO tab1 (FIELD1, FIELD4) VALUES ('killed', ?1)");
    // 200 letters of two bytes each make 400 bytes, so 20000 rows hold about 8 MB. The save then
    // takes long enough to be hit in the middle.
    const QString payload(200, u'ж');
    for (int i = 0; i < 20000; ++i) {
        insert.Bind(1, payload);
        ASSERT_TRUE(insert.Exec());
    }
    // A second level holds the change of the sentinel row, so the parent can tell whether both
    // levels were saved together.
    ASSERT_EQ(connection.BeginLevel(), 2);
    ASSERT_TRUE(connection.Exec("UPDATE tab1 SET FIELD2='saved' WHERE FIELD1='sentinel'"));
    fputs("saving\n", stdout);
    // Output to a pipe is buffered, so without the flush the parent would wait for a word that
    // hasn't left this process.
    fflush(stdout);
    keeper.SaveChanges();
    fputs("saved\n", stdout);
    fflush(stdout);
}

TEST(OvTuneConnectionKill, KilledSaveLeavesAllOrNoneOfTheChange)
{
    const QString path = CopyShippedDatabase("kill/db/ov.mdb");
    int whole = 0, none = 0;
    for (int delayMs : { 0, 1, 2, 4, 8, 15, 30, 60 }) {
        {
            // The connection must be closed again before the child starts, or the two could block
            // each other. Deleting first removes the rows of a save that went through in an
            // earlier round.
            TSqlConnection connection;
            ASSERT_TRUE(connection.Open(path));
            ASSERT_TRUE(connection.Exec("DELETE FROM tab1"));
            ASSERT_TRUE(connection.Exec("INSERT INTO tab1 (FIELD1) VALUES ('sentinel')"));
        }
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ORNAVIK_KILL_DATABASE", path);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    { "--gtest_filter=ChildProcessOnly.OvTuneConnectionSavesALargeChange" });
        ASSERT_TRUE(child.waitForStarted());
        QByteArray output;
        // Gives up when no output comes for 20 seconds or the child ends early; the next check
        // then shows what it did print.
        while (!output.contains("saving") && child.waitForReadyRead(20000))
            output += child.readAllStandardOutput();
        ASSERT_TRUE(output.contains("saving")) << output.toStdString();
        // The delay counts from the moment the child is about to save, so the rounds hit different
        // stages of it. SIGKILL can't be caught, so the child has no chance to tidy up.
        QThread::msleep(delayMs);
        ::kill(pid_t(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished());

        TSqlConnection check;
        // SQLite repairs a half-finished transaction when the file is next opened and read, so the
        // checks below see the state a user would get.
        ASSERT_TRUE(check.Open(path)) << check.LastError().toStdString();
        EXPECT_EQ(check.QueryValue("PRAGMA integrity_check").toString(), "ok") << delayMs;
        const int rows = check.QueryValue("SELECT count(*) FROM tab1 WHERE FIELD1='killed'").toInt();
        const QString sentinel = check.QueryValue("SELECT FIELD2 FROM tab1 WHERE FIELD1='sentinel'").toString();
        // The rows come from the first level and the sentinel from the second, so the two must
        // agree: none and empty, or 20000 and "saved". Any mixture means that a part was saved.
        EXPECT_TRUE((rows == 0 && sentinel.isEmpty()) || (rows == 20000 && sentinel == "saved"))
            << "after " << delayMs << " ms: " << rows << " rows, sentinel '" << sentinel.toStdString() << "'";
        (rows == 0 ? none : whole)++;
    }
    // How the rounds divide depends on the speed of the machine, so it is printed and not checked.
    std::printf("kill test: %d saves whole, %d not saved\n", whole, none);
}

// The child of the next test: closes the program's connection, which makes the dated
// copy, and is killed somewhere inside.
TEST(ChildProcessOnly, OvTuneConnectionClosesWithADatedCopy)
{
    const QByteArray database = qgetenv("ORNAVIK_KILL_COPY_DATABASE");
    if (database.isEmpty())
        GTEST_SKIP() << "runs only as the child of the kill test";
    TSqlConnection connection;
    ASSERT_TRUE(connection.Open(QString::fromLocal8Bit(database)));
    TOvTuneConnection keeper;
    keeper.SetConnection(&connection);
    keeper.ApplyTunes(QString::fromLocal8Bit(database), 10);
    fputs("closing\n", stdout);
    fflush(stdout);
    // The child changed nothing, so closing asks no question and goes on to the copy.
    keeper.CloseConnection();
    fputs("closed\n", stdout);
    fflush(stdout);
}

TEST(OvTuneConnectionKill, KilledCopyLeavesNoDatedFileButAWholeOne)
{
    const QString path = CopyShippedDatabase("killcopy/db/ov.mdb");
    const QString folder = QFileInfo(path).absolutePath();
    // 40000 rows of about 400 bytes make some 16 MB, which gives the shorter delays a chance to
    // fall inside the copying.
    constexpr int Rows = 40000;
    {
        TSqlConnection connection;
        ASSERT_TRUE(connection.Open(path));
        ASSERT_GT(connection.BeginLevel(), 0);
        TSqlStatement insert = connection.Prepare("INSERT INTO tab1 (FIELD1, FIELD4) VALUES ('copied', ?1)");
        const QString payload(200, u'ж');
        for (int i = 0; i < Rows; ++i) {
            insert.Bind(1, payload);
            ASSERT_TRUE(insert.Exec());
        }
        // Committed before the child starts, so the file it copies already has every row.
        ASSERT_TRUE(connection.CommitLevel());
    }
    auto datedCopies = [&] {
        QStringList copies;
        // Hidden files are listed too, and the keeper's own rule picks the names, so a part of a
        // copy under a dated name would be found.
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
            if (TOvTuneConnection::IsDatedCopyName(name, path))
                copies << JoinPath(folder, name);
        }
        return copies;
    };
    // Stops at the first failure: the copy must open, pass the check of its structure and hold all
    // 40000 rows. The count catches a copy that is valid but too short.
    auto isWhole = [](const QString &copy) {
        TSqlConnection check;
        return check.Open(copy) && check.QueryValue("PRAGMA quick_check").toString() == "ok" &&
            check.QueryValue("SELECT count(*) FROM tab1 WHERE FIELD1='copied'").toInt() == Rows;
    };
    int whole = 0, none = 0;
    for (int delayMs : { 0, 5, 20, 50, 100, 200, 400, 1000 }) {
        // Clears the copy of the last round. Otherwise the next one would be named with (1), and
        // the limit of one copy below would fail.
        for (const QString &copy : datedCopies())
            QFile::remove(copy);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ORNAVIK_KILL_COPY_DATABASE", path);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    { "--gtest_filter=ChildProcessOnly.OvTuneConnectionClosesWithADatedCopy" });
        ASSERT_TRUE(child.waitForStarted());
        QByteArray output;
        while (!output.contains("closing") && child.waitForReadyRead(20000))
            output += child.readAllStandardOutput();
        ASSERT_TRUE(output.contains("closing")) << output.toStdString();
        QThread::msleep(delayMs);
        ::kill(pid_t(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished());

        // Either the day's copy is there and whole, or there is none.
        const QStringList copies = datedCopies();
        // None is allowed, because the kill may come before the copy gets its dated name.
        EXPECT_LE(copies.size(), 1) << delayMs;
        for (const QString &copy : copies)
            EXPECT_TRUE(isWhole(copy)) << copy.toStdString() << " after " << delayMs << " ms";
        (copies.isEmpty() ? none : whole)++;
    }
    std::printf("copy kill test: %d copies whole, %d not made\n", whole, none);

    // The next close makes a good copy and clears away what the killed ones left.
    for (const QString &copy : datedCopies())
        QFile::remove(copy);
    TOvTuneConnection keeper;
    keeper.ApplyTunes(path, 10);
    keeper.BackupDatabaseFile();
    ASSERT_FALSE(keeper.LastDatedCopy().isEmpty());
    EXPECT_TRUE(isWhole(keeper.LastDatedCopy()));
    // Includes hidden files, so that once the new copy is taken off the list, a temporary or
    // journal file left by a killed child would show up beside ov.mdb.
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    left.removeAll(QFileInfo(keeper.LastDatedCopy()).fileName());
    EXPECT_EQ(left, QStringList({ "ov.mdb" })) << left.join(" | ").toStdString();
}
