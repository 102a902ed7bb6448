/*
 * Drives the output dialog and the countdown behind it with a hand-fired timer, so that seconds
 * pass without waiting. The countdown is tested alone first: it reports the ticks that leave time
 * and expires once. The dialog tests then seed the two settings, close the dialog by ticks, clicks
 * or the close box, and compare the answer with what ended up stored. Settings outlive a dialog,
 * so the fixture resets them before each of its tests.
 */
#include "plugins/office/CrPrintMSWord.h"

#include "foundation/LibTextiStrok.h"
#include "foundation/OvOldTune.h"
#include "tests/support/ManualTimer.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QStringPrinter.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

QString Pause(int seconds)
{
    return TxtPause() + " " + QString::number(seconds) + " " + TxtSecondsAbbrev();
}

TEST(OutputCountdown, RunsDownOneTickAtATimeAndEndsOnce)
{
    struct Case
    {
        const char *Name;
        int Pause;
        QStringList Texts; // shown at the start and after each tick that leaves time
    };
    const Case cases[] = {
        { "three seconds", 3, { Pause(3), Pause(2), Pause(1) } },
        { "twenty-five count as ten",
          25,
          { Pause(10), Pause(9), Pause(8), Pause(7), Pause(6), Pause(5), Pause(4), Pause(3), Pause(2), Pause(1) } },
        { "none", 0, {} },
        { "below none", -4, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TManualTimer::TState ticks;
        QStringList shown;
        int expired = 0;
        // The text callback needs the very object whose constructor receives it, so it goes
        // through this pointer, set right after construction. Nothing may call back before that,
        // as the pointer is still null.
        TOutputCountdown *countdown = nullptr;
        TOutputCountdown made(
            c.Pause, [&] { shown.append(countdown->Text()); }, [&] { ++expired; },
            std::make_unique<TManualTimer>(ticks));
        countdown = &made;
        // An empty list stands for a pause of zero or less: the countdown must not start, the
        // timer stays inactive and there is no text.
        if (c.Texts.isEmpty()) {
            EXPECT_FALSE(made.Running());
            EXPECT_EQ(made.Text(), "");
            EXPECT_FALSE(ticks.Active);
            continue;
        }
        // The starting text does not come through the callback and is added by hand. For a pause
        // of 3 the list gets 3 here, then 2 and 1 from two ticks; the third tick expires without a
        // text and ends the loop below.
        shown.append(made.Text());
        EXPECT_EQ(ticks.Interval, 1000);
        while (ticks.Active)
            TManualTimer::Fire(ticks);
        EXPECT_EQ(shown, c.Texts);
        EXPECT_EQ(expired, 1);
        EXPECT_FALSE(made.Running());
    }
}

TEST(OutputCountdown, AStopIsForGood)
{
    TManualTimer::TState ticks;
    int expired = 0;
    TOutputCountdown countdown(
        3, {}, [&] { ++expired; }, std::make_unique<TManualTimer>(ticks));
    TManualTimer::Fire(ticks);
    countdown.Stop();
    // This tick comes after the stop and must change nothing: the one before took 3 to 2, and 2 it
    // stays.
    TManualTimer::Fire(ticks);
    EXPECT_EQ(countdown.Remaining(), 2);
    EXPECT_FALSE(countdown.Running());
    EXPECT_EQ(expired, 0);
}

class CrPrintMSWordTest : public testing::Test
{
protected:
    void SetUp() override { Store(0, 0); }
    static void Store(int choice, int pause)
    {
        WriteSettingInt(TxtPrinterOutput(), choice);
        WriteSettingInt(TxtPrintDialogPause(), pause);
    }
};

TEST_F(CrPrintMSWordTest, TheCountdownClosesWithTheRememberedChoice)
{
    Store(1, 3);
    TCrPrintMSWord_ dialog;
    TManualTimer::TState ticks;
    // The tick source is swapped after construction, and the countdown the constructor began must
    // carry on with it from the full 3 seconds.
    dialog.Countdown().SetTickSource(std::make_unique<TManualTimer>(ticks));
    EXPECT_EQ(dialog.windowTitle(), TxtPrint());
    EXPECT_EQ(dialog.RadioButton1->text(), TxtOutputToWord());
    EXPECT_TRUE(dialog.RadioButton2->isChecked());
    EXPECT_EQ(dialog.Label1->text(), Pause(3));
    TManualTimer::Fire(ticks);
    EXPECT_EQ(dialog.Label1->text(), Pause(2));
    TManualTimer::Fire(ticks);
    EXPECT_EQ(dialog.Label1->text(), Pause(1));
    // Zero is also QDialog::Rejected, the result a dialog has before anything closes it, so after
    // two of three ticks it is still undecided.
    EXPECT_EQ(dialog.result(), 0);
    TManualTimer::Fire(ticks);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Choice(), OutputPrint);
    EXPECT_EQ(ReadSettingInt(TxtPrinterOutput()), 1);
}

