/*
 * Imports goods through the real main library while recording stubs take the place of its
 * plug-ins. A test gives a stub a script of import steps, triggers a window action, and lets the
 * scripted file dialog supply the file; the selected filter or the file's extension then picks the
 * plug-in, whose script changes tab1. Afterwards the stub's journal, the table, the settings and
 * the message boxes tell what happened. Script and Journal work because they open the same stub
 * files, in the test's own folder, that the library loads, so a script has to be set before the
 * action that plays it.
 */
#include "mainwin/OvImport.h"

#include "foundation/LibImportKivo.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibPasswords.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/LibValuesInString.h"
#include "foundation/OpenedFiles.h"
#include "foundation/OvOldTune.h"
#include "goods/OrnavikTab.h"
#include "goods/OvPapki.h"
#include "mainwin/CrLoadDB.h"
#include "mainwin/MainOrnavikKivo.h"
#include "platform/SqlConnection.h"
#include "tests/support/ErrorLogLines.h"
#include "tests/support/GoodsQueries.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/ScriptedOpenFileDialog.h"
#include "tests/support/ShippedDatabase.h"
#include "tests/support/TestHome.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <list>

namespace {

// One plug-in call from a stub's journal. The arguments stay raw bytes, because some are compared
// as UTF-8 paths and others are parsed by ValueOf as value strings.
struct TCall
{
    QString Call;
    QByteArray First;
    QByteArray Second;
};

// The real main library in a folder of its own, its plug-ins the recording stubs.
class OvImportTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ClearTestDataFolders();
        InstallShippedDatabase();
        {
            TSqlConnection seed;
            ASSERT_TRUE(seed.Open(DefaultDatabaseFile(false)));
            // One row stands in the table beforehand, so the tests can see that imported rows come
            // after it and that undo leaves it alone.
            ASSERT_TRUE(seed.Exec("INSERT INTO tab1 (FIELD1) VALUES ('Хлеб')"));
        }
        // A library loaded stays loaded, and so do its plug-ins: every test gets fresh
        // copies, and the folders live as long as the process.
        static std::list<QTemporaryDir> folders;
        // A list never moves its elements, so the folders of earlier tests stay where they are
        // when another is added.
        QTemporaryDir &folder = folders.emplace_back();
        ASSERT_TRUE(folder.isValid());
        FModules = folder.path();
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(ORNAVIK_BIN_DIR "/") + kMainLibraryFile, FModules + '/' + kMainLibraryFile));
        // The stubs go beside the library under the plug-ins' own file names, so that it loads
        // them in place of the real ones.
        for (const char *stub : { kDocbridgeFile, kSheetbridgeFile, kCalcformFile, kTabsourceFile, kTextsourceFile })
            ASSERT_TRUE(QFile::copy(QStringLiteral(ORNAVIK_STUB_DIR "/") + stub, FModules + '/' + stub));
        BindMainLibrary();
        SetMainLibraryFolder(FModules);
        // Empty is enough: the rows come from the stub's script and not from the file.
        FGoods = WriteFile("goods.txt", "");
    }

    void TearDown() override
    {
        // Stub opens a handle at each call, even for the same file, and each dlopen needs its own
        // dlclose.
        for (void *handle : std::as_const(FHandles))
            dlclose(handle);
    }

    void *Stub(const char *file)
    {
        // Opening a file the process has already loaded gives the same instance, so the script and
        // the journal seen here are those the library's calls use. RTLD_LOCAL keeps the equally
        // named functions of the different stubs apart.
        void *handle = dlopen(QFile::encodeName(FModules + '/' + file).constData(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(handle, nullptr) << dlerror();
        FHandles.append(handle);
        return handle;
    }

    void Script(const char *file, const char *script)
    {
        auto set = reinterpret_cast<void (*)(const char *)>(dlsym(Stub(file), "StubSetImportScript"));
        // A failed ASSERT leaves only this helper; the calling test goes on and then fails on its
        // own checks.
        ASSERT_NE(set, nullptr);
        set(script);
    }

    // The stub's calls other than SyncApp and the script's own steps.
    QList<TCall> Journal(const char *file)
    {
        auto journal = reinterpret_cast<const char *(*)()>(dlsym(Stub(file), "StubJournal"));
        QList<TCall> calls;
        // QByteArray copies the text, so the result does not depend on what the stub does with its
        // buffer later.
        const QByteArray text = journal ? QByteArray(journal()) : QByteArray();
        // Splitting an empty text would give one empty entry, and so a call without a name where
        // there was none.
        if (text.isEmpty())
            return calls;
        // Entries are separated by 0x1e and their fields by 0x1f: the name, then up to two
        // arguments. value() gives an empty array for a field that is absent, so shorter entries
        // are fine.
        for (const QByteArray &entry : text.split('\x1e')) {
            const QList<QByteArray> parts = entry.split('\x1f');
            if (parts.value(0) != "SyncApp" && parts.value(0) != "Step")
                calls.append({ QString::fromUtf8(parts.value(0)), parts.value(1), parts.value(2) });
        }
        return calls;
    }

    // The file is closed when the function returns, so its text is on disk before the caller uses
    // the path.
    static QString WriteFile(const QString &name, const QByteArray &text, const QString &folder = TestHomeFolder())
    {
        const QString path = folder + '/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // Names of the goods in the order of i1, separated by spaces; '-' marks a row without a name,
    // which would otherwise be easy to overlook.
    static QString Goods(TMainOrnavikKivo_ &window)
    {
        return QueryRows(window.OvPADOConnection, "SELECT coalesce(FIELD1, '-') FROM tab1 ORDER BY i1");
    }

    QString FModules;
    QString FGoods;
    QList<void *> FHandles;
};

QString ValueOf(const QByteArray &valueString, const QString &name)
{
    TStringSet set;
    set.SetTextUtf8(valueString);
    const TFieldStr *field = set.Find(name);
    return field ? field->GetValue() : QStringLiteral("<none>");
}

// Each pair of next and set makes one row after the existing ones: a table with Хлеб ends as Хлеб,
// Чай, Кофе, three records.
const char kTwoRows[] = "begin\nlast\nnext\nset Товар=Чай\nnext\nset Товар=Кофе\nrecalc\nend\n";

} // namespace

TEST_F(OvImportTest, AnImportedTextFileBringsItsRowsAndUndoTakesThemBack)
{
    TScriptedMessageBoxes boxes;
    TScriptedOpenFileDialog files;
    files.Answers = { FGoods };
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    window.OpenedFiles1->LoadFromSettings();
    Script(kTextsourceFile, kTwoRows);

    window.Action("ActionOpenText")->trigger();

    ASSERT_EQ(files.Asked.size(), 1);
    const TFileDialogRequest &asked = files.Asked[0];
    EXPECT_EQ(asked.StartFolder, PersonalFolder());
    // Filters are counted from 1, so 2 is the TXT entry of the list checked below.
    EXPECT_EQ(asked.FilterIndex, 2);
    EXPECT_EQ(asked.DefaultSuffix, "txt");
    EXPECT_EQ(asked.Filters,
              (QStringList { "Таблица Excel (*.xls *.xlsx)", "Таблица в формате TXT (*.txt)",
                             "Таблица базы данных (*.dbf *.db *.mdb)" }));
    const QList<TCall> calls = Journal(kTextsourceFile);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].Call, "Import");
    EXPECT_EQ(calls[0].First, FGoods.toUtf8());
    EXPECT_EQ(Goods(window), "Хлеб Чай Кофе");
    EXPECT_EQ(window.OrnavikTab->RecordCount(), 3);
    // The path is kept under a key of its own for the file kind; the recent files list holds it as
    // well.
    EXPECT_EQ(ReadSettingStr("Загрузка из файла TXT"), FGoods);
    EXPECT_EQ(window.OpenedFiles1->ListFileNames(), QStringList { FGoods });
    EXPECT_TRUE(boxes.Shown.isEmpty());

    // One undo takes back both imported rows: the whole import is a single step.
    window.Action("ActionBack")->trigger();
    EXPECT_EQ(Goods(window), "Хлеб");

    // The next time the dialog starts at the file of last time.
    files.Answers = { QString() };
    window.Action("ActionOpenText")->trigger();
    EXPECT_EQ(files.Asked.last().InitialFile, FGoods);
}

