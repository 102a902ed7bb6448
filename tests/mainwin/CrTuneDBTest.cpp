/*
 * Opens the settings dialog on emptied data folders and checks what its controls show, what OK and
 * Close leave in the settings, and how the field list, the password boxes and the folder choices
 * react. Message boxes, password entries, file and folder dialogs, the main library and the
 * message timer are replaced by scripted ones, and a test fills in their answers before the click
 * that uses them. The second fixture builds the real main window on copies of the shipped database
 * and reaches the dialog through its action, to see what happens outside the dialog: a
 * reconnection, or grids that become read-only.
 */
#include "mainwin/CrTuneDB.h"

#include "foundation/LibImportKivo.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibPasswords.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvDeferredMessage.h"
#include "foundation/OvOldTune.h"
#include "goods/OvDBGrid.h"
#include "goods/OvPapki.h"
#include "mainwin/ControlBar.h"
#include "mainwin/DlgRen.h"
#include "mainwin/MainOrnavikKivo.h"
#include "mainwin/OvLincsMainWindow.h"
#include "platform/IniFile.h"
#include "platform/PathTools.h"
#include "platform/SqlConnection.h"
#include "tests/support/FakeMainLibrary.h"
#include "tests/support/ManualTimer.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedFolderDialog.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/ScriptedOpenFileDialog.h"
#include "tests/support/ScriptedPasswordEntry.h"
#include "tests/support/TestHome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A file that cannot be opened gives a marker text, so a missing file is not taken for an empty
// one when contents are compared.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList Lines(const QListWidget *list)
{
    QStringList lines;
    for (int row = 0; row < list->count(); ++row)
        lines.append(list->item(row)->text());
    return lines;
}

// Answers the name dialog that opens next.
void AnswerName(const QString &answer)
{
    // The hook has to be set before the call that opens the dialog, because that call does not
    // return until the dialog is closed. The answer is captured by value, as the hook runs after
    // this function has returned.
    OnNextModalDialog([answer](QDialog *dialog) {
        auto *names = qobject_cast<TDlgRen_ *>(dialog);
        ASSERT_NE(names, nullptr);
        names->stroka->setText(answer);
        dialog->accept();
    });
}

class CrTuneDBTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The folders are emptied before any dialog is built, because the dialog reads its
        // settings from them. The data folder common to all users is then moved to a temporary
        // one.
        ClearTestDataFolders();
        ASSERT_TRUE(FCommon.isValid());
        SetCommonAppDataFolder(FCommon.path());
        // The library's reply holds one field per line, each a name and a number; the list in the
        // dialog shows these lines as they are.
        FFake.FieldList("Товар,30\r\nЦена,10\r\n");
        FLinks.SetControlBarN1(&FBar);
    }
    void TearDown() override { SetCommonAppDataFolder(QString()); }

    // A dialog shown without waiting, as its first showing leaves it.
    std::unique_ptr<TCrTuneDB_> Open()
    {
        // The dialog keeps working with FLinks, so it must not outlive the fixture.
        auto dialog = std::make_unique<TCrTuneDB_>(&FLinks);
        dialog->show();
        return dialog;
    }

    QTemporaryDir FCommon;
    TFakeMainLibrary FFake;
    TScriptedMessageBoxes FBoxes;
    // Declared before FLinks, which is given its address. Members are destroyed in reverse order,
    // so FLinks goes first.
    TControlBar FBar;
    TLincsMainWindow FLinks;
};

} // namespace

TEST_F(CrTuneDBTest, AFreshSettingsFileShowsTheDefaults)
{
    auto dialog = Open();
    EXPECT_EQ(dialog->SpinCDSBaza->value(), 10);
    EXPECT_EQ(dialog->CEAN13->currentText(), TxtVariant2());
    EXPECT_TRUE(dialog->RadioButtonMSWordExcel->isChecked());
    EXPECT_FALSE(dialog->Ch_pause->isChecked());
    EXPECT_FALSE(dialog->time_pause->isEnabled());
    EXPECT_TRUE(dialog->RBUserDatabase->isChecked());
    EXPECT_EQ(dialog->EditPathMDB->text(), DefaultDatabaseFile(false));
    EXPECT_FALSE(dialog->EditPathMDB->isEnabled());
    EXPECT_FALSE(dialog->CheckTab->isChecked());
    EXPECT_TRUE(dialog->EditFirmName->text().isEmpty());
    EXPECT_EQ(Lines(dialog->ListBoxFieldCom), QStringList({ "Товар,30", "Цена,10" }));
    EXPECT_EQ(dialog->ListBoxFieldCom->currentRow(), 0);
    EXPECT_EQ(dialog->PageControl1->count(), 8);
}

