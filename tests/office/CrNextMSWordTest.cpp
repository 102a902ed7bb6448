// The word-processor template editor over a visible office of ours, driven as a user
// drives it: its buttons clicked, its boxes and dialogs answered.
#include "plugins/office/CrNextMSWord.h"
#include "plugins/office/CrVidMSWord.h"
#include "plugins/office/CrVidTMSWord.h"
#include "plugins/office/InputNF.h"
#include "plugins/office/MW042008.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "platform/PathTools.h"
#include "platform/office/DocxDocument.h"
#include "platform/office/OfficeProfile.h"
#include "platform/office/OfficeSession.h"
#include "platform/office/UnoValues.h"
#include "tests/office/OfficePluginDriver.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/OfficeProcesses.h"
#include "tests/support/OoxmlFixtures.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedColorDialog.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TestHome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolButton>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/drawing/XDrawPage.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <gtest/gtest.h>

#include <functional>

using namespace com::sun::star;

namespace {

// Field names each ended by CR LF, as they are passed to the editor. The last line end adds no
// fourth, empty entry to its list.
const QString Fields = QStringLiteral("Товар\r\nЦена\r\nСтрана\r\n");
// Caption and text joined by a colon, the form in which Boxes.Texts() gives a box.
const QString SaveBox = QStringLiteral("Внимание! Шаблон был изменен и нуждается в сохранении!: Сохранить шаблон?");

// Looked up afresh on every call, because the active document changes when the editor starts a new
// template. If there is no document or table, the office raises an exception, which Edit reports
// as a failure of the test.
uno::Reference<text::XTextTable> LabelTable()
{
    const uno::Reference<container::XIndexAccess> tables(
        uno::Reference<text::XTextTablesSupplier>(WordActiveDocumentObject(), uno::UNO_QUERY_THROW)->getTextTables(),
        uno::UNO_QUERY_THROW);
    return uno::Reference<text::XTextTable>(tables->getByIndex(0), uno::UNO_QUERY_THROW);
}

// Cells are named as in a spreadsheet, column letter and then row number: B1 is the second cell of
// the first row.
uno::Reference<text::XText> LabelCell(const char *name)
{
    return uno::Reference<text::XText>(LabelTable()->getCellByName(rtl::OUString::createFromAscii(name)),
                                       uno::UNO_QUERY_THROW);
}

QString CellText(const char *name)
{
    return FromUno(LabelCell(name)->getString());
}

// The cursor put where the user clicks: into a cell of the label, or the body's start.
void PutCursor(const uno::Reference<text::XTextRange> &where)
{
    // Selected as a range: the view cursor cannot move while the label itself is selected.
    TOfficeSession::Select(WordActiveDocumentObject(), uno::Any(where));
}

void PutCursorInCell(const char *name)
{
    PutCursor(LabelCell(name)->getStart());
}

void PutCursorInBody()
{
    PutCursor(uno::Reference<text::XTextDocument>(WordActiveDocumentObject(), uno::UNO_QUERY_THROW)->getText()->getEnd());
}

// The starting values of -1 are no real geometry, so a call that wrote nothing fails the
// comparisons.
struct TGeometry
{
    double Left = -1, Top = -1, Width = -1, Height = -1;
};

TGeometry LabelGeometry()
{
    TGeometry g;
    // Shapes are counted from 1 here, while the draw page of the office counts the same shape from
    // 0.
    WordGetShapeGeometry(1, g.Left, g.Top, g.Width, g.Height);
    return g;
}

struct TMargins
{
    double Left = -1, Right = -1, Top = -1, Bottom = -1;
};

TMargins PageMargins()
{
    // The call fills the page sizes too; they are dropped and the margins alone are returned.
    double width, height, usableWidth, usableHeight;
    TMargins m;
    WordPageMetrics(width, height, usableWidth, usableHeight, m.Left, m.Right, m.Top, m.Bottom);
    return m;
}

// The rows and cells of the first table inside the first text box of a saved .docx.
QList<int> SavedLabelTable(const QString &path)
{
    const pugi::xml_document document = OoxmlFixture::ReadXml(path, "word/document.xml");
    // Matched by local name, so the query works without registering the namespace prefixes of the
    // file.
    const pugi::xpath_node box = document.select_node("//*[local-name()='txbxContent']");
    QList<int> cells;
    if (!box)
        return cells;
    const pugi::xpath_node table = box.node().select_node(".//*[local-name()='tbl']");
    // Just direct children are taken, so rows of a table nested in a cell would not be counted.
    // The result has one number per row, the count of its cells: a label of 5 by 5 gives five
    // fives.
    for (const pugi::xpath_node &row : table.node().select_nodes("./*[local-name()='tr']"))
        cells.append(int(row.node().select_nodes("./*[local-name()='tc']").size()));
    return cells;
}

template<typename T> T *Control(QDialog *editor, const char *name)
{
    T *control = editor->findChild<T *>(QString::fromLatin1(name));
    EXPECT_TRUE(control) << name;
    return control;
}

// Starts a real office for most of its tests. A test works through Edit, which runs the given
// action while the editor is open and returns once it has closed; results needed afterwards are
// copied into local variables, because the office document is gone by then.
class CrNextMSWordTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Folder = TestHomePath(QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name()));
        QDir().mkpath(Folder);
        // Proposed names take the first free number, so files left by an earlier test would change
        // the proposals expected here.
        QDir(TemplateFolder()).removeRecursively();
    }
    // Looks for processes that mention the profile folder of these tests, so an office left
    // running is reported by the test that left it.
    void TearDown() override { EXPECT_TRUE(ProcessesNaming(OfficeProfilesFolder()).isEmpty()) << "no office left"; }

    QString Path(const QString &name) const { return JoinPath(Folder, name); }

    // Shows the editor on the file; the action gets it once it is open and must close it.
    bool Edit(const QString &file, std::function<void(TCrNextMSWord_ *)> action)
    {
        // The handler is set first, because the call at the end blocks in the editor's own event
        // loop. Two minutes are allowed, since an office has to start before the editor appears.
        OnNextModalDialog([action](QDialog *dialog) {
            auto *editor = qobject_cast<TCrNextMSWord_ *>(dialog);
            ASSERT_TRUE(editor);
            // An office call of the test that raises fails the test, not the event loop.
            try {
                action(editor);
            } catch (const uno::Exception &exception) {
                ADD_FAILURE() << "office error: " << FromUno(exception.Message).toStdString();
            } catch (const std::exception &exception) {
                ADD_FAILURE() << "error: " << exception.what();
            }
            // A failed check leaves the editor open: it goes without a question then.
            if (editor->isVisible()) {
                ADD_FAILURE() << "the editor is still open";
                // The office is ended first and the dialog closed with done() instead of reject(),
                // which would ask about saving and wait for an answer that nobody has scripted.
                WordQuit();
                editor->done(QDialog::Rejected);
            }
        }, 120000);
        return EditTemplateWithFields(Fields, file);
    }

    QString Folder;
    TScriptedMessageBoxes Boxes;
};

