/*
 * Drives the template manager dialog over a temporary folder of small files and checks what it
 * does to the files, the list, the message boxes and the commands sent to the plugin. The fixture
 * replaces the main library with a recording fake and the boxes with scripted answers, then hands
 * the folder and the printing component to the manager before it is shown. A test selects a file
 * by name, calls a command of the manager and compares the disk, the view and the recorders. Name
 * dialogs are modal, so their answers have to be queued before the command that opens them. Boxes
 * and sent commands pile up until they are read or cleared, and settings saved by one manager are
 * read by the next.
 */
#include "mainwin/cennDLG.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvTextBank.h"
#include "mainwin/DlgRen.h"
#include "mainwin/OvEdtPrnCenn.h"
#include "mainwin/OvTuneShellListView.h"
#include "platform/PathTools.h"
#include "platform/ShellListView.h"
#include "tests/support/FakeMainLibrary.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TestHome.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stands in a list of answers for closing the dialog without a name. It is compared as text, so
// this very string cannot be tried as a typed name.
const QString kCancel = QStringLiteral("<cancel>");

// Answers the name dialogs the manager opens next, one answer each, and keeps what
// each dialog offered.
void AnswerNames(QStringList answers, std::shared_ptr<QStringList> offered)
{
    // Ends the chain: with no answers left no handler is set, so a further dialog is not answered
    // from this list.
    if (answers.isEmpty())
        return;
    // The list is captured by value and the lambda is mutable, so takeFirst shortens the handler's
    // own copy. With { "a/b", "dear" } the first dialog gets "a/b" and the next handler is given {
    // "dear" }.
    OnNextModalDialog([answers, offered](QDialog *dialog) mutable {
        auto *names = qobject_cast<TDlgRen_ *>(dialog);
        ASSERT_NE(names, nullptr);
        offered->append(names->stroka->text());
        const QString answer = answers.takeFirst();
        // The next handler is set before this dialog closes, because the manager may open the
        // following one as soon as this one returns.
        AnswerNames(answers, offered);
        if (answer == kCancel) {
            dialog->reject();
            return;
        }
        names->stroka->setText(answer);
        dialog->accept();
    });
}

// Gives every test nine files in a folder of its own: five templates, three other files, and
// "Tag", which has no extension and shares its stem, letter case aside, with two templates.
class cennDLGTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ClearTestDataFolders();
        ASSERT_TRUE(FFolder.isValid());
        for (const char *name : { "Tag", "other.docx", "price.docx", "readme.txt", "run.sh", "shop.desktop", "tag.doc",
                                  "tag.xlsx", "c.xls" })
            Touch(QString::fromLatin1(name));
        // Scripted before the component and the manager exist, so the answer is there whenever the
        // formats are first asked for.
        FFake.Answer("GetFormatsCNN", 1, { { "result", "-1" } });
        FCennici = new TEditPrintCennici(&FOwner);
        FManager = std::make_unique<TcennDLG_>();
        FManager->SetFolder(FFolder.path());
        FManager->SetCennici(FCennici);
    }

    void Touch(const QString &name)
    {
        QFile file(FFolder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // Reads the disk, while List().FileNames() reads the view. Tests compare both to catch a list
    // that was not refreshed.
    QStringList Files() const { return ListAllFilesSorted(FFolder.path()); }
    TShellListView &List() { return *FManager->ShellListView1; }
    // A name that is not listed gives index -1, which clears the selection; a misspelt name
    // therefore shows up as "nothing selected", not as an error here.
    void Select(const QString &name) { List().SelectIndex(List().FileNames().indexOf(name)); }
    void Open(const QString &current = QString())
    {
        // The sought template is set before showing, since the manager looks for it when it opens.
        FManager->SetTemplate(current);
        FManager->show();
    }
    // Renames the selected file answering the dialogs in turn: what they offered.
    QStringList Rename(const QString &name, const QStringList &answers)
    {
        Select(name);
        auto offered = std::make_shared<QStringList>();
        AnswerNames(answers, offered);
        // Does not return until the last name dialog has closed, so the offered names are complete
        // on the next line.
        FManager->RenameSelected();
        return *offered;
    }
    // Empties the record as it reads it, so a call reports the boxes shown since the previous
    // call.
    QStringList BoxTexts()
    {
        QStringList texts;
        for (const TMessageBoxRequest &box : FBoxes.Shown)
            texts.append(box.Text);
        FBoxes.Shown.clear();
        return texts;
    }

    TFakeMainLibrary FFake;
    TScriptedMessageBoxes FBoxes;
    QTemporaryDir FFolder;
    // Declared before FManager and therefore destroyed after it: the manager holds a plain pointer
    // to the component created with this owner.
    QWidget FOwner;
    TEditPrintCennici *FCennici = nullptr;
    std::unique_ptr<TcennDLG_> FManager;
};

} // namespace