TEST_F(CrPrintMSWordTest, AChoiceByHandStopsTheCountdownAndOkStoresIt)
{
    Store(1, 5);
    TCrPrintMSWord_ dialog;
    TManualTimer::TState ticks;
    dialog.Countdown().SetTickSource(std::make_unique<TManualTimer>(ticks));
    dialog.RadioButton1->click();
    EXPECT_FALSE(ticks.Active);
    dialog.OKBtn->click();
    EXPECT_EQ(dialog.Choice(), OutputOpen);
    EXPECT_EQ(ReadSettingInt(TxtPrinterOutput()), 0);
    EXPECT_EQ(ReadSettingInt(TxtPrintDialogPause()), 5);
}

TEST_F(CrPrintMSWordTest, StoredChoicesOutsideTheTwoKeepTheFirstAndNoPauseWaits)
{
    for (int stored : { 0, 7, -1 }) {
        Store(stored, 0);
        TCrPrintMSWord_ dialog(nullptr, TxtOutputToExcel());
        EXPECT_TRUE(dialog.RadioButton1->isChecked()) << stored;
        EXPECT_EQ(dialog.RadioButton1->text(), TxtOutputToExcel());
        EXPECT_EQ(dialog.Label1->text(), "");
        EXPECT_FALSE(dialog.Countdown().Running());
    }
}

TEST_F(CrPrintMSWordTest, AskOutputChoiceAnswersByTheWayTheDialogClosed)
{
    struct Case
    {
        const char *Name;
        std::function<void(TCrPrintMSWord_ *)> Close;
        int Answer;
        int Stored;
    };
    const Case cases[] = {
        { "OK on the word processor", [](TCrPrintMSWord_ *d) { d->OKBtn->click(); }, OutputOpen, 0 },
        { "OK on the printer",
          [](TCrPrintMSWord_ *d) {
              d->RadioButton2->click();
              d->OKBtn->click();
          },
          OutputPrint, 1 },
        { "cancel stores nothing",
          [](TCrPrintMSWord_ *d) {
              d->RadioButton2->click();
              d->CancelBtn->click();
          },
          OutputNone, 7 },
        { "the close box", [](TCrPrintMSWord_ *d) { d->close(); }, OutputNone, 7 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // 7 matches neither button, so a setting left alone can be told from a stored 0 or 1. The
        // dialog then opens on its first button, and the pause of 0 keeps the countdown out of the
        // way.
        Store(7, 0);
        OnNextModalDialog([&](QDialog *dialog) { c.Close(qobject_cast<TCrPrintMSWord_ *>(dialog)); });
        EXPECT_EQ(AskOutputChoice(), c.Answer);
        EXPECT_EQ(ReadSettingInt(TxtPrinterOutput()), c.Stored);
        EXPECT_EQ(ReadSettingInt(TxtPrintDialogPause()), 0);
    }
}

} // namespace