TEST_F(CrNextMSWordTest, AMissingFileGivesANewTemplateSavedUnderItsNameOnYes)
{
    const QString file = Path("Ценник.docx");
    QStringList fields;
    // 100 points, the width of a new label, come out as 3,53 centimetres in the editor's box.
    QString width;
    bool tuneHidden = false;
    ASSERT_TRUE(Edit(file, [&](TCrNextMSWord_ *editor) {
        EXPECT_TRUE(Boxes.Shown.isEmpty()) << "a new template is made without a question";
        for (int i = 0; i < editor->ComboBox1->count(); ++i)
            fields.append(editor->ComboBox1->itemText(i));
        EXPECT_EQ(editor->ComboBox1->currentIndex(), 0);
        EXPECT_EQ(editor->formatDT->count(), 17);
        EXPECT_EQ(editor->formatDT->currentText(), "dd.MM.yyyy");
        width = editor->LWidth->text();
        tuneHidden = editor->PageControl1->isHidden();
        // The tuning pages start hidden and this click opens them, giving the editor its larger
        // height.
        editor->CHTune->click();
        EXPECT_EQ(editor->height(), 375);
        EXPECT_EQ(LabelTable()->getRows()->getCount(), 5);
        EXPECT_EQ(LabelTable()->getColumns()->getCount(), 5);
        editor->SBInsertPole->click();
        EXPECT_EQ(CellText("A1"), "<Товар>") << "the cursor waits in the label's first cell";
        // The answer has to be waiting before reject(), which asks about saving before it lets the
        // editor close.
        Boxes.Answers = { IdYes };
        editor->reject();
    }));
    EXPECT_EQ(fields, QStringList({ "Товар", "Цена", "Страна" }));
    EXPECT_EQ(width, "3,53");
    EXPECT_TRUE(tuneHidden);
    EXPECT_EQ(Boxes.Texts(), QStringList({ SaveBox }));

    // The file is read back with the program's own reader, not through the office, so the check
    // covers what was truly written. Lengths are in points, with a tolerance for the rounding of
    // the office's units.
    TDocxDocument saved;
    ASSERT_TRUE(saved.Open(file)) << saved.LastError().toStdString();
    ASSERT_GE(saved.ShapeCount(), 1);
    const TDocxShape label = saved.Shape(0);
    EXPECT_EQ(label.Kind, TDocxShapeKind::TextBox);
    EXPECT_NEAR(label.Left, 10, 0.1);
    EXPECT_NEAR(label.Top, 10, 0.1);
    EXPECT_NEAR(label.Width, 100, 0.1);
    EXPECT_NEAR(label.Height, 80, 0.1);
    EXPECT_EQ(label.HorizontalFrom, "margin") << "anchored to the margins when the editor closed";
    EXPECT_EQ(SavedLabelTable(file), QList<int>({ 5, 5, 5, 5, 5 }));
    const TDocxPageSetup page = saved.PageSetup();
    EXPECT_NEAR(page.LeftMargin, 0, 0.1);
    EXPECT_NEAR(page.TopMargin, 0, 0.1);
    EXPECT_NEAR(page.Width, 595.3, 0.1) << "A4 whatever the office's own default";
    EXPECT_NEAR(page.Height, 841.9, 0.1);
}

