/*
 * Tests the dialog that saves the program's settings to a folder, loads them back, and manages the
 * files in three load folders. Message boxes, the folder choice, the clipboard and the launcher
 * are scripted or recorded, so a test sets the answers first, calls a command and then reads what
 * was shown. Settings and files are real ones in test folders that the fixture clears before each
 * test. Ending the program goes through a hook, which lets a test carry on after a load.
 */
#include "foundation/CrLSTuns.h"
#include "foundation/LibPasswords.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvOldTune.h"
#include "platform/IniFile.h"
#include "platform/ShellFileList.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/ScriptedClipboard.h"
#include "tests/support/ScriptedFolderDialog.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TestHome.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class CrLSTunsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Clearing comes first, so files and passwords left in the data folders by an earlier test
        // cannot leak into this one.
        ClearTestDataFolders();
        FData = SettingsFolder();
    }

    static void Write(const QString &path, const QByteArray &bytes)
    {
        // Creates the parent folders too, so a test can write into a load folder that does not
        // exist yet. A failed open ends just this helper, not the test that called it.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        // "<missing>" tells a file that cannot be opened from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static QStringList Texts(const QList<TMessageBoxRequest> &shown)
    {
        QStringList texts;
        for (const TMessageBoxRequest &box : shown)
            texts << box.Text;
        return texts;
    }
    QStringList MenuState(TCrLSTuns_ &dialog, TShellFileList *list)
    {
        QStringList state;
        // PreparedMenu is asked anew on each call, so the state reflects the selection and
        // clipboard of that moment. An entry reads as its text plus " hidden" and " off" where
        // they apply; separators are skipped.
        for (QAction *action : dialog.PreparedMenu(list)->actions()) {
            if (!action->isSeparator())
                state << action->text() + (action->isVisible() ? "" : " hidden") + (action->isEnabled() ? "" : " off");
        }
        return state;
    }

    QString FData;
    TScriptedMessageBoxes FBoxes;
    TScriptedFolderDialog FFolders;
    TScriptedClipboard FClipboard;
};

} // namespace

TEST_F(CrLSTunsTest, PasswordsDisableWhatTheyProtect)
{
    ASSERT_TRUE(StorePassword(TPasswordArea::TableStructure, "s"));
    ASSERT_TRUE(StorePassword(TPasswordArea::ExternalData, "e"));
    // Built after the passwords are stored; the unlocked state is checked below on a second
    // dialog, not on this one.
    TCrLSTuns_ dialog;
    EXPECT_FALSE(dialog.SpeedButtonSave->isEnabled());
    EXPECT_FALSE(dialog.SpeedButtonOpen->isEnabled());
    for (TShellFileList *list : { dialog.ShellListView1, dialog.ShellListView2, dialog.ShellListView3 })
        EXPECT_FALSE(list->isEnabled());

    // The commands refuse even when reached another way.
    FFolders.Answer = TestHomePath("elsewhere");
    // With an answer ready, a command that went ahead would show up in Asked. It stays empty, so
    // the refusal comes before the folder question.
    dialog.SaveSettingsSet();
    dialog.LoadSettingsSet();
    EXPECT_TRUE(FFolders.Asked.isEmpty());
    const QString locked = TxtTableStructureEditBan() + " " + TxtAskAdminForFullAccess();
    EXPECT_EQ(Texts(FBoxes.Shown), QStringList({ locked, locked }));

    // Storing an empty password removes the protection.
    ASSERT_TRUE(StorePassword(TPasswordArea::TableStructure, ""));
    ASSERT_TRUE(StorePassword(TPasswordArea::ExternalData, ""));
    TCrLSTuns_ free;
    EXPECT_TRUE(free.SpeedButtonSave->isEnabled());
    EXPECT_TRUE(free.ShellListView3->isEnabled());
    EXPECT_EQ(free.ShellListView1->Folder(), DbfLoadFolder());
    EXPECT_EQ(free.ShellListView2->Folder(), TextLoadFolder());
    EXPECT_EQ(free.ShellListView3->Folder(), XlsLoadFolder());
}

