/*
 * Checks finding and filtering through a main window over three goods, one of them in a folder.
 * The find dialog belongs to the table and is reached by the action or by ShowFind(), which takes
 * the column from the grid and the folder from the folder list. Folder changes arrive in a
 * callback that notes the keys and filters the table, so tests can check both the reports and the
 * rows.
 */
#include "mainwin/OvFindFiltr.h"

#include "foundation/LibPathsFiles.h"
#include "goods/CrFiltrDLG.h"
#include "goods/CrFindFld.h"
#include "goods/OrnavikTab.h"
#include "goods/OvDBGrid.h"
#include "goods/OvPapki.h"
#include "mainwin/MainOrnavikKivo.h"
#include "platform/SqlConnection.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ShippedDatabase.h"
#include "tests/support/TestHome.h"

#include <QAction>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

class OvFindFiltrTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ClearTestDataFolders();
        ASSERT_NO_FATAL_FAILURE(InstallShippedDatabase());
        const QString database = DefaultDatabaseFile(false);
        {
            // The block ends the seeding connection's life before the window opens the same
            // database.
            TSqlConnection seed;
            ASSERT_TRUE(seed.Open(database));
            ASSERT_TRUE(seed.Exec("INSERT INTO TablePapki (name, caption) VALUES ('Чай', 'Чай')"));
            // An empty variant is bound as NULL and leaves the row outside the folders; 1 is the
            // key of the folder just inserted. That gives two rows outside and one inside.
            for (const QVariantList &row :
                 QList<QVariantList> { { {}, "Хлеб", "A1" }, { {}, "Соль", "A2" }, { 1, "Мёд", "A3" } })
                ASSERT_TRUE(seed.Exec("INSERT INTO tab1 (i2, FIELD1, FIELD2) VALUES (?1, ?2, ?3)", row));
        }
        FWindow = std::make_unique<TMainOrnavikKivo_>();
        FWindow->ConnectDatabase();
        // Besides noting the keys, the handler has to apply the filter itself, or the row count
        // checked after a folder change would not follow.
        FWindow->OvPapkiA->onChangePapki = [this](QObject *, const QList<int> &keys) {
            FReported.append(keys);
            FWindow->OrnavikTab->SetFolderFilter(keys);
        };
    }

    int ColumnOf(const QString &field) const
    {
        for (int i = 0; i < FWindow->OvDBGrid->ColumnCount(); ++i) {
            if (FWindow->OvDBGrid->Column(i).FieldName.compare(field, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    std::unique_ptr<TMainOrnavikKivo_> FWindow;
    QList<QList<int>> FReported;
};

} // namespace

TEST_F(OvFindFiltrTest, FindSearchesTheSelectedColumnAndKeepsItsRowsForTheSameFolder)
{
    TOvFindFiltr *find = FWindow->OvFindFiltr1;
    EXPECT_TRUE(find->IsReady());
    const int article = ColumnOf("FIELD2");
    // Also rejects the -1 that ColumnOf() returns for an unknown field.
    ASSERT_GE(article, 2);
    FWindow->OvDBGrid->setCurrentIndex(FWindow->OvDBGrid->model()->index(0, article));
    FWindow->Action("ActionFind")->trigger();
    TFindFld_ *dialog = FWindow->OrnavikTab->FindDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Column(), FWindow->OvDBGrid->Column(article).FieldName);
    EXPECT_EQ(dialog->LabelNameCol->text(), "Артикул");
    EXPECT_EQ(dialog->FolderKey(), OutsideFoldersKey);
    ASSERT_EQ(dialog->FindQuery().RecordCount(), 2);

    // The same folder again: the rows and the place in them stay.
    dialog->FindQuery().Last();
    find->ShowFind();
    EXPECT_EQ(dialog->FindQuery().RecNo(), 2);
    // Another folder: its rows are read.
    FWindow->OvPapkiA->SelectFolder(1);
    find->ShowFind();
    EXPECT_EQ(dialog->FolderKey(), 1);
    EXPECT_EQ(dialog->FindQuery().RecordCount(), 1);
    dialog->close();
}

TEST_F(OvFindFiltrTest, AFoundRowInTheShownFolderReportsNoChange)
{
    TOvFindFiltr *find = FWindow->OvFindFiltr1;
    find->SelectFoundFolder(1);
    EXPECT_EQ(FReported, QList<QList<int>>({ { 1 } }));
    find->SelectFoundFolder(1);
    // Neither the folder already shown nor -1 causes a report, so the count stays at 1 and the
    // table keeps its single row, Мёд.
    find->SelectFoundFolder(-1);
    EXPECT_EQ(FReported.size(), 1);
    EXPECT_EQ(FWindow->OrnavikTab->RecordCount(), 1);
}

TEST_F(OvFindFiltrTest, FilterOpensTheTablesDialogWithoutAButtonAndNothingRunsUnwired)
{
    FWindow->Action("ActionFilter")->trigger();
    TFiltrDLG_ *dialog = FWindow->OrnavikTab->FilterDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    dialog->close();

    // Table and grid alone do not make it ready, and ShowFind() then returns without creating the
    // table's dialog.
    TOvFindFiltr unwired(nullptr);
    unwired.SetOrnavikTab(FWindow->OrnavikTab);
    unwired.SetOvDBGrid(FWindow->OvDBGrid);
    EXPECT_FALSE(unwired.IsReady());
    unwired.ShowFind();
    EXPECT_EQ(FWindow->OrnavikTab->FindDialog(), nullptr);
}
