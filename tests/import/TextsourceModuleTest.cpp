// The real Textsource.so, loaded with dlopen, with a host that writes down every call:
// its dialog driven as a user drives it, its message boxes answered as they come.
#include "foundation/ModuleExports.h"
#include "plugins/import/LibTuneFileImport.h"
#include "tests/import/ModalWatcher.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestHome.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>

namespace {

// The tests load the text import module and call its exports with a host that logs the calls it
// gets. An export that shows a dialog returns only after the dialog closes, so a test sets the
// watcher's callbacks before the call and they work the widgets from inside it. Afterwards the
// test compares the host's log, and the dialogs and boxes the watcher saw, with what it expects.
// Log and watcher add up over the calls of one test, so a test clears the log or compares counts
// where that matters. Settings saved by one call stay in the test data folders for the next.
const QStringList Captions { "Товар", "Цена", "Страна" };
const TMassProc &Host = TRecordingHost::Full;
const TMassProc &SparseHost = TRecordingHost::Sparse;

class TextsourceModuleTest : public testing::Test
{
protected:
    // Folders and log are emptied before the module loads, so settings saved by an earlier test
    // cannot change how a dialog opens. A failed ASSERT here keeps the test body from running, so
    // the bodies call the four pointers without checking them.
    void SetUp() override
    {
        ClearTestDataFolders();
        TRecordingHost::Reset(Captions);
        // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a test.
        // RTLD_LOCAL keeps the module's names out of the global lookup, which matters because
        // other modules export GetVersia too.
        FHandle = dlopen(ORNAVIK_BIN_DIR "/Textsource.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(FHandle, nullptr) << dlerror();
        ImportTxtEx = reinterpret_cast<TImportProc>(dlsym(FHandle, "ImportTxtEx"));
        ImportTxtTuneEx = reinterpret_cast<TImportTuneProc>(dlsym(FHandle, "ImportTxtTuneEx"));
        GetSourceFromTxt = reinterpret_cast<TGetSourceProc>(dlsym(FHandle, "GetSourceFromTxt"));
        GetVersia = reinterpret_cast<TPluginVersionProc>(dlsym(FHandle, "GetVersia"));
        ASSERT_TRUE(ImportTxtEx && ImportTxtTuneEx && GetSourceFromTxt && GetVersia);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when there may be no handle to close.
        if (FHandle)
            dlclose(FHandle);
    }

    // Writes the bytes unchanged, so the caller chooses the encoding: toUtf8() for UTF-8, escapes
    // for Windows-1251. The file is flushed and closed when the QFile goes out of scope, before
    // the caller can hand the path to the module.
    static QString WriteSource(const QString &name, const QByteArray &bytes)
    {
        const QString path = TestHomePath("Documents/" + name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The array is a temporary: its constData() holds until the end of the statement that makes
    // the call, so the pointer must not be kept in a variable.
    static QByteArray Utf8(const QString &path) { return path.toUtf8(); }

    // Looks a widget or action up by its object name at any depth. Both name and type must match,
    // so renaming a control in the module's dialog fails here with that name in the message.
    // ASSERT cannot be used in a function that returns a value.
    template<typename T> static T *Child(QDialog *dialog, const char *name)
    {
        T *child = dialog->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // The new text alone does not split the file again; the click on BitBReload reads it with that
    // separator. Call this before choosing a row or column, as both depend on the split.
    static void SetSeparator(QDialog *dialog, const QString &separator)
    {
        Child<QComboBox>(dialog, "ComboBoxRazd")->setEditText(separator);
        Child<QPushButton>(dialog, "BitBReload")->click();
    }
    // Takes the row as the tests count it, from 1, while the model's index counts from 0: row 3
    // becomes index 2. Changing the current index also refills the column boxes with that row's
    // cells.
    static void SetCurrentRow(QDialog *dialog, int row)
    {
        QTableView *grid = Child<QTableView>(dialog, "StringGrid1");
        grid->selectionModel()->setCurrentIndex(grid->model()->index(row - 1, 0), QItemSelectionModel::ClearAndSelect);
    }
    static QStringList Items(QComboBox *box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }

    // The four pointers point into the loaded module and hold only until TearDown closes this
    // handle, so each SetUp looks them up again.
    void *FHandle = nullptr;
    TImportProc ImportTxtEx = nullptr;
    TImportTuneProc ImportTxtTuneEx = nullptr;
    TGetSourceProc GetSourceFromTxt = nullptr;
    TPluginVersionProc GetVersia = nullptr;
};

// The calls that end a load, in this order. They are expected after BitBLoad, NClose and a silent
// reload, but not after reject(), even when rows were loaded before it.
const QStringList Finish { "RecalcFormulas", "EndLoad" };

} // namespace

// Of the three lines, the first is passed over because row 2 is current, and the third, a lone
// separator, gives two empty cells and is not loaded. That leaves one NextRow. Страна is missing
// from the calls because its box, MYCH3, is unticked.
TEST_F(TextsourceModuleTest, TheWorkedExampleLoadsFromTheChosenRow)
{
    EXPECT_STREQ(GetVersia(), "Textsource.dll - 18.03.2012");
    const QString file = WriteSource("goods.txt", QString("Товар;Цена\r\nМолоко;12,5\r\n;\r\n").toUtf8());
    TModalWatcher watcher;
    watcher.OnDialog = [&](QDialog *dialog) {
        SetSeparator(dialog, ";");
        // MYCB2 belongs to the second caption, Цена, and index 1 is the file's second column. The
        // choice is made while row 1 is current and must survive the refill when row 2 is chosen,
        // or Цена would not get 12,5.
        Child<QComboBox>(dialog, "MYCB2")->setCurrentIndex(1);
        Child<QCheckBox>(dialog, "MYCH3")->setChecked(false);
        SetCurrentRow(dialog, 2);
        // The boxes show the current row's cells with a space after each; the space is for display
        // and does not reach the host.
        EXPECT_EQ(Items(Child<QComboBox>(dialog, "MYCB1")), QStringList({ "Молоко ", "12,5 " }));
        Child<QPushButton>(dialog, "BitBLoad")->click();
    };
    EXPECT_EQ(ImportTxtEx(Utf8(file).constData(), &Host), 0);
    EXPECT_EQ(watcher.DialogsSeen, 1);
    // No saved settings: the dialog opened with its panels.
    EXPECT_TRUE(watcher.WasMaximized);
    EXPECT_EQ(TRecordingHost::Loads(),
              QStringList({ "BeginLoad", "ClearFolder", "Set(Товар, Молоко)", "Set(Цена, 12,5)", "NextRow" }) + Finish);
    EXPECT_TRUE(watcher.Boxes.isEmpty());
}

// The file is Windows-1251 with TABs and no settings are saved, so encoding, separator and start
// row come from the defaults. The third line does hold a 7, but in the second column. With the
// three fields on the first column it yields only empty values and is skipped like the second
// line: what counts is the chosen cells, not the whole line.
TEST_F(TextsourceModuleTest, DefaultsLoadEveryRowNotAllEmptyAfterClearing)
{
    const QString file = WriteSource("list.txt", "\xD1\xEE\xEB\xFC\t3\n\t\n\t7\n");
    TModalWatcher watcher;
    watcher.OnDialog = [&](QDialog *dialog) { Child<QPushButton>(dialog, "BitBLoad")->click(); };
    ImportTxtEx(Utf8(file).constData(), &Host);
    // Every row chose item 0, the file's first column.
    EXPECT_EQ(TRecordingHost::Loads(),
              QStringList({ "BeginLoad", "ClearFolder", "Set(Товар, Соль)", "Set(Цена, Соль)", "Set(Страна, Соль)",
                            "NextRow" }) +
                  Finish);

    // No row ticked: the load still begins and clears, and loads nothing.
    TRecordingHost::Calls.clear();
    watcher.OnDialog = [&](QDialog *dialog) {
        for (const char *name : { "MYCH1", "MYCH2", "MYCH3" })
            Child<QCheckBox>(dialog, name)->setChecked(false);
        Child<QPushButton>(dialog, "BitBLoad")->click();
    };
    ImportTxtEx(Utf8(file).constData(), &Host);
    EXPECT_EQ(TRecordingHost::Loads(), QStringList({ "BeginLoad", "ClearFolder" }) + Finish);
}

// The steps build on one another: the first showing saves the settings that the second showing,
// the silent reload, the source list and mode 0 then use. Columns 2 and 1 are chosen from row 3,
// so Товар takes the name and Цена the price. Rows 3 to 5 load, and the quoted cell keeps its
// semicolon.
TEST_F(TextsourceModuleTest, SavedSettingsOpenAtTheirRowAndReloadSilently)
{
    const QString file = WriteSource("stock.txt",
                                     QString("Артикул;Цена;Имя\r\n1;5;Хлеб\r\n2;7;\"Сыр; твёрдый\"\r\n"
                                             "3;9;Мёд\r\n4;11;Соль\r\n")
                                         .toUtf8());
    TModalWatcher watcher;
    // The user sets the file up once and saves the settings with the file in the sources.
    watcher.OnDialog = [&](QDialog *dialog) {
        SetSeparator(dialog, ";");
        SetCurrentRow(dialog, 3);
        Child<QComboBox>(dialog, "MYCB1")->setCurrentIndex(2);
        Child<QComboBox>(dialog, "MYCB2")->setCurrentIndex(1);
        Child<QCheckBox>(dialog, "MYCH3")->setChecked(false);
        Child<QCheckBox>(dialog, "CB_AddFile")->setChecked(true);
        Child<QLineEdit>(dialog, "Name_source")->setText("Склад");
        Child<QPushButton>(dialog, "B_SaveTunes")->click();
        dialog->reject();
    };
    // Saving the settings is not a load: the dialog is rejected afterwards, and the host must have
    // heard nothing.
    ImportTxtEx(Utf8(file).constData(), &Host);
    EXPECT_TRUE(TRecordingHost::Loads().isEmpty());

    // Opened again, it shows the saved row and its values, and only the top bar.
    watcher.OnDialog = [&](QDialog *dialog) {
        // The saved row 3 is index 2 in the model.
        EXPECT_EQ(Child<QTableView>(dialog, "StringGrid1")->currentIndex().row(), 2);
        EXPECT_EQ(Items(Child<QComboBox>(dialog, "MYCB1")), QStringList({ "2 ", "7 ", "Сыр; твёрдый " }));
        EXPECT_EQ(Child<QComboBox>(dialog, "MYCB1")->currentIndex(), 2);
        EXPECT_FALSE(Child<QWidget>(dialog, "PanelBody")->isVisible());
        dialog->reject();
    };
    ImportTxtEx(Utf8(file).constData(), &Host);
    EXPECT_FALSE(watcher.WasMaximized);

    // The silent reload shows no dialog and loads from the saved row.
    const int seen = watcher.DialogsSeen;
    // Mode 1 asks for the silent reload. The dialog count is compared with its value before the
    // call, since the two earlier showings are already in it.
    EXPECT_EQ(ImportTxtTuneEx(Utf8(file).constData(), &Host, 1), 0);
    EXPECT_EQ(watcher.DialogsSeen, seen);
    EXPECT_EQ(
        TRecordingHost::Loads(),
        QStringList({ "BeginLoad", "ClearFolder", "Set(Товар, Сыр; твёрдый)", "Set(Цена, 7)", "NextRow",
                      "Set(Товар, Мёд)", "Set(Цена, 9)", "NextRow", "Set(Товар, Соль)", "Set(Цена, 11)", "NextRow" }) +
            Finish);

    // The source list finds it under its name.
    char name[32] = {};
    // Starts as neither 0 nor 1, so the check for 1 proves that the module wrote it. The length
    // passed for name is 31, which leaves the last of the 32 bytes for the closing zero.
    uint8_t exists = 9;
    const QString settings =
        QDir(TestHomePath(".local/share/Belmarsk/Ornavik - kivo(USER)/TXTLOAD")).filePath("stock.txt");
    EXPECT_EQ(QString::fromUtf8(GetSourceFromTxt(Utf8(settings).constData(), nullptr, name, 31, &exists)), file);
    EXPECT_EQ(QString::fromUtf8(name), "Склад");
    EXPECT_EQ(exists, 1);

    // With the dialog (mode 0) it opens with its panels.
    watcher.OnDialog = [&](QDialog *dialog) { dialog->reject(); };
    // Mode 0 shows the dialog although settings are saved, and maximized, whereas ImportTxtEx with
    // the same settings opened it small.
    ImportTxtTuneEx(Utf8(file).constData(), &Host, 0);
    EXPECT_TRUE(watcher.WasMaximized);
}

// Mode 1 stays silent only when settings exist for the file. SetUp has emptied the folders, so
// here the call has to fall back to the dialog.
TEST_F(TextsourceModuleTest, ASilentCallWithoutSavedSettingsOpensTheDialog)
{
    const QString file = WriteSource("fresh.txt", "a\tb\n");
    TModalWatcher watcher;
    ImportTxtTuneEx(Utf8(file).constData(), &Host, 1);
    EXPECT_EQ(watcher.DialogsSeen, 1);
    EXPECT_TRUE(watcher.WasMaximized);
    // Closed with its close box: nothing was loaded and nothing is finished.
    EXPECT_TRUE(TRecordingHost::Loads().isEmpty());
}

TEST_F(TextsourceModuleTest, AMissingFileIsToldOrLookedFor)
{
    const QString missing = TestHomePath("Documents/gone.txt");
    TModalWatcher watcher;
    EXPECT_EQ(ImportTxtEx(Utf8(missing).constData(), &Host), 0);
    ASSERT_EQ(watcher.Boxes.size(), 1);
    EXPECT_EQ(watcher.Boxes[0].Caption, "Внимание!");
    EXPECT_EQ(watcher.Boxes[0].Text, "Файл не найден (" + missing + ")");
    EXPECT_EQ(watcher.Boxes[0].Icon, QMessageBox::Warning);

    // Answers must be set before the call, because the box is shown and answered inside it. The
    // box of the first call stays in the list, so the question is Boxes[1].
    watcher.Answers = { QMessageBox::No };
    EXPECT_EQ(ImportTxtTuneEx(Utf8(missing).constData(), &Host, 1), 0);
    ASSERT_EQ(watcher.Boxes.size(), 2);
    EXPECT_EQ(watcher.Boxes[1].Text, "Файл не найден (" + missing + "). Найти файл?");
    EXPECT_EQ(watcher.DialogsSeen, 0);
    EXPECT_TRUE(TRecordingHost::Loads().isEmpty());

    // Yes: the file chosen instead opens with the source name saved for the missing one.
    CreateTuneFile(TTuneFolder::Text, missing);
    WriteTuneLine(SubKey(SettingsKey("Добавить этот файл в список источников для обновления таблицы"), "Name_source"),
                  "Прайс");
    ASSERT_TRUE(CloseTuneFile());
    const QString found = WriteSource("found.txt", "x\n");
    QString asked;
    watcher.Answers = { QMessageBox::Yes };
    watcher.OnFileDialog = [&](QFileDialog *files) {
        asked = files->nameFilters().join("|");
        files->selectFile(found);
        // accept() is a protected slot of QFileDialog, so it is invoked by name. Queued, it runs
        // from the dialog's event loop after this callback has returned.
        QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
    };
    watcher.OnDialog = [&](QDialog *dialog) {
        EXPECT_EQ(Child<QLineEdit>(dialog, "Name_source")->text(), "Прайс");
        EXPECT_EQ(Child<QLineEdit>(dialog, "Name_file")->text(), found);
        dialog->reject();
    };
    ImportTxtTuneEx(Utf8(missing).constData(), &Host, 1);
    EXPECT_EQ(asked, "gone.txt (*.txt)");
    EXPECT_EQ(watcher.DialogsSeen, 1);
    EXPECT_TRUE(TRecordingHost::Loads().isEmpty());
}

TEST_F(TextsourceModuleTest, AFileThatCannotBeReadLoadsNothing)
{
    const QString file = WriteSource("locked.txt", "a\n");
    TModalWatcher watcher;
    watcher.OnDialog = [&](QDialog *dialog) {
        // Gone after the dialog read it: "Перегрузить" finds nothing to read.
        QFile::remove(file);
        // A folder in the file's place gives a path that exists but cannot be opened for reading,
        // whatever rights the user running the tests has.
        QDir().mkpath(file);
        Child<QPushButton>(dialog, "BitBReload")->click();
        Child<QPushButton>(dialog, "BitBLoad")->click();
        Child<QAction>(dialog, "NZagrStr")->trigger();
        dialog->reject();
    };
    ImportTxtEx(Utf8(file).constData(), &Host);
    // Three actions meet the unreadable file, but only two boxes are expected.
    ASSERT_EQ(watcher.Boxes.size(), 2);
    for (const TShownBox &box : watcher.Boxes)
        EXPECT_EQ(box.Text, "Не удалось открыть источник данных, загрузка не выполнена!");
    EXPECT_TRUE(TRecordingHost::Loads().isEmpty());
}

// NZagrStr loads the current row and leaves the dialog open. Triggered twice on row 2 it appends
// that row twice, each time after GoToLast, but BeginLoad comes once, before the first.
// ClearFolder is never called here.
TEST_F(TextsourceModuleTest, LoadsWithoutClosingBeginOncePerShowing)
{
    const QString file = WriteSource("rows.txt", "one\ntwo\nthree\n");
    TModalWatcher watcher;
    watcher.OnDialog = [&](QDialog *dialog) {
        for (const char *name : { "MYCH2", "MYCH3" })
            Child<QCheckBox>(dialog, name)->setChecked(false);
        SetCurrentRow(dialog, 2);
        Child<QAction>(dialog, "NZagrStr")->trigger();
        Child<QAction>(dialog, "NZagrStr")->trigger();
        Child<QAction>(dialog, "NClose")->trigger();
    };
    ImportTxtEx(Utf8(file).constData(), &Host);
    const QStringList row { "GoToLast", "Set(Товар, two)", "NextRow" };
    EXPECT_EQ(TRecordingHost::Loads(), QStringList { "BeginLoad" } + row + row + Finish);

    // The next showing begins a load of its own; a host without those slots is skipped.
    TRecordingHost::Calls.clear();
    watcher.OnDialog = [&](QDialog *dialog) {
        Child<QCheckBox>(dialog, "MYCH2")->setChecked(false);
        Child<QCheckBox>(dialog, "MYCH3")->setChecked(false);
        Child<QAction>(dialog, "NZagrStr")->trigger();
        dialog->reject();
    };
    ImportTxtEx(Utf8(file).constData(), &Host);
    // No ending calls follow, because this showing is left by reject() and not by NClose.
    EXPECT_EQ(TRecordingHost::Loads(), QStringList({ "BeginLoad", "GoToLast", "Set(Товар, one)", "NextRow" }));
    TRecordingHost::Calls.clear();
    watcher.OnDialog = [&](QDialog *dialog) { Child<QPushButton>(dialog, "BitBLoad")->click(); };
    ImportTxtEx(Utf8(file).constData(), &SparseHost);
    // Three rows, each with three Set calls and a NextRow, make 12. That leaves no room for begin,
    // clear or ending calls, which this host does not offer.
    EXPECT_EQ(TRecordingHost::Loads().size(), 12);
    EXPECT_EQ(TRecordingHost::Loads().first(), "Set(Товар, one)");
    EXPECT_EQ(TRecordingHost::Loads().last(), "NextRow");
}

TEST_F(TextsourceModuleTest, SourceEntriesComeFromTheAddToSourcesLines)
{
    const QString addKey = SettingsKey("Добавить этот файл в список источников для обновления таблицы");
    const QString existing = WriteSource("here.txt", "x");
    struct Case
    {
        const char *name;
        QList<std::pair<QString, QString>> lines;
        int maxLength;
        QString answer;
        QString sourceName;
        uint8_t exists;
    } cases[] = {
        { "no add-to-sources key", { { "other", "1" } }, 20, "???", "???", 0 },
        { "ten characters cut to five",
          { { addKey, "true" },
            { SubKey(addKey, "Name_file"), existing },
            { SubKey(addKey, "Name_source"), "ABCDEFGHIJ" } },
          5,
          existing,
          "ABCDE",
          1 },
        { "Cyrillic in five bytes",
          { { addKey, "true" },
            { SubKey(addKey, "Name_file"), "/no/such.txt" },
            { SubKey(addKey, "Name_source"), "Склад" } },
          5,
          "/no/such.txt",
          "Ск",
          0 },
        { "empty values",
          { { addKey, "true" }, { SubKey(addKey, "Name_file"), "" }, { SubKey(addKey, "Name_source"), "" } },
          20,
          "???",
          "???",
          0 },
        { "the unknown name cut too", { { "other", "1" } }, 2, "???", "??", 0 },
    };
    for (const Case &c : cases) {
        CreateTuneFile(TTuneFolder::Text, "entry.txt");
        for (const auto &[key, value] : c.lines)
            WriteTuneLine(key, value);
        QString settings;
        // Closing comes first, since the module reads the file from disk; it also hands back the
        // path to ask for.
        ASSERT_TRUE(CloseTuneFile(&settings));
        char name[64];
        // With the buffer full of Z, a missing closing zero shows up as extra letters in the name.
        memset(name, 'Z', sizeof name);
        uint8_t exists = 7;
        // The path bytes are gone after this statement while the answer is still read below, so
        // the answer must not point into them.
        const char *answer = GetSourceFromTxt(Utf8(settings).constData(), nullptr, name, c.maxLength, &exists);
        ASSERT_NE(answer, nullptr) << c.name;
        EXPECT_EQ(QString::fromUtf8(answer), c.answer) << c.name;
        EXPECT_EQ(QString::fromUtf8(name), c.sourceName) << c.name;
        EXPECT_LE(qstrlen(name), size_t(c.maxLength)) << c.name;
        EXPECT_EQ(exists, c.exists) << c.name;
    }
    char name[8] = {};
    uint8_t exists = 7;
    EXPECT_STREQ(GetSourceFromTxt("/nowhere/missing.txt", nullptr, name, 7, &exists), "???");
    EXPECT_STREQ(name, "???");
    EXPECT_EQ(exists, 0);
}
