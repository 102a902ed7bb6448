/*
 * Keeps the latest message request and shows it when a one-shot timer runs out.
 * ShowDeferredMessage() stores the request and starts the wait if none is running; the timer then
 * calls Tick(), which shows whatever is stored at that moment.
 */
#include "foundation/OvDeferredMessage.h"

#include "foundation/LibMessageBox.h"

#include <QGuiApplication>
#include <QWidget>
#include <QTimer>

TQtDeferredTimer::TQtDeferredTimer() = default;

TQtDeferredTimer::~TQtDeferredTimer() = default;

void TQtDeferredTimer::Start(int interval, std::function<void()> onTimeout)
{
    FOnTimeout = std::move(onTimeout);
    // Made at first use: the module's instance is built before the application is.
    if (!FTimer) {
        FTimer = std::make_unique<QTimer>();
        FTimer->setSingleShot(true);
        // Connected once: the lambda looks up FOnTimeout when it fires, so a later Start() swaps
        // the callback without a second connection.
        QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] {
            if (FOnTimeout)
                FOnTimeout();
        });
    }
    FTimer->start(interval);
}

void TQtDeferredTimer::Stop()
{
    if (FTimer)
        FTimer->stop();
}

bool TQtDeferredTimer::IsActive() const
{
    return FTimer && FTimer->isActive();
}

TDeferredMessage::TDeferredMessage(std::unique_ptr<TDeferredTimer> timer)
    : FTimer(timer ? std::move(timer) : std::make_unique<TQtDeferredTimer>())
{
}

TDeferredMessage::~TDeferredMessage() = default;

void TDeferredMessage::ShowDeferredMessage(QWidget *owner, const QString &text, int flags)
{
    FOwner = owner;
    FText = text;
    FFlags = flags;
    // Requests at 0 and 1000 ms give one box at 1600 ms, with the second text.
    if (!FTimer->IsActive())
        FTimer->Start(kDelay, [this] { Tick(); });
}

bool TDeferredMessage::IsPending() const
{
    return FTimer->IsActive();
}

void TDeferredMessage::SetTimer(std::unique_ptr<TDeferredTimer> timer)
{
    FTimer->Stop();
    FTimer = timer ? std::move(timer) : std::make_unique<TQtDeferredTimer>();
}

void TDeferredMessage::Tick()
{
    // Stopped first, so that a request made while the box is open finds no active wait and starts
    // its own.
    FTimer->Stop();
    if (!FText.isEmpty())
        ShowMessageBox(FOwner, FText, ApplicationTitle(), FFlags);
}

TDeferredMessage &DeferredMessage()
{
    static TDeferredMessage instance;
    return instance;
}
