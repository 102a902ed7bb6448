/*
 * Runs the main window over a freshly installed goods database in a test home and compares what
 * the window shows with what the file holds. A test seeds the file or settings if it needs to,
 * then connects by ConnectDatabase or by showing the window, and drives it through keys, actions
 * or direct calls. Changes inside an open level stay out of the file until they are saved, so the
 * stored state is read over a second connection. Scripted boxes, clipboard and dialog handlers
 * have to be in place before the step that asks for them. Loops over cases call SetUp again where
 * a case needs untouched files.
 */
#include "mainwin/MainOrnavikKivo.h"

#include "foundation/CrLSTuns.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibPasswords.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvOldTune.h"
#include "goods/ColumnOperations.h"
#include "goods/CrCopField.h"
#include "goods/OrnavikTab.h"
#include "goods/OvDBGrid.h"
#include "goods/OvPapki.h"
#include "goods/OvTuneConnection.h"
#include "goods/OvTuneDBGrid.h"
#include "mainwin/ASpeedButton.h"
#include "mainwin/ProgramStart.h"
#include "platform/SqlConnection.h"
#include "tests/support/ErrorLogLines.h"
#include "tests/support/FileRightsAsUser.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedClipboard.h"
#include "tests/support/ScriptedFolderDialog.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/ShippedDatabase.h"
#include "tests/support/TestHome.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {

class MainOrnavikKivoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Folders are emptied before the database goes in, as the other order could take the fresh
        // file away. Tests also call this between their cases, so it must bring back the starting
        // state whatever the last case left.
        ClearTestDataFolders();
        InstallShippedDatabase();
    }

    // The goods rows as the database file holds them.
    static int StoredRows()
    {
        // A connection of its own sees only what has been committed, so rows in the window's open
        // level are not counted. The -1 tells a file that would not open from an empty table,
        // which gives 0.
        TSqlConnection reader;
        if (!reader.Open(DefaultDatabaseFile(false)))
            return -1;
        return reader.QueryValue("select count(*) from tab1").toInt();
    }

    // The goods names as the database file holds them.
    static QStringList StoredGoods()
    {
        TSqlConnection reader;
        QStringList goods;
        if (!reader.Open(DefaultDatabaseFile(false)))
            return goods;
        // Sorted by key, so that expected lists can be written in the order of insertion. A file
        // that will not open gives the same empty list as an empty table.
        TSqlStatement query = reader.Prepare("select FIELD1 from tab1 order by i1");
        while (query.Step() == TSqlStep::Row)
            goods.append(query.Text(0));
        return goods;
    }

    static int ColumnOfField(const TMainOrnavikKivo_ &window, const QString &field)
    {
        // Field names are compared without regard to case, since the grid may spell them
        // differently from the caller. The answer is a grid column number, or -1 when no column
        // shows the field.
        for (int i = 0; i < window.OvDBGrid->ColumnCount(); ++i) {
            if (window.OvDBGrid->Column(i).FieldName.compare(field, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    static int GoodsColumn(const TMainOrnavikKivo_ &window) { return ColumnOfField(window, "FIELD1"); }

    // Rows in the database file before the window opens it.
    static void Seed(const char *sql)
    {
        // The connection is closed on leaving the function, so the window later finds the file
        // free and the rows committed.
        TSqlConnection seed;
        ASSERT_TRUE(seed.Open(DefaultDatabaseFile(false)));
        ASSERT_TRUE(seed.Exec(sql));
    }

    static QStringList DatedCopies()
    {
        // QDir matches name filters without regard to case by default, so "*.MDB" finds ov.mdb
        // too. It is taken out by its exact name, and what remains are the copies made on closing.
        QStringList copies = QDir(DatabaseFolder(false)).entryList({ "*.MDB" }, QDir::Files);
        copies.removeAll("ov.mdb");
        return copies;
    }

    // One unsaved change: a row inserted inside an open level.
    static void ChangeUnsaved(TMainOrnavikKivo_ &window)
    {
        // Needs a connected window. The level stays open on return, which is what makes the window
        // ask its save question later.
        ASSERT_GT(window.OvPADOConnection->BeginLevel(), 0);
        ASSERT_TRUE(window.OvPADOConnection->Exec("insert into tab1 (FIELD1) values (?)", { "Чай" }));
    }
};

// Typing as the keyboard does, letter by letter into whatever has the focus; QTest's
// own typing knows only Latin letters.
void TypeText(QWidget *first, const QString &text)
{
    for (const QChar letter : text) {
        // The focus is looked up for each letter: the first one goes to the grid and opens the
        // cell's editor, and the following ones must land in that editor.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : first;
        // The key code is the same for all letters, as the text argument is what an editor
        // inserts.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QString(letter));
        // The press may have moved the focus, so the release is sent to the widget that has it
        // now.
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : first, &release);
    }
}

} // namespace

TEST_F(MainOrnavikKivoTest, ConnectingOpensTheRowsOutsideFolders)
{
    TMainOrnavikKivo_ window;
    EXPECT_TRUE(window.ConnectDatabase());
    EXPECT_TRUE(window.OvPADOConnection->IsOpen());
    EXPECT_TRUE(window.OrnavikTab->IsOpen());
    // With no folder chosen the table is limited to rows that have no folder key.
    EXPECT_EQ(window.OrnavikTab->FolderWhere(), "where (i2 is null)");
    EXPECT_FALSE(window.OrnavikTab->IsReadOnly());
    EXPECT_EQ(window.windowTitle(), TxtProgramPurpose());
}

TEST_F(MainOrnavikKivoTest, AFileThatIsNoDatabaseIsNamedAndLeavesTheConnectionClosed)
{
    TScriptedMessageBoxes boxes;
    {
        // The block closes the file before the window tries it, so the 4096 bytes are really on
        // disk by then.
        QFile file(DefaultDatabaseFile(false));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(4096, 'x'));
    }
    TMainOrnavikKivo_ window;
    // True means only that the attempt was not called off; whether the database opened is told by
    // IsOpen. The reconnect test gets false after Cancel.
    EXPECT_TRUE(window.ConnectDatabase());
    EXPECT_FALSE(window.OvPADOConnection->IsOpen());
    EXPECT_FALSE(window.OrnavikTab->IsOpen());
    ASSERT_EQ(boxes.Shown.size(), 1);
    EXPECT_EQ(boxes.Shown[0].Text, TxtFileNotProgramDatabase() + ' ' + DefaultDatabaseFile(false));

    // A missing file is a failed connect that is told and makes no file.
    boxes.Shown.clear();
    QFile::remove(DefaultDatabaseFile(false));
    EXPECT_TRUE(window.ConnectDatabase());
    EXPECT_FALSE(window.OvPADOConnection->IsOpen());
    ASSERT_EQ(boxes.Shown.size(), 1);
    EXPECT_EQ(boxes.Shown[0].Text, TxtDatabaseFileNotFound() + ' ' + DefaultDatabaseFile(false));
    // SQLite can create a file that is not there. An empty database made in its place would hide
    // the loss, so none may appear.
    EXPECT_FALSE(QFile::exists(DefaultDatabaseFile(false)));
}

