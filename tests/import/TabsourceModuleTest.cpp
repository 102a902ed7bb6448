// The real Tabsource.so, loaded with dlopen, with a host that writes down every call:
// its dialog driven as a user drives it over dBASE, Paradox and Jet files, its message
// boxes answered as they come.
#include "plugins/import/LibTuneFileImport.h"
#include "tests/import/ModalWatcher.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/DbfFixture.h"
#include "tests/support/JetFixture.h"
#include "tests/support/ParadoxFixture.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestHome.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// "Молоко", "Хлеб" and "Сыр" in CP866.
const QByteArray Milk = "\x8C\xAE\xAB\xAE\xAA\xAE";
// These are raw bytes, so they can go into a table's records as they stand. The tests then expect
// the same words back as Unicode text, which proves that the module decoded them.
const QByteArray Bread = "\x95\xAB\xA5\xA1";
const QByteArray Cheese = "\x91\xEB\xE0";
// The host's columns in order. MYCB1, MYCB2 and MYCB3 choose the source field for the first,
// second and third of them, and MYCH1 to MYCH3 switch them on or off.
const QStringList Captions { "Товар", "Цена", "Страна" };
// The calls that close a load that ran. Tests append this list to the rows they expect, while a
// refused or cancelled load must leave no calls at all.
const QStringList Finish { "RecalcFormulas", "EndLoad" };
const TMassProc &Host = TRecordingHost::Full;
const QString AddKey = SettingsKey("Добавить этот файл в список источников для обновления таблицы");

