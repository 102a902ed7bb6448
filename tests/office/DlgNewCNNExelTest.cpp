// The spreadsheet template editor over a visible office of ours, driven as a user drives
// it: its buttons clicked, its boxes and dialogs answered.
#include "plugins/office/DlgNewCNNExel.h"
#include "plugins/office/LibExcel30032011.h"

#include "foundation/LibMessageBox.h"
#include "platform/PathTools.h"
#include "platform/office/OfficeProfile.h"
#include "platform/office/UnoValues.h"
#include "tests/office/OfficePluginDriver.h"
#include "tests/office/SheetCells.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/OfficeProcesses.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/ScriptedOpenFileDialog.h"
#include "tests/support/TestHome.h"

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>
#include <QDir>
#include <QSpinBox>
#include <QThread>
#include <QToolButton>

#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

using namespace com::sun::star;

namespace {

// Each name ends with a CRLF, the last one too. Their order gives the index in the editor's field
// box, counted from zero.
const QString Fields = QStringLiteral("Товар\r\nЦена\r\nСтрана\r\n");

// Reads the top left cell of the address. The office returns a formula with its equals sign and a
// text as it stands, so one reader serves both =TODAY() and <Цена>; an empty cell gives an empty
// string.
QString Formula(const char *address)
{
    return FromUno(Cells(address)->getCellByPosition(0, 0)->getFormula());
}

// Finds the label by the workbook's cell_0 name, not by position. Without that name the result is
// an empty string, so a frame that was not drawn fails the comparison of addresses.
QString LabelAddress()
{
    const uno::Reference<table::XCellRange> label = XlNamedRange("cell_0");
    return label.is() ? AddressOf(uno::Any(label)) : QString();
}

// The order is fixed: left, top, width, height, then the two deltas. The expected lists in the
// tests below rely on it.
QList<double> LabelProperties()
{
    QList<double> values;
    for (const char *name : { "cell_left", "cell_top", "cell_width", "cell_height", "cell_delta_hor", "cell_delta_ver" })
        values.append(XlGetDocProperty(XlCurrentWorkbook(), QString::fromLatin1(name)));
    return values;
}

// Runs the editor against a real office, with message boxes and file dialogs answered from
// scripts. A test hands its steps to Edit, which returns once the editor is closed; what has to be
// compared after the office is gone is first copied into locals.
class DlgNewCNNExelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Folder = TestHomePath(QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A workbook saved by an earlier run would turn a test of a new document into one of an
        // existing file.
        QDir(Folder).removeRecursively();
        QDir().mkpath(Folder);
    }
    // Runs after each test of the fixture: a process still naming the profiles root means that the
    // editor closed without ending its office.
    void TearDown() override { EXPECT_TRUE(ProcessesNaming(OfficeProfilesRoot()).isEmpty()) << "no office left"; }

    QString Path(const QString &name) const { return JoinPath(Folder, name); }

    // Shows the editor on the file; the action gets it once it is open and must close it.
    bool Edit(const QString &file, std::function<void(TNewExel *)> action)
    {
        // Has to be registered before EditTemplate, which does not return until the dialog is
        // closed. The tests' lambdas capture their locals by reference, which holds because the
        // action runs inside that call.
        OnNextModalDialog(
            [action](QDialog *dialog) {
                auto *editor = qobject_cast<TNewExel *>(dialog);
                ASSERT_TRUE(editor);
                // The action runs from within the event loop, which an exception must not cross.
                // Caught here, it becomes a failure with the office's own message.
                try {
                    action(editor);
                } catch (const uno::Exception &exception) {
                    ADD_FAILURE() << "office error: " << FromUno(exception.Message).toStdString();
                }
                // A failed check leaves the editor open: it goes without a question then.
                if (editor->isVisible()) {
                    ADD_FAILURE() << "the editor is still open";
                    // The workbooks go first, so that reject finds no changes to ask about and
                    // EditTemplate can return.
                    XlCloseWorkbooks();
                    editor->reject();
                }
            },
            120000);
        return EditTemplate(Fields, file);
    }

    QString Folder;
    TScriptedMessageBoxes Boxes;
    TScriptedOpenFileDialog Files;
};

