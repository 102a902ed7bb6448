// "PrintPriceList" of OrnavikLibKivo.so: the dialog over an outside program's table
// file, driven as a user would, and the price list made in our office.
#include "tests/mainlib/MainLibraryFixture.h"

#include "foundation/LibPathsFiles.h"
#include "platform/Cp1251Codec.h"
#include "platform/PathTools.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/OfficeProcesses.h"
#include "tests/support/PriceListFiles.h"
#include "tests/support/TestHome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>

namespace {

// Row one holds field names and row two the captions under which they are offered. The NAME column
// carries the mark: "+" and "3" select a row, while an empty mark drops it, so Мёд never reaches a
// list. The last row ends before its Вес cell.
const char kFiveColumns[] = "NAME\tFIELD1\tFIELD2\tFIELD3\tFIELD4\tFIELD5\r\n"
                            "NAME\tТовар\tАртикул\tЦена\tСтрана\tВес\r\n"
                            "+\tХлеб\tA1\t10,5\tРоссия\t1\r\n"
                            "\tМёд\tA2\t250\tРоссия\t2\r\n"
                            "3\tСыр\tA3\t99,9\tБеларусь\r\n";

// What the dialog handler saw, kept outside the dialog so that the test can check it after the
// command has returned.
struct TDialogSeen
{
    bool Shown = false;
    QStringList Boxes;
};

class LibPricesForDllTest : public MainLibraryTest
{
protected:
    void SetUp() override
    {
        MainLibraryTest::SetUp();
        Folder = TestHomePath("price lists");
        // Clears lists and templates left by an earlier test. Without this the template would
        // already be there when a test expects it to be made, and the check that only table.txt
        // remains could not hold.
        QDir(Folder).removeRecursively();
        QDir().mkpath(Folder);
        Table = JoinPath(Folder, "table.txt");
        WriteTable(kFiveColumns);
    }
    void TearDown() override
    {
        MainLibraryTest::TearDown();
        // Checked after the base class has unloaded the library, so a process still naming the
        // office profile folder has outlived it.
        EXPECT_TRUE(ProcessesNaming(OfficeProfilesFolder()).isEmpty());
    }

    // The literals in this source are UTF-8, while the command is given a table file in
    // Windows-1251.
    void WriteTable(const char *text) { WriteFile(Table, EncodeCp1251(QString::fromUtf8(text))); }
    QString File(const char *name) const { return JoinPath(Folder, QString::fromUtf8(name)); }

    // Ticks the boxes of those table columns, chooses the editor and presses OK.
    void AnswerDialog(const QList<int> &columns, int editorIndex, TDialogSeen *seen)
    {
        // Captures by value because the handler runs after this method has returned, when the
        // reference to the column list may be gone. Only the pointer to seen is copied, so the
        // caller's object must live until the command ends.
        OnNextModalDialog([=](QDialog *dialog) {
            seen->Shown = true;
            for (QCheckBox *box : dialog->findChildren<QCheckBox *>())
                seen->Boxes.append(box->objectName() + u'=' + box->text());
            // Sorting frees the comparison from the order in which the boxes were created. It is a
            // text sort, good for one-digit column numbers; 10 would come before 2.
            seen->Boxes.sort();
            for (const int column : columns) {
                // A column without a box is passed over here, so a box that should exist is missed
                // only by the comparison of Boxes in the test.
                if (auto *box = dialog->findChild<QCheckBox *>("TCheckBoxVP" + QString::number(column)))
                    box->setChecked(true);
            }
            dialog->findChild<QComboBox *>("editor")->setCurrentIndex(editorIndex);
            dialog->findChild<QPushButton *>("OKBtn")->click();
        });
    }

    TReply PrintPriceList(const QString &folder)
    {
        return Command("PrintPriceList", Params({ { "filename", Table }, { "dirdat", folder } }));
    }