// Gives each test empty data folders, a reset recording host and the module's entry points. The
// tests then call those entry points directly, with a TModalWatcher driving whatever windows come
// up.
class TabsourceModuleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Settings left by another test would change what the dialog opens with, or let a silent
        // call load without a dialog.
        ClearTestDataFolders();
        TRecordingHost::Reset(Captions);
        // RTLD_NOW resolves the module's undefined functions at once, so a missing one fails here
        // with a dlerror text and not in the middle of a test. RTLD_LOCAL keeps the module's
        // symbols from serving libraries loaded later.
        FHandle = dlopen(ORNAVIK_BIN_DIR "/Tabsource.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(FHandle, nullptr) << dlerror();
        ImportDBEx = reinterpret_cast<TImportProc>(dlsym(FHandle, "ImportDBEx"));
        ImportDBTuneEx = reinterpret_cast<TImportTuneProc>(dlsym(FHandle, "ImportDBTuneEx"));
        GetSourceFromDB = reinterpret_cast<TGetSourceProc>(dlsym(FHandle, "GetSourceFromDB"));
        GetVersia = reinterpret_cast<TPluginVersionProc>(dlsym(FHandle, "GetVersia"));
        // A name the module does not export leaves a null pointer. A fatal failure in SetUp skips
        // the test body, so no test calls through one.
        ASSERT_TRUE(ImportDBEx && ImportDBTuneEx && GetSourceFromDB && GetVersia);
    }
    void TearDown() override
    {
        // The callback is static and may hold references to locals of the test that set it, as the
        // progress test does. It must not outlive that test.
        TRecordingHost::OnValue = nullptr;
        // TearDown runs even after a failed SetUp, when dlopen may have returned null.
        if (FHandle)
            dlclose(FHandle);
    }

    // A CP866 table of goods: name, price, country; one record without a price.
    static QString GoodsDbf(const QString &name = "goods.dbf")
    {
        // The second argument marks the code page in the header. It is 0x65 here, to go with the
        // CP866 bytes, and 0x00 in the connection test, where the header names none.
        TDbfFixture file(0x83, 0x65);
        file.AddField("NAME", 'C', 20);
        file.AddField("PRICE", 'N', 8, 2);
        file.AddField("COUNTRY", 'C', 10);
        file.AddField("NOTE", 'M', 10);
        // The gaps are deliberate: the second record has no price and the third no country. Only
        // the first has all three mapped fields filled, which the test of skipped records relies
        // on.
        file.AddRecord({ Milk, "12.50", "RU", "fresh" });
        file.AddRecord({ Bread, "", "BY", "" });
        file.AddRecord({ Cheese, "300", "", "hard" });
        const QString path = TestHomePath("Documents/" + name);
        file.Write(path);
        return path;
    }
    static QString Path(const QString &name) { return TestHomePath("Documents/" + name); }
    // Returns the bytes by value. In Utf8(file).constData() the temporary lives until the whole
    // call expression ends, so the pointer is valid during the import call but must not be kept
    // after it.
    static QByteArray Utf8(const QString &path) { return path.toUtf8(); }
    static QString Settings(const QString &source)
    {
        // A file that cannot be opened gives an empty string, so checks for a missing text need a
        // check for a present one beside them. Latin-1 turns each byte into one character, so only
        // ASCII fragments can be looked for.
        QFile file(TuneFileName(TTuneFolder::Database, source));
        file.open(QIODevice::ReadOnly);
        return QString::fromLatin1(file.readAll());
    }

    template<typename T> static T *Child(QDialog *dialog, const char *name)
    {
        // findChild searches the whole tree below the dialog by object name. The check is EXPECT
        // and not ASSERT because ASSERT needs a function returning void. The name goes into the
        // failure message.
        T *child = dialog->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static QStringList Items(QComboBox *box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    static QStringList Column(QDialog *dialog, int column)
    {
        // Reads the model's display texts, so the values come as the user sees them, with the
        // decimal comma and the date format, in the order of the query.
        QAbstractItemModel *model = Child<QTableView>(dialog, "DBGrid1")->model();
        QStringList values;
        for (int row = 0; row < model->rowCount(); ++row)
            values << model->index(row, column).data().toString();
        return values;
    }
    static void OpenSql(QDialog *dialog, const QString &sql)
    {
        // Replaces the whole statement, then opens it. click() runs its handlers before it
        // returns, so callers can check the grid on the next line.
        Child<QPlainTextEdit>(dialog, "MSQL")->setPlainText(sql);
        Child<QPushButton>(dialog, "BitBOpenSQL")->click();
    }
    static void Untick(QDialog *dialog, std::initializer_list<const char *> names)
    {
        // setChecked sets a state and does not toggle it, so a box that is already clear stays
        // clear.
        for (const char *name : names)
            Child<QCheckBox>(dialog, name)->setChecked(false);
    }
    // Runs action on the module's dialog of that name once it is the active modal one.
    static void OnModalNamed(const QString &name, std::function<void(QDialog *)> action)
    {
        // Call this before the click that opens the dialog. That click does not return until the
        // modal dialog closes, and the timer ticks in the dialog's own event loop. It serves
        // dialogs that TModalWatcher passes over, since that one acts only on two import dialog
        // names.
        auto *poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll, name, action] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != name || !dialog->isVisible())
                return;
            // Stopped before the action, which may itself run an event loop and let the timer fire
            // again. Deletion is deferred because this code runs inside the timer's own signal.
            poll->stop();
            poll->deleteLater();
            action(dialog);
        });
        poll->start();
    }

    void *FHandle = nullptr;
    // These point into the loaded library and are good only until TearDown closes it. The casts
    // check nothing, so the types must match what the module exports.
    TImportProc ImportDBEx = nullptr;
    TImportTuneProc ImportDBTuneEx = nullptr;
    TGetSourceProc GetSourceFromDB = nullptr;
    TPluginVersionProc GetVersia = nullptr;
};

