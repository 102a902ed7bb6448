/*
 * Checks which URLs the help commands pass to the launcher, first before any address is set and
 * then with addresses written to the settings. The launcher records URLs in the order they are
 * opened, so the expected index goes up with each command.
 */
#include "foundation/OvAbout.h"

#include "foundation/OvOldTune.h"
#include "tests/support/RecordingLauncher.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST(OvAbout, HelpMenuCommandsOpenTheMakersAddresses)
{
    TRecordingLauncher launcher;
    QWidget form;
    TOvAbout about(&form);

    about.OpenHomePage();
    about.OpenDownloadPage();
    about.SendSupportMail();
    ASSERT_EQ(launcher.Opened.size(), 3);
    EXPECT_EQ(launcher.Opened[0].scheme(), "https");
    EXPECT_EQ(launcher.Opened[2], QUrl("mailto:" + SupportMailAddress()));

    // The addresses are settings.
    ASSERT_TRUE(WriteSettingStr("HomePage", "https://shop.example/tags"));
    ASSERT_TRUE(WriteSettingStr("SupportMail", "help@shop.example"));
    // The same object is used as before, so the address has to be read when the command runs and
    // not when the object is built.
    about.OpenHomePage();
    about.SendSupportMail();
    EXPECT_EQ(launcher.Opened[3], QUrl("https://shop.example/tags"));
    EXPECT_EQ(launcher.Opened[4], QUrl("mailto:help@shop.example"));
    ASSERT_TRUE(WriteSettingStr("TemplateFormsPage", "https://shop.example/forms"));
    EXPECT_TRUE(OpenTemplateFormsPage());
    EXPECT_EQ(launcher.Opened[5], QUrl("https://shop.example/forms"));
    // Settings outlive the test, so the written values are blanked again.
    WriteSettingStr("HomePage", "");
    WriteSettingStr("SupportMail", "");
    WriteSettingStr("TemplateFormsPage", "");
}