TEST_F(DlgNewCNNExelTest, TheFrameIsDrawnFromTheStepsAndDrawnAgainOnlyWhenTheUserAgrees)
{
    QString caption, firstLabel, movedLabel, keptLabel, keptText, clearedText;
    QList<double> firstProperties, movedProperties;
    QStringList boxesBefore;
    TMessageBoxRequest clearBox;
    bool onTop = false;
    ASSERT_TRUE(Edit(Path("missing.xlsx"), [&](TNewExel *editor) {
        caption = editor->windowTitle();
        onTop = editor->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        EXPECT_EQ(editor->size(), QSize(385, 281));
        editor->SpeedButton1->click();
        EXPECT_TRUE(XlHasWorkbooks());
        editor->SpeedButton6->click();
        firstLabel = LabelAddress();
        firstProperties = LabelProperties();
        boxesBefore = Boxes.Texts();

        // Something written on the sheet: drawing again asks first.
        Cells("C3")->getCellByPosition(0, 0)->setFormula(ToUno("<Цена>"));
        // The six values differ from the first ones and from one another, so a box that wrote
        // another box's property would show in the list.
        editor->SE_cell_Left->setValue(3);
        editor->SE_cell_Top->setValue(4);
        editor->SE_cell_Width->setValue(5);
        editor->SE_cell_Height->setValue(6);
        editor->SE_cell_Interval->setValue(2);
        editor->SE_cell_Distanciay->setValue(0);
        Boxes.Answers = { IdNo };
        editor->SpeedButton6->click();
        // last() needs a list that is not empty. If no box came, clearBox stays as constructed and
        // the caption check below fails.
        if (!Boxes.Shown.isEmpty())
            clearBox = Boxes.Shown.last();
        keptLabel = LabelAddress();
        keptText = Formula("C3");
        Boxes.Answers = { IdYes };
        editor->SpeedButton6->click();
        movedLabel = LabelAddress();
        movedProperties = LabelProperties();
        clearedText = Formula("C3");

        // Leaves the closing question alone in the list that the final checks read.
        Boxes.Shown.clear();
        Boxes.Answers = { IdNo };
        editor->reject();
    }));
    EXPECT_EQ(caption, "Новый документ") << "the file could not be opened";
    EXPECT_TRUE(onTop);
    // Left 2 and top 2 start at B2; width 20 ends at column 2 + 20 - 1 = 21, which is U, and
    // height 10 ends at row 11.
    EXPECT_EQ(firstLabel, "B2:U11");
    EXPECT_EQ(firstProperties, QList<double>({ 2, 2, 20, 10, 1, 1 }));
    EXPECT_TRUE(boxesBefore.isEmpty()) << "an empty sheet is framed without a question";
    EXPECT_EQ(clearBox.Caption, "Внимание!");
    EXPECT_EQ(clearBox.Text, "Содержимое листа будет удалено, продолжить?");
    EXPECT_EQ(clearBox.Flags & MbButtonsMask, MbYesNo);
    EXPECT_TRUE(clearBox.Flags & MbDefButton2) << "No is the default";
    EXPECT_EQ(keptLabel, "B2:U11") << "No changes nothing";
    EXPECT_EQ(keptText, "<Цена>");
    // Left 3 is C and 3 + 5 - 1 = 7 is G; top 4 with height 6 ends at row 9.
    EXPECT_EQ(movedLabel, "C4:G9");
    EXPECT_EQ(movedProperties, QList<double>({ 3, 4, 5, 6, 2, 0 }));
    EXPECT_EQ(clearedText, "");
    ASSERT_GE(Boxes.Shown.size(), 1);
    EXPECT_EQ(Boxes.Shown.last().Caption, "Внимание, документ был изменен!") << "closing asks about the changes";
}