TEST_F(CrLSTunsTest, SavedSetLoadsBackAndEndsTheProgramWithoutTouchingPasswords)
{
    TIniFile ini(SettingsIniFile());
    ASSERT_TRUE(ini.WriteInteger(kOldTunesSection, "Цвет главной таблицы", 5));
    ASSERT_TRUE(StorePassword(TPasswordArea::Table, "before"));
    Write(FData + "/fieldcom.txt", "saved list");
    Write(FData + "/DBFLOAD/shop.txt", "shop");
    // Compared at the end: choosing folders and copying must leave the process's current folder
    // alone.
    const QString currentFolder = QDir::currentPath();

    QStringList events;
    TSettingsExchangeHooks hooks;
    // Returning true lets the load go on. Both hooks note their call in events, which proves their
    // order and that saving calls neither.
    hooks.ConfirmUnsavedChanges = [&] {
        events << "asked";
        return true;
    };
    hooks.EndProgram = [&] { events << "ended"; };
    TCrLSTuns_ dialog(nullptr, hooks);

    const QString set = ExchangeFolder() + "/" + TxtFolder() + " 2";
    // The same answer serves both the save and the later load.
    FFolders.Answer = set;
    dialog.SpeedButtonSave->click();
    ASSERT_EQ(FFolders.Asked.size(), 1);
    EXPECT_EQ(FFolders.Asked[0].Caption, TxtChooseSettingsTargetFolder());
    EXPECT_EQ(FFolders.Asked[0].StartFolder, ExchangeFolder());
    EXPECT_TRUE(FBoxes.Shown.isEmpty());
    EXPECT_EQ(Read(set + "/DBFLOAD/shop.txt"), "shop");
    // The secret keys must be absent from the saved settings file, although a password was set
    // before saving.
    for (const QString &key : SecretSettingKeys())
        EXPECT_FALSE(TIniFile(set + "/ornavik.ini").ValueExists(kOldTunesSection, key)) << key.toStdString();
    EXPECT_TRUE(events.isEmpty());

    // The user changes the settings, then loads the saved set.
    ASSERT_TRUE(ini.WriteInteger(kOldTunesSection, "Цвет главной таблицы", 9));
    ASSERT_TRUE(StorePassword(TPasswordArea::Table, "after"));
    Write(FData + "/fieldcom.txt", "changed list");
    QFile::remove(FData + "/DBFLOAD/shop.txt");
    dialog.SpeedButtonOpen->click();
    ASSERT_EQ(FFolders.Asked.size(), 2);
    EXPECT_EQ(FFolders.Asked[1].Caption, TxtChooseSettingsSourceFolder());
    // The question about unsaved changes comes first and the program ends last, after a single
    // notice that it will close.
    EXPECT_EQ(events, QStringList({ "asked", "ended" }));
    EXPECT_EQ(Texts(FBoxes.Shown), QStringList({ TxtProgramWillClose() + " " + TxtSettingsApplyAfterRestart() }));
    // The colour goes back from 9 to 5, yet the password set after saving still holds: loading a
    // set does not bring back the old one.
    EXPECT_EQ(TIniFile(SettingsIniFile()).ReadInteger(kOldTunesSection, "Цвет главной таблицы", 0), 5);
    EXPECT_EQ(Read(FData + "/fieldcom.txt"), "saved list");
    EXPECT_EQ(Read(FData + "/DBFLOAD/shop.txt"), "shop");
    EXPECT_TRUE(CheckPassword(TPasswordArea::Table, "after"));
    EXPECT_EQ(QDir::currentPath(), currentFolder);
}