TEST_F(OvImportTest, TheFilterLeftSelectedDecidesAndTheDatabaseCommandSwitchesTheWorkbookOne)
{
    TScriptedMessageBoxes boxes;
    TScriptedOpenFileDialog files;
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    window.OpenedFiles1->LoadFromSettings();

    // Cancelled: nothing imported, nothing remembered.
    files.Answers = { QString() };
    window.Action("ActionOpenFile")->trigger();
    EXPECT_EQ(files.Asked.last().FilterIndex, 1);
    EXPECT_EQ(files.Asked.last().DefaultSuffix, "xls");
    // This command is cancelled too, yet its switch to filter 3 stays, and the workbook command,
    // which opened at 1 with "xls", will open at 3 with "dbf".
    window.Action("ActionOpenFileDB")->trigger();
    EXPECT_EQ(window.OvImport1->FileIndex(), 3);
    EXPECT_TRUE(Journal(kTabsourceFile).isEmpty());
    EXPECT_TRUE(window.OpenedFiles1->ListFileNames().isEmpty());
    // The workbook command now opens at the database filter.
    window.Action("ActionOpenFile")->trigger();
    EXPECT_EQ(files.Asked.last().FilterIndex, 3);
    EXPECT_EQ(files.Asked.last().DefaultSuffix, "dbf");

    // A workbook chosen under the text filter: not imported, but remembered as opened.
    const QString workbook = WriteFile("prices.xlsx", "");
    files.Answers = { workbook };
    // The filter the user leaves selected; it holds for the following dialogs until it is set
    // again.
    files.AnswerFilterIndex = 2;
    window.Action("ActionOpenText")->trigger();
    EXPECT_TRUE(Journal(kTextsourceFile).isEmpty());
    EXPECT_TRUE(Journal(kSheetbridgeFile).isEmpty());
    EXPECT_EQ(window.OpenedFiles1->ListFileNames(), QStringList { workbook });

    // Under the workbook filter it goes to the spreadsheet plug-in.
    files.AnswerFilterIndex = 1;
    window.Action("ActionOpenText")->trigger();
    QList<TCall> sheet = Journal(kSheetbridgeFile);
    ASSERT_EQ(sheet.size(), 1);
    // This plug-in gets a command name first and a value string second, whereas the text plug-in
    // gets the path itself as its first argument.
    EXPECT_EQ(sheet[0].First, "ImportXlsEx");
    EXPECT_EQ(ValueOf(sheet[0].Second, "filename"), workbook);
    EXPECT_NE(ValueOf(sheet[0].Second, "MassProc"), "<none>");

    // The open workbook has no file: "@".
    window.Action("ActionOpenOpened")->trigger();
    // The journal keeps growing, so the new call is the second entry.
    sheet = Journal(kSheetbridgeFile);
    ASSERT_EQ(sheet.size(), 2);
    EXPECT_EQ(ValueOf(sheet[1].Second, "filename"), "@");
    EXPECT_TRUE(boxes.Shown.isEmpty());
}

