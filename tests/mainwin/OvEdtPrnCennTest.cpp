/*
 * Drives the label printing of a main window and checks which commands it sends. The first fixture
 * puts a seeded database and a template folder in place, builds the window over them and sets a
 * fake main library behind it that records every command. Tests then act through the template box,
 * the actions or direct calls, and read back the recorded commands and message boxes. The last
 * test swaps the fake for the real library and follows one print through to a stub plug-in, whose
 * journal it reads.
 */
#include "mainwin/OvEdtPrnCenn.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvAbout.h"
#include "foundation/OvOldTune.h"
#include "goods/OrnavikTab.h"
#include "goods/OvDBGrid.h"
#include "goods/VirorFileExt.h"
#include "mainwin/MainOrnavikKivo.h"
#include "platform/Cp1251Codec.h"
#include "platform/IniFile.h"
#include "platform/PathTools.h"
#include "platform/SqlConnection.h"
#include "tests/support/FakeMainLibrary.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/ShippedDatabase.h"
#include "tests/support/TestHome.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// The template's extension picks between these two: .doc and .docx go out under the first name,
// .xls under the second, whatever the case of the letters.
const QString kWordPrint = QStringLiteral("PrintPriceLabelsIzTxtMSWordMemLast");
const QString kExcelPrint = QStringLiteral("PrintPriceLabelsIzTxtMSExcelMemLast");

// Makes missing parent folders too, so a template can be laid down before its folder exists. The
// function returns void because ASSERT_TRUE needs that; a failure here leaves only this function,
// not the calling test.
void Touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// The goods database with four rows: their goods name, mark and price.
void SeedGoods()
{
    // A fatal failure inside the called function would only return from that function, so the
    // wrapper is what stops the seeding here.
    ASSERT_NO_FATAL_FAILURE(InstallShippedDatabase());
    const QString database = DefaultDatabaseFile(false);
    TSqlConnection seed;
    ASSERT_TRUE(seed.Open(database));
    // The order gives the record numbers that tests select by: 1 is Хлеб, 2 is Соль. Both "3" and
    // "+" count as marked, and the empty mark does not. The twelve-digit article and the price
    // 1234.5 serve the last test, which formats them as a bar code and as grouped digits.
    const struct
    {
        const char *Mark;
        const char *Goods;
        const char *Article;
        double Price;
    } rows[] = { { "3", "Хлеб", "400638133393", 1234.5 },
                 { "", "Соль", "2", 7 },
                 { "+", "Мёд", "3", 10 },
                 { "+", "Чай", "4", 20 } };
    // The mark is stored in the column called name, while the goods name goes to FIELD1, the
    // article to FIELD2 and the price to FIELD3.
    for (const auto &row : rows)
        ASSERT_TRUE(seed.Exec(
            "INSERT INTO tab1 (name, FIELD1, FIELD2, FIELD3) VALUES (?1, ?2, ?3, ?4)",
            { QString::fromUtf8(row.Mark), QString::fromUtf8(row.Goods), QString::fromUtf8(row.Article), row.Price }));
}

// The data rows of a text table as "mark goods".
QStringList MarkedGoods(const QString &tableText)
{
    TTableText table;
    table.SetTableText(tableText);
    QStringList rows;
    // Two rows come ahead of the data, so a table with one printed row has size 3 and its data
    // sits at index 2.
    for (int row = 2; row < table.size(); ++row) {
        // Each lookup reuses one holder.
        const QString mark = table.CellByName(row, u"NAME").AsString();
        rows.append(mark + u' ' + table.CellByName(row, u"FIELD1").AsString());
    }
    return rows;
}

