// The check and the adding of word-processor templates through the real Docbridge.so
// and our office.
#include "plugins/office/ImpCNNMSWord.h"
#include "plugins/office/MW042008.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "platform/PathTools.h"
#include "platform/office/DocxDocument.h"
#include "platform/office/OfficeConvert.h"
#include "platform/office/OfficeSession.h"
#include "platform/office/UnoValues.h"
#include "tests/office/OfficePluginDriver.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/OoxmlFixtures.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestHome.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextFrame.hpp>

#include <gtest/gtest.h>

using namespace com::sun::star;

namespace {

// The names a marker may hold, one to a line and parted by CRLF. <Вес> and <Сорт> are absent,
// which makes them the bad markers of these tests.
const QString Fields = QStringLiteral("Товар\r\nЦена\r\nСтрана\r\n");
const QString MatchBox = QStringLiteral("Внимание!: Поля шаблона ценника соответствуют полям таблицы!");

QString Escaped(QString text)
{
    // The text is passed by value, so the caller's string stays as it was. The ampersand is
    // replaced first, or the escapes made for the brackets would be escaped again.
    return text.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
}

QString Paragraph(const QStringList &runs)
{
    // Every second run is bold, so neighbouring runs differ in format and stay separate. { "<Ц",
    // "ен", "а>" } becomes a plain, a bold and a plain run that read <Цена> only when joined.
    QString xml = "<w:p>";
    for (qsizetype i = 0; i < runs.size(); ++i)
        xml += QString(i % 2 ? "<w:r><w:rPr><w:b/></w:rPr>" : "<w:r>") + "<w:t xml:space=\"preserve\">" +
            Escaped(runs[i]) + "</w:t></w:r>";
    return xml + "</w:p>";
}

QString Cell(const QString &text)
{
    // Widths are in twentieths of a point: 1400 is 70 points, and two such cells fill the 2800 of
    // the table. A cell must hold at least one paragraph, hence the wrapping.
    return "<w:tc><w:tcPr><w:tcW w:w=\"1400\" w:type=\"dxa\"/></w:tcPr>" + Paragraph({ text }) + "</w:tc>";
}

// A body paragraph, then the label: a text box holding a table of two cells and a
// paragraph whose marker is split over three runs.
bool WriteTemplate(const QString &path, const QString &body, const QString &first, const QString &second,
                   const QStringList &split)
{
    const QString table = "<w:tbl><w:tblPr><w:tblW w:w=\"2800\" w:type=\"dxa\"/></w:tblPr><w:tblGrid>"
                          "<w:gridCol w:w=\"1400\"/><w:gridCol w:w=\"1400\"/></w:tblGrid><w:tr>" +
        Cell(first) + Cell(second) + "</w:tr></w:tbl>";
    OoxmlFixture::TDocx document;
    // The text box is ready markup, so its paragraph is written out by hand; Paragraph would
    // escape the tags and turn them into text.
    document.Body = Paragraph({ body }) + "<w:p>" +
        OoxmlFixture::TextBoxRun("Ценник", 1, 10, 10, 160, 90, table + Paragraph(split)) + "</w:p>";
    return OoxmlFixture::WriteDocx(path, document);
}

// The same template as the template editor makes one in our office (a text frame), in
// the format of path's extension.
void WriteOfficeTemplate(const QString &path)
{
    // The steps build on one another: the office, then a document, then a box in it, then a table
    // in the box. ASSERT_TRUE leaves the function at the first that fails, which it can do only in
    // a function returning void.
    ASSERT_TRUE(WordStart());
    ASSERT_TRUE(WordAddDocument());
    ASSERT_TRUE(WordInsertText("Тело <Вес>", true));
    QString name;
    // The name is an output: the call fills it in, and the table is then placed by it. The table
    // number used for the cells below comes back the same way.
    ASSERT_TRUE(WordAddTextBox(name, 10, 10, 160, 90));
    int table = 0;
    ASSERT_TRUE(WordAddTableInTextBox(name, 1, 2, table));
    ASSERT_TRUE(WordSetCellText(table, 1, 1, "<Товар>"));
    ASSERT_TRUE(WordSetCellText(table, 1, 2, "<Вес>"));
    // The box just added is the first object on the page. UNO_QUERY_THROW raises an exception if
    // it is not a text frame, instead of giving an empty reference.
    const uno::Reference<container::XIndexAccess> page(TOfficeSession::DrawPage(WordActiveDocumentObject()),
                                                       uno::UNO_QUERY_THROW);
    const uno::Reference<text::XText> label =
        uno::Reference<text::XTextFrame>(page->getByIndex(0), uno::UNO_QUERY_THROW)->getText();
    // The cursor stands at the end of the frame's text, so the split marker lands after the table.
    const uno::Reference<text::XTextCursor> cursor = label->createTextCursorByRange(label->getEnd());
    const uno::Reference<beans::XPropertySet> format(cursor, uno::UNO_QUERY_THROW);
    // 100 is normal weight and 150 bold. The weight is set before each insertion, so "<Ц", "ен"
    // and "а>" become three differently formatted portions of one marker, as in the .docx fixture.
    for (const auto &[part, weight] : { std::pair { "<Ц", 100.f }, std::pair { "ен", 150.f }, std::pair { "а>", 100.f } }) {
        format->setPropertyValue("CharWeight", uno::Any(weight));
        label->insertString(uno::Reference<text::XTextRange>(cursor, uno::UNO_QUERY_THROW), ToUno(QString::fromUtf8(part)),
                            false);
    }
    // The file is saved, its document closed and this office ended before the plugin opens the
    // same path.
    ASSERT_TRUE(WordSaveAs(path));
    WordCloseActiveDocument(false);
    WordQuit();
}

// The label's text and the body's, read from the file (a .doc through a conversion).
std::pair<QString, QString> Texts(const QString &path)
{
    QString docx = path;
    if (HasExtension(path, "doc")) {
        docx = TestHomePath("readback.docx");
        // Both rounds read back through one name, so the earlier copy is removed; otherwise a
        // failed conversion could be hidden by it.
        QFile::remove(docx);
        TOfficeConvert office(OfficeProfilesRoot());
        EXPECT_TRUE(office.Convert(path, docx)) << office.LastError().toStdString();
    }
    TDocxDocument document;
    EXPECT_TRUE(document.Open(docx));
    // The label is the first shape. A document without shapes gives an empty label text and still
    // its body.
    return { document.ShapeCount() ? document.ShapeText(0) : QString(), document.BodyText() };
}

class ImpCNNMSWordTest : public TOfficePluginTest
{
protected:
    ImpCNNMSWordTest()
        : TOfficePluginTest("Docbridge.so")
    {
    }