TEST_F(CrNextMSWordTest, ANewTemplateAnsweredNoIsProposedANewNameInTheTemplateFolder)
{
    // An existing template, made by the editor itself the first time round.
    const QString file = Path("Старый.doc");
    // The first session only produces the file; the second one below opens it as an existing
    // template.
    ASSERT_TRUE(Edit(file, [&](TCrNextMSWord_ *editor) {
        Boxes.Answers = { IdYes };
        editor->reject();
    }));
    ASSERT_TRUE(QFile::exists(file));
    const QByteArray before = [&] {
        QFile saved(file);
        saved.open(QIODevice::ReadOnly);
        return saved.readAll();
    }();
    // Leaves only the second session's boxes for the comparison at the end.
    Boxes.Shown.clear();

    QString proposal;
    ASSERT_TRUE(Edit(file, [&](TCrNextMSWord_ *editor) {
        EXPECT_TRUE(Boxes.Shown.isEmpty());
        PutCursorInCell("A1");
        // Changes the old template, so that starting a new one has something to ask about, and so
        // that the comparison of bytes at the end would notice a save.
        editor->SBInsertPole->click();
        Boxes.Answers = { IdNo };
        editor->BitBNew->click();
        // An empty file name makes the next save ask for one. The cell is read from the new
        // document, since the helpers look up the active one.
        EXPECT_EQ(editor->TemplateFile, "") << "saved under a new name";
        EXPECT_EQ(CellText("A1"), "") << "a fresh template";
        EXPECT_EQ(LabelTable()->getRows()->getCount(), 5);
        // Saving asks twice in a row: first whether to save, then under which name. Both answers
        // are prepared before reject(), and the button clicked in the name dialog accepts the
        // proposal.
        OnNextModalDialog([&](QDialog *dialog) {
            auto *input = qobject_cast<TInputNF_ *>(dialog);
            ASSERT_TRUE(input);
            proposal = input->E1->text();
            input->CancelBtn->click();
        });
        Boxes.Answers = { IdYes };
        editor->reject();
    }));
    EXPECT_EQ(Boxes.Texts(), QStringList({ SaveBox, SaveBox }));
    const QString expected = JoinPath(TemplateFolder(), "Новый шаблон (1).doc");
    EXPECT_EQ(proposal, expected) << "the old template's extension, in the template folder";
    EXPECT_TRUE(QFile::exists(expected));
    QFile old(file);
    old.open(QIODevice::ReadOnly);
    EXPECT_EQ(old.readAll(), before) << "No closed the old template unsaved";
}

