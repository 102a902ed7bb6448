/*
 * Runs the Word-style functions against a live office process and checks them twice: by their own
 * getters and by reading the document through UNO. Most calls act on the active document, and the
 * helpers below look it up again on each call, so what they read depends on which document was
 * added, opened or closed last. Shapes and tables are addressed by numbers from 1, or a shape by
 * its name. The fixture shares one running office among its tests. The two lifecycle tests stay
 * outside it, because they stop the office and test what happens without one.
 */
#include "plugins/office/MW042008.h"

#include "foundation/LibPathsFiles.h"
#include "platform/PathTools.h"
#include "platform/office/OfficeProfile.h"
#include "platform/office/OfficeSession.h"
#include "platform/office/UnoValues.h"
#include "tests/support/OfficeProcesses.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestHome.h"

#include <com/sun/star/awt/XWindow2.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/drawing/FillStyle.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/table/TableBorder2.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/RelOrientation.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextFrame.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace com::sun::star;

namespace {

// The leftover checks pass this folder to ProcessesNaming after WordQuit and expect an empty
// answer.
QString OfficeRoot()
{
    return OfficeProfilesFolder();
}

// UNO_QUERY_THROW raises an exception for a null object or one without properties, so a test stops
// here instead of using an empty reference.
uno::Reference<beans::XPropertySet> Props(const uno::Reference<uno::XInterface> &object)
{
    return uno::Reference<beans::XPropertySet>(object, uno::UNO_QUERY_THROW);
}

QString Body()
{
    return FromUno(
        uno::Reference<text::XTextDocument>(WordActiveDocumentObject(), uno::UNO_QUERY_THROW)->getText()->getString());
}

// The selection belongs to the view, not to the text, so it is reached through the controller of
// the model. A cursor with nothing selected gives an empty string.
QString Selected()
{
    const uno::Reference<frame::XModel> model(WordActiveDocumentObject(), uno::UNO_QUERY_THROW);
    return FromUno(uno::Reference<text::XTextViewCursorSupplier>(model->getCurrentController(), uno::UNO_QUERY_THROW)
                       ->getViewCursor()
                       ->getString());
}

// Takes the numbering of the tested functions, from 1, and turns it into the one UNO uses, from 0:
// shape 1 is getByIndex(0). A number outside the page ends in an exception, so a test that expects
// a missing shape asks the Word function instead.
uno::Reference<uno::XInterface> ShapeAt(int index)
{
    const uno::Reference<container::XIndexAccess> page(TOfficeSession::DrawPage(WordActiveDocumentObject()),
                                                       uno::UNO_QUERY_THROW);
    return uno::Reference<uno::XInterface>(page->getByIndex(index - 1), uno::UNO_QUERY_THROW);
}

// Counts from 1 like ShapeAt. Tables inside a text box are found here too; the test with a table
// in a box relies on that.
uno::Reference<text::XTextTable> TableAt(int index)
{
    const uno::Reference<container::XIndexAccess> tables(
        uno::Reference<text::XTextTablesSupplier>(WordActiveDocumentObject(), uno::UNO_QUERY_THROW)->getTextTables(),
        uno::UNO_QUERY_THROW);
    return uno::Reference<text::XTextTable>(tables->getByIndex(index - 1), uno::UNO_QUERY_THROW);
}

// Row comes before column here, as in WordSetCellText, but getCellByPosition wants the column
// first and counts from 0. Row 2, column 3 becomes getCellByPosition(2, 1).
QString CellText(const uno::Reference<text::XTextTable> &table, int row, int column)
{
    const uno::Reference<table::XCellRange> cells(table, uno::UNO_QUERY_THROW);
    return FromUno(
        uno::Reference<text::XText>(cells->getCellByPosition(column - 1, row - 1), uno::UNO_QUERY_THROW)->getString());
}

// One office for the whole program, as the template editor keeps one; each test works on
// a new document of its own.
class MW042008Test : public testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(WordStart()); }
    // The process check has to follow WordQuit, since the shared office runs until then.
    static void TearDownTestSuite()
    {
        WordQuit();
        EXPECT_TRUE(ProcessesNaming(OfficeRoot()).isEmpty());
    }

    void SetUp() override
    {
        // The folder carries the name of the running test, so two tests that both write box.docx
        // do not overwrite each other's file.
        Folder = TestHomePath(QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name()));
        QDir().mkpath(Folder);
        // The suite has started the office already, so this also requires WordStart to answer true
        // when one is running.
        ASSERT_TRUE(WordStart());
        ASSERT_TRUE(WordAddDocument());
    }
    void TearDown() override
    {
        // Tests leave different numbers of documents open, some of them changed. The loop closes
        // one per turn and ends on the first false, so WordCloseDocument has to answer false once
        // none is left.
        while (WordCloseDocument()) { }
    }

    QString Path(const QString &name) const { return Folder + '/' + name; }

    QString Folder;
};