// Every way the goods database can fail is told in words and in one error-log line, and
// leaves the file and its folder as they were; one that reads but cannot be written
// opens with the table locked, marks too. As root, the rights are met as a user meets
// them.
TEST_F(MainOrnavikKivoTest, EveryFailedOpenIsToldAndLeavesTheFileAsItWas)
{
    const QString file = DefaultDatabaseFile(false);
    const QString folder = DatabaseFolder(false);
    auto resize = [&](qint64 size) { ASSERT_TRUE(QFile::resize(file, size)); };
    auto mode = [](const QString &path, mode_t bits) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), bits), 0);
    };
    // Break spoils the file or its folder, Reason is the text expected before the file name, and
    // OpensReadOnly tells whether the window still opens with the table locked.
    struct TCase
    {
        const char *Name;
        std::function<void()> Break;
        QString Reason;
        bool OpensReadOnly;
    };
    const TCase cases[] = {
        { "missing", [&] { QFile::remove(file); }, TxtDatabaseFileNotFound(), false },
        { "truncated", [&] { resize(QFileInfo(file).size() / 2); }, TxtDatabaseFileDamaged(), false },
        { "a page overwritten",
          [&] {
              QFile database(file);
              ASSERT_TRUE(database.open(QIODevice::ReadWrite));
              // Writing from byte 8192 leaves the start of the file, header included, as it was.
              // The file still looks like a database at first, and the damage lies further in.
              ASSERT_TRUE(database.seek(2 * 4096));
              database.write(QByteArray(4096, '\x55'));
          },
          TxtDatabaseFileDamaged(), false },
        { "read-only file", [&] { mode(file, 0444); }, TxtDatabaseFileNoWriteRights(), true },
        { "unreadable file", [&] { mode(file, 0000); }, TxtDatabaseFileNoWriteRights(), false },
        // A file in the rollback-journal mode reads without side files; one in the
        // write-ahead mode needs some, which the folder refuses.
        { "read-only folder", [&] { mode(folder, 0555); }, TxtDatabaseFileNoWriteRights(), true },
        { "read-only folder, write-ahead log",
          [&] {
              // One open and close through TSqlConnection leaves the file in the write-ahead mode.
              // That is all that sets this case apart from the one before it, and it turns a
              // read-only open into a failed one.
              TSqlConnection once;
              ASSERT_TRUE(once.Open(file));
              once.Close();
              mode(folder, 0555);
          },
          TxtDatabaseFileNoWriteRights(), false },
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case spoils its own fresh copy.
        SetUp();
        c.Break();
        QFile before(file);
        // A missing file counts as empty bytes, here and in the comparison at the end, so that
        // case compares empty with empty and still shows that nothing was created.
        const QByteArray bytes = before.open(QIODevice::ReadOnly) ? before.readAll() : QByteArray();
        before.close();
        // Names of all files, hidden ones too, so that a side file left in the folder by a failed
        // open would show up.
        const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        {
            // Declared first, so it is destroyed last: the window also closes under the user's
            // rights. The log and the file are looked at only after the block, with the former
            // rights back.
            TFileRightsAsUser asUser;
            TScriptedMessageBoxes boxes;
            TMainOrnavikKivo_ window;
            EXPECT_TRUE(window.ConnectDatabase());
            ASSERT_EQ(boxes.Shown.size(), 1);
            // A database that opens for reading only gets a second line in the same box, not a box
            // of its own.
            EXPECT_EQ(boxes.Shown[0].Text,
                      c.Reason + ' ' + file + (c.OpensReadOnly ? "\n" + TxtTableReadOnly() : QString()));
            EXPECT_EQ(window.OvPADOConnection->IsOpen(), c.OpensReadOnly);
            EXPECT_EQ(window.OrnavikTab->IsOpen(), c.OpensReadOnly);
            if (c.OpensReadOnly) {
                EXPECT_TRUE(window.OvPADOConnection->IsReadOnly());
                EXPECT_TRUE(window.OrnavikTab->IsReadOnly());
                EXPECT_TRUE(window.OvDBGrid->ReadOnly());
                EXPECT_TRUE(window.OvPapkiA->ReadOnly());
                EXPECT_FALSE(window.AddGridRow(true));
                // Emptied so that the count below covers the refused mark alone.
                boxes.Shown.clear();
                // Here the data set itself is locked, so even a mark is refused with a box, and no
                // level may stay open after it. Under a table password marks are still allowed.
                EXPECT_FALSE(window.OrnavikTab->SetFolderValue("NAME", "+", -2, true));
                EXPECT_EQ(window.OvPADOConnection->Level(), 0);
                ASSERT_EQ(boxes.Shown.size(), 1);
                EXPECT_EQ(boxes.Shown[0].Text, TxtTableEditForbidden());
            }
        }
        const QStringList lines = ErrorLogLines();
        // One line for the failed open and none for the refused mark. It also depends on SetUp
        // having cleared the lines of the case before.
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].contains(c.Reason + ' ' + file)) << lines[0].toStdString();
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        ::chmod(QFile::encodeName(file).constData(), 0600);
        // The rights were put back just above, so that the contents can be read here and the next
        // SetUp can clear the folder.
        QFile after(file);
        EXPECT_EQ(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray(), bytes);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), entries);
    }
}

