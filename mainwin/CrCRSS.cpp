#include "mainwin/CrCRSS.h"

#include "foundation/Bcompon.h"
#include "goods/WindowPlacement.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

// Longest wait for the desktop to show the window.
constexpr int kExposeWaitMs = 1000;
// How often a running loop lets the window show its steps.
constexpr int kShowEveryMs = 250;

QPointer<TCrCRSS_> &OpenWindow()
{
    static QPointer<TCrCRSS_> window;
    return window;
}

} // namespace

TCrCRSS_::TCrCRSS_(QWidget *owner)
    : QDialog(owner)
    , Gauge1(new QProgressBar(this))
    , Panel2(new TCaptionPanel(this))
    , Gauge2(new QProgressBar(Panel2))
{
    setObjectName("CrCRSS_");
    setWindowTitle("Dialog");
    setMinimumSize(442, 86);
    setMaximumSize(450, 120);
    resize(442, 86);

    Gauge1->setOrientation(Qt::Horizontal);
    Gauge1->setAlignment(Qt::AlignCenter);
    Gauge1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Panel2->SetBevelOuter(TCaptionPanel::BevelLowered);
    Panel2->setFixedWidth(34);
    Gauge2->setOrientation(Qt::Vertical);
    Gauge2->setTextVisible(false);
    Gauge2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto *bar = new QHBoxLayout(Panel2);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->addWidget(Gauge2);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Gauge1, 1);
    layout->addWidget(Panel2);
    SetMaximum(100);
}

void TCrCRSS_::SetMaximum(int maximum)
{
    FMaximum = std::max(maximum, 0);
    // A bar whose range is 0 to 0 would show as busy: an empty loop shows as empty.
    Gauge1->setRange(0, std::max(FMaximum, 1));
    SetProgress(0);
}

void TCrCRSS_::SetProgress(int progress)
{
    FProgress = std::clamp(progress, 0, FMaximum);
    // The bar paints itself whenever a step changes what it shows, and only then, so
    // that a loop of many thousand steps is not held up by painting.
    Gauge1->setValue(FProgress);
    // The caller's loop runs no events, and what was painted reaches the screen only
    // through them: let them run now and then, user input left waiting.
    if (isVisible() && (!FShownAt.isValid() || FShownAt.elapsed() >= kShowEveryMs)) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        FShownAt.start();
    }
}

void ShowProgress(int maximum, TProgressFormStyle style, const QString &caption)
{
    CloseProgress();
    // Above the modal dialog whose loop it shows: a window of its own would be blocked
    // by that dialog and go behind it.
    auto *window = new TCrCRSS_(QApplication::activeModalWidget());
    OpenWindow() = window;
    window->Panel2->hide();
    Qt::WindowFlags flags = caption.isEmpty() ? Qt::Window | Qt::FramelessWindowHint
                                              : Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style == TProgressFormStyle::StayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    window->setWindowFlags(flags);
    window->setWindowTitle(caption);
    CentreOnScreen(window);
    window->show();
    window->SetMaximum(maximum);
    // The caller's loop runs no events, and a window the desktop has not yet shown
    // cannot paint: wait (briefly) until it has, so that every step shows.
    QElapsedTimer waited;
    waited.start();
    do
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    while (window->windowHandle() && !window->windowHandle()->isExposed() && waited.elapsed() < kExposeWaitMs);
    window->repaint();
}

void StepProgress()
{
    if (TCrCRSS_ *window = ProgressWindow())
        window->SetProgress(window->Progress() + 1);
}

void ResetProgress()
{
    if (TCrCRSS_ *window = ProgressWindow())
        window->SetProgress(0);
}

void CloseProgress()
{
    if (TCrCRSS_ *window = ProgressWindow()) {
        OpenWindow() = nullptr;
        window->close();
        delete window;
    }
}

TCrCRSS_ *ProgressWindow()
{
    return OpenWindow().data();
}
