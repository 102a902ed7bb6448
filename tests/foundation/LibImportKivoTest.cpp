// The client against fake main libraries: one that records every call, one without
// "InputOutputStr", and a folder with none.
#include "foundation/LibImportKivo.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/LibValuesInString.h"
#include "foundation/LibVersia.h"
#include "platform/PathTools.h"
#include "tests/support/ManualTimer.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

const QString kRecording = QStringLiteral(ORNAVIK_FAKE_MAIN_LIBRARIES "/recording");
const QString kNoCommand = QStringLiteral(ORNAVIK_FAKE_MAIN_LIBRARIES "/nocommand");

using TPairs = std::vector<std::pair<QString, QString>>;

// The callbacks do nothing: the tests look at their addresses, as numbers, and need no effect from
// them.
void NoRow()
{
}
void NoValue(const char *, const char *)
{
}
void NoFormulas(int32_t, const char *)
{
}

// The braces zero the whole record first, so callbacks not set here are null and Slots() gives
// repeatable numbers. The window value 42 is just easy to recognise in a failure message.
TMassProc SampleHost()
{
    TMassProc host {};
    host.NextRow = NoRow;
    host.SetFieldValue = NoValue;
    host.RecalcFormulas = NoRow;
    host.HostWindow = 42;
    return host;
}

// Reads the record as twelve pointer-sized words and joins them with commas, the form in which the
// fake journals a record it receives. TMassProc must therefore be at least twelve such words long,
// and a change to its layout has to be matched here.
QString Slots(const TMassProc &host)
{
    QStringList numbers;
    const auto *words = reinterpret_cast<const intptr_t *>(&host);
    for (int i = 0; i < 12; ++i)
        numbers.append(QString::number(words[i]));
    return numbers.join(u',');
}

// Builds an answer string with TStringSet, the class Pairs() reads with, so a value holding line
// breaks or separators goes through the same rules in both directions.
QString AnswerText(const TPairs &pairs)
{
    TStringSet set;
    for (const auto &[name, value] : pairs)
        set.FindOrAdd(name)->SetValue(value);
    return set.GetText();
}

// Keeps the fields in their order in the string. Comparing two TPairs therefore checks names,
// values, count and order at once, so a missing, extra or moved key fails.
TPairs Pairs(const QString &valueString)
{
    TStringSet set;
    set.SetText(valueString);
    TPairs pairs;
    for (int i = 0; i < set.Count(); ++i)
        pairs.emplace_back(set.Field(i)->Name(), set.Field(i)->GetValue());
    return pairs;
}