TEST_F(cennDLGTest, TheSoughtTemplateIsTheExactNameElseTheLastOfItsStem)
{
    Open();
    struct TCase
    {
        const char *Sought;
        const char *Found;
    };
    // An exact match ignores letter case and any folder in front. "tag.pdf" has no exact match,
    // and of the files with its stem, "Tag", "tag.doc" and "tag.xlsx", the last is taken. "tag"
    // stops at "Tag", which is already exact.
    const TCase cases[] = {
        { "tag.doc", "tag.doc" },
        { "TAG.DOC", "tag.doc" },
        { "tag.pdf", "tag.xlsx" },
        { "tag", "Tag" },
        { "/x/c.xls", "c.xls" },
        { "none.doc", "" },
        { "", "" },
    };
    for (const TCase &each : cases) {
        const TcennDLG_::TItemPosition found = FManager->FindTemplateItem(QString::fromLatin1(each.Sought));
        // An empty Found string means that no match is expected; the index returned then has to
        // give an empty file name.
        EXPECT_EQ(found.Found, *each.Found != 0) << each.Sought;
        EXPECT_EQ(List().FileName(found.Index), QString::fromLatin1(each.Found)) << each.Sought;
    }

    // Opened on a template, the manager brings it into view and selects it.
    TcennDLG_ manager;
    manager.SetFolder(FFolder.path());
    manager.SetTemplate("tag.doc");
    manager.show();
    // The selection is made after showing, by way of a timer, so the test waits for it and then
    // checks that the timer has stopped.
    EXPECT_TRUE(QTest::qWaitFor([&] { return manager.ShellListView1->SelectedName() == "tag.doc"; }, 2000));
    EXPECT_FALSE(manager.TimerVisible->isActive());
}

TEST_F(cennDLGTest, ChoosingATemplateClosesWithItAndOtherFilesOpenOnlyWhenSafe)
{
    TRecordingLauncher launcher;
    Open();
    // Opened without a template, the manager has nothing selected, and choosing then brings a box
    // instead of closing.
    FManager->ChooseSelected();
    EXPECT_EQ(BoxTexts(), QStringList({ TxtNoFileChosen() }));

    // A script, a desktop entry and a file without an extension are refused by both commands,
    // silently: the launcher stays empty here and the box check further down finds nothing.
    for (const char *refused : { "run.sh", "shop.desktop", "Tag" }) {
        Select(QString::fromLatin1(refused));
        FManager->ChooseSelected();
        FManager->OpenSelected();
    }
    EXPECT_TRUE(launcher.Opened.isEmpty());
    Select("readme.txt");
    // Choosing a file that is not a template opens it with its own program and leaves the manager
    // open.
    FManager->ChooseSelected();
    ASSERT_EQ(launcher.Opened.size(), 1);
    EXPECT_EQ(launcher.Opened[0].toLocalFile(), FFolder.filePath("readme.txt"));
    EXPECT_TRUE(FManager->isVisible());
    EXPECT_TRUE(BoxTexts().isEmpty());

    // Enter on a template chooses it.
    Select("price.docx");
    // The key goes to the inner view, where the focus would be, so the path from the list to the
    // choice is tested as well. The template is given back as a bare name.
    QTest::keyClick(List().View(), Qt::Key_Return);
    EXPECT_EQ(FManager->result(), QDialog::Accepted);
    EXPECT_EQ(FManager->Template(), "price.docx");
}

