/*
 * Drives a speed button through its linked action and its own setters and checks that the caption
 * it stores and the text it shows are separate things. A change of caption or of the switch starts
 * a 100 ms timer, and the shown text is brought up to date when that timer fires. Each test
 * therefore waits for the timer between a change and the check of the text.
 */
#include "mainwin/ASpeedButton.h"

#include <QAction>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

void WaitForTimer(TASpeedButton &button)
{
    // Runs the event loop so that the timer can fire; the limit of 1000 ms is ten times its
    // interval. A timeout is reported but does not stop the calling test.
    EXPECT_TRUE(QTest::qWaitFor([&button] { return !button.CaptionTimer()->isActive(); }, 1000));
}

} // namespace

TEST(ASpeedButton, LinkedActionShowsItsCaptionOnlyWhenEnabledCaption)
{
    for (const bool enabled : { false, true }) {
        TASpeedButton button;
        button.SetEnabledCaption(enabled);
        QAction action("Фильтр");
        action.setToolTip("Фильтр по столбцу");
        button.setDefaultAction(&action);
        EXPECT_EQ(button.Caption(), "Фильтр");
        EXPECT_TRUE(button.CaptionTimer()->isActive());
        EXPECT_EQ(button.CaptionTimer()->interval(), 100);
        WaitForTimer(button);
        EXPECT_EQ(button.text(), enabled ? "Фильтр" : "") << enabled;
        EXPECT_EQ(button.toolTip(), "Фильтр по столбцу") << enabled;
    }
}

TEST(ASpeedButton, SwitchingEnabledCaptionShowsTheStoredCaption)
{
    TASpeedButton button;
    button.SetCaption("Фильтр");
    WaitForTimer(button);
    EXPECT_EQ(button.text(), "");
    button.SetEnabledCaption(true);
    EXPECT_EQ(button.text(), "") << "not before the timer fires";
    WaitForTimer(button);
    EXPECT_EQ(button.text(), "Фильтр");
    button.SetEnabledCaption(false);
    WaitForTimer(button);
    EXPECT_EQ(button.text(), "");
}

TEST(ASpeedButton, OtherChangesOfTheActionDoNotBringTheTextBack)
{
    TASpeedButton button;
    QAction action("Отметить");
    button.setDefaultAction(&action);
    // The timer started by linking has to run out first, or the later check that it is inactive
    // would say nothing about the action's other changes.
    WaitForTimer(button);
    action.setCheckable(true);
    action.setChecked(true);
    action.setEnabled(false);
    EXPECT_EQ(button.text(), "");
    EXPECT_FALSE(button.CaptionTimer()->isActive());

    button.SetEnabledCaption(true);
    WaitForTimer(button);
    action.setText("Снять отметку");
    WaitForTimer(button);
    EXPECT_EQ(button.text(), "Снять отметку");
}