TEST_F(MW042008Test, DocumentsAreAddedSavedOpenedAndClosedByName)
{
    EXPECT_TRUE(WordActiveDocumentSaved());
    EXPECT_FALSE(WordActiveDocumentName().isEmpty());
    // The flag chooses the end of the text (true) or its start (false): "middle", then " end"
    // behind it, then "start " in front gives "start middle end".
    EXPECT_TRUE(WordInsertText("middle", true));
    EXPECT_TRUE(WordInsertText(" end", true));
    EXPECT_TRUE(WordInsertText("start ", false));
    EXPECT_EQ(Body(), "start middle end");
    EXPECT_FALSE(WordActiveDocumentSaved());
    EXPECT_FALSE(WordSaveActiveDocument()) << "a new document has no file of its own yet";

    ASSERT_TRUE(WordSaveAs(Path("first.docx")));
    // The name is the file name alone, without its folder.
    EXPECT_EQ(WordActiveDocumentName(), "first.docx");
    EXPECT_TRUE(WordActiveDocumentSaved());
    EXPECT_TRUE(WordInsertText("!", true));
    // After WordSaveAs the document has a file, so the plain save that failed above now succeeds.
    // The "!" read after reopening proves that it was written.
    EXPECT_TRUE(WordSaveActiveDocument());
    EXPECT_TRUE(WordCloseDocument());

    ASSERT_TRUE(WordOpenDocument(Path("first.docx")));
    EXPECT_EQ(WordActiveDocumentName(), "first.docx");
    EXPECT_EQ(Body(), "start middle end!");
    // The name is looked up without regard to case, and the variable is also an output: after the
    // save it holds the new name, "second.doc".
    QString name = "FIRST.DOCX";
    ASSERT_TRUE(WordSaveDocumentAs(name, Path("second.doc")));
    EXPECT_EQ(name, "second.doc");
    EXPECT_EQ(WordActiveDocumentName(), "second.doc");
    // The assignment inside the call puts an unknown name in place of the "second.doc" left by the
    // previous save, and still passes the variable itself.
    EXPECT_FALSE(WordSaveDocumentAs(name = "no such document", Path("third.doc")));

    // Closed without saving: the change is gone, and the answer is true.
    EXPECT_TRUE(WordInsertText(" lost", true));
    EXPECT_TRUE(WordSaveAndCloseDocument("second.doc", Path("unused.doc"), false));
    EXPECT_FALSE(QFile::exists(Path("unused.doc")));
    ASSERT_TRUE(WordOpenDocument(Path("second.doc")));
    EXPECT_EQ(Body(), "start middle end!");
    EXPECT_TRUE(WordInsertText(" kept", true));
    // With true the text is saved under the given path before closing, so " kept" is found in
    // third.docx, where " lost" was dropped above.
    EXPECT_TRUE(WordSaveAndCloseDocument("second.doc", Path("third.docx"), true));
    EXPECT_FALSE(WordCloseDocumentByName("third.docx", false)) << "closed already";
    ASSERT_TRUE(WordOpenDocument(Path("third.docx")));
    EXPECT_EQ(Body(), "start middle end! kept");
    EXPECT_TRUE(WordCloseActiveDocument(false));
    EXPECT_FALSE(WordOpenDocument(Path("missing.docx")));
}

