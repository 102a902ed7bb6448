// The two office plug-ins loaded as the main library loads them, and their commands
// called as it calls them.
#include "foundation/LibValuesInString.h"
#include "foundation/ModuleExports.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

struct TModule
{
    explicit TModule(const char *file)
    {
        Handle = dlopen((QByteArray(ORNAVIK_BIN_DIR "/") + file).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!Handle)
            return;
        GetVersia = reinterpret_cast<TPluginVersionProc>(dlsym(Handle, "GetVersia"));
        InputOutputStr = reinterpret_cast<TInputOutputStrProc>(dlsym(Handle, "InputOutputStr"));
        SyncApp = reinterpret_cast<TSyncAppProc>(dlsym(Handle, "SyncApp"));
    }
    ~TModule()
    {
        if (Handle)
            dlclose(Handle);
    }

    // The answer, and whether the result pointer was left as the caller set it.
    std::pair<int32_t, bool> Command(const char *name, std::initializer_list<std::pair<const char *, QString>> keys)
    {
        TStringSet set;
        for (const auto &[key, value] : keys)
            set.FindOrAdd(QString::fromLatin1(key))->SetValue(value);
        static const char untouched[] = "";
        const char *result = untouched;
        const int32_t answer = InputOutputStr(name, set.GetTextUtf8().constData(), &result);
        return { answer, result == untouched };
    }

    void *Handle = nullptr;
    TPluginVersionProc GetVersia = nullptr;
    TInputOutputStrProc InputOutputStr = nullptr;
    TSyncAppProc SyncApp = nullptr;
};

TEST(OfficeModules, GetVersiaBeforeAnythingElseAnswersTheVersionText)
{
    for (const auto &[file, version] : { std::pair { "Docbridge.so", "Docbridge.dll - 25.07.2013" },
                                         std::pair { "Sheetbridge.so", "Sheetbridge.dll - 18.03.2012" } }) {
        TModule module(file);
        ASSERT_NE(module.GetVersia, nullptr) << file;
        EXPECT_STREQ(module.GetVersia(), version);
    }
}

TEST(OfficeModules, CommandsThatCannotRunAnswer0WithTheResultUntouchedAndNoWindow)
{
    TMassProc host {};
    const QString hostAddress = QString::number(reinterpret_cast<intptr_t>(&host));
    struct Case
    {
        const char *file;
        const char *command;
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
        TModule module(c.file);
        ASSERT_NE(module.InputOutputStr, nullptr) << c.file;
        module.SyncApp(0);
        const auto [answer, untouched] = module.Command(c.command, c.keys);
        EXPECT_EQ(answer, 0) << c.file << " " << c.command;
        EXPECT_TRUE(untouched) << c.file << " " << c.command;
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << c.file << " " << c.command;
    }
}

} // namespace
