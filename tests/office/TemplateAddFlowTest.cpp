/*
 * Checks how a waiting price-tag template is listed, opened, deleted, fetched from elsewhere and
 * moved into the template folder. The work is done on real files in folders the fixture makes,
 * while the message boxes, the file dialog, the launcher and the line editor answer from scripts
 * and record what they were asked. Answers therefore have to be set before the call that needs
 * them. Tests that go through both kinds call SetUp again for each round, so that every round
 * begins with empty folders.
 */
#include "plugins/office/TemplateAddFlow.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/ScriptedOpenFileDialog.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

struct TKindCase
{
    const char *Name;
    TTemplateAddKind Kind;
    // A name of each extension in another letter case, and a name whose extension is
    // neither.
    QString First, Second, Other;
};

// The kinds differ in their extensions, in the suffix put on a name typed without one, and in how
// the selection is found again after a refill. Each kind's Other has an extension of the other
// kind, so a list that mixed them would show it.
const TKindCase Kinds[] = {
    { "word processor", { { "doc", "docx" }, ".DOC", "doc", TTemplateAddKind::TReselect::ByIndex }, "c.Doc",
      "a.DOCX", "z.xls" },
    { "spreadsheet", { { "xls", "xlsx" }, ".XLS", "xls", TTemplateAddKind::TReselect::ByName }, "c.Xls", "a.XLSX",
      "z.doc" },
};

// The folder must exist already. A write that stores fewer bytes than given counts as a failure.
bool Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The marker text keeps a file that cannot be opened apart from one that is empty.
QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// In code-point order, whatever the locale.
QStringList Files(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files, QDir::NoSort);
    names.sort();
    return names;
}

// A fresh template folder and waiting folder for each case.
class TemplateAddFlowTest : public testing::Test
{
protected:
    // Runs before each test and is also called by hand inside the loops. It empties the folders
    // but leaves Typed, Asked and Hooked alone, so a loop that compares those has to clear them
    // itself.
    void SetUp() override
    {
        const QString root = TestHomePath("add");
        QDir(root).removeRecursively();
        Templates = root + "/CNN";
        Waiting = root + "/NEWCNN";
        Elsewhere = root + "/elsewhere";
        for (const QString &folder : { Templates, Waiting, Elsewhere })
            QDir().mkpath(folder);
    }

    // A flow whose line editor answers from Typed (cancelled once it runs out) and whose
    // hooks write down their files.
    std::unique_ptr<TTemplateAddFlow> Flow(const TTemplateAddKind &kind)
    {
        // Made after the files are written when a test expects them listed at once; a file added
        // later needs a Refill.
        auto flow = std::make_unique<TTemplateAddFlow>(kind, Templates, Waiting);
        // The answer 1 accepts and 2 cancels. The text arrives holding the name on offer, which is
        // recorded in brackets before the typed one replaces it. The lambdas use the fixture's
        // lists, so the flow must not outlive the fixture.
        flow->EditName = [this](QString &text, const QString &prompt) {
            Asked.append(prompt + " [" + text + "]");
            if (Typed.isEmpty())
                return 2;
            text = Typed.takeFirst();
            return 1;
        };
        flow->CheckHook = [this](const QString &file) { Hooked.append("check " + file); };
        flow->EditHook = [this](const QString &file) { Hooked.append("edit " + file); };
        return flow;
    }

    QString Templates, Waiting, Elsewhere;
    QStringList Typed, Asked, Hooked;
};

} // namespace