// The current document is remembered separately from the active one. Adding a document changes
// which one is active, but the calls with "Current" in their name go on reading the template.
TEST_F(MW042008Test, TheCurrentDocumentIsReadWhateverIsActive)
{
    // A template with a marker in its text box, opened as the current document.
    QString name;
    ASSERT_TRUE(WordAddTextBox(name, 10, 10, 100, 40));
    uno::Reference<text::XTextFrame>(ShapeAt(1), uno::UNO_QUERY_THROW)->getText()->setString(ToUno("Цена <Цена>"));
    ASSERT_TRUE(WordSaveAs(Path("template.docx")));
    ASSERT_TRUE(WordCloseActiveDocument(false));
    ASSERT_TRUE(WordOpenCurrentDocument(Path("template.docx")));
    ASSERT_TRUE(WordAddDocument()); // now another one is active
    QString text;
    EXPECT_TRUE(WordCurrentTextBoxText(1, text));
    EXPECT_EQ(text, "Цена <Цена>\r") << "paragraphs end with CR, as the word processor gives them";
    EXPECT_FALSE(WordTextBoxText(1, text)) << "the active document has no shape";
    EXPECT_TRUE(WordCloseCurrentDocument());
    // Closing forgets the current document. The document added above is still open, yet it does
    // not take its place.
    EXPECT_FALSE(WordCurrentTextBoxText(1, text));
    EXPECT_FALSE(WordCloseCurrentDocument());
}

TEST_F(MW042008Test, FindSelectsForwardIgnoringCaseAndTheCursorMovesByWords)
{
    ASSERT_TRUE(WordInsertText("Цена за штуку, ЦЕНА за пару", true));
    // The search runs from the cursor to the end of the text, so the cursor has to go back in
    // front of the inserted words first.
    ASSERT_TRUE(WordGoToStart());
    EXPECT_TRUE(WordFind("цена"));
    EXPECT_EQ(Selected(), "Цена");
    EXPECT_TRUE(WordFind("цена"));
    EXPECT_EQ(Selected(), "ЦЕНА");
    EXPECT_FALSE(WordFind("цена")) << "no third one, and no wrap";
    // The failed third search leaves the second hit selected, so the replacement falls on "ЦЕНА"
    // and not on the first "Цена".
    EXPECT_TRUE(WordSetSelectionText("Стоимость"));
    EXPECT_EQ(Body(), "Цена за штуку, Стоимость за пару");

    ASSERT_TRUE(WordGoToStart());
    // Two moves by a word pass "Цена " and "за " and stop before "штуку", where "<" goes in. One
    // move left steps back over that "<", so ">" lands in front of it and the text reads
    // "><штуку".
    EXPECT_TRUE(WordCursorRight());
    EXPECT_TRUE(WordCursorRight());
    EXPECT_TRUE(WordSetSelectionText("<"));
    EXPECT_TRUE(WordCursorLeft());
    EXPECT_TRUE(WordSetSelectionText(">"));
    EXPECT_TRUE(Body().startsWith("Цена за ><штуку")) << Body().toStdString();
}

// The body holds the same marker as the text box, so a search through the whole document would
// show up as a changed body.
TEST_F(MW042008Test, ReplaceFirstStaysInsideTheFirstTextBox)
{
    ASSERT_TRUE(WordInsertText("<Цена> в тексте", true));
    QString name;
    ASSERT_TRUE(WordAddTextBox(name, 10, 10, 200, 60));
    const uno::Reference<text::XTextFrame> frame(ShapeAt(1), uno::UNO_QUERY_THROW);
    frame->getText()->setString(ToUno("Товар <товар>, <ЦЕНА> и <Цена>"));
    ASSERT_TRUE(WordGoToStart());
    // Case is ignored, so "<ЦЕНА>" is the first match and "<товар>" is passed over. The next call
    // takes "<Цена>", and the third has to fail although the body still contains a match.
    EXPECT_TRUE(WordReplaceFirst("<цена>", "12,50"));
    EXPECT_EQ(FromUno(frame->getText()->getString()), "Товар <товар>, 12,50 и <Цена>");
    EXPECT_TRUE(WordReplaceFirst("<цена>", "13,00"));
    EXPECT_FALSE(WordReplaceFirst("<цена>", "14,00"));
    EXPECT_EQ(FromUno(frame->getText()->getString()), "Товар <товар>, 12,50 и 13,00");
    EXPECT_TRUE(Body().contains("<Цена> в тексте"));
}

