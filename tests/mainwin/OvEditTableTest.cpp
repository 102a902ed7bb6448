/*
 * Drives the table-editing commands of a main window the way a user would, then reads the result
 * back from the database. The fixture rebuilds a small database with five known goods rows; a test
 * then opens a window on it, places the cursor with Select, triggers an action by name and
 * compares the string from Rows with the expected one. Scripted message boxes and a scripted
 * clipboard stand in for the user, so they are created before the window. Switches in the settings
 * decide whether a command asks first, and a stored password decides whether it is refused. The
 * last test covers the grid's font and colour settings instead.
 */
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
#include "tests/support/FakeMainLibrary.h"
#include "tests/support/GoodsQueries.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedClipboard.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/ShippedDatabase.h"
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

// Which password a case stores before its command runs; None stores neither, so nothing is locked.
enum class TArea { None, Table, Structure };

// Four rows outside the folders and one in the folder "Чай"; a date column besides.
class OvEditTableTest : public testing::Test
{
protected:
    // The window's calls to the main library go to the recording stand-in.
    TFakeMainLibrary FFake;

    // Also called by hand inside a loop, so it has to give the same starting state however often
    // it runs: no leftover settings, passwords or changed rows.
    void SetUp() override
    {
        ClearTestDataFolders();
        InstallShippedDatabase();
        TSqlConnection seed;
        ASSERT_TRUE(seed.Open(DefaultDatabaseFile(false)));
        // The enabling test needs a date column next to the text and number ones. Its caption is
        // registered separately in MyPropField.
        ASSERT_TRUE(seed.Exec("ALTER TABLE tab1 ADD COLUMN FIELD5 DATETIME"));
        ASSERT_TRUE(
            seed.Exec("INSERT INTO MyPropField (tabname, fieldname, caption) VALUES ('tab1', 'FIELD5', 'Срок')"));
        // The honey row below belongs to this folder through i2 = 1, which counts on this row
        // receiving key 1.
        ASSERT_TRUE(seed.Exec("INSERT INTO TablePapki (name, caption) VALUES ('Чай', 'Чай')"));
        // The rows mix the ways a cell can be empty: marks are '', '+', a count or NULL, and
        // FIELD1 is text, NULL or ''. The commands treat these differently, so both NULL and ''
        // are needed.
        ASSERT_TRUE(seed.Exec("INSERT INTO tab1 (i2, name, FIELD1, FIELD3) VALUES "
                              "(NULL, '', 'Хлеб', 10), (NULL, '+', 'Соль', NULL), (NULL, '3', NULL, 5), "
                              "(NULL, NULL, '', NULL), (1, '', 'Мёд', 7)"));
    }

    // The rows in key order as "mark/goods/price", "-" for NULL, unsaved changes too.
    static QString Rows(TMainOrnavikKivo_ &window)
    {
        // Reads through the window's own connection, since another one would not see changes that
        // are not committed yet. Every row is listed, whatever folder the window shows. NULL and a
        // stored "-" print alike, while an empty string prints as nothing: the fourth row, with
        // NULL, '' and NULL, becomes "-//-".
        return QueryRows(window.OvPADOConnection,
                         "SELECT coalesce(name, '-') || '/' || coalesce(FIELD1, '-') || '/' || "
                         "coalesce(CAST(FIELD3 AS INTEGER), '-') FROM tab1 ORDER BY i1");
    }

    // Moves both halves of the cursor, the dataset's record and the grid's column, because column
    // commands take their target from the grid. Record numbers start at 1.
    static void Select(TMainOrnavikKivo_ &window, const char *field, int recNo)
    {
        window.OrnavikTab->SetRecNo(recNo);
        window.OvDBGrid->SetSelectedColumn(GridColumnOf(window.OvDBGrid, field));
    }
};

// The seeded rows as Rows prints them; a test that expects no change compares with this.
const char kInitial[] = "/Хлеб/10 +/Соль/- 3/-/5 -//- /Мёд/7";

} // namespace