TEST_F(CrTuneDBTest, OkWritesEveryOptionAndCloseWritesNone)
{
    // Gives the settings file some content before the dialog opens, so that the comparison after
    // Close has something to compare, including an option the test does not touch.
    WriteSettingInt("Цвет главной таблицы", 5);
    const QByteArray before = Bytes(SettingsIniFile());
    auto change = [](TCrTuneDB_ &dialog) {
        dialog.RadioButtonPrint->setChecked(true);
        dialog.Ch_pause->setChecked(true);
        dialog.time_pause->setValue(7);
        dialog.CEAN13->setCurrentIndex(0);
        dialog.ChMetki->setChecked(true);
        dialog.ChTablica->setChecked(true);
        // click() and not setChecked(), because only click() also emits clicked(). The effect of
        // this box is seen on the bar at once, before OK. The database button below is clicked for
        // the same reason.
        dialog.ChFlashPodskazki->click();
        dialog.CH_show_firm->setChecked(true);
        dialog.EditFirmName->setText("ООО «Ромашка»\nмагазин");
        dialog.SpinCDSBaza->setValue(30);
        dialog.RBAnyDatabase->click();
        dialog.EditPathMDB->setText("/srv/goods.mdb");
    };
    {
        auto dialog = Open();
        change(*dialog);
        // Hints are already off on the bar while the dialog is still open. Close has to turn them
        // on again, which is checked after the block.
        EXPECT_FALSE(FBar.ShowHint());
        dialog->BtnClose->click();
    }
    // The dialog is destroyed by now, so anything written on its way out would show up here as
    // well.
    EXPECT_EQ(Bytes(SettingsIniFile()), before);
    EXPECT_FALSE(QFile::exists(CmdProgIniFile()));
    EXPECT_TRUE(FBar.ShowHint());
    EXPECT_FALSE(FFake.CommandNames().contains("SaveAllFieldsCom"));

    auto dialog = Open();
    change(*dialog);
    dialog->BitBtn1->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Stored numbers are not always those of the control: the first entry of the barcode font
    // list, index 0, is saved as 1. The price tag directory option was not touched by the changes
    // above and is still written, as 0, because OK saves every option.
    const struct
    {
        QString Key;
        QString Value;
    } written[] = {
        { TxtPrinterOutput(), "1" },
        { TxtPrintDialogPause(), "7" },
        { TxtEan13FontVariant(), "1" },
        { TxtDisableMarkDialogs(), "1" },
        { TxtDisableTableEditDialogs(), "1" },
        { TxtDisablePopupHints(), "1" },
        { TxtHideFirmNameOnTag(), "1" },
        { TxtChoosePriceTagDirectory(), "0" },
        { TxtDatabaseKeepDays(), "30" },
        { TxtChooseDatabaseConnection(), "2" },
        { DatabasePathSettingKey(), "/srv/goods.mdb" },
    };
    for (const auto &each : written)
        EXPECT_EQ(ReadSettingStr(each.Key), each.Value) << each.Key.toStdString();
    // The line break typed into the name is saved as a space, so the name stays on one line of the
    // settings file.
    EXPECT_EQ(ReadFirmName(), "ООО «Ромашка» магазин");
    EXPECT_TRUE(dialog->DatabaseLocationChanged());
    // Saving the fields must be the last thing asked of the library. The first item of a call is
    // its name and the third is the list, joined by CR LF with none after the last line, although
    // the reply it came from ended with one.
    const QList<QStringList> calls = FFake.Calls();
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.last().value(0), "SaveAllFieldsCom");
    EXPECT_EQ(calls.last().value(2), "Товар,30\r\nЦена,10");
    EXPECT_TRUE(FBoxes.Shown.isEmpty());
}