// The window is built in SetUp, not in a constructor, because the database and the templates have
// to be there first.
class OvEdtPrnCennTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ClearTestDataFolders();
        SeedGoods();
        // The names cover what the box must sort out: upper and lower case, four accepted
        // extensions, and two kinds (.pdf and .txt) that it must leave out.
        for (const char *name : { "a.doc", "B.DOCX", "c.xls", "d.xlsx", "e.pdf", "f.txt" })
            Touch(JoinPath(TemplateFolder(), QString::fromLatin1(name)));
        // A folder with a template's name, which must not be listed. mkdir fails if it already
        // exists, so the assertion also relies on the cleared data folders.
        ASSERT_TRUE(QDir(TemplateFolder()).mkdir("g.doc"));
        // Set before the window exists, so that a request made during its construction is answered
        // too. A print later hands this text on to FormatsText().
        FFake.Answer("GetFormatsCNN", 1, { { "result", "-1" }, { "Value", "<Цена> := [0];" } });
        FWindow = std::make_unique<TMainOrnavikKivo_>();
        FWindow->ConnectDatabase();
        // Drops whatever was sent while the window was built and connected, so each test counts
        // its commands from zero.
        FFake.Clear();
    }

    TEditPrintCennici &Printing() { return *FWindow->EditPrintCennici1; }
    QStringList BoxItems() const
    {
        QStringList items;
        for (int i = 0; i < FWindow->ComboBoxEx1->count(); ++i)
            items.append(FWindow->ComboBoxEx1->itemText(i));
        return items;
    }
    // The print commands sent since the last look.
    QList<TFakeCommand> Prints()
    {
        // Commands that go ahead of a print, such as GetFormatsCNN, are filtered out and then
        // cleared with the rest. A test that needs them must read FFake.Commands() before calling
        // this.
        QList<TFakeCommand> prints;
        for (const TFakeCommand &command : FFake.Commands()) {
            if (command.Name.startsWith(u"PrintPriceLabels"))
                prints.append(command);
        }
        FFake.Clear();
        return prints;
    }

    // Members are destroyed in reverse order, so the window goes first while the fake library and
    // the scripted boxes are still there for it.
    TFakeMainLibrary FFake;
    TScriptedMessageBoxes FBoxes;
    std::unique_ptr<TMainOrnavikKivo_> FWindow;
};

} // namespace

TEST_F(OvEdtPrnCennTest, TheBoxListsTheFourTemplateKindsAndTheGridMenuRefillsFromIt)
{
    // Sorting ignores case: B.DOCX stands between a.doc and c.xls, where a plain byte order would
    // put it first.
    EXPECT_EQ(BoxItems(), QStringList({ "a.doc", "B.DOCX", "c.xls", "d.xlsx" }));
    EXPECT_EQ(FWindow->ComboBoxEx1->currentIndex(), 0);
    FWindow->ComboBoxEx1->setCurrentIndex(2);
    EXPECT_EQ(Printing().FileName(), "c.xls");

    // The grid's "Печатать ценники" is filled afresh each time it opens.
    UpdateBoundActions();
    ASSERT_TRUE(FWindow->Action("ActionPrintVBCennici")->isEnabled());
    auto *printWith = FWindow->PopupMenu1->findChild<QMenu *>("NPrintVBCennici");
    ASSERT_NE(printWith, nullptr);
    EXPECT_TRUE(printWith->menuAction()->isEnabled());
    // The file arrives after the box was filled and no reload is asked for, so it can appear below
    // only if opening the menu reads the folder again.
    Touch(JoinPath(TemplateFolder(), "b.doc"));
    // Emitting the signal fills the menu without popping it up on screen.
    emit printWith->aboutToShow();
    QStringList entries;
    for (QAction *entry : printWith->actions())
        entries.append(entry->isSeparator() ? "-" : entry->text() + (entry->font().bold() ? " (bold)" : ""));
    // The chosen template leads in bold, followed by a separator and the full list. The new b.doc
    // comes in ahead of c.xls, yet c.xls stays the chosen one.
    EXPECT_EQ(entries, QStringList({ "c.xls (bold)", "-", "a.doc", "b.doc", "B.DOCX", "c.xls", "d.xlsx" }));
    EXPECT_EQ(printWith->defaultAction(), printWith->actions().first());

    // A click on an entry prints all marked rows with its template from the folder.
    printWith->actions().at(5)->trigger();
    QList<TFakeCommand> prints = Prints();
    ASSERT_EQ(prints.size(), 1);
    EXPECT_EQ(prints[0].Name, kExcelPrint);
    EXPECT_EQ(prints[0]["LabelTemplate"], JoinPath(TemplateFolder(), "c.xls"));
    EXPECT_EQ(MarkedGoods(prints[0]["tableTxt"]), QStringList({ "3 Хлеб", "+ Мёд", "+ Чай" }));

    // The button form shows the same list next to the button.
    emit printWith->aboutToShow();
    Printing().ShowTemplateList(FWindow->OvSBCennik);
    ASSERT_NE(Printing().ListMenu(), nullptr);
    EXPECT_EQ(Printing().ListMenu()->actions().size(), 7);
    // Showing the list does not wait for a choice, so the test runs on and has to close the menu
    // itself.
    Printing().ListMenu()->close();
}

