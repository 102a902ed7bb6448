/*
 * Checks the arithmetic that places labels on a page: how many fit, how large the gaps may grow
 * and what the margins become. Each placement is built from points but compared in units of two
 * points. TPlacementOptimization changes the very placement it is given, so the tests act through
 * the optimization and read the result from the placement's Values. It also keeps the values it
 * started with, which the NoChanges gap and Restore bring back.
 */
#include "plugins/office/TagPlacement.h"

#include "plugins/office/PCOMNNMSWord.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// A page and a label in points, as the editor reads them.
TTagPlacement Placement(double pageWidth, double pageHeight, double margin, double left, double top, double width,
                        double height)
{
    TTagPlacement placement;
    // One margin serves all four sides, and the usable size is the page less two of them: 595 with
    // a margin of 20 leaves 555.
    placement.SetFromPoints(pageWidth, pageHeight, pageWidth - 2 * margin, pageHeight - 2 * margin, margin, margin,
                            margin, margin, left, top, width, height);
    return placement;
}

// An A4 page without margins and a 100 x 80 label at 10/10.
TTagPlacement A4Label()
{
    return Placement(595, 842, 0, 10, 10, 100, 80);
}

TEST(TagPlacement, CountsFollowThePrintsStrictRule)
{
    // The fitting counts divide by gap plus label, the maxima by the label alone, and both leave
    // out a label that would end exactly at the edge. In the second case 480 / 110 = 4.36 gives 4
    // as the column maximum, while 480 / 120 = 4 gives 3. In the third the usable height is 802,
    // so 802 / 90 gives 8 rows and 802 / 80 gives 10.
    struct Case
    {
        const char *name;
        TTagPlacement placement;
        int fittingColumns, fittingRows, maxColumns, maxRows;
    } cases[] = {
        // 5 x 110 = 550 < 595, 9 x 90 = 810 < 842; without gaps 10 x 80 = 800 < 842.
        { "A4, label 100 x 80 at 10/10", A4Label(), 5, 9, 5, 10 },
        // A pitch that fills the usable width exactly leaves one label out, as printing does.
        { "usable 480 at pitch 120", Placement(480, 480, 0, 10, 0, 110, 120), 3, 3, 4, 3 },
        { "label wider than the page", Placement(595, 842, 20, 10, 10, 600, 80), 0, 8, 0, 10 },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.placement.FittingColumns(), c.fittingColumns) << c.name;
        EXPECT_EQ(c.placement.FittingRows(), c.fittingRows) << c.name;
        EXPECT_EQ(c.placement.MaxColumns(), c.maxColumns) << c.name;
        EXPECT_EQ(c.placement.MaxRows(), c.maxRows) << c.name;
        const TPlacementValues &v = c.placement.Values;
        // Values are doubled back to points and given to LabelsFitting, so the two counts cannot
        // drift apart. For the A4 label that is 595 at a pitch of (5 + 50) * 2 = 110.
        EXPECT_EQ(c.placement.FittingColumns(),
                  LabelsFitting((v.PageWidth - v.LeftMargin - v.RightMargin) * 2, (v.LabelLeft + v.LabelWidth) * 2))
            << c.name << ": the print lays out as many";
    }
    EXPECT_EQ(A4Label().CountText(), "5 x 9 = 45");
}

TEST(TagPlacement, ValuesAreKeptInPreviewUnitsOfTwoPoints)
{
    const TTagPlacement placement = A4Label();
    EXPECT_TRUE(placement.Ready);
    // The gaps and the label size come first, then four zero margins, then two pairs of sizes that
    // are equal because nothing is taken off the page.
    EXPECT_EQ(placement.Values, (TPlacementValues { 5, 5, 50, 40, 0, 0, 0, 0, 297.5, 421, 297.5, 421 }));
    EXPECT_FALSE(TTagPlacement().Ready);
}