TEST_F(OvImportTest, WithAllFoldersShownTheImportWarnsAndOffersTheRowsOutsideFolders)
{
    TScriptedMessageBoxes boxes;
    // Used in order: OK to the warning before the import, Yes to the offer after it.
    boxes.Answers = { IdOk, IdYes };
    TScriptedOpenFileDialog files;
    files.Answers = { WriteFile("stock.dbf", "") };
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    // "All folders" is a view and not a folder, so the new rows have no folder to go into.
    window.OvPapkiA->TreeViewPapki->setCurrentItem(window.OvPapkiA->AllNode());
    ASSERT_EQ(window.OvPapkiA->CurrentFolder(), AllFoldersKey);
    Script(kTabsourceFile, kTwoRows);
    window.Action("ActionOpenFileDB")->trigger();
    ASSERT_EQ(boxes.Shown.size(), 2);
    EXPECT_EQ(boxes.Shown[0].Text, TxtRecordsWillGoOutsideFolders());
    EXPECT_TRUE(boxes.Shown[1].Text.startsWith(TxtRecordsWentOutsideFolders()));
    // Yes has moved the view to the rows outside folders, where the seeded row and the two new
    // ones make 3.
    EXPECT_EQ(window.OvPapkiA->CurrentFolder(), OutsideFoldersKey);
    EXPECT_EQ(window.OrnavikTab->RecordCount(), 3);
}

TEST_F(OvImportTest, AnErrorInsideThePluginIsOneLogLineAndTheProgramGoesOn)
{
    TScriptedMessageBoxes boxes;
    TScriptedOpenFileDialog files;
    files.Answers = { FGoods };
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    // The script fails after its first row is set, so the import stops halfway with a change
    // already made.
    Script(kTextsourceFile, "begin\nlast\nnext\nset Товар=Чай\nfail\n");
    // Counted beforehand because the log may hold lines from starting the window.
    const int before = int(ErrorLogLines().size());
    window.Action("ActionOpenText")->trigger();
    const QStringList lines = ErrorLogLines();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_TRUE(lines.last().contains("TMainLibraryError")) << lines.last().toStdString();
    // What came before the error stays for the user to keep or undo.
    EXPECT_EQ(Goods(window), "Хлеб Чай");
    EXPECT_TRUE(boxes.Shown.isEmpty());
}

