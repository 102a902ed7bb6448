// The command router of OrnavikLibKivo.so, seen through its InputOutputStr with
// recording stubs in place of the plug-ins.
#include "tests/mainlib/MainLibraryFixture.h"

#include "foundation/LibPathsFiles.h"
#include "platform/IniFile.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>

namespace {

// A command as callers name it and the plug-in file that has to receive it.
struct TRouteCase
{
    const char *Command;
    const char *Plugin;
};

// Only commands that go to a single plug-in belong here. The template list, which asks two
// plug-ins, and ShowLabelTemplate, which the router answers itself, have their own tests.
const TRouteCase kRoutes[] = {
    { "SetFormatsCNN", kCalcformFile },
    { "SetFormatsCNNFile", kCalcformFile },
    { "GetFormatsCNN", kCalcformFile },
    { "GetFieldOfFormat", kCalcformFile },
    { "SetFormulsCNN", kCalcformFile },
    { "GetFormulsCNN", kCalcformFile },
    { "CreateEAN13", kCalcformFile },
    { "DestroyEAN13", kCalcformFile },
    { "LoadDefaultEAN13", kCalcformFile },
    { "PrintPriceLabelsIzTxtMSWordFileLast", kDocbridgeFile },
    { "PrintPriceLabelsIzTxtMSWordMemLast", kDocbridgeFile },
    { "PrintPriceLabelsIzTxtMSWordClipboardLast", kDocbridgeFile },
    { "EditLabelTemplateMSWordLast", kDocbridgeFile },
    { "EditLabelTemplateMSWordFileLast", kDocbridgeFile },
    { "ImportLabelTemplateMSWordLast", kDocbridgeFile },
    { "ImportLabelTemplateMSWordFileLast", kDocbridgeFile },
    { "GetFieldsLabelTemplateMSWordLast", kDocbridgeFile },
    { "CheckLabelTemplateMSWordLast", kDocbridgeFile },
    { "CheckLabelTemplateMSWordFileLast", kDocbridgeFile },
    { "PrintPriceLabelsIzTxtMSExcelFileLast", kSheetbridgeFile },
    { "PrintPriceLabelsIzTxtMSExcelMemLast", kSheetbridgeFile },
    { "PrintPriceLabelsIzTxtMSExcelClipboardLast", kSheetbridgeFile },
    { "EditLabelTemplateMSExcelLast", kSheetbridgeFile },
    { "EditLabelTemplateMSExcelFileLast", kSheetbridgeFile },
    { "ImportLabelTemplateMSExcelLast", kSheetbridgeFile },
    { "ImportLabelTemplateMSExcelFileLast", kSheetbridgeFile },
    { "GetFieldsLabelTemplateMSExcelLast", kSheetbridgeFile },
    { "CheckLabelTemplateMSExcelLast", kSheetbridgeFile },
    { "CheckLabelTemplateMSExcelFileLast", kSheetbridgeFile },
    { "ImportXlsEx", kSheetbridgeFile },
    { "ImportXlsExString", kSheetbridgeFile },
};

// Every other letter's case flipped: "SetFormatsCNN" becomes "sEtFoRmAtScNn".
QByteArray MixedCase(const char *name)
{
    // Works byte by byte, which is enough because the command names are plain ASCII.
    QByteArray text(name);
    for (qsizetype i = 0; i < text.size(); i += 2)
        text[i] = QChar::isUpper(uchar(text[i])) ? char(QChar::toLower(uchar(text[i])))
                                                 : char(QChar::toUpper(uchar(text[i])));
    return text;
}

QString MakeTemplate(const QString &name)
{
    // The content is no real document. The tests using it depend only on the file's name and on
    // its being there.
    const QString path = TestHomePath(name);
    WriteFile(path, "template");
    return path;
}

} // namespace

using LibProcOrnavik_ALLTest = MainLibraryTest;