// Gives a test its own library binding, hand-fired timer and main window. A test usually calls
// Use() to pick a fake, prepares it with Answer() or Status(), runs the client function, and then
// reads Calls() for what reached the library and DeferredBox() for what the user would be told.
class LibImportKivoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ClearTestDataFolders();
        BindMainLibrary();
        // The timer's state lives in FTimer, outside the timer object, so the tests can look at it
        // and fire it after the object has been handed over.
        DeferredMessage().SetTimer(std::make_unique<TManualTimer>(FTimer));
        SetApplicationWindow(&FWindow);
        SetApplicationTitle("Title");
    }

    void TearDown() override
    {
        // FTimer and FWindow are members of the fixture, so the shared message and the application
        // window setting must let go of them before they are destroyed.
        DeferredMessage().SetTimer(nullptr);
        SetApplicationWindow(nullptr);
        UnbindMainLibrary();
    }

    // Points the client at a fake and empties its journal and answers.
    void Use(const QString &folder)
    {
        SetMainLibraryFolder(folder);
        // This has to come before Fake(), which looks its names up in the module already loaded.
        // In a folder without a library there is no FakeReset to find, and the null result just
        // skips the reset.
        EnsureMainLibrary();
        if (auto reset = Fake<void (*)()>("FakeReset"))
            reset();
    }

    // Finds one of the fake's own control functions and casts it to the caller's type. dlsym()
    // knows nothing of signatures, so Proc must match the export exactly. The result is null when
    // no library is loaded or the name is absent; Answer(), Status() and Calls() call it directly
    // and so need the recording fake loaded first.
    template<typename Proc> Proc Fake(const char *name)
    {
        void *module = MainLibraryModule();
        return module ? reinterpret_cast<Proc>(dlsym(module, name)) : nullptr;
    }

    void Answer(const char *command, int number, const TPairs &pairs)
    {
        // The UTF-8 text is a temporary that dies at the end of this statement, so the fake has to
        // copy what it wants to answer with later.
        Fake<void (*)(const char *, int32_t, const char *)>("FakeAnswer")(command, number,
                                                                          AnswerText(pairs).toUtf8().constData());
    }
    void Status(const char *exportName, int32_t status)
    {
        Fake<void (*)(const char *, int32_t)>("FakeStatus")(exportName, status);
    }

    // Every call the fake saw: the export's name, then its arguments.
    std::vector<QStringList> Calls()
    {
        // The fake joins a call's parts with the character 0x1F. The test texts do not contain it,
        // so tables with tabs and line breaks come through the split in one piece.
        std::vector<QStringList> calls;
        const int count = Fake<int32_t (*)()>("FakeCallCount")();
        for (int i = 0; i < count; ++i)
            calls.push_back(QString::fromUtf8(Fake<const char *(*)(int32_t)>("FakeCall")(i)).split(QChar(0x1f)));
        return calls;
    }

    QStringList CallNames()
    {
        QStringList names;
        for (const QStringList &call : Calls())
            names.append(call[0]);
        return names;
    }

    // The box the deferred wait ends in, or an empty request when none was asked for.
    TMessageBoxRequest DeferredBox()
    {
        // Counting the boxes before and after firing tells a new box from one shown earlier in the
        // same test. The empty request returned otherwise has an empty Text, which is what the
        // quiet cases compare with.
        const qsizetype before = FBoxes.Shown.size();
        TManualTimer::Fire(FTimer);
        return FBoxes.Shown.size() > before ? FBoxes.Shown.last() : TMessageBoxRequest {};
    }

    // The path is read at the time of the call, so this must run while the folder under test is
    // still the chosen one.
    QString Report(const QString &text) { return text + " \"" + MainLibraryPath() + "\"!"; }

    TScriptedMessageBoxes FBoxes;
    TManualTimer::TState FTimer;
    QWidget FWindow;
};

TEST_F(LibImportKivoTest, SyncAppComesBeforeEachCommandAndImportOnly)
{
    Use(kRecording);
    // An empty value with result 0 means that no formats are saved yet. Without this answer
    // GetFormatsText() would report a wrong version and the timer check at the end would fail.
    Answer("GetFormatsCNN", 1, { { "Value", "" }, { "result", "0" } });
    // One saved text source is enough for EnumRememberedSources() to reach the library, which puts
    // GetSourceFromTxt in the journal.
    QFile(JoinPath(TextLoadFolder(), "a.txt")).open(QIODevice::WriteOnly);
    const TMassProc host = SampleHost();

    GetFormatsText();
    LoadFieldList();
    ImportFromText("/d/a.txt", host);
    GetLibraryVersion();
    SaveFieldList("x");
    ImportFromDatabaseTuned("/d/b.dbf", host, 1);
    EnumRememberedSources([](const QString &, const QString &, int &, bool, const QString &) {});
    ImportFromTextTuned("/d/a.txt", host, 0);
    ImportFromDatabase("/d/c.mdb", host);
    SetDisabledFirm(true);

    // Read this as pairs: SyncApp stands right before InputOutputStr and before the four imports.
    // The calls for the field list, the version and the saved sources appear without it.
    EXPECT_EQ(CallNames(),
              QStringList({ "SyncApp", "InputOutputStr", "LoadAllFieldsCom", "SyncApp", "ImportTxtEx", "GetVersia",
                            "SaveAllFieldsCom", "SyncApp", "ImportDBTuneEx", "GetSourceFromTxt", "SyncApp",
                            "ImportTxtTuneEx", "SyncApp", "ImportDBEx", "SyncApp", "InputOutputStr" }));
    for (const QStringList &call : Calls()) {
        if (call[0] == "SyncApp") {
            EXPECT_EQ(call[1], QString::number(ApplicationWindowHandle()));
        }
    }
    // Two zeros would also have matched in the loop above, so the handle itself must be shown to
    // be real.
    EXPECT_NE(ApplicationWindowHandle(), 0);
    EXPECT_FALSE(FTimer.Active) << "a sound library is reported";
}