TEST_F(DlgNewCNNExelTest, TheCursorStepsOverTheLabelAndTheDataButtonsWriteTheSelection)
{
    QStringList visited;
    QString fieldBox, field, date, firm, noField;
    int chosen = 0;
    ASSERT_TRUE(Edit(Path("t.xls"), [&](TNewExel *editor) {
        editor->SpeedButton1->click();
        // From B2 a width of 3 and a height of 2 give the label B2:D3, so D3, filled below, is its
        // last cell.
        editor->SE_cell_Width->setValue(3);
        editor->SE_cell_Height->setValue(2);
        editor->SpeedButton6->click();
        Cells("D3")->getCellByPosition(0, 0)->setFormula(ToUno("=1+1"));
        Select("C2");
        for (int press = 0; press < 3; ++press) {
            editor->SpeedButton20->click();
            visited.append(SelectionAddress());
        }
        // The cursor rests on D3 here. Its formula matches none of the fields, so the box has a
        // text but no index.
        fieldBox = editor->ComboBoxFields->currentText();
        chosen = editor->ComboBoxFields->currentIndex();

        Select("B2");
        editor->SpeedButton3->click();
        noField = Formula("B2");
        // Index 1 is the second name, Цена, which the button writes in angle brackets.
        editor->ComboBoxFields->setCurrentIndex(1);
        editor->SpeedButton3->click();
        field = Formula("B2");
        Select("C2");
        editor->SpeedButton2->click();
        date = Formula("C2");
        Select("D2");
        editor->SpeedButton21->click();
        firm = Formula("D2");
        Boxes.Answers = { IdNo };
        editor->reject();
    }));
    EXPECT_EQ(visited, QStringList({ "D3", "B2", "D3" })) << "no merged cells: last, first, last";
    EXPECT_EQ(fieldBox, "=1+1") << "the box shows the cell's formula";
    EXPECT_EQ(chosen, -1) << "and no field is chosen";
    EXPECT_EQ(noField, "") << "no field chosen: nothing inserted";
    EXPECT_EQ(field, "<Цена>");
    EXPECT_EQ(date, "=TODAY()");
    EXPECT_EQ(firm, "###f&");
}

TEST_F(DlgNewCNNExelTest, TheGridBoxesTakeDigitsOnlyAndAnEmptyOneLeavesItsValue)
{
    // The two widths start out different, and the validator state starts as Acceptable, so the
    // checks cannot pass on values that were not read.
    int width = -1, height = -1, widthBefore = -2;
    QValidator::State letters = QValidator::Acceptable;
    ASSERT_TRUE(Edit(Path("t.xls"), [&](TNewExel *editor) {
        editor->SpeedButton1->click();
        // validate takes the text and the cursor position by reference, hence the variables; 2 is
        // the position behind the letter.
        QString typed = "1a";
        int at = 2;
        letters = editor->E_Width_columns->validator()->validate(typed, at);
        widthBefore = XlGetStandardWidth(XlCurrentSheet());
        // One button applies both boxes. The filled height shows that an empty width is passed
        // over without holding back the other.
        editor->E_Width_columns->clear();
        editor->E_Height_rows->setText("20");
        editor->SpeedButton4->click();
        width = XlGetStandardWidth(XlCurrentSheet());
        height = XlGetRowHeight(XlCurrentSheet());
        Boxes.Answers = { IdNo };
        editor->reject();
    }));
    EXPECT_EQ(letters, QValidator::Invalid);
    EXPECT_EQ(width, widthBefore) << "the empty width box left the width";
    EXPECT_EQ(height, 20);
}

TEST_F(DlgNewCNNExelTest, ASavedWorkbookKeepsItsNameAndLabelWhenOpenedAgain)
{
    const QString file = Path("Ценник.xlsx");
    QStringList filters;
    QString suffix, startFolder;
    ASSERT_TRUE(Edit(Path("missing.xlsx"), [&](TNewExel *editor) {
        editor->SpeedButton1->click();
        editor->SE_cell_Width->setValue(4);
        editor->SpeedButton6->click();
        // Queued before the click, because the save dialog is opened and answered while the click
        // is still running.
        Files.Answers = { file };
        editor->SpeedButton17->click();
        EXPECT_EQ(editor->windowTitle(), "Ценник.xlsx");
        // No answer is queued for the closing: after the save a box would be unexpected, and the
        // emptied list would show it.
        Boxes.Shown.clear();
        editor->reject();
    }));
    EXPECT_TRUE(Boxes.Shown.isEmpty()) << "nothing left to save";
    ASSERT_EQ(Files.Asked.size(), 1);
    EXPECT_TRUE(Files.WasSave[0]);
    EXPECT_EQ(Files.Asked[0].Filters, QStringList({ "Книга Excel 2003 и ранние версии (*.xls)",
                                                     "Книга Excel 2007 и позднии версии (*.xlsx)" }));
    EXPECT_EQ(Files.Asked[0].DefaultSuffix, "xls");
    EXPECT_TRUE(Files.Asked[0].ConfirmOverwrite);
    EXPECT_EQ(Files.Asked[0].StartFolder, Folder);
    EXPECT_EQ(Files.Asked[0].InitialFile, "missing.xlsx") << "the name the template was asked for under";
    ASSERT_TRUE(QFile::exists(file));

    QString caption, label;
    QList<double> properties;
    // A second editor reads the label back from the file. Width 4 from column B ends at E, so
    // B2:E11 shows that the name and the properties were saved with the workbook.
    ASSERT_TRUE(Edit(file, [&](TNewExel *editor) {
        caption = editor->windowTitle();
        label = LabelAddress();
        properties = LabelProperties();
        editor->reject();
    }));
    EXPECT_EQ(caption, "Ценник.xlsx");
    EXPECT_EQ(label, "B2:E11");
    EXPECT_EQ(properties, QList<double>({ 2, 2, 4, 10, 1, 1 }));
}

