// The deferred message box: one box shown a while after it is asked for, so that a
// report made inside a call comes up from the message loop once the call is over.
// Each module carries its own instance (DeferredMessage()).
#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QTimer;
class QWidget;

// A one-shot timer. Tests put a timer of their own in place of the Qt one, so that
// they decide when the wait is over.
class TDeferredTimer
{
public:
    virtual ~TDeferredTimer() = default;
    // Calls onTimeout once, interval ms from now; a running wait starts again.
    virtual void Start(int interval, std::function<void()> onTimeout) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

// The timer of the message loop. Destroying it ends a pending wait, so a module that
// is unloaded while it waits never gets called back.
class TQtDeferredTimer : public TDeferredTimer
{
public:
    TQtDeferredTimer();
    ~TQtDeferredTimer() override;
    void Start(int interval, std::function<void()> onTimeout) override;
    void Stop() override;
    bool IsActive() const override;

private:
    std::unique_ptr<QTimer> FTimer;
    std::function<void()> FOnTimeout;
};

class TDeferredMessage
{
public:
    static constexpr int kDelay = 1600;

    // Without a timer, the Qt one.
    explicit TDeferredMessage(std::unique_ptr<TDeferredTimer> timer = nullptr);
    ~TDeferredMessage();
    TDeferredMessage(const TDeferredMessage &) = delete;
    TDeferredMessage &operator=(const TDeferredMessage &) = delete;

    // Owner, text and flags (TMessageBoxFlag) become the arguments. The wait starts at
    // the first request; a later one before the box comes up only replaces them.
    void ShowDeferredMessage(QWidget *owner, const QString &text, int flags);
    bool IsPending() const;

    // Replaces the timer; a pending wait is dropped with the old one.
    void SetTimer(std::unique_ptr<TDeferredTimer> timer);

private:
    void Tick();

    std::unique_ptr<TDeferredTimer> FTimer;
    QString FText;
    QPointer<QWidget> FOwner;
    int FFlags = 0;
};

// The module's one instance.
TDeferredMessage &DeferredMessage();