TEST_F(CrTuneDBTest, TheFieldListIsEditedUnlessTheStructureIsProtected)
{
    auto dialog = Open();
    QListWidget *list = dialog->ListBoxFieldCom;
    AnswerName("Артикул");
    dialog->AddField();
    EXPECT_EQ(Lines(list), QStringList({ "Товар,30", "Цена,10", "Артикул" }));
    EXPECT_EQ(list->currentRow(), 2);
    // A name already there is only chosen.
    AnswerName("товар,30");
    // The match ignores case: "товар,30" finds "Товар,30", so the count stays 3 and the selection
    // goes back to row 0.
    dialog->AddField();
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentRow(), 0);

    // Inserting works before the selected line: with row 1 selected the new name takes row 1, and
    // "Цена,10" moves down to row 2. The new line is then the selected one, which the renaming
    // below builds on.
    list->setCurrentRow(1);
    AnswerName("Страна");
    dialog->InsertField();
    EXPECT_EQ(Lines(list), QStringList({ "Товар,30", "Страна", "Цена,10", "Артикул" }));
    // "Цена,10" is already the name of another line, so the renaming is refused and row 1 keeps
    // its text.
    AnswerName("Цена,10");
    dialog->RenameField();
    EXPECT_EQ(list->item(1)->text(), "Страна");
    AnswerName("Вес");
    dialog->RenameField();
    EXPECT_EQ(list->item(1)->text(), "Вес");

    // The line changes places with the one below, and the selection goes along with it from row 1
    // to row 2, so the deletions below concern "Вес".
    dialog->MoveFieldDown();
    EXPECT_EQ(Lines(list), QStringList({ "Товар,30", "Цена,10", "Вес", "Артикул" }));
    EXPECT_EQ(list->currentRow(), 2);
    // Answers are used in order: the first deletion is declined and the list keeps its 4 lines,
    // the second is confirmed.
    FBoxes.Answers = { IdNo, IdYes };
    dialog->DeleteField();
    EXPECT_EQ(list->count(), 4);
    dialog->DeleteField();
    EXPECT_EQ(Lines(list), QStringList({ "Товар,30", "Цена,10", "Артикул" }));
    FBoxes.Shown.clear();

    // The password is stored while the dialog is already open, so each command has to check the
    // protection when it is called. No name is prepared for the name dialog, because the commands
    // must stop before opening it. Each of the four shows one box instead.
    ASSERT_TRUE(StorePassword(TPasswordArea::TableStructure, "s"));
    dialog->AddField();
    dialog->InsertField();
    dialog->RenameField();
    dialog->DeleteField();
    EXPECT_EQ(Lines(list), QStringList({ "Товар,30", "Цена,10", "Артикул" }));
    ASSERT_EQ(FBoxes.Shown.size(), 4);
    EXPECT_EQ(FBoxes.Shown[0].Text, TxtTableStructureEditBan() + " " + TxtAskAdminForFullAccess());
}

TEST_F(CrTuneDBTest, WithoutTheLibraryTheListHasItsOneLineAndOkTriesAgain)
{
    TManualTimer::TState timer;
    // The message object is shared by the whole process, while the timer state is local to this
    // test. The timer is therefore taken out again in the last line, before the state goes out of
    // scope.
    DeferredMessage().SetTimer(std::make_unique<TManualTimer>(timer));
    QTemporaryDir empty;
    // An empty folder stands for a missing library. The dialog still opens, with the quantity line
    // as its only field.
    SetMainLibraryFolder(empty.path());
    auto dialog = Open();
    EXPECT_EQ(Lines(dialog->ListBoxFieldCom), QStringList({ TxtQuantity() }));
    ASSERT_TRUE(DeferredMessage().IsPending());
    // The message is queued and not shown during opening; its box appears only when the timer
    // fires, here by hand.
    TManualTimer::Fire(timer);
    ASSERT_EQ(FBoxes.Shown.size(), 1);
    // OK tries to save the fields, meets the missing library again and queues a second message,
    // separate from the first.
    dialog->BitBtn1->click();
    EXPECT_TRUE(DeferredMessage().IsPending());
    TManualTimer::Fire(timer);
    ASSERT_EQ(FBoxes.Shown.size(), 2);
    EXPECT_TRUE(FBoxes.Shown[1].Text.startsWith(TxtCheckLibraryPresent()));
    DeferredMessage().SetTimer(nullptr);
}