TEST_F(TabsourceModuleTest, ADbfWithoutSettingsOpensThroughTheFoldersDriverAndLoadsEveryRecord)
{
    EXPECT_STREQ(GetVersia(), "Tabsource.dll - 01.04.2012");
    const QString file = GoodsDbf();
    // Must exist before the import call, which blocks while its dialog is open. The handler runs
    // inside that call, so it can capture the test's locals by reference.
    TModalWatcher watcher;
    watcher.OnDialog = [&](QDialog *dialog) {
        EXPECT_EQ(Column(dialog, 0), QStringList({ "Молоко", "Хлеб", "Сыр" }));
        // The stored 12.50 comes out as 12,5: a decimal comma and no trailing zero. An empty
        // number stays empty and does not become 0.
        EXPECT_EQ(Column(dialog, 1), QStringList({ "12,5", "", "300" }));
        EXPECT_EQ(Child<QPlainTextEdit>(dialog, "MSQL")->toPlainText(), "select * from \"goods.dbf\"");
        // Both drivers read the file; the folder's own ("BDE") is the one in use.
        EXPECT_TRUE(Child<QRadioButton>(dialog, "RBDE")->isChecked());
        EXPECT_TRUE(Child<QRadioButton>(dialog, "RADO")->isEnabled());
        EXPECT_FALSE(Child<QComboBox>(dialog, "CTablica")->isEnabled());
        QStringList fields;
        for (int i = 0; i < Child<QListWidget>(dialog, "ListFields")->count(); ++i)
            fields << Child<QListWidget>(dialog, "ListFields")->item(i)->text();
        EXPECT_EQ(fields, QStringList({ "NAME", "PRICE", "COUNTRY", "NOTE" }));
        // The lists show the current record's texts, without a trailing blank.
        EXPECT_EQ(Items(Child<QComboBox>(dialog, "MYCB1")), QStringList({ "Молоко", "12,5", "RU", "fresh" }));
        // An index in these lists is the field's position: 1 is PRICE and 2 is COUNTRY. MYCB1 is
        // left at 0, NAME. NOTE is mapped to nothing, so it never reaches the host.
        Child<QComboBox>(dialog, "MYCB2")->setCurrentIndex(1);
        Child<QComboBox>(dialog, "MYCB3")->setCurrentIndex(2);
        Child<QPushButton>(dialog, "BitBZagruzit")->click();
    };
    EXPECT_EQ(ImportDBEx(Utf8(file).constData(), &Host), 0);
    EXPECT_EQ(watcher.DialogsSeen, 1);
    EXPECT_TRUE(watcher.WasMaximized);
    // By default a record with gaps is still loaded, and its empty fields are sent as empty
    // values.
    EXPECT_EQ(TRecordingHost::Loads(),
              QStringList({ "BeginLoad", "ClearFolder", "Set(Товар, Молоко)", "Set(Цена, 12,5)", "Set(Страна, RU)",
                            "NextRow", "Set(Товар, Хлеб)", "Set(Цена, )", "Set(Страна, BY)", "NextRow",
                            "Set(Товар, Сыр)", "Set(Цена, 300)", "Set(Страна, )", "NextRow" }) +
                  Finish);
    EXPECT_TRUE(watcher.Boxes.isEmpty());
}