TEST_F(CrNextMSWordTest, FieldsTheFirmAndDatesGoIntoTheLabelOnly)
{
    const QString today = QDate::currentDate().toString("dd.MM.yyyy");
    QString body, first, second, third;
    QStringList afterOutside;
    ASSERT_TRUE(Edit(Path("t.docx"), [&](TCrNextMSWord_ *editor) {
        // With the cursor outside the label both insert buttons have to refuse, which gives the
        // two equal boxes compared below.
        PutCursorInBody();
        editor->SBInsertPole->click();
        editor->SB_InsertFirmName->click();
        afterOutside = Boxes.Texts();
        body = FromUno(uno::Reference<text::XTextDocument>(WordActiveDocumentObject(), uno::UNO_QUERY_THROW)
                           ->getText()
                           ->getString());

        PutCursorInCell("A1");
        // Entry 1 of the list is the second field, which goes into the cell in angle brackets as
        // <Цена>.
        editor->ComboBox1->setCurrentIndex(1);
        editor->SBInsertPole->click();
        PutCursorInCell("B1");
        editor->SB_InsertFirmName->click();
        PutCursorInCell("C1");
        // This button only opens the date panel; the insertion is done by the panel's own button.
        editor->CB_insertDateTime->click();
        EXPECT_FALSE(editor->PDateTime->isHidden());
        editor->BitBInsertDateTime->click();
        first = CellText("A1");
        second = CellText("B1");
        third = CellText("C1");
        EXPECT_EQ(Boxes.Texts(), afterOutside) << "no box inside the label";
        Boxes.Answers = { IdNo };
        editor->reject();
    }));
    EXPECT_EQ(afterOutside, QStringList({ "Внимание, ошибка!: Установите курсор в область рамки ценника!",
                                          "Внимание, ошибка!: Установите курсор в область рамки ценника!" }));
    EXPECT_EQ(body, "") << "nothing inserted outside the label";
    EXPECT_EQ(first, "<Цена>");
    // The firm goes in as a marker text, not as a name.
    EXPECT_EQ(second, "###f&");
    // The date is taken before the session and again here, so a run that passes midnight still
    // succeeds.
    EXPECT_TRUE(third == today || third == QDate::currentDate().toString("dd.MM.yyyy")) << third.toStdString();
    EXPECT_FALSE(QFile::exists(Path("t.docx"))) << "No saves nothing";
}