TEST_F(MW042008Test, DatesGoInAsTheWordProcessorsPicturesSay)
{
    const QDate today = QDate::currentDate();
    ASSERT_TRUE(WordInsertDateTime("dd.MM.yyyy", false));
    // The body equals the date exactly: inserting as text adds no space or paragraph around it.
    EXPECT_EQ(Body(), today.toString("dd.MM.yyyy"));
    ASSERT_TRUE(WordSetSelectionText(""));
    ASSERT_TRUE(WordGoToStart());
    // The quoted part of the picture is copied as it stands, without its quotes. True asks for a
    // field, whose displayed text is part of the body string and so can be compared like plain
    // text.
    ASSERT_TRUE(WordInsertDateTime("yyyy-MM-dd 'г.'", true));
    const QString asField = Body();
    EXPECT_TRUE(asField.contains(today.toString("yyyy-MM-dd") + " г.")) << asField.toStdString();
    EXPECT_TRUE(WordInsertDateTime("HH:mm:ss", false));
}

TEST_F(MW042008Test, TablesAreAddedFilledAndGrow)
{
    int count = 0;
    ASSERT_TRUE(WordAddTable(2, 3, count));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(WordSetCellText(1, 2, 3, "last"));
    EXPECT_TRUE(WordSetCellText(1, 1, 1, "first"));
    EXPECT_TRUE(WordAddTableRow(1));
    EXPECT_EQ(TableAt(1)->getRows()->getCount(), 3);
    // The new row has to come last. Had it been put in above, "last" would have moved from row 2
    // to row 3.
    EXPECT_EQ(CellText(TableAt(1), 2, 3), "last");
    EXPECT_EQ(CellText(TableAt(1), 1, 1), "first");
    EXPECT_FALSE(WordSetCellText(2, 1, 1, "no such table"));
    // The table has three rows by now, so row 9 is refused instead of being created.
    EXPECT_FALSE(WordSetCellText(1, 9, 1, "no such row"));
    EXPECT_FALSE(WordAddTableRow(0));
    EXPECT_TRUE(WordShowTableGridlines(true));
}

TEST_F(MW042008Test, PageMetricsFollowTheMarginsSet)
{
    // The order is left, right, top, bottom, in points. UNO keeps lengths in whole hundredths of a
    // millimetre: 30 points are 1058.33 of them, kept as 1058, which reads back as about 29.99.
    // The tolerances in these tests leave room for such rounding.
    ASSERT_TRUE(WordSetMargins(30, 40, 50, 60));
    double width = 0, height = 0, usableWidth = 0, usableHeight = 0, left = 0, right = 0, top = 0, bottom = 0;
    ASSERT_TRUE(WordPageMetrics(width, height, usableWidth, usableHeight, left, right, top, bottom));
    EXPECT_NEAR(left, 30, 0.05);
    EXPECT_NEAR(right, 40, 0.05);
    EXPECT_NEAR(top, 50, 0.05);
    EXPECT_NEAR(bottom, 60, 0.05);
    EXPECT_GT(width, 500);
    // The usable size is the page less both margins: 30 + 40 = 70 across and 50 + 60 = 110 down.
    EXPECT_NEAR(usableWidth, width - 70, 0.1);
    EXPECT_NEAR(usableHeight, height - 110, 0.1);
    ASSERT_TRUE(WordSetLeftTopMargins(20, 25));
    ASSERT_TRUE(WordPageMetrics(width, height, usableWidth, usableHeight, left, right, top, bottom));
    EXPECT_NEAR(left, 20, 0.05);
    EXPECT_NEAR(top, 25, 0.05);
    // Setting only left and top must leave the other margins as they were, so right is still 40.
    EXPECT_NEAR(right, 40, 0.05);
}