TEST_F(CrTuneDBTest, ProtectionBoxesRunThePasswordDialogsAndFollowTheirOutcome)
{
    TScriptedPasswordEntry passwords;
    ASSERT_TRUE(StorePassword(TPasswordArea::Table, "t"));
    ASSERT_TRUE(StorePassword(TPasswordArea::Templates, "p"));
    auto dialog = Open();
    // The boxes show which passwords are stored when the dialog opens. The templates password also
    // locks the choice of the template folder.
    EXPECT_TRUE(dialog->CheckTab->isChecked());
    EXPECT_FALSE(dialog->ChPathSHCenn->isEnabled());
    // Unticked and the question cancelled: still ticked, still protected.
    dialog->CheckTab->click();
    EXPECT_TRUE(dialog->CheckTab->isChecked());
    EXPECT_TRUE(HasTablePassword());
    // The right password clears it.
    passwords.Answers = { QString("p") };
    // The one answer is the current password. Once it matches, the protection is gone and the
    // template folder can be chosen again in the same dialog.
    dialog->ChShabloni->click();
    EXPECT_FALSE(dialog->ChShabloni->isChecked());
    EXPECT_TRUE(dialog->ChPathSHCenn->isEnabled());
    // A new formats password disables the barcode variant at once.
    passwords.NewAnswers = { std::pair<QString, QString>("f", "f") };
    // A new password is entered as a pair, the password and its repetition.
    dialog->ChFormati->click();
    EXPECT_TRUE(dialog->ChFormati->isChecked());
    EXPECT_FALSE(dialog->CEAN13->isEnabled());
    passwords.NewAnswers = { std::pair<QString, QString>("c", "c") };
    // This protection covers the whole choice of the database: the group of variants and the path
    // field are both locked.
    dialog->ChVibPathDB->click();
    EXPECT_FALSE(dialog->RG_VarConnectMDB->isEnabled());
    EXPECT_FALSE(dialog->EditPathMDB->isEnabled());
}

