/*
 * Drives the progress window through its free functions and looks at it through ProgressWindow,
 * which gives null while none is open. There is one window at a time for the whole process, so
 * state could pass from one test to the next. A QPointer is held where a test has to see the
 * window object itself destroyed, since it turns null at that moment.
 */
#include "mainwin/CrCRSS.h"

#include "foundation/Bcompon.h"

#include <QDialog>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ProgressTest : public testing::Test
{
protected:
    // Runs also when a failed ASSERT has left the test early. With no window open the call does
    // nothing.
    void TearDown() override { CloseProgress(); }
};

} // namespace

TEST_F(ProgressTest, WithoutAWindowTheRoutinesDoNothing)
{
    ASSERT_EQ(ProgressWindow(), nullptr);
    StepProgress();
    ResetProgress();
    CloseProgress();
    EXPECT_EQ(ProgressWindow(), nullptr);
}

TEST_F(ProgressTest, StepsFillTheGaugeResetEmptiesItCloseDestroysIt)
{
    ShowProgress(10, TProgressFormStyle::Normal, "Загрузка");
    QPointer<TCrCRSS_> window = ProgressWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_FALSE(window->Panel2->isVisible());
    EXPECT_TRUE(window->Gauge1->isVisible());
    EXPECT_EQ(window->Gauge1->value(), 0);

    for (int i = 0; i < 5; ++i)
        StepProgress();
    EXPECT_EQ(window->Progress(), 5);
    // Compared by doubling, so the gauge may count in any units: 5 steps of 10 must be exactly
    // half of its maximum.
    EXPECT_EQ(window->Gauge1->value() * 2, window->Gauge1->maximum()) << "half";
    ResetProgress();
    EXPECT_EQ(window->Gauge1->value(), 0);

    for (int i = 0; i < 12; ++i)
        StepProgress();
    EXPECT_EQ(window->Gauge1->value(), window->Gauge1->maximum()) << "steps past the end stop at full";

    CloseProgress();
    EXPECT_EQ(ProgressWindow(), nullptr);
    // No event loop has run since CloseProgress, so the window must be deleted at once and not by
    // deleteLater.
    EXPECT_TRUE(window.isNull());
}

TEST_F(ProgressTest, CaptionGivesATitleBarAndNoCaptionNoBorder)
{
    struct Case
    {
        const char *name;
        QString caption;
        TProgressFormStyle style;
        bool frameless;
        bool onTop;
    };
    // The second and third rows each change one thing against the first: the empty caption takes
    // the title bar away, the style puts the window on top.
    const Case cases[] = {
        { "caption", "Импорт", TProgressFormStyle::Normal, false, false },
        { "no caption", "", TProgressFormStyle::Normal, true, false },
        { "on top", "Импорт", TProgressFormStyle::StayOnTop, false, true },
    };
    for (const Case &c : cases) {
        ShowProgress(3, c.style, c.caption);
        TCrCRSS_ *window = ProgressWindow();
        ASSERT_TRUE(window) << c.name;
        const Qt::WindowFlags flags = window->windowFlags();
        EXPECT_EQ(window->windowTitle(), c.caption) << c.name;
        EXPECT_EQ(flags.testFlag(Qt::FramelessWindowHint), c.frameless) << c.name;
        EXPECT_EQ(flags.testFlag(Qt::WindowTitleHint), !c.frameless) << c.name;
        EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint)) << c.name;
        EXPECT_EQ(flags.testFlag(Qt::WindowStaysOnTopHint), c.onTop) << c.name;
        EXPECT_GE(window->width(), 442) << c.name;
        EXPECT_LE(window->width(), 450) << c.name;
        CloseProgress();
    }
}

TEST_F(ProgressTest, OpeningAgainReplacesTheOpenWindow)
{
    ShowProgress(4, TProgressFormStyle::Normal, "Первый");
    QPointer<TCrCRSS_> first = ProgressWindow();
    StepProgress();
    // A step was made before this call, so the zero checked below shows that the count starts anew
    // and is not carried over.
    ShowProgress(8, TProgressFormStyle::Normal, "Второй");
    EXPECT_TRUE(first.isNull()) << "no window is left behind on the screen";
    ASSERT_TRUE(ProgressWindow());
    EXPECT_EQ(ProgressWindow()->windowTitle(), "Второй");
    EXPECT_EQ(ProgressWindow()->Progress(), 0);
}

TEST_F(ProgressTest, AnEmptyLoopShowsAnEmptyGaugeNotABusyOne)
{
    ShowProgress(0, TProgressFormStyle::Normal, "");
    TCrCRSS_ *window = ProgressWindow();
    ASSERT_TRUE(window);
    // QProgressBar draws a busy indicator when its minimum and maximum are both 0, so a loop of no
    // steps still needs a real range. The step that follows must leave the gauge at its start.
    EXPECT_GT(window->Gauge1->maximum(), window->Gauge1->minimum());
    StepProgress();
    EXPECT_EQ(window->Gauge1->value(), 0);
}

TEST_F(ProgressTest, AWindowOpenedFromAModalDialogStaysWithItAndGoesWithIt)
{
    QDialog dialog;
    QPointer<TCrCRSS_> window;
    bool parented = false;
    // The timer fires once exec() runs its event loop, so the window is opened while the dialog is
    // the active modal one.
    QTimer::singleShot(0, &dialog, [&] {
        ShowProgress(3, TProgressFormStyle::Normal, "Загрузка");
        window = ProgressWindow();
        // Not blocked by the dialog, so the desktop keeps it above it.
        parented = window && window->parentWidget() == &dialog && !window->isModal();
        StepProgress();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(parented);
    // Rejecting the dialog only hides it. The window is its child and lives on until it is closed
    // here, ahead of the dialog's own destruction.
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Progress(), 1);
    CloseProgress();
    EXPECT_TRUE(window.isNull());
}