TEST_F(CrNextMSWordTest, TheLabelsSizeAndGapsStepAndTakeTypedCentimetres)
{
    TGeometry stepped, typed, ignored;
    QString shownLeft, shownWidth;
    ASSERT_TRUE(Edit(Path("t.docx"), [&](TCrNextMSWord_ *editor) {
        // A left gap of 0.1 is smaller than the step of 0.25, so stepping down would give -0.15
        // and has to stop at 0. The other two steps give 10 + 0.25 = 10.25 and 80 - 0.25 = 79.75.
        ASSERT_TRUE(WordSetShapeGeometry(1, 0.1, 10, 100, 80));
        editor->sLeft->Down->click();
        editor->sTop->Up->click();
        editor->sHeight->Down->click();
        stepped = LabelGeometry();
        shownLeft = editor->LLeft->text();

        editor->LWidth->setText("2");
        // setText clears the modified mark that typing would set, and it does not emit
        // editingFinished. Both are supplied by hand to imitate a user: 2 centimetres then become
        // 56.7 points.
        editor->LWidth->setModified(true);
        emit editor->LWidth->editingFinished();
        typed = LabelGeometry();
        shownWidth = editor->LWidth->text();

        // Marked as typed but not a number, so the height stays at 79.75. The top gap below is a
        // valid number without the mark, and is ignored for that reason.
        editor->LHeight->setText("abc");
        editor->LHeight->setModified(true);
        emit editor->LHeight->editingFinished();
        editor->LTop->setText("5");
        emit editor->LTop->editingFinished(); // not modified by the user: not written
        ignored = LabelGeometry();
        Boxes.Answers = { IdNo };
        editor->reject();
    }));
    EXPECT_EQ(stepped.Left, 0) << "never below 0";
    EXPECT_NEAR(stepped.Top, 10.25, 0.03);
    EXPECT_NEAR(stepped.Height, 79.75, 0.03);
    EXPECT_EQ(shownLeft, "0");
    EXPECT_NEAR(typed.Width, 56.7, 0.03);
    EXPECT_NEAR(typed.Height, 79.75, 0.03) << "the other lengths kept";
    EXPECT_EQ(shownWidth, "2");
    EXPECT_NEAR(ignored.Height, typed.Height, 0.001);
    EXPECT_NEAR(ignored.Top, typed.Top, 0.001);
}

// A colour dialog that notes whether the editor stayed on top while it was open.
class TOnTopColorDialog : public TScriptedColorDialog
{
public:
    // Has to be set before the colour button is clicked, since ChooseColor reads its window flags.
    QWidget *Editor = nullptr;
    QList<bool> OnTop;