TEST_F(DlgNewCNNExelTest, ClosingWithChangesCancelKeepsTheWindowNoEndsTheOffice)
{
    bool openAfterCancel = false;
    ASSERT_TRUE(Edit(Path("t.xlsx"), [&](TNewExel *editor) {
        editor->SpeedButton1->click();
        editor->SpeedButton6->click();
        Boxes.Answers = { IdCancel };
        editor->reject();
        // Has to be read between the two closings, as the second one ends the office and the
        // window with it.
        openAfterCancel = editor->isVisible() && XlSessionRunning();
        Boxes.Answers = { IdNo };
        editor->reject();
    }));
    EXPECT_TRUE(openAfterCancel);
    EXPECT_EQ(Boxes.Shown.size(), 2);
    EXPECT_FALSE(QFile::exists(Path("t.xlsx")));
}

TEST_F(DlgNewCNNExelTest, AnOfficeKilledUnderTheEditorLetsItCloseWithoutAQuestion)
{
    ASSERT_TRUE(Edit(Path("t.xlsx"), [&](TNewExel *editor) {
        editor->SpeedButton1->click();
        editor->SpeedButton6->click();
        // The office may run as more than one process, so all that name the profiles root are
        // killed; SIGKILL leaves them no orderly shutdown.
        for (const qint64 pid : ProcessesNaming(OfficeProfilesRoot()))
            kill(pid_t(pid), SIGKILL);
        // Waits at most 100 times 50 ms, five seconds, and stops early once the session is
        // reported gone. Events are handled in each round, so that whatever is queued for this
        // thread gets its turn.
        for (int wait = 0; wait < 100 && XlSessionRunning(); ++wait)
            QThread::msleep(50), QCoreApplication::processEvents();
        editor->reject();
    }));
    EXPECT_TRUE(Boxes.Shown.isEmpty()) << Boxes.Texts().join('\n').toStdString();
}

TEST_F(DlgNewCNNExelTest, WithoutTheOfficeProgramTheBoxIsShownAndTheCommandAnswersNothing)
{
    // SetUp has just emptied the folder, so there is no program at this path.
    SetOfficeProgram(Path("no-office/soffice.bin"));
    // Called without Edit: no editor should open, and a handler for the next dialog would be left
    // over.
    const bool shown = EditTemplate(Fields, Path("t.xls"));
    // Put back before the checks, as the setting would otherwise stay in force for the tests that
    // follow.
    SetOfficeProgram({});
    EXPECT_FALSE(shown);
    EXPECT_EQ(Boxes.Texts(), QStringList({ "Внимание!: Для работы программы установите MS Excel версии не раньше 97." }));
}

// Through the real module, as the main library calls it.
class DlgNewCNNExelModuleTest : public TOfficePluginTest
{
protected:
    DlgNewCNNExelModuleTest()
        : TOfficePluginTest("Sheetbridge.so")
    {
    }
};

TEST_F(DlgNewCNNExelModuleTest, TheEditCommandAnswersMinusOneOnceTheEditorClosed)
{
    // Must exist before the command, which shows the editor and answers after it has closed.
    TModalScript script;
    const TPluginAnswer answer = Plugin.Command("EditLabelTemplateMSExcelFileLast",
                                                { { "fileName", Folder + "/t.xls" }, { "fields", Fields } });
    // The answer carries two values: the code is 1, while the result key holds the text -1.
    EXPECT_EQ(answer.Code, 1);
    EXPECT_EQ(answer.Key("result"), "-1");
    EXPECT_EQ(script.DialogsSeen, QStringList({ "NewExel" }));
    EXPECT_TRUE(script.BoxTexts().isEmpty()) << "no workbook: nothing to ask";
}

} // namespace