TEST_F(TemplateAddFlowTest, ListsEachWaitingTemplateOnceFirstExtensionFirstAndCaptionsTheChoice)
{
    for (const TKindCase &c : Kinds) {
        SetUp();
        const QString first = c.Kind.Extensions[0], second = c.Kind.Extensions[1];
        // Written so that plain name order would be wrong: a.DOCX must come after c.Doc because
        // its extension is the second one. Matching has to ignore letter case, yet the listed
        // names keep theirs.
        for (const QString &name : { "b." + first, c.First, c.Second, "e." + second, c.Other })
            ASSERT_TRUE(Write(Waiting + '/' + name, "x"));
        QDir().mkpath(Waiting + "/d." + first); // a folder is no template
        auto flow = Flow(c.Kind);
        EXPECT_EQ(flow->Names(), QStringList({ "b." + first, c.First, c.Second, "e." + second })) << c.Name;
        EXPECT_EQ(flow->Selected(), 0) << c.Name;
        EXPECT_EQ(flow->Caption(), "Добавляем шаблон ценника - b." + first) << c.Name;
        EXPECT_TRUE(flow->ButtonsEnabled());
        flow->Select(2);
        EXPECT_EQ(flow->Caption(), "Добавляем шаблон ценника - " + c.Second) << c.Name;

        // Not handed to the flow, so it has to exist before Open is called.
        TRecordingLauncher launcher;
        flow->Open();
        ASSERT_EQ(launcher.Opened.size(), 1);
        EXPECT_EQ(launcher.Opened[0].toLocalFile(), Waiting + '/' + c.Second) << c.Name;
    }
}

TEST_F(TemplateAddFlowTest, WithNothingWaitingTheButtonsAreOffAndEachSaysNoTemplateIsChosen)
{
    for (const TKindCase &c : Kinds) {
        SetUp();
        TScriptedMessageBoxes boxes;
        TRecordingLauncher launcher;
        auto flow = Flow(c.Kind);
        EXPECT_EQ(flow->Caption(), "Добавляем шаблон ценника - новых ценников нет!") << c.Name;
        EXPECT_FALSE(flow->ButtonsEnabled());
        // With nothing selected each of the three calls ends in the same box, which makes three
        // equal texts below.
        flow->Open();
        flow->Delete();
        flow->Add();
        EXPECT_EQ(boxes.Texts(), QStringList(3, "Внимание! Не выбран шаблон ценника!: Выберите необходимый шаблон ценника."))
            << c.Name;
        EXPECT_TRUE(launcher.Opened.isEmpty());
    }
}

TEST_F(TemplateAddFlowTest, DeleteAsksWithNoAsDefaultAndTheSelectionFollowsTheKindsRule)
{
    for (const TKindCase &c : Kinds) {
        SetUp();
        const QString first = c.Kind.Extensions[0];
        const QStringList names { "a." + first, "b." + first, "c." + first };
        for (const QString &name : names)
            ASSERT_TRUE(Write(Waiting + '/' + name, "x"));
        auto flow = Flow(c.Kind);
        TScriptedMessageBoxes boxes;
        // The last name is chosen so that its index lies past the end once it is deleted.
        flow->Select(2);
        // Answering No first shows that the question comes before the file is touched.
        boxes.Answers = { IdNo };
        flow->Delete();
        ASSERT_EQ(boxes.Shown.size(), 1);
        EXPECT_EQ(boxes.Shown[0].Text, "Подтвердите удаление шаблона ценника \"c." + first + "\"");
        EXPECT_EQ(boxes.Shown[0].Flags, MbYesNo | MbIconQuestion | MbDefButton2);
        EXPECT_EQ(Files(Waiting), names);

        boxes.Answers = { IdYes };
        flow->Delete();
        EXPECT_EQ(Files(Waiting), names.mid(0, 2)) << c.Name;
        EXPECT_EQ(flow->Names(), names.mid(0, 2)) << c.Name;
        // Past the end by index the last name; by name, gone, the first.
        const bool byIndex = c.Kind.Reselect == TTemplateAddKind::TReselect::ByIndex;
        EXPECT_EQ(flow->SelectedName(), byIndex ? "b." + first : "a." + first) << c.Name;

        // A refill with a name added before the chosen one.
        flow->Select(1);
        ASSERT_TRUE(Write(Waiting + "/0." + first, "x"));
        flow->Refill();
        // The list is now 0, a, b. Index 1 has moved on to a, while b is still found by name at
        // index 2.
        EXPECT_EQ(flow->SelectedName(), byIndex ? "a." + first : "b." + first) << c.Name;
    }
}