TEST_F(OvEditTableTest, EachCommandAsksItsQuestionHonoursItsLockAndChangesItsRows)
{
    // The cases use designated initializers, which must follow the order of these fields. A field
    // left out keeps its default, so a case names just what matters to it.
    struct TCase
    {
        const char *Name = "";
        const char *Action = "";
        // Locked cases also expect exactly one box, the ban itself, so a question shown in
        // addition would fail them.
        TArea Lock = TArea::None;
        // True means the mark commands go ahead without asking; TableSwitch does the same for the
        // table commands.
        bool MarkSwitch = false;
        bool TableSwitch = false;
        QList<int> Selected {}; // record numbers; at most one leaves the grid's selection alone
        const char *Field = "FIELD1";
        int Current = 1;
        const char *Clipboard = "";
        QList<int> Answers {};
        QString Box {}; // the text shown starts with it; empty: no box
        int Icon = 0;
        // Left at its default, it asserts that the command changed no row, as for a "no" answer or
        // a lock.
        const char *After = kInitial;
    };
    // The honey row lies in a folder that is not open, so it stays "/Мёд/7" except when the whole
    // table is cleared. Emptiness depends on the column: by FIELD1, rows 3 (NULL) and 4 ('') go;
    // by FIELD3, rows 2 and 4; as whole rows, just row 4, since row 3 still has its price 5. In
    // the TAB paste 12 reaches FIELD3 because "А1" fills the column between, which Rows does not
    // print. Marked-row deletion takes "+" and spares the count 3.
    const TCase cases[] = {
        { .Name = "marks are asked and set over the folder",
          .Action = "ActionMetkiUp",
          .Answers = { IdYes },
          .Box = TxtConfirmCommand(),
          .Icon = MbIconQuestion,
          .After = "+/Хлеб/10 +/Соль/- +/-/5 +//- /Мёд/7" },
        { .Name = "no to the marks question changes nothing",
          .Action = "ActionMetkiUp",
          .Answers = { IdNo },
          .Box = TxtConfirmCommand(),
          .Icon = MbIconQuestion },
        { .Name = "the mark switch sets them without asking",
          .Action = "ActionMetkiUp",
          .MarkSwitch = true,
          .After = "+/Хлеб/10 +/Соль/- +/-/5 +//- /Мёд/7" },
        { .Name = "one selected row still marks the folder",
          .Action = "ActionMetkiUp",
          .MarkSwitch = true,
          .Selected = { 2 },
          .After = "+/Хлеб/10 +/Соль/- +/-/5 +//- /Мёд/7" },
        { .Name = "two selected rows mark only those",
          .Action = "ActionMetkiUp",
          .MarkSwitch = true,
          .Selected = { 1, 4 },
          .After = "+/Хлеб/10 +/Соль/- 3/-/5 +//- /Мёд/7" },
        { .Name = "marks reset over the folder",
          .Action = "ActionMetkiDown",
          .MarkSwitch = true,
          .After = "/Хлеб/10 /Соль/- /-/5 //- /Мёд/7" },
        { .Name = "invert turns counts off too",
          .Action = "ActionMetkiInvert",
          .After = "+/Хлеб/10 -/Соль/- -/-/5 +//- /Мёд/7" },
        { .Name = "the current row alone is marked",
          .Action = "ActionMetkiSelectedUp",
          .MarkSwitch = true,
          .Current = 4,
          .After = "/Хлеб/10 +/Соль/- 3/-/5 +//- /Мёд/7" },
        { .Name = "selecting the marked rows asks",
          .Action = "ActionSelectUpedMetki",
          .Answers = { IdYes },
          .Box = TxtConfirmCommand(),
          .Icon = MbIconQuestion },
        { .Name = "the marked-rows delete keeps a count",
          .Action = "ActionDeleteMetkiRows",
          .Answers = { IdYes },
          .Box = TxtConfirmDeleteMarkedRows(),
          .Icon = MbIconQuestion,
          .After = "/Хлеб/10 3/-/5 -//- /Мёд/7" },
        { .Name = "the table lock stops a row delete",
          .Action = "ActionDeleteRow",
          .Lock = TArea::Table,
          .TableSwitch = true,
          .Box = TxtTableEditBan() },
        { .Name = "the table lock stops clearing a column",
          .Action = "ActionClearSelectColumn",
          .Lock = TArea::Table,
          .TableSwitch = true,
          .Box = TxtTableEditBan() },
        { .Name = "a column is cleared after its question",
          .Action = "ActionClearSelectColumn",
          .Answers = { IdYes },
          .Box = TxtConfirmCommand(),
          .Icon = MbIconQuestion,
          .After = "/-/10 +/-/- 3/-/5 -/-/- /Мёд/7" },
        { .Name = "the clear questions carry no icon",
          .Action = "ActionClearAllRows",
          .Answers = { IdYes },
          .Box = TxtClearTablePrompt(),
          .After = "-/-/- -/-/- -/-/- -/-/- -/-/-" },
        { .Name = "empty cells of a text column",
          .Action = "ActionDeleteNullSelColumnRows",
          .TableSwitch = true,
          .After = "/Хлеб/10 +/Соль/- /Мёд/7" },
        { .Name = "empty cells of a number column",
          .Action = "ActionDeleteNullSelColumnRows",
          .TableSwitch = true,
          .Field = "FIELD3",
          .After = "/Хлеб/10 3/-/5 /Мёд/7" },
        { .Name = "empty rows of the folder",
          .Action = "ActionDeleteNullRows",
          .TableSwitch = true,
          .After = "/Хлеб/10 +/Соль/- 3/-/5 /Мёд/7" },
        { .Name = "the structure lock stops a new column",
          .Action = "ActionNewColumn",
          .Lock = TArea::Structure,
          .TableSwitch = true,
          .Box = TxtTableStructureEditBan() },
        { .Name = "a paste without TAB goes down one column",
          .Action = "ActionPasteFromClipboard",
          .Current = 2,
          .Clipboard = "Перец\nЛук\n",
          .After = "/Хлеб/10 +/Перец/- 3/Лук/5 -//- /Мёд/7" },
        { .Name = "a paste with TAB is a block from the column on",
          .Action = "ActionPasteFromClipboard",
          .Clipboard = "Перец\tА1\t12",
          .After = "/Перец/12 +/Соль/- 3/-/5 -//- /Мёд/7" },
        { .Name = "a failing paste leaves the cell as it was",
          .Action = "ActionPasteFromClipboard",
          .Field = "FIELD3",
          .Clipboard = "много" },
        { .Name = "the table lock stops a paste",
          .Action = "ActionPasteFromClipboard",
          .Lock = TArea::Table,
          .Clipboard = "Перец",
          .Box = TxtTableEditBan() },
        { .Name = "the table lock stops the preview paste",
          .Action = "ActionPasteTableFromClipboard",
          .Lock = TArea::Table,
          .Clipboard = "a\tb",
          .Box = TxtTableEditBan() },
    };
    for (const TCase &each : cases) {
        // The previous case may have deleted rows or stored a password, so each one gets a new
        // database and settings.
        SetUp();
        ASSERT_TRUE(WriteSettingBool(LibConstants().MarkDialogsKey(), each.MarkSwitch));
        ASSERT_TRUE(WriteSettingBool(LibConstants().TableDialogsKey(), each.TableSwitch));
        // Declared before the window, and so destroyed after it: the scripted boxes and clipboard
        // stay in place while the window is torn down.
        TScriptedMessageBoxes boxes;
        boxes.Answers = each.Answers;
        TScriptedClipboard clipboard;
        clipboard.Held = QString::fromUtf8(each.Clipboard);
        TMainOrnavikKivo_ window;
        window.ConnectDatabase();
        // Four of the five rows are visible, the honey row being inside its folder. This also
        // confirms that record numbers 1 to 4 match the first four rows of the expected string.
        ASSERT_EQ(window.OrnavikTab->RecordCount(), 4) << each.Name;
        // The password is stored after the window has connected, so the ban depends on the command
        // looking at the lock when it runs.
        if (each.Lock == TArea::Table) {
            ASSERT_TRUE(StorePassword(TPasswordArea::Table, "secret"));
        } else if (each.Lock == TArea::Structure) {
            ASSERT_TRUE(StorePassword(TPasswordArea::TableStructure, "secret"));
        }
        // The cursor is placed before the multiple selection, so that the selection is the last
        // thing set when the command starts.
        Select(window, each.Field, each.Current);
        if (each.Selected.size() > 0)
            window.OvDBGrid->SelectRecNos(each.Selected);

        window.Action(each.Action)->trigger();

        EXPECT_EQ(Rows(window), QString::fromUtf8(each.After)) << each.Name;
        if (each.Box.isEmpty()) {
            EXPECT_TRUE(boxes.Shown.isEmpty()) << each.Name;
        } else {
            ASSERT_EQ(boxes.Shown.size(), 1) << each.Name;
            // Just the beginning is compared, which leaves room for text after the common question
            // or ban.
            EXPECT_TRUE(boxes.Shown[0].Text.startsWith(each.Box)) << each.Name;
            EXPECT_EQ(boxes.Shown[0].Caption, TxtAttention()) << each.Name;
            // The flags also carry other bits, so the icon is masked out first; 0 means a box
            // without an icon.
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
    // Every run ends in a refusal, by "no" or by a rejected dialog, so the rows stay as seeded and
    // the database need not be rebuilt between the ten runs.
    for (const TCase &each : cases) {
        for (const bool switchOn : { false, true }) {
            ASSERT_TRUE(WriteSettingBool(LibConstants().TableDialogsKey(), switchOn));
            TScriptedMessageBoxes boxes;
            boxes.Answers = { IdNo };
            TMainOrnavikKivo_ window;
            window.ConnectDatabase();
            Select(window, "FIELD1", 1);
            bool opened = false;
            // With the switch on, the command skips the question and goes straight to its dialog.
            // The handler must be set before the trigger, because a modal dialog holds up the call
            // until it is closed.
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
    // Text columns, the mark column among them, can be resized but not formatted; the number and
    // date columns are the reverse.
    for (const TCase &each : { TCase { "FIELD1", true, false }, TCase { "FIELD3", false, true },
                               TCase { "FIELD5", false, true }, TCase { "NAME", true, false } }) {
        Select(window, each.Field, 1);
        // Moving the column alone is not relied on to refresh the actions; their enabled state is
        // recomputed before it is read.
        UpdateBoundActions();
        EXPECT_EQ(window.Action("ActionNewFieldSize")->isEnabled(), each.Resize) << each.Field;
        EXPECT_EQ(window.Action("ActionFormatSelectColumn")->isEnabled(), each.Format) << each.Field;
        // The component's own answer has to agree with the action's state.
        EXPECT_EQ(window.OvEditTable->EditingFormatSelectColumn(), each.Format) << each.Field;
    }
}

TEST_F(OvEditTableTest, TwoSelectedRowsTakeOneAskedTagCount)
{
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    Select(window, "FIELD1", 1);
    // Records 1 and 3 both take the 4 entered in the dialog: '' becomes 4 and the old count 3 is
    // replaced, while the "+" between them stays.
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
    // Typed into another column than the one pasted into, so the test can tell the two apart:
    // FIELD1 must be kept while the text refused by the numeric FIELD3 leaves its 10.
    ASSERT_TRUE(window.OrnavikTab->SetFieldValue("FIELD1", "Ржаной"));
    window.Action("ActionPasteFromClipboard")->trigger();
    // Rows queries the database, so seeing the typed text here shows that the paste command posted
    // the pending edit.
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
    // An in-place editor and keyboard focus need a window that is really on screen, unlike in the
    // other tests.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Select(window, "FIELD1", 1);
    window.OvDBGrid->edit(window.OvDBGrid->currentIndex());
    QLineEdit *editor = window.OvDBGrid->CellEditor();
    ASSERT_NE(editor, nullptr);
    // The editor opens with its whole text selected, which is what the menu copy below takes and
    // the menu paste replaces.
    ASSERT_EQ(editor->selectedText(), "Хлеб");

    // From the menu: the editor's selection, not the rows.
    window.Action("ActionCopyToClipboard")->trigger();
    EXPECT_EQ(clipboard.Held, "Хлеб");
    clipboard.Held = "Батон";
    window.Action("ActionPasteFromClipboard")->trigger();
    EXPECT_EQ(editor->text(), "Батон");
    // The pasted text lives in the editor alone until it is committed, so the table still holds
    // the old value.
    EXPECT_EQ(Rows(window), kInitial);

    // The keys stay with the focused editor.
    editor->setFocus();
    // The paste left no selection, and a line edit copies nothing without one.
    editor->selectAll();
    const int writes = clipboard.Writes;
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    // An unchanged write count shows that the key press did not run the table's copy command. The
    // line edit handled it and wrote to Qt's own clipboard, which the next check reads.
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
    // Four flags in the order bold, italic, underline, strikeout: "0101" gives italic and
    // strikeout.
    ASSERT_TRUE(WriteSettingStr("OvEditTable.DBGrid.Font.Style", "0101"));
    ASSERT_TRUE(WriteSettingInt("OvEditTable.DBGrid.Font.Size", 9));
    ASSERT_TRUE(WriteSettingCharset("OvEditTable.DBGrid.Font.Charset", 204));
    // Colours are stored with red in the lowest byte: 255 is pure red, and 0xFFFF00 has blue and
    // green full with no red, so it reads as (0, 255, 255).
    ASSERT_TRUE(WriteSettingColor("OvEditTable.DBGrid.Font.Color", 255));
    ASSERT_TRUE(WriteSettingColor("OvEditTable.DBGrid.Color", 0xFFFF00));
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    // Taken before loading, because no font name was written and the current family is expected to
    // survive.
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

    // Saving must give back the values that were loaded, and also writes the family name that was
    // absent before. The charset is checked just here, as QFont has no property to compare it
    // with.
    window.OvEditTable->SaveTunes();
    EXPECT_EQ(ReadSettingStr("OvEditTable.DBGrid.Font.Name"), family);
    EXPECT_EQ(ReadSettingStr("OvEditTable.DBGrid.Font.Style"), "0101");
    EXPECT_EQ(ReadSettingCharset("OvEditTable.DBGrid.Font.Charset"), 204);
    EXPECT_EQ(ReadSettingColor("OvEditTable.DBGrid.Font.Color"), 255);
    EXPECT_EQ(ReadSettingColor("OvEditTable.DBGrid.Color"), 0xFFFF00);

    // A fresh settings file: the defaults.
    ClearTestDataFolders();
    // The same window still has the italic 9-point font, so missing keys must actively reset it to
    // the defaults rather than leave it as it is.
    window.OvEditTable->LoadTunes();
    EXPECT_EQ(window.OvDBGrid->font().pointSize(), 12);
    EXPECT_FALSE(window.OvDBGrid->font().italic());
    EXPECT_EQ(window.OvDBGrid->palette().color(QPalette::Base), QColor(Qt::white));
}