TEST_F(cennDLGTest, TheManagerOfThePrintingComponentGivesItsChoiceToTheBox)
{
    QComboBox box;
    box.setObjectName("ComboBoxEx1");
    Touch("a.doc");
    // The choice of folder is shared by the whole program, so it is put back at the end. The new
    // file is made before the box is filled, or the box could not start on it.
    SetTemplateFolderChoice(FFolder.path(), true);
    FCennici->SetNamesCennici(&box);
    ASSERT_EQ(box.currentText(), "a.doc");
    OnNextModalDialog([](QDialog *dialog) {
        auto *manager = qobject_cast<TcennDLG_ *>(dialog);
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->Folder(), ActiveTemplateFolder());
        EXPECT_EQ(manager->Template(), "a.doc");
        // Runs inside the modal loop of OpenTemplateManager; ChooseSelected ends that loop, and
        // the box is updated by the time the call returns.
        manager->ShellListView1->SelectIndex(manager->ShellListView1->FileNames().indexOf("tag.xlsx"));
        manager->ChooseSelected();
    });
    FCennici->OpenTemplateManager();
    EXPECT_EQ(box.currentText(), "tag.xlsx");

    // Closed without a choice: the box keeps its template.
    OnNextModalDialog([](QDialog *dialog) { dialog->reject(); });
    FCennici->OpenTemplateManager();
    EXPECT_EQ(box.currentText(), "tag.xlsx");
    SetTemplateFolderChoice(QString(), false);
}

TEST_F(cennDLGTest, RenamingKeepsTheExtensionAndNeverReplaces)
{
    Open();
    struct TCase
    {
        const char *Name;
        QString File;
        QStringList Answers;
        QStringList Offered;
        QStringList Boxes;
        QString Renamed; // empty: the file keeps its name
    };
    // The rows run in order on the same folder, and each starts from the name the previous ones
    // left: price becomes cheap, then dear, then Dear. A refused name brings a box and a new
    // dialog offering that same name, so four answers give four offers and three boxes. "OTHER"
    // counts as taken by other.docx even where the file system tells the two apart, while "Dear"
    // collides with nothing but the file being renamed.
    const TCase cases[] = {
        { "confirmed", "price.docx", { "cheap" }, { "price" }, {}, "cheap.docx" },
        { "unchanged", "cheap.docx", { "cheap" }, { "cheap" }, {}, "" },
        { "cancelled", "cheap.docx", { kCancel }, { "cheap" }, {}, "" },
        { "refused, then asked again",
          "cheap.docx",
          { "a/b", "..", "line\nbreak", "dear" },
          { "cheap", "a/b", "..", "line\nbreak" },
          { TxtTemplateNameForbiddenChars(), TxtTemplateNameForbiddenChars(), TxtTemplateNameForbiddenChars() },
          "dear.docx" },
        { "onto an existing name", "dear.docx", { "other" }, { "dear" }, { TxtTemplateRenameError() }, "" },
        { "onto a name in another case", "dear.docx", { "OTHER" }, { "dear" }, { TxtTemplateRenameError() }, "" },
        { "its own name in another case", "dear.docx", { "Dear" }, { "dear" }, {}, "Dear.docx" },
    };
    for (const TCase &each : cases) {
        const QStringList before = Files();
        EXPECT_EQ(Rename(each.File, each.Answers), each.Offered) << each.Name;
        EXPECT_EQ(BoxTexts(), each.Boxes) << each.Name;
        QStringList expected = before;
        if (!each.Renamed.isEmpty()) {
            expected.removeAll(each.File);
            expected.append(each.Renamed);
            // QString's order puts capitals before small letters, so "Dear.docx" moves ahead of
            // "Tag" and "c.xls". The expected list has to be sorted again to match the disk and
            // the view.
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(Files(), expected) << each.Name;
        EXPECT_EQ(List().FileNames(), expected) << each.Name;
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return List().SelectedName() == "Dear.docx"; }, 2000));
    // The file that two renames aimed at is still there under its own name.
    EXPECT_TRUE(QFile::exists(FFolder.filePath("other.docx")));
}