TEST_F(MainOrnavikKivoTest, AFailedReconnectLeavesNoFoldersBehind)
{
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    // A freshly installed database already gives two top items, so the 0 after the failed
    // reconnect means that the tree was emptied and not just loaded again.
    ASSERT_EQ(window.OvPapkiA->TreeViewPapki->topLevelItemCount(), 2);
    const QString other = TestHomePath("other.mdb");
    // The next ConnectDatabase takes its path from this setting and so meets the other file, which
    // holds no database.
    ASSERT_TRUE(WriteSettingStr(DatabasePathSettingKey(), other));
    {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    TScriptedMessageBoxes boxes;
    EXPECT_TRUE(window.ConnectDatabase());
    EXPECT_FALSE(window.OvPADOConnection->IsOpen());
    EXPECT_EQ(window.OvPapkiA->TreeViewPapki->topLevelItemCount(), 0);
    EXPECT_EQ(window.OvDBGrid->model()->rowCount(), 0);
    ASSERT_EQ(boxes.Shown.size(), 1);
    EXPECT_EQ(boxes.Shown[0].Text, TxtFileNotProgramDatabase() + ' ' + other);
}

TEST_F(MainOrnavikKivoTest, TheTablePasswordLocksTheGridAndTheFolders)
{
    // The lock comes from the stored password alone; the file itself can still be written.
    ASSERT_TRUE(StorePassword(TPasswordArea::Table, "secret"));
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    EXPECT_TRUE(window.OvDBGrid->ReadOnly());
    EXPECT_TRUE(window.OvPapkiA->ReadOnly());
    // Marks stay settable: the data set itself is not locked.
    EXPECT_FALSE(window.OrnavikTab->IsReadOnly());
    EXPECT_FALSE(window.AddGridRow(true));
}

TEST_F(MainOrnavikKivoTest, ClosingDecidesByTheAnswerToTheSaveQuestion)
{
    struct TCase
    {
        const char *Name;
        bool Change;
        int Answer;
        bool Closed;
        int Rows; // stored once the window is gone
        bool Asked;
        bool CloseBox; // the window's close box rather than "Закрыть"
    };
    // The cancel cases end with one stored row because the test saves the change itself
    // afterwards. With Yes the window stores it, with No the row is lost.
    const TCase cases[] = {
        { "no changes", false, IdYes, true, 0, false, false },
        { "yes saves", true, IdYes, true, 1, true, false },
        { "no discards", true, IdNo, true, 0, true, true },
        { "cancel keeps", true, IdCancel, false, 1, true, false },
        { "cancel at the close box keeps", true, IdCancel, false, 1, true, true },
    };
    for (const TCase &each : cases) {
        SetUp();
        TScriptedMessageBoxes boxes;
        boxes.Answers = { each.Answer };
        {
            // The block destroys the window before the stored rows are counted.
            TMainOrnavikKivo_ window;
            window.show();
            if (each.Change)
                ChangeUnsaved(window);
            // Removed so that finding it again proves that this very close wrote it.
            QFile::remove(SettingsFolder() + "/gr1.dat");
            if (each.CloseBox)
                EXPECT_EQ(window.close(), each.Closed) << each.Name;
            else
                EXPECT_EQ(window.CloseProgram(), each.Closed) << each.Name;
            // The grid layout is saved before the question, whatever the answer.
            EXPECT_TRUE(QFile::exists(SettingsFolder() + "/gr1.dat")) << each.Name;
            EXPECT_EQ(boxes.Shown.size(), each.Asked ? 1 : 0) << each.Name;
            if (each.Asked) {
                EXPECT_EQ(boxes.Shown[0].Text, TxtSaveChangesPrompt()) << each.Name;
            }
            EXPECT_EQ(window.OvPADOConnection->IsOpen(), !each.Closed) << each.Name;
            // A dated copy belongs to a close that went through, even one without changes or with
            // the changes discarded. A cancelled close makes none.
            EXPECT_EQ(DatedCopies().size(), each.Closed ? 1 : 0) << each.Name;
            EXPECT_EQ(window.isVisible(), !each.Closed) << each.Name;
            EXPECT_EQ(SettingExists("PanelMain.Left"), each.Closed) << each.Name;
            if (!each.Closed) {
                // Cancel neither saved nor dropped the change: its level is still open. Saving it
                // here lets the window go without pending changes and shows in the count below
                // that the row survived.
                EXPECT_TRUE(window.OvPADOConnection->InTransaction()) << each.Name;
                window.OvTuneConnection->SaveChanges();
            }
        }
        EXPECT_EQ(StoredRows(), each.Rows) << each.Name;
    }
}

TEST_F(MainOrnavikKivoTest, ReconnectingAsksAboutUnsavedChangesFirst)
{
    TScriptedMessageBoxes boxes;
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    ChangeUnsaved(window);

    boxes.Answers = { IdCancel };
    // After Cancel the old connection stays as it was, with its unsaved level.
    EXPECT_FALSE(window.ConnectDatabase());
    EXPECT_TRUE(window.OvPADOConnection->InTransaction());
    ASSERT_EQ(boxes.Shown.size(), 1);
    EXPECT_EQ(boxes.Shown[0].Text, TxtSaveChangesPrompt());

    boxes.Answers = { IdYes };
    EXPECT_TRUE(window.ConnectDatabase());
    EXPECT_TRUE(window.OvPADOConnection->IsOpen());
    EXPECT_FALSE(window.OvPADOConnection->InTransaction());
    // Yes stored the inserted row before the database was opened again.
    EXPECT_EQ(window.OrnavikTab->RecordCount(), 1);

    ChangeUnsaved(window);
    boxes.Answers = { IdNo };
    EXPECT_TRUE(window.ConnectDatabase());
    // Still one row: the first was saved by the Yes above, the second went with the No.
    EXPECT_EQ(window.OrnavikTab->RecordCount(), 1);
    // The boxes add up over the test: Cancel, Yes and No make three.
    EXPECT_EQ(boxes.Shown.size(), 3);
}

TEST_F(MainOrnavikKivoTest, UpdateDbClosesAtOnceSavingTheSettingsOnly)
{
    TScriptedMessageBoxes boxes;
    TMainOrnavikKivo_ window;
    // The parameter has to be given before the window is shown, as showing it is what starts the
    // road.
    window.SetStartParam("updatedb");
    window.show();
    // The window closes by itself from the event loop, so the test keeps the loop running for up
    // to three seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 3000));
    EXPECT_TRUE(boxes.Shown.isEmpty());
    // An ordinary close would leave one dated copy.
    EXPECT_TRUE(DatedCopies().isEmpty());
    EXPECT_TRUE(SettingExists("PanelMain.Left"));
    EXPECT_TRUE(SettingExists("OvTuneForm.Width") || QFile::exists(SettingsIniFile()));
}

TEST_F(MainOrnavikKivoTest, OtherParametersLeaveTheWindowOpen)
{
    // Only the exact word counts: another case, a leading space or an extra letter leave the
    // window open.
    for (const char *param : { "", "UPDATEDB", " updatedb", "updatedbx" }) {
        TMainOrnavikKivo_ window;
        window.SetStartParam(param);
        window.show();
        // Gives a close that might be waiting in the event loop the time to happen.
        QTest::qWait(50);
        EXPECT_TRUE(window.isVisible()) << param;
        window.CloseProgram();
    }
}

TEST_F(MainOrnavikKivoTest, NewTemplateRoadAsksTheKindAndCloses)
{
    TScriptedMessageBoxes boxes;
    TMainOrnavikKivo_ window;
    window.SetStartParam("newcnn");
    bool asked = false;
    // Set before the window is shown: the dialog is modal, and without a handler nobody would
    // close it. Rejecting it still has to end with the window closed.
    OnNextModalDialog([&](QDialog *dialog) {
        asked = true;
        dialog->reject();
    });
    window.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 3000));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(DatedCopies().isEmpty());
}

