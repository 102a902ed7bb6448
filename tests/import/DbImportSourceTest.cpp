// The database import's source: which driver opens which file, the builder's statement
// and the rules of fields dropped on the builder.
#include "plugins/import/DbImportSource.h"
#include "tests/support/DbfFixture.h"
#include "tests/support/JetFixture.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using TDriver = TDbImportSource::TDriver;

TEST(DbImportSource, OpensAFolderTableWithBothDriversAndAJetFileWithOneWithoutAStatement)
{
    QTemporaryDir folder;
    TDbfFixture table(0x03);
    table.AddField("NAME", 'C', 5);
    table.AddRecord({ "tea" });
    table.Write(folder.filePath("goods.dbf"));
    TDbGridModel model;
    TDbImportSource dbase(folder.filePath("goods.dbf"), &model);
    EXPECT_EQ(dbase.Folder(), folder.path() + '/');
    EXPECT_EQ(dbase.Extension(), ".DBF");
    // Both drivers can read a dBASE table. When both succeed, BDE is the ticked one and supplies
    // the data, and the whole file is queried at once, so the model already holds the record.
    dbase.OpenSource(TDbImportSource::TDrivers::Both);
    EXPECT_TRUE(dbase.AdoEnabled && dbase.BdeEnabled && dbase.AdoInUse && dbase.BdeInUse);
    EXPECT_EQ(dbase.Ticked, TDriver::Bde);
    EXPECT_EQ(dbase.DataSource(), TDriver::Bde);
    EXPECT_EQ(dbase.SqlText, "select * from \"goods.dbf\"");
    EXPECT_FALSE(dbase.TablesEnabled);
    EXPECT_EQ(model.RecordCount(), 1);

    TJetFixture jet(1);
    const int goods = jet.AddTable("Товары");
    jet.AddColumn(goods, "Имя", TJetFixture::Text, 10);
    // The extension is in capitals on purpose: the kind of file is told without regard to letter
    // case.
    jet.Write(folder.filePath("shop.ACCDB"));
    TDbImportSource access(folder.filePath("shop.ACCDB"), &model);
    EXPECT_TRUE(access.IsJetFile());
    // The model still holds the dBASE record here. A Jet file may have many tables, so opening it
    // lists tables and fields but composes no statement, and the shared model ends up closed.
    access.OpenSource(TDbImportSource::TDrivers::Both);
    EXPECT_TRUE(access.AdoEnabled && access.AdoInUse);
    EXPECT_FALSE(access.BdeEnabled || access.BdeInUse);
    EXPECT_EQ(access.Tables, QStringList { "Товары" });
    EXPECT_EQ(access.ListFields, QStringList { "Имя" });
    EXPECT_TRUE(access.SqlText.isEmpty());
    EXPECT_FALSE(model.IsOpen());
    // A Jet table is named bare, whereas a dBASE file name stands in quotes in the statement.
    EXPECT_EQ(access.BuilderTable(), "Товары");
    EXPECT_TRUE(access.DefaultConnectionString().startsWith("Provider=Ornavik.Tables;"));

    QFile broken(folder.filePath("broken.db"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // A single byte is too short for a table header, so neither driver can open the file.
    broken.write("x");
    broken.close();
    TDbImportSource none(folder.filePath("broken.db"), &model);
    none.OpenSource(TDbImportSource::TDrivers::Both);
    EXPECT_FALSE(none.AdoEnabled || none.BdeEnabled || none.AdoInUse || none.BdeInUse);
    // With no driver in use, running a statement does nothing and the model stays closed.
    none.ReopenWithSql("select 1");
    EXPECT_FALSE(model.IsOpen());
}

TEST(DbImportSource, BuildsTheStatementOfTheBuilder)
{
    // A condition or sort of blanks counts as empty, and the descending mark is then dropped with
    // it. A condition that is used is not trimmed: " PRICE > 10 " keeps its own blanks, which
    // gives two after "where". The blanks between the parts stay when a part is missing, hence the
    // two at the end of the plain statement.
    const struct
    {
        const char *Fields;
        const char *Condition;
        const char *Sort;
        bool Descending;
        const char *Sql;
    } cases[] = {
        { "*", "", "", false, "select * from \"goods.dbf\"  " },
        { "*", "  ", " ", true, "select * from \"goods.dbf\"  " },
        { "NAME,PRICE", " PRICE > 10 ", "", false, "select NAME,PRICE from \"goods.dbf\"  where  PRICE > 10  " },
        { "*", "", "NAME", false, "select * from \"goods.dbf\"   order by NAME" },
        { "*", "QTY=1", "NAME,PRICE", true, "select * from \"goods.dbf\"  where QTY=1  order by NAME,PRICE desc" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TDbImportSource::BuilderSql(c.Fields, "\"goods.dbf\"", c.Condition, c.Sort, c.Descending), c.Sql);
    EXPECT_EQ(TDbImportSource::BuilderSql("*", "Товары", "", "", false), "select * from Товары  ");
}

TEST(DbImportSource, DroppedFieldsReplaceTheStarOrFollowAComma)
{
    // In the field list a star means all fields, so a dropped field takes its place.
    EXPECT_EQ(TDbImportSource::DropOnFields("", "NAME"), "NAME");
    EXPECT_EQ(TDbImportSource::DropOnFields("*", "NAME"), "NAME");
    EXPECT_EQ(TDbImportSource::DropOnFields("NAME", "PRICE"), "NAME,PRICE");
    EXPECT_EQ(TDbImportSource::DropOnList("", "PRICE"), "PRICE");
    // The other lists give the star no meaning: a drop follows a comma whatever text is there, and
    // a direction such as desc is kept.
    EXPECT_EQ(TDbImportSource::DropOnList("*", "PRICE"), "*,PRICE");
    EXPECT_EQ(TDbImportSource::DropOnList("NAME desc", "PRICE"), "NAME desc,PRICE");
    // Control characters are removed with no blank put in their place, so words parted by a line
    // break or a TAB alone run together.
    EXPECT_EQ(TDbImportSource::WithoutControlCharacters("select *\r\nfrom\tgoods"), "select *fromgoods");
}

} // namespace
