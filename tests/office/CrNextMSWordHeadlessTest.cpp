// The word-processor template editor's lengths and proposed names, without an office.
#include "plugins/office/CrNextMSWord.h"
#include "plugins/office/InputNF.h"

#include "foundation/LibPathsFiles.h"
#include "platform/PathTools.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(CrNextMSWordLengths, CentimetresAreShownAndTypedAsTheEditorConverts)
{
    struct Shown
    {
        // A centimetre counts as 28.35 points and the result is rounded to two decimals, with a
        // comma and no trailing zeros: 100 / 28.35 = 3.527 gives "3,53", and 0.1 / 28.35 = 0.0035
        // gives "0".
        double points;
        const char *text;
    } shown[] = { { 100, "3,53" }, { 56.7, "2" }, { 28.35 * 2.5, "2,5" }, { 10, "0,35" }, { 0, "0" }, { 0.1, "0" } };
    for (const Shown &s : shown)
        EXPECT_EQ(CentimetresText(s.points), s.text) << s.points;

    // Comma and point are both accepted and outer blanks are ignored. Points are rounded to two
    // decimals: 2.5 x 28.35 = 70.875 becomes 70.88. A round trip is thus not exact, as 100 points
    // are shown as 3,53 and typed back as 100.08.
    struct Typed
    {
        const char *text;
        bool number;
        double points;
    } typed[] = {
        { "2", true, 56.7 }, { "2,5", true, 70.88 }, { "2.5", true, 70.88 }, { " 3,53 ", true, 100.08 },
        { "abc", false, 0 }, { "", false, 0 },    { "2,5,1", false, 0 },
    };
    for (const Typed &t : typed) {
        // A value no valid length has, so a rejected text can be seen to leave the caller's
        // variable alone.
        double points = -1;
        EXPECT_EQ(TypedCentimetres(t.text, points), t.number) << t.text;
        if (t.number)
            EXPECT_DOUBLE_EQ(points, t.points) << t.text;
        else
            EXPECT_EQ(points, -1) << t.text << ": nothing changed";
    }
}

TEST(CrNextMSWordNames, TheFirstFreeNumberIsProposed)
{
    // The lowest unused number wins, so a gap is filled before the row is extended. Names are
    // compared without letter case but with their extension, so a .docx does not block the same
    // number as .doc.
    struct Case
    {
        const char *name;
        QStringList files;
        const char *proposal;
    } cases[] = {
        { "none", {}, "Новый шаблон (1).doc" },
        { "(1) taken", { "Новый шаблон (1).doc" }, "Новый шаблон (2).doc" },
        { "(1) and (2) taken", { "Новый шаблон (1).doc", "Новый шаблон (2).doc" }, "Новый шаблон (3).doc" },
        { "a gap", { "Новый шаблон (1).doc", "Новый шаблон (3).doc" }, "Новый шаблон (2).doc" },
        { "other letter case", { "НОВЫЙ ШАБЛОН (1).DOC" }, "Новый шаблон (2).doc" },
        { "other extension", { "Новый шаблон (1).docx" }, "Новый шаблон (1).doc" },
    };
    for (const Case &c : cases) {
        // A folder per case keeps the files of one row from taking numbers in the next.
        const QString folder = TestHomePath(QStringLiteral("names/") + c.name);
        QDir().mkpath(folder);
        // Opening for writing creates an empty file; the temporary closes it at the end of the
        // statement.
        for (const QString &file : c.files)
            QFile(JoinPath(folder, file)).open(QIODevice::WriteOnly);
        EXPECT_EQ(FreeTemplateName(folder, ".doc"), JoinPath(folder, c.proposal)) << c.name;
    }
}

TEST(CrNextMSWordNames, TheDialogGivesTheTypedNameInTheTemplateFolderOrTheProposal)
{
    const QString folder = TemplateFolder();
    // Expects number 1 to be free in the template folder. Proposing a name creates no file, so the
    // same proposal holds for all the rows.
    const QString proposal = JoinPath(folder, "Новый шаблон (1).doc");
    struct Case
    {
        const char *name;
        const char *typed; // nullptr: "По умолчанию"
        QString expected;
    } cases[] = {
        { "by default", nullptr, proposal },
        { "a bare name", "Мой ценник", JoinPath(folder, "Мой ценник.doc") },
        { "a name with its extension", "Мой.docx", JoinPath(folder, "Мой.docx") },
        { "a name in another folder", "/tmp/elsewhere/Мой", "/tmp/elsewhere/Мой.doc" },
        { "an emptied box", "", proposal },
    };
    for (const Case &c : cases) {
        QString shown;
        // Set before the call below, which blocks until the dialog is answered.
        OnNextModalDialog([&](QDialog *dialog) {
            auto *input = qobject_cast<TInputNF_ *>(dialog);
            ASSERT_TRUE(input);
            EXPECT_EQ(input->windowTitle(), "Введите имя файла шаблона ценника");
            EXPECT_EQ(input->CancelBtn->text(), "По умолчанию");
            shown = input->E1->text();
            // The second button does not abandon the operation here: it accepts the proposal, as
            // emptying the box does. A typed extension is kept even if another was asked for, and
            // a typed folder replaces the template folder.
            if (!c.typed) {
                input->CancelBtn->click();
                return;
            }
            input->E1->setText(QString::fromUtf8(c.typed));
            input->OKBtn->click();
        });
        EXPECT_EQ(ProposeTemplateName(".doc"), c.expected) << c.name;
        EXPECT_EQ(shown, proposal) << c.name;
    }
}

} // namespace