TEST_F(MW042008Test, TextBoxGeometryAndTheShapesThatAreNoTextBox)
{
    QString name;
    ASSERT_TRUE(WordAddTextBox(name, 10, 10, 100, 80));
    EXPECT_FALSE(name.isEmpty());
    double left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(WordGetShapeGeometry(name, left, top, width, height));
    EXPECT_NEAR(left, 10, 0.05);
    EXPECT_NEAR(top, 10, 0.05);
    EXPECT_NEAR(width, 100, 0.05);
    EXPECT_NEAR(height, 80, 0.05);
    // Three calls move the box in turn, left going from 20 to 25 to 15, and only the first gives a
    // size. The final reading therefore shows the last position together with the first size.
    ASSERT_TRUE(WordSetShapeGeometry(1, 20, 30, 120, 90));
    ASSERT_TRUE(WordSetShapePosition(1, 25, 35));
    ASSERT_TRUE(WordPlaceShape(1, 15, 16, -1, -1));
    ASSERT_TRUE(WordGetShapeGeometry(1, left, top, width, height));
    EXPECT_NEAR(left, 15, 0.05);
    EXPECT_NEAR(top, 16, 0.05);
    EXPECT_NEAR(width, 120, 0.05) << "a negative width keeps the size";
    EXPECT_NEAR(height, 90, 0.05);

    // Both directions have to be measured from the area inside the page margins, so each relation
    // is checked on its own.
    EXPECT_TRUE(WordAnchorToMargins(1));
    EXPECT_EQ(Props(ShapeAt(1))->getPropertyValue("HoriOrientRelation").get<sal_Int16>(),
              text::RelOrientation::PAGE_PRINT_AREA);
    EXPECT_EQ(Props(ShapeAt(1))->getPropertyValue("VertOrientRelation").get<sal_Int16>(),
              text::RelOrientation::PAGE_PRINT_AREA);

    // A picture is a shape, but no text box: the family leaves it alone.
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(Path("picture.png")));
    ASSERT_TRUE(WordGoToStart());
    ASSERT_TRUE(WordInsertPicture(Path("picture.png")));
    EXPECT_FALSE(WordInsertPicture(Path("missing.png")));
    // The order of the two shapes on the draw page is not assumed. A plain UNO_QUERY gives an
    // empty reference for a shape that is no text frame, so if shape 1 is the text box, the
    // picture is shape 2.
    const int pictureIndex = uno::Reference<text::XTextFrame>(ShapeAt(1), uno::UNO_QUERY).is() ? 2 : 1;
    // The value -7 is a mark: a getter that fails must leave its outputs alone, and zeros could
    // not show that.
    left = top = width = height = -7;
    EXPECT_FALSE(WordGetShapeGeometry(pictureIndex, left, top, width, height));
    EXPECT_EQ(left, -7);
    EXPECT_EQ(height, -7);
    QString text = "untouched";
    EXPECT_FALSE(WordTextBoxText(pictureIndex, text));
    EXPECT_EQ(text, "untouched");
    EXPECT_FALSE(WordSetFillColor(pictureIndex, 0xFF));
    EXPECT_FALSE(WordAnchorToMargins(pictureIndex));
    // So does a shape that is not there.
    EXPECT_FALSE(WordGetShapeGeometry(9, left, top, width, height));
    EXPECT_FALSE(WordGetShapeGeometry("no such shape", left, top, width, height));
    EXPECT_TRUE(WordPlaceShape(pictureIndex, 5, 5, -1, -1)) << "placing needs no text box";
}

TEST_F(MW042008Test, ATextBoxWithItsTableComesBackFromBothFileFormats)
{
    QString name;
    ASSERT_TRUE(WordAddTextBox(name, 10, 10, 100, 80));
    int count = 0;
    ASSERT_TRUE(WordAddTableInTextBox(name, 5, 5, count));
    EXPECT_EQ(count, 1);
    // The count returned for the new table also serves as its number in WordSetCellText.
    EXPECT_TRUE(WordSetCellText(count, 5, 5, "<Цена>"));
    EXPECT_TRUE(WordClearTableBorders(name, 1));
    // The box holds a single table, so number 2 has to be refused.
    EXPECT_FALSE(WordClearTableBorders(name, 2));
    const table::TableBorder2 borders = Props(TableAt(1))->getPropertyValue("TableBorder2").get<table::TableBorder2>();
    // A width of 0 means no line is drawn. The top line stands for the outer border, and the
    // horizontal one for the lines between the rows.
    EXPECT_EQ(borders.TopLine.LineWidth, 0u);
    EXPECT_EQ(borders.HorizontalLine.LineWidth, 0u);
    bool inside = false;
    ASSERT_TRUE(WordSelectShape(1));
    EXPECT_TRUE(WordSelectionInShape(inside));
    EXPECT_TRUE(inside);
    ASSERT_TRUE(WordSaveAs(Path("box.docx")));
    // The same document is written in both formats, so the loop below can expect equal results
    // from the two files.
    ASSERT_TRUE(WordSaveAs(Path("box.doc")));
    ASSERT_TRUE(WordCloseActiveDocument(false));

    for (const char *file : { "box.doc", "box.docx" }) {
        ASSERT_TRUE(WordOpenDocument(Path(file))) << file;
        double left = 0, top = 0, width = 0, height = 0;
        ASSERT_TRUE(WordGetShapeGeometry(1, left, top, width, height)) << file;
        // The tolerance is wider than for a box just created, since the values have also been
        // through a file format.
        EXPECT_NEAR(left, 10, 0.1) << file;
        EXPECT_NEAR(top, 10, 0.1) << file;
        EXPECT_NEAR(width, 100, 0.1) << file;
        EXPECT_NEAR(height, 80, 0.1) << file;
        const uno::Reference<text::XTextTable> table = TableAt(1);
        EXPECT_EQ(table->getRows()->getCount(), 5) << file;
        EXPECT_EQ(table->getColumns()->getCount(), 5) << file;
        EXPECT_EQ(CellText(table, 5, 5), "<Цена>") << file;
        QString text;
        // The text of a box includes the text of the tables in it, so the marker in the cell is
        // found this way too.
        EXPECT_TRUE(WordTextBoxText(1, text)) << file;
        EXPECT_TRUE(text.contains("<Цена>")) << file;
        ASSERT_TRUE(WordGoToStart());
        // The variable still holds true from the selection check before the save, so it is cleared
        // before the negative check.
        inside = false;
        EXPECT_FALSE(WordSelectionInShape(inside)) << file << ": the cursor is in the body";
        EXPECT_FALSE(inside);
        ASSERT_TRUE(WordCloseActiveDocument(false));
    }
}