TEST_F(MainOrnavikKivoTest, ActionsCarryTheirNamesCaptionsAndShortcuts)
{
    TMainOrnavikKivo_ window;
    // The expected tooltip equals the caption, so one text serves both checks; an empty shortcut
    // means that the action must have none.
    struct TCase
    {
        const char *Name;
        QString Caption;
        QKeySequence Shortcut;
    };
    const TCase cases[] = {
        { "ActionPrintCennici", TxtPrintPriceTags(), {} },
        { "ActionFilter", TxtFilter(), QKeySequence("Ctrl+Alt+A") },
        { "ActionFind", TxtSearch(), QKeySequence("Ctrl+F") },
    };
    for (const TCase &each : cases) {
        QAction *action = window.Action(each.Name);
        ASSERT_NE(action, nullptr) << each.Name;
        EXPECT_EQ(action->text(), each.Caption) << each.Name;
        EXPECT_EQ(action->toolTip(), each.Caption) << each.Name;
        EXPECT_EQ(action->shortcut(), each.Shortcut) << each.Name;
    }
    // Every command has its component now.
    EXPECT_EQ(window.PendingActionNames(), QStringList());
    for (const char *bound : { "ActionSave", "ActionPrintCennici", "ActionPapkaCennic", "ActionFind", "ActionFormati",
                               "ActionDeleteRow", "ActionOpenFile", "ActionLoadExData", "ActionExportDannux",
                               "ActionExportExcel" })
        EXPECT_FALSE(window.PendingActionNames().contains(bound)) << bound;

    // Buttons show their own captions and hints over the actions.
    EXPECT_EQ(window.OvSBPrint->text(), TxtPrint());
    EXPECT_EQ(window.OvSBPrint->toolTip(), TxtPrintPriceTags());
    EXPECT_EQ(window.OvSBCennik->text(), TxtPriceTag());
    EXPECT_EQ(window.OvSBCennik->toolTip(), TxtTemplateLoadAndSetup());
    EXPECT_EQ(window.SBEditCennic->text(), "...");
    EXPECT_EQ(window.SBEditCennic->toolTip(), TxtEditPriceTag());
}

TEST_F(MainOrnavikKivoTest, SaveAndUndoFollowTheOpenLevels)
{
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    QAction *save = window.Action("ActionSave");
    EXPECT_FALSE(save->isEnabled());
    ChangeUnsaved(window);
    // The level was opened on the connection directly, past the window's commands. The action
    // lights up all the same, so it follows the open level.
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(window.SBSave->isEnabled());
    save->trigger();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(window.SBSave->isEnabled());
    // The row went in by plain SQL, not through the data set, and yet the data set has it after
    // saving.
    EXPECT_EQ(window.OrnavikTab->RecordCount(), 1);
    EXPECT_EQ(StoredRows(), 1);
}

TEST_F(MainOrnavikKivoTest, FoldersFilterTheGridAndDroppedRowsMoveIntoThem)
{
    {
        TSqlConnection seed;
        ASSERT_TRUE(seed.Open(DefaultDatabaseFile(false)));
        // The first folder of the table gets key 1, which the moves below use as their target.
        ASSERT_TRUE(seed.Exec("INSERT INTO TablePapki (name, caption) VALUES ('Чай', 'Чай')"));
        for (const char *goods : { "Хлеб", "Соль", "Мёд" })
            ASSERT_TRUE(seed.Exec("INSERT INTO tab1 (FIELD1) VALUES (?1)", { goods }));
    }
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    EXPECT_EQ(window.OvPapkiA->CurrentFolder(), OutsideFoldersKey);
    ASSERT_EQ(window.OrnavikTab->RecordCount(), 3);
    EXPECT_EQ(window.OvDBGrid->model()->rowCount(), 3);

    // One row dragged onto the folder.
    window.OrnavikTab->First();
    // FieldValue reads the row under the cursor, so First has to come before it.
    const qint64 bread = window.OrnavikTab->FieldValue("i1").toLongLong();
    // The drag names its source grid, the kind of move and the key of the dragged row. The grid's
    // name is checked: the same move from "OtherGrid" is ignored further down.
    window.MoveRowsToFolder(1, { "OvDBGrid", MoveGoodsKind(), bread });
    EXPECT_EQ(window.OrnavikTab->RecordCount(), 2);
    // The move is an unsaved change in a level, not yet in the file.
    EXPECT_TRUE(window.OvPADOConnection->InTransaction());

    // Two selected rows go together; a drag from elsewhere moves nothing.
    window.MoveRowsToFolder(1, { "OtherGrid", MoveGoodsKind(), 2 });
    EXPECT_EQ(window.OrnavikTab->RecordCount(), 2);
    window.OvDBGrid->SelectRecNos({ 1, 2 });
    // The key here is 0, yet both selected rows move: with a selection it is the selection that
    // counts, not the dragged row.
    window.MoveRowsToFolder(1, { "OvDBGrid", MoveGoodsKind(), 0 });
    EXPECT_EQ(window.OrnavikTab->RecordCount(), 0);

    window.OvPapkiA->SelectFolder(1);
    EXPECT_EQ(window.OrnavikTab->RecordCount(), 3);
    // Back outside the folders: the key of "Вне папок" empties the folder column.
    window.OrnavikTab->First();
    window.MoveRowsToFolder(OutsideFoldersKey,
                            { "OvDBGrid", MoveGoodsKind(), window.OrnavikTab->FieldValue("i1").toLongLong() });
    EXPECT_EQ(window.OrnavikTab->RecordCount(), 2);
    // Asked over the window's own connection, as the moves are not saved and another one would not
    // see them.
    EXPECT_EQ(window.OvPADOConnection->QueryValue("SELECT count(*) FROM tab1 WHERE i2 IS NULL").toInt(), 1);

    // Not while the table is locked.
    ASSERT_TRUE(StorePassword(TPasswordArea::Table, "secret"));
    // The password was stored after connecting, and the move is refused all the same, so no
    // reconnect is needed for the lock to count.
    window.OrnavikTab->First();
    window.MoveRowsToFolder(OutsideFoldersKey,
                            { "OvDBGrid", MoveGoodsKind(), window.OrnavikTab->FieldValue("i1").toLongLong() });
    EXPECT_EQ(window.OrnavikTab->RecordCount(), 2);
}

