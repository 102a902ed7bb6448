#include "platform/DesktopLauncher.h"
#include "tests/support/RecordingDesktopLauncher.h"

#include <gtest/gtest.h>

TEST(DesktopLauncher, OnlyWebAndMailAddressesReachTheDesktop)
{
    struct Case
    {
        const char *address;
        bool opened;
    } cases[] = {
        { "https://belmarsk.example/ornavik-kivo/", true },
        { "http://belmarsk.example", true },
        { "MAILTO:support@belmarsk.example", true },
        { "file:///etc/passwd", false },
        { "/home/user/run.sh", false },
        { "javascript:alert(1)", false },
        { "https://", false },
        { "mailto:", false },
    };
    for (const Case &c : cases) {
        TRecordingDesktopLauncher launcher;
        EXPECT_EQ(OpenWebAddress(QUrl(c.address)), c.opened) << c.address;
        EXPECT_EQ(launcher.Opened.size(), c.opened ? 1 : 0) << c.address;
    }
    TRecordingDesktopLauncher failing;
    failing.Answer = false;
    EXPECT_FALSE(OpenWebAddress(QUrl("https://belmarsk.example")));
}