TEST_F(LibImportKivoTest, EachSenderSendsItsCommandWithExactlyItsKeys)
{
    Use(kRecording);
    // The library is given the grid's address as a decimal number in text, so a zeroed record will
    // do here.
    TDBGridRecord grid {};
    const QString gridAddress = QString::number(reinterpret_cast<intptr_t>(&grid));
    // A bare file name is completed with this folder, while a name that has a path is passed on as
    // it is: "Tags.DOCX" gains the folder and "/t/Tags.xls" does not.
    const QString templates = ActiveTemplateFolder();
    const QString fields = "Наименование\nЦена";
    const QString table = "NAME\tFIELD1\r\n\tName\r\n+\tTea\r\n";
    struct Case
    {
        const char *name;
        std::function<void()> send;
        const char *command;
        TPairs keys;
    } cases[] = {
        { "formats editor", [&] { EditFormats(&grid); }, "SetFormatsCNN", { { "DBGrid", gridAddress } } },
        { "formulas editor",
          [&] { EditFormulas(&grid, NoFormulas); },
          "SetFormulsCNN",
          { { "DBGrid", gridAddress }, { "ProcFormuli", QString::number(reinterpret_cast<intptr_t>(&NoFormulas)) } } },
        { "formats text", [] { GetFormatsText(); }, "GetFormatsCNN", {} },
        { "formulas text", [] { GetFormulasText(); }, "GetFormulsCNN", {} },
        { "edit a bare .DOCX template",
          [&] { EditLabelTemplate(fields, "Tags.DOCX"); },
          "EditLabelTemplateMSWordFileLast",
          { { "fields", fields }, { "filename", templates + "/Tags.DOCX" } } },
        { "edit an .xls template by path",
          [&] { EditLabelTemplate(fields, "/t/Tags.xls"); },
          "EditLabelTemplateMSExcelFileLast",
          { { "fields", fields }, { "filename", "/t/Tags.xls" } } },
        { "check a .doc template",
          [&] { CheckLabelTemplate(fields, "/t/a.doc"); },
          "CheckLabelTemplateMSWordFileLast",
          { { "fileName", "/t/a.doc" }, { "fields", fields } } },
        { "check a bare .XLSX template",
          [&] { CheckLabelTemplate(fields, "a.XLSX"); },
          "CheckLabelTemplateMSExcelFileLast",
          { { "fileName", templates + "/a.XLSX" }, { "fields", fields } } },
        { "add word templates",
          [&] { ImportWordLabelTemplates(fields); },
          "ImportLabelTemplateMSWordFileLast",
          { { "fields", fields } } },
        { "add spreadsheet templates",
          [&] { ImportExcelLabelTemplates(fields); },
          "ImportLabelTemplateMSExcelFileLast",
          { { "fields", fields } } },
        { "firm switch", [] { SetDisabledFirm(false); }, "DisabledFirm", { { "value", "0" } } },
        { "print into a bare .DOCX template",
          [&] {
              // Both settings are kept between calls and picked up by PrintPriceLabels(): variant
              // 2 is sent as shtrih "2", and a disabled firm as enf "-1". The second print case
              // uses 1 and false, so a fixed value could not pass both.
              SetBarcodeFontVariant(2);
              SetDisabledFirm(true);
              PrintPriceLabels("Tags.DOCX", table);
          },
          "PrintPriceLabelsIzTxtMSWordMemLast",
          { { "LabelTemplate", templates + "/Tags.DOCX" },
            { "FilePriceLabels", TagDocumentFile(".DOCX") },
            { "tableTxt", table },
            { "enf", "-1" },
            { "shtrih", "2" } } },
        { "print into an .xls template",
          [&] {
              SetBarcodeFontVariant(1);
              SetDisabledFirm(false);
              PrintPriceLabels("/t/Tags.xls", table);
          },
          "PrintPriceLabelsIzTxtMSExcelMemLast",
          { { "LabelTemplate", "/t/Tags.xls" },
            { "FilePriceLabels", TagDocumentFile(".xls") },
            { "tableTxt", table },
            { "enf", "0" },
            { "shtrih", "1" } } },
    };
    for (const Case &c : cases) {
        Use(kRecording);
        c.send();
        const std::vector<QStringList> calls = Calls();
        ASSERT_FALSE(calls.empty()) << c.name;
        // The last call is the one to check, because a sender may make others first: SyncApp comes
        // ahead of a command, and the print cases also send DisabledFirm. Use() emptied the
        // journal, so nothing is left over from the case before.
        const QStringList &last = calls.back();
        ASSERT_EQ(last[0], "InputOutputStr") << c.name;
        EXPECT_EQ(last[1], c.command) << c.name;
        EXPECT_EQ(Pairs(last[2]), c.keys) << c.name;
    }
    // The expected paths above come from TagDocumentFile() itself, so this separate check is
    // needed to show that the extension keeps its letter case.
    EXPECT_TRUE(TagDocumentFile(".DOCX").endsWith(".DOCX"));
}

