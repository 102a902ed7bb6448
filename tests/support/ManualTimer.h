// A deferred-message timer that fires only when the test says so.
#pragma once

#include "foundation/OvDeferredMessage.h"

#include <functional>

class TManualTimer : public TDeferredTimer
{
public:
    struct TState
    {
        bool Active = false;
        int Interval = 0;
        int Starts = 0;
        std::function<void()> OnTimeout;
    };

    // The state outlives the timer, so that a test still sees it once the timer is
    // handed over.
    explicit TManualTimer(TState &state)
        : FState(state)
    {
    }

    void Start(int interval, std::function<void()> onTimeout) override
    {
        FState.Active = true;
        FState.Interval = interval;
        ++FState.Starts;
        FState.OnTimeout = std::move(onTimeout);
    }
    void Stop() override { FState.Active = false; }
    bool IsActive() const override { return FState.Active; }

    // The wait is over: calls back when it was running.
    static void Fire(TState &state)
    {
        if (!state.Active)
            return;
        state.Active = false;
        if (state.OnTimeout)
            state.OnTimeout();
    }

private:
    TState &FState;
};
