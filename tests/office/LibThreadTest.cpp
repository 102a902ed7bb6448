/*
 * Checks the life of a TMyThread: made suspended, started, its work run once on a worker, then its
 * steps repeated on the main thread until it is terminated. The steps need the main event loop, so
 * the tests wait with qWaitFor or qWait, which keep it turning, and use msleep where it must stand
 * still. TCounts records what ran and where, and TGate holds the work open for as long as a test
 * needs to look at it.
 */
#include "plugins/office/LibThread.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include <pthread.h>
#include <sys/resource.h>

namespace {

// A job the test lets go of when it wants.
struct TGate
{
    // Has to stay above Opened, whose initialiser takes the future from this promise; members are
    // initialised in the order of their declaration. The promise can be fulfilled only once, so a
    // gate serves a single test.
    std::promise<void> Open;
    std::shared_future<void> Opened = Open.get_future().share();
    std::atomic<bool> Entered { false };
};

struct TCounts
{
    // Atomic because the worker writes the work fields while the main thread reads them.
    std::atomic<int> Work { 0 };
    std::atomic<int> Steps { 0 };
    std::atomic<bool> WorkOffMain { false };
    // Starts out true and is only ever set to false, so a single step on a wrong thread shows up
    // however many correct ones follow.
    std::atomic<bool> StepsOnMain { true };
};

TThreadMethod CountingWork(const std::shared_ptr<TCounts> &counts, const std::shared_ptr<TGate> &gate = {})
{
    // The shared pointers are captured by value, so the counts and the gate live as long as the
    // thread object holds the method.
    return [counts, gate](int32_t) {
        counts->WorkOffMain = QThread::currentThread() != QCoreApplication::instance()->thread();
        ++counts->Work;
        if (gate) {
            // Set before the wait, so a test that sees it knows the work is under way and held.
            gate->Entered = true;
            gate->Opened.wait();
        }
    };
}

TThreadMethod CountingSteps(const std::shared_ptr<TCounts> &counts)
{
    return [counts](int32_t) {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            counts->StepsOnMain = false;
        ++counts->Steps;
    };
}

} // namespace

TEST(LibThread, WorkRunsOnceOnTheWorkerThenStepsOnTheMainThreadUntilTerminated)
{
    auto counts = std::make_shared<TCounts>();
    auto thread = TMyThread::Create(0, CountingSteps(counts), CountingWork(counts));
    EXPECT_TRUE(thread->Ready());
    QTest::qWait(20);
    EXPECT_EQ(counts->Work, 0); // made suspended
    ASSERT_TRUE(thread->Start());
    EXPECT_TRUE(QTest::qWaitFor([&] { return counts->Steps >= 3; }, 2000));
    EXPECT_EQ(counts->Work, 1);
    EXPECT_TRUE(counts->WorkOffMain);
    EXPECT_TRUE(counts->StepsOnMain);
    // Ready is true before the start and again once the work is done, even while steps go on; it
    // is false only while the work runs.
    EXPECT_TRUE(thread->Ready());

    thread->Terminate();
    EXPECT_TRUE(thread->WaitFor(1000));
    EXPECT_TRUE(thread->Finished());
    const int steps = counts->Steps;
    QTest::qWait(30);
    // After the end no late step may arrive, though the event loop has been running for 30 ms.
    EXPECT_EQ(counts->Steps, steps);
    thread->Terminate(); // a second stop after the end does nothing
    EXPECT_TRUE(thread->WaitFor(0));

    // Once the owner lets go the object is gone, with what it held.
    const std::weak_ptr<TMyThread> gone = thread;
    thread.reset();
    EXPECT_TRUE(gone.expired());
    // Only the test's own pointer is left, so the thread released both callables along with
    // itself.
    EXPECT_EQ(counts.use_count(), 1);
}

TEST(LibThread, WithoutWorkTheThreadGoesStraightToStepping)
{
    auto counts = std::make_shared<TCounts>();
    auto thread = TMyThread::Create(7, CountingSteps(counts), {});
    ASSERT_TRUE(thread->Start());
    EXPECT_TRUE(QTest::qWaitFor([&] { return counts->Steps >= 2; }, 2000));
    thread->Terminate();
    thread->Terminate();
    EXPECT_TRUE(thread->WaitFor(1000));
}