TEST_F(OvEdtPrnCennTest, TheRowsThatPrintFollowSelectionMarksAndFilter)
{
    struct TCase
    {
        const char *Name;
        QList<int> Selected;
        bool FilterOutTea;
        QStringList Printed;
    };
    // All cases share one window, so their order matters. The first prints the unmarked Соль with
    // a "+"; the second then expects Соль to be absent, which shows that the "+" was not kept in
    // the table. With a single row selected the marks decide, even though the selected row is
    // itself unmarked.
    const TCase cases[] = {
        { "two selected, an unmarked one prints once", { 1, 2 }, false, { "3 Хлеб", "+ Соль" } },
        { "one selected counts as none", { 2 }, false, { "3 Хлеб", "+ Мёд", "+ Чай" } },
        { "a filtered-out row does not print", {}, true, { "3 Хлеб", "+ Мёд" } },
    };
    for (const TCase &each : cases) {
        TOrnavikTab *tab = FWindow->OrnavikTab;
        tab->SetFilterOn(each.FilterOutTea);
        if (each.FilterOutTea) {
            tab->SetFilterColumn("FIELD1");
            tab->SetFilterOp1("<>");
            tab->SetFilterValue1("Чай");
        }
        // Called for an empty list as well, so that the selection of the case before does not
        // carry over.
        FWindow->OvDBGrid->SelectRecNos(each.Selected);
        Printing().PrintCurrent();
        const QList<TFakeCommand> prints = Prints();
        ASSERT_EQ(prints.size(), 1) << each.Name;
        // The box still stands at index 0, a.doc, hence the word-processor command in each case.
        EXPECT_EQ(prints[0].Name, kWordPrint) << each.Name;
        EXPECT_EQ(MarkedGoods(prints[0]["tableTxt"]), each.Printed) << each.Name;
    }
    EXPECT_TRUE(FBoxes.Shown.isEmpty());
}

TEST_F(OvEdtPrnCennTest, APrintSendsFormatsAndSwitchesFirstEvenWhenNothingPrints)
{
    // Both settings are written after the window was built, so the values checked below must be
    // picked up at print time.
    ASSERT_TRUE(WriteSettingBool(TxtHideFirmNameOnTag(), true));
    ASSERT_TRUE(WriteSettingInt(TxtEan13FontVariant(), 1));
    // The file is never created here; the command goes out without needing it to exist.
    Printing().PrintWithTemplate(JoinPath(TestHomePath("elsewhere"), "x.DOCX"));
    QList<TFakeCommand> commands = FFake.Commands();
    ASSERT_EQ(commands.size(), 3);
    EXPECT_EQ(commands[0].Name, "GetFormatsCNN");
    EXPECT_EQ(commands[1].Name, "DisabledFirm");
    // Switches travel as text: true is "-1", and the last test shows false as "0".
    EXPECT_EQ(commands[1]["value"], "-1");
    EXPECT_EQ(commands[2].Name, kWordPrint);
    // A template with a folder is taken where it lies; the tag document keeps its kind.
    EXPECT_EQ(commands[2]["LabelTemplate"], JoinPath(TestHomePath("elsewhere"), "x.DOCX"));
    EXPECT_TRUE(commands[2]["FilePriceLabels"].endsWith(".DOCX"));
    EXPECT_EQ(commands[2]["enf"], "-1");
    EXPECT_EQ(commands[2]["shtrih"], "1");
    EXPECT_EQ(Printing().FormatsText(), "<Цена> := [0];");
    FFake.Clear();

    // Nothing marked: said, and only the first two went.
    TSqlConnection *connection = FWindow->OvPADOConnection;
    // The update bypasses the table object, which is why Requery() has to follow. NULL counts as
    // unmarked, just like the empty string in the seeded rows.
    ASSERT_TRUE(connection->Exec("UPDATE tab1 SET name = NULL"));
    FWindow->OrnavikTab->Requery();
    Printing().PrintWithTemplate("a.doc");
    EXPECT_EQ(FFake.CommandNames(), QStringList({ "GetFormatsCNN", "DisabledFirm" }));
    ASSERT_EQ(FBoxes.Shown.size(), 1);
    EXPECT_EQ(FBoxes.Shown[0].Text, TxtNoRowMarkedForPrint() + "\n" + TxtHintMarkRowsShiftCtrl());
    EXPECT_EQ(FBoxes.Shown[0].Flags, MbOk);
    FFake.Clear();

    // A kind that no plug-in takes sends no print.
    ASSERT_TRUE(connection->Exec("UPDATE tab1 SET name = '+'"));
    FWindow->OrnavikTab->Requery();
    Printing().PrintWithTemplate("e.pdf");
    EXPECT_EQ(FFake.CommandNames(), QStringList({ "GetFormatsCNN", "DisabledFirm" }));
}

