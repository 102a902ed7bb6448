/*
 * Checks how a plugin command is found by name, has its parameters verified, gets an owner window
 * and is run. The command table points to plain functions that cannot reach the fixture, so the
 * stub handlers leave what they saw in a global record, which SetUp resets. Tests send parameter
 * text through Run and then compare the return code, the result pointer, the record and the window
 * handle. The last test covers the window handle functions alone.
 */
#include "foundation/LibPluginProtocol.h"
#include "foundation/LibPluginWindow.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct TRecord
{
    int Runs = 0;
    // No test uses -1 as a handle, so it cannot be confused with the 0 of a command run without an
    // owner.
    intptr_t HandleDuringRun = -1;
    TMassProc Host {};
    QString Name;
    // Starts as true, so that false after a run shows that the handler really read the missing
    // flag.
    bool Enf = true;
};

TRecord gRecord;

int32_t Record(TPluginCall &call)
{
    ++gRecord.Runs;
    // Read while the command runs, because some owner rules put the old handle back afterwards.
    gRecord.HandleDuringRun = PluginWindowHandle();
    gRecord.Host = call.Host;
    gRecord.Name = call.Text(u"fileName");
    gRecord.Enf = call.Flag(u"enf");
    call.Answer({ { "result", "-1" } });
    return 1;
}

int32_t Fail(TPluginCall &)
{
    ++gRecord.Runs;
    gRecord.HandleDuringRun = PluginWindowHandle();
    // Thrown after recording, so the test can still see which owner was in force.
    throw std::runtime_error("escaped");
}

using enum TPluginOwner;

// Each row gives the name, the text keys that must be present, whether a host record is required,
// the owner rule and the handler, which is null for a command not built yet.
const TPluginCommand kCommands[] = {
    { "EditTemplate", { "fileName", "fields" }, false, None, Record },
    { "CheckTemplate", { "fileName" }, true, Host, Record },
    { "PrintLabels", { "fileName" }, false, NoneRemembered, Record },
    { "ImportRows", {}, false, NoneWhileRunning, Fail },
    { "ImportRowsQuietly", {}, false, NoneWhileRunning, Record },
    { "NotBuiltYet", { "fileName" }, true, None, nullptr },
};

QByteArray Params(std::initializer_list<std::pair<const char *, QString>> keys)
{
    TStringSet set;
    for (const auto &[name, value] : keys)
        set.FindOrAdd(QString::fromLatin1(name))->SetValue(value);
    return set.GetTextUtf8();
}

class LibPluginProtocolTest : public testing::Test
{
protected:
    void SetUp() override
    {
        gRecord = TRecord();
        // Each call remembers the handle in force before it. Going through 0 therefore starts
        // every test with 4242 current and 0 remembered, whatever ran earlier.
        SyncPluginWindow(0);
        SyncPluginWindow(4242); // the host's window, as the main library sets it
    }

    int32_t Run(const char *command, const QByteArray &params)
    {
        Result = kUntouched;
        return RunPluginCommand(kCommands, command, params.constData(), &Result);
    }

    // EXPECT_EQ on this compares addresses, not text, so it proves that the result pointer was
    // never assigned.
    static constexpr const char *kUntouched = "untouched";
    const char *Result = kUntouched;
};

TEST_F(LibPluginProtocolTest, NamesMatchInAnyLetterCaseAndAnUnknownNameTouchesNothing)
{
    EXPECT_EQ(Run("edittemplate", Params({ { "fileName", "a.docx" }, { "fields", "" } })), 1);
    EXPECT_EQ(gRecord.Name, "a.docx");
    EXPECT_STREQ(Result, Params({ { "result", "-1" } }).constData());
    // Near misses: one letter short, one too many, empty, and a space inside.
    for (const char *unknown : { "EditTemplat", "EditTemplates", "", "Edit Template" }) {
        EXPECT_EQ(Run(unknown, Params({ { "fileName", "a.docx" }, { "fields", "" } })), 0) << unknown;
        EXPECT_EQ(Result, kUntouched) << unknown;
    }
    EXPECT_EQ(gRecord.Runs, 1);
}

