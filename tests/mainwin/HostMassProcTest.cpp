/*
 * Plays the part of an import plug-in against a small goods database and checks what its calls
 * leave behind. SetUp joins connection, goods table, grid, folder tree and import object, hands
 * the import to the host side and only then fetches the record of procedures. A load runs as
 * BeginLoad, GoToLast, then SetFieldValue calls closed by NextRow for a source row, and
 * RecalcFormulas last; some tests leave steps out to start at the current row or without a level.
 * Results are read through the filtered data set and straight from tab1, so the two counts differ
 * by the rows in folders.
 */
#include "mainwin/HostMassProc.h"

#include "foundation/LibTextiStrok.h"
#include "goods/OrnavikTab.h"
#include "goods/OvDBGrid.h"
#include "goods/OvPapki.h"
#include "goods/OvTuneConnection.h"
#include "goods/OvTuneDBGrid.h"
#include "mainwin/OvImport.h"
#include "platform/SqlConnection.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/ShippedDatabase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The main window's parts that the host procedures reach, over a seeded database:
// two rows outside folders and one in folder 1.
class HostMassProcTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FConnection.Open(CopyShippedDatabase("db/ov.mdb")));
        ASSERT_TRUE(FConnection.Exec("INSERT INTO TablePapki (name, caption) VALUES ('Чай', 'Чай')"));
        // An empty i2 keeps a row outside folders; the 1 is the key of the folder inserted just
        // above, which the folder test later selects.
        for (const QVariantList &row :
             { QVariantList { {}, "Хлеб" }, QVariantList { {}, "Соль" }, QVariantList { 1, "Чай чёрный" } })
            ASSERT_TRUE(FConnection.Exec("INSERT INTO tab1 (i2, FIELD1) VALUES (?1, ?2)", row));
        FGoods.SetConnection(&FConnection);
        FGoods.SetTableName("Tab1");
        FGoods.SetReady(true);
        FGrid.setObjectName("OvDBGrid");
        FGrid.SetDataSet(&FGoods);
        FKeeper.SetDBGrid(&FGrid);
        FTree.SetConnection(&FConnection);
        // Set before Reload, so that a folder choice made while the tree loads already reaches the
        // goods table, which must be open right after it.
        FTree.onChangePapki = [this](QObject *, const QList<int> &keys) { FGoods.SetFolderFilter(keys); };
        FTree.Reload();
        ASSERT_TRUE(FGoods.IsOpen());
        FImport.SetOrnavikTab(&FGoods);
        FImport.SetOvPapkiA(&FTree);
        FImport.SetOvTuneDBGrid(&FKeeper);
        FImport.SetOvDBGrid(&FGrid);
        SetMassProcImport(&FImport);
        InitMassProc(77);
        FHost = HostMassProc();
    }
    // FImport dies with the fixture, so the host side must not keep its address.
    void TearDown() override { SetMassProcImport(nullptr); }

    QStringList Column(const QString &field)
    {
        QStringList values;
        for (int recNo = 1; recNo <= FGoods.RecordCount(); ++recNo)
            values << FGoods.RowText(recNo, FGoods.FieldIndex(field));
        return values;
    }

    // Counts past the folder filter: 3 after SetUp, while RecordCount gives 2.
    int StoredRows() { return FConnection.QueryValue("SELECT count(*) FROM tab1").toInt(); }

    // One source row as an import plug-in sends it.
    void LoadRow(const QList<std::pair<QString, QString>> &values)
    {
        // The UTF-8 buffers are temporaries that live only until the call returns.
        for (const auto &[caption, value] : values)
            FHost.SetFieldValue(caption.toUtf8().constData(), value.toUtf8().constData());
        FHost.NextRow();
    }

    // Members are destroyed in reverse order, so the connection goes last, after the objects that
    // were given its address.
    TSqlConnection FConnection;
    TOrnavikTab FGoods;
    TOvDBGrid FGrid;
    TOvTuneDBGrid FKeeper;
    TOvPapkiA FTree;
    TOvImport FImport { nullptr };
    TMassProc FHost {};
};

const QString TagCount = u'$' + TxtFieldPriceTagCount();

} // namespace