TEST_F(TabsourceModuleTest, AJetFileListsItsTablesAndTheBuilderNamesTheChosenOneWithoutQuotes)
{
    TJetFixture jet(1);
    // The returned number identifies the table in the AddColumn and AddRow calls that follow.
    const int goods = jet.AddTable(QStringLiteral("Товары"));
    jet.AddColumn(goods, QStringLiteral("Наименование"), TJetFixture::Text, 40);
    jet.AddColumn(goods, QStringLiteral("Цена"), TJetFixture::Money);
    jet.AddColumn(goods, QStringLiteral("Поступил"), TJetFixture::DateTime);
    jet.AddRow(goods, { QStringLiteral("Чай"), 99.9, QDateTime(QDate(2012, 4, 1), QTime(0, 0)) });
    jet.AddRow(goods, { QStringLiteral("Кофе"), 250.0, QDateTime(QDate(2012, 4, 2), QTime(9, 30)) });
    const int other = jet.AddTable(QStringLiteral("Поставщики"));
    jet.AddColumn(other, QStringLiteral("Имя"), TJetFixture::Text, 20);
    const QString file = Path("shop.mdb");
    jet.Write(file);
    TModalWatcher watcher;
    watcher.OnDialog = [&](QDialog *dialog) {
        auto *tables = Child<QComboBox>(dialog, "CTablica");
        // Unlike a dBASE file, which is a single table, this one offers a choice, so the list is
        // enabled.
        EXPECT_EQ(Items(tables), QStringList({ "Товары", "Поставщики" }));
        EXPECT_TRUE(tables->isEnabled());
        // No statement yet: the grid is empty until one is opened.
        EXPECT_EQ(Child<QTableView>(dialog, "DBGrid1")->model()->rowCount(), 0);
        EXPECT_TRUE(Child<QRadioButton>(dialog, "RADO")->isChecked());
        EXPECT_FALSE(Child<QRadioButton>(dialog, "RBDE")->isEnabled());
        EXPECT_EQ(Child<QListWidget>(dialog, "ListFields")->item(1)->text(), "Цена");
        // From here on the statement is rebuilt as the condition and order fields change, without
        // opening it. The comparisons below are exact, including the blanks left where a part is
        // empty.
        Child<QCheckBox>(dialog, "CheckTnSQL")->setChecked(true);
        Child<QLineEdit>(dialog, "EWhere")->setText("Цена > 100");
        EXPECT_EQ(Child<QPlainTextEdit>(dialog, "MSQL")->toPlainText(), "select * from Товары  where Цена > 100 ");
        Child<QPushButton>(dialog, "BitBOpenSQL")->click();
        // Of the prices 99.9 and 250 only the second is over 100.
        EXPECT_EQ(Column(dialog, 0), QStringList({ "Кофе" }));
        // The hour has no leading zero, while day and month do.
        EXPECT_EQ(Column(dialog, 2), QStringList({ "02.04.2012 9:30:00" }));
        Child<QLineEdit>(dialog, "EWhere")->clear();
        Child<QLineEdit>(dialog, "EOrderBy")->setText("Цена");
        // Index 1 adds desc, so the 250 record comes before the 99.9 one in the grid and in the
        // load.
        Child<QComboBox>(dialog, "COrderBy")->setCurrentIndex(1);
        EXPECT_EQ(Child<QPlainTextEdit>(dialog, "MSQL")->toPlainText(), "select * from Товары   order by Цена desc");
        Child<QPushButton>(dialog, "BitBOpenSQL")->click();
        Child<QComboBox>(dialog, "MYCB2")->setCurrentIndex(1);
        Untick(dialog, { "MYCH3" });
        Child<QPushButton>(dialog, "BitBZagruzit")->click();
    };
    ImportDBEx(Utf8(file).constData(), &Host);
    EXPECT_EQ(TRecordingHost::Loads(),
              QStringList({ "BeginLoad", "ClearFolder", "Set(Товар, Кофе)", "Set(Цена, 250)", "NextRow",
                            "Set(Товар, Чай)", "Set(Цена, 99,9)", "NextRow" }) +
                  Finish);
}

TEST_F(TabsourceModuleTest, LinesOfTheQueryJoinWithoutABlankAndAWrongQueryEmptiesTheGrid)
{
    const QString file = GoodsDbf();
    TModalWatcher watcher;
    watcher.OnDialog = [&](QDialog *dialog) {
        // Joined directly, the two lines give 'Молоко' and match one record. A blank at the break
        // would give 'Мол око' and match none.
        OpenSql(dialog, "select NAME from goods where NAME like 'Мол\nоко'");
        EXPECT_EQ(Column(dialog, 0), QStringList({ "Молоко" }));
        EXPECT_EQ(Items(Child<QComboBox>(dialog, "MYCB1")), QStringList({ "Молоко" }));
        // Refused or wrong: no message, an empty grid and empty lists.
        for (const char *sql : { "delete from goods", "select * from nowhere", "select 1; select 2" }) {
            OpenSql(dialog, sql);
            EXPECT_EQ(Child<QTableView>(dialog, "DBGrid1")->model()->rowCount(), 0) << sql;
            EXPECT_EQ(Child<QComboBox>(dialog, "MYCB1")->count(), 0) << sql;
        }
        dialog->reject();
    };
    ImportDBEx(Utf8(file).constData(), &Host);
    EXPECT_TRUE(watcher.Boxes.isEmpty());
    EXPECT_TRUE(TRecordingHost::Loads().isEmpty());
}

