// The worker thread of the office plug-ins' print jobs: it runs one long job away from
// the main thread, so that the main thread keeps a modal progress window alive, and
// then paces itself against the main thread's message loop until its owner stops it.
//
//   auto thread = TMyThread::Create(0, onSync, onWork);  made suspended, Ready true
//   thread->Start();       runs OnWork(Value) on the worker, then a main-thread step
//                          (Ready := true, OnSync(Value)) every 3 ms
//   thread->Terminate();   the owner's stop: never interrupts OnWork; a second one, or
//                          one after the end, does nothing
//   thread->WaitFor();     the owner waits for the end before its command returns,
//                          so no code of the module runs after the command
//
// The object belongs to itself while it runs and to whoever still holds it afterwards:
// it goes when the last of them lets go, so a late Terminate is always safe.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QObject;

using TThreadMethod = std::function<void(int32_t value)>;

class TMyThread : public std::enable_shared_from_this<TMyThread>
{
public:
    static std::shared_ptr<TMyThread> Create(int32_t value, TThreadMethod onSync, TThreadMethod onWork);
    ~TMyThread();
    TMyThread(const TMyThread &) = delete;
    TMyThread &operator=(const TMyThread &) = delete;

    // Starts the suspended thread when Ready and not started yet; false when the
    // system could not start a thread.
    bool Start();
    void Terminate();
    // Waits until the thread has ended (forever for a negative time); false when it
    // has not ended in time, was never started, or is asked from the worker itself.
    bool WaitFor(int milliseconds = -1);

    bool Ready() const { return FReady; }
    bool Terminated() const;
    bool Finished() const;

    const int32_t Value;
    const TThreadMethod OnSync; // on the main thread at each step; may be empty
    const TThreadMethod OnWork; // once on the worker thread; may be empty

private:
    TMyThread(int32_t value, TThreadMethod onSync, TThreadMethod onWork);
    void Execute();
    void SyncStep();

    std::atomic<bool> FReady { true };
    mutable std::mutex FMutex;
    std::condition_variable FWake;
    bool FStarted = false;
    bool FTerminated = false;
    bool FFinished = false;
    bool FStepDone = false;
    std::thread FThread;
    std::mutex FJoinMutex;
    // The main thread's receiver of the steps: when it goes, a step still queued goes too.
    QObject *FContext = nullptr;
};

// Starts a thread with Value 0 for the job and keeps it as the last started one;
// false when it could not be started.
bool RunInThread(TThreadMethod onWork, TThreadMethod onSync);
// The thread the last RunInThread started, for its owner to stop; empty when none.
std::shared_ptr<TMyThread> LastStartedThread();