TEST(TagPlacement, TheMaximumGapLeavesRoomToSpare)
{
    const TTagPlacement placement = A4Label();
    // 297.5 / 4 - 50 = 24.375, less one unit: 46.75 points.
    EXPECT_DOUBLE_EQ(placement.GapForColumns(4), 23.375);
    EXPECT_DOUBLE_EQ(placement.GapForColumns(4) * TTagPlacement::kPointsPerUnit, 46.75);
    // Rows follow the same formula: 84.2 - 40 - 1 = 43.2 units.
    EXPECT_DOUBLE_EQ(placement.GapForRows(5), 421.0 / 5 - 40 - 1);
    // Less than one unit to spare, or none at all: one unit.
    EXPECT_DOUBLE_EQ(placement.GapForColumns(5), 8.5);
    // Six columns get 297.5 / 6 = 49.58 units each, less than the label's 50, so the gap would be
    // negative without the lower limit.
    EXPECT_DOUBLE_EQ(placement.GapForColumns(6), 1);
    EXPECT_DOUBLE_EQ(Placement(595, 842, 20, 10, 10, 600, 80).GapForColumns(1), 1);
}

TEST(TagPlacement, CountChangesSetTheGapTheChosenChoiceGives)
{
    // For three columns the largest gap is 99.17 - 50 - 1 = 48.17 units, for four rows 105.25 - 40
    // - 1 = 64.25.
    struct Case
    {
        const char *name;
        TPlacementOptimization::TGap gap;
        double left, top;
    } cases[] = {
        { "Без изменений", TPlacementOptimization::TGap::NoChanges, 5, 5 },
        { "Минимум", TPlacementOptimization::TGap::Minimum, 0, 0 },
        { "Максимум", TPlacementOptimization::TGap::Maximum, 297.5 / 3 - 50 - 1, 421.0 / 4 - 40 - 1 },
    };
    for (const Case &c : cases) {
        TTagPlacement placement = A4Label();
        TPlacementOptimization optimization(placement);
        EXPECT_EQ(optimization.Columns(), 5) << c.name << ": starts at what fits";
        EXPECT_EQ(optimization.Rows(), 9) << c.name;
        // The choice is made before the counts, as its button is pressed first.
        optimization.SetGap(c.gap);
        optimization.SetColumns(3);
        optimization.SetRows(4);
        EXPECT_DOUBLE_EQ(placement.Values.LabelLeft, c.left) << c.name;
        EXPECT_DOUBLE_EQ(placement.Values.LabelTop, c.top) << c.name;
        // The largest gap gives a pitch of 98.17 units, and 297.5 / 98.17 = 3.03 still holds the
        // three columns asked for. With the kept gap or none, five fit whatever count was set.
        EXPECT_EQ(placement.FittingColumns(), c.gap == TPlacementOptimization::TGap::Maximum ? 3 : 5) << c.name;
    }
}

TEST(TagPlacement, GapChoicesActOnBothGapsAndNoChangesPutsTheKeptOnesBack)
{
    TTagPlacement placement = A4Label();
    TPlacementOptimization optimization(placement);
    // Here the counts come first, so SetGap itself has to work out both gaps again.
    optimization.SetColumns(4);
    optimization.SetRows(9);
    optimization.SetGap(TPlacementOptimization::TGap::Maximum);
    EXPECT_DOUBLE_EQ(placement.Values.LabelLeft, 23.375);
    EXPECT_DOUBLE_EQ(placement.Values.LabelTop, 421.0 / 9 - 40 - 1);
    optimization.SetGap(TPlacementOptimization::TGap::Minimum);
    EXPECT_EQ(placement.Values.LabelLeft, 0);
    EXPECT_EQ(placement.Values.LabelTop, 0);
    // The gaps are 0 by now, so 5 and 5 can only come from the values kept at the start.
    optimization.SetGap(TPlacementOptimization::TGap::NoChanges);
    EXPECT_EQ(placement.Values.LabelLeft, 5);
    EXPECT_EQ(placement.Values.LabelTop, 5);
}

