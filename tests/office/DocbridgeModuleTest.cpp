// The real Docbridge.so, called as the main library calls it: its windows and message
// boxes are its own, so the test watches them come up and answers them as a user would.
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvOldTune.h"
#include "platform/Cp1251Codec.h"
#include "tests/office/ShownTagDocuments.h"
#include "tests/office/TagDocuments.h"
#include "tests/support/DesktopOpenings.h"
#include "tests/support/PluginModule.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestHome.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// A text table as the main library sends it: field names, captions, rows.
QString TableText()
{
    // The first field of a row says how many tags it makes. The prints below come to three tags,
    // with Чай second and Сок third: two for the 2, none for the empty field of Кофе, one for the
    // plus.
    return "NAME\tFIELD1\tFIELD2\tFIELD3\r\nNAME\tТовар\tЦена\tEAN13\r\n"
           "2\tЧай\t10,00\t4600000000017\r\n\tКофе\t20,00\t\r\n+\tСок\t30,00\t4600000000024\r\n";
}

// What a print through the output dialog came to.
struct TDialogPrint
{
    TPluginAnswer Answer;
    // Texts of the message boxes that came up and were answered, in the form "title: text". Empty
    // when the print went through without a question.
    QStringList Boxes;
    // What the module asked the desktop to open, caught before a real program could start.
    QList<QUrl> Opened;
    QString Output;
};

class DocbridgeModuleTest : public testing::Test
{
protected:
    // A failed assertion here keeps the test body from running, so no test calls into a module
    // whose entry point was not found.
    void SetUp() override
    {
        ClearTestDataFolders();
        ASSERT_NE(FModule.InputOutputStr, nullptr);
        FModule.SyncApp(0);
    }

    // Sends the same table each time. The default command prints that table; the clipboard
    // command, passed by name, takes its rows from the clipboard.
    TPluginAnswer Print(const QString &templateFile, const QString &output,
                        const char *command = "PrintPriceLabelsIzTxtMSWordMemLast")
    {
        return FModule.Print(command, TableText(), output, templateFile);
    }

    // A print from memory with a template in the template folder, the output dialog
    // closing itself after a second with the remembered choice.
    TDialogPrint PrintWithChoice(int choice);

    TPluginModule FModule { "Docbridge.so" };
};

TDialogPrint DocbridgeModuleTest::PrintWithChoice(int choice)
{
    // The settings have to be written before the print, since the dialog takes its pause and its
    // remembered choice from them. Choice 0 opens the document, choice 1 sends it to the printer.
    WriteSettingInt(TxtPrintDialogPause(), 1);
    WriteSettingInt(TxtPrinterOutput(), choice);
    const QString templateFile = TemplateFolder() + "/Ценник.docx";
    EXPECT_TRUE(WriteTagTemplate(templateFile));
    TDialogPrint print;
    print.Output = TagDocumentFile(".docx");
    // Has to exist before the print begins, so that an opening during the call is caught.
    TOpenedDocuments desktop;
    // The module runs its windows inside the call, so the print goes in as a function and the
    // boxes are answered while it is still under way.
    print.Boxes = AnsweringBoxes([&] { print.Answer = Print(templateFile, print.Output); });
    print.Opened = desktop.Opened;
    return print;
}

