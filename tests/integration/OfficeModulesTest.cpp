// The two office plug-ins loaded as the main library loads them, and their commands
// called as it calls them.
#include "tests/support/PluginModule.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Loads the two office plug-ins through TPluginModule and calls their exports directly. The
// version is asked for with no SyncApp before it, so GetVersia must not depend on that call. The
// commands are sent after SyncApp, with keys that do not let them run, and must leave no trace:
// code 0, no answer and no window.
TEST(OfficeModules, GetVersiaBeforeAnythingElseAnswersTheVersionText)
{
    for (const auto &[file, version] : { std::pair { "Docbridge.so", "Docbridge.dll - 25.07.2013" },
                                         std::pair { "Sheetbridge.so", "Sheetbridge.dll - 18.03.2012" } }) {
        TPluginModule module(file);
        ASSERT_NE(module.GetVersia, nullptr) << file;
        EXPECT_STREQ(module.GetVersia(), version);
    }
}

TEST(OfficeModules, CommandsThatCannotRunAnswer0WithTheResultUntouchedAndNoWindow)
{
    TMassProc host {};
    // Keys carry text, so the host record travels as its address in decimal digits. The record
    // must outlive the commands that are given it.
    const QString hostAddress = QString::number(reinterpret_cast<intptr_t>(&host));
    struct Case
    {
        const char *file;
        const char *command;
        // Copying an initializer_list does not copy its elements, so the keys are used only while
        // the cases array lives.
        std::initializer_list<std::pair<const char *, QString>> keys;
    } cases[] = {
        { "Docbridge.so", "NoSuchCommand", {} },
        { "Docbridge.so", "GetListLabelTemplateLas", { { "source", "/tmp" } } },
        { "Docbridge.so", "editlabeltemplatemswordlast", { { "fileName", "a.docx" } } },
        { "Docbridge.so", "EditLabelTemplateMSWordLast", { { "fileName", "a.docx" }, { "MassProc", "0" } } },
        { "Docbridge.so", "CheckLabelTemplateMSWordLast", { { "fileName", "a.docx" }, { "MassProc", "x1" } } },
        { "Docbridge.so",
          "PrintPriceLabelsIzTxtMSWordMemLast",
          { { "tableTxt", "NAME\r\n" }, { "FilePriceLabels", "/tmp/x.docx" }, { "firma", "" } } },
        { "Sheetbridge.so", "EditLabelTemplateMSExcelLast", { { "fileName", "a.xlsx" }, { "MassProc", hostAddress } } },
        { "Sheetbridge.so", "importxlsex", { { "filename", "@" } } },
        { "Sheetbridge.so",
          "ImportLabelTemplateMSExcelLast",
          { { "directorynew", "/tmp" }, { "MassProc", hostAddress } } },
        { "Sheetbridge.so", "PrintPriceLabelsIzTxtMSExcelFileLast", { { "fileNameTxt", "t.txt" } } },
    };
    for (const Case &c : cases) {
        TPluginModule module(c.file);
        ASSERT_NE(module.InputOutputStr, nullptr) << c.file;
        module.SyncApp(0);
        const TPluginAnswer answer = module.Command(c.command, c.keys);
        EXPECT_EQ(answer.Code, 0) << c.file << " " << c.command;
        EXPECT_FALSE(answer.Answered) << c.file << " " << c.command;
        // A window left open by one command would also fail the cases after it, so the first
        // failure is the one to look at.
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << c.file << " " << c.command;
    }
}

} // namespace