TEST(TagPlacement, CountsStayWithinWhatFitsWithoutGaps)
{
    TTagPlacement placement = A4Label();
    TPlacementOptimization optimization(placement);
    EXPECT_EQ(optimization.ColumnsMaximum(), 5);
    EXPECT_EQ(optimization.RowsMaximum(), 10);
    // A count above the maximum drops to it, 9 to 5, and a count of 0 rises to 1.
    optimization.SetColumns(9);
    optimization.SetRows(0);
    EXPECT_EQ(optimization.Columns(), 5);
    EXPECT_EQ(optimization.Rows(), 1);

    TTagPlacement wide = Placement(595, 842, 20, 10, 10, 600, 80);
    TPlacementOptimization tooWide(wide);
    EXPECT_EQ(tooWide.ColumnsMaximum(), 1) << "the spin box keeps its minimum of 1";
    EXPECT_EQ(tooWide.Columns(), 1);
}

TEST(TagPlacement, RemovingTheMarginsAndPuttingThemBackRoundTheLabels)
{
    TTagPlacement placement = Placement(595, 842, 30, 10, 10, 100, 80);
    TPlacementOptimization optimization(placement);
    optimization.SetColumns(5);
    optimization.SetRows(9);
    // The usable width grows from 267.5 units to the whole 297.5. The row maximum was 782 / 80 =
    // 9.8, so 9, and becomes 842 / 80 = 10.5, so 10.
    optimization.SetNoMargins(true);
    EXPECT_EQ(placement.Values.LeftMargin, 0);
    EXPECT_EQ(placement.Values.RightMargin, 0);
    EXPECT_EQ(placement.Values.TopMargin, 0);
    EXPECT_EQ(placement.Values.BottomMargin, 0);
    EXPECT_EQ(placement.Values.UsableWidth, 297.5);
    EXPECT_EQ(optimization.RowsMaximum(), 10) << "the maxima follow the margins";

    // The old margins of 15 units do not return; new ones are worked out from the chosen counts.
    // The 2 units spared on each side leave 254 for five labels of 50, so the strict rule still
    // admits the fifth.
    optimization.SetNoMargins(false);
    // (297.5 - 5 x 50) / 2 - 2 = 21.75 units: 43.5 points each side.
    EXPECT_DOUBLE_EQ(placement.Values.LeftMargin, 21.75);
    EXPECT_DOUBLE_EQ(placement.Values.RightMargin * TTagPlacement::kPointsPerUnit, 43.5);
    EXPECT_DOUBLE_EQ(placement.Values.TopMargin, (421 - 9 * 40) / 2.0 - 2);
    EXPECT_DOUBLE_EQ(placement.Values.BottomMargin, placement.Values.TopMargin);
    EXPECT_DOUBLE_EQ(placement.Values.UsableWidth, 297.5 - 43.5);
    EXPECT_EQ(optimization.ColumnsMaximum(), 5);

    // No room to share: one unit.
    TTagPlacement wide = Placement(595, 842, 20, 10, 10, 600, 80);
    TPlacementOptimization tooWide(wide);
    // One label of 300 units is wider than the page's 297.5, so the share for each side would be
    // negative.
    tooWide.SetNoMargins(false);
    EXPECT_EQ(wide.Values.LeftMargin, 1);
    EXPECT_EQ(wide.Values.RightMargin, 1);
}

TEST(TagPlacement, RestoringPutsEveryValueBack)
{
    // Margins other than zero, so that restoring them can be told from merely removing them.
    TTagPlacement placement = Placement(595, 842, 30, 10, 10, 100, 80);
    const TPlacementValues before = placement.Values;
    TPlacementOptimization optimization(placement);
    optimization.SetGap(TPlacementOptimization::TGap::Maximum);
    optimization.SetColumns(2);
    optimization.SetRows(3);
    optimization.SetNoMargins(true);
    optimization.SetNoMargins(false);
    // Stops the test if nothing was changed, since a Restore that did nothing would pass then.
    ASSERT_NE(placement.Values, before);
    optimization.Restore();
    EXPECT_EQ(placement.Values, before);
    EXPECT_EQ(optimization.Kept(), before);
}

} // namespace