TEST_F(OvEdtPrnCennTest, WithNoTemplateChosenNothingIsSent)
{
    // Only files are removed; the folder g.doc remains, and the count of 0 below confirms that it
    // is not taken for a template.
    for (const QString &name : ListAllFilesSorted(TemplateFolder()))
        QFile::remove(JoinPath(TemplateFolder(), name));
    Printing().ReloadList();
    EXPECT_EQ(FWindow->ComboBoxEx1->count(), 0);
    UpdateBoundActions();
    EXPECT_FALSE(FWindow->Action("ActionPrintVBCennici")->isEnabled());
    EXPECT_FALSE(FWindow->PopupMenu1->findChild<QMenu *>("NPrintVBCennici")->menuAction()->isEnabled());

    for (const char *action : { "ActionPrintCennici", "ActionEditCennic", "ActionCheckCennic" })
        FWindow->Action(action)->trigger();
    Printing().ShowTemplateList(FWindow->OvSBCennik);
    EXPECT_TRUE(FFake.Commands().isEmpty());
    // Three actions and the list button each report once, which makes four boxes.
    ASSERT_EQ(FBoxes.Shown.size(), 4);
    for (const TMessageBoxRequest &box : FBoxes.Shown) {
        EXPECT_EQ(box.Text, TxtNoTemplateChosen());
        EXPECT_EQ(box.Flags, MbOk | MbIconError);
    }
}

TEST_F(OvEdtPrnCennTest, EditAndCheckSendTheColumnCaptionsWithTheTemplatePath)
{
    // Index 3 is d.xlsx, so both commands must be the spreadsheet ones.
    FWindow->ComboBoxEx1->setCurrentIndex(3);
    FWindow->Action("ActionEditCennic")->trigger();
    FWindow->Action("ActionCheckCennic")->trigger();
    const QList<TFakeCommand> commands = FFake.Commands();
    ASSERT_EQ(commands.size(), 2);
    EXPECT_EQ(commands[0].Name, "EditLabelTemplateMSExcelFileLast");
    // The key is spelled filename for editing but fileName for checking, as the later line shows.
    EXPECT_EQ(commands[0]["filename"], JoinPath(TemplateFolder(), "d.xlsx"));
    // The mark column and the FIELD columns in table order, by caption.
    EXPECT_EQ(commands[0]["fields"], "name\r\nТовар\r\nАртикул\r\nЦена\r\nСтрана");
    EXPECT_EQ(commands[1].Name, "CheckLabelTemplateMSExcelFileLast");
    EXPECT_EQ(commands[1]["fileName"], JoinPath(TemplateFolder(), "d.xlsx"));

    // The forms page opens in the browser.
    TRecordingLauncher launcher;
    FWindow->Action("ActionLoadFromSite")->trigger();
    ASSERT_EQ(launcher.Opened.size(), 1);
    EXPECT_EQ(launcher.Opened[0].toString(), TemplateFormsPageUrl());
}