TEST_F(LibProcOrnavik_ALLTest, RoutesEveryCommandToItsPluginInAnyLetterCase)
{
    // Sets the number that each plug-in must be given before its command, checked below as "4711".
    Export<TSyncAppProc>("SyncApp")(4711);
    const QString table = TestHomePath("table.txt");
    // One parameter string serves every route, so it must satisfy the print commands too: the file
    // variants need an existing table file and the memory variants a "tableTxt" key, or they would
    // not be forwarded at all.
    WriteFile(table, "NAME\tA\r\n+\tA\r\n+\tx\r\n");
    const QByteArray params = Params({ { "fileNameTxt", table }, { "tableTxt", "" }, { "key", "value" } });
    for (const TRouteCase &route : kRoutes) {
        for (const QByteArray &name : { QByteArray(route.Command).toLower(), MixedCase(route.Command) }) {
            const TReply reply = Command(name.constData(), params);
            // The stub's "GetFieldOfFormat" answers 0, as Calcform's does.
            EXPECT_EQ(reply.Number, QByteArray(route.Command) == "GetFieldOfFormat" ? 0 : 1) << name.constData();
            const QList<TStubCall> calls = Journal(route.Plugin);
            // Guards the index two from the end just below.
            ASSERT_GE(calls.size(), 2) << name.constData();
            // Counted from the end, because the journal keeps growing over the loop and the format
            // passes add calls of their own to Calcform's. The last two entries must be SyncApp
            // and then the command, in that order.
            const TStubCall &sync = calls[calls.size() - 2];
            const TStubCall &call = calls.last();
            EXPECT_EQ(sync.Call, "SyncApp") << name.constData();
            EXPECT_EQ(sync.First, "4711");
            // The plug-in receives the name in the caller's spelling, not the one in the route
            // table.
            EXPECT_EQ(call.First, name);
            EXPECT_EQ(Value(call.Second, "key"), "value") << name.constData();
        }
    }
    // Each plug-in saw only its own commands: two calls per route (and the format
    // passes' calls for Calcform).
    for (const char *plugin : { kDocbridgeFile, kSheetbridgeFile }) {
        int routes = 0;
        for (const TRouteCase &route : kRoutes)
            routes += QByteArray(route.Plugin) == plugin;
        // Each route was sent twice, in lower and in mixed case. Docbridge has 10 routes and so 20
        // commands, Sheetbridge 12 and so 24. SyncApp entries are not counted, as Commands() keeps
        // only InputOutputStr calls.
        EXPECT_EQ(Commands(plugin).size(), 2 * routes) << plugin;
    }
}

TEST_F(LibProcOrnavik_ALLTest, NameInNoListAnswersZeroAndLeavesResultUntouched)
{
    // Matching is on the whole name: a beginning shared with listed commands, one letter too many
    // and a leading space are all refused.
    for (const char *name : { "PrintPriceLabels", "GetFormatsCNNx", " GetFormatsCNN", "", "Get", "ImportTxtEx" }) {
        const TReply reply = Command(name, Params({ { "tableTxt", "" } }));
        EXPECT_EQ(reply.Number, 0) << name;
        EXPECT_FALSE(reply.Touched) << name;
    }
    // The refusal comes before any plug-in is loaded. StubLoaded does not load the file itself, so
    // asking does not spoil the answer.
    for (const QString &plugin : AllStubs())
        EXPECT_FALSE(StubLoaded(plugin)) << qPrintable(plugin);
}

TEST_F(LibProcOrnavik_ALLTest, OfficeRoutesAnswerTheLowByteAndCalcformItsNumber)
{
    // Office plug-ins answer through one byte: 257 is 0x101 and becomes 1, 256 is 0x100 and
    // becomes 0, and -1 becomes 255. Calcform's number comes back as the whole integer.
    struct
    {
        int Answer;
        int Office;
    } const cases[] = { { 1, 1 }, { 0, 0 }, { 257, 1 }, { 256, 0 }, { -1, 255 }, { 2, 2 } };
    for (const auto &c : cases) {
        StubAnswer(kDocbridgeFile, "CheckLabelTemplateMSWordLast", c.Answer, "");
        StubAnswer(kSheetbridgeFile, "ImportXlsEx", c.Answer, "");
        StubAnswer(kCalcformFile, "GetFormulsCNN", c.Answer, "");
        EXPECT_EQ(Command("CheckLabelTemplateMSWordLast").Number, c.Office) << c.Answer;
        EXPECT_EQ(Command("ImportXlsEx").Number, c.Office) << c.Answer;
        EXPECT_EQ(Command("GetFormulsCNN").Number, c.Answer);
    }
}