TEST_F(cennDLGTest, ANewTemplateIsMadeByThePluginOrTheExistingOneEdited)
{
    Open();
    auto offered = std::make_shared<QStringList>();
    // An existing name in another letter case: No asks again with that name.
    FBoxes.Answers = { IdNo };
    // "C" with ".XLS" meets c.xls when letter case is ignored, so the box appears. No reopens the
    // dialog with "C" in it, and "fresh" then goes through.
    AnswerNames({ "C", "fresh" }, offered);
    FManager->NewTemplate(".XLS");
    EXPECT_EQ(*offered, QStringList({ "", "C" }));
    EXPECT_EQ(BoxTexts(), QStringList({ TxtTemplateExistsEditPrompt() }));
    QList<TFakeCommand> sent = FFake.Commands();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].Name, "EditLabelTemplateMSExcelFileLast");
    // The extension is joined on in the letter case in which it was passed.
    EXPECT_EQ(sent[0]["filename"], FFolder.filePath("fresh.XLS"));
    FFake.Clear();

    // Yes edits the file that is there, under its own name.
    FBoxes.Answers = { IdYes };
    AnswerNames({ "c" }, offered);
    FManager->NewTemplate(".XLS");
    sent = FFake.Commands();
    ASSERT_EQ(sent.size(), 1);
    // The path sent is that of the existing file, c.xls, and not the typed name with the passed
    // extension, which would be c.XLS.
    EXPECT_EQ(sent[0]["filename"], FFolder.filePath("c.xls"));
    FFake.Clear();
    // Called just to throw away the box of the Yes round, so that the last check of this test sees
    // its own boxes only.
    BoxTexts();

    // The selected template's name and kind are offered; another kind gives none.
    struct TCase
    {
        const char *Selected;
        const char *Offered;
        const char *Command; // empty: nothing is sent
        const char *File;
    };
    // With no extension passed, the kind follows the selection: tag.xlsx gives .XLSX and the Excel
    // command, no selection falls back to .DOC and the Word command. For readme.txt the dialog
    // still opens, with an empty name, but its answer leads to no command.
    const TCase cases[] = {
        { "tag.xlsx", "tag", "EditLabelTemplateMSExcelFileLast", "tag2.XLSX" },
        { "", "", "EditLabelTemplateMSWordFileLast", "tag2.DOC" },
        { "readme.txt", "", "", "" },
    };
    for (const TCase &each : cases) {
        if (*each.Selected)
            Select(QString::fromLatin1(each.Selected));
        else
            List().SelectIndex(-1);
        offered->clear();
        AnswerNames({ "tag2" }, offered);
        FManager->NewTemplate(QString(), true);
        EXPECT_EQ(*offered, QStringList({ QString::fromLatin1(each.Offered) })) << each.Selected;
        sent = FFake.Commands();
        EXPECT_EQ(sent.size(), *each.Command ? 1 : 0) << each.Selected;
        if (!sent.isEmpty()) {
            EXPECT_EQ(sent[0].Name, QString::fromLatin1(each.Command)) << each.Selected;
            EXPECT_EQ(sent[0]["filename"], FFolder.filePath(QString::fromLatin1(each.File))) << each.Selected;
        }
        FFake.Clear();
    }
    // A refused name is asked again; cancel ends the command.
    offered->clear();
    // A single dot is refused with a box, and the dialog that follows is cancelled, so nothing
    // reaches the plugin.
    AnswerNames({ ".", kCancel }, offered);
    FManager->NewTemplate(".DOC");
    EXPECT_EQ(BoxTexts(), QStringList({ TxtTemplateNameForbiddenChars() }));
    EXPECT_TRUE(FFake.Commands().isEmpty());
}

TEST_F(cennDLGTest, CopiesGetFreeNamesAndDeleteAsksFirst)
{
    Open();
    Select("tag.doc");
    FManager->CopySelected();
    // Selected again so that the second copy is made from the original and not from whatever is
    // selected after the first. With (1) taken it gets (2).
    Select("tag.doc");
    FManager->CopySelected();
    EXPECT_TRUE(Files().contains(TxtCopyNoun() + " (1) tag.doc"));
    EXPECT_TRUE(Files().contains(TxtCopyNoun() + " (2) tag.doc"));
    // Only templates are copied.
    const int before = Files().size();
    Select("readme.txt");
    FManager->CopySelected();
    EXPECT_EQ(Files().size(), before);

    // One answer for each of the two deletions below. After No the file stays selected, so the
    // second call needs no new selection.
    FBoxes.Answers = { IdNo, IdYes };
    Select("readme.txt");
    FManager->DeleteSelected();
    EXPECT_TRUE(QFile::exists(FFolder.filePath("readme.txt")));
    FManager->DeleteSelected();
    EXPECT_FALSE(QFile::exists(FFolder.filePath("readme.txt")));
    EXPECT_EQ(BoxTexts(), QStringList({ TxtDeleteChosenObjectPrompt(), TxtDeleteChosenObjectPrompt() }));
    // The file that took its place is chosen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return List().SelectedName() == "run.sh"; }, 2000));

    // A file gone meanwhile cannot be deleted: said.
    FBoxes.Answers = { IdYes };
    Select("run.sh");
    // Removed from the disk after it was selected, with no events handled in between, so the list
    // still holds the name. The question comes first and the failure is found afterwards.
    QFile::remove(FFolder.filePath("run.sh"));
    FManager->DeleteSelected();
    EXPECT_EQ(BoxTexts(), QStringList({ TxtDeleteChosenObjectPrompt(), TxtDeleteError() }));
}