TEST_F(LibImportKivoTest, ExcelImportHandsACopyOfTheRecordAndBringsTheWindowBack)
{
    Use(kRecording);
    ImportFromExcel("/d/goods.xlsx", SampleHost());
    const std::vector<QStringList> calls = Calls();
    // SyncApp comes first, so the command is at index 1. Stopping here on a wrong count keeps the
    // indexing below within bounds.
    ASSERT_EQ(calls.size(), 2u);
    const TPairs keys = Pairs(calls[1][2]);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(calls[1][1], "ImportXlsEx");
    EXPECT_EQ(keys[0].first, "filename");
    EXPECT_EQ(keys[0].second, "/d/goods.xlsx");
    EXPECT_EQ(keys[1].first, "MassProc");
    // The record travels as an address in decimal text. The test cannot know which address the
    // client used, so it can ask no more than that it is not zero.
    EXPECT_NE(keys[1].second.toLongLong(), 0);
    // The fixture leaves the window hidden, so its being visible now is the work of the import.
    EXPECT_TRUE(FWindow.isVisible());
    FWindow.hide();
}

TEST_F(LibImportKivoTest, TemplatesOfOtherKindsAndEmptyTablesSendNothing)
{
    Use(kRecording);
    PrintPriceLabels("Tags.pdf", "NAME\r\n");
    PrintPriceLabels("Tags.doc", "");
    EXPECT_FALSE(EditLabelTemplate("f", "Tags.odt"));
    CheckLabelTemplate("f", "Tags");
    // The file is called "doc" and has no dot: ending in these letters must not be enough to count
    // as a .doc template.
    CheckLabelTemplate("f", "/t/doc");
    EXPECT_TRUE(Calls().empty());
}

