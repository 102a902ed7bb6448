/*
 * Tests the search window of a goods table, which looks for text in one column, either in the
 * shown folder or across folders. Typing searches from the top, the find button continues up or
 * down, and each hit moves the table's current row. The window keeps a row set and position of its
 * own, reachable through FindQuery. When a hit needs a folder, a callback reports its key and the
 * fixture switches the table to it, as a folder tree would.
 */
#include "goods/CrFindFld.h"
#include "goods/MemInput.h"
#include "goods/TTabs.h"
#include "platform/SqlConnection.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedClipboard.h"
#include "tests/support/ShippedDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Starts each test in folder 1 with four rows in this order: "зелёный чай", "ЧАЙ чёрный", "сахар",
// "кофе". Folder 2 holds "печенье" and "чайник", and one row belongs to no folder.
class CrFindFldTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FConnection.Open(CopyShippedDatabase("db/ov.mdb")));
        for (const QVariantList &row : QList<QVariantList> { { {}, "чай вне папок" },
                                                             { 1, "зелёный чай" },
                                                             { 1, "ЧАЙ чёрный" },
                                                             { 1, "сахар" },
                                                             { 2, "печенье" },
                                                             { 2, "чайник" },
                                                             { 1, "кофе" } })
            ASSERT_TRUE(FConnection.Exec("INSERT INTO tab1 (i2, FIELD1) VALUES (?1, ?2)", row));
        FTab.SetConnection(&FConnection);
        FTab.SetTableName("Tab1");
        ShowFolder(1);
    }

    void ShowFolder(int key)
    {
        FTab.SetFolderWhere(QStringLiteral("where (i2=%1)").arg(key));
        // The new condition is set first and the rows are read after it. In SetUp this is also the
        // first reading of the table, which has no separate Open call.
        FTab.Requery();
    }
    QString Current() { return FTab.FieldText("FIELD1"); }
    TFindFld_ *Open(int folderKey = 1)
    {
        // The callback records the key and also changes the folder, because the window relies on
        // its caller to bring the right rows into the table.
        FTab.ShowFindDialog("FIELD1", folderKey, [this](int key) {
            FSelected << key;
            ShowFolder(key);
        });
        return FTab.FindDialog();
    }
    void Type(TFindFld_ *dialog, const QString &text)
    {
        // As typed, one character after another (QTest types only ASCII).
        dialog->CBVal->lineEdit()->selectAll();
        for (QChar ch : text)
            dialog->CBVal->lineEdit()->insert(QString(ch));
    }

    TSqlConnection FConnection;
    TMyTab FTab;
    QList<int> FSelected;
};

} // namespace

TEST_F(CrFindFldTest, TypingFindsTheFirstMatchFromTheTop)
{
    // Starting on the last row shows that typing searches from the top and not from the current
    // row.
    FTab.Last();
    TFindFld_ *dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), "Поиск в таблице");
    EXPECT_EQ(dialog->LabelPoColumn->text(), "По столбцу:");
    EXPECT_EQ(dialog->LabelNameCol->text(), "Товар");
    EXPECT_TRUE(dialog->RadioVniz->isChecked());

    Type(dialog, "зел");
    EXPECT_EQ(Current(), "зелёный чай");
    Type(dialog, "коф");
    EXPECT_EQ(Current(), "кофе");
    Type(dialog, "нет такого");
    // A failed search does not leave the row alone: the table ends on its last row.
    EXPECT_EQ(FTab.RecNo(), FTab.RecordCount());
}

TEST_F(CrFindFldTest, FindNextUpAndDownWithAndWithoutCase)
{
    TFindFld_ *dialog = Open();
    struct Case
    {
        const char *name;
        bool caseSensitive;
        bool up;
        QStringList found; // after typing, then after each "Найти далее"
    } cases[] = {
        { "down, any case", false, false, { "зелёный чай", "ЧАЙ чёрный", "кофе" } },
        { "down, case counts", true, false, { "зелёный чай", "кофе" } },
    };
    // One window serves both cases. Retyping the text starts again from the top, so the end
    // position of the first case does not affect the second.
    for (const Case &c : cases) {
        dialog->ChRegistr->setChecked(c.caseSensitive);
        Type(dialog, "чай");
        QStringList found = { Current() };
        for (int i = 1; i < c.found.size(); ++i) {
            dialog->SB_Find->click();
            found << Current();
        }
        // Past the last match the goods table goes to its last row.
        EXPECT_EQ(found, c.found) << c.name;
    }

    dialog->ChRegistr->setChecked(false);
    Type(dialog, "чай");
    dialog->SB_Find->click();
    ASSERT_EQ(Current(), "ЧАЙ чёрный");
    // With the direction turned upwards, the same button goes from row 2 back to the match in row
    // 1.
    dialog->RadioVverx->click();
    dialog->SB_Find->click();
    EXPECT_EQ(Current(), "зелёный чай");
    FTab.Last();
    // The search goes on from its own position, row 1, and not from the table's last row; from
    // there it would have met "ЧАЙ чёрный" and returned true. Finding nothing upwards puts the
    // table on its first row.
    EXPECT_FALSE(dialog->FindBackward());
    EXPECT_EQ(FTab.RecNo(), 1);
}

