// A silent reload the way the main program makes it: through the main library's
// forwarder (the real OrnavikLibKivo.so and Textsource.so) with the main program's host
// record over a seeded goods database.
#include "foundation/LibImportKivo.h"
#include "plugins/import/LibTuneFileImport.h"
#include "tests/support/ImportHost.h"
#include "tests/support/QStringPrinter.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(TextImportEndToEnd, ASilentReloadPutsTheRowsIntoTheCurrentFolderAndOneUndoTakesThemBack)
{
    TImportHost host;
    ASSERT_EQ(host.Goods.RecordCount(), 1);

    // A Windows-1251 file with TABs, and settings saved for it: load from the end.
    const QString file = TestHomePath("Documents/молоко.txt");
    QFile source(file);
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("\xCC\xEE\xEB\xEE\xEA\xEE\t45,90\r\n\xD1\xEC\xE5\xF2\xE0\xED\xE0\t\r\n\t\r\n");
    source.close();
    QList<TMappingRow> rows;
    for (const QString &caption : host.Goods.CaptionList())
        rows.append({ caption, caption == "Товар" || caption == "Цена", caption == "Цена" ? 1 : 0 });
    CreateTuneFile(TTuneFolder::Text, file);
    WriteMappingLines(rows, false, 1);
    const QString modes = SettingsKey("Режимы загрузки текстового файла в таблицу программы (выберите режим)");
    WriteTuneLine(modes, "true");
    WriteTuneLine(SubKey(modes, "Загружать информацию, начиная с конца таблицы"), "true");
    ASSERT_TRUE(CloseTuneFile());

    BindMainLibrary();
    SetMainLibraryFolder(ORNAVIK_BIN_DIR);
    ImportFromTextTuned(file, HostMassProc(), 1);

    TSqlConnection &connection = host.Connection;
    EXPECT_EQ(connection.Level(), 1);
    EXPECT_EQ(host.FolderNames(1), "Кефир|Молоко|Сметана");
    // The price column is a number column: the host read the file's "45,90".
    EXPECT_DOUBLE_EQ(connection.QueryValue("SELECT FIELD3 FROM tab1 WHERE FIELD1 = 'Молоко'").toDouble(), 45.9);
    EXPECT_EQ(connection.QueryValue("SELECT count(*) FROM tab1").toInt(), 4);

    ASSERT_TRUE(connection.RollbackLevel());
    EXPECT_EQ(connection.QueryValue("SELECT count(*) FROM tab1").toInt(), 2);
}