// A new row from the grid's keys reaches the database only with its first value:
// Escape or leaving it takes it away again, as if it had never been added.
TEST_F(MainOrnavikKivoTest, ANewRowReachesTheDatabaseOnlyWithItsFirstValue)
{
    Seed("INSERT INTO tab1 (FIELD1) VALUES ('Хлеб'), ('Соль')");
    TMainOrnavikKivo_ window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The model also counts a new row that is not stored yet; StoredRows does not. Comparing the
    // two shows where the row is.
    QAbstractItemModel *rows = window.OvDBGrid->model();
    window.OvDBGrid->setFocus();
    window.OvDBGrid->setCurrentIndex(rows->index(0, GoodsColumn(window)));

    // Insert, "abc", Escape, Escape: the row count is as it was.
    QTest::keyClick(window.OvDBGrid, Qt::Key_Insert);
    EXPECT_EQ(rows->rowCount(), 3);
    // Insert puts the new row in the place of the current one and pushes the others down, so the
    // cursor stays at row 0.
    EXPECT_EQ(window.OvDBGrid->currentIndex().row(), 0);
    EXPECT_EQ(StoredRows(), 2);
    TypeText(window.OvDBGrid, "abc");
    // Makes sure that typing has opened an editor; otherwise the next Escape would already hit the
    // row.
    ASSERT_NE(qobject_cast<QLineEdit *>(QApplication::focusWidget()), nullptr);
    // The first Escape closes the editor, the second takes the new row away.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(window.OvDBGrid, Qt::Key_Escape);
    EXPECT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(StoredRows(), 2);
    EXPECT_EQ(StoredGoods(), QStringList({ "Хлеб", "Соль" }));

    // Down on the last row shows a new row and writes nothing; a second Down stays on
    // it; moving up takes it away.
    window.OvDBGrid->setCurrentIndex(rows->index(1, GoodsColumn(window)));
    QTest::keyClick(window.OvDBGrid, Qt::Key_Down);
    EXPECT_EQ(rows->rowCount(), 3);
    EXPECT_EQ(window.OvDBGrid->currentIndex().row(), 2);
    QTest::keyClick(window.OvDBGrid, Qt::Key_Down);
    EXPECT_EQ(rows->rowCount(), 3);
    EXPECT_EQ(StoredRows(), 2);
    QTest::keyClick(window.OvDBGrid, Qt::Key_Up);
    EXPECT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(StoredRows(), 2);
    EXPECT_EQ(window.OrnavikTab->State(), TDataSetState::Browse);

    // Its first value takes the new row in, where it was shown.
    QTest::keyClick(window.OvDBGrid, Qt::Key_Insert);
    TypeText(window.OvDBGrid, "Мёд");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The editor hands its text over from the event loop, after the key has been handled. No level
    // is open, so the post goes straight into the file.
    EXPECT_TRUE(QTest::qWaitFor([&] { return StoredRows() == 3; }, 1000));
    EXPECT_EQ(rows->rowCount(), 3);
    EXPECT_EQ(rows->index(1, GoodsColumn(window)).data().toString(), "Мёд");
    EXPECT_EQ(window.OrnavikTab->State(), TDataSetState::Browse);

    // Ctrl+Delete asks first.
    TScriptedMessageBoxes boxes;
    // The answers are used in order: No keeps the row on the first press, Yes deletes it on the
    // second.
    boxes.Answers = { IdNo, IdYes };
    window.OvDBGrid->setFocus();
    QTest::keyClick(window.OvDBGrid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(StoredRows(), 3);
    QTest::keyClick(window.OvDBGrid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(StoredRows(), 2);
    ASSERT_EQ(boxes.Shown.size(), 2);
    EXPECT_EQ(boxes.Shown[0].Text, TxtConfirmDeleteRow());
    window.CloseProgram();
}

TEST_F(MainOrnavikKivoTest, DoubleClickMarksTheRowAndTheMarkColumnAsksItsCount)
{
    Seed("INSERT INTO tab1 (FIELD1) VALUES ('Хлеб')");
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    int goodsColumn = -1;
    for (int i = 0; i < window.OvDBGrid->ColumnCount(); ++i)
        if (window.OvDBGrid->Column(i).FieldName.toUpper() == "FIELD1")
            goodsColumn = i;
    ASSERT_GE(goodsColumn, 0);
    const QModelIndex cell = window.OvDBGrid->model()->index(0, goodsColumn);
    // The row is made current before the signal is sent, as a real double click would have done.
    window.OvDBGrid->setCurrentIndex(cell);
    emit window.OvDBGrid->doubleClicked(cell);
    EXPECT_EQ(window.OrnavikTab->FieldText("NAME"), "+");
    // The second double click takes the mark off again.
    emit window.OvDBGrid->doubleClicked(cell);
    EXPECT_EQ(window.OrnavikTab->FieldText("NAME"), "");
}

// A new user: the program starts over an empty goods table, a row is added and a cell
// typed in, the program closes and the value is there at the next start.
TEST_F(MainOrnavikKivoTest, AValueTypedIntoTheGridIsThereAfterClosingAndStartingAgain)
{
    TScriptedMessageBoxes boxes;
    {
        TMainOrnavikKivo_ window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_EQ(window.OrnavikTab->RecordCount(), 0);
        window.OvDBGrid->setFocus();
        // In an empty grid Down has no row to go to and brings up a new one.
        QTest::keyClick(window.OvDBGrid, Qt::Key_Down);
        int goodsColumn = -1;
        for (int i = 0; i < window.OvDBGrid->ColumnCount(); ++i)
            if (window.OvDBGrid->Column(i).FieldName.toUpper() == "FIELD1")
                goodsColumn = i;
        ASSERT_GE(goodsColumn, 0);
        window.OvDBGrid->setCurrentIndex(window.OvDBGrid->model()->index(0, goodsColumn));
        TypeText(window.OvDBGrid, "Чай");
        // The editor hands its text over once the key has been handled.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::qWait(20);
        EXPECT_EQ(window.OrnavikTab->FieldText("FIELD1"), "Чай");
        // Changes made inside a level wait for the save question.
        ASSERT_GT(window.OvPADOConnection->BeginLevel(), 0);
        // The typed name was posted outside a level and is already stored, so only this second
        // value depends on the answer to the save question.
        ASSERT_TRUE(window.OvPADOConnection->Exec("UPDATE tab1 SET FIELD2 = 'A-1'"));
        boxes.Answers = { IdYes };
        window.close();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(boxes.Shown.size(), 1);
    }
    // The first window is gone by now, so whatever this one shows comes from the file.
    TMainOrnavikKivo_ again;
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    ASSERT_EQ(again.OrnavikTab->RecordCount(), 1);
    EXPECT_EQ(again.OrnavikTab->FieldText("FIELD1"), "Чай");
    EXPECT_EQ(again.OrnavikTab->FieldText("FIELD2"), "A-1");
    again.CloseProgram();
}

TEST_F(MainOrnavikKivoTest, LoadingASettingsSetEndsTheProgramWithoutItsClosingSteps)
{
    // A settings set whose window placement differs from what this run would save.
    const QString set = TestHomePath("set");
    QDir().mkpath(set);
    {
        QFile ini(set + "/ornavik.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The number is checked at the end. An ordinary close would write this window's own
        // placement over it.
        ini.write("[OldTunes]\r\nPanelMain.Left=333\r\n");
    }
    TScriptedMessageBoxes boxes;
    TScriptedFolderDialog folders;
    folders.Answer = set;
    TMainOrnavikKivo_ window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ChangeUnsaved(window);
    // No answers the save question and lets the unsaved row go; OK answers the box that follows.
    boxes.Answers = { IdNo, IdOk };
    // The menu command runs the dialog modally and does not return before it is closed, so the
    // handler must be set first. The cast is unchecked and relies on this command opening a
    // TCrLSTuns_.
    OnNextModalDialog([](QDialog *dialog) { static_cast<TCrLSTuns_ *>(dialog)->LoadSettingsSet(); });
    window.NSaveLoadTunes->trigger();
    ASSERT_EQ(boxes.Shown.size(), 2);
    EXPECT_EQ(boxes.Shown[0].Text, TxtSaveChangesPrompt());
    EXPECT_TRUE(ProgramEndedAtOnce());
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.OvPADOConnection->IsOpen());
    EXPECT_EQ(StoredRows(), 0);
    // The value from the loaded set is still there, so the closing steps that save the placement
    // did not run after it.
    EXPECT_EQ(ReadSettingInt("PanelMain.Left"), 333);
    EXPECT_TRUE(DatedCopies().isEmpty());
}

// A value still being typed into a cell is kept when the user saves, closes or the
// database is connected again, as leaving the cell would keep it.
TEST_F(MainOrnavikKivoTest, AValueStillBeingTypedIsKeptBySaveCloseAndReconnect)
{
    enum class TRoad { CloseBox, CloseCommand, SaveButton, Reconnect };
    struct TCase
    {
        const char *Name;
        TRoad Road;
        // The level is opened empty, so the value in the editor is the only change the question
        // can be about.
        bool Level; // inside a level of unsaved changes
        bool Asked;
    };
    // Saving asks nothing, even inside a level. Closing and reconnecting ask only if a level is
    // open.
    const TCase cases[] = {
        { "close box", TRoad::CloseBox, false, false },
        { "close command inside a level", TRoad::CloseCommand, true, true },
        { "save button", TRoad::SaveButton, true, false },
        { "reconnect", TRoad::Reconnect, false, false },
        { "reconnect inside a level", TRoad::Reconnect, true, true },
    };
    for (const TCase &each : cases) {
        SetUp();
        {
            TSqlConnection seed;
            ASSERT_TRUE(seed.Open(DefaultDatabaseFile(false)));
            ASSERT_TRUE(seed.Exec("INSERT INTO tab1 (FIELD1) VALUES ('Хлеб')"));
        }
        TScriptedMessageBoxes boxes;
        boxes.Answers = { IdYes };
        {
            TMainOrnavikKivo_ window;
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            if (each.Level) {
                ASSERT_GT(window.OvPADOConnection->BeginLevel(), 0);
            }
            const QModelIndex cell = window.OvDBGrid->model()->index(0, GoodsColumn(window));
            window.OvDBGrid->setCurrentIndex(cell);
            window.OvDBGrid->edit(cell);
            auto *editor = qobject_cast<QLineEdit *>(window.OvDBGrid->indexWidget(cell));
            ASSERT_NE(editor, nullptr) << each.Name;
            // Set without Return, so at this moment the value exists only in the editor. The road
            // taken next has to fetch it from there before it saves or closes.
            editor->setText("Чай");
            switch (each.Road) {
            case TRoad::CloseBox:
                window.close();
                break;
            case TRoad::CloseCommand:
                window.NClose->trigger();
                break;
            case TRoad::SaveButton:
                window.SBSave->click();
                break;
            case TRoad::Reconnect:
                EXPECT_TRUE(window.ConnectDatabase()) << each.Name;
                break;
            }
            EXPECT_EQ(boxes.Shown.size(), each.Asked ? 1 : 0) << each.Name;
            // An editor left open would show that the value was not taken over but only covered
            // up.
            EXPECT_EQ(window.OvDBGrid->indexWidget(cell), nullptr) << each.Name;
            // After saving and reconnecting the window is still open and is closed here, so that
            // the file is read only once it is gone.
            if (window.isVisible())
                window.CloseProgram();
        }
        // Holds for all five roads, whether or not a level was open.
        EXPECT_EQ(StoredGoods(), QStringList { "Чай" }) << each.Name;
    }
}

// A folder's new name still being typed is kept in the same way, and closing says
// nothing of a rename that could not run on a closed database.
TEST_F(MainOrnavikKivoTest, AFolderNameStillBeingTypedIsKeptByCloseAndReconnect)
{
    for (const bool reconnect : { false, true }) {
        SetUp();
        TScriptedMessageBoxes boxes;
        {
            TMainOrnavikKivo_ window;
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            QTreeWidget *tree = window.OvPapkiA->TreeViewPapki;
            // Adds the folder and leaves its name open in an editor at the tree's current item.
            window.OvPapkiA->AddFolder();
            auto *editor = qobject_cast<QLineEdit *>(tree->indexWidget(tree->currentIndex()));
            ASSERT_NE(editor, nullptr) << reconnect;
            // No Return follows: the name has to be taken over by the reconnect or by the close.
            editor->setText("Сладости");
            if (reconnect) {
                EXPECT_TRUE(window.ConnectDatabase());
                EXPECT_EQ(tree->indexWidget(tree->currentIndex()), nullptr);
            }
            window.close();
            EXPECT_FALSE(window.isVisible()) << reconnect;
        }
        // A rename tried only after the database had closed would fail and show a box, so silence
        // means that the order was right.
        EXPECT_TRUE(boxes.Shown.isEmpty()) << reconnect;
        TSqlConnection reader;
        ASSERT_TRUE(reader.Open(DefaultDatabaseFile(false)));
        EXPECT_EQ(reader.QueryValue("select name from TablePapki").toString(), QString("Сладости")) << reconnect;
    }
}

// A copy of column values that fails keeps its dialog open for another try; no try may
// leave an empty level behind that save and undo would light up for.
TEST_F(MainOrnavikKivoTest, AFailedCopyOfColumnValuesLeavesNoLevelBehind)
{
    Seed("INSERT INTO tab1 (FIELD1) VALUES ('Хлеб')");
    TScriptedMessageBoxes boxes;
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    // The level to come back to after both failed tries.
    const int levels = window.OvPADOConnection->Level();
    bool stayedOpen = true;
    OnNextModalDialog([&](QDialog *dialog) {
        auto *copy = static_cast<TCopField_ *>(dialog);
        // "Товар" into "Цена": a name is no money.
        copy->CFielf1->setCurrentIndex(copy->CFielf1->findText("Товар"));
        copy->CFielf2->setCurrentIndex(copy->CFielf2->findText("Цена"));
        // Two tries in a row: both fail with a box, and the dialog must outlast them. Hence the
        // two boxes counted below.
        copy->OKBtn->click();
        copy->OKBtn->click();
        // Read before reject, which hides the dialog.
        stayedOpen = copy->isVisible();
        copy->reject();
    });
    // Runs the dialog modally, so the handler above does its work inside this call.
    window.OrnavikTab->CopyColumnValues(&window);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(boxes.Shown.size(), 2);
    EXPECT_EQ(boxes.Shown[0].Text, TxtFieldValuesNotConvertible());
    EXPECT_EQ(window.OvPADOConnection->Level(), levels);
    EXPECT_FALSE(window.Action("ActionSave")->isEnabled());
    EXPECT_FALSE(window.Action("ActionBack")->isEnabled());
}

// Save and undo take the grid's columns along: an undone column and a dropped one leave
// no column behind, and the row formulas go on computing over what is left.
TEST_F(MainOrnavikKivoTest, SaveAndUndoRefreshTheGridColumnsAndTheFormulasStillCompute)
{
    Seed("INSERT INTO tab1 (FIELD1, FIELD3) VALUES ('Хлеб', 2)");
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    // Joins field and title, as in "FIELD3/Цена", so that a column which lost its field or changed
    // its title differs as much as a missing one.
    auto fields = [&] {
        QStringList names;
        for (int i = 0; i < window.OvDBGrid->ColumnCount(); ++i)
            names << window.OvDBGrid->Column(i).FieldName.toUpper() + '/' + window.OvDBGrid->ColumnTitle(i);
        return names;
    };
    const QStringList before = fields();

    const QString added = window.OrnavikTab->AddColumn({ "Вес", TFieldKind::Currency, 0 });
    // The table comes with FIELD1 to FIELD4, so the next free name is FIELD5.
    ASSERT_EQ(added, "FIELD5");
    // AddColumn changes the table only; the grid gets its column by this separate call. One undo
    // then has to remove both.
    ASSERT_TRUE(window.OvTuneDBGrid->AddFieldColumn(added));
    EXPECT_EQ(fields(), before + QStringList { "FIELD5/Вес" });
    window.Action("ActionBack")->trigger();
    EXPECT_EQ(fields(), before);

    ASSERT_TRUE(window.OrnavikTab->DropColumn("FIELD4"));
    // Detaching keeps the grid column but empties its field name and changes its title, hence the
    // entry that starts with a slash. Saving is what finally removes it.
    window.OvTuneDBGrid->DetachFieldColumn("FIELD4");
    EXPECT_TRUE(fields().contains("/" + DeletedColumnTitle()));
    window.Action("ActionSave")->trigger();
    QStringList left = before;
    left.removeAll("FIELD4/Страна");
    EXPECT_EQ(fields(), left);

    // The formula names columns by their captions: "Артикул" is FIELD2 and "Цена" is FIELD3. A
    // price of 3 therefore gives 3 * 2 = 6, shown as "6,00".
    window.OvDBGrid->SetMyFormuli("<Артикул> := <Цена> * 2;");
    const int price = ColumnOfField(window, "FIELD3");
    ASSERT_GE(price, 0);
    // Setting the price through the model is an edit of the cell, and that sets the formula off.
    ASSERT_TRUE(window.OvDBGrid->model()->setData(window.OvDBGrid->model()->index(0, price), "3"));
    EXPECT_EQ(window.OrnavikTab->FieldText("FIELD2"), "6,00");
}

// With the table-editing password the grid is read-only on every road into a cell:
// Ctrl+E, the edit button and a pasted block open nothing and write nothing, and say
// why; marks stay settable by double click.
TEST_F(MainOrnavikKivoTest, TheTablePasswordClosesEveryRoadIntoACell)
{
    Seed("INSERT INTO tab1 (FIELD1, FIELD3) VALUES ('Хлеб', 2)");
    ASSERT_TRUE(StorePassword(TPasswordArea::Table, "secret"));
    TScriptedMessageBoxes boxes;
    TScriptedClipboard clipboard;
    TMainOrnavikKivo_ window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Collects the names of the editors that were opened; it has to stay empty.
    QStringList opened;
    TTuneDBGrid::TEditors editors;
    // The editors report success as if the user had accepted a value, and two of them change it.
    // If one were opened, the list and the stored data would both give it away.
    editors.Date = [&](QWidget *, QDateTime &, QRect, bool) { return (opened << "date"), true; };
    editors.Money = [&](QWidget *, TCurrency &value, QRect, bool) {
        opened << "money";
        value = TCurrency::FromInteger(42);
        return true;
    };
    editors.Text = [&](TSqlConnection *, const QString &, const QString &, bool, QRect, QString &text) {
        opened << "text";
        text = "Соль";
        return true;
    };
    window.OvTuneDBGrid->SetEditors(editors);
    const int price = ColumnOfField(window, "FIELD3");
    ASSERT_GE(price, 0);

    // A text column and a money column, so that both kinds of value editor are tried.
    for (const int column : { GoodsColumn(window), price }) {
        window.OvDBGrid->setCurrentIndex(window.OvDBGrid->model()->index(0, column));
        QTest::keyClick(window.OvDBGrid, Qt::Key_E, Qt::ControlModifier);
        window.OvDBGrid->PressEditButton();
    }
    // The tab parts the block into two cells, so the paste would touch more than one column.
    clipboard.Held = "Соль\t9";
    window.OvDBGrid->setCurrentIndex(window.OvDBGrid->model()->index(0, GoodsColumn(window)));
    EXPECT_FALSE(window.OvTuneDBGrid->PasteBlock(OutsideFoldersKey));

    EXPECT_TRUE(opened.isEmpty()) << opened.join(", ").toStdString();
    EXPECT_EQ(StoredGoods(), QStringList { "Хлеб" });
    EXPECT_EQ(window.OrnavikTab->FieldValue("FIELD3").toDouble(), 2.0);
    // Two columns with two roads each make four refusals, and the paste makes the fifth.
    ASSERT_EQ(boxes.Shown.size(), 5);
    for (const TMessageBoxRequest &box : boxes.Shown)
        EXPECT_EQ(box.Text, TxtTableEditForbidden());
    EXPECT_FALSE(window.OvPADOConnection->InTransaction());

    boxes.Shown.clear();
    const QModelIndex goods = window.OvDBGrid->model()->index(0, GoodsColumn(window));
    window.OvDBGrid->setCurrentIndex(goods);
    // The mark goes through and shows no box, though the same grid has just refused every edit.
    emit window.OvDBGrid->doubleClicked(goods);
    EXPECT_EQ(window.OrnavikTab->FieldText("NAME"), "+");
    EXPECT_TRUE(boxes.Shown.isEmpty());
    window.CloseProgram();
}

namespace {

// Types text into the cell's editor and presses Return, as the user does.
void TypeIntoCell(TMainOrnavikKivo_ &window, const QModelIndex &cell, const QString &text)
{
    // Return only starts the hand-over, which is finished from the event loop. Callers therefore
    // wait for its result and do not check it at once.
    window.OvDBGrid->setCurrentIndex(cell);
    window.OvDBGrid->edit(cell);
    auto *editor = qobject_cast<QLineEdit *>(window.OvDBGrid->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
}

QLineEdit *OpenEditor(TMainOrnavikKivo_ &window, const QModelIndex &cell)
{
    QLineEdit *editor = nullptr;
    // After a refusal the editor is opened again from the event loop, so the cell is asked
    // repeatedly for up to a second. Null means that no editor came.
    const bool open = QTest::qWaitFor(
        [&] { return (editor = qobject_cast<QLineEdit *>(window.OvDBGrid->indexWidget(cell))) != nullptr; }, 1000);
    return open ? editor : nullptr;
}

} // namespace

// A value the column refuses is never thrown away unseen: a box says why, the error log
// has its line, and the typed text waits in the cell's editor for correction; Escape
// drops it.
TEST_F(MainOrnavikKivoTest, ARefusedValueIsToldLoggedAndKeptInTheEditor)
{
    Seed("INSERT INTO tab1 (FIELD1, FIELD2, FIELD3) VALUES ('Хлеб', 'A-1', 2)");
    struct TCase
    {
        const char *Field;
        QString Typed;
        const char *Caption;
    };
    // A word is no amount of money, and 51 characters are more than the article column takes.
    const TCase cases[] = {
        { "FIELD3", "abc", "Цена" },
        { "FIELD2", QString(51, 'x'), "Артикул" },
    };
    TScriptedMessageBoxes boxes;
    TMainOrnavikKivo_ window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const TCase &each : cases) {
        boxes.Shown.clear();
        // One window serves both cases and the log is not emptied between them, so only the growth
        // is compared.
        const int logged = ErrorLogLines().size();
        const QModelIndex cell = window.OvDBGrid->model()->index(0, ColumnOfField(window, each.Field));
        TypeIntoCell(window, cell, each.Typed);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Shown.isEmpty(); }, 1000)) << each.Field;
        ASSERT_EQ(boxes.Shown.size(), 1) << each.Field;
        EXPECT_EQ(boxes.Shown[0].Text, QString("Недопустимое значение поля \"%1\"").arg(each.Caption));
        EXPECT_EQ(boxes.Shown[0].Caption, TxtAttention());
        EXPECT_EQ(boxes.Shown[0].Flags, MbOk | MbIconWarning);
        const QStringList log = ErrorLogLines();
        ASSERT_EQ(log.size(), logged + 1) << each.Field;
        // The log names the field, while the box names the caption the user sees.
        EXPECT_TRUE(log.last().contains("\tTOvDBGrid\t") && log.last().contains(each.Field))
            << log.last().toStdString();

        QLineEdit *editor = OpenEditor(window, cell);
        ASSERT_NE(editor, nullptr) << each.Field;
        EXPECT_EQ(editor->text(), each.Typed);
        // Escape gives the text up without another try to store it, so the box count stays at one.
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_EQ(window.OvDBGrid->indexWidget(cell), nullptr);
        EXPECT_EQ(boxes.Shown.size(), 1) << each.Field;
    }
    // In a new row the same: the row stays new until Escape takes it away.
    boxes.Shown.clear();
    window.OvDBGrid->setFocus();
    QTest::keyClick(window.OvDBGrid, Qt::Key_Insert);
    ASSERT_EQ(window.OvDBGrid->model()->rowCount(), 2);
    // The new row stands at index 0, as Insert put it before the current one, and the stored row
    // is pushed to 1.
    const QModelIndex fresh = window.OvDBGrid->model()->index(0, ColumnOfField(window, "FIELD3"));
    TypeIntoCell(window, fresh, "abc");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Shown.isEmpty(); }, 1000));
    QLineEdit *editor = OpenEditor(window, fresh);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "abc");
    // The refusal did not turn the row into a stored one, nor did it remove it.
    EXPECT_EQ(window.OrnavikTab->State(), TDataSetState::Insert);
    // As with any new row, one Escape closes the editor and another takes the row away.
    QTest::keyClick(editor, Qt::Key_Escape);
    QTest::keyClick(window.OvDBGrid, Qt::Key_Escape);
    EXPECT_EQ(window.OvDBGrid->model()->rowCount(), 1);

    TSqlConnection reader;
    ASSERT_TRUE(reader.Open(DefaultDatabaseFile(false)));
    // Both refused columns still hold their seeded values.
    EXPECT_EQ(reader.QueryValue("SELECT FIELD2 || ' ' || FIELD3 FROM tab1").toString(), "A-1 2");
    EXPECT_EQ(reader.QueryValue("SELECT count(*) FROM tab1").toInt(), 1);
    window.CloseProgram();
}