TEST(LibThread, StartWhileTheWorkRunsDoesNotRunItAgain)
{
    auto counts = std::make_shared<TCounts>();
    auto gate = std::make_shared<TGate>();
    auto thread = TMyThread::Create(0, {}, CountingWork(counts, gate));
    ASSERT_TRUE(thread->Start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->Entered.load(); }, 2000));
    EXPECT_FALSE(thread->Ready());
    // A start while the work is running succeeds but has no further effect, and the same holds for
    // the one after the work has ended.
    EXPECT_TRUE(thread->Start());
    gate->Open.set_value();
    EXPECT_TRUE(QTest::qWaitFor([&] { return thread->Ready(); }, 2000));
    EXPECT_TRUE(thread->Start());
    QTest::qWait(20);
    EXPECT_EQ(counts->Work, 1);
    thread->Terminate();
    EXPECT_TRUE(thread->WaitFor(1000));
}

TEST(LibThread, AStopDuringTheWorkLetsItFinishAndRunsNoStep)
{
    auto counts = std::make_shared<TCounts>();
    auto gate = std::make_shared<TGate>();
    auto thread = TMyThread::Create(0, CountingSteps(counts), CountingWork(counts, gate));
    ASSERT_TRUE(thread->Start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->Entered.load(); }, 2000));
    thread->Terminate();
    EXPECT_FALSE(thread->WaitFor(30)); // the work is never cut short
    gate->Open.set_value();
    // The stop was asked for before the work ended, so the thread goes from the work straight to
    // its end without taking a step.
    EXPECT_TRUE(thread->WaitFor(1000));
    QTest::qWait(30);
    EXPECT_EQ(counts->Work, 1);
    EXPECT_EQ(counts->Steps, 0);
}

TEST(LibThread, TheOwnerCanWaitOnTheMainThreadWhileAStepIsQueued)
{
    auto counts = std::make_shared<TCounts>();
    auto thread = TMyThread::Create(0, CountingSteps(counts), CountingWork(counts));
    ASSERT_TRUE(thread->Start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return counts->Steps >= 1; }, 2000));
    // The main thread runs no events now, so the worker's next step waits for it.
    QThread::msleep(30);
    thread->Terminate();
    // WaitFor blocks the very thread that would run the queued step. It must return without that
    // step, or the two threads would wait for each other for good.
    EXPECT_TRUE(thread->WaitFor(2000));
    const int steps = counts->Steps;
    thread.reset(); // the queued step goes with the thread
    QTest::qWait(20);
    EXPECT_EQ(counts->Steps, steps);
}

TEST(LibThread, RunInThreadKeepsTheLastThreadAndAnswersFalseWhenNoneCanStart)
{
    auto counts = std::make_shared<TCounts>();
    ASSERT_TRUE(RunInThread(CountingWork(counts), {}));
    // Held here because the next RunInThread replaces the thread that LastStartedThread returns.
    const auto first = LastStartedThread();
    ASSERT_TRUE(first);
    ASSERT_TRUE(RunInThread(CountingWork(counts), {}));
    const auto second = LastStartedThread();
    EXPECT_NE(first, second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return counts->Work == 2; }, 2000));
    EXPECT_FALSE(first->Finished()); // the earlier one runs on until its owner stops it
    first->Terminate();
    second->Terminate();
    EXPECT_TRUE(first->WaitFor(1000));
    EXPECT_TRUE(second->WaitFor(1000));

    // No room left for a thread's stack: the thread cannot start. The stack asked for
    // is larger than any the system keeps from ended threads, so it must be mapped anew.
    pthread_attr_t defaults;
    ASSERT_EQ(pthread_getattr_default_np(&defaults), 0);
    size_t stackSize = 0;
    pthread_attr_getstacksize(&defaults, &stackSize);
    pthread_attr_t huge = defaults;
    // 1 << 40 is 1 TiB of stack against the limit of 1 << 39, or 512 GiB, set below, so mapping it
    // has to fail.
    pthread_attr_setstacksize(&huge, size_t(1) << 40);
    ASSERT_EQ(pthread_setattr_default_np(&huge), 0);
    rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
    rlimit tight = old;
    // Only the soft limit is lowered. The hard limit stays, which lets the process raise the soft
    // one again afterwards.
    tight.rlim_cur = rlim_t(1) << 39;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    // The answer is kept and checked only after the limit and the default stack size are back, so
    // that the checks run under normal conditions.
    const bool started = RunInThread(CountingWork(counts), {});
    setrlimit(RLIMIT_AS, &old);
    pthread_attr_setstacksize(&huge, stackSize);
    pthread_setattr_default_np(&huge);
    EXPECT_FALSE(started);
    const auto failed = LastStartedThread();
    ASSERT_TRUE(failed);
    // The thread that failed to start is still the last one. It never ran, so it never counts as
    // ended, and its work isn't counted either.
    EXPECT_FALSE(failed->WaitFor(0));
    EXPECT_EQ(counts->Work, 2);
}