TEST_F(MW042008Test, FillAndLineOfATextBox)
{
    QString name;
    ASSERT_TRUE(WordAddTextBox(name, 10, 10, 100, 80));
    const uno::Reference<beans::XPropertySet> box = Props(ShapeAt(1));
    ASSERT_TRUE(WordSetFillColor(1, 0x3020FF)); // red FF, green 20, blue 30
    // The Word functions keep red in the lowest byte, UNO in the highest, so 0x3020FF has to
    // arrive as 0xFF2030.
    EXPECT_EQ(box->getPropertyValue("FillColor").get<sal_Int32>(), 0xFF2030);
    int type = 0;
    ASSERT_TRUE(WordGetTextureType(1, type));
    // A plain fill answers -2, a preset texture 1 and a tiled picture file 2, as the steps below
    // show.
    EXPECT_EQ(type, -2);
    ASSERT_TRUE(WordSetPresetTexture(1, 24));
    ASSERT_TRUE(WordGetTextureType(1, type));
    EXPECT_EQ(type, 1);
    // Number 24 was accepted just above, so this checks that the range of presets ends there.
    EXPECT_FALSE(WordSetPresetTexture(1, 25));
    QImage tile(16, 16, QImage::Format_RGB32);
    tile.fill(Qt::darkGreen);
    ASSERT_TRUE(tile.save(Path("tile.png")));
    ASSERT_TRUE(WordSetUserTexture(1, Path("tile.png")));
    ASSERT_TRUE(WordGetTextureType(1, type));
    EXPECT_EQ(type, 2);
    ASSERT_TRUE(WordSetUserPicture(1, Path("tile.png")));
    ASSERT_TRUE(WordGetTextureType(1, type));
    EXPECT_EQ(type, -2) << "a stretched picture is no texture";
    EXPECT_FALSE(WordSetUserTexture(1, Path("missing.png")));

    bool visible = false;
    ASSERT_TRUE(WordGetLineVisible(1, visible));
    EXPECT_TRUE(visible);
    double weight = 0;
    ASSERT_TRUE(WordGetLineWeight(1, weight));
    // A new text box has a visible line of 0.75 points before anything is set.
    EXPECT_NEAR(weight, 0.75, 0.03);
    ASSERT_TRUE(WordSetLineWeight(1, 2.25));
    ASSERT_TRUE(WordGetLineWeight(1, weight));
    EXPECT_NEAR(weight, 2.25, 0.03);
    ASSERT_TRUE(WordSetLineVisible(1, false));
    ASSERT_TRUE(WordGetLineVisible(1, visible));
    EXPECT_FALSE(visible);
    // Giving a hidden line a colour also shows it again, which is why the line was hidden first.
    ASSERT_TRUE(WordSetLineColor(1, 0xFF0000)); // blue
    ASSERT_TRUE(WordGetLineVisible(1, visible));
    EXPECT_TRUE(visible);
    int dash = 0;
    // The first pair settles the element type for the braced values after it. Each style has to
    // read back as the number that was set; the test with a drawing shape goes through 1 to 8.
    for (const auto &[set, got] : { std::pair { 1, 1 }, { 4, 4 }, { 5, 5 }, { 6, 6 }, { 2, 2 } }) {
        ASSERT_TRUE(WordSetLineDashStyle(1, set)) << set;
        ASSERT_TRUE(WordGetLineDashStyle(1, dash)) << set;
        EXPECT_EQ(dash, got) << set;
    }
    EXPECT_FALSE(WordSetLineDashStyle(1, 9));
    int none = 0;
    // These five calls answer false for a text box even though the shape exists and the arguments
    // are ordinary ones.
    EXPECT_FALSE(WordSetLineStyle(1, 1));
    EXPECT_FALSE(WordGetLineStyle(1, none));
    EXPECT_FALSE(WordSetLinePattern(1, 1));
    EXPECT_FALSE(WordGetLinePattern(1, none));
    EXPECT_FALSE(WordSetLineBackColor(1, 0));
}