    // Returns the command's code alone. It is 1 for a matching, a mended and a missing template
    // alike, so the tests also look at the boxes and dialogs.
    int32_t Check(const QString &file)
    {
        return Plugin.Command("CheckLabelTemplateMSWordFileLast", { { "fileName", file }, { "fields", Fields } }).Code;
    }
};

// Replaces the first bad marker with the caption, and saves.
void ReplaceAndSave(QDialog *dialog, const QString &caption, QStringList &listed)
{
    // The markers are appended, so the caller passes an empty list; value(0) below is then the
    // first bad marker of this dialog.
    listed += ListItems(Child<QListWidget>(dialog, "fieldsh"));
    auto *captions = Child<QComboBox>(dialog, "fieldst");
    captions->setCurrentIndex(captions->findText(caption));
    // Saving is not offered until there is a change to save.
    EXPECT_FALSE(Child<QPushButton>(dialog, "BitBSave")->isEnabled());
    // No row is chosen here: the dialog starts on the first bad marker.
    Child<QPushButton>(dialog, "BitBZamenit")->click();
    // The old marker and its new caption stand at the same row of two lists, the caption without
    // brackets.
    EXPECT_EQ(Child<QListWidget>(dialog, "fieldsnh")->item(0)->text(), listed.value(0));
    EXPECT_EQ(Child<QListWidget>(dialog, "fieldsnt")->item(0)->text(), caption);
    Child<QPushButton>(dialog, "BitBSave")->click();
}

} // namespace