TEST_F(TabsourceModuleTest, AnyEmptyFieldSkipsTheRecordAndNoTickedFieldIsRefused)
{
    const QString file = GoodsDbf();
    TModalWatcher watcher;
    watcher.OnDialog = [&](QDialog *dialog) {
        Child<QComboBox>(dialog, "MYCB2")->setCurrentIndex(1);
        Child<QComboBox>(dialog, "MYCB3")->setCurrentIndex(2);
        // This choice drops a record as soon as one mapped field is empty. Bread lacks its price
        // and cheese its country, so only milk is sent, and a dropped record leaves no NextRow
        // either.
        Child<QRadioButton>(dialog, "dpt_rb_1_2")->setChecked(true);
        Child<QPushButton>(dialog, "BitBZagruzit")->click();
    };
    ImportDBEx(Utf8(file).constData(), &Host);
    EXPECT_EQ(TRecordingHost::Loads(),
              QStringList({ "BeginLoad", "ClearFolder", "Set(Товар, Молоко)", "Set(Цена, 12,5)", "Set(Страна, RU)",
                            "NextRow" }) +
                  Finish);

    // The host keeps adding to one list, so it is emptied before the second import to judge that
    // one alone.
    TRecordingHost::Calls.clear();
    watcher.OnDialog = [&](QDialog *dialog) {
        Untick(dialog, { "MYCH1", "MYCH2", "MYCH3" });
        Child<QPushButton>(dialog, "BitBZagruzit")->click();
        // The menu action makes the same check as the button, hence two boxes with the same text.
        Child<QAction>(dialog, "N2")->trigger();
        // The dialog stayed open.
        EXPECT_TRUE(dialog->isVisible());
        dialog->reject();
    };
    ImportDBEx(Utf8(file).constData(), &Host);
    ASSERT_EQ(watcher.Boxes.size(), 2);
    for (const TShownBox &box : watcher.Boxes) {
        EXPECT_EQ(box.Caption, "Внимание!");
        EXPECT_EQ(box.Text, "Не выбраны поля, значения которых необходимо загрузить!");
    }
    EXPECT_TRUE(TRecordingHost::Loads().isEmpty());
}