TEST_F(LibImportKivoTest, AnswersAreReadByTheirKeys)
{
    // A formats text is taken with result -1. With result 0 an empty value quietly means "none
    // yet", but a text beside it, or no result at all, is reported as a wrong version. Formulas
    // are more lenient: result 0 gives an empty text without a report. Editing a template succeeds
    // when the call returns 1 and the result is -1; either one being 0 gives false, with no box.
    struct Case
    {
        const char *name;
        const char *command;
        int number;
        TPairs answer;
        std::function<QString()> read;
        QString expected;
        bool reported;
    } cases[] = {
        { "formats",
          "GetFormatsCNN",
          1,
          { { "Value", "<A> := 0.00;" }, { "result", "-1" } },
          [] { return GetFormatsText(); },
          "<A> := 0.00;",
          false },
        { "no formats file yet",
          "GetFormatsCNN",
          1,
          { { "Value", "" }, { "result", "0" } },
          [] { return GetFormatsText(); },
          "",
          false },
        { "formats command unknown", "GetFormatsCNN", 0, {}, [] { return GetFormatsText(); }, "", true },
        { "formats answer without result",
          "GetFormatsCNN",
          1,
          { { "Value", "x" } },
          [] { return GetFormatsText(); },
          "",
          true },
        { "formats refused with a text",
          "GetFormatsCNN",
          1,
          { { "Value", "x" }, { "result", "0" } },
          [] { return GetFormatsText(); },
          "",
          true },
        { "formulas",
          "GetFormulsCNN",
          1,
          { { "value", "<B> := <A>*2;" }, { "result", "-1" } },
          [] { return GetFormulasText(); },
          "<B> := <A>*2;",
          false },
        { "no formulas",
          "GetFormulsCNN",
          1,
          { { "Value", "x" }, { "result", "0" } },
          [] { return GetFormulasText(); },
          "",
          false },
        { "template edited",
          "EditLabelTemplateMSWordFileLast",
          1,
          { { "result", "-1" } },
          [] { return QString::number(EditLabelTemplate("f", "/t/a.doc")); },
          "1",
          false },
        { "edit answered 0",
          "EditLabelTemplateMSWordFileLast",
          0,
          { { "result", "-1" } },
          [] { return QString::number(EditLabelTemplate("f", "/t/a.doc")); },
          "0",
          false },
        { "edit not done",
          "EditLabelTemplateMSExcelFileLast",
          1,
          { { "result", "0" } },
          [] { return QString::number(EditLabelTemplate("f", "/t/a.xlsx")); },
          "0",
          false },
        { "formats editor closed with OK",
          "SetFormatsCNN",
          1,
          { { "Value", "" }, { "result", "-1" } },
          [] { return QString::number(EditFormats(nullptr)); },
          "1",
          false },
    };
    for (const Case &c : cases) {
        Use(kRecording);
        Answer(c.command, c.number, c.answer);
        EXPECT_EQ(c.read(), c.expected) << c.name;
        // Firing the timer also ends a wait that this case started, so a report cannot leak into
        // the next one.
        const TMessageBoxRequest box = DeferredBox();
        EXPECT_EQ(box.Text, c.reported ? Report(TxtCheckLibraryVersion()) : QString()) << c.name;
    }
}

TEST_F(LibImportKivoTest, MissingLibraryIsReportedOnceLaterAndLoadedOncePutInPlace)
{
    QTemporaryDir folder;
    Use(folder.path());
    EXPECT_EQ(MainLibraryModule(), nullptr);

    // Three different calls fail in a row here. The first starts the wait of 1600 ms and the other
    // two join it, so the user gets one box instead of three.
    EXPECT_EQ(GetFormatsText(), "");
    EXPECT_TRUE(FTimer.Active);
    EXPECT_EQ(FTimer.Interval, 1600);
    EXPECT_TRUE(FBoxes.Shown.isEmpty()) << "the box waits for the message loop";
    EXPECT_EQ(LoadFieldList(), "");
    const TMassProc host = SampleHost();
    ImportFromText("/d/a.txt", host);
    EXPECT_EQ(FTimer.Starts, 1) << "later reports do not restart the wait";

    const TMessageBoxRequest box = DeferredBox();
    EXPECT_EQ(box.Text, TxtCheckLibraryPresent() + " \"" + folder.path() + "/OrnavikLibKivo.so\"!");
    EXPECT_EQ(box.Caption, "Title");
    EXPECT_EQ(box.Flags, MbOk);
    EXPECT_EQ(box.Owner, &FWindow);
    EXPECT_EQ(FBoxes.Shown.size(), 1);

    // The version query and the listing of saved sources report nothing.
    EXPECT_EQ(GetLibraryVersion(), "");
    int listed = 0;
    EnumRememberedSources([&](const QString &, const QString &, int &, bool, const QString &) { ++listed; });
    EXPECT_EQ(listed, 0);
    EXPECT_FALSE(FTimer.Active);

    // The library is put in place while the client is already bound to the folder. The next call
    // is expected to load it, with no new call to Use() or BindMainLibrary().
    ASSERT_TRUE(QFile::copy(kRecording + "/OrnavikLibKivo.so", folder.path() + "/OrnavikLibKivo.so"));
    EXPECT_EQ(ProgramVersionText(true), ProgramVersionText(false) + "\nfake library\nwith plug-ins");
    EXPECT_NE(MainLibraryModule(), nullptr);
    // The version query is the one call in the journal: those made while the library was missing
    // are dropped, not repeated once it loads.
    EXPECT_EQ(Calls(), std::vector<QStringList>({ { "GetVersia", "1" } }));
}