TEST_F(TemplateAddFlowTest, FetchCopiesIntoTheWaitingFolderAndOverwritesOnlyOnYes)
{
    for (const TKindCase &c : Kinds) {
        SetUp();
        const QString name = "t." + c.Kind.Extensions[1];
        const QString chosen = Elsewhere + '/' + name;
        ASSERT_TRUE(Write(chosen, "new"));
        auto flow = Flow(c.Kind);
        TScriptedMessageBoxes boxes;
        TScriptedOpenFileDialog files;

        flow->Fetch(); // cancelled
        ASSERT_EQ(files.Asked.size(), 1);
        EXPECT_EQ(files.Asked[0].StartFolder, PersonalFolder());
        EXPECT_EQ(files.Asked[0].Filters, QStringList({ "Шаблон ценника (*." + c.Kind.Extensions[0] + " *." +
                                                        c.Kind.Extensions[1] + ")" }))
            << c.Name;
        EXPECT_EQ(files.Asked[0].DefaultSuffix, c.Kind.DefaultSuffix);
        EXPECT_TRUE(Files(Waiting).isEmpty());

        // Set once for the next three fetches: into an empty folder, then onto an existing file
        // with No and with Yes.
        files.Answers = { chosen };
        flow->Fetch();
        EXPECT_EQ(Read(Waiting + '/' + name), "new") << c.Name;
        EXPECT_EQ(flow->Names(), QStringList({ name })) << c.Name;
        EXPECT_TRUE(boxes.Shown.isEmpty());

        // Different content in the waiting copy makes a refused overwrite visible: No must leave
        // "old", Yes must bring "new".
        ASSERT_TRUE(Write(Waiting + '/' + name, "old"));
        boxes.Answers = { IdNo };
        flow->Fetch();
        ASSERT_EQ(boxes.Shown.size(), 1);
        EXPECT_EQ(boxes.Shown[0].Text, "Шаблон с таким именем уже существует, переписать?");
        EXPECT_EQ(boxes.Shown[0].Flags, MbYesNo | MbIconWarning);
        EXPECT_EQ(Read(Waiting + '/' + name), "old") << c.Name;

        boxes.Answers = { IdYes };
        flow->Fetch();
        EXPECT_EQ(Read(Waiting + '/' + name), "new") << c.Name;

        // The waiting folder's own file chosen: nothing to copy, nothing asked.
        boxes.Shown.clear();
        files.Answers = { Waiting + '/' + name };
        flow->Fetch();
        EXPECT_TRUE(boxes.Shown.isEmpty()) << c.Name;
        // Source and target are one file here, so removing the target before copying would lose
        // the template.
        EXPECT_EQ(Read(Waiting + '/' + name), "new") << c.Name;
    }
}

TEST_F(TemplateAddFlowTest, AddMovesTheTemplateAndOffersCheckAndEditorOnlyOnYes)
{
    for (const TKindCase &c : Kinds) {
        for (const bool yes : { true, false }) {
            SetUp();
            // The two rounds also share out the two extensions, each in its own letter case.
            const QString name = yes ? c.First : c.Second; // an extension in other letters is kept
            ASSERT_TRUE(Write(Waiting + '/' + name, "tag"));
            auto flow = Flow(c.Kind);
            TScriptedMessageBoxes boxes;
            // One default answers both questions, the check and the editor.
            boxes.DefaultAnswer = yes ? IdYes : IdNo;
            flow->Add();
            EXPECT_EQ(Files(Templates), QStringList({ name })) << c.Name;
            EXPECT_EQ(Read(Templates + '/' + name), "tag");
            EXPECT_TRUE(Files(Waiting).isEmpty()) << c.Name;
            EXPECT_TRUE(flow->Names().isEmpty());
            // The editor is offered even after No to the check, so both texts are expected in
            // either round.
            EXPECT_EQ(boxes.Texts(), QStringList({ "Внимание!: Проверить соответствие полей ценника и таблицы?",
                                                  "Внимание!: Редактировать этот шаблон ценника?" }));
            const QString added = Templates + '/' + name;
            EXPECT_EQ(Hooked, yes ? QStringList({ "check " + added, "edit " + added }) : QStringList()) << c.Name;
            // The name was free in the template folder, so the line editor had no reason to
            // appear.
            EXPECT_TRUE(Asked.isEmpty());
            // SetUp does not empty this list, and the next round compares it whole.
            Hooked.clear();
        }
    }
}