    QString Folder;
    QString Table;
};

TEST_F(LibPricesForDllTest, TheChosenColumnsOfTheMarkedRowsGoUnderTheirCaptionsFromANewTemplate)
{
    // Must exist before the command runs, since it catches file URLs only while it is registered.
    TUrlRecorder desktop;
    TDialogSeen seen;
    // Box numbers are zero-based table columns with NAME counted as 0, so 2 and 4 are Артикул and
    // Страна. Editor 0 yields the .doc list; the next test uses 1 for the .xls one.
    AnswerDialog({ 2, 4 }, 0, &seen);
    const TReply reply = PrintPriceList(Folder);
    EXPECT_EQ(reply.Number, 1);
    EXPECT_TRUE(reply.Touched);
    EXPECT_EQ(reply.Result, "");
    ASSERT_TRUE(seen.Shown);
    EXPECT_EQ(seen.Boxes,
              QStringList({ "TCheckBoxVP1=Товар", "TCheckBoxVP2=Артикул", "TCheckBoxVP3=Цена", "TCheckBoxVP4=Страна",
                            "TCheckBoxVP5=Вес" }));

    EXPECT_TRUE(QFileInfo(File("Шаблон прайс-листа.doc")).isFile()) << "the missing template was made first";
    // Exactly one URL: the template made on the way is not opened, only the finished list.
    ASSERT_EQ(desktop.Opened, QList<QUrl>({ QUrl::fromLocalFile(File("Прайс-лист.doc")) }));
    const TWordPriceList list = ReadWordPriceList(File("Прайс-лист.doc"));
    ASSERT_EQ(list.Tables.size(), 1);
    const QList<QStringList> expected = { { "Артикул", "Страна" }, { "A1", "Россия" }, { "A3", "Беларусь" } };
    EXPECT_EQ(list.Tables[0], expected);
}

TEST_F(LibPricesForDllTest, AMarkColumnAnywhereIsNotOfferedAndAFolderWithATrailingSeparatorIsTheSame)
{
    // NAME stands at index 1 here, so the offered boxes are 0 and 2 and the numbering keeps the
    // gap. The marks "+" and "2" select Хлеб and Сыр.
    WriteTable("FIELD1\tNAME\tFIELD3\r\n"
               "Товар\tNAME\tЦена\r\n"
               "Хлеб\t+\t10,5\r\n"
               "Мёд\t\t250\r\n"
               "Сыр\t2\t99,9\r\n");
    TUrlRecorder desktop;
    TDialogSeen seen;
    AnswerDialog({ 0, 2 }, 1, &seen);
    EXPECT_EQ(PrintPriceList(Folder + "\\").Number, 1);
    EXPECT_EQ(seen.Boxes, QStringList({ "TCheckBoxVP0=Товар", "TCheckBoxVP2=Цена" }));
    // File() joins onto the folder without the separator, so this also shows that the backslash
    // did not end up in the output path.
    ASSERT_EQ(desktop.Opened, QList<QUrl>({ QUrl::fromLocalFile(File("Прайс-лист.xls")) }));
    const std::unique_ptr<TXlsxWorkbook> book = ReadExcelPriceList(File("Прайс-лист.xls"));
    ASSERT_NE(book, nullptr);
    TXlsxSheet &sheet = *book->Sheet(0);
    // The captions take row 5 and the marked rows follow from 6. Table columns 0 and 2 are packed
    // into sheet columns 1 and 2, with no gap for the mark column.
    EXPECT_EQ(sheet.CellText(5, 1), "Товар");
    EXPECT_EQ(sheet.CellText(5, 2), "Цена");
    EXPECT_EQ(sheet.CellText(6, 1), "Хлеб");
    EXPECT_EQ(sheet.CellText(6, 2), "10,5");
    EXPECT_EQ(sheet.CellText(7, 1), "Сыр");
    EXPECT_EQ(sheet.CellText(7, 2), "99,9");
    EXPECT_TRUE(sheet.CellText(7, 3).startsWith("  <-----(")) << "the marker's row, with its note";

    // A slash at the end is the same folder too.
    AnswerDialog({ 0 }, 1, &seen);
    // The recorder is still the first one, so its count grows to two. seen now holds the boxes of
    // both dialogs, which is why they are not compared again.
    EXPECT_EQ(PrintPriceList(Folder + "/").Number, 1);
    EXPECT_EQ(desktop.Opened.size(), 2);
    EXPECT_EQ(desktop.Opened.last(), QUrl::fromLocalFile(File("Прайс-лист.xls")));
}

TEST_F(LibPricesForDllTest, EditTemplateWithoutOneMakesItAndOpensIt)
{
    TUrlRecorder desktop;
    bool shown = false;
    OnNextModalDialog([&](QDialog *dialog) {
        shown = true;
        // The dialog stays open after the template button, so the handler must still cancel it.
        // Cancelling does not turn the answer into 0, and no price list is made.
        dialog->findChild<QPushButton *>("BitBtn1")->click();
        dialog->findChild<QPushButton *>("CancelBtn")->click();
    });
    const TReply reply = PrintPriceList(Folder);
    ASSERT_TRUE(shown);
    EXPECT_EQ(reply.Number, 1);
    EXPECT_EQ(desktop.Opened, QList<QUrl>({ QUrl::fromLocalFile(File("Шаблон прайс-листа.doc")) }));
    const TWordPriceList list = ReadWordPriceList(File("Шаблон прайс-листа.doc"));
    EXPECT_TRUE(list.Order.join(u'|').contains("###table&")) << list.Order.join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(File("Прайс-лист.doc")));
}

TEST_F(LibPricesForDllTest, AMissingFolderOrTableIsRefusedBeforeAnyDialog)
{
    TUrlRecorder desktop;
    bool shown = false;
    // OnNextModalDialog answers a dialog that is expected; this timer instead watches through all
    // five calls for one that should not come, and rejects it so that the test cannot hang in it.
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            shown = true;
            dialog->reject();
        }
    });
    watch.start();
    EXPECT_EQ(PrintPriceList(TestHomePath("no such folder")).Number, 0);
    EXPECT_EQ(PrintPriceList(Table).Number, 0) << "a file is no folder";
    EXPECT_EQ(Command("PrintPriceList", Params({ { "filename", File("missing.txt") }, { "dirdat", Folder } })).Number,
              0);
    EXPECT_EQ(Command("PrintPriceList", Params({ { "filename", Folder }, { "dirdat", Folder } })).Number, 0);
    EXPECT_EQ(Command("PrintPriceList", Params({})).Number, 0);
    // Gives a dialog opened late from the event loop about twenty timer ticks in which to be
    // noticed.
    Wait(100);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(desktop.Opened.isEmpty());
    EXPECT_EQ(QDir(Folder).entryList(QDir::Files), QStringList({ "table.txt" })) << "nothing written";
}

} // namespace