TEST_F(LibPluginProtocolTest, AMissingTextKeyOrHostRecordFailsTheCommandBeforeItRuns)
{
    TMassProc host {};
    host.HostWindow = 777;
    host.Reserved2 = 55;
    // The first row serves twice: it lacks "fields" for EditTemplate and the host record for
    // CheckTemplate. An empty text key is accepted elsewhere, but an empty MassProc is not.
    struct Case
    {
        const char *name;
        QByteArray params;
    } cases[] = {
        { "no fields", Params({ { "fileName", "a.docx" } }) },
        { "no parameters at all", QByteArray() },
        { "no MassProc", Params({ { "fileName", "a.docx" } }) },
        { "MassProc zero", Params({ { "fileName", "a.docx" }, { "MassProc", "0" } }) },
        { "MassProc not a number", Params({ { "fileName", "a.docx" }, { "MassProc", "12ab" } }) },
        { "MassProc empty", Params({ { "fileName", "a.docx" }, { "MassProc", "" } }) },
    };
    EXPECT_EQ(Run("EditTemplate", cases[0].params), 0);
    EXPECT_EQ(Run("EditTemplate", cases[1].params), 0);
    for (const Case &c : cases)
        EXPECT_EQ(Run("CheckTemplate", c.params), 0) << c.name;
    EXPECT_EQ(gRecord.Runs, 0);
    EXPECT_EQ(Result, kUntouched);
    // A failed command chose no owner either.
    EXPECT_EQ(PluginWindowHandle(), 4242);

    // The record travels as its address in decimal digits, so it must stay alive until the call
    // returns.
    const QByteArray withHost =
        Params({ { "fileName", "a.docx" }, { "MassProc", QString::number(reinterpret_cast<intptr_t>(&host)) } });
    EXPECT_EQ(Run("CheckTemplate", withHost), 1);
    EXPECT_EQ(gRecord.Host.HostWindow, 777);
    EXPECT_EQ(gRecord.Host.Reserved2, 55);
    // "enf" missing reads as false.
    EXPECT_FALSE(gRecord.Enf);
    // A command not built yet answers 0 after its checks, the result untouched.
    EXPECT_EQ(Run("NotBuiltYet", withHost), 0);
    EXPECT_EQ(Result, kUntouched);
}

TEST_F(LibPluginProtocolTest, EachCommandGivesItsWindowsTheOwnerItsRuleSays)
{
    const QByteArray params = Params({ { "fileName", "a" }, { "fields", "" } });
    EXPECT_EQ(Run("PrintLabels", params), 1);
    EXPECT_EQ(gRecord.HandleDuringRun, 0);
    // Through SyncApp with 0: the host's handle is what an unload puts back.
    EXPECT_EQ(RememberedPluginWindowHandle(), 4242);

    // The current handle is 0 here, so this call remembers 0. Had EditTemplate cleared the handle
    // through SyncPluginWindow, 4242 would be remembered afterwards.
    SyncPluginWindow(4242);
    EXPECT_EQ(Run("EditTemplate", params), 1);
    EXPECT_EQ(gRecord.HandleDuringRun, 0);
    EXPECT_EQ(PluginWindowHandle(), 0);
    EXPECT_EQ(RememberedPluginWindowHandle(), 0) << "cleared directly, nothing remembered";

    SyncPluginWindow(4242);
    EXPECT_EQ(Run("ImportRowsQuietly", params), 1);
    EXPECT_EQ(gRecord.HandleDuringRun, 0);
    // This rule lasts only for the run: the host's handle is back without another SyncPluginWindow
    // call.
    EXPECT_EQ(PluginWindowHandle(), 4242);
    // Also when an error escapes the command, which then answers 0.
    EXPECT_EQ(Run("ImportRows", params), 0);
    EXPECT_EQ(gRecord.HandleDuringRun, 0);
    EXPECT_EQ(PluginWindowHandle(), 4242);
}

TEST(LibPluginWindow, SyncAppRemembersTheHandleInForceBeforeIt)
{
    SyncPluginWindow(0);
    SyncPluginWindow(11);
    SyncPluginWindow(22);
    EXPECT_EQ(PluginWindowHandle(), 22);
    EXPECT_EQ(RememberedPluginWindowHandle(), 11);
    EXPECT_EQ(PluginOwnerWindow(), nullptr) << "a handle of no window";
    SetPluginWindowHandle(0);
    // Setting the handle directly leaves the remembered one alone; through SyncPluginWindow it
    // would now be 22.
    EXPECT_EQ(RememberedPluginWindowHandle(), 11);
}

} // namespace
