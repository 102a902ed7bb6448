// The drivers help dialog: "Перейти" opens the page the settings name, web pages only.
#include "plugins/import/ado_bde.h"
#include "foundation/OvOldTune.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TestHome.h"

#include <QPushButton>

#include <gtest/gtest.h>

// Writes one address after another into the settings, opens the drivers dialog and checks that its
// button and its handler agree on whether the page may open. The setting is written before the
// dialog is built, and a recording launcher notes the addresses in place of a browser.
TEST(ado_bde, GoesOnlyToAWebPageTheSettingsName)
{
    ClearTestDataFolders();
    TRecordingLauncher launcher;
    const struct
    {
        const char *Setting;
        bool Opens;
    } cases[] = {
        { "", false },
        { "https://drivers.example/dbase/", true },
        { "http://drivers.example/", true },
        { "file:///etc/passwd", false },
        { "mailto:support@drivers.example", false },
        { "javascript:alert(1)", false },
        { "https://", false },
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(WriteSettingStr("DriversPage", c.Setting));
        Tado_bde_ dialog;
        EXPECT_EQ(dialog.windowTitle(), "Ссылки на ресурсы сети с драйверами");
        EXPECT_EQ(dialog.Button1->text(), "Перейти");
        EXPECT_EQ(dialog.Button2->text(), "Закрыть");
        EXPECT_EQ(dialog.Button1->isEnabled(), c.Opens) << c.Setting;
        launcher.Opened.clear();
        // Called directly because click() does nothing on a disabled button; this way the handler
        // itself must refuse the address.
        dialog.Button1Click();
        EXPECT_EQ(launcher.Opened.size(), c.Opens ? 1 : 0) << c.Setting;
        if (c.Opens) {
            EXPECT_EQ(launcher.Opened.value(0).toString(), c.Setting);
        }
    }
}