TEST_F(LibImportKivoTest, MissingExportIsReportedAsAWrongVersion)
{
    const TMassProc host = SampleHost();
    // These calls need exports that this fake lacks. Each gives its empty result, and the box
    // speaks of the library's version, not of its absence, because the file itself was found and
    // loaded.
    struct Case
    {
        const char *name;
        std::function<void()> call;
    } cases[] = {
        { "command", [] { EXPECT_EQ(CallLibraryCommand("GetFormulsCNN", TStringSet(), nullptr), 0); } },
        { "formats text", [] { EXPECT_EQ(GetFormatsText(), ""); } },
        { "print", [] { PrintPriceLabels("/t/a.doc", "NAME\r\n"); } },
        { "text import", [&] { ImportFromText("/d/a.txt", host); } },
        { "tuned database import", [&] { ImportFromDatabaseTuned("/d/a.dbf", host, 1); } },
        { "field list", [] { EXPECT_EQ(LoadFieldList(), ""); } },
        { "field list saved", [] { EXPECT_FALSE(SaveFieldList("x")); } },
    };
    for (const Case &c : cases) {
        Use(kNoCommand);
        c.call();
        EXPECT_EQ(DeferredBox().Text, Report(TxtCheckLibraryVersion())) << c.name;
    }
    Use(kNoCommand);
    // The version still comes through, which proves that the module is loaded and that the boxes
    // above were about single exports.
    EXPECT_EQ(GetLibraryVersion(), "library without commands");
    EnumRememberedSources([](const QString &, const QString &, int &, bool, const QString &) {});
    EXPECT_FALSE(FTimer.Active);
}

TEST_F(LibImportKivoTest, ImportsPassFileRecordAndModeAndRaiseTheLibrarysErrors)
{
    const TMassProc host = SampleHost();
    struct Case
    {
        const char *exportName;
        std::function<void()> call;
        QStringList arguments;
    } cases[] = {
        { "ImportTxtEx", [&] { ImportFromText("/d/а.txt", host); }, { "/d/а.txt", Slots(host) } },
        { "ImportTxtTuneEx", [&] { ImportFromTextTuned("/d/a.txt", host, 1); }, { "/d/a.txt", Slots(host), "1" } },
        { "ImportDBEx", [&] { ImportFromDatabase("/d/a.dbf", host); }, { "/d/a.dbf", Slots(host) } },
        { "ImportDBTuneEx", [&] { ImportFromDatabaseTuned("/d/a.mdb", host, 0); }, { "/d/a.mdb", Slots(host), "0" } },
    };
    for (const Case &c : cases) {
        Use(kRecording);
        c.call();
        const std::vector<QStringList> calls = Calls();
        ASSERT_EQ(calls.size(), 2u) << c.exportName;
        // Comparing the full argument list checks the file name, all twelve words of the record
        // and, for the tuned imports, the mode as the last argument.
        EXPECT_EQ(calls[1], QStringList(c.exportName) + c.arguments);

        // The same call is made again with a failing status. The export reports failure by a
        // number, and the client has to turn that into an exception.
        Status(c.exportName, kExportFailed);
        EXPECT_THROW(c.call(), TMainLibraryError) << c.exportName;
    }

    Use(kRecording);
    Status("LoadAllFieldsCom", kExportFailed);
    Status("SaveAllFieldsCom", kExportFailed);
    EXPECT_THROW(LoadFieldList(), TMainLibraryError);
    EXPECT_THROW(SaveFieldList("x"), TMainLibraryError);
    // A status of 0 is a plain "not saved": it comes back as false, and only kExportFailed throws.
    Status("SaveAllFieldsCom", 0);
    EXPECT_FALSE(SaveFieldList("x"));
}