TEST_F(ImpCNNMSWordTest, OnlyTheBadMarkerIsListedAndItsFirstOccurrenceInTheLabelIsReplaced)
{
    // The spaces and quotes in the name must come through unchanged to the opened file and to the
    // dialog's title.
    const QString docx = Folder + "/Ценник с \"кавычками\".docx";
    // <Вес> stands both in the body and in the label's second cell. Only the label's copy may be
    // listed and replaced, and the split <Цена> must be recognised as a known field.
    ASSERT_TRUE(WriteTemplate(docx, "Тело <Вес>", "<Товар>", "<Вес>", { "<Ц", "ен", "а>" }));
    const QString doc = Folder + "/Ценник.doc";
    // The .doc is built in the office rather than converted from the .docx, so the label is a real
    // text frame there, and both kinds of label are covered.
    WriteOfficeTemplate(doc);

    for (const QString &file : { docx, doc }) {
        QStringList listed;
        TModalScript script;
        script.Dialogs["ImpCNNMSWord_"] = [&](QDialog *dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Настройка полей шаблона ценника - " + file);
            ReplaceAndSave(dialog, "Страна", listed);
        };
        EXPECT_EQ(Check(file), 1) << file.toStdString();
        EXPECT_EQ(script.DialogsSeen, QStringList({ "ImpCNNMSWord_" })) << file.toStdString();
        EXPECT_EQ(listed, QStringList({ "<Вес>" })) << file.toStdString();
        EXPECT_TRUE(script.Boxes.isEmpty()) << script.BoxTexts().join('\n').toStdString();

        // The label must have changed and the body not: <Вес> is gone from the one and still
        // stands in the other. <Цена> shows that the marker split over three portions survived the
        // save.
        const auto [label, body] = Texts(file);
        EXPECT_TRUE(label.contains("<Страна>")) << label.toStdString();
        EXPECT_TRUE(label.contains("<Товар>")) << label.toStdString();
        EXPECT_TRUE(label.contains("<Цена>")) << label.toStdString();
        EXPECT_FALSE(label.contains("<Вес>")) << label.toStdString();
        EXPECT_TRUE(body.contains("Тело <Вес>")) << body.toStdString();

        // Checked again, the saved template matches.
        TModalScript again;
        EXPECT_EQ(Check(file), 1);
        EXPECT_EQ(again.BoxTexts(), QStringList({ MatchBox })) << file.toStdString();
        EXPECT_TRUE(again.DialogsSeen.isEmpty());
    }
}

TEST_F(ImpCNNMSWordTest, MatchingMarkersOrNoLabelGiveTheMatchBoxAndAMissingTemplateIsTold)
{
    const QString cased = Folder + "/cased.docx";
    // The body's <Вес> lies outside the label and does not count. The label's markers differ from
    // the fields in letter case only, the last one being <цЕНа> once its runs are joined.
    ASSERT_TRUE(WriteTemplate(cased, "<Вес>", "<товар>", "<СТРАНА>", { "<ц", "ЕН", "а>" }));
    const QString noLabel = Folder + "/nolabel.docx";
    OoxmlFixture::TDocx plain;
    // Without a text box there is no label, so these two unknown markers are not looked at and the
    // template passes as matching.
    plain.Body = Paragraph({ "<Вес> <Сорт>" });
    ASSERT_TRUE(OoxmlFixture::WriteDocx(noLabel, plain));
    const QString missing = Folder + "/missing.docx";
    const std::pair<QString, QString> cases[] = {
        { cased, MatchBox },
        { noLabel, MatchBox },
        { missing, "Внимание!: Не удалось открыть шаблон ценника: " + missing },
    };
    for (const auto &[file, box] : cases) {
        TModalScript script;
        // The code is 1 in all three cases, so only the box tells a missing template from a
        // matching one.
        EXPECT_EQ(Check(file), 1) << file.toStdString();
        EXPECT_EQ(script.BoxTexts(), QStringList({ box })) << file.toStdString();
        EXPECT_TRUE(script.DialogsSeen.isEmpty()) << file.toStdString();
    }
}

