#include "mainwin/OvEditTable.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPasswords.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvOldTune.h"
#include "goods/OrnavikTab.h"
#include "goods/OvDBGrid.h"
#include "goods/OvPapki.h"
#include "goods/OvTuneDBGrid.h"
#include "mainwin/Constants.h"
#include "mainwin/MainOrnavikKivo.h"
#include "platform/SqlConnection.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedClipboard.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TestHome.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

enum class TArea { None, Table, Structure };

// Four rows outside the folders and one in the folder "Чай"; a date column besides.
class OvEditTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ClearTestDataFolders();
        const QString database = DefaultDatabaseFile(false);
        QFile::remove(database);
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORNAVIK_DATA_DIR "/db/ov.mdb"), database));
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        TSqlConnection seed;
        ASSERT_TRUE(seed.Open(database));
        ASSERT_TRUE(seed.Exec("ALTER TABLE tab1 ADD COLUMN FIELD5 DATETIME"));
        ASSERT_TRUE(
            seed.Exec("INSERT INTO MyPropField (tabname, fieldname, caption) VALUES ('tab1', 'FIELD5', 'Срок')"));
        ASSERT_TRUE(seed.Exec("INSERT INTO TablePapki (name, caption) VALUES ('Чай', 'Чай')"));
        ASSERT_TRUE(seed.Exec("INSERT INTO tab1 (i2, name, FIELD1, FIELD3) VALUES "
                              "(NULL, '', 'Хлеб', 10), (NULL, '+', 'Соль', NULL), (NULL, '3', NULL, 5), "
                              "(NULL, NULL, '', NULL), (1, '', 'Мёд', 7)"));
    }

    // The rows in key order as "mark/goods/price", "-" for NULL, seen through the
    // window's connection, so that unsaved changes count.
    static QString Rows(TMainOrnavikKivo_ &window)
    {
        QStringList rows;
        TSqlStatement query =
            window.OvPADOConnection->Prepare("SELECT coalesce(name, '-') || '/' || coalesce(FIELD1, '-') || '/' || "
                                             "coalesce(CAST(FIELD3 AS INTEGER), '-') FROM tab1 ORDER BY i1");
        while (query.Step() == TSqlStep::Row)
            rows.append(query.Text(0));
        return rows.join(' ');
    }

    static int ColumnOf(TMainOrnavikKivo_ &window, const QString &field)
    {
        for (int i = 0; i < window.OvDBGrid->ColumnCount(); ++i) {
            if (window.OvDBGrid->Column(i).FieldName.compare(field, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    static void Select(TMainOrnavikKivo_ &window, const char *field, int recNo)
    {
        window.OrnavikTab->SetRecNo(recNo);
        window.OvDBGrid->SetSelectedColumn(ColumnOf(window, field));
    }
};

const char kInitial[] = "/Хлеб/10 +/Соль/- 3/-/5 -//- /Мёд/7";

} // namespace

TEST_F(OvEditTableTest, EachCommandAsksItsQuestionHonoursItsLockAndChangesItsRows)
{
    struct TCase
    {
        const char *Name;
        const char *Action;
        TArea Lock = TArea::None;
        bool MarkSwitch = false;
        bool TableSwitch = false;
        QList<int> Selected; // record numbers; at most one leaves the grid's selection alone
        const char *Field = "FIELD1";
        int Current = 1;
        const char *Clipboard = "";
        QList<int> Answers;
        QString Box; // the text shown starts with it; empty: no box
        int Icon = 0;
        const char *After = kInitial;
    };
    const TCase cases[] = {
        { "marks are asked and set over the folder",
          "ActionMetkiUp",
          TArea::None,
          false,
          false,
          {},
          "FIELD1",
          1,
          "",
          { IdYes },
          TxtConfirmCommand(),
          MbIconQuestion,
          "+/Хлеб/10 +/Соль/- +/-/5 +//- /Мёд/7" },
        { "no to the marks question changes nothing",
          "ActionMetkiUp",
          TArea::None,
          false,
          false,
          {},
          "FIELD1",
          1,
          "",
          { IdNo },
          TxtConfirmCommand(),
          MbIconQuestion },
        { "the mark switch sets them without asking",
          "ActionMetkiUp",
          TArea::None,
          true,
          false,
          {},
          "FIELD1",
          1,
          "",
          {},
          {},
          0,
          "+/Хлеб/10 +/Соль/- +/-/5 +//- /Мёд/7" },
        { "one selected row still marks the folder",
          "ActionMetkiUp",
          TArea::None,
          true,
          false,
          { 2 },
          "FIELD1",
          1,
          "",
          {},
          {},
          0,
          "+/Хлеб/10 +/Соль/- +/-/5 +//- /Мёд/7" },
        { "two selected rows mark only those",
          "ActionMetkiUp",
          TArea::None,
          true,
          false,
          { 1, 4 },
          "FIELD1",
          1,
          "",
          {},
          {},
          0,
          "+/Хлеб/10 +/Соль/- 3/-/5 +//- /Мёд/7" },
        { "marks reset over the folder",
          "ActionMetkiDown",
          TArea::None,
          true,
          false,
          {},
          "FIELD1",
          1,
          "",
          {},
          {},
          0,
          "/Хлеб/10 /Соль/- /-/5 //- /Мёд/7" },
        { "invert turns counts off too",
          "ActionMetkiInvert",
          TArea::None,
          false,
          false,
          {},
          "FIELD1",
          1,
          "",
          {},
          {},
          0,
          "+/Хлеб/10 -/Соль/- -/-/5 +//- /Мёд/7" },
        { "the current row alone is marked",
          "ActionMetkiSelectedUp",
          TArea::None,
          true,
          false,
          {},
          "FIELD1",
          4,
          "",
          {},
          {},
          0,
          "/Хлеб/10 +/Соль/- 3/-/5 +//- /Мёд/7" },
        { "selecting the marked rows asks",
          "ActionSelectUpedMetki",
          TArea::None,
          false,
          false,
          {},
          "FIELD1",
          1,
          "",
          { IdYes },
          TxtConfirmCommand(),
          MbIconQuestion },
        { "the marked-rows delete keeps a count",
          "ActionDeleteMetkiRows",
          TArea::None,
          false,
          false,
          {},
          "FIELD1",
          1,
          "",
          { IdYes },
          TxtConfirmDeleteMarkedRows(),
          MbIconQuestion,
          "/Хлеб/10 3/-/5 -//- /Мёд/7" },
        { "the table lock stops a row delete",
          "ActionDeleteRow",
          TArea::Table,
          false,
          true,
          {},
          "FIELD1",
          1,
          "",
          {},
          TxtTableEditBan(),
          0 },
        { "the table lock stops clearing a column",
          "ActionClearSelectColumn",
          TArea::Table,
          false,
          true,
          {},
          "FIELD1",
          1,
          "",
          {},
          TxtTableEditBan(),
          0 },
        { "a column is cleared after its question",
          "ActionClearSelectColumn",
          TArea::None,
          false,
          false,
          {},
          "FIELD1",
          1,
          "",
          { IdYes },
          TxtConfirmCommand(),
          MbIconQuestion,
          "/-/10 +/-/- 3/-/5 -/-/- /Мёд/7" },
        { "the clear questions carry no icon",
          "ActionClearAllRows",
          TArea::None,
          false,
          false,
          {},
          "FIELD1",
          1,
          "",
          { IdYes },
          TxtClearTablePrompt(),
          0,
          "-/-/- -/-/- -/-/- -/-/- -/-/-" },
        { "empty cells of a text column",
          "ActionDeleteNullSelColumnRows",
          TArea::None,
          false,
          true,
          {},
          "FIELD1",
          1,
          "",
          {},
          {},
          0,
          "/Хлеб/10 +/Соль/- /Мёд/7" },
        { "empty cells of a number column",
          "ActionDeleteNullSelColumnRows",
          TArea::None,
          false,
          true,
          {},
          "FIELD3",
          1,
          "",
          {},
          {},
          0,
          "/Хлеб/10 3/-/5 /Мёд/7" },
        { "empty rows of the folder",
          "ActionDeleteNullRows",
          TArea::None,
          false,
          true,
          {},
          "FIELD1",
          1,
          "",
          {},
          {},
          0,
          "/Хлеб/10 +/Соль/- 3/-/5 /Мёд/7" },
        { "the structure lock stops a new column",
          "ActionNewColumn",
          TArea::Structure,
          false,
          true,
          {},
          "FIELD1",
          1,
          "",
          {},
          TxtTableStructureEditBan(),
          0 },
        { "a paste without TAB goes down one column",
          "ActionPasteFromClipboard",
          TArea::None,
          false,
          false,
          {},
          "FIELD1",
          2,
          "Перец\nЛук\n",
          {},
          {},
          0,
          "/Хлеб/10 +/Перец/- 3/Лук/5 -//- /Мёд/7" },
        { "a paste with TAB is a block from the column on",
          "ActionPasteFromClipboard",
          TArea::None,
          false,
          false,
          {},
          "FIELD1",
          1,
          "Перец\tА1\t12",
          {},
          {},
          0,
          "/Перец/12 +/Соль/- 3/-/5 -//- /Мёд/7" },
        { "a failing paste leaves the cell as it was",
          "ActionPasteFromClipboard",
          TArea::None,
          false,
          false,
          {},
          "FIELD3",
          1,
          "много",
          {},
          {},
          0 },
        { "the table lock stops a paste",
          "ActionPasteFromClipboard",
          TArea::Table,
          false,
          false,
          {},
          "FIELD1",
          1,
          "Перец",
          {},
          TxtTableEditBan(),
          0 },
        { "the table lock stops the preview paste",
          "ActionPasteTableFromClipboard",
          TArea::Table,
          false,
          false,
          {},
          "FIELD1",
          1,
          "a\tb",
          {},
          TxtTableEditBan(),
          0 },
    };
    for (const TCase &each : cases) {
        SetUp();
        ASSERT_TRUE(WriteSettingBool(LibConstants().MarkDialogsKey(), each.MarkSwitch));
        ASSERT_TRUE(WriteSettingBool(LibConstants().TableDialogsKey(), each.TableSwitch));
        TScriptedMessageBoxes boxes;
        boxes.Answers = each.Answers;
        TScriptedClipboard clipboard;
        clipboard.Held = QString::fromUtf8(each.Clipboard);
        TMainOrnavikKivo_ window;
        window.ConnectDatabase();
        ASSERT_EQ(window.OrnavikTab->RecordCount(), 4) << each.Name;
        if (each.Lock == TArea::Table) {
            ASSERT_TRUE(StorePassword(TPasswordArea::Table, "secret"));
        } else if (each.Lock == TArea::Structure) {
            ASSERT_TRUE(StorePassword(TPasswordArea::TableStructure, "secret"));
        }
        Select(window, each.Field, each.Current);
        if (each.Selected.size() > 0)
            window.OvDBGrid->SelectRecNos(each.Selected);

        window.Action(each.Action)->trigger();

        EXPECT_EQ(Rows(window), QString::fromUtf8(each.After)) << each.Name;
        if (each.Box.isEmpty()) {
            EXPECT_TRUE(boxes.Shown.isEmpty()) << each.Name;
        } else {
            ASSERT_EQ(boxes.Shown.size(), 1) << each.Name;
            EXPECT_TRUE(boxes.Shown[0].Text.startsWith(each.Box)) << each.Name;
            EXPECT_EQ(boxes.Shown[0].Caption, TxtAttention()) << each.Name;
            EXPECT_EQ(boxes.Shown[0].Flags & MbIconMask, each.Icon) << each.Name;
        }
    }
}

TEST_F(OvEditTableTest, TheTableSwitchDecidesWhetherTheColumnCommandsAsk)
{
    struct TCase
    {
        const char *Action;
        QString Question;
    };
    const TCase cases[] = {
        { "ActionCopyValueField", TxtConfirmDataCopy() }, { "ActionMoveValueField", TxtConfirmDataMove() },
        { "ActionNewColumn", TxtConfirmCommand() },       { "ActionEditColumnName", TxtConfirmCommand() },
        { "ActionNewFieldSize", TxtConfirmCommand() },
    };
    for (const TCase &each : cases) {
        for (const bool switchOn : { false, true }) {
            ASSERT_TRUE(WriteSettingBool(LibConstants().TableDialogsKey(), switchOn));
            TScriptedMessageBoxes boxes;
            boxes.Answers = { IdNo };
            TMainOrnavikKivo_ window;
            window.ConnectDatabase();
            Select(window, "FIELD1", 1);
            bool opened = false;
            if (switchOn) {
                OnNextModalDialog([&](QDialog *dialog) {
                    opened = true;
                    dialog->reject();
                });
            }
            window.Action(each.Action)->trigger();
            if (switchOn) {
                EXPECT_TRUE(opened) << each.Action;
                EXPECT_TRUE(boxes.Shown.isEmpty()) << each.Action;
            } else {
                ASSERT_EQ(boxes.Shown.size(), 1) << each.Action;
                EXPECT_EQ(boxes.Shown[0].Text, each.Question) << each.Action;
            }
            EXPECT_EQ(Rows(window), QString::fromUtf8(kInitial)) << each.Action;
        }
    }
}

TEST_F(OvEditTableTest, ResizeAndFormatAreEnabledOnlyOnTheColumnsTheyFit)
{
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    struct TCase
    {
        const char *Field;
        bool Resize;
        bool Format;
    };
    for (const TCase &each : { TCase { "FIELD1", true, false }, TCase { "FIELD3", false, true },
                               TCase { "FIELD5", false, true }, TCase { "NAME", true, false } }) {
        Select(window, each.Field, 1);
        UpdateBoundActions();
        EXPECT_EQ(window.Action("ActionNewFieldSize")->isEnabled(), each.Resize) << each.Field;
        EXPECT_EQ(window.Action("ActionFormatSelectColumn")->isEnabled(), each.Format) << each.Field;
        EXPECT_EQ(window.OvEditTable->EditingFormatSelectColumn(), each.Format) << each.Field;
    }
}

TEST_F(OvEditTableTest, TwoSelectedRowsTakeOneAskedTagCount)
{
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    Select(window, "FIELD1", 1);
    window.OvDBGrid->SelectRecNos({ 1, 3 });
    OnNextModalDialog([](QDialog *dialog) {
        dialog->findChild<QSpinBox *>()->setValue(4);
        dialog->accept();
    });
    window.Action("ActionMetkiCount")->trigger();
    EXPECT_EQ(Rows(window), "4/Хлеб/10 +/Соль/- 4/-/5 -//- /Мёд/7");
}

TEST_F(OvEditTableTest, APasteAfterTypingKeepsTheTypingAndAFailedPasteTheCell)
{
    TScriptedClipboard clipboard;
    clipboard.Held = "много";
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    Select(window, "FIELD3", 1);
    ASSERT_TRUE(window.OrnavikTab->Edit());
    ASSERT_TRUE(window.OrnavikTab->SetFieldValue("FIELD1", "Ржаной"));
    window.Action("ActionPasteFromClipboard")->trigger();
    EXPECT_EQ(Rows(window), "/Ржаной/10 +/Соль/- 3/-/5 -//- /Мёд/7");

    // Ctrl+S of the table posts what is being typed.
    ASSERT_TRUE(window.OrnavikTab->Edit());
    ASSERT_TRUE(window.OrnavikTab->SetFieldValue("FIELD1", "Белый"));
    window.Action("ActionSaveField")->trigger();
    EXPECT_EQ(window.OrnavikTab->State(), TDataSetState::Browse);
    EXPECT_EQ(Rows(window), "/Белый/10 +/Соль/- 3/-/5 -//- /Мёд/7");
}

TEST_F(OvEditTableTest, AnOpenCellEditorTakesTheCopyAndPaste)
{
    TScriptedClipboard clipboard;
    TMainOrnavikKivo_ window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Select(window, "FIELD1", 1);
    window.OvDBGrid->edit(window.OvDBGrid->currentIndex());
    QLineEdit *editor = window.OvDBGrid->CellEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->selectedText(), "Хлеб");

    // From the menu: the editor's selection, not the rows.
    window.Action("ActionCopyToClipboard")->trigger();
    EXPECT_EQ(clipboard.Held, "Хлеб");
    clipboard.Held = "Батон";
    window.Action("ActionPasteFromClipboard")->trigger();
    EXPECT_EQ(editor->text(), "Батон");
    EXPECT_EQ(Rows(window), kInitial);

    // The keys stay with the focused editor.
    editor->setFocus();
    editor->selectAll();
    const int writes = clipboard.Writes;
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard.Writes, writes);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Батон");

    // Without an editor the rows are copied, mark column included.
    window.OvDBGrid->CancelCellEditor();
    window.OvDBGrid->SelectRecNos({ 1 });
    window.Action("ActionCopyToClipboard")->trigger();
    EXPECT_TRUE(clipboard.Held.startsWith("\tХлеб")) << clipboard.Held.toStdString();
    window.CloseProgram();
}