TEST_F(DocbridgeModuleTest, AMemoryPrintLandsAtTheTagDocumentAndOpensThere)
{
    const TDialogPrint print = PrintWithChoice(0);
    EXPECT_TRUE(print.Boxes.isEmpty()) << print.Boxes.join("; ").toStdString();
    EXPECT_EQ(print.Answer.Code, 1);
    // A print tells its success by the code alone; a text answer is for commands that ask for
    // something.
    EXPECT_FALSE(print.Answer.Answered);
    EXPECT_EQ(print.Opened, QList<QUrl> { QUrl::fromLocalFile(print.Output) });
    const TPrintedDocument printed = ReadPrintedDocument(print.Output);
    // The sizes are asserted, not just expected, because the lines below index into the page.
    ASSERT_EQ(printed.Pages.size(), 1);
    ASSERT_EQ(printed.Pages[0].size(), 3);
    EXPECT_TRUE(printed.Pages[0][1].Text.contains("Чай"));
    EXPECT_TRUE(printed.Pages[0][2].Text.contains("Сок"));
    // The module's windows live in this process, so one it failed to destroy would still be listed
    // here.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

TEST_F(DocbridgeModuleTest, TagsAnOfficeShowsAreToldAndLeftAsTheyWere)
{
    // The user's own office shows the tags of the last print: a new print would go
    // unseen behind its window. Nothing is written, opened or offered.
    WriteSettingInt(TxtPrintDialogPause(), 1);
    WriteSettingInt(TxtPrinterOutput(), 0);
    const QString templateFile = TemplateFolder() + "/Ценник.docx";
    ASSERT_TRUE(WriteTagTemplate(templateFile));
    // The document counts as shown under either extension, so both names are handed over. The
    // function gets the output path from the helper and gives back the code of the print.
    ExpectShownTagDocumentsLeftAlone({ TagDocumentFile(".docx"), TagDocumentFile(".doc") },
                                     [&](const QString &output) { return Print(templateFile, output).Code; });
}

TEST_F(DocbridgeModuleTest, AStaleLockOfOursDoesNotStopThePrint)
{
    // Left by an office of ours that is no longer running.
    const QString output = TagDocumentFile(".docx");
    // The lock names a profile inside our own profiles folder, which is how it is told from the
    // lock of an office the user has open. No process runs with that profile, so the lock is
    // stale.
    ASSERT_TRUE(WriteShownTagDocument(output, OfficeProfilesFolder() + "/7"));
    const TDialogPrint print = PrintWithChoice(0);
    EXPECT_TRUE(print.Boxes.isEmpty()) << print.Boxes.join("; ").toStdString();
    EXPECT_EQ(print.Answer.Code, 1);
    EXPECT_EQ(print.Opened, QList<QUrl> { QUrl::fromLocalFile(output) });
    EXPECT_EQ(ReadPrintedDocument(output).Pages.size(), 1);
    // The stale lock is removed along the way; otherwise the document would go on looking as if it
    // were open.
    EXPECT_FALSE(QFile::exists(OfficeLockOf(output)));
}

TEST_F(DocbridgeModuleTest, APrintThatFindsNoPrinterOpensTheDocumentAndIsLogged)
{
    // No print system to ask: no printer.
    setenv("CUPS_SERVER", QFile::encodeName(TestHomePath("no-cups.sock")).constData(), 1);
    const TDialogPrint print = PrintWithChoice(1);
    // Taken back before the first check, so that an assertion that ends the test early cannot
    // leave the setting to the tests after it.
    unsetenv("CUPS_SERVER");
    EXPECT_TRUE(print.Boxes.isEmpty()) << print.Boxes.join("; ").toStdString();
    EXPECT_EQ(print.Answer.Code, 1);
    // A failed print is not lost: the document opens as with choice 0, the code is still 1, and
    // only the log tells of the printer.
    EXPECT_EQ(print.Opened, QList<QUrl> { QUrl::fromLocalFile(print.Output) });
    QFile log(ErrorLogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log is written in code page 1251, so it is decoded before it is compared with a Unicode
    // path.
    EXPECT_TRUE(DecodeCp1251(log.readAll()).contains("Printing \"" + print.Output + "\" failed: no printer"));
}

TEST_F(DocbridgeModuleTest, WithoutAnOfficeTheInstallMessageComesAndTheHostLivesOn)
{
    const QString doc = TestHomePath("old.doc");
    // An empty file is enough. It has to exist so that the lacking office, and not a missing
    // template, is what stops the print.
    QFile(doc).open(QIODevice::WriteOnly);
    const QString install = TxtAttention() + ": " + TxtNeedWord97();
    // The module runs in this process and so sees the variable. It points to a program that does
    // not exist.
    setenv("ORNAVIK_OFFICE_PROGRAM", QFile::encodeName(TestHomePath("no-office")).constData(), 1);
    TPluginAnswer answer;
    EXPECT_EQ(AnsweringBoxes([&] { answer = Print(doc, TestHomePath("Documents/x.doc")); }), QStringList { install });
    EXPECT_EQ(answer.Code, 0);
    // Reading a template's markers needs the office too, and answers nothing without it.
    const TPluginAnswer fields = FModule.Command("GetFieldsLabelTemplateMSWordLast", { { "fileName", doc } });
    unsetenv("ORNAVIK_OFFICE_PROGRAM");
    // The command counts as carried out though it found nothing, in contrast to the print above,
    // which gives 0.
    EXPECT_EQ(fields.Code, 1);
    EXPECT_EQ(fields.Key("result"), "");

    // A clipboard without a table gets the same message, and no print window.
    QApplication::clipboard()->setText("Товар\tЦена\r\nЧай\t1\r\n");
    // The office variable is already unset here, so the message comes from the clipboard. Its text
    // starts with captions and lacks the line of field names that TableText begins with.
    EXPECT_EQ(AnsweringBoxes([&] {
                  answer = Print(doc, TestHomePath("Documents/x.doc"), "PrintPriceLabelsIzTxtMSWordClipboardLast");
              }),
              QStringList { install });
    EXPECT_EQ(answer.Code, 0);
}

TEST_F(DocbridgeModuleTest, TemplatesOfAFolderAreItsWordFilesByName)
{
    const QString folder = TestHomePath("tags");
    // A folder with the name of a document, which must not appear in the list.
    QDir().mkpath(folder + "/e.docx");
    // Created out of order, with mixed letter case and one other format: the list has to be
    // sorted, match the extension in any case and leave the .rtf out.
    for (const char *name : { "b.docx", "a.DOC", "c.rtf", "d.DOCX" })
        QFile(folder + "/" + name).open(QIODevice::WriteOnly);
    struct Case
    {
        const char *Command;
        QString Source;
        int Code;
        bool Answered;
        QString Result;
    };
    // Command names match in any letter case but must be complete: with its last letter missing,
    // the command gives 0 and no answer. Slashes at the end of the folder make no difference, and
    // a folder that does not exist is an empty list, not a failure.
    const Case cases[] = {
        { "GetListLabelTemplateLast", folder, 1, true, "a.DOC\nb.docx\nd.DOCX" },
        { "getlistlabeltemplatelast", folder + "//", 1, true, "a.DOC\nb.docx\nd.DOCX" },
        { "GetListLabelTemplateLast", TestHomePath("no-such-folder"), 1, true, "" },
        { "GetListLabelTemplateLast", "", 0, true, "" },
        { "GetListLabelTemplateLas", folder, 0, false, "" },
    };
    for (const Case &c : cases) {
        const TPluginAnswer answer = FModule.Command(c.Command, { { "source", c.Source } });
        EXPECT_EQ(answer.Code, c.Code) << c.Command << " " << c.Source.toStdString();
        // Tells a known command that gives 0 from one the module does not know, which gives 0 as
        // well.
        EXPECT_EQ(answer.Answered, c.Answered) << c.Command;
        EXPECT_EQ(answer.Key("result"), c.Result) << c.Command << " " << c.Source.toStdString();
    }
}

TEST_F(DocbridgeModuleTest, TheMarkersOfATemplateComeFromItsLabelInEitherFormat)
{
    TTagTemplate between;
    // The angle brackets of a marker are escaped because this is raw document XML. The words
    // around the marker must not get into the result.
    between.LabelContent = "<w:p><w:r><w:t>Цена: &lt;Цена&gt; руб.</w:t></w:r></w:p>";
    TTagTemplate unclosed;
    // The second marker has no closing bracket, so only the first one may be returned.
    unclosed.LabelContent = "<w:p><w:r><w:t>&lt;Товар&gt; и &lt;Цена без конца</w:t></w:r></w:p>";
    const QString doc = TestHomePath("office.doc");
    // The text ###f& stands in the label with the markers but is not in angle brackets, so it is
    // missing from the expected list.
    ASSERT_TRUE(WriteOfficeTagTemplate(doc, { "###f&", "<Товар>", "<Цена>", "<EAN13>" }));
    struct Case
    {
        const char *Name;
        QString File;
        QString Markers;
    };
    // Markers come in the order of the label, each followed by a semicolon, the last one too.
    // Letter case counts: <Цена> and <цена> are two markers.
    const Case cases[] = {
        { "the standard label", TestHomePath("standard.docx"), "<Товар>;<Цена>;<цена>;<EAN13>;" },
        { "one marker between words", TestHomePath("between.docx"), "<Цена>;" },
        { "a marker left open", TestHomePath("unclosed.docx"), "<Товар>;" },
        { "a .doc of our office", doc, "<Товар>;<Цена>;<EAN13>;" },
        { "no such file", TestHomePath("none.docx"), "" },
    };
    // The files are written by their place in the array, so the first three cases must keep their
    // order. The last case gets no file on purpose.
    ASSERT_TRUE(WriteTagTemplate(cases[0].File));
    ASSERT_TRUE(WriteTagTemplate(cases[1].File, between));
    ASSERT_TRUE(WriteTagTemplate(cases[2].File, unclosed));
    for (const Case &c : cases) {
        const TPluginAnswer answer = FModule.Command("GetFieldsLabelTemplateMSWordLast", { { "fileName", c.File } });
        // The code is 1 even for a file that does not exist; the empty result is the only sign of
        // it.
        EXPECT_EQ(answer.Code, 1) << c.Name;
        EXPECT_EQ(answer.Key("result"), c.Markers) << c.Name;
    }
}

} // namespace

