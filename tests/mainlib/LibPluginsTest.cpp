// Plug-in loading of OrnavikLibKivo.so: where the plug-ins come from, when they are
// loaded and unloaded, the version query and the import calls it forwards.
#include "tests/mainlib/MainLibraryFixture.h"

#include "foundation/LibMessageBox.h"

#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstring>
#include <dlfcn.h>

namespace {

// Drives the main library's exports while stubs stand in its plug-in folder, and reads from the
// stubs' journals what was loaded, called and passed on. A plug-in is loaded by the first command
// that needs it and stays until a detailed version query or the unloading of the library itself. A
// plug-in that cannot be loaded makes the call fail and leaves a message box for later, so tests
// let the delay pass before they look at boxes.
int gNextRows = 0;

// The host record takes a plain function that is given no context, so the count lives in a global,
// which the test sets to 0 before its calls.
void CountNextRow()
{
    ++gNextRows;
}

bool ModuleLoaded(const QString &path)
{
    // RTLD_NOLOAD gives a handle only when the module is already in the process. That handle adds
    // a reference, and without the dlclose below the check itself would keep the module loaded.
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

} // namespace

using LibPluginsTest = MainLibraryTest;

TEST_F(LibPluginsTest, VersionWithoutDetailsLoadsNothing)
{
    // With 0 the library answers from its own text alone, so the query works without the plug-ins
    // and disturbs none.
    EXPECT_STREQ(Export<TLibraryVersionProc>("GetVersia")(0), "OrnavikLibKivo.dll - 18.03.2012");
    for (const QString &plugin : AllStubs())
        EXPECT_FALSE(StubLoaded(plugin)) << qPrintable(plugin);
    EXPECT_EQ(Export<TPresentDllProc>("PresentDLL")(), 1);
}

TEST_F(LibPluginsTest, VersionWithDetailsCollectsAllFiveAndUnloadsThem)
{
    // Loads one plug-in beforehand, to show that the query also unloads those that were in use
    // before it.
    ASSERT_EQ(Command("GetFormatsCNN").Number, 1);
    ASSERT_TRUE(StubLoaded(kCalcformFile));
    EXPECT_STREQ(Export<TLibraryVersionProc>("GetVersia")(1),
                 "OrnavikLibKivo.dll - 18.03.2012\n"
                 "Docbridge.dll - stub\n"
                 "Sheetbridge.dll - stub\n"
                 "Tabsource.dll - stub\n"
                 "Textsource.dll - stub\n"
                 "Calcform.dll - stub");
    for (const QString &plugin : AllStubs())
        EXPECT_FALSE(StubLoaded(plugin)) << qPrintable(plugin);

    // The next command loads its plug-in again, afresh.
    ASSERT_EQ(Command("GetFormatsCNN").Number, 1);
    // One entry and not two: the journal started over with the newly loaded stub.
    EXPECT_EQ(Commands(kCalcformFile).size(), 1);
}

TEST_F(LibPluginsTest, VersionWithDetailsGivesAnEmptyLineForAMissingPlugin)
{
    UseStubs({ kDocbridgeFile, kSheetbridgeFile, kTabsourceFile, kTextsourceFile });
    // Calcform comes last, so its empty line shows only as the line break at the end of the text.
    EXPECT_STREQ(Export<TLibraryVersionProc>("GetVersia")(1),
                 "OrnavikLibKivo.dll - 18.03.2012\n"
                 "Docbridge.dll - stub\n"
                 "Sheetbridge.dll - stub\n"
                 "Tabsource.dll - stub\n"
                 "Textsource.dll - stub\n");
    for (const QString &plugin : AllStubs())
        EXPECT_FALSE(StubLoaded(plugin)) << qPrintable(plugin);
}

TEST_F(LibPluginsTest, MissingPluginIsTriedAgainAtEveryCommand)
{
    UseStubs({});
    EXPECT_EQ(Command("GetFormatsCNN").Number, 0);
    UseStubs({ kCalcformFile });
    // The first failure is not remembered: the same command works as soon as the file is there,
    // with no new InitPathDll call. The one report below comes from the failed first try.
    EXPECT_EQ(Command("GetFormatsCNN").Number, 1);
    EXPECT_TRUE(StubLoaded(kCalcformFile));
    EXPECT_EQ(BoxTextsAfterDelay(), QStringList { MissingPluginReport(kCalcformFile) });
}

TEST_F(LibPluginsTest, PluginWithoutInputOutputStrAnswersZero)
{
    // Puts the Tabsource stub, which has no "InputOutputStr", under Docbridge's file name. The
    // load succeeds and only the look-up of the export fails, so the reply stays untouched.
    PutStub(kTabsourceFile, kDocbridgeFile);
    const TReply reply = Command("CheckLabelTemplateMSWordLast");
    EXPECT_EQ(reply.Number, 0);
    EXPECT_FALSE(reply.Touched);
    // Its SyncApp was still called.
    ASSERT_EQ(Journal(kDocbridgeFile).size(), 1);
    EXPECT_EQ(Journal(kDocbridgeFile).first().Call, "SyncApp");
}

TEST_F(LibPluginsTest, FolderIsTakenWithOrWithoutItsTrailingSlash)
{
    Export<TInitPathDllProc>("InitPathDll")(QFile::encodeName(PluginFolder() + "/").constData());
    EXPECT_EQ(Command("GetFormatsCNN").Number, 1);
    EXPECT_TRUE(StubLoaded(kCalcformFile));
}

TEST_F(LibPluginsTest, EmptyFolderMeansTheLibrarysOwnFolder)
{
    Export<TInitPathDllProc>("InitPathDll")("");
    Command("GetFormatsCNN");
    // The library lies in the folder of the built programs, so the real Calcform is loaded from
    // beside it and not the stub.
    EXPECT_TRUE(ModuleLoaded(QStringLiteral(ORNAVIK_BIN_DIR "/") + kCalcformFile));
    EXPECT_FALSE(StubLoaded(kCalcformFile));
}

TEST_F(LibPluginsTest, LoadedPluginStaysWhenTheFolderChanges)
{
    ASSERT_EQ(Command("GetFormatsCNN").Number, 1);
    QTemporaryDir empty;
    Export<TInitPathDllProc>("InitPathDll")(QFile::encodeName(empty.path()).constData());
    EXPECT_EQ(Command("GetFormatsCNN").Number, 1);
    // Two entries in one journal: the stub that was already loaded served both commands, although
    // the new folder is empty.
    EXPECT_EQ(Commands(kCalcformFile).size(), 2);
    // One not loaded yet comes from the new folder, where there is none.
    EXPECT_EQ(Command("ImportXlsEx").Number, 0);
}

TEST_F(LibPluginsTest, UnloadingTheLibraryUnloadsItsPlugins)
{
    ASSERT_EQ(Command("GetFormatsCNN").Number, 1);
    // This command belongs to Sheetbridge, so two plug-ins are loaded when the library goes.
    ASSERT_EQ(Command("ImportXlsEx").Number, 1);
    UnloadLibrary();
    EXPECT_FALSE(ModuleLoaded(QStringLiteral(ORNAVIK_BIN_DIR "/") + kMainLibraryFile));
    EXPECT_FALSE(StubLoaded(kCalcformFile));
    EXPECT_FALSE(StubLoaded(kSheetbridgeFile));
}

TEST_F(LibPluginsTest, ImportCallsReachTheirPluginWithACopyOfTheHostRecord)
{
    // Called before any plug-in is loaded. The library keeps the value and hands it to each
    // plug-in later, as the first journal entry shows.
    Export<TSyncAppProc>("SyncApp")(99);
    TMassProc host {};
    host.NextRow = CountNextRow;
    // A marker the stubs write into their journals, which proves that the record's fields arrive.
    // NextRow is tested by being called: four imports, four counts.
    host.Reserved1 = 77;
    gNextRows = 0;
    Export<TImportProc>("ImportTxtEx")("/src/goods.csv", &host);
    Export<TImportTuneProc>("ImportTxtTuneEx")("/src/goods.csv", &host, 1);
    Export<TImportProc>("ImportDBEx")("/src/goods.dbf", &host);
    Export<TImportTuneProc>("ImportDBTuneEx")("/src/goods.dbf", &host, 0);
    EXPECT_EQ(gNextRows, 4);

    struct
    {
        const char *Plugin;
        const char *File;
    } const plugins[] = { { kTextsourceFile, "/src/goods.csv" }, { kTabsourceFile, "/src/goods.dbf" } };
    for (const auto &p : plugins) {
        const QList<TStubCall> calls = Journal(p.Plugin);
        // Two imports leave four entries, beginning with SyncApp, so the imports themselves stand
        // at index 1 and 3.
        ASSERT_EQ(calls.size(), 4) << p.Plugin;
        EXPECT_EQ(calls[0].Call, "SyncApp");
        EXPECT_EQ(calls[0].First, "99");
        EXPECT_EQ(calls[1].Call, "Import");
        EXPECT_EQ(calls[1].First, p.File);
        EXPECT_EQ(calls[1].Second, "77");
        EXPECT_EQ(calls[3].Call, "ImportTune");
    }
    // The marker from the record, followed by the extra argument of the tune call.
    EXPECT_EQ(Journal(kTextsourceFile)[3].Second, "77 1");
    EXPECT_EQ(Journal(kTabsourceFile)[3].Second, "77 0");
}

TEST_F(LibPluginsTest, SourceQueryAnswersThePluginsEntry)
{
    char name[8];
    // Filled with "x" so that a missing end mark would show in the comparison. The length of 4
    // leaves it out: "Ск" takes four bytes in UTF-8 and the closing zero goes into the fifth. With
    // eight bytes, 7 is the most that may be passed.
    std::memset(name, 'x', sizeof name);
    uint8_t exists = 0;
    TMassProc host {};
    EXPECT_STREQ(Export<TGetSourceProc>("GetSourceFromTxt")("/t/a.txt", &host, name, 4, &exists), "/data//t/a.txt");
    EXPECT_STREQ(name, "Ск");
    EXPECT_EQ(exists, 1);
    EXPECT_EQ(Journal(kTextsourceFile).last().Second, "4");
    EXPECT_STREQ(Export<TGetSourceProc>("GetSourceFromDB")("b.txt", &host, name, 7, &exists), "/data/b.txt");
}

TEST_F(LibPluginsTest, SourceQueryWithThePluginMissingLeavesTheOutputsAlone)
{
    UseStubs({ kTextsourceFile });
    char name[8] = "before";
    uint8_t exists = 7;
    // The empty text comes from the library itself; the name and the flag keep what the caller put
    // there, so callers must set them beforehand.
    EXPECT_STREQ(Export<TGetSourceProc>("GetSourceFromDB")("b.txt", nullptr, name, 7, &exists), "");
    EXPECT_STREQ(name, "before");
    EXPECT_EQ(exists, 7);
    // A plug-in without the export is no better.
    PutStub(kDocbridgeFile, kTabsourceFile);
    EXPECT_STREQ(Export<TGetSourceProc>("GetSourceFromDB")("b.txt", nullptr, name, 7, &exists), "");
    Export<TImportProc>("ImportDBEx")("x.dbf", nullptr);
    // Both calls reached the plug-in's SyncApp and stopped there for lack of the export, hence two
    // entries.
    EXPECT_EQ(Journal(kTabsourceFile).size(), 2) << "only its SyncApp calls";
}

TEST_F(LibPluginsTest, MissingPluginIsReportedOnceInTheLibrarysDeferredBox)
{
    UseStubs({});
    EXPECT_EQ(Command("GetFormatsCNN").Number, 0);
    // A second command for the same missing plug-in, which must not add a second box.
    EXPECT_EQ(Command("GetFormulsCNN").Number, 0);
    EXPECT_TRUE(Boxes().isEmpty()) << "the box waits for the message loop";
    EXPECT_EQ(BoxTextsAfterDelay(), QStringList { MissingPluginReport(kCalcformFile) });
    EXPECT_EQ(Boxes().first().Caption, ApplicationTitle());
}

TEST_F(LibPluginsTest, VersionQueryReportsTheLastMissingPlugin)
{
    UseStubs({ kDocbridgeFile, kSheetbridgeFile, kTabsourceFile });
    EXPECT_STREQ(Export<TLibraryVersionProc>("GetVersia")(1),
                 "OrnavikLibKivo.dll - 18.03.2012\n"
                 "Docbridge.dll - stub\n"
                 "Sheetbridge.dll - stub\n"
                 "Tabsource.dll - stub\n"
                 "\n");
    // Textsource and Calcform are both missing, but one box appears, and it names Calcform, the
    // last one the query asks for.
    EXPECT_EQ(BoxTextsAfterDelay(), QStringList { MissingPluginReport(kCalcformFile) });
}

TEST_F(LibPluginsTest, PluginWithoutInputOutputStrIsNotReported)
{
    PutStub(kTabsourceFile, kCalcformFile);
    // The file loads but lacks the export, so the command answers 0 without a report. The import
    // calls differ: for them a missing export is reported like a missing file.
    EXPECT_EQ(Command("GetFormatsCNN").Number, 0);
    EXPECT_TRUE(BoxTextsAfterDelay().isEmpty());
}

TEST_F(LibPluginsTest, ImportWithoutItsPluginOrExportIsReported)
{
    UseStubs({ kTextsourceFile });
    char name[8] = "before";
    uint8_t exists = 7;
    EXPECT_STREQ(Export<TGetSourceProc>("GetSourceFromDB")("b.txt", nullptr, name, 7, &exists), "");
    EXPECT_EQ(BoxTextsAfterDelay(), QStringList { MissingPluginReport(kTabsourceFile) });

    PutStub(kDocbridgeFile, kTextsourceFile);
    TMassProc host {};
    // With the export missing the import answers 0, not kExportFailed; the box is the sign of the
    // failure.
    EXPECT_EQ(Export<TImportProc>("ImportTxtEx")("a.csv", &host), 0);
    // The list of boxes keeps growing through the test, so the Tabsource report from above is
    // counted too.
    EXPECT_EQ(BoxTextsAfterDelay().size(), 2);
    EXPECT_EQ(Boxes().last().Text, MissingPluginReport(kTextsourceFile));
}

TEST_F(LibPluginsTest, PluginUnloadedWhileItsBoxWaitsNeverShowsIt)
{
    // The stub's own deferred box, shown when the stub stays loaded ...
    ASSERT_EQ(Command("CheckLabelTemplateMSWordLast", Params({ { "askBox", "from the stub" } })).Number, 1);
    EXPECT_EQ(BoxTextsAfterDelay(), QStringList { "from the stub" });

    // ... and gone with the stub when the version query unloads it before the delay.
    ASSERT_EQ(Command("CheckLabelTemplateMSWordLast", Params({ { "askBox", "never" } })).Number, 1);
    // Called before the delay has passed, so the stub is unloaded with its box still waiting.
    Export<TLibraryVersionProc>("GetVersia")(1);
    ASSERT_FALSE(StubLoaded(kDocbridgeFile));
    // The list still holds the first box alone. A waiting box that outlived its plug-in would run
    // code no longer in memory.
    EXPECT_EQ(BoxTextsAfterDelay(), QStringList { "from the stub" });
}

TEST_F(LibPluginsTest, LibraryUnloadedWhileItsReportWaitsNeverShowsIt)
{
    UseStubs({});
    Command("GetFormatsCNN");
    // The same for the library's own report: unloading has to cancel the box that waits in it.
    UnloadLibrary();
    EXPECT_TRUE(BoxTextsAfterDelay().isEmpty());
}

TEST_F(LibPluginsTest, ImportStatusOfThePluginIsPassedOn)
{
    TMassProc host {};
    // With this field at 1 the stubs fail their imports, and the library hands that status to its
    // caller unchanged.
    host.Reserved2 = 1;
    EXPECT_EQ(Export<TImportProc>("ImportDBEx")("a.dbf", &host), kExportFailed);
    EXPECT_EQ(Export<TImportTuneProc>("ImportTxtTuneEx")("a.csv", &host, 1), kExportFailed);
    host.Reserved2 = 0;
    EXPECT_EQ(Export<TImportTuneProc>("ImportDBTuneEx")("a.dbf", &host, 1), 0);
    char name[8];
    uint8_t exists = 0;
    // The plug-in's null answer is passed on as null, which a caller can tell from the empty text
    // given when the plug-in is missing.
    EXPECT_EQ(Export<TGetSourceProc>("GetSourceFromTxt")("fail", &host, name, 7, &exists), nullptr);
}