TEST_F(OvEditTableTest, TheGridFontKeysLoadAndSaveUnderTheComponentsName)
{
    ASSERT_TRUE(WriteSettingStr("OvEditTable.DBGrid.Font.Style", "0101"));
    ASSERT_TRUE(WriteSettingInt("OvEditTable.DBGrid.Font.Size", 9));
    ASSERT_TRUE(WriteSettingCharset("OvEditTable.DBGrid.Font.Charset", 204));
    ASSERT_TRUE(WriteSettingColor("OvEditTable.DBGrid.Font.Color", 255));
    ASSERT_TRUE(WriteSettingColor("OvEditTable.DBGrid.Color", 0xFFFF00));
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    const QString family = window.OvDBGrid->font().family();
    window.OvEditTable->LoadTunes();
    const QFont font = window.OvDBGrid->font();
    // No name: the family stays.
    EXPECT_EQ(font.family(), family);
    EXPECT_FALSE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_FALSE(font.underline());
    EXPECT_TRUE(font.strikeOut());
    EXPECT_EQ(font.pointSize(), 9);
    EXPECT_EQ(window.OvDBGrid->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(window.OvDBGrid->palette().color(QPalette::Base), QColor(0, 255, 255));

    window.OvEditTable->SaveTunes();
    EXPECT_EQ(ReadSettingStr("OvEditTable.DBGrid.Font.Name"), family);
    EXPECT_EQ(ReadSettingStr("OvEditTable.DBGrid.Font.Style"), "0101");
    EXPECT_EQ(ReadSettingCharset("OvEditTable.DBGrid.Font.Charset"), 204);
    EXPECT_EQ(ReadSettingColor("OvEditTable.DBGrid.Font.Color"), 255);
    EXPECT_EQ(ReadSettingColor("OvEditTable.DBGrid.Color"), 0xFFFF00);

    // A fresh settings file: the defaults.
    ClearTestDataFolders();
    window.OvEditTable->LoadTunes();
    EXPECT_EQ(window.OvDBGrid->font().pointSize(), 12);
    EXPECT_FALSE(window.OvDBGrid->font().italic());
    EXPECT_EQ(window.OvDBGrid->palette().color(QPalette::Base), QColor(Qt::white));
}