TEST_F(ImpCNNMSWordTest, CloseLeavesTheTemplateAsItWas)
{
    const QString docx = Folder + "/t.docx";
    // Two bad markers, one in the table and one in the paragraph below it, come out in that order.
    ASSERT_TRUE(WriteTemplate(docx, "", "<Товар>", "<Вес>", { "<Сорт>" }));
    QFile file(docx);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // The file is closed so that the command can work on it, and so that the same object can be
    // opened again afterwards.
    file.close();
    TModalScript script;
    QStringList listed;
    script.Dialogs["ImpCNNMSWord_"] = [&](QDialog *dialog) {
        listed = ListItems(Child<QListWidget>(dialog, "fieldsh"));
        // A marker is deleted before closing, so the test proves that a pending change is dropped
        // and not merely that nothing was done.
        Child<QToolButton>(dialog, "SB_del")->click();
        Child<QPushButton>(dialog, "BitBClose")->click();
    };
    // The field names come from the host here instead of a text argument, so they must be set
    // before the command runs.
    TRecordingHost::Reset({ "Товар", "Цена" });
    EXPECT_EQ(Plugin.Command("CheckLabelTemplateMSWordLast",
                             { { "fileName", docx }, { "MassProc", RecordingHostAddress() } }).Code,
              1);
    EXPECT_EQ(listed, QStringList({ "<Вес>", "<Сорт>" }));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(ImpCNNMSWordTest, WithoutTheOfficeProgramTheInstallBoxIsShownAndTheCommandAnswers0)
{
    const QString docx = Folder + "/t.docx";
    ASSERT_TRUE(WriteTemplate(docx, "", "<Товар>", "<Вес>", { "<Цена>" }));
    // Points the office start at a program that does not exist.
    qputenv("ORNAVIK_OFFICE_PROGRAM", QFile::encodeName(Folder + "/no-such-office"));
    TModalScript script;
    const int32_t answer = Check(docx);
    // Cleared right after the command and before the expectations, because the setting would
    // otherwise reach the tests that follow in this process.
    qunsetenv("ORNAVIK_OFFICE_PROGRAM");
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(script.BoxTexts(), QStringList({ "Внимание!: Для работы программы установите MS Word версии не раньше 97." }));
    EXPECT_TRUE(script.DialogsSeen.isEmpty());
}

TEST_F(ImpCNNMSWordTest, AnAddedTemplateIsCheckedAndMendedWhenTheUserSaysYes)
{
    const QString waiting = Folder + "/NEWCNN", templates = Folder + "/CNN";
    QDir().mkpath(waiting);
    QDir().mkpath(templates);
    // <Вс> is the one marker that names no field; <Товар> and <Цена> are both known to the host
    // set up below.
    ASSERT_TRUE(WriteTemplate(waiting + "/Новый.docx", "", "<Товар>", "<Вс>", { "<Цена>" }));
    ASSERT_TRUE(WriteTemplate(waiting + "/Другой.doc", "", "<Товар>", "<Цена>", { "<Цена>" })); // not a real .doc
    TModalScript script;
    // Taken in order, one for each question box. A No to the first would leave the check dialog
    // unopened.
    script.Answers = { IdYes, IdYes }; // check it, edit it
    QStringList listed, checked;
    script.Dialogs["ImpCenMSWord_"] = [&](QDialog *dialog) {
        auto *names = Child<QListWidget>(dialog, "CBNewCNN");
        listed = ListItems(names);
        // Row 1 is Новый.docx, and the title follows the chosen row. Once added, the name leaves
        // the list and one remains.
        names->setCurrentRow(1);
        EXPECT_EQ(dialog->windowTitle(), "Добавляем шаблон ценника - Новый.docx");
        Child<QPushButton>(dialog, "BitBAdd")->click();
        EXPECT_EQ(names->count(), 1);
        Child<QPushButton>(dialog, "BitBClose")->click();
    };
    // Runs when the first Yes starts the check: <Вс> becomes <Цена> in the added copy.
    script.Dialogs["ImpCNNMSWord_"] = [&](QDialog *dialog) { ReplaceAndSave(dialog, "Цена", checked); };
    TRecordingHost::Reset({ "Товар", "Цена" });
    EXPECT_EQ(Plugin.Command("ImportLabelTemplateMSWordLast", { { "directorynew", waiting },
                                                                 { "directory", templates },
                                                                 { "MassProc", RecordingHostAddress() } }).Code,
              1);
    EXPECT_EQ(listed, QStringList({ "Другой.doc", "Новый.docx" }));
    EXPECT_EQ(checked, QStringList({ "<Вс>" }));
    // Yes to editing opens the editor on the added template.
    EXPECT_EQ(script.DialogsSeen, QStringList({ "ImpCenMSWord_", "ImpCNNMSWord_", "CrNextMSWord_" }));
    EXPECT_EQ(script.BoxTexts(), QStringList({ "Внимание!: Проверить соответствие полей ценника и таблицы?",
                                               "Внимание!: Редактировать этот шаблон ценника?" }));
    EXPECT_EQ(QDir(templates).entryList(QDir::Files), QStringList({ "Новый.docx" }));
    // Adding moves the file: it is gone from the waiting folder, and the one that was not chosen
    // stays.
    EXPECT_EQ(QDir(waiting).entryList(QDir::Files), QStringList({ "Другой.doc" }));
    const auto [label, body] = Texts(templates + "/Новый.docx");
    // One <Цена> was in the paragraph from the start and the other replaced <Вс> in the second
    // cell, which makes two.
    EXPECT_EQ(label.count("<Цена>"), 2) << label.toStdString();

    // Without either folder the current one would stand in for it: nothing is offered.
    for (const auto &[from, to] : { std::pair { QString(), templates }, std::pair { waiting, QString() } }) {
        // One folder is empty in each round, first the source and then the target. The answer is
        // 0, against 1 above.
        TModalScript none;
        EXPECT_EQ(Plugin.Command("ImportLabelTemplateMSWordLast", { { "directorynew", from },
                                                                     { "directory", to },
                                                                     { "MassProc", RecordingHostAddress() } }).Code,
                  0);
        EXPECT_TRUE(none.DialogsSeen.isEmpty());
    }
}