    QColor ChooseColor(QWidget *owner, const QColor &initial) override
    {
        // Noted before the scripted answer is given, that is, while the dialog counts as open. The
        // editor normally stays above other windows and would cover the dialog if it kept that
        // flag.
        OnTop.append(Editor->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        return TScriptedColorDialog::ChooseColor(owner, initial);
    }
};

TEST_F(CrNextMSWordTest, TheLabelsFillAndLineFollowTheColourDialogAndTheSpinButtons)
{
    TOnTopColorDialog colours;
    sal_Int32 fill = -1, cancelled = -1;
    double weight = -1, stepped = -1;
    bool onTopAfter = false;
    ASSERT_TRUE(Edit(Path("t.docx"), [&](TCrNextMSWord_ *editor) {
        colours.Editor = editor;
        const uno::Reference<beans::XPropertySet> label(
            TOfficeSession::DrawPage(WordActiveDocumentObject())->getByIndex(0), uno::UNO_QUERY_THROW);
        // One answer for two clicks: the second finds none left and counts as cancelled.
        colours.Answers = { QColor(0xFF, 0x20, 0x30) };
        editor->BitBVibratCvet->click();
        fill = label->getPropertyValue("FillColor").get<sal_Int32>();
        editor->BitBVibratCvet->click(); // cancelled
        cancelled = label->getPropertyValue("FillColor").get<sal_Int32>();
        onTopAfter = editor->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        WordGetLineWeight(1, weight);
        editor->SpinButton1->Up->click();
        WordGetLineWeight(1, stepped);
        Boxes.Answers = { IdNo };
        editor->reject();
    }));
    // Red, green and blue are packed from the highest byte down, so FF, 20 and 30 read as
    // 0xFF2030.
    EXPECT_EQ(fill, 0xFF2030);
    EXPECT_EQ(cancelled, 0xFF2030) << "a cancelled dialog changes nothing";
    EXPECT_EQ(colours.OnTop, QList<bool>({ false, false })) << "not on top over the dialog";
    EXPECT_TRUE(onTopAfter);
    // Compared with the weight read just before the click, so the test does not depend on the line
    // a new label starts with.
    EXPECT_NEAR(stepped, weight + 0.25, 0.03);
}

TEST_F(CrNextMSWordTest, PlacementShowsTheCountsAndQuantityWritesGapsAndMarginsUnlessClosed)
{
    QString counts, afterMaximum;
    TGeometry maximum, closed;
    TMargins margins, closedMargins;
    bool previewShown = false;
    // The two sides start from different values, so the comparisons of position fail if the action
    // never reached the assignments.
    int previewRight = -1, previewTop = -1, editorLeft = -2, editorTop = -2;
    ASSERT_TRUE(Edit(Path("t.docx"), [&](TCrNextMSWord_ *editor) {
        editor->CHTune->click();
        editor->CH_Width->click();
        TCrVidMSWord_ *preview = PlacementPreview(false);
        ASSERT_TRUE(preview);
        previewShown = preview->isVisible() && !editor->spkolich->isHidden() && !editor->kolich->isHidden();
        // QRect's right() is the last pixel inside the rectangle, so one is added to get the edge
        // at which the editor begins.
        previewRight = preview->frameGeometry().right() + 1;
        previewTop = preview->frameGeometry().top();
        editorLeft = editor->frameGeometry().left();
        editorTop = editor->frameGeometry().top();
        // Whole labels only: 538.6 / 110 = 4.9 gives 4 across and 785.2 / 90 = 8.7 gives 8 down.
        counts = editor->kolich->text();

        OnNextModalDialog([](QDialog *dialog) {
            auto *optimization = qobject_cast<TCrVidTMSWord_ *>(dialog);
            ASSERT_TRUE(optimization);
            // The mode is chosen before the number of columns is set, and the OK button then
            // writes the gaps and margins to the template.
            optimization->RMax->click();
            optimization->SCountColumns->setValue(3);
            optimization->OKBtn->click();
        });
        editor->spkolich->click();
        // With 3 columns the gap across is (89.77 - 51) x 2 = 77.5 points, so three pitches of
        // 177.5 take 532.6 of the 538.6 available. Down it is (49.08 - 41) x 2 = 16.2, and eight
        // pitches of 96.2 still fit in 785.2.
        maximum = LabelGeometry();
        margins = PageMargins();
        afterMaximum = editor->kolich->text();

        OnNextModalDialog([](QDialog *dialog) {
            auto *optimization = qobject_cast<TCrVidTMSWord_ *>(dialog);
            ASSERT_TRUE(optimization);
            // Settings are changed before closing, so unchanged geometry afterwards proves that
            // closing discards them, not that there was nothing to apply.
            optimization->RMini->click();
            optimization->ChPola->click();
            optimization->CancelBtn->click();
        });
        editor->spkolich->click();
        closed = LabelGeometry();
        closedMargins = PageMargins();
        Boxes.Answers = { IdNo };
        editor->reject();
        // Reading the pointer is still valid here: the preview is hidden with the editor but not
        // destroyed.
        EXPECT_FALSE(preview->isVisible()) << "hidden with the editor";
    }));
    // It would outlive the test otherwise: it goes with the module only.
    delete PlacementPreview(false);
    EXPECT_TRUE(previewShown);
    EXPECT_EQ(previewRight, editorLeft) << "the preview's right edge on the editor's left";
    EXPECT_EQ(previewTop, editorTop);
    // A4 less the right margin of 2 cm: 538.6 points across, 785.2 down at pitches 110 and 90.
    EXPECT_EQ(counts, "4 x 8 = 32");
    // (538.58 / 2 / 3 - 50 - 1) units, twice that in points.
    EXPECT_NEAR(maximum.Left, ((595.28 - 56.69) / 2 / 3 - 50 - 1) * 2, 0.05);
    // "Максимум" sets the gap down for the rows too: 785.2 / 2 / 8 - 40 - 1 units.
    EXPECT_NEAR(maximum.Top, ((841.89 - 56.69) / 2 / 8 - 40 - 1) * 2, 0.05);
    EXPECT_NEAR(margins.Left, 0, 0.03);
    EXPECT_NEAR(margins.Right, 56.69, 0.05);
    EXPECT_EQ(afterMaximum, "3 x 8 = 24");
    EXPECT_NEAR(closed.Left, maximum.Left, 0.001) << "Закрыть leaves the template";
    EXPECT_NEAR(closedMargins.Right, margins.Right, 0.001);
}

TEST_F(CrNextMSWordTest, ClosingAfterTheTemplateWasClosedInItsWindowAsksNothing)
{
    ASSERT_TRUE(Edit(Path("t.docx"), [&](TCrNextMSWord_ *editor) {
        // The user closes the template in the office's window.
        uno::Reference<util::XCloseable>(WordActiveDocumentObject(), uno::UNO_QUERY_THROW)->close(true);
        // With its document gone the editor has nothing to save, so it has to close without the
        // question. No answer is scripted, and the empty list of boxes confirms it.
        editor->reject();
    }));
    EXPECT_TRUE(Boxes.Shown.isEmpty());
    EXPECT_FALSE(QFile::exists(Path("t.docx")));
}

TEST_F(CrNextMSWordTest, WithoutTheOfficeProgramTheInstallBoxIsShownAndTheEditorAnswersFalse)
{
    // The path lies in this test's empty folder, so no program can be found there. The setting is
    // shared, and it is put back before the checks so that the next tests find the office again.
    SetOfficeProgram(Path("no-office/soffice.bin"));
    // Called directly and not through Edit: no editor opens, so a handler waiting for one would be
    // left over.
    const bool shown = EditTemplateWithFields(Fields, Path("t.docx"));
    SetOfficeProgram({});
    EXPECT_FALSE(shown);
    EXPECT_EQ(Boxes.Texts(), QStringList({ "Внимание!: Для работы программы установите MS Word версии не раньше 97." }));
}

// Through the real module, as the main library calls it.
TEST_F(CrNextMSWordTest, TheEditCommandAnswersMinusOneOnceTheEditorClosed)
{
    TPluginModule plugin("Docbridge.so");
    ASSERT_NE(plugin.InputOutputStr, nullptr);
    // Collects the dialogs and boxes of the command and supplies the No for the save question, in
    // place of the fixture's recorder.
    TModalScript script;
    script.Answers = { IdNo };
    const TPluginAnswer answer =
        plugin.Command("EditLabelTemplateMSWordFileLast", { { "fileName", Path("t.doc") }, { "fields", Fields } });
    // Two separate results: the code tells that the call was handled, and the "result" key carries
    // the command's own answer. It is -1 although the user declined to save, so it reports that
    // the editor was shown and closed, not that a file exists.
    EXPECT_EQ(answer.Code, 1);
    EXPECT_EQ(answer.Key("result"), "-1");
    EXPECT_EQ(script.DialogsSeen, QStringList({ "CrNextMSWord_" }));
    EXPECT_EQ(script.BoxTexts(), QStringList({ SaveBox }));
    EXPECT_FALSE(QFile::exists(Path("t.doc")));
}

} // namespace
