#include "mainwin/CrCRSS.h"

#include "foundation/Bcompon.h"
#include "goods/WindowPlacement.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>

namespace {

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
    // The loop keeps the event loop from running; the bar paints itself at once
    // whenever a step changes what it shows, and only then, so that a loop of many
    // thousand steps is not held up by painting.
    Gauge1->setValue(FProgress);
}

void ShowProgress(int maximum, TProgressFormStyle style, const QString &caption)
{
    CloseProgress();
    auto *window = new TCrCRSS_;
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
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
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
