// Database imports the way the main program makes them: through the main library's
// forwarder (the real OrnavikLibKivo.so and Tabsource.so) with the main program's host
// record over a seeded goods database.
#include "foundation/LibImportKivo.h"
#include "plugins/import/LibTuneFileImport.h"
#include "tests/import/ModalWatcher.h"
#include "tests/support/DbfFixture.h"
#include "tests/support/ImportHost.h"
#include "tests/support/JetFixture.h"
#include "tests/support/QStringPrinter.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Builds one mapping row for each caption of the host. Товар and Цена are ticked, and the price
// caption gets the index of the price field. The remaining captions also carry the name's index,
// which has no effect while they are unticked.
QList<TMappingRow> NameAndPrice(const QStringList &captions, int name, int price)
{
    QList<TMappingRow> rows;
    for (const QString &caption : captions)
        rows.append({ caption, caption == "Товар" || caption == "Цена", caption == "Цена" ? price : name });
    return rows;
}

} // namespace

TEST(DbImportEndToEnd, ASilentReloadOfADbfWithMemosPutsItsRecordsIntoTheCurrentFolder)
{
    TImportHost host;
    // A CP866 table with memos; the settings saved for it choose by SQL and load at the end.
    TDbfFixture table(0x83, 0x65);
    table.AddField("NAME", 'M', 10);
    table.AddField("PRICE", 'N', 8, 2);
    // The bytes are names in CP866, so the names checked below also prove that the memo texts were
    // decoded with the table's own code page.
    table.AddRecord({ "\x8C\xAE\xAB\xAE\xAA\xAE 3,2%", "45.90" });
    table.AddRecord({ "\x91\xAC\xA5\xE2\xA0\xAD\xA0", "" });
    table.AddRecord({ "\x97\xA0\xA9", "120" });
    const QString file = TestHomePath("Documents/молочка.dbf");
    table.Write(file);
    // The settings have to be on the disk before the import runs, because it finds them by the
    // file's name. They are gathered here line by line and written by CloseTuneFile.
    CreateTuneFile(TTuneFolder::Database, file);
    WriteMappingLines(NameAndPrice(host.Goods.CaptionList(), 0, 1), false, std::nullopt);
    // The condition leaves out the third record, whose price is 120. The second has a blank price,
    // which compares with nothing, so it passes by the null test alone.
    WriteTuneLine(SubKey(SettingsKey("SQL"), "Text"),
                  "select * from \"молочка.dbf\" where PRICE < 100 or PRICE is null");
    const QString modes = SettingsKey("Режимы загрузки информации в таблицу программы (выберите режим)");
    WriteTuneLine(modes, "true");
    WriteTuneLine(SubKey(modes, "Загружать информацию, начиная с конца таблицы"), "true");
    ASSERT_TRUE(CloseTuneFile());

    BindMainLibrary();
    SetMainLibraryFolder(ORNAVIK_BIN_DIR);
    ImportFromDatabaseTuned(file, HostMassProc(), 1);

    // The import leaves its changes in a level that is still open, so keeping or undoing them is
    // up to the caller.
    EXPECT_EQ(host.Connection.Level(), 1);
    // Loading from the end keeps Кефир, which was in the folder before, and puts the two new
    // records after it.
    EXPECT_EQ(host.FolderNames(1), "Кефир|Молоко 3,2%|Сметана");
    EXPECT_DOUBLE_EQ(host.Connection.QueryValue("SELECT FIELD3 FROM tab1 WHERE FIELD1 = 'Молоко 3,2%'").toDouble(),
                     45.9);
    // Undoing the level takes both loaded rows away and leaves the two seeded ones.
    ASSERT_TRUE(host.Connection.RollbackLevel());
    EXPECT_EQ(host.Connection.QueryValue("SELECT count(*) FROM tab1").toInt(), 2);
}

TEST(DbImportEndToEnd, AJetTableChosenInTheDialogClearsTheFolderAndFillsIt)
{
    TImportHost host;
    TJetFixture jet(1);
    const int goods = jet.AddTable(QStringLiteral("Товары"));
    jet.AddColumn(goods, QStringLiteral("Наименование"), TJetFixture::Text, 40);
    jet.AddColumn(goods, QStringLiteral("Цена"), TJetFixture::Money);
    jet.AddRow(goods, { QStringLiteral("Чай зелёный"), 99.9 });
    jet.AddRow(goods, { QStringLiteral("Кофе"), 250.0 });
    const QString file = TestHomePath("Documents/магазин.mdb");
    jet.Write(file);

    TModalWatcher watcher;
    // The import call below does not return while the dialog is open, so the steps a user would
    // take are set up beforehand and run from the watcher.
    watcher.OnDialog = [&](QDialog *dialog) {
        dialog->findChild<QPlainTextEdit *>("MSQL")->setPlainText("select * from Товары order by Цена");
        // The statement is run before the fields are chosen, so that index 1 below means Цена, the
        // second column of its result.
        dialog->findChild<QPushButton *>("BitBOpenSQL")->click();
        const QStringList captions = host.Goods.CaptionList();
        for (int i = 0; i < captions.size(); ++i)
            if (captions[i] == "Цена")
                dialog->findChild<QComboBox *>(QStringLiteral("MYCB%1").arg(i + 1))->setCurrentIndex(1);
        dialog->findChild<QPushButton *>("BitBZagruzit")->click();
    };
    BindMainLibrary();
    SetMainLibraryFolder(ORNAVIK_BIN_DIR);
    ImportFromDatabase(file, HostMassProc());

    EXPECT_EQ(watcher.DialogsSeen, 1);
    // Кефир is gone because the folder is cleared before the load, and the new rows stand in the
    // order of the query, by rising price.
    EXPECT_EQ(host.FolderNames(1), "Чай зелёный|Кофе");
    EXPECT_DOUBLE_EQ(host.Connection.QueryValue("SELECT FIELD3 FROM tab1 WHERE FIELD1 = 'Кофе'").toDouble(), 250.0);
    // The row outside the folder is untouched.
    EXPECT_EQ(host.Connection.QueryValue("SELECT count(*) FROM tab1 WHERE i2 IS NULL").toInt(), 1);
}