TEST_F(cennDLGTest, TheMenuFollowsTheSelectionAndTheListItsKeptLook)
{
    Open();
    // Brings the menu up to date for the current selection, then collects the enabled entries in
    // menu order. Without the preparation it would read the state of an earlier selection.
    auto state = [&] {
        FManager->PreparePopupMenu();
        QStringList enabled;
        for (QAction *action : FManager->PopupMenu1->actions()) {
            if (!action->isSeparator() && action->isEnabled())
                enabled.append(action->text());
        }
        return enabled;
    };
    List().SelectIndex(-1);
    EXPECT_EQ(state(), QStringList({ TxtCreateNewTemplate() }));
    Select("readme.txt");
    // A file that is not a template can be opened, renamed and deleted; the commands that need a
    // template stay disabled until one is selected, when nine entries are enabled.
    EXPECT_EQ(state(), QStringList({ TxtCreateNewTemplate(), TxtOpenDocument(), TxtRenameDocument(), TxtDelete() }));
    Select("tag.doc");
    EXPECT_EQ(state().size(), 9);

    // Fresh settings: small icons, every file listed.
    EXPECT_EQ(List().ViewStyle(), TShellListView::vsSmallIcon);
    EXPECT_FALSE(FManager->OvTuneShellListView1->Filtered());
    FManager->PreparePopupVid();
    EXPECT_TRUE(FManager->NSmallIcons->isChecked());
    EXPECT_TRUE(FManager->NShowAll->isChecked());
    FManager->NReport->trigger();
    // The entry was ticked, so triggering it switches the filter on and leaves just the templates
    // listed.
    FManager->NShowAll->trigger();
    EXPECT_FALSE(List().FileNames().contains("readme.txt"));
    // The ticks are set when the menu is prepared, so it is prepared again before they are read.
    FManager->PreparePopupVid();
    EXPECT_TRUE(FManager->NReport->isChecked());
    EXPECT_FALSE(FManager->NShowAll->isChecked());
    // Closing is what writes the look to the settings, so the file is opened for reading only
    // after this.
    FManager->reject();

    TOvTextBank kept(nullptr, SettingsIniFile());
    kept.SetSection("Менеджер шаблонов");
    EXPECT_EQ(kept.ReadInteger("ShellListView1.ViewStyle", -1), TShellListView::vsReport);
    EXPECT_TRUE(kept.ReadBool("ShellListView1.filterDOC"));
    EXPECT_TRUE(kept.ValueExists("ShellListView1.Width"));
    EXPECT_TRUE(kept.ValueExists("cennDLG_.Left"));

    // The next manager opens as it was left.
    TcennDLG_ again;
    again.SetFolder(FFolder.path());
    again.show();
    EXPECT_EQ(again.ShellListView1->ViewStyle(), TShellListView::vsReport);
    // Five of the nine files pass the saved filter, which shows that the list was filled with the
    // settings already applied.
    EXPECT_EQ(again.ShellListView1->FileNames(),
              QStringList({ "c.xls", "other.docx", "price.docx", "tag.doc", "tag.xlsx" }));
}

TEST_F(cennDLGTest, TemplateCommandsGoThroughThePrintingComponent)
{
    Open();
    Select("readme.txt");
    // For a file that is not a template all three commands end without sending anything.
    FManager->EditSelected();
    FManager->CheckSelected();
    FManager->PrintSelected();
    EXPECT_TRUE(FFake.Commands().isEmpty());

    Select("price.docx");
    FManager->EditSelected();
    // Editing leaves the full path as the template, whereas choosing leaves the bare name.
    EXPECT_EQ(FManager->Template(), FFolder.filePath("price.docx"));
    FManager->CheckSelected();
    FManager->PrintSelected();
    const QList<TFakeCommand> sent = FFake.Commands();
    // Three calls give four commands, because printing sends two. The path travels as "filename"
    // when editing and as "fileName" when checking.
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent[0].Name, "EditLabelTemplateMSWordFileLast");
    EXPECT_EQ(sent[0]["filename"], FFolder.filePath("price.docx"));
    EXPECT_EQ(sent[1].Name, "CheckLabelTemplateMSWordFileLast");
    EXPECT_EQ(sent[1]["fileName"], FFolder.filePath("price.docx"));
    // Without goods to print only the formats and the firm switch go.
    EXPECT_EQ(sent[2].Name, "GetFormatsCNN");
    EXPECT_EQ(sent[3].Name, "DisabledFirm");
}