TEST_F(TabsourceModuleTest, TwoSelectedRecordsLoadAloneWithAProgressOfTwo)
{
    const QString file = GoodsDbf();
    QList<int> maxima;
    // Runs while values are being sent, the time when the progress window is on screen. With one
    // ticked field there is one value per record, so two records give two entries.
    TRecordingHost::OnValue = [&] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == "CrCRSS_" && window->isVisible())
                maxima << window->findChild<QProgressBar *>()->maximum();
    };
    TModalWatcher watcher;
    watcher.OnDialog = [&](QDialog *dialog) {
        Untick(dialog, { "MYCH2", "MYCH3" });
        QTableView *grid = Child<QTableView>(dialog, "DBGrid1");
        // ClearAndSelect drops whatever was selected before, and the next call adds to it. Rows 0
        // and 2 leave a gap, so loading the range between them would wrongly bring in the bread.
        grid->selectionModel()->select(grid->model()->index(0, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        grid->selectionModel()->select(grid->model()->index(2, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        Child<QPushButton>(dialog, "BitBZagruzit")->click();
    };
    ImportDBEx(Utf8(file).constData(), &Host);
    EXPECT_EQ(
        TRecordingHost::Loads(),
        QStringList({ "BeginLoad", "ClearFolder", "Set(Товар, Молоко)", "NextRow", "Set(Товар, Сыр)", "NextRow" }) +
            Finish);
    // The maximum is the number of selected records, 2, and not the 3 in the table.
    EXPECT_EQ(maxima, QList<int>({ 2, 2 }));
}

TEST_F(TabsourceModuleTest, SavedSettingsReloadSilentlyWithTheirQueryAndDriver)
{
    const QString file = GoodsDbf();
    TModalWatcher watcher;
    watcher.OnDialog = [&](QDialog *dialog) {
        // click() emits clicked as a user's press does; setChecked would not.
        Child<QRadioButton>(dialog, "RADO")->click();
        // The second line starts with a blank, so dropping the line break still leaves one between
        // where and PRICE. The saved text checked below shows exactly that.
        OpenSql(dialog, "select * from goods where\n PRICE > 10 order by PRICE desc");
        Child<QComboBox>(dialog, "MYCB2")->setCurrentIndex(1);
        Untick(dialog, { "MYCH3" });
        Child<QCheckBox>(dialog, "CB_AddFile")->setChecked(true);
        Child<QLineEdit>(dialog, "Name_source")->setText("Склад");
        // B_SaveTunes is not pressed here: with this box ticked, the load itself leaves the
        // settings file behind.
        Child<QCheckBox>(dialog, "saved")->setChecked(true);
        Child<QPushButton>(dialog, "BitBZagruzit")->click();
    };
    ImportDBEx(Utf8(file).constData(), &Host);
    const QString settings = Settings(file);
    EXPECT_TRUE(settings.contains("ADO=>Checked\ttrue"));
    EXPECT_FALSE(settings.contains("BDE=>Checked"));
    EXPECT_TRUE(settings.contains("SQL=>Text\tselect * from goods where PRICE > 10 order by PRICE desc"));

    TRecordingHost::Calls.clear();
    const int seen = watcher.DialogsSeen;
    // Mode 1 loads without the dialog once settings exist. The unchanged dialog count proves it,
    // and the row order, 300 before 12,5, shows that the saved query was used.
    EXPECT_EQ(ImportDBTuneEx(Utf8(file).constData(), &Host, 1), 0);
    EXPECT_EQ(watcher.DialogsSeen, seen);
    EXPECT_EQ(TRecordingHost::Loads(),
              QStringList({ "BeginLoad", "ClearFolder", "Set(Товар, Сыр)", "Set(Цена, 300)", "NextRow",
                            "Set(Товар, Молоко)", "Set(Цена, 12,5)", "NextRow" }) +
                  Finish);

    // The source list finds it under its name.
    char name[32] = {};
    // Starts at a value that is neither 0 nor 1, so the check below also proves that the call
    // wrote to it.
    uint8_t exists = 9;
    const QString tune = TuneFileName(TTuneFolder::Database, file);
    // Takes the path of the settings file and returns that of the source. The length 31 leaves the
    // last byte of the zeroed 32-byte buffer as a terminator.
    EXPECT_EQ(QString::fromUtf8(GetSourceFromDB(Utf8(tune).constData(), nullptr, name, 31, &exists)), file);
    EXPECT_EQ(QString::fromUtf8(name), "Склад");
    EXPECT_EQ(exists, 1);

    // With the dialog (mode 0) it opens with its panels, showing the saved choices.
    watcher.OnDialog = [&](QDialog *dialog) {
        EXPECT_TRUE(Child<QRadioButton>(dialog, "RADO")->isChecked());
        EXPECT_EQ(Column(dialog, 0), QStringList({ "Сыр", "Молоко" }));
        EXPECT_EQ(Child<QComboBox>(dialog, "MYCB2")->currentIndex(), 1);
        dialog->reject();
    };
    ImportDBTuneEx(Utf8(file).constData(), &Host, 0);
    EXPECT_TRUE(watcher.WasMaximized);
}

TEST_F(TabsourceModuleTest, ASilentCallWithoutSavedSettingsOpensTheDialog)
{
    const QString file = GoodsDbf();
    TModalWatcher watcher;
    // No handler is set, so the watcher rejects the dialog itself and nothing is loaded.
    ImportDBTuneEx(Utf8(file).constData(), &Host, 1);
    EXPECT_EQ(watcher.DialogsSeen, 1);
    EXPECT_TRUE(watcher.WasMaximized);
    EXPECT_TRUE(TRecordingHost::Loads().isEmpty());
}

TEST_F(TabsourceModuleTest, ASourceThatDoesNotOpenIsToldAndLoadsNothing)
{
    const QString file = Path("broken.dbf");
    QFile broken(file);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("this is no table");
    broken.close();
    TModalWatcher watcher;
    watcher.OnDialog = [&](QDialog *dialog) {
        // Neither driver can read the file, so both choices are disabled, yet the dialog still
        // opens.
        EXPECT_FALSE(Child<QRadioButton>(dialog, "RADO")->isEnabled());
        EXPECT_FALSE(Child<QRadioButton>(dialog, "RBDE")->isEnabled());
        EXPECT_EQ(Child<QComboBox>(dialog, "MYCB1")->count(), 0);
        Child<QPushButton>(dialog, "BitBZagruzit")->click();
        Child<QAction>(dialog, "N2")->trigger();
        dialog->reject();
    };
    ImportDBEx(Utf8(file).constData(), &Host);
    ASSERT_EQ(watcher.Boxes.size(), 2);
    for (const TShownBox &box : watcher.Boxes)
        EXPECT_EQ(box.Text, "Не удалось открыть источник данных, загрузка не выполнена!");
    EXPECT_TRUE(TRecordingHost::Loads().isEmpty());

    // The same silently: told, and nothing in the host.
    CreateTuneFile(TTuneFolder::Database, file);
    WriteMappingLines({ { "Товар", true, 0 } }, false, std::nullopt);
    ASSERT_TRUE(CloseTuneFile());
    ImportDBTuneEx(Utf8(file).constData(), &Host, 1);
    // The two boxes from the dialog are still in the list, so 3 means one new one. Had the dialog
    // opened, its handler would have added two.
    ASSERT_EQ(watcher.Boxes.size(), 3);
    EXPECT_TRUE(TRecordingHost::Loads().isEmpty());
}

TEST_F(TabsourceModuleTest, TheConnectionChoosesTheCodePageAndKeepsOneCatalogAndNoPassword)
{
    // A Windows-1251 file whose header names no code page: read as CP866 by the table's
    // driver, as Windows-1251 once the connection says so.
    TDbfFixture table(0x03, 0x00);
    table.AddField("NAME", 'C', 10);
    // The Windows-1251 bytes of "Молоко". Read as CP866 they give other letters, which is how the
    // test tells the two code pages apart.
    table.AddRecord({ "\xCC\xEE\xEB\xEE\xEA\xEE" });
    const QString file = Path("win.dbf");
    table.Write(file);
    // Settings of an earlier version: a string with a catalog and secrets in it.
    CreateTuneFile(TTuneFolder::Database, file);
    // Holds a secret under each of two keys, Password and PWD, as both must be gone after saving,
    // and a catalog that must not appear twice.
    WriteTuneLine(SubKey(SettingsKey("ADO"), "ConnectionString"),
                  "Provider=MSDASQL.1;Password=secret;Data Source=dBASE Files;Initial Catalog=\"/old/\";PWD=hidden");
    WriteTuneLine(SubKey(SettingsKey("ADO"), "Checked"), "true");
    ASSERT_TRUE(CloseTuneFile());

    TModalWatcher watcher;
    // Answers the question box that comes before the connection dialog.
    watcher.Answers = { QMessageBox::Yes };
    watcher.OnDialog = [&](QDialog *dialog) {
        EXPECT_NE(Column(dialog, 0).value(0), "Молоко");
        // Set up before the SB_ADO click below, which does not return until the connection dialog
        // has closed.
        OnModalNamed("CrDataLink_", [](QDialog *link) {
            EXPECT_EQ(link->windowTitle(), "Подключение к базе данных");
            EXPECT_TRUE(link->findChild<QLineEdit *>("EFile")->isReadOnly());
            auto *pages = link->findChild<QComboBox *>("CCodePage");
            EXPECT_EQ(Items(pages),
                      QStringList({ "По заголовку файла", "Windows-1251", "DOS (CP866)", "Windows-1252", "UTF-8" }));
            // Index 1 is Windows-1251 in the list just checked.
            pages->setCurrentIndex(1);
            link->findChild<QPushButton *>("OKBtn")->click();
        });
        Child<QToolButton>(dialog, "SB_ADO")->click();
        EXPECT_EQ(Column(dialog, 0).value(0), "Молоко");
        EXPECT_EQ(Items(Child<QComboBox>(dialog, "MYCB1")), QStringList({ "Молоко" }));
        // Writes the settings without loading, so the dialog can then be rejected and the file
        // still examined.
        Child<QPushButton>(dialog, "B_SaveTunes")->click();
        dialog->reject();
    };
    ImportDBEx(Utf8(file).constData(), &Host);
    ASSERT_EQ(watcher.Boxes.size(), 1);
    EXPECT_EQ(watcher.Boxes[0].Text, "Настроить подключение к базе данных?");
    const QString settings = Settings(file);
    EXPECT_TRUE(settings.contains("CodePage=1251")) << settings.toStdString();
    EXPECT_EQ(settings.count("Initial Catalog"), 1);
    EXPECT_FALSE(settings.contains("secret"));
    EXPECT_FALSE(settings.contains("hidden"));

    // Cancelled, the connection and the records stay as they were.
    watcher.Answers = { QMessageBox::Yes };
    // The code page saved by the first import is in force from the start, so the name reads
    // correctly before anything is clicked, and must still do so after Cancel.
    watcher.OnDialog = [&](QDialog *dialog) {
        EXPECT_EQ(Column(dialog, 0).value(0), "Молоко");
        OnModalNamed("CrDataLink_", [](QDialog *link) { link->findChild<QPushButton *>("CancelBtn")->click(); });
        Child<QToolButton>(dialog, "SB_ADO")->click();
        EXPECT_EQ(Column(dialog, 0).value(0), "Молоко");
        dialog->reject();
    };
    ImportDBEx(Utf8(file).constData(), &Host);
}

TEST_F(TabsourceModuleTest, AParadoxTableLoadsItsRecords)
{
    // The code page given here, 866, matches the bytes of Milk.
    TParadoxFixture table(12, 866);
    table.AddField("Name", TParadoxFixture::Alpha, 12);
    table.AddField("Qty", TParadoxFixture::Short, 2);
    table.AddField("Arrived", TParadoxFixture::Date, 4);
    // The width passed to AlphaValue must be that of its field, 12.
    table.AddRecord({ TParadoxFixture::AlphaValue(Milk, 12), TParadoxFixture::ShortValue(4),
                      TParadoxFixture::DateValue(QDate(2012, 4, 1)) });
    const QString file = Path("stock.db");
    table.Write(file);
    TModalWatcher watcher;
    watcher.OnDialog = [&](QDialog *dialog) {
        EXPECT_EQ(Child<QPlainTextEdit>(dialog, "MSQL")->toPlainText(), "select * from \"stock.db\"");
        Child<QComboBox>(dialog, "MYCB2")->setCurrentIndex(1);
        Child<QComboBox>(dialog, "MYCB3")->setCurrentIndex(2);
        Child<QPushButton>(dialog, "BitBZagruzit")->click();
    };
    ImportDBEx(Utf8(file).constData(), &Host);
    // The short integer arrives as plain digits and the date as day.month.year, both as text,
    // whatever the host's column is called.
    EXPECT_EQ(TRecordingHost::Loads(),
              QStringList({ "BeginLoad", "ClearFolder", "Set(Товар, Молоко)", "Set(Цена, 4)", "Set(Страна, 01.04.2012)",
                            "NextRow" }) +
                  Finish);
}

} // namespace