TEST_F(OvImportTest, ARecentFileIsImportedAgainByItsExtension)
{
    TScriptedMessageBoxes boxes;
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    window.OpenedFiles1->LoadFromSettings();
    // The capital extension shows that the choice of plug-in by extension ignores case.
    const QString table = WriteFile("stock.DBF", "");
    ASSERT_TRUE(window.OpenedFiles1->AddFileName(table));
    ASSERT_EQ(window.OpenedFiles1->Entries().size(), 1);
    window.OpenedFiles1->Entries().first()->trigger();
    const QList<TCall> calls = Journal(kTabsourceFile);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].First, table.toUtf8());
    EXPECT_EQ(ReadSettingStr("Загрузка из файла DBF"), table);

    // Gone since: said, with its name, and not imported.
    QFile::remove(table);
    // The entry stays in the list after its file has gone, so it can still be triggered.
    window.OpenedFiles1->Entries().first()->trigger();
    // Still the one call from before the file was removed.
    EXPECT_EQ(Journal(kTabsourceFile).size(), 1);
    ASSERT_EQ(boxes.Shown.size(), 1);
    EXPECT_TRUE(boxes.Shown[0].Text.contains(table));
    // Only the icon bits are compared; the other flags are of no interest here.
    EXPECT_EQ(boxes.Shown[0].Flags & MbIconMask, MbIconError);
}

TEST_F(OvImportTest, TheTablePasswordStopsEveryImportAndTheDataPasswordTheDelete)
{
    TScriptedMessageBoxes boxes;
    TScriptedOpenFileDialog files;
    files.Answers = { FGoods };
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    ASSERT_TRUE(StorePassword(TPasswordArea::Table, "secret"));
    for (const char *action :
         { "ActionOpenText", "ActionOpenFile", "ActionOpenFileDB", "ActionOpenOpened", "ActionLoadExData" })
        window.Action(action)->trigger();
    // The recent files path has to be guarded as well, though no action of the loop leads to it.
    window.OvImport1->ImportRecent(FGoods);
    // The ban comes before the file dialog, so the prepared answer is never taken.
    EXPECT_TRUE(files.Asked.isEmpty());
    EXPECT_TRUE(Journal(kTextsourceFile).isEmpty());
    EXPECT_TRUE(Journal(kSheetbridgeFile).isEmpty());
    // Five actions and the recent file give six boxes, one for each attempt.
    ASSERT_EQ(boxes.Shown.size(), 6);
    for (const TMessageBoxRequest &box : std::as_const(boxes.Shown))
        EXPECT_TRUE(box.Text.startsWith(TxtTableEditBan()));

    boxes.Shown.clear();
    // An empty password lifts the table ban, leaving only the one for external data to explain the
    // next box.
    ASSERT_TRUE(StorePassword(TPasswordArea::Table, ""));
    ASSERT_TRUE(StorePassword(TPasswordArea::ExternalData, "secret"));
    TCrLoadDB_ dialog;
    dialog.SBDel->click();
    ASSERT_EQ(boxes.Shown.size(), 1);
    EXPECT_TRUE(boxes.Shown[0].Text.startsWith(TxtEditBan()));
    EXPECT_FALSE(dialog.PopupMenuFrm->isVisible());
}

