/*
 * Makes price lists through the office from the marked rows of the grid and reads the written
 * documents back. SetUp seeds rows that differ in mark and folder and opens the window on them.
 * AnswerDialog prepares the answers for the next modal dialog, so it comes before the command that
 * opens it; the command fills a template from the settings folder, saves the price list beside it
 * and passes it to the launcher, which here only records the address. The refusals are checked by
 * their message box, an empty launcher record and earlier files left unchanged.
 */
#include "mainwin/OvPrices.h"

#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "goods/OrnavikTab.h"
#include "goods/OvDBGrid.h"
#include "goods/OvPapki.h"
#include "mainwin/CREXPDBD.h"
#include "mainwin/MainOrnavikKivo.h"
#include "platform/PathTools.h"
#include "platform/SqlConnection.h"
#include "platform/office/OfficeProfile.h"
#include "plugins/office/MW042008.h"
#include "plugins/office/PriceListFill.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/OfficeProcesses.h"
#include "tests/support/PriceListFiles.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/ShippedDatabase.h"
#include "tests/support/TestHome.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Templates and finished price lists both live in the settings folder.
QString Folder()
{
    return SettingsFolder();
}

QString Data(const char *name)
{
    return JoinPath(Folder(), QString::fromUtf8(name));
}

// Ticks the boxes of the grid positions, chooses the editor and presses OK; or, with
// edit set, presses "Редактировать шаблон" and closes.
void AnswerDialog(const QList<int> &positions, int editorIndex, bool *shown = nullptr, QStringList *offered = nullptr)
{
    // Captured by value, because this runs after AnswerDialog has returned. The two pointers still
    // refer to the caller's variables, which have to outlive the dialog.
    OnNextModalDialog([=](QDialog *dialog) {
        auto *prices = qobject_cast<TCREXPDBD_ *>(dialog);
        if (shown)
            *shown = prices != nullptr;
        // Some other dialog is closed at once, so the test fails on its checks and does not hang.
        if (!prices) {
            dialog->reject();
            return;
        }
        if (offered) {
            for (QCheckBox *box : prices->ColumnBoxes())
                offered->append(box->objectName() + u'=' + box->text());
        }
        for (const int position : positions) {
            // A position without a box is passed over, such as the -1 of ColumnOf for an unknown
            // field; the missing column then shows in the finished list.
            if (auto *box = prices->findChild<QCheckBox *>(QStringLiteral("TCheckBoxVP") + QString::number(position)))
                box->setChecked(true);
        }
        // Index 0 makes the Word document, 1 the workbook.
        prices->editor->setCurrentIndex(editorIndex);
        prices->OKBtn->click();
    });
}

class OvPricesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ClearTestDataFolders();
        ASSERT_NO_FATAL_FAILURE(InstallShippedDatabase());
        const QString database = DefaultDatabaseFile(false);
        {
            TSqlConnection seed;
            ASSERT_TRUE(seed.Open(database));
            ASSERT_TRUE(seed.Exec("INSERT INTO TablePapki (name, caption) VALUES ('Чай', 'Чай')"));
            // The values are folder, mark, product, article and price, with {} for NULL. Хлеб,
            // Соль and Сыр are marked and outside folders; Мёд has no mark and Чай lies in a
            // folder, so a price list is to hold just the first three.
            const QList<QVariantList> rows = {
                { {}, "+", "Хлеб", "A1", 10.5 }, { {}, "5", "Соль", "A2", 3 }, { {}, {}, "Мёд", "A3", 250 },
                { {}, "+", "Сыр", "A4", 99.9 },  { 1, "+", "Чай", "A5", 7 },
            };
            for (const QVariantList &row : rows)
                ASSERT_TRUE(
                    seed.Exec("INSERT INTO tab1 (i2, name, FIELD1, FIELD2, FIELD3) VALUES (?1, ?2, ?3, ?4, ?5)", row));
        }
        FWindow = std::make_unique<TMainOrnavikKivo_>();
        FWindow->ConnectDatabase();
        // The window starts with the rows outside folders, so four of the five are seen.
        ASSERT_EQ(FWindow->OrnavikTab->RecordCount(), 4);
    }
    void TearDown() override
    {
        // The window goes first, so that an office process it should have ended would show in the
        // next check.
        FWindow.reset();
        EXPECT_TRUE(ProcessesNaming(OfficeProfilesFolder()).isEmpty());
        // Undoes the program path a test may have set, so that it does not reach the next one.
        SetOfficeProgram(QString());
    }

    // Finds a column by its field, whatever the case of the name; -1 when the grid has none.
    int ColumnOf(const QString &field) const
    {
        for (int i = 0; i < FWindow->OvDBGrid->ColumnCount(); ++i) {
            if (FWindow->OvDBGrid->Column(i).FieldName.compare(field, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    std::unique_ptr<TMainOrnavikKivo_> FWindow;
    // The launcher and the boxes exist before SetUp builds the window and until after TearDown has
    // dropped it, so nothing it opens or says gets past them.
    TRecordingLauncher FLauncher;
    TScriptedMessageBoxes FBoxes;
};

TEST_F(OvPricesTest, WordPriceListHoldsTheChosenColumnsOfTheMarkedRowsOfTheFolderWhereTheMarkerWas)
{
    bool shown = false;
    QStringList offered;
    AnswerDialog({ ColumnOf("FIELD1"), ColumnOf("FIELD3") }, 0, &shown, &offered);
    FWindow->Action("ActionExportDannux")->trigger();
    ASSERT_TRUE(shown);
    EXPECT_EQ(offered,
              QStringList({ "TCheckBoxVP1=Товар", "TCheckBoxVP2=Артикул", "TCheckBoxVP3=Цена", "TCheckBoxVP4=Страна" }))
        << "every column but the mark column";
    EXPECT_TRUE(FBoxes.Shown.isEmpty());

    // The template was missing: the default one was written, then filled.
    EXPECT_TRUE(QFileInfo(Data("Шаблон прайс-листа.doc")).isFile());
    ASSERT_EQ(FLauncher.Opened, QList<QUrl>({ QUrl::fromLocalFile(Data("Прайс-лист.doc")) }));
    const TWordPriceList list = ReadWordPriceList(Data("Прайс-лист.doc"));
    ASSERT_TRUE(list.Read);
    ASSERT_EQ(list.Tables.size(), 1);
    // A mark that is a tag count counts as a mark; the folder's row and the unmarked one
    // do not.
    const QList<QStringList> expected = { { "Товар", "Цена" }, { "Хлеб", "10,5" }, { "Соль", "3" }, { "Сыр", "99,9" } };
    EXPECT_EQ(list.Tables[0], expected);
    // The default template's texts stay around the table.
    ASSERT_EQ(list.Order.size(), 3);
    EXPECT_EQ(list.Order[0], "Прайс-лист(Здесь должен быть заголовок прайс-листа)");
    EXPECT_EQ(list.Order[1], "[table]");
    EXPECT_EQ(list.Order[2],
              "  <-----(Здесь должна быть таблица прайс-листа. Не удаляйте этот набор символов.)"
              "(Здесь должна быть подпись прайс-листа)");
}

TEST_F(OvPricesTest, ATableOfTheTemplateAfterTheMarkerStaysAsItWas)
{
    // A template with a signature table after the marker.
    ASSERT_TRUE(WordStart());
    ASSERT_TRUE(WordAddDocument());
    ASSERT_TRUE(WordInsertText("Цены ###table& подпись", true));
    // Back to the start, so that the search runs over the whole text and finds the word after the
    // marker.
    ASSERT_TRUE(WordGoToStart());
    ASSERT_TRUE(WordFind("подпись"));
    int tables = 0;
    // One row and two cells, put where the found word is and so behind the marker.
    ASSERT_TRUE(WordAddTable(1, 2, tables));
    ASSERT_TRUE(WordSetCellText(1, 1, 1, "Директор"));
    ASSERT_TRUE(WordSaveAs(Data("Шаблон прайс-листа.doc")));
    // The office session ends here, before MakePriceList works with the saved template.
    WordQuit();

    AnswerDialog({ ColumnOf("FIELD1") }, 0);
    FWindow->OvPrices1->MakePriceList();
    ASSERT_EQ(FLauncher.Opened.size(), 1);
    const TWordPriceList list = ReadWordPriceList(Data("Прайс-лист.doc"));
    ASSERT_EQ(list.Tables.size(), 2);
    // The new table stands first and pushes the template's own to second place, so filling a table
    // by a wrong number would overwrite Директор.
    EXPECT_EQ(list.Tables[0], QList<QStringList>({ { "Товар" }, { "Хлеб" }, { "Соль" }, { "Сыр" } }));
    EXPECT_EQ(list.Tables[1], QList<QStringList>({ { "Директор", "" } }));
}

TEST_F(OvPricesTest, WorkbookPriceListPushesTheMarkerToTheLastDataRowAndTakesTheGridWidths)
{
    TGridColumn product = FWindow->OvDBGrid->Column(ColumnOf("FIELD1"));
    product.Width = 240;
    // product is a copy, so the new width counts only once it is set back.
    FWindow->OvDBGrid->SetColumn(ColumnOf("FIELD1"), product);
    TGridColumn price = FWindow->OvDBGrid->Column(ColumnOf("FIELD3"));
    price.Width = 90;
    FWindow->OvDBGrid->SetColumn(ColumnOf("FIELD3"), price);
    // Ticked price first, yet the list below has the product first: the order is the grid's, not
    // that of ticking.
    AnswerDialog({ ColumnOf("FIELD3"), ColumnOf("FIELD1") }, 1);
    FWindow->OvPrices1->MakePriceList();

    ASSERT_EQ(FLauncher.Opened, QList<QUrl>({ QUrl::fromLocalFile(Data("Прайс-лист.xls")) }));
    EXPECT_TRUE(QFileInfo(Data("Шаблон прайс-листа.xls")).isFile());
    const std::unique_ptr<TXlsxWorkbook> book = ReadExcelPriceList(Data("Прайс-лист.xls"));
    ASSERT_NE(book, nullptr);
    // The sheet belongs to book and is valid only as long as book lives.
    TXlsxSheet &sheet = *book->Sheet(0);
    EXPECT_EQ(sheet.CellText(2, 1), "Прайс-лист");
    const TXlsxFont font = book->StyleFont(sheet.CellStyle(2, 1));
    EXPECT_EQ(font.Name, "Arial");
    EXPECT_EQ(font.Size, 12);
    EXPECT_TRUE(font.Bold);
    EXPECT_EQ(sheet.CellText(3, 1), "(Здесь должен быть заголовок прайс-листа)");
    // The header where the marker was, the rows below it in column order.
    EXPECT_EQ(sheet.CellText(5, 1), "Товар");
    EXPECT_EQ(sheet.CellText(5, 2), "Цена");
    EXPECT_TRUE(book->StyleFormat(sheet.CellStyle(5, 2)).Wrap);
    EXPECT_TRUE(book->StyleFont(sheet.CellStyle(5, 1)).Bold);
    EXPECT_EQ(sheet.CellText(6, 1), "Хлеб");
    EXPECT_EQ(sheet.CellText(6, 2), "10,5");
    EXPECT_EQ(sheet.CellText(7, 1), "Соль");
    EXPECT_EQ(sheet.CellText(8, 1), "Сыр") << "the marker's cell is overwritten";
    EXPECT_EQ(sheet.CellText(8, 2), "99,9");
    EXPECT_TRUE(book->StyleFormat(sheet.CellStyle(8, 2)).Wrap);
    // The marker's row was pushed down to the last product, and the note in its third column went
    // with it.
    EXPECT_TRUE(sheet.CellText(8, 3).startsWith("  <-----(Здесь должна быть таблица")) << "the note stays";
    // The signature moved down too and stands two rows below the last product.
    EXPECT_EQ(sheet.CellText(10, 1), "(Здесь должна быть подпись прайс-листа)");
    // Each caption's column is as wide as its grid column: pixels / 6 characters, n
    // characters being 7n + 5 pixels (the office reads them back in its own characters).
    const double first = sheet.ColumnWidth(1).value_or(0);
    const double second = sheet.ColumnWidth(2).value_or(0);
    // 240 pixels / 6 make 40 characters and 90 / 6 make 15. In pixels that is 285 to 110, a ratio
    // of about 2.59; the plain 40 to 15 would be 2.67 and outside the tolerance.
    EXPECT_NEAR(first, 40, 2);
    EXPECT_NEAR(first / second, (7 * 40 + 5) / (7 * 15 + 5.0), 0.03) << first << " " << second;
}

TEST_F(OvPricesTest, WithoutAnOfficeTheBoxSaysSoAndNoEarlierPriceListIsOpened)
{
    {
        // The scope closes the file, so the earlier list is on disk before the attempt.
        QFile old(Data("Прайс-лист.doc"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an earlier price list");
    }
    // No program exists at this path, which plays a computer without an office.
    SetOfficeProgram(TestHomePath("no-office/soffice.bin"));
    AnswerDialog({ ColumnOf("FIELD1") }, 0);
    FWindow->OvPrices1->MakePriceList();
    ASSERT_EQ(FBoxes.Shown.size(), 1);
    EXPECT_EQ(FBoxes.Shown[0].Text, TxtNeedWord97());
    EXPECT_EQ(FBoxes.Shown[0].Caption, TxtAttention());
    // Opening the earlier list would look like success, so nothing may reach the launcher although
    // a file of the right name exists.
    EXPECT_TRUE(FLauncher.Opened.isEmpty());
    QFile old(Data("Прайс-лист.doc"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "an earlier price list");
}

TEST_F(OvPricesTest, APriceListAnOfficeShowsIsToldAndLeftAsItWas)
{
    // The user's own office shows the earlier price list: its lock file names a profile
    // that is not one of ours.
    const struct
    {
        // The editor's index in the dialog, paired with the file it writes, so that both kinds go
        // through the same checks.
        int Editor;
        const char *File;
    } cases[] = { { 0, "Прайс-лист.doc" }, { 1, "Прайс-лист.xls" } };
    for (const auto &c : cases) {
        const QString file = Data(c.File);
        {
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("an earlier price list");
            // LibreOffice puts its lock file beside the document, named as the document between
            // ".~lock." and "#".
            QFile lock(Data(".~lock.") + c.File + '#');
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
            lock.write(",user,host,27.12.2026 01:54,file:///home/user/.config/libreoffice/4;");
        }
        // Emptied for each case, so that the count of 1 below is this case's own box.
        FBoxes.Shown.clear();
        AnswerDialog({ ColumnOf("FIELD1") }, c.Editor);
        FWindow->OvPrices1->MakePriceList();
        ASSERT_EQ(FBoxes.Shown.size(), 1) << c.File;
        EXPECT_EQ(FBoxes.Shown[0].Text, TxtPriceListInUse() + ' ' + file);
        EXPECT_EQ(FBoxes.Shown[0].Caption, TxtAttention());
        EXPECT_TRUE(FLauncher.Opened.isEmpty()) << c.File;
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "an earlier price list") << c.File;
        // The file in use is noticed before the template is prepared, so a refusal leaves nothing
        // new behind.
        EXPECT_TRUE(QDir(Folder()).entryList({ "Шаблон*" }).isEmpty()) << "no template was made";
    }
}

TEST_F(OvPricesTest, NoMarkedRowInTheFolderIsToldAndNoDialogOpens)
{
    // The folder's own row stays marked, which does not count here.
    ASSERT_TRUE(FWindow->OrnavikTab->SetFolderValue("name", "", OutsideFoldersKey, true));
    bool shown = false;
    QTimer watch;
    // No dialog is expected, but one that opened would keep MakePriceList from returning; the
    // timer, which also runs inside a modal loop, notes it and closes it.
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<TCREXPDBD_ *>(QApplication::activeModalWidget())) {
            shown = true;
            dialog->reject();
        }
    });
    watch.start();
    FWindow->OvPrices1->MakePriceList();
    ASSERT_EQ(FBoxes.Shown.size(), 1);
    EXPECT_EQ(FBoxes.Shown[0].Text, TxtNoRowsForPriceList() + ' ' + TxtUseDoubleClick());
    EXPECT_FALSE(shown);
    EXPECT_TRUE(FLauncher.Opened.isEmpty());
}

TEST_F(OvPricesTest, EditTemplateWritesTheMissingTemplateAndOpensIt)
{
    // The dialog is never shown; clicking the button of the bare object is enough.
    TCREXPDBD_ dialog(Folder(), FWindow->OvDBGrid, nullptr);
    dialog.editor->setCurrentIndex(1);
    dialog.BitBtn1->click();
    EXPECT_EQ(FLauncher.Opened, QList<QUrl>({ QUrl::fromLocalFile(Data("Шаблон прайс-листа.xls")) }));
    const std::unique_ptr<TXlsxWorkbook> book = ReadExcelPriceList(Data("Шаблон прайс-листа.xls"));
    ASSERT_NE(book, nullptr);
    // The default workbook has its marker in row 5, which is where the header of a finished list
    // lands.
    EXPECT_EQ(book->Sheet(0)->CellText(5, 1), "###table&");

    // An existing template is opened as it is.
    dialog.editor->setCurrentIndex(0);
    // Stands for a template the user already has. The temporary closes at the end of the
    // statement, and a size still 0 afterwards shows that the default was not written over it.
    QFile(Data("Шаблон прайс-листа.doc")).open(QIODevice::WriteOnly);
    dialog.BitBtn1->click();
    EXPECT_EQ(FLauncher.Opened.last(), QUrl::fromLocalFile(Data("Шаблон прайс-листа.doc")));
    EXPECT_EQ(QFileInfo(Data("Шаблон прайс-листа.doc")).size(), 0);
}

} // namespace