TEST_F(MW042008Test, TheLineOfAShapeHoldingATextBoxKeepsItsTransparencyInRange)
{
    // A text box as a .docx file brings it: a drawing shape holding the text box.
    QString name;
    ASSERT_TRUE(WordAddTextBox(name, 10, 10, 100, 80));
    ASSERT_TRUE(WordSaveAs(Path("box.docx")));
    ASSERT_TRUE(WordCloseActiveDocument(false));
    ASSERT_TRUE(WordOpenDocument(Path("box.docx")));
    // Without this the test could repeat the text frame case unnoticed: the reopened shape has to
    // be something other than a text frame.
    ASSERT_FALSE(uno::Reference<text::XTextFrame>(ShapeAt(1), uno::UNO_QUERY).is());
    const uno::Reference<beans::XPropertySet> shape = Props(ShapeAt(1));
    double value = -1;
    // Values outside 0 to 1 are brought to the nearest end, so 1.5 reads back as 1.0 and -0.2 as
    // 0.0. The pair with 0.25 has to stay last, because the property checked after the loop holds
    // it as 25 percent.
    for (const auto &[set, got] : { std::pair { 1.5, 1.0 }, { -0.2, 0.0 }, { 0.25, 0.25 } }) {
        ASSERT_TRUE(WordSetLineTransparency(1, set)) << set;
        ASSERT_TRUE(WordGetLineTransparency(1, value)) << set;
        EXPECT_DOUBLE_EQ(value, got) << set;
    }
    EXPECT_EQ(shape->getPropertyValue("LineTransparence").get<sal_Int16>(), 25);
    int dash = 0;
    for (int style = 1; style <= 8; ++style) {
        ASSERT_TRUE(WordSetLineDashStyle(1, style)) << style;
        ASSERT_TRUE(WordGetLineDashStyle(1, dash)) << style;
        EXPECT_EQ(dash, style);
    }
    ASSERT_TRUE(WordSetLineWeight(1, 3));
    double weight = 0;
    ASSERT_TRUE(WordGetLineWeight(1, weight));
    EXPECT_NEAR(weight, 3, 0.03);
    ASSERT_TRUE(WordSetFillColor(1, 0x00FF00));
    // Green is the middle byte in both colour orders, so this value is the same on both sides.
    EXPECT_EQ(shape->getPropertyValue("FillColor").get<sal_Int32>(), 0x00FF00);
    double left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(WordSetShapeGeometry(1, 12, 14, 90, 70));
    ASSERT_TRUE(WordGetShapeGeometry(1, left, top, width, height));
    EXPECT_NEAR(left, 12, 0.05);
    EXPECT_NEAR(width, 90, 0.05);
}