TEST_F(CrTuneDBTest, FoldersAndTheFontVariantAreChosenWithTheirQuestions)
{
    QTemporaryDir templates;
    // The names are created out of order and with one spreadsheet among them, so the list checked
    // below has to be sorted and limited to .doc and .docx files.
    for (const char *name : { "b.docx", "a.doc", "c.xls" }) {
        QFile file(templates.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TScriptedFolderDialog folders;
    folders.Answer = templates.path();
    TScriptedOpenFileDialog files;
    files.Answers = { "/srv/shop/ov.mdb" };
    auto dialog = Open();
    // Choosing a folder ticks the box for an own folder by itself and fills the list of templates
    // at once.
    dialog->SBPathSHCenn->click();
    EXPECT_TRUE(dialog->ChPathSHCenn->isChecked());
    EXPECT_EQ(dialog->PathSHCenn->text(), templates.path());
    QStringList listed;
    for (int row = 0; row < dialog->ListViewCNN->count(); ++row)
        listed.append(dialog->ListViewCNN->item(row)->text());
    EXPECT_EQ(listed, QStringList({ "a.doc", "b.docx" }));

    // The font variant: No puts the old one back, Yes keeps the new one.
    FBoxes.Answers = { IdNo, IdYes };
    // Changing the index from code does not emit activated(), which Qt keeps for a choice made by
    // the user. The test emits it by hand, and that brings up the question.
    dialog->CEAN13->setCurrentIndex(0);
    emit dialog->CEAN13->activated(0);
    // The dialog opened with index 1, so that is the value No returns to.
    EXPECT_EQ(dialog->CEAN13->currentIndex(), 1);
    dialog->CEAN13->setCurrentIndex(0);
    emit dialog->CEAN13->activated(0);
    EXPECT_EQ(dialog->CEAN13->currentIndex(), 0);
    ASSERT_EQ(FBoxes.Shown.size(), 2);
    EXPECT_EQ(FBoxes.Shown[0].Flags, MbYesNo | MbIconQuestion);

    dialog->RBAnyDatabase->click();
    EXPECT_TRUE(dialog->EditPathMDB->isEnabled());
    dialog->SB_PathMDB->click();
    ASSERT_EQ(files.Asked.size(), 1);
    EXPECT_EQ(files.Asked[0].Filters,
              QStringList({ TxtProgramDatabaseFile() + " (ov.mdb)", TxtDatabaseFile() + " (*.mdb)" }));
    EXPECT_EQ(files.Asked[0].DefaultSuffix, "mdb");
    EXPECT_EQ(dialog->EditPathMDB->text(), "/srv/shop/ov.mdb");
    EXPECT_TRUE(dialog->DatabaseLocationChanged());

    // Until OK the folder is only shown in the dialog; OK makes it the active one and stores it.
    dialog->BitBtn1->click();
    EXPECT_EQ(ActiveTemplateFolder(), templates.path());
    EXPECT_EQ(ReadSettingStr(TxtPriceTagFolderLocation()), templates.path());
    // The active template folder outlives the dialog, so the choice is withdrawn before the
    // temporary folder is deleted and the next test begins.
    SetTemplateFolderChoice(QString(), false);
}

namespace {

class CrTuneDBWindowTest : public CrTuneDBTest
{
protected:
    void SetUp() override
    {
        // The base part comes first: it empties the data folders and moves the common one, and
        // both databases are copied into them afterwards.
        CrTuneDBTest::SetUp();
        for (bool allUsers : { false, true }) {
            const QString database = DefaultDatabaseFile(allUsers);
            // QFile::copy refuses to overwrite, so a file already there has to go first.
            QFile::remove(database);
            ASSERT_TRUE(QFile::copy(QStringLiteral(ORNAVIK_DATA_DIR "/db/ov.mdb"), database));
            // The copy takes over the permissions of its source, which may be read-only, while the
            // program has to write to the database.
            QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        }
        FWindow = std::make_unique<TMainOrnavikKivo_>();
        FWindow->ConnectDatabase();
    }

    // Runs "Настройки программы" with the action on the dialog.
    void Settings(std::function<void(TCrTuneDB_ &)> action)
    {
        // Registered before the action is triggered, because the trigger returns only after the
        // dialog has closed. The action passed in therefore has to end with a button that closes
        // it.
        OnNextModalDialog([action](QDialog *dialog) {
            auto *settings = qobject_cast<TCrTuneDB_ *>(dialog);
            ASSERT_NE(settings, nullptr);
            action(*settings);
        });
        FWindow->NTuneProg->trigger();
    }

    // Belongs to the derived fixture, so the window is destroyed before the message boxes and the
    // library it uses.
    std::unique_ptr<TMainOrnavikKivo_> FWindow;
};

} // namespace

TEST_F(CrTuneDBWindowTest, ANewConnectionVariantReconnectsAndTheSameOneDoesNot)
{
    EXPECT_TRUE(FWindow->NTuneProg->isEnabled());
    EXPECT_EQ(FWindow->OvPADOConnection->FileName(), DefaultDatabaseFile(false));
    Settings([](TCrTuneDB_ &dialog) {
        // Choosing the common database fills in its path at once; the connection itself changes
        // only after OK.
        dialog.RBCommonDatabase->click();
        EXPECT_EQ(dialog.EditPathMDB->text(), DefaultDatabaseFile(true));
        dialog.BitBtn1->click();
    });
    EXPECT_EQ(FWindow->OvPADOConnection->FileName(), DefaultDatabaseFile(true));

    // The same variant again: the connection stays as it is.
    ASSERT_GT(FWindow->OvPADOConnection->BeginLevel(), 0);
    Settings([](TCrTuneDB_ &dialog) { dialog.BitBtn1->click(); });
    // An open transaction serves as the mark of the old connection. Reconnecting would have ended
    // it, so finding it still open proves that the connection was left alone.
    EXPECT_TRUE(FWindow->OvPADOConnection->InTransaction());
    EXPECT_TRUE(FBoxes.Shown.isEmpty());

    // A path typed for a file of one's own is kept for the next start.
    Settings([](TCrTuneDB_ &dialog) {
        dialog.RBAnyDatabase->click();
        dialog.EditPathMDB->setText(DefaultDatabaseFile(false));
        dialog.BitBtn1->click();
    });
    EXPECT_EQ(ReadSettingStr(DatabasePathSettingKey()), DefaultDatabaseFile(false));
}

TEST_F(CrTuneDBWindowTest, ATablePasswordTickedLocksTheGridAtOnceEvenAfterClose)
{
    TScriptedPasswordEntry passwords;
    EXPECT_FALSE(FWindow->OvDBGrid->ReadOnly());
    // Used in the order of the clicks: "t" for the table, "f" for the folders.
    passwords.NewAnswers = { std::pair<QString, QString>("t", "t"), std::pair<QString, QString>("f", "f") };
    Settings([](TCrTuneDB_ &dialog) {
        dialog.CheckTab->click();
        dialog.ChPapki->click();
        // Close throws away the options but not the passwords, which are stored at the moment the
        // box is ticked. The grids must be locked even so.
        dialog.BtnClose->click();
    });
    EXPECT_TRUE(FWindow->OvDBGrid->ReadOnly());
    EXPECT_TRUE(FWindow->OvPapkiA->ReadOnly());

    // Unticking asks for the current passwords, again in the order of the clicks, and both grids
    // can be edited after the dialog closes.
    passwords.Answers = { QString("t"), QString("f") };
    Settings([](TCrTuneDB_ &dialog) {
        dialog.CheckTab->click();
        dialog.ChPapki->click();
        dialog.BitBtn1->click();
    });
    EXPECT_FALSE(FWindow->OvDBGrid->ReadOnly());
    EXPECT_FALSE(FWindow->OvPapkiA->ReadOnly());
}
