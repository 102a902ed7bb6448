/*
 * Lays out plain widgets of fixed size in the bar and reads back their positions and the height of
 * the bar after bands are added, moved or grown, or the bar itself is resized. Expected
 * coordinates are sums of band sizes and TControlBar::Spacing, so they follow that constant. The
 * bar is shown before a step that relies on a later resize or on a band changing its size.
 */
#include "mainwin/ControlBar.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A band of a given width and height.
QWidget *FixedBand(const QString &name, int width, int height)
{
    auto *band = new QWidget;
    band->setObjectName(name);
    band->setFixedSize(width, height);
    return band;
}

// Compares each pair once. Rectangles that only touch share no pixel and do not count as
// overlapping.
bool Overlap(const QList<QWidget *> &bands)
{
    for (int i = 0; i < bands.size(); ++i)
        for (int j = i + 1; j < bands.size(); ++j)
            if (bands[i]->geometry().intersects(bands[j]->geometry()))
                return true;
    return false;
}

} // namespace

TEST(ControlBarTest, BandsAllAskingForTheCornerStandInOneRowAndTheBarFitsThem)
{
    TControlBar bar;
    bar.resize(1000, 10);
    QWidget *a = FixedBand("a", 100, 50), *b = FixedBand("b", 60, 24), *c = FixedBand("c", 80, 24);
    for (QWidget *band : { a, b, c })
        bar.AddBand(band);
    // All three ask for the same corner and end up in a row: b at 100 plus one gap, c at 100 + 60
    // plus two gaps. The bar takes the height of the tallest band, 50.
    for (QWidget *band : { a, b, c })
        bar.MoveBand(band, QPoint(0, 0));
    EXPECT_EQ(a->pos(), QPoint(0, 0));
    EXPECT_EQ(b->pos(), QPoint(100 + TControlBar::Spacing, 0));
    EXPECT_EQ(c->pos(), QPoint(160 + 2 * TControlBar::Spacing, 0));
    EXPECT_EQ(bar.height(), 50);
}

TEST(ControlBarTest, AMovedBandJoinsTheRowItIsDroppedInAndPushesOthersAside)
{
    TControlBar bar;
    bar.resize(1000, 10);
    QWidget *a = FixedBand("a", 100, 24), *b = FixedBand("b", 100, 24), *c = FixedBand("c", 100, 24);
    for (QWidget *band : { a, b, c })
        bar.AddBand(band);
    // The first row is 24 high, so a drop at y 30 lies below it and opens a second row; the band
    // then snaps up to 24 plus the gap.
    bar.MoveBand(c, QPoint(0, 30));
    EXPECT_EQ(c->pos(), QPoint(0, 24 + TControlBar::Spacing));
    EXPECT_EQ(bar.height(), 2 * 24 + TControlBar::Spacing);
    // Asked to stand where a stands: it goes after it, not over it.
    bar.MoveBand(b, QPoint(50, 0));
    EXPECT_EQ(b->pos(), QPoint(100 + TControlBar::Spacing, 0));
    bar.MoveBand(b, QPoint(300, 0));
    EXPECT_EQ(b->pos(), QPoint(300, 0));
    EXPECT_FALSE(Overlap(bar.Bands()));
}

TEST(ControlBarTest, ABandThatWouldStickOutStartsALineOfItsOwn)
{
    TControlBar bar;
    bar.resize(250, 10);
    QWidget *a = FixedBand("a", 120, 24), *b = FixedBand("b", 120, 24), *c = FixedBand("c", 120, 24);
    for (QWidget *band : { a, b, c })
        bar.AddBand(band);
    // Two bands need 240 pixels plus a gap and fit into 250; a third would need 360.
    EXPECT_EQ(b->pos(), QPoint(120 + TControlBar::Spacing, 0));
    EXPECT_EQ(c->pos(), QPoint(0, 24 + TControlBar::Spacing));
    EXPECT_FALSE(Overlap(bar.Bands()));
    // A wider window takes the band back into the first line.
    bar.show();
    // Qt sends a resize event at once only to a visible widget, hence the show() before it.
    bar.resize(600, bar.height());
    EXPECT_EQ(c->pos().y(), 0);
    EXPECT_EQ(bar.height(), 24);
}

TEST(ControlBarTest, ABandThatGrowsPushesItsNeighbourAlong)
{
    TControlBar bar;
    bar.resize(1000, 10);
    QWidget *a = FixedBand("a", 100, 24), *b = FixedBand("b", 100, 24);
    bar.AddBand(a);
    bar.AddBand(b);
    bar.show();
    ASSERT_EQ(b->pos().x(), 100 + TControlBar::Spacing);
    a->setFixedSize(150, 24);
    // The neighbour may move only once queued events have run, so the test turns the event loop
    // for up to a second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return b->pos().x() == 150 + TControlBar::Spacing; }, 1000));
    EXPECT_FALSE(Overlap(bar.Bands()));
}