TEST_F(LibProcOrnavik_ALLTest, PluginAnswerTextIsHandedBackAsItStands)
{
    const QByteArray answer = Params({ { "result", "-1" }, { "value", "fields" } });
    StubAnswer(kDocbridgeFile, "GetFieldsLabelTemplateMSWordLast", 1, answer.constData());
    // Compared byte for byte, so the router may not parse the answer and write it anew.
    EXPECT_EQ(Command("GetFieldsLabelTemplateMSWordLast").Result, answer);
    // A plug-in that leaves the result alone leaves the caller's alone.
    StubAnswer(kCalcformFile, "GetFormatsCNN", 1, nullptr);
    // The stub was given a null result, which makes it leave the pointer alone. The router must
    // not put an empty string there instead.
    EXPECT_FALSE(Command("GetFormatsCNN").Touched);
}

TEST_F(LibProcOrnavik_ALLTest, PrintCarriesTheLibrarysFirmAndHiddenFirmFlag)
{
    // Written after SetUp has loaded the library, so the name must be picked up from the ini file
    // later than at load time.
    ASSERT_TRUE(TIniFile(CmdProgIniFile()).WriteString("ForPrint", "FirmName", QString::fromUtf8("ООО «Ромашка»")));
    // The flag becomes "-1" for a nonzero number, hence also for "1", and "0" for zero, for text
    // that is no number and for a missing value.
    struct
    {
        const char *Disabled; // nullptr: "value" left out
        const char *Enf;
    } const cases[] = { { "-1", "-1" }, { "0", "0" }, { "да", "0" }, { nullptr, "0" }, { "1", "-1" } };
    for (const auto &c : cases) {
        const QByteArray disabled = c.Disabled ? Params({ { "value", QString::fromUtf8(c.Disabled) } }) : Params({});
        // The flag is state the library keeps between commands: DisabledFirm only sets it, and the
        // print that follows has to carry it.
        const TReply reply = Command("DisabledFirm", disabled);
        EXPECT_EQ(reply.Number, 1);
        EXPECT_FALSE(reply.Touched);
        // "enf" and "firma" arrive filled by the caller and must be replaced by the library's own
        // values, while "shtrih" must pass through unchanged.
        ASSERT_EQ(Command("PrintPriceLabelsIzTxtMSWordMemLast",
                          Params({ { "tableTxt", "" }, { "enf", "7" }, { "firma", "theirs" }, { "shtrih", "2" } }))
                      .Number,
                  1);
        const QByteArray sent = Commands(kDocbridgeFile).last().Second;
        EXPECT_EQ(Value(sent, "enf"), c.Enf) << (c.Disabled ? c.Disabled : "(none)");
        EXPECT_EQ(Value(sent, "firma"), QString::fromUtf8("ООО «Ромашка»"));
        EXPECT_EQ(Value(sent, "shtrih"), "2");
    }
}

TEST_F(LibProcOrnavik_ALLTest, PrintWithoutItsTableIsNotForwarded)
{
    // The memory commands need "tableTxt" and the file commands an existing "fileNameTxt". The
    // first and third cases supply the other kind's key, which does not count.
    struct
    {
        const char *Command;
        QByteArray Params;
    } const cases[] = {
        { "PrintPriceLabelsIzTxtMSWordMemLast", Params({ { "fileNameTxt", "x" } }) },
        { "PrintPriceLabelsIzTxtMSExcelMemLast", Params({}) },
        { "PrintPriceLabelsIzTxtMSWordFileLast", Params({ { "tableTxt", "NAME\r\n" } }) },
        { "PrintPriceLabelsIzTxtMSExcelFileLast", Params({ { "fileNameTxt", TestHomePath("missing.txt") } }) },
        // An empty name means the default table file, which does not exist yet.
        { "PrintPriceLabelsIzTxtMSWordFileLast", Params({ { "fileNameTxt", "" } }) },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Command(c.Command, c.Params).Number, 0) << c.Command;
        // Both plug-ins are looked at, so a command sent to the wrong one would show as well. A
        // plug-in that was not loaded has an empty journal, which passes.
        EXPECT_TRUE(Commands(kDocbridgeFile).isEmpty()) << c.Command;
        EXPECT_TRUE(Commands(kSheetbridgeFile).isEmpty()) << c.Command;
    }
}