TEST_F(CrFindFldTest, AcrossFoldersTheTreeFollowsAndRowsOutsideFoldersAreNeverFound)
{
    TFindFld_ *dialog = Open();
    dialog->ChAllPapki->click();
    Type(dialog, "чай");
    // By folder: folder 1 first, then folder 2; the row in no folder never.
    EXPECT_EQ(Current(), "зелёный чай");
    EXPECT_EQ(FSelected.last(), 1);
    FSelected.clear();
    dialog->SB_Find->click();
    dialog->SB_Find->click();
    // The two clicks find "ЧАЙ чёрный" in folder 1 and then "чайник" in folder 2. The callback
    // runs for the first hit too, although folder 1 is already shown.
    EXPECT_EQ(FSelected, QList<int>({ 1, 2 }));
    EXPECT_EQ(FTab.FolderWhere(), "where (i2=2)");
    EXPECT_EQ(Current(), "чайник");
    EXPECT_FALSE(dialog->FindForward());
    // A search without a hit reports no folder, so the count stays at two and folder 2 remains on
    // screen.
    EXPECT_EQ(FSelected.size(), 2);
    EXPECT_EQ(FTab.RecNo(), FTab.RecordCount());
}

TEST_F(CrFindFldTest, CloseBoxAndEscGoBackOkKeepsTheFoundRow)
{
    // Each case opens the window on row 2 and finds "кофе" in row 4. The expected text tells
    // whether closing went back to row 2 or stayed on the hit.
    struct Case
    {
        const char *name;
        std::function<void(TFindFld_ *)> close;
        QString current;
    } cases[] = {
        { "close box", [](TFindFld_ *d) { d->close(); }, "ЧАЙ чёрный" },
        { "Esc", [](TFindFld_ *d) { QTest::keyClick(d->CBVal, Qt::Key_Escape); }, "ЧАЙ чёрный" },
        { "OK", [](TFindFld_ *d) { d->OKBtn->click(); }, "кофе" },
        { "Enter", [](TFindFld_ *d) { QTest::keyClick(d->CBVal->lineEdit(), Qt::Key_Return); }, "кофе" },
    };
    for (const Case &c : cases) {
        FTab.SetRecNo(2);
        TFindFld_ *dialog = Open();
        ASSERT_TRUE(dialog->isVisible()) << c.name;
        // The window is reused between cases, so the text typed in the previous one must be gone
        // when it opens.
        EXPECT_TRUE(dialog->CBVal->currentText().isEmpty()) << c.name;
        Type(dialog, "кофе");
        ASSERT_EQ(Current(), "кофе") << c.name;
        c.close(dialog);
        EXPECT_FALSE(dialog->isVisible()) << c.name;
        EXPECT_EQ(Current(), c.current) << c.name;
    }
}

TEST_F(CrFindFldTest, SearchListPasteAndAnotherFolder)
{
    TFindFld_ *dialog = Open();
    Type(dialog, "сах");
    // Registered before the click, because SpeedButton1 opens the list dialog modally and returns
    // only after it is closed.
    OnNextModalDialog([](QDialog *list) {
        auto *input = static_cast<TMemInput *>(list);
        EXPECT_EQ(input->windowTitle(), "Введите список для поиска");
        input->Memo->setPlainText("кофе\nчай");
        input->OKBtn->click();
    });
    dialog->SpeedButton1->click();
    EXPECT_EQ(dialog->CBVal->count(), 2);
    EXPECT_EQ(dialog->CBVal->itemText(1), "чай");
    // The pasted lines become entries of the drop-down list, while the text being searched stays
    // as typed.
    EXPECT_EQ(dialog->CBVal->currentText(), "сах");

    TScriptedClipboard clipboard;
    QTest::keyClick(dialog->CBVal->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    // Nothing has been put on the scripted clipboard yet, so Ctrl+V must leave the text alone.
    EXPECT_EQ(dialog->CBVal->currentText(), "сах");
    clipboard.SetText("ЧЁРН");
    QTest::keyClick(dialog->CBVal->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    // The clipboard text replaces "сах" entirely and is searched for at once, here regardless of
    // case.
    EXPECT_EQ(dialog->CBVal->currentText(), "ЧЁРН");
    EXPECT_EQ(Current(), "ЧАЙ чёрный");

    // The same folder keeps the find position; another folder reads its rows.
    dialog->SB_Find->click();
    Open(1);
    // The click found no further match and left the find position at the end of the four rows of
    // folder 1. Reopening for the same folder must not reset it.
    EXPECT_EQ(dialog->FindQuery().RecNo(), dialog->FindQuery().RecordCount());
    ShowFolder(2);
    EXPECT_EQ(Open(2), dialog);
    EXPECT_EQ(dialog->FindQuery().RecordCount(), 2);
    EXPECT_EQ(dialog->FindQuery().RecNo(), 1);
}