TEST_F(OvEdtPrnCennTest, AddingTemplatesAsksTheKindAndKeepsTheChosenTemplate)
{
    // B.DOCX is at index 1 now. The new 0.doc sorts to the front and moves it to index 2, so
    // keeping the choice means finding it by name, not by index.
    FWindow->ComboBoxEx1->setCurrentIndex(1);
    Touch(JoinPath(TemplateFolder(), "0.doc"));

    // Cancelled: nothing is sent and the list stays.
    OnNextModalDialog([](QDialog *dialog) { dialog->reject(); });
    FWindow->Action("ActionLoadFromPC")->trigger();
    EXPECT_TRUE(FFake.Commands().isEmpty());
    // Still four although 0.doc is already in the folder: a cancelled dialog does not read the
    // list again.
    EXPECT_EQ(BoxItems().size(), 4);

    OnNextModalDialog([](QDialog *dialog) {
        auto *kind = qobject_cast<TVirorFileExt *>(dialog);
        ASSERT_NE(kind, nullptr);
        // This choice alone decides that the spreadsheet import is sent; the chosen template
        // B.DOCX plays no part in it.
        kind->RB_MSExcel->setChecked(true);
        dialog->accept();
    });
    FWindow->Action("ActionLoadFromPC")->trigger();
    const QList<TFakeCommand> commands = FFake.Commands();
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands[0].Name, "ImportLabelTemplateMSExcelFileLast");
    EXPECT_TRUE(commands[0]["fields"].contains("\r\nТовар\r\n"));
    // The list is read again and the template chosen before stays chosen.
    EXPECT_EQ(BoxItems().first(), "0.doc");
    EXPECT_EQ(FWindow->ComboBoxEx1->currentText(), "B.DOCX");
}

TEST_F(OvEdtPrnCennTest, TheIndexIsKeptAcrossRebuildsAndSettings)
{
    FWindow->ComboBoxEx1->setCurrentIndex(1);
    // What is stored is the position, not the file name, so a changed folder can make it point at
    // another template.
    Printing().SaveTunes();
    EXPECT_EQ(ReadSettingInt("ComboBoxEx1.ItemIndex"), 1);
    // The template gone, the same index names the next one.
    ASSERT_TRUE(QFile::remove(JoinPath(TemplateFolder(), "B.DOCX")));
    Printing().ReloadList();
    EXPECT_EQ(FWindow->ComboBoxEx1->currentText(), "c.xls");

    ASSERT_TRUE(WriteSettingInt("ComboBoxEx1.ItemIndex", 2));
    Printing().LoadTunes();
    EXPECT_EQ(FWindow->ComboBoxEx1->currentText(), "d.xlsx");
    // Kept while the folder was empty: a template is chosen all the same.
    ASSERT_TRUE(WriteSettingInt("ComboBoxEx1.ItemIndex", -1));
    Printing().LoadTunes();
    EXPECT_EQ(FWindow->ComboBoxEx1->currentIndex(), 2);
    FWindow->ComboBoxEx1->setCurrentIndex(-1);
    Printing().LoadTunes();
    EXPECT_EQ(FWindow->ComboBoxEx1->currentIndex(), 0);
}

namespace {

// The real main library and formats plug-in with a recording word-processor plug-in,
// all beside each other in a folder of their own.
class PrintRoadTest : public testing::Test
{
protected:
    // No window is built here, because the test must first write the formats and settings that the
    // print reads.
    void SetUp() override
    {
        ClearTestDataFolders();
        SeedGoods();
        ASSERT_TRUE(FModules.isValid());
        const QString bin = QStringLiteral(ORNAVIK_BIN_DIR);
        const QString stubs = QStringLiteral(ORNAVIK_STUB_DIR);
        ASSERT_TRUE(QFile::link(JoinPath(bin, "OrnavikLibKivo.so"), FModules.filePath("OrnavikLibKivo.so")));
        ASSERT_TRUE(QFile::link(JoinPath(bin, "Calcform.so"), FModules.filePath("Calcform.so")));
        ASSERT_TRUE(QFile::link(JoinPath(stubs, "Docbridge.so"), FModules.filePath("Docbridge.so")));
        BindMainLibrary();
        SetMainLibraryFolder(FModules.path());
    }

