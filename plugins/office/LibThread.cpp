/*
 * Runs a job once on a worker thread and then posts steps to the main thread, one at a time, until
 * it is told to stop. Execute and SyncStep hand over through FMutex, FWake and FStepDone: the
 * worker queues a step and waits, and the main thread reports it done. The running worker holds a
 * shared pointer to its object while queued steps hold weak ones, so a step that outlives the
 * object does nothing. An owner calls Start, Terminate and WaitFor in that order; without
 * Terminate the worker keeps stepping and does not end.
 */
#include "plugins/office/LibThread.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <chrono>
#include <system_error>

namespace {

std::shared_ptr<TMyThread> gLastStarted;

constexpr auto StepPause = std::chrono::milliseconds(3);

} // namespace

std::shared_ptr<TMyThread> TMyThread::Create(int32_t value, TThreadMethod onSync, TThreadMethod onWork)
{
    return std::shared_ptr<TMyThread>(new TMyThread(value, std::move(onSync), std::move(onWork)));
}

TMyThread::TMyThread(int32_t value, TThreadMethod onSync, TThreadMethod onWork)
    : Value(value)
    , OnSync(std::move(onSync))
    , OnWork(std::move(onWork))
{
    if (QCoreApplication *application = QCoreApplication::instance()) {
        FContext = new QObject;
        // The receiver is moved to the application's thread, so steps queued to it run there
        // whichever thread made this object.
        FContext->moveToThread(application->thread());
    }
}

TMyThread::~TMyThread()
{
    if (FThread.joinable()) {
        if (FThread.get_id() == std::this_thread::get_id()) {
            FThread.detach(); // the worker let go last: it ends right after this
        } else {
            Terminate();
            FThread.join();
        }
    }
    if (FContext) {
        // A QObject is deleted on its own thread; from another thread deleteLater hands the
        // deletion to that thread's event loop.
        if (QThread::currentThread() == FContext->thread())
            delete FContext;
        else
            FContext->deleteLater();
    }
}

bool TMyThread::Start()
{
    std::lock_guard lock(FMutex);
    if (!FReady || FStarted)
        return true;
    try {
        // The lambda's copy of the shared pointer keeps the object alive until Execute returns,
        // even if the caller drops its own.
        FThread = std::thread([self = shared_from_this()] { self->Execute(); });
    } catch (const std::system_error &) {
        return false;
    }
    FStarted = true;
    return true;
}

void TMyThread::Terminate()
{
    {
        std::lock_guard lock(FMutex);
        FTerminated = true;
    }
    FWake.notify_all();
}

bool TMyThread::Terminated() const
{
    std::lock_guard lock(FMutex);
    return FTerminated;
}

bool TMyThread::Finished() const
{
    std::lock_guard lock(FMutex);
    return FFinished;
}

bool TMyThread::WaitFor(int milliseconds)
{
    {
        std::unique_lock lock(FMutex);
        if (!FStarted || FThread.get_id() == std::this_thread::get_id())
            return false;
        const auto ended = [this] { return FFinished; };
        if (milliseconds < 0)
            FWake.wait(lock, ended);
        else if (!FWake.wait_for(lock, std::chrono::milliseconds(milliseconds), ended))
            return false;
    }
    // The worker has left the job; joining also waits for it to leave this module.
    std::lock_guard lock(FJoinMutex);
    // Two waiting callers may both get here; FJoinMutex lets one join, and the other finds the
    // thread no longer joinable.
    if (FThread.joinable())
        FThread.join();
    return true;
}

void TMyThread::Execute()
{
    FReady = false;
    if (OnWork) {
        try {
            OnWork(Value);
        } catch (...) {
            // A job reports its own errors; one that escapes must not end the host.
        }
    }
    FReady = true;

    std::unique_lock lock(FMutex);
    while (!FTerminated) {
        FWake.wait_for(lock, StepPause, [this] { return FTerminated; });
        if (FTerminated)
            break;
        if (!FContext)
            continue; // no main thread to pace against
        // Cleared under the lock before the step is queued, so a quick step's report cannot be
        // lost.
        FStepDone = false;
        QMetaObject::invokeMethod(
            FContext,
            [weak = weak_from_this()] {
                if (const auto thread = weak.lock())
                    thread->SyncStep();
            },
            Qt::QueuedConnection);
        // After a Terminate the worker never waits for the main thread, which may be
        // the one waiting for the worker's end.
        FWake.wait(lock, [this] { return FStepDone || FTerminated; });
    }
    FFinished = true;
    lock.unlock();
    FWake.notify_all();
}

void TMyThread::SyncStep()
{
    {
        std::lock_guard lock(FMutex);
        // A step that was queued before Terminate is dropped here, without calling OnSync.
        if (FTerminated)
            return;
    }
    FReady = true;
    if (OnSync) {
        try {
            OnSync(Value);
        } catch (...) {
        }
    }
    {
        std::lock_guard lock(FMutex);
        FStepDone = true;
    }
    FWake.notify_all();
}

bool RunInThread(TThreadMethod onWork, TThreadMethod onSync)
{
    try {
        gLastStarted = TMyThread::Create(0, std::move(onSync), std::move(onWork));
        return gLastStarted->Start();
    } catch (...) {
        return false;
    }
}

std::shared_ptr<TMyThread> LastStartedThread()
{
    return gLastStarted;
}
