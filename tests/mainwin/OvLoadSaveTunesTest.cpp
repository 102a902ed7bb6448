/*
 * Checks that the layout of the tool bar and a few other settings survive being saved and loaded.
 * A test hands a TBar's bar to TLoadSaveTunes, moves or resizes bands, saves, and reads the
 * settings or loads them into a second bar to compare positions. The settings are the only link
 * between the two bars, and they are cleared before each test so that the first load finds none.
 */
#include "mainwin/OvLoadSaveTunes.h"

#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvOldTune.h"
#include "mainwin/ControlBar.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Three bands of 150 by 30 in a bar of 1000 fit on one line, which makes their places easy to
// compute. The object names matter, as the settings keys are built from them, such as
// "PanelBS.Left".
struct TBar
{
    std::unique_ptr<TControlBar> Bar = std::make_unique<TControlBar>();
    QList<QWidget *> Bands;

    TBar()
    {
        Bar->setObjectName("ControlBar1");
        Bar->resize(1000, 10);
        for (const char *name : { "PanelMain", "PanelBS", "PanelMetki" }) {
            auto *band = new QWidget;
            band->setObjectName(name);
            band->setFixedSize(150, 30);
            Bar->AddBand(band);
            Bands.append(band);
        }
    }
};

class OvLoadSaveTunesTest : public testing::Test
{
protected:
    void SetUp() override { ClearTestDataFolders(); }
};

} // namespace

TEST_F(OvLoadSaveTunesTest, FirstStartPutsEveryBandAtTheCornerAndClosingStoresWhereTheyStand)
{
    TBar first;
    TLoadSaveTunes tunes;
    tunes.SetControlBarA(first.Bar.get());
    // Moved away first, so that the load has something to put back.
    first.Bar->MoveBand(first.Bands[2], QPoint(0, 100));
    tunes.LoadBarLayout();
    // Two bands of 150 and two gaps stand before the third.
    EXPECT_EQ(first.Bands[2]->pos(), QPoint(300 + 2 * TControlBar::Spacing, 0));
    EXPECT_TRUE(first.Bar->AutoSize());
    EXPECT_TRUE(first.Bar->ShowHint());

    first.Bar->MoveBand(first.Bands[0], QPoint(0, 40));
    // Read back from the band, as the bar may not leave it exactly where it was asked to go.
    const QPoint movedTo = first.Bands[0]->pos();
    first.Bar->SetShowHint(false);
    tunes.SaveBarLayout();
    EXPECT_EQ(ReadSettingInt("PanelMain.Top"), movedTo.y());
    // The others keep their places when one band moves away.
    EXPECT_EQ(ReadSettingInt("PanelBS.Left"), 150 + TControlBar::Spacing);
    EXPECT_EQ(ReadSettingInt("ControlBar1.Height"), first.Bar->height());
    // The setting says that hints are disabled, so it is the opposite of ShowHint.
    EXPECT_TRUE(ReadSettingBool(TxtDisablePopupHints()));

    TBar second;
    TLoadSaveTunes again;
    again.SetControlBarA(second.Bar.get());
    again.LoadBarLayout();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(second.Bands[i]->pos(), first.Bands[i]->pos()) << i;
    EXPECT_FALSE(second.Bar->ShowHint());
}

TEST_F(OvLoadSaveTunesTest, AllLoadEndsWithTheRecentFilesAndOneLayoutTick)
{
    TBar bar;
    QTimer timer;
    timer.setInterval(1);
    TLoadSaveTunes tunes;
    tunes.SetControlBarA(bar.Bar.get());
    tunes.SetTimer(&timer);
    EXPECT_FALSE(timer.isActive());
    int loaded = 0;
    tunes.AfterAllLoad = [&] { ++loaded; };
    // Only this band gets a stored place; 500 is far from where the default line would put it.
    WriteSettingInt("PanelBS.Left", 500);
    WriteSettingInt("PanelBS.Top", 0);
    tunes.AllLoad();
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(timer.isActive());
    // The timer stops itself after its tick, and the stored place is checked only then.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !timer.isActive(); }, 1000));
    EXPECT_EQ(bar.Bands[1]->pos(), QPoint(500, 0));

    int saved = 0;
    tunes.AfterAllSave = [&] { ++saved; };
    tunes.AllSave();
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(ReadSettingInt("PanelMetki.Left"), bar.Bands[2]->x());
}

TEST_F(OvLoadSaveTunesTest, SysLoadPutsTheRememberedTemplateFolderInForce)
{
    const QString folder = TestHomePath("templates");
    QDir().mkpath(folder);
    WriteSettingStr(TxtPriceTagFolderLocation(), folder);
    WriteSettingBool(TxtChoosePriceTagDirectory(), true);
    TLoadSaveTunes().SysLoad();
    EXPECT_EQ(ActiveTemplateFolder(), folder);
    // The folder itself stays stored; switching the choice off is enough to return to the default.
    WriteSettingBool(TxtChoosePriceTagDirectory(), false);
    TLoadSaveTunes().SysLoad();
    EXPECT_EQ(ActiveTemplateFolder(), TemplateFolder());
}

TEST_F(OvLoadSaveTunesTest, ALoadedLayoutHoldsWhenABandGrowsAfterwards)
{
    TBar bar;
    bar.Bar->resize(400, 10);
    bar.Bar->show();
    TLoadSaveTunes tunes;
    tunes.SetControlBarA(bar.Bar.get());
    tunes.LoadBarLayout();
    // Three bands of 150 in a bar of 400: the third starts a line of its own.
    ASSERT_EQ(bar.Bands[2]->pos(), QPoint(0, 30 + TControlBar::Spacing));
    // The first two bands now take 350 and a gap, still within 400, so nothing forces the third to
    // move.
    bar.Bands[1]->setFixedSize(200, 30);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.Bands[1]->width() == 200; }, 1000));
    // Gives late layout events time to run, since the check is that nothing moves.
    QTest::qWait(20);
    EXPECT_EQ(bar.Bands[2]->pos(), QPoint(0, 30 + TControlBar::Spacing));
    tunes.SaveBarLayout();

    TBar again;
    again.Bar->resize(400, 10);
    again.Bar->show();
    // Grown before loading, as the stored places belong to a band of 200.
    again.Bands[1]->setFixedSize(200, 30);
    TLoadSaveTunes reload;
    reload.SetControlBarA(again.Bar.get());
    reload.LoadBarLayout();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(again.Bands[i]->pos(), bar.Bands[i]->pos()) << i;
}