    // What the recording word-processor plug-in received.
    QString DocbridgeJournal()
    {
        // RTLD_NOLOAD gives a handle only if the plug-in is already loaded, so the journal comes
        // from the very copy that the print used. If nothing loaded it, the result is an empty
        // string.
        void *stub = dlopen(QFile::encodeName(FModules.filePath("Docbridge.so")).constData(), RTLD_NOW | RTLD_NOLOAD);
        if (!stub)
            return {};
        auto journal = reinterpret_cast<const char *(*)()>(dlsym(stub, "StubJournal"));
        // The text is copied into a QString before dlclose, since the returned pointer belongs to
        // the library.
        const QString text = journal ? QString::fromUtf8(journal()) : QString();
        dlclose(stub);
        return text;
    }

    QTemporaryDir FModules;
};

} // namespace

TEST_F(PrintRoadTest, MarkedRowsReachThePluginFormattedWithTheFirmAndSwitches)
{
    QFile formats(FormatsFile());
    ASSERT_TRUE(formats.open(QIODevice::WriteOnly));
    // Each rule names a column by its caption, not by its field. The price rule groups thousands
    // with a space and gives two decimals after a comma; the article rule turns twelve digits into
    // bar code text.
    formats.write(EncodeCp1251(u"<Цена> := [# ###][,][00];\r\n\r\n<Артикул> := EAN13(12+1)[000000000000];\r\n"));
    // Closing flushes the text to disk before the library reads it.
    formats.close();
    ASSERT_TRUE(TIniFile(CmdProgIniFile()).WriteString("ForPrint", "FirmName", "ООО «Ромашка»"));
    ASSERT_TRUE(WriteSettingInt(TxtEan13FontVariant(), 2));
    // The only template in the folder, so the box chooses it without the test setting an index.
    Touch(JoinPath(TemplateFolder(), "tag.docx"));

    TScriptedMessageBoxes boxes;
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    // Three seeded rows are marked; the filter leaves just Хлеб, which makes the expected table a
    // single row.
    window.OrnavikTab->SetFilterOn(true);
    window.OrnavikTab->SetFilterColumn("FIELD1");
    window.OrnavikTab->SetFilterOp1("=");
    window.OrnavikTab->SetFilterValue1("Хлеб");
    window.Action("ActionPrintCennici")->trigger();

    // The journal separates calls with 0x1e and the parts of a call with 0x1f: function name,
    // command name, then the command's text.
    const QStringList calls = DocbridgeJournal().split(QChar(0x1e));
    QString print;
    for (const QString &call : calls) {
        const QStringList parts = call.split(QChar(0x1f));
        // value() gives an empty string for a missing part, so short calls are passed over without
        // an index error.
        if (parts.value(0) == "InputOutputStr" && parts.value(1) == kWordPrint)
            print = parts.value(2);
    }
    ASSERT_FALSE(print.isEmpty()) << calls.join("\n").toStdString();
    TStringSet sent;
    sent.SetText(print);
    auto value = [&](const char *key) { return sent.Find(QString::fromLatin1(key))->GetValue(); };
    EXPECT_EQ(value("LabelTemplate"), JoinPath(TemplateFolder(), "tag.docx"));
    EXPECT_EQ(value("firma"), "ООО «Ромашка»");
    EXPECT_EQ(value("enf"), "0");
    EXPECT_EQ(value("shtrih"), "2");
    TTableText table;
    table.SetTableText(value("tableTxt"));
    ASSERT_EQ(table.size(), 3);
    EXPECT_EQ(table.CellByName(2, u"NAME").AsString(), "3");
    // The stored 1234.5 comes out grouped and padded to two decimals by the price rule.
    EXPECT_EQ(table.CellByName(2, u"FIELD3").AsString(), "1 234,50");
    EXPECT_EQ(table.CellByName(2, u"FIELD2").AsString(), "%`@63HA|SSSYSq");
    EXPECT_TRUE(boxes.Shown.isEmpty());
}