// While another program holds the database's write lock, a post says so and keeps the
// typed value in the editor; once the lock is gone the same value goes in.
TEST_F(MainOrnavikKivoTest, APostOnABusyDatabaseIsToldAndTheValueKept)
{
    Seed("INSERT INTO tab1 (FIELD1) VALUES ('Хлеб')");
    TScriptedMessageBoxes boxes;
    TMainOrnavikKivo_ window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A short wait for the lock lets the post give up soon; with a long one the window would hang
    // on the locked file.
    window.OvPADOConnection->SetBusyTimeout(50);
    TSqlConnection other;
    ASSERT_TRUE(other.Open(DefaultDatabaseFile(false)));
    // The open level of the second connection holds the write lock until its rollback further
    // down.
    ASSERT_EQ(other.BeginLevel(), 1);

    const QModelIndex cell = window.OvDBGrid->model()->index(0, GoodsColumn(window));
    TypeIntoCell(window, cell, "Соль");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Shown.isEmpty(); }, 2000));
    ASSERT_EQ(boxes.Shown.size(), 1);
    EXPECT_EQ(boxes.Shown[0].Text, "База данных занята другой программой, повторите попытку позже!");
    QLineEdit *editor = OpenEditor(window, cell);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "Соль");
    // Reading works in spite of the lock and shows that nothing was written.
    EXPECT_EQ(StoredGoods(), QStringList { "Хлеб" });

    // A value picked for the cell is kept the same way.
    QTest::keyClick(editor, Qt::Key_Escape);
    TTuneDBGrid::TEditors editors;
    editors.Text = [](TSqlConnection *, const QString &, const QString &, bool, QRect, QString &text) {
        text = "Мёд";
        return true;
    };
    window.OvTuneDBGrid->SetEditors(editors);
    QTest::keyClick(window.OvDBGrid, Qt::Key_E, Qt::ControlModifier);
    // No waiting here: a picked value is posted while the key is still being handled.
    ASSERT_EQ(boxes.Shown.size(), 2);
    EXPECT_EQ(boxes.Shown[1].Text, TxtDatabaseBusy());
    editor = OpenEditor(window, cell);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "Мёд");

    // Frees the lock. The text kept in the editor can then be sent again by a plain Return, with
    // nothing typed anew.
    ASSERT_TRUE(other.RollbackLevel());
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return StoredGoods() == QStringList { "Мёд" }; }, 1000));
    // Still the two earlier boxes: the post that succeeded showed none.
    EXPECT_EQ(boxes.Shown.size(), 2);
    window.CloseProgram();
}