TEST_F(HostMassProcTest, TheRecordHoldsTheHostProceduresAndTheWindow)
{
    // The nine procedures below take 72 bytes at eight bytes a pointer, which leaves 24 for the
    // three numbers. A change of size stops the build.
    static_assert(sizeof(TMassProc) == 96);
    EXPECT_NE(FHost.GetFieldName, nullptr);
    EXPECT_NE(FHost.NextRow, nullptr);
    EXPECT_NE(FHost.SetFieldValue, nullptr);
    EXPECT_NE(FHost.ClearFolder, nullptr);
    EXPECT_NE(FHost.GoToLast, nullptr);
    EXPECT_NE(FHost.BeginLoad, nullptr);
    // The one procedure left null: a caller has to test it before use.
    EXPECT_EQ(FHost.EndLoad, nullptr);
    EXPECT_NE(FHost.ReservedProc, nullptr);
    EXPECT_NE(FHost.RecalcFormulas, nullptr);
    EXPECT_EQ(FHost.Reserved1, 0);
    EXPECT_EQ(FHost.Reserved2, 0);
    EXPECT_EQ(FHost.HostWindow, 77);
}

TEST_F(HostMassProcTest, FieldNamesComeInColumnOrderThenEmptyWithTheIndexAdvancing)
{
    QStringList names;
    char name[1024];
    int32_t index = 1;
    for (;;) {
        const int32_t asked = index;
        FHost.GetFieldName(&index, name, sizeof name);
        // The index moves on even with the call that yields the empty name, so this is checked
        // before the loop ends.
        EXPECT_EQ(index, asked + 1);
        if (!*name)
            break;
        names << QString::fromUtf8(name);
    }
    EXPECT_EQ(names, FGoods.CaptionList());
    EXPECT_EQ(names.mid(1), QStringList({ "Товар", "Артикул", "Цена", "Страна" }));

    // A short buffer gets whole characters only.
    index = 2;
    // Cyrillic letters take two bytes in UTF-8: two letters and the terminator need 5 of the 6
    // bytes, a third letter would need 7.
    char shortName[6];
    FHost.GetFieldName(&index, shortName, sizeof shortName);
    EXPECT_STREQ(shortName, "То");
    index = 0;
    FHost.GetFieldName(&index, name, sizeof name);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(index, 1);
}

TEST_F(HostMassProcTest, ALoadFromTheEndAddsOneRowPerSourceRowAndUndoTakesThemBack)
{
    FHost.BeginLoad();
    EXPECT_EQ(FConnection.Level(), 1);
    FHost.GoToLast();
    LoadRow({ { "Товар", "Сахар" }, { TagCount, "3" } });
    // A count that is no number leaves NAME empty, and the other values of the row still go in;
    // the unknown caption in the next row is passed over likewise.
    LoadRow({ { "Товар", "Мёд" }, { TagCount, "x" }, { "Цена", "12,5" } });
    LoadRow({ { "Товар", "Мука" }, { "Нет такого", "1" } });
    FHost.RecalcFormulas();
    EXPECT_EQ(Column("FIELD1"), QStringList({ "Хлеб", "Соль", "Сахар", "Мёд", "Мука" }));
    EXPECT_EQ(Column("NAME"), QStringList({ "", "", "3", "", "" }));
    EXPECT_EQ(Column("FIELD3").at(3), "12,5");
    // Three seeded rows and three loaded ones; Column shows five, as the row in folder 1 is
    // filtered out.
    EXPECT_EQ(StoredRows(), 6);

    ASSERT_TRUE(FConnection.RollbackLevel());
    // The rollback goes past the data set, which has to read its rows again.
    FGoods.Requery();
    EXPECT_EQ(Column("FIELD1"), QStringList({ "Хлеб", "Соль" }));
    EXPECT_EQ(StoredRows(), 3);
}

TEST_F(HostMassProcTest, AnImportedTagCountAboveAHundredIsStoredAsAHundred)
{
    FHost.GoToLast();
    LoadRow({ { "Товар", "Сахар" }, { TagCount, "2000000000" } });
    LoadRow({ { "Товар", "Мёд" }, { TagCount, "100" } });
    EXPECT_EQ(Column("NAME").mid(2, 2), QStringList({ "100", "100" }));
}

