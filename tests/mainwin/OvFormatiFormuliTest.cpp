/*
 * Runs the format and formula commands of the main window against a fake main library that records
 * what it is sent and gives prepared answers. SetUp seeds two rows, lets the window connect with
 * kSaved as the library's answer, then clears the record, so a test counts just the commands of
 * its own action. From there a test triggers an action and compares the recorded commands, the
 * grid's formula text and the rows of tab1.
 */
#include "mainwin/OvFormatiFormuli.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPasswords.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvDeferredMessage.h"
#include "goods/OvDBGrid.h"
#include "mainwin/MainOrnavikKivo.h"
#include "platform/SqlConnection.h"
#include "tests/support/FakeMainLibrary.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/ShippedDatabase.h"
#include "tests/support/TestHome.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kSaved = QStringLiteral("<Страна> := <Цена> + 1;");

class OvFormatiFormuliTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ClearTestDataFolders();
        ASSERT_NO_FATAL_FAILURE(InstallShippedDatabase());
        const QString database = DefaultDatabaseFile(false);
        {
            // The scope closes the seeding connection before the window opens the same file.
            TSqlConnection seed;
            ASSERT_TRUE(seed.Open(database));
            // FIELD4 is left unset, so a value in it later can come only from a recalculation.
            for (int price : { 2, 5 })
                ASSERT_TRUE(seed.Exec("INSERT INTO tab1 (FIELD1, FIELD3) VALUES ('x', ?1)", { price }));
        }
        // The answer has to be ready before ConnectDatabase, which is when the grid asks for its
        // formulas.
        FFake.Answer("GetFormulsCNN", 1, { { "result", "-1" }, { "Value", kSaved } });
        FWindow = std::make_unique<TMainOrnavikKivo_>();
        FWindow->ConnectDatabase();
        FFake.Clear();
    }

    // Reads FIELD4 through the window's own connection; a row not recalculated gives "".
    QStringList Countries()
    {
        QStringList values;
        TSqlStatement query = FWindow->OvPADOConnection->Prepare("SELECT FIELD4 FROM tab1 ORDER BY i1");
        while (query.Step() == TSqlStep::Row)
            values.append(query.Text(0));
        return values;
    }

    TFakeMainLibrary FFake;
    TScriptedMessageBoxes FBoxes;
    // Declared last, so the window is destroyed while the fake library and the boxes still exist.
    std::unique_ptr<TMainOrnavikKivo_> FWindow;
};

} // namespace

TEST_F(OvFormatiFormuliTest, TheGridTakesTheSavedFormulasAtConnectAndAfterTheDialog)
{
    EXPECT_EQ(FWindow->OvDBGrid->MyFormuli(), kSaved);
    // The dialog closed without "Пересчитать": nothing recalculated, the saved list read back.
    FWindow->OvDBGrid->SetMyFormuli("<Страна> := 0;");
    FFake.Answer("GetFormulsCNN", 1, { { "result", "-1" }, { "Value", "<Страна> := 7;" } });
    FWindow->Action("ActionFormuli")->trigger();
    const QList<TFakeCommand> sent = FFake.Commands();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].Name, "SetFormulsCNN");
    // Addresses travel in the command as numbers; equality shows that the library gets this very
    // grid record and this very callback.
    EXPECT_EQ(sent[0]["DBGrid"].toLongLong(), reinterpret_cast<qint64>(FWindow->OvDBGrid->GridRecord()));
    EXPECT_EQ(sent[0]["ProcFormuli"].toLongLong(), reinterpret_cast<qint64>(&ApplyFormulasText));
    EXPECT_EQ(sent[1].Name, "GetFormulsCNN");
    EXPECT_EQ(FWindow->OvDBGrid->MyFormuli(), "<Страна> := 7;");
    EXPECT_EQ(Countries(), QStringList({ "", "" }));
    EXPECT_EQ(FormulasGrid(), FWindow->OvDBGrid);
}

TEST_F(OvFormatiFormuliTest, RecalculatingUsesTheDialogsTextThenTheSavedOneHolds)
{
    // Prices 2 and 5 times 3 give 6,00 and 15,00, while kSaved would have given 3 and 6, so the
    // results tell which text was used.
    FFake.RecalcWith("<Страна> := <Цена> * 3;");
    FWindow->Action("ActionFormuli")->trigger();
    // The rows were recalculated with the dialog's text, unsaved as it was.
    EXPECT_EQ(Countries(), QStringList({ "6,00", "15,00" }));
    EXPECT_EQ(FWindow->OvDBGrid->MyFormuli(), kSaved);
}

TEST_F(OvFormatiFormuliTest, WithoutTheLibraryTheGridHasNoFormulas)
{
    QTemporaryDir empty;
    SetMainLibraryFolder(empty.path());
    FWindow->OvFormatiFormuli1->EditFormulasCommand();
    EXPECT_EQ(FWindow->OvDBGrid->MyFormuli(), "");
    // The missing library is told, here and not in a later test.
    ASSERT_TRUE(QTest::qWaitFor([] { return !DeferredMessage().IsPending(); }, TDeferredMessage::kDelay + 3000));
    ASSERT_FALSE(FBoxes.Shown.isEmpty());
    EXPECT_TRUE(FBoxes.Shown.last().Text.startsWith(TxtCheckLibraryPresent()))
        << FBoxes.Shown.last().Text.toStdString();
}

TEST_F(OvFormatiFormuliTest, PasswordsRefuseTheirDialogs)
{
    // Run once without passwords: the formats command sends one command and reads nothing back,
    // unlike the formulas one.
    FWindow->Action("ActionFormati")->trigger();
    QList<TFakeCommand> sent = FFake.Commands();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].Name, "SetFormatsCNN");
    EXPECT_EQ(sent[0]["DBGrid"].toLongLong(), reinterpret_cast<qint64>(FWindow->OvDBGrid->GridRecord()));
    FFake.Clear();

    ASSERT_TRUE(StorePassword(TPasswordArea::Formats, "f"));
    ASSERT_TRUE(StorePassword(TPasswordArea::Formulas, "g"));
    FWindow->Action("ActionFormati")->trigger();
    FWindow->Action("ActionFormuli")->trigger();
    // A refusal comes before anything reaches the library, so the record stays as empty as Clear
    // left it.
    EXPECT_TRUE(FFake.Commands().isEmpty());
    ASSERT_EQ(FBoxes.Shown.size(), 2);
    EXPECT_EQ(FBoxes.Shown[0].Text, TxtFormatsEditBan() + " " + TxtAskAdminForFullAccess());
    EXPECT_EQ(FBoxes.Shown[1].Text, TxtFormulasEditBan() + " " + TxtAskAdminForFullAccess());
    EXPECT_EQ(FWindow->OvDBGrid->MyFormuli(), kSaved);
}