TEST_F(TemplateAddFlowTest, ATakenNameAsksForAnotherUntilItIsFreeAndAllowed)
{
    for (const TKindCase &c : Kinds) {
        const QString first = c.Kind.Extensions[0];
        const QString name = "t." + first;
        const QString prompt = "Шаблон ценника с данным наименованием уже существует, введите другое имя!";
        // Each entry in asked shows the text the editor was opened with: first the taken name,
        // then whatever was typed and turned down. Under "forbidden names" four of the five
        // answers are refused, which gives five prompts and four messages, and the plain x is then
        // accepted with the kind's suffix.
        struct Case
        {
            const char *name;
            QStringList typed;
            QStringList added; // the template folder after
            QStringList asked;
            int forbidden;
        } cases[] = {
            { "cancelled", {}, { name }, { prompt + " [" + name + "]" }, 0 },
            { "no extension", { "новый" }, { name, "новый" + c.Kind.AddedSuffix }, { prompt + " [" + name + "]" }, 0 },
            { "taken again",
              { name, "u." + first },
              { name, "u." + first },
              { prompt + " [" + name + "]", prompt + " [" + name + "]" },
              0 },
            { "forbidden names",
              { "../x", "", "..", "a\tb", "x" },
              { name, "x" + c.Kind.AddedSuffix },
              { prompt + " [" + name + "]", prompt + " [../x]", prompt + " []", prompt + " [..]", prompt + " [a\tb]" },
              4 },
        };
        for (const Case &each : cases) {
            SetUp();
            ASSERT_TRUE(Write(Waiting + '/' + name, "new"));
            ASSERT_TRUE(Write(Templates + '/' + name, "old"));
            // Taken from the front one at a time; once the list is empty the editor cancels, which
            // is how the first case ends.
            Typed = each.typed;
            // Prompts of the case before are still in the list.
            Asked.clear();
            auto flow = Flow(c.Kind);
            TScriptedMessageBoxes boxes;
            boxes.DefaultAnswer = IdNo;
            flow->Add();
            EXPECT_EQ(Files(Templates), each.added) << c.Name << " " << each.name;
            // The template that already had the name must keep its content, however the asking
            // ends.
            EXPECT_EQ(Read(Templates + '/' + name), "old") << c.Name << " " << each.name;
            EXPECT_EQ(Asked, each.asked) << c.Name << " " << each.name;
            // One file in the template folder means nothing was added, and then the waiting
            // template has to stay where it was.
            const bool cancelled = each.added.size() == 1;
            EXPECT_EQ(Files(Waiting), cancelled ? QStringList({ name }) : QStringList()) << c.Name << " " << each.name;
            EXPECT_EQ(boxes.Texts().count("Внимание!: Имя шаблона не может содержать символ / и переводы строк!"),
                      each.forbidden)
                << c.Name << " " << each.name;
            // Had "../x" been accepted, the file would have landed beside the template folder and
            // not in it.
            EXPECT_FALSE(QFile::exists(Templates + "/../x" + c.Kind.AddedSuffix));
        }
    }
}

TEST_F(TemplateAddFlowTest, ACopyThatFailsIsToldAndKeepsTheWaitingTemplate)
{
    ASSERT_TRUE(Write(Waiting + "/t.doc", "new"));
    // Removed after SetUp made it, so the name is free but the copy has no folder to go to.
    QDir(Templates).removeRecursively(); // nowhere to copy to
    auto flow = Flow(Kinds[0].Kind);
    TScriptedMessageBoxes boxes;
    flow->Add();
    // The failure is the only box: neither the check nor the editor is offered for a template that
    // did not arrive.
    EXPECT_EQ(boxes.Texts(), QStringList({ "Внимание!: Ошибка копирования!" }));
    EXPECT_TRUE(Asked.isEmpty());
    // The waiting file may go only after its copy has succeeded, or the user would lose the
    // template here.
    EXPECT_EQ(Files(Waiting), QStringList({ "t.doc" }));
}
