/*
 * Checks the help from topic to visible page: the topic table against the pages on disk, the
 * mapping of "file.chm::/page" strings to page files, and what the viewer ends up showing.
 * HelpWindow gives the current viewer or null, so the cases ask for it anew after each command.
 * The viewer's life is tied to the help components, and deleting the last one closes it.
 */
#include "foundation/OvHelp.h"

#include "foundation/LibPathsFiles.h"
#include "platform/HelpViewer.h"
#include "tests/support/ScriptedMessageBoxes.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The folder comes from a build definition, so the pages in the source tree are tested whatever
// the working directory is.
const QString SourceHelpFolder = QStringLiteral(ORNAVIK_SOURCE_DIR "/data/help");

// The file the help window shows, without its folder.
QString ShownPage()
{
    // There is no window before help is first opened or after it is closed; the name is then
    // empty.
    THelpViewer *window = HelpWindow();
    return window ? QFileInfo(window->Browser()->source().toLocalFile()).fileName() : QString();
}

} // namespace

TEST(OvHelp, EveryTopicHasItsPageAndTheContentsLinksIt)
{
    QFile contents(SourceHelpFolder + "/ornavik-tresk/index.htm");
    ASSERT_TRUE(contents.open(QIODevice::ReadOnly));
    const QString index = QString::fromUtf8(contents.readAll());
    // The cast relies on the THelpItem values running from 0 to HelpItemCount - 1 without gaps.
    for (int i = 0; i < HelpItemCount; ++i) {
        const THelpContext topic = HelpContextOf(THelpItem(i));
        ASSERT_TRUE(topic.Path.startsWith("ornavik-tresk.chm::/")) << topic.Path.toStdString();
        // Cutting the prefix leaves a bare name such as "30041.htm", which is then looked for in
        // the folder and in the links of the contents page.
        const QString page = topic.Path.mid(QStringLiteral("ornavik-tresk.chm::/").size());
        EXPECT_TRUE(QFileInfo(SourceHelpFolder + "/ornavik-tresk/" + page).isFile()) << page.toStdString();
        EXPECT_TRUE(index.contains("href=\"" + page + "\"")) << page.toStdString();
        EXPECT_FALSE(topic.Caption.isEmpty());
    }
    EXPECT_EQ(HelpContextOf(HELP_30041).Path, "ornavik-tresk.chm::/30041.htm");
    EXPECT_EQ(HelpContextOf(HELP_30041).Caption, "Менеджер ценников");
}

TEST(OvHelp, HelpFileArgumentsMapToPages)
{
    EXPECT_EQ(HelpPageFile("/d/ornavik-tresk.chm::/30001.htm"), "/d/ornavik-tresk/30001.htm");
    // The extension matches in either letter case, and a backslash after "::" works like a slash.
    // Without a "::" part the contents page is meant, and a name that is not a .chm file gives an
    // empty result.
    EXPECT_EQ(HelpPageFile("/d/ornavik-tresk.CHM::\\30001.htm"), "/d/ornavik-tresk/30001.htm");
    EXPECT_EQ(HelpPageFile("/d/ornavik-tresk.chm"), "/d/ornavik-tresk/index.htm");
    EXPECT_EQ(HelpPageFile("/d/notes.txt"), "");
}

TEST(OvHelp, F1OpensTheFormsTopicAndANamedTopicWins)
{
    QWidget form;
    auto *help = new TOvHelp(&form);
    SetHelpFolder(SourceHelpFolder);
    help->SetHelpItems(HELP_30041);
    EXPECT_EQ(help->HelpCaption(), "Менеджер ценников");
    form.show();
    QApplication::setActiveWindow(&form);
    // Qt matches window shortcuts against the active window, so the key is sent only after
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    QTest::keyClick(&form, Qt::Key_F1);
    EXPECT_EQ(ShownPage(), "30041.htm");
    EXPECT_EQ(HelpWindow()->parentWidget(), &form);
    EXPECT_FALSE(HelpWindow()->Browser()->ShowsMissingPage());

    // The item set earlier is still in place here, so this shows the named topic taking precedence
    // over it.
    help->SetNameHelpItem("ornavik-tresk.chm::/20031.htm");
    help->HelpAction()->trigger();
    EXPECT_EQ(ShownPage(), "20031.htm");

    help->ShowHelpContents();
    EXPECT_EQ(ShownPage(), "index.htm");

    delete help; // the last help component closes the help
    EXPECT_EQ(HelpWindow(), nullptr);
    EXPECT_FALSE(HtmlHelpAvailable());
}

TEST(OvHelp, MissingPageShowsTheWindowsOwnPageAndNothingElse)
{
    TScriptedMessageBoxes boxes;
    QWidget form;
    TOvHelp help(&form);
    // The help lives in the data folder, where no test puts it.
    EXPECT_EQ(HelpFolder(), SettingsFolder());
    help.ShowTopic(HELP_10001);
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_TRUE(HelpWindow()->Browser()->ShowsMissingPage());
    EXPECT_TRUE(HelpWindow()->Browser()->toPlainText().contains("не найдена"));
    EXPECT_TRUE(boxes.Shown.isEmpty());

    // A call that cannot be served returns 0: the first names no .chm file, the second passes a
    // command other than HH_DISPLAY_TOPIC.
    EXPECT_EQ(CallHtmlHelp(&form, "no help here.txt", HH_DISPLAY_TOPIC, 0), 0);
    EXPECT_EQ(CallHtmlHelp(&form, HelpFileName(), 1, 0), 0);
}