TEST_F(MW042008Test, WindowsShowOnlyWhenAsked)
{
    const uno::Reference<frame::XModel> model(WordActiveDocumentObject(), uno::UNO_QUERY_THROW);
    // This stays the window of the first document, even after a second one becomes active.
    const uno::Reference<awt::XWindow2> window(model->getCurrentController()->getFrame()->getContainerWindow(),
                                               uno::UNO_QUERY_THROW);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(WordActivate()) << "nothing is shown yet";
    ASSERT_TRUE(WordSetVisible(true));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(WordActivate());
    EXPECT_TRUE(WordMaximize());
    ASSERT_TRUE(WordAddDocument());
    const uno::Reference<frame::XModel> second(WordActiveDocumentObject(), uno::UNO_QUERY_THROW);
    // A document added while the office is visible has to be shown without being asked for.
    EXPECT_TRUE(uno::Reference<awt::XWindow2>(second->getCurrentController()->getFrame()->getContainerWindow(),
                                              uno::UNO_QUERY_THROW)
                    ->isVisible());
    // Hiding covers every open document: the window checked next belongs to the first one, which
    // is no longer active. It also leaves the office shared by the tests hidden again.
    ASSERT_TRUE(WordSetVisible(false));
    EXPECT_FALSE(window->isVisible());
}

TEST(MW042008Lifecycle, NothingAnswersBeforeStartOrAfterQuitAndNoOfficeIsLeft)
{
    // The answer is not checked, because an office may or may not be running, depending on the
    // tests run before.
    WordQuit();
    QString text = "untouched", name = "x";
    double left = -1, top = -1, width = -1, height = -1;
    int count = -1;
    bool inside = false;
    EXPECT_FALSE(WordAddDocument());
    EXPECT_FALSE(WordInsertText("x", true));
    EXPECT_FALSE(WordSaveAs(TestHomePath("x.docx")));
    EXPECT_FALSE(WordOpenDocument(TestHomePath("x.docx")));
    EXPECT_FALSE(WordCloseDocument());
    EXPECT_FALSE(WordGoToStart());
    EXPECT_FALSE(WordFind("x"));
    EXPECT_FALSE(WordAddTable(1, 1, count));
    // The outputs hold marks such as -1 and "untouched" so that a failed call that writes to them
    // is noticed.
    EXPECT_EQ(count, -1);
    EXPECT_FALSE(WordSetVisible(true));
    EXPECT_TRUE(WordActiveDocumentName().isEmpty());
    EXPECT_FALSE(WordActiveDocumentSaved());
    EXPECT_FALSE(WordAddTextBox(name, 1, 1, 1, 1));
    EXPECT_FALSE(WordTextBoxText(1, text));
    EXPECT_EQ(text, "untouched");
    EXPECT_FALSE(WordGetShapeGeometry(1, left, top, width, height));
    EXPECT_FALSE(WordSelectionInShape(inside));
    EXPECT_FALSE(WordShowFontDialog());
    QString error;
    EXPECT_FALSE(WordShowPageSetupDialog(error));
    // This call does write its output on failure: the caller gets a message to show.
    EXPECT_FALSE(error.isEmpty());
    // Page metrics differ from the other getters: on failure all eight values become 0, so they
    // start from 1 to make the change visible.
    double page[8] = { 1, 1, 1, 1, 1, 1, 1, 1 };
    EXPECT_FALSE(WordPageMetrics(page[0], page[1], page[2], page[3], page[4], page[5], page[6], page[7]));
    for (double value : page)
        EXPECT_EQ(value, 0);

    // Starting again after a quit has to work within the same process.
    ASSERT_TRUE(WordStart());
    EXPECT_TRUE(WordStarted());
    ASSERT_TRUE(WordAddDocument());
    ASSERT_TRUE(WordInsertText("changed, never saved", true));
    // The changed, unsaved document must neither hold up the quit nor leave a process behind.
    EXPECT_TRUE(WordQuit());
    EXPECT_TRUE(ProcessesNaming(OfficeRoot()).isEmpty());
    EXPECT_FALSE(WordInsertText("x", true));
    // Nothing is running any more, so a second quit answers false.
    EXPECT_FALSE(WordQuit());
}

TEST(MW042008Lifecycle, WithoutAnOfficeWordStartFails)
{
    // WordStart answers true while an office is running, so that one has to go before a failing
    // start can be tested.
    WordQuit();
    SetOfficeProgram(TestHomePath("no-office/soffice.bin"));
    EXPECT_FALSE(WordStart());
    EXPECT_FALSE(WordStarted());
    EXPECT_FALSE(WordAddDocument());
    // The program path outlives this test, so the made-up one is taken back before other tests
    // start an office.
    SetOfficeProgram(QString());
}

} // namespace