TEST_F(OvImportTest, TheReloadDialogListsTheSavedSourcesAndReloadsThem)
{
    const QString stock = WriteFile("stock.dbf", "");
    // Five settings files cover the cases: a and d have a source that exists, b one that is gone,
    // c no source line and e an empty one. Only a, b and d are to be listed, the text folder
    // before the dbf one.
    WriteFile("a.txt", "source=" + FGoods.toUtf8() + "\nname=Прайс поставщика\n", TextLoadFolder());
    WriteFile("b.txt", "source=" + TestHomePath("gone.txt").toUtf8() + "\nname=Старый прайс\n", TextLoadFolder());
    WriteFile("c.txt", "name=Без источника\n", TextLoadFolder());
    WriteFile("d.txt", "source=" + stock.toUtf8() + "\nname=Склад\n", DbfLoadFolder());
    WriteFile("e.txt", "source=\nname=Пусто\n", DbfLoadFolder());
    TScriptedMessageBoxes boxes;
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    Script(kTabsourceFile, kTwoRows);

    // Shows at the end that the dialog really opened; without it the test would pass over checks
    // that never ran.
    bool checked = false;
    // The checks, then the dialog closes whatever they found, so that a failure cannot
    // leave it waiting.
    auto check = [&](TCrLoadDB_ *dialog) {
        ASSERT_NE(dialog, nullptr);
        checked = true;
        EXPECT_EQ(dialog->windowTitle(), TxtRefreshTableFromSource());
        // "???" and an empty answer get nothing: three sources, numbered as listed.
        const QList<TMyButton *> buttons = dialog->ScrollContent->findChildren<TMyButton *>();
        // Two buttons to a source, one to reload and one for its settings, so three sources make
        // 6.
        EXPECT_EQ(buttons.size(), 6);
        auto *price = dialog->findChild<TMyButton *>("MyButtonE0");
        auto *old = dialog->findChild<TMyButton *>("MyButtonE1");
        // A QPointer turns null when its button is deleted, which is how the test notices that the
        // list was built again.
        QPointer<TMyButton> oldSettings = dialog->findChild<TMyButton *>("MyButtontT1");
        auto *store = dialog->findChild<TMyButton *>("MyButtonE2");
        ASSERT_TRUE(price && old && oldSettings && store);
        EXPECT_EQ(price->text(), "Прайс поставщика");
        EXPECT_TRUE(price->isEnabled());
        EXPECT_EQ(old->text(), "Старый прайс");
        // The file of this source is gone, so it can be configured or deleted but not reloaded.
        EXPECT_FALSE(old->isEnabled());
        EXPECT_EQ(oldSettings->text(), TxtConfigureEllipsis());
        EXPECT_EQ(store->geometry(), QRect(10, 65, 300, store->height()));
        QStringList items;
        for (QAction *item : dialog->PopupMenuFrm->actions())
            items.append(item->isSeparator() ? "---" : item->text());
        EXPECT_EQ(items, (QStringList { TxtChooseItemToDelete(), "---", "Прайс поставщика", "Старый прайс", "Склад" }));

        // The settings of a source whose file is gone still open the plug-in's dialog;
        // the list is built again afterwards.
        oldSettings->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !oldSettings; }, 1000));
        EXPECT_TRUE(dialog->isVisible());

        // A delete item asks with the name; Yes deletes the settings file.
        boxes.Answers = { IdYes };
        // Menu items carry the same numbers as the buttons, so MI1 belongs to Старый прайс.
        dialog->findChild<QAction *>("MI1")->trigger();
        ASSERT_EQ(boxes.Shown.size(), 1);
        EXPECT_EQ(boxes.Shown[0].Text, TxtDeleteChosenObjectPrompt() + " (Старый прайс)");
        EXPECT_FALSE(QFile::exists(TextLoadFolder() + "/b.txt"));
        // The list is built again a little later, not inside the trigger; two sources leave 4
        // buttons.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return dialog->ScrollContent->findChildren<TMyButton *>().size() == 4; }, 1000));

        // A source button reloads silently and closes the dialog.
        dialog->findChild<TMyButton *>("MyButtonE1")->click();
        EXPECT_FALSE(dialog->isVisible());
    };
    // Set before the trigger, because the action does not return until the dialog closes. A failed
    // ASSERT leaves only check, so the reject here still ends the dialog.
    OnNextModalDialog([&](QDialog *shown) {
        check(qobject_cast<TCrLoadDB_ *>(shown));
        if (shown->isVisible())
            shown->reject();
    });
    window.Action("ActionLoadExData")->trigger();
    EXPECT_TRUE(checked);
    QList<TCall> tunes;
    // Text calls are put before table calls whatever their time, so tunes[0] is the settings click
    // and tunes[1] the reload.
    for (const TCall &call : Journal(kTextsourceFile) + Journal(kTabsourceFile)) {
        if (call.Call == "ImportTune")
            tunes.append(call);
    }
    ASSERT_EQ(tunes.size(), 2);
    EXPECT_EQ(tunes[0].First, TestHomePath("gone.txt").toUtf8());
    // The last argument tells the two apart: 0 when the settings dialog is wanted, 1 for a silent
    // reload.
    EXPECT_TRUE(tunes[0].Second.endsWith(" 0"));
    EXPECT_EQ(tunes[1].First, stock.toUtf8());
    EXPECT_TRUE(tunes[1].Second.endsWith(" 1"));
    EXPECT_EQ(Goods(window), "Хлеб Чай Кофе");
}