TEST_F(LibProcOrnavik_ALLTest, TemplateAddingGetsTheTwoTemplateFoldersCreated)
{
    const QString data = TestHomePath(".local/share/Belmarsk/Ornavik - kivo(USER)");
    for (const char *command : { "ImportLabelTemplateMSWordFileLast", "ImportLabelTemplateMSExcelFileLast" }) {
        // Cleared before each command, or the folders created for the Word one would satisfy the
        // checks for the Excel one.
        ClearTestDataFolders();
        ASSERT_EQ(Command(command, Params({ { "fields", "Цена" }, { "directory", "/elsewhere" } })).Number, 1);
        const QString plugin = QByteArray(command).contains("Word") ? kDocbridgeFile : kSheetbridgeFile;
        const QByteArray sent = Commands(plugin).last().Second;
        // The caller's "/elsewhere" is replaced and "directorynew" added, while the other fields
        // travel on as given.
        EXPECT_EQ(Value(sent, "directory"), data + "/CNN");
        EXPECT_EQ(Value(sent, "directorynew"), data + "/NEWCNN");
        EXPECT_EQ(Value(sent, "fields"), QString::fromUtf8("Цена"));
        EXPECT_TRUE(QDir(data + "/CNN").exists());
        EXPECT_TRUE(QDir(data + "/NEWCNN").exists());
    }
}

TEST_F(LibProcOrnavik_ALLTest, FailedEditOpensTheTemplateWithTheDesktop)
{
    const QString docx = MakeTemplate("Ценник.docx");
    const QString text = MakeTemplate("notes.txt");
    // The edit counts as done only if the low byte of the number is nonzero and "result" is "-1".
    // So 256 with "-1" still opens the file, as 256 & 0xFF is 0. Otherwise the desktop gets the
    // file, provided it exists and has a template's extension: the .txt and the missing .xlsx are
    // left alone.
    struct
    {
        const char *Name;
        int Number;
        const char *Result;
        QString File;
        bool Opened;
    } const cases[] = {
        { "edit done", 1, "-1", docx, false },
        { "plug-in says not done", 1, "0", docx, true },
        { "no result key", 1, "", docx, true },
        { "plug-in failed", 0, "-1", docx, true },
        { "low byte zero", 256, "-1", docx, true },
        { "not a template", 0, "0", text, false },
        { "missing file", 0, "0", TestHomePath("gone.xlsx"), false },
    };
    for (const auto &c : cases) {
        // A new recorder for each case, so that Opened holds nothing from the one before.
        TUrlRecorder desktop;
        // An empty Result in the table stands for an answer without the "result" key, not for a
        // key with an empty value.
        const QByteArray result = *c.Result ? Params({ { "result", c.Result } }) : Params({});
        StubAnswer(kSheetbridgeFile, "EditLabelTemplateMSExcelFileLast", c.Number, result.constData());
        const TReply reply = Command("EditLabelTemplateMSExcelFileLast", Params({ { "filename", c.File } }));
        // Opening the file does not improve the answer: the caller still gets the plug-in's low
        // byte and its text.
        EXPECT_EQ(reply.Number, c.Number & 0xFF) << c.Name;
        EXPECT_EQ(reply.Result, result) << c.Name;
        EXPECT_EQ(desktop.Opened, c.Opened ? QList<QUrl> { QUrl::fromLocalFile(c.File) } : QList<QUrl> {}) << c.Name;
    }
}

TEST_F(LibProcOrnavik_ALLTest, SpreadsheetEditWithoutTheFileCommandOpensTheFile)
{
    // Sheetbridge knows no "EditLabelTemplateMSExcelLast" and answers 0.
    const QString xls = MakeTemplate("tags.XLS");
    // The file's extension is in capitals, so this also shows that letter case does not matter
    // when a template is recognised.
    StubAnswer(kSheetbridgeFile, "EditLabelTemplateMSExcelLast", 0, nullptr);
    TUrlRecorder desktop;
    EXPECT_EQ(Command("EditLabelTemplateMSExcelLast", Params({ { "filename", xls } })).Number, 0);
    EXPECT_EQ(desktop.Opened, QList<QUrl> { QUrl::fromLocalFile(xls) });
}