TEST_F(LibImportKivoTest, RememberedSourcesAreListedTextFirstInNameOrder)
{
    Use(kRecording);
    // The names are created out of order, and a.TXT has its extension in capitals. notes.dat must
    // not be listed, and c.txt lies in the other folder, so it is read through GetSourceFromDB.
    for (const QString &path : { JoinPath(TextLoadFolder(), "b.txt"), JoinPath(TextLoadFolder(), "a.TXT"),
                                 JoinPath(TextLoadFolder(), "notes.dat"), JoinPath(DbfLoadFolder(), "c.txt") })
        QFile(path).open(QIODevice::WriteOnly);
    // 1 + 1200 bytes: the fake cuts it raw at 1020 bytes, inside a character.
    const QByteArray name = "S" + QString(600, QChar(0x44F)).toUtf8();
    Fake<void (*)(const char *, uint8_t)>("FakeSourceName")(name.constData(), 1);

    QStringList seen;
    EnumRememberedSources([&](const QString &settingsFile, const QString &sourceFile, int &index, bool exists,
                              const QString &sourceName) {
        seen.append(QString("%1 %2 %3 %4").arg(QFileInfo(settingsFile).fileName(), sourceFile).arg(index).arg(exists));
        // The 1020 bytes hold "S" and 509 two-byte letters, 1 + 1018 = 1019. The last byte is half
        // of a letter and has to be dropped, not shown as a broken character.
        EXPECT_EQ(sourceName, "S" + QString(509, QChar(0x44F)));
        // The index is passed by reference, so the callback does the counting. It runs on from the
        // text folder into the database folder, giving 0, 1 and 2.
        ++index;
    });
    EXPECT_EQ(seen, QStringList({ "a.TXT src-a.TXT 0 1", "b.txt src-b.txt 1 1", "c.txt src-c.txt 2 1" }));

    const std::vector<QStringList> calls = Calls();
    ASSERT_EQ(calls.size(), 3u);
    // The listing passes a record with all slots zero, and the last argument is the size of the
    // name buffer in bytes.
    EXPECT_EQ(calls[0],
              QStringList({ "GetSourceFromTxt", JoinPath(TextLoadFolder(), "a.TXT"), Slots(TMassProc {}), "1020" }));
    EXPECT_EQ(calls[2][0], "GetSourceFromDB");

    Status("GetSourceFromDB", kExportFailed);
    EXPECT_THROW(EnumRememberedSources([](const QString &, const QString &, int &, bool, const QString &) {}),
                 TMainLibraryError);
}

TEST_F(LibImportKivoTest, FieldListIsReadToTenThousandCharacters)
{
    Use(kRecording);
    // 1 + 40000 bytes: the fake fills the buffer raw, cutting the last character.
    Fake<void (*)(const char *)>("FakeFieldList")(("a" + QString(20000, QChar(0x44F))).toUtf8().constData());
    // Two limits apply in turn. The buffer cuts the 40001 bytes of text inside the last letter,
    // and the client then keeps the first 10000 characters: "a" and 9999 letters.
    EXPECT_EQ(LoadFieldList(), "a" + QString(9999, QChar(0x44F)));
    const std::vector<QStringList> calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], QStringList({ "LoadAllFieldsCom", FieldListFile(), "40001" }));

    Fake<void (*)(const char *)>("FakeFieldList")("Наименование,100\r\nЦена,50\r\n");
    EXPECT_EQ(LoadFieldList(), "Наименование,100\r\nЦена,50\r\n");
    EXPECT_TRUE(SaveFieldList("Цена,50\r\n"));
    // The text is handed over unchanged, with its CR LF, and to the same file the list is loaded
    // from.
    EXPECT_EQ(Calls().back(), QStringList({ "SaveAllFieldsCom", FieldListFile(), "Цена,50\r\n" }));
}

} // namespace
