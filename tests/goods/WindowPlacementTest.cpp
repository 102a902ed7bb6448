/*
 * Checks the arithmetic that keeps windows on screen, using plain rectangles so that no real
 * screen is needed. FitInsideArea moves a window into one area, PickerAnchor chooses a starting
 * point, and ClampToScreens picks a screen for a kept placement and fits it there.
 */
#include "goods/WindowPlacement.h"

#include <gtest/gtest.h>

TEST(WindowPlacement, FitInsideAreaMovesLeftAndUpJustEnough)
{
    const QRect second(1920, 0, 1280, 1024); // a second screen right of the first
    struct Case
    {
        const char *name;
        QPoint topLeft;
        QSize size;
        QRect area;
        QPoint expected;
    };
    // The far edge sets the limit: 1920 - 300 = 1620 across and 1080 - 200 = 880 down. The area's
    // own top left corner wins over that, so an oversized window starts at 0, 0 and one left of
    // the second screen moves right to 1920.
    const Case cases[] = {
        { "inside stays", { 100, 100 }, { 300, 200 }, { 0, 0, 1920, 1080 }, { 100, 100 } },
        { "past the right edge", { 1800, 100 }, { 300, 200 }, { 0, 0, 1920, 1080 }, { 1620, 100 } },
        { "past the bottom edge", { 100, 1000 }, { 300, 200 }, { 0, 0, 1920, 1080 }, { 100, 880 } },
        { "bottom-right corner", { 1919, 1079 }, { 300, 200 }, { 0, 0, 1920, 1080 }, { 1620, 880 } },
        { "ending exactly at the edge", { 1620, 880 }, { 300, 200 }, { 0, 0, 1920, 1080 }, { 1620, 880 } },
        { "larger than the area keeps its corner visible", { 50, 50 }, { 2500, 1200 }, { 0, 0, 1920, 1080 }, { 0, 0 } },
        { "on a second screen", { 3150, 1000 }, { 300, 200 }, second, { 2900, 824 } },
        { "left of the area", { 1800, 10 }, { 300, 200 }, second, { 1920, 10 } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(FitInsideArea(c.topLeft, c.size, c.area), c.expected) << c.name;
}

TEST(WindowPlacement, PickerStartsAtCursorOrBesideTheCell)
{
    const QRect cell(400, 300, 80, 20);
    EXPECT_EQ(PickerAnchor(cell, true, QPoint(17, 23)), QPoint(17, 23));
    // Away from the cursor the point is 10 right of and 10 below the cell's top left corner.
    EXPECT_EQ(PickerAnchor(cell, false, QPoint(17, 23)), QPoint(410, 310));
}

TEST(WindowPlacement, KeptPlacementIsBroughtOntoExistingScreens)
{
    const QList<QRect> two = { QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024) };
    const QList<QRect> one = { QRect(0, 0, 1920, 1040) };
    struct Case
    {
        const char *name;
        QRect placement;
        QList<QRect> screens;
        QRect expected;
    };
    // The screen sharing most of the window wins. From x 1700 a width of 800 has 220 on the first
    // screen and 580 on the second, so it moves to 1920; from 1500 it is 420 against 380, so it
    // moves back to 1920 - 800 = 1120. A window that touches neither goes to the first screen.
    // Unlike FitInsideArea, the size is cut when it exceeds the screen, and with no screens the
    // placement is returned unchanged.
    const Case cases[] = {
        { "on the first screen", { 5, 5, 800, 500 }, two, { 5, 5, 800, 500 } },
        { "on the second screen", { 2000, 100, 800, 500 }, two, { 2000, 100, 800, 500 } },
        { "second screen gone", { 2000, 100, 800, 500 }, one, { 1120, 100, 800, 500 } },
        { "far away", { -5000, 9000, 800, 500 }, two, { 0, 540, 800, 500 } },
        { "mostly on the second", { 1700, 100, 800, 500 }, two, { 1920, 100, 800, 500 } },
        { "mostly on the first", { 1500, 100, 800, 500 }, two, { 1120, 100, 800, 500 } },
        { "larger than the screen", { 100, 100, 3000, 2000 }, one, { 0, 0, 1920, 1040 } },
        { "no screens known", { 7000, 7000, 800, 500 }, {}, { 7000, 7000, 800, 500 } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ClampToScreens(c.placement, c.screens), c.expected) << c.name;
}
