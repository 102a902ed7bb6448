/*
 * Tests a message that waits before its box appears, so that requests made during the wait end in
 * one box. Two cases use a manual timer, where Fire ends the wait at once, and record the boxes
 * instead of showing them. The last case runs the Qt timer on the real event loop.
 */
#include "foundation/OvDeferredMessage.h"
#include "tests/support/ManualTimer.h"
#include "tests/support/ScriptedMessageBoxes.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

TEST(OvDeferredMessage, OneBoxAfterTheFirstRequestWithTheLastText)
{
    TScriptedMessageBoxes boxes;
    TManualTimer::TState timer;
    // The message owns the timer object, so the test keeps the timer's state outside it. The state
    // is declared first and therefore outlives the message.
    TDeferredMessage message(std::make_unique<TManualTimer>(timer));
    SetApplicationTitle("Title");
    QWidget first;
    QWidget second;

    message.ShowDeferredMessage(&first, "first", MbOk);
    EXPECT_TRUE(message.IsPending());
    EXPECT_EQ(timer.Interval, 1600);
    message.ShowDeferredMessage(&second, "second", MbIconWarning);
    // The second request does not restart the wait.
    EXPECT_EQ(timer.Starts, 1);
    EXPECT_TRUE(boxes.Shown.isEmpty());

    TManualTimer::Fire(timer);
    ASSERT_EQ(boxes.Shown.size(), 1);
    EXPECT_EQ(boxes.Shown[0].Text, "second");
    EXPECT_EQ(boxes.Shown[0].Caption, "Title");
    // Flags are replaced like the text and owner, not combined with the MbOk of the first request.
    EXPECT_EQ(boxes.Shown[0].Flags, MbIconWarning);
    EXPECT_EQ(boxes.Shown[0].Owner, &second);
    EXPECT_FALSE(message.IsPending());

    // Idle again: the next request waits anew.
    message.ShowDeferredMessage(nullptr, "third", MbOk);
    EXPECT_EQ(timer.Starts, 2);
    TManualTimer::Fire(timer);
    ASSERT_EQ(boxes.Shown.size(), 2);
    EXPECT_EQ(boxes.Shown[1].Text, "third");
}

TEST(OvDeferredMessage, EmptyTextShowsNothingAndAClosedOwnerLeavesTheBoxUnowned)
{
    TScriptedMessageBoxes boxes;
    TManualTimer::TState timer;
    TDeferredMessage message(std::make_unique<TManualTimer>(timer));

    message.ShowDeferredMessage(nullptr, "", MbOk);
    TManualTimer::Fire(timer);
    EXPECT_TRUE(boxes.Shown.isEmpty());

    auto owner = std::make_unique<QWidget>();
    message.ShowDeferredMessage(owner.get(), "text", MbOk);
    // The owner dies during the wait, so the message must notice this and not pass on a dangling
    // pointer.
    owner.reset();
    TManualTimer::Fire(timer);
    ASSERT_EQ(boxes.Shown.size(), 1);
    EXPECT_EQ(boxes.Shown[0].Owner, nullptr);
}

TEST(OvDeferredMessage, QtTimerFiresOnceAndNeverAfterItIsDestroyed)
{
    int fired = 0;
    TQtDeferredTimer timer;
    timer.Start(1, [&] { ++fired; });
    EXPECT_TRUE(timer.IsActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired > 0; }, 5000));
    // A repeating 1 ms timer would fire again within this time, so the count of 1 proves a single
    // shot.
    QTest::qWait(20);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.IsActive());

    // A module unloaded while it waits takes its timer with it.
    int late = 0;
    {
        TQtDeferredTimer doomed;
        doomed.Start(1, [&] { ++late; });
    }
    QTest::qWait(30);
    EXPECT_EQ(late, 0);
}