TEST_F(LibProcOrnavik_ALLTest, TemplateListJoinsBothPluginsAnswers)
{
    StubAnswer(kDocbridgeFile, "GetListLabelTemplateLast", 1, Params({ { "result", "a.docx\nb.doc" } }).constData());
    StubAnswer(kSheetbridgeFile, "GetListLabelTemplateLast", 1, Params({ { "result", "c.xlsx" } }).constData());
    // An empty "source" is replaced by the CNN folder. Docbridge's names come first, then
    // Sheetbridge's, and each name is closed by a line feed, also where a plug-in's list has no
    // final one.
    TReply reply = Command("getlistlabeltemplatelast", Params({ { "source", "" }, { "other", "x" } }));
    EXPECT_EQ(reply.Number, 1);
    EXPECT_EQ(reply.Result, Params({ { "result", "a.docx\nb.doc\nc.xlsx\n" } }));
    const QString cnn = TestHomePath(".local/share/Belmarsk/Ornavik - kivo(USER)/CNN");
    for (const char *plugin : { kDocbridgeFile, kSheetbridgeFile }) {
        const TStubCall call = Commands(plugin).last();
        // Unlike the commands with a single plug-in, this one is sent on in its own fixed
        // spelling, although the caller wrote it in lower case.
        EXPECT_EQ(call.First, "GetListLabelTemplateLast");
        // The whole string is compared, which shows that "other" was not passed along.
        EXPECT_EQ(call.Second, Params({ { "source", cnn } })) << plugin;
    }

    // A plug-in that fails adds nothing.
    StubAnswer(kDocbridgeFile, "GetListLabelTemplateLast", 256, Params({ { "result", "a.docx" } }).constData());
    // Docbridge now answers 256, whose low byte is 0, so its "a.docx" is dropped despite being in
    // the answer. Sheetbridge keeps the answer set earlier. A "source" that is not empty goes
    // through unchanged.
    reply = Command("GetListLabelTemplateLast", Params({ { "source", "/tags" } }));
    EXPECT_EQ(Value(reply.Result, "result"), "c.xlsx\n");
    EXPECT_EQ(Value(Commands(kSheetbridgeFile).last().Second, "source"), "/tags");
}

TEST_F(LibProcOrnavik_ALLTest, TemplateListWithSheetbridgeMissingHoldsDocbridgesList)
{
    // Takes the Sheetbridge file away before the first command. That is early enough, since
    // plug-ins are loaded only when a command needs them.
    UseStubs({ kDocbridgeFile });
    StubAnswer(kDocbridgeFile, "GetListLabelTemplateLast", 1, Params({ { "result", "a.docx" } }).constData());
    const TReply reply = Command("GetListLabelTemplateLast", Params({}));
    // One plug-in that can be reached is enough for the answer 1.
    EXPECT_EQ(reply.Number, 1);
    EXPECT_EQ(Value(reply.Result, "result"), "a.docx\n");
}

TEST_F(LibProcOrnavik_ALLTest, ShowLabelTemplateOpensOnlyAnExistingTemplateAndAnswersZero)
{
    const QString xlsx = MakeTemplate("Ценник.xlsx");
    // A path is opened only if it is an existing file with a template's extension. The script
    // exists but is no template, and the home folder is no file.
    struct
    {
        QString Path;
        bool Opened;
    } const cases[] = {
        { xlsx, true },
        { TestHomePath("gone.docx"), false },
        { MakeTemplate("run.sh"), false },
        { TestHomeFolder(), false },
        { "", false },
    };
    for (const auto &c : cases) {
        TUrlRecorder desktop;
        const TReply reply = Command("ShowLabelTemplate", Params({ { "handle", "12" }, { "path", c.Path } }));
        // The number is 0 even when the file was opened; success is told only by "-1" in the
        // result text.
        EXPECT_EQ(reply.Number, 0) << qPrintable(c.Path);
        EXPECT_EQ(reply.Result, Params({ { "result", c.Opened ? "-1" : "0" } })) << qPrintable(c.Path);
        EXPECT_EQ(desktop.Opened.size(), c.Opened ? 1 : 0) << qPrintable(c.Path);
    }
}