TEST_F(HostMassProcTest, ALoadFromTheCurrentRowOverwritesAndThenAppends)
{
    // The cursor stands on the second of two rows, so the first source row overwrites "Соль" and
    // the other two are appended: 2 + 2 = 4.
    FGoods.First();
    FGoods.Next();
    LoadRow({ { "Товар", "первый" } });
    LoadRow({ { "Товар", "второй" } });
    LoadRow({ { "Товар", "третий" } });
    EXPECT_EQ(Column("FIELD1"), QStringList({ "Хлеб", "первый", "второй", "третий" }));
    // A source row that sets nothing leaves an empty row only at the end.
    FHost.NextRow();
    EXPECT_EQ(FGoods.RecordCount(), 5);
}

TEST_F(HostMassProcTest, ClearFolderEmptiesTheChosenFolderInsideTheOpenLoad)
{
    FHost.BeginLoad();
    FTree.SelectFolder(1);
    ASSERT_EQ(FTree.CurrentFolder(), 1);
    FHost.ClearFolder();
    EXPECT_EQ(FGoods.RecordCount(), 0);
    EXPECT_EQ(FConnection.Level(), 1);
    // No GoToLast here: in the emptied folder the row is appended and gets that folder's key.
    LoadRow({ { "Товар", "Чай зелёный" } });
    EXPECT_EQ(FConnection.QueryValue("SELECT FIELD1 FROM tab1 WHERE i2 = 1").toString(), "Чай зелёный");
    EXPECT_EQ(StoredRows(), 3);
}

TEST_F(HostMassProcTest, WithoutAWiredImportOrOnAReadOnlyTableNothingChanges)
{
    FImport.SetOvTuneDBGrid(nullptr);
    FHost.GoToLast();
    FHost.NextRow();
    EXPECT_EQ(FGoods.RecordCount(), 2);

    FImport.SetOvTuneDBGrid(&FKeeper);
    FGoods.SetReadOnly(true);
    FHost.GoToLast();
    LoadRow({ { "Товар", "Сахар" }, { TagCount, "2" } });
    EXPECT_EQ(StoredRows(), 3);
}

// A load at the level cap runs only on a level of its own: after Yes the earlier changes
// are saved and the load gets a fresh level that undo takes back whole; after No it
// does not start at all.
TEST_F(HostMassProcTest, ALoadAtTheLevelCapRunsOnAFreshLevelOrNotAtAll)
{
    TScriptedMessageBoxes boxes;
    TOvTuneConnection keeper;
    keeper.SetConnection(&FConnection);
    for (int i = 0; i < TSqlConnection::MaxLevels; ++i)
        ASSERT_GT(FConnection.BeginLevel(), 0);
    // The whole sequence runs without looking at how BeginLoad went, so the No case also shows
    // that the later calls then change nothing.
    auto load = [&] {
        FHost.BeginLoad();
        FHost.GoToLast();
        LoadRow({ { "Товар", "Сахар" }, { TagCount, "2" } });
        FHost.RecalcFormulas();
    };

    boxes.Answers = { IdNo };
    load();
    EXPECT_EQ(FConnection.Level(), TSqlConnection::MaxLevels);
    EXPECT_EQ(Column("FIELD1"), QStringList({ "Хлеб", "Соль" }));

    boxes.Answers = { IdYes };
    load();
    ASSERT_EQ(boxes.Shown.size(), 2);
    // Yes closed all the earlier levels, and the 1 is the load's own.
    EXPECT_EQ(FConnection.Level(), 1);
    EXPECT_EQ(Column("FIELD1"), QStringList({ "Хлеб", "Соль", "Сахар" }));
    ASSERT_TRUE(FConnection.RollbackLevel());
    FGoods.Requery();
    EXPECT_EQ(Column("FIELD1"), QStringList({ "Хлеб", "Соль" }));
    // The keeper is a local and dies before the connection, so the two are parted first.
    keeper.SetConnection(nullptr);
}