TEST_F(CrLSTunsTest, LoadStopsWhenUnsavedChangesAreKeptOrTheCopyFails)
{
    const QString set = TestHomePath("set");
    Write(set + "/fieldcom.txt", "from the set");
    Write(set + "/formuli.txt", "formulas");
    Write(FData + "/fieldcom.txt", "mine");
    FFolders.Answer = set;
    bool ended = false;
    bool keepChanges = true;
    TSettingsExchangeHooks hooks;
    // False means that the user keeps the unsaved changes, which must stop the load before
    // anything is copied.
    hooks.ConfirmUnsavedChanges = [&] { return !keepChanges; };
    hooks.EndProgram = [&] { ended = true; };
    TCrLSTuns_ dialog(nullptr, hooks);

    dialog.LoadSettingsSet();
    EXPECT_FALSE(ended);
    EXPECT_TRUE(FBoxes.Shown.isEmpty());
    EXPECT_EQ(Read(FData + "/fieldcom.txt"), "mine");

    keepChanges = false;
    // A folder with content now stands where formuli.txt has to go, so copying that file fails.
    // The error is shown and the program is not ended.
    QDir().mkpath(FData + "/formuli.txt/in-the-way");
    dialog.LoadSettingsSet();
    EXPECT_FALSE(ended);
    EXPECT_EQ(Texts(FBoxes.Shown), QStringList({ TxtCopyError() }));

    // Cancelling the folder choice asks nothing.
    FFolders.Answer.clear();
    keepChanges = true;
    FBoxes.Shown.clear();
    dialog.LoadSettingsSet();
    dialog.SaveSettingsSet();
    EXPECT_TRUE(FBoxes.Shown.isEmpty());
}

TEST_F(CrLSTunsTest, ListMenusFollowTheSelectionAndTheClipboard)
{
    // Written before the dialog is built, so that its list already shows both files.
    Write(FData + "/TXTLOAD/a.txt", "a");
    Write(FData + "/TXTLOAD/b.txt", "b");
    TRecordingLauncher launcher;
    TCrLSTuns_ dialog;
    TShellFileList *list = dialog.ShellListView2;
    ASSERT_EQ(list->FileNames(), QStringList({ "a.txt", "b.txt" }));
    // "Открыть" stays hidden and off here and with a file selected below, although OpenSelected
    // works when called directly.
    EXPECT_EQ(MenuState(dialog, list),
              QStringList({ "Открыть hidden off", "Копировать off", "Вставить off", "Удалить off" }));

    dialog.OpenSelected(list);
    dialog.DeleteSelected(list);
    EXPECT_EQ(Texts(FBoxes.Shown), QStringList({ TxtNoFileChosen(), TxtNoFileChosen() }));
    EXPECT_TRUE(launcher.Opened.isEmpty());

    list->SelectFile("b.txt");
    EXPECT_EQ(MenuState(dialog, list), QStringList({ "Открыть hidden off", "Копировать", "Вставить off", "Удалить" }));
    dialog.OpenSelected(list);
    ASSERT_EQ(launcher.Opened.size(), 1);
    EXPECT_EQ(launcher.Opened[0].toLocalFile(), FData + "/TXTLOAD/b.txt");

    // Copy, then paste into the same list: the replace is asked and harms nothing.
    dialog.CopySelected(list);
    // The first list has no selection, yet its third entry, paste, is on: it depends on the
    // clipboard, not on the list's own selection.
    EXPECT_EQ(MenuState(dialog, dialog.ShellListView1).at(2), "Вставить");
    FBoxes.Shown.clear();
    FBoxes.Answers = { IdYes };
    dialog.PasteInto(list);
    ASSERT_EQ(FBoxes.Shown.size(), 1);
    EXPECT_EQ(FBoxes.Shown[0].Caption, "Подтвердите замену файла");
    EXPECT_EQ(Read(FData + "/TXTLOAD/b.txt"), "b");

    // Pasting reads the copied file again, so one copy serves both pastes, and the target list
    // shows the new file at once.
    dialog.PasteInto(dialog.ShellListView3);
    EXPECT_EQ(dialog.ShellListView3->FileNames(), QStringList({ "b.txt" }));

    // Delete after Yes; a file gone meanwhile is an error.
    FBoxes.Shown.clear();
    FBoxes.Answers = { IdYes };
    dialog.DeleteSelected(list);
    EXPECT_EQ(list->FileNames(), QStringList({ "a.txt" }));
    list->SelectFile("a.txt");
    // Removed behind the list's back after being selected, so the deletion is still confirmed and
    // then fails. That makes the three texts below: two questions and one error.
    QFile::remove(FData + "/TXTLOAD/a.txt");
    FBoxes.Answers = { IdYes };
    dialog.DeleteSelected(list);
    EXPECT_EQ(Texts(FBoxes.Shown), QStringList({ TxtConfirmDelete(), TxtConfirmDelete(), TxtDeleteError() }));
}
