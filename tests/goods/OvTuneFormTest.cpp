/*
 * Round-trips a window's geometry and state through the settings ini file by way of keeper
 * objects. Values live under a section, in keys made of the form's object name plus a suffix such
 * as ".Left", so a test can write them by hand before a load or read them back after a save. The
 * fixture owns the form and starts from a deleted settings file, which lets a test count on
 * missing keys. Expected positions depend on the screens present, hence the clamping in some
 * checks.
 */
#include "goods/OvTuneForm.h"

#include "foundation/LibPathsFiles.h"
#include "goods/WindowPlacement.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class TuneFormTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QFile::remove(SettingsIniFile());
        form.setObjectName("MainOrnavikKivo_");
    }

    // The settings as another module would read them.
    int Stored(const QString &section, const QString &key)
    {
        // The default of -1 tells a missing key from a stored 0, which is the value of the normal
        // window state.
        return TIniFile(SettingsIniFile()).ReadInteger(section, key, -1);
    }

    QWidget form;
};

} // namespace

TEST_F(TuneFormTest, WithoutKeysTheFormOpensNormalAt5x5Of800x500)
{
    TOvTuneForm keeper(&form, "OvTuneForm");
    keeper.SetSection("Главное окно");
    keeper.LoadPlacement();
    EXPECT_EQ(form.windowState(), Qt::WindowNoState);
    // The expectation passes through the same clamping, so the test also holds on a screen smaller
    // than 800x500.
    EXPECT_EQ(form.geometry(), ClampToScreens(QRect(5, 5, 800, 500), ScreenWorkAreas()));
    EXPECT_EQ(form.size(), QSize(800, 500).boundedTo(ScreenWorkAreas().first().size()));
}

TEST_F(TuneFormTest, SavedPlacementComesBackAndTinySizesBecome10)
{
    TIniFile ini(SettingsIniFile());
    ini.WriteInteger("Главное окно", "MainOrnavikKivo_.Left", 40);
    ini.WriteInteger("Главное окно", "MainOrnavikKivo_.Top", 30);
    // A width of 3 is under the minimum and loads as 10, while the height of 250 passes unchanged.
    ini.WriteInteger("Главное окно", "MainOrnavikKivo_.Width", 3);
    ini.WriteInteger("Главное окно", "MainOrnavikKivo_.Height", 250);
    TOvTuneForm keeper(&form, "OvTuneForm");
    keeper.SetSection("Главное окно");
    keeper.LoadPlacement();
    EXPECT_EQ(form.geometry(), QRect(40, 30, 10, 250));

    form.setGeometry(60, 70, 320, 200);
    keeper.SavePlacement();
    EXPECT_EQ(Stored("Главное окно", "MainOrnavikKivo_.Left"), 60);
    EXPECT_EQ(Stored("Главное окно", "MainOrnavikKivo_.Top"), 70);
    EXPECT_EQ(Stored("Главное окно", "MainOrnavikKivo_.Width"), 320);
    EXPECT_EQ(Stored("Главное окно", "MainOrnavikKivo_.Height"), 200);
    EXPECT_EQ(Stored("Главное окно", "MainOrnavikKivo_.WindowState"), 0);
}

TEST_F(TuneFormTest, MaximizedFormIsStoredAs2AndMaximizedAgain)
{
    {
        TOvTuneForm keeper(&form, "OvTuneForm");
        form.setGeometry(50, 60, 300, 200);
        form.show();
        // Maximizing comes after the 300x200 geometry is set, so the saved width must be the
        // normal one and not that of the maximized window.
        form.setWindowState(Qt::WindowMaximized);
        keeper.SaveTunes();
    }
    EXPECT_EQ(Stored("OvTuneForm", "MainOrnavikKivo_.WindowState"), 2) << "an empty section is the keeper's name";
    EXPECT_EQ(Stored("OvTuneForm", "MainOrnavikKivo_.Width"), 300) << "the size it goes back to";

    QWidget next;
    next.setObjectName("MainOrnavikKivo_");
    TOvTuneForm keeper(&next, "OvTuneForm");
    keeper.LoadTunes();
    EXPECT_TRUE(next.windowState().testFlag(Qt::WindowMaximized));
    next.show();
    // Leaving the maximized state shows that the normal size was loaded along with the state.
    next.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(next.size(), QSize(300, 200));
}

TEST_F(TuneFormTest, TwoSectionsKeepTheirOwnKeysForTheSameFormName)
{
    QWidget other;
    other.setObjectName("MainOrnavikKivo_");
    TOvTuneForm first(&form, "OvTuneForm");
    first.SetSection("Главное окно");
    TOvTuneForm second(&other, "OvTuneForm1");
    second.SetSection("Менеджер шаблонов");
    form.setGeometry(20, 20, 300, 200);
    other.setGeometry(100, 120, 400, 250);
    first.SavePlacement();
    second.SavePlacement();

    // Both forms are moved away first, otherwise a Restore that did nothing would pass.
    form.setGeometry(0, 0, 50, 50);
    other.setGeometry(0, 0, 50, 50);
    first.Restore();
    second.Restore();
    EXPECT_EQ(form.geometry(), QRect(20, 20, 300, 200));
    EXPECT_EQ(other.geometry(), QRect(100, 120, 400, 250));
}

TEST_F(TuneFormTest, PlacementOnAScreenThatIsGoneComesBackOnAScreen)
{
    TIniFile ini(SettingsIniFile());
    ini.WriteInteger("Главное окно", "MainOrnavikKivo_.Left", 5000);
    ini.WriteInteger("Главное окно", "MainOrnavikKivo_.Top", -3000);
    ini.WriteInteger("Главное окно", "MainOrnavikKivo_.Width", 300);
    ini.WriteInteger("Главное окно", "MainOrnavikKivo_.Height", 200);
    TOvTuneForm keeper(&form, "OvTuneForm");
    keeper.SetSection("Главное окно");
    keeper.LoadPlacement();
    // Only the position may change: 300x200 fits the work area, so the size must survive the move.
    EXPECT_TRUE(ScreenWorkAreas().first().contains(form.geometry()));
    EXPECT_EQ(form.size(), QSize(300, 200));
}
