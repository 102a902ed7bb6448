// The progress window of the recalculation.
#include "plugins/calcform/CrPRBAR.h"

#include "goods/WindowPlacement.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QWindow>

#include <algorithm>

namespace {

constexpr int kPaintInterval = 50; // ms

} // namespace

TCrPRBAR_::TCrPRBAR_(QWidget *owner, int maximum, const QString &caption, bool stayOnTop)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | (stayOnTop ? Qt::WindowStaysOnTopHint : Qt::Widget))
    , Gauge1(new QProgressBar(this))
    , FMaximum(std::max(maximum, 0))
{
    setObjectName("CrPRBAR_");
    setWindowTitle(caption);
    setFixedSize(442, 83);
    Gauge1->setAlignment(Qt::AlignCenter);
    Gauge1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A range of 0 to 0 would show as busy: an empty table shows as empty.
    Gauge1->setRange(0, std::max(FMaximum, 1));
    Gauge1->setValue(0);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Gauge1);

    CentreOnScreen(this);
    show();
    ExposeWindow();
    FLastShown.start();
}

void TCrPRBAR_::SetPosition(int position)
{
    FPosition = std::clamp(position, 0, FMaximum);
    if (FPosition == 0 || FLastShown.elapsed() >= kPaintInterval)
        ShowPosition();
}

void TCrPRBAR_::ExposeWindow()
{
    // The loop runs no events, and nothing paints until the window system has shown
    // the window: its events are let in until then, never the user's.
    if (!windowHandle() || !windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TCrPRBAR_::ShowPosition()
{
    ExposeWindow();
    // The gauge repaints itself at once when what it shows changes.
    Gauge1->setValue(FPosition);
    FLastShown.start();
}
