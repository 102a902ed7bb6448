/*
 * Loads the main library on demand and turns typed calls into its string commands and direct
 * exports. A string command packs its arguments into a TStringSet and goes through
 * CallLibraryCommand or SendCommand to BindExport, which loads the library, looks up the export
 * and reports what is missing; direct exports mostly use BindExport too. The binding, the folder,
 * the library handle and the application window are shared globals without a lock. BindMainLibrary
 * has to come first, since without its hooks no load is tried. Command senders swallow exceptions
 * through Guarded, while imports, field-list calls and the source enumeration let
 * TMainLibraryError reach the caller.
 */
#include "foundation/LibImportKivo.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibSysAllStrings.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/LibValuesInString.h"
#include "foundation/LibVersia.h"
#include "foundation/OvDeferredMessage.h"
#include "platform/PathTools.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QWidget>

#include <dlfcn.h>

#include <optional>
#include <vector>

namespace {

// Limits in characters, and the byte buffers that hold them (four bytes a character,
// as every buffer across a module boundary).
constexpr qsizetype kFieldListCharacters = 10000;
// 40001 bytes: 10000 characters of up to four UTF-8 bytes each, and the closing zero.
// kSourceNameBytes leaves the zero out, so its buffer is declared one byte larger.
constexpr int32_t kFieldListBytes = kFieldListCharacters * 4 + 1;
constexpr int32_t kSourceNameBytes = 255 * 4;

// The indirection through gHooks is what makes the client inert while unbound: the public wrappers
// test the pointer and do nothing, or answer nullptr, when it is not set.
struct TMainLibraryHooks
{
    void (*Load)();
    void *(*Module)();
    void (*ReportVersionError)();
    void (*ReportMissing)();
};

const TMainLibraryHooks *gHooks = nullptr;
QString gFolder;
void *gModule = nullptr;
// A QPointer turns null when the window is destroyed, so later calls see no window instead of a
// dangling pointer.
QPointer<QWidget> gApplicationWindow;
int gBarcodeFontVariant = 0;
bool gDisabledFirm = false;

void LoadMainLibrary()
{
    // A failed load leaves gModule null, so the next call tries again; a successful one is kept
    // until the folder is set or the client is unbound.
    if (gModule)
        return;
    if (gFolder.isEmpty())
        gFolder = ProgramFolder();
    // Only ever the file beside the program, never one the loader would search for.
    const QString path = MainLibraryPath();
    // dlopen searches the system's library folders for a name without a slash and resolves a
    // relative path against the current folder; the test rules out both.
    if (!QDir::isAbsolutePath(path))
        return;
    gModule = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
}

void *LoadedModule()
{
    return gModule;
}

void Report(const QString &text)
{
    DeferredMessage().ShowDeferredMessage(
        ApplicationWindow(), text + QStringLiteral(" \"") + MainLibraryPath() + QStringLiteral("\"!"), MbOk);
}

void ReportMissing()
{
    Report(TxtCheckLibraryPresent());
}

void ReportVersionError()
{
    Report(TxtCheckLibraryVersion());
}

const TMainLibraryHooks kHooks { LoadMainLibrary, LoadedModule, ReportVersionError, ReportMissing };

// dlsym knows no types, so Proc must match the export's real signature; a mismatch is not noticed
// here. Gives nullptr when the export is absent.
template<typename Proc> Proc Lookup(void *module, const char *name)
{
    return reinterpret_cast<Proc>(dlsym(module, name));
}

// The library loaded and the export looked up; the missing one reported when asked
// to. "SyncApp" first when asked to, so that the library's windows belong to ours.
template<typename Proc> Proc BindExport(const char *name, bool syncApp, bool report)
{
    EnsureMainLibrary();
    void *module = MainLibraryModule();
    if (!module) {
        if (report)
            ReportLibraryMissing();
        return nullptr;
    }
    if (syncApp) {
        // A library without "SyncApp" is accepted silently. The call comes before the lookup of
        // the wanted export, so it happens even when that export turns out to be missing.
        if (const TSyncAppProc sync = Lookup<TSyncAppProc>(module, "SyncApp"))
            sync(ApplicationWindowHandle());
    }
    const Proc proc = Lookup<Proc>(module, name);
    if (!proc && report)
        ReportLibraryVersionError();
    return proc;
}

// reached: whether "InputOutputStr" was called, so that its answer can be judged.
int SendCommand(const QString &command, const TStringSet &input, TStringSet *answer, bool &reached)
{
    reached = false;
    const TInputOutputStrProc proc = BindExport<TInputOutputStrProc>("InputOutputStr", true, true);
    if (!proc)
        return 0;
    // Both byte arrays are named locals because the library receives bare pointers into them,
    // which must stay valid for the whole call.
    const QByteArray name = command.toUtf8();
    const QByteArray params = input.GetTextUtf8();
    // Starting with an empty text gives SetTextUtf8 a valid string even if the library leaves the
    // pointer untouched.
    const char *result = "";
    const int number = proc(name.constData(), params.constData(), &result);
    reached = true;
    // The answer is the library's until the next call: copied at once.
    if (answer)
        answer->SetTextUtf8(result);
    return number;
}

void Put(TStringSet &set, const QString &name, const QString &value)
{
    set.FindOrAdd(name)->SetValue(value);
}

bool ReadBool(const TStringSet &set, QStringView name)
{
    const TFieldStr *field = set.Find(name);
    return field && field->GetValueBool();
}

QString ReadText(const TStringSet &set, QStringView name)
{
    const TFieldStr *field = set.Find(name);
    return field ? field->GetValue() : QString();
}

// R comes from the fallback alone, so the fallback fixes the result type. Senders with no result
// of their own pass 0 and drop the number.
template<typename R, typename F> R Guarded(R fallback, F &&work)
{
    try {
        return work();
    } catch (...) {
        return fallback;
    }
}

enum class TOffice { None, Word, Excel };

// Judges by the extension alone, in either case: "price.xls" gives Excel, "price.odt" gives None,
// and the callers then send nothing.
TOffice OfficeOf(const QString &templateFile)
{
    const QString extension = FileExtension(templateFile).toUpper();
    if (extension == u".DOC" || extension == u".DOCX")
        return TOffice::Word;
    if (extension == u".XLS" || extension == u".XLSX")
        return TOffice::Excel;
    return TOffice::None;
}

QString TemplatePath(const QString &templateFile)
{
    // A slash anywhere counts as a folder, so "sub/a.doc" is used as given and only a bare "a.doc"
    // is placed in the active template folder.
    return templateFile.contains(u'/') ? templateFile : JoinPath(ActiveTemplateFolder(), templateFile);
}

void RaiseFailed(const char *exportName, const QString &file)
{
    throw TMainLibraryError(std::string("The main library failed in ") + exportName + " (" + file.toStdString() + ")");
}

// The mode selects the signature: with a value the export is called with three arguments, without
// one with two, so exportName must name an export of the matching kind. A missing export has been
// reported by BindExport and returns normally; only kExportFailed throws, and other statuses are
// not passed on.
void CallImport(const char *exportName, const QString &file, const TMassProc &host, std::optional<int> mode)
{
    // The library may keep nothing of ours: it gets a copy that lives for the call.
    const TMassProc copy = host;
    const QByteArray path = file.toUtf8();
    int32_t status = 0;
    if (mode) {
        const TImportTuneProc proc = BindExport<TImportTuneProc>(exportName, true, true);
        if (!proc)
            return;
        status = proc(path.constData(), &copy, *mode);
    } else {
        const TImportProc proc = BindExport<TImportProc>(exportName, true, true);
        if (!proc)
            return;
        status = proc(path.constData(), &copy);
    }
    if (status == kExportFailed)
        RaiseFailed(exportName, file);
}

} // namespace

void SetApplicationWindow(QWidget *window)
{
    gApplicationWindow = window;
}

QWidget *ApplicationWindow()
{
    return gApplicationWindow;
}

intptr_t ApplicationWindowHandle()
{
    // winId creates the native window if the widget has none yet, so asking for the handle can
    // have that effect.
    return gApplicationWindow ? static_cast<intptr_t>(gApplicationWindow->winId()) : 0;
}

// Loads nothing itself; the library is opened by the first call that needs it, which may be the
// version query registered here.
void BindMainLibrary()
{
    gHooks = &kHooks;
    SetLibraryVersionSource(GetLibraryVersion);
}

// The handle is dropped without dlclose, so the library stays in the process.
void UnbindMainLibrary()
{
    gHooks = nullptr;
    SetLibraryVersionSource({});
    gFolder.clear();
    gModule = nullptr;
}

void SetMainLibraryFolder(const QString &folder)
{
    gFolder = folder;
    gModule = nullptr;
}

QString MainLibraryFolder()
{
    return gFolder;
}

QString MainLibraryPath()
{
    const QString file = QString::fromLatin1(kMainLibraryFile);
    return gFolder.isEmpty() ? file : JoinPath(gFolder, file);
}

void EnsureMainLibrary()
{
    if (gHooks)
        gHooks->Load();
}

void *MainLibraryModule()
{
    return gHooks ? gHooks->Module() : nullptr;
}

void ReportLibraryMissing()
{
    if (gHooks)
        gHooks->ReportMissing();
}

void ReportLibraryVersionError()
{
    if (gHooks)
        gHooks->ReportVersionError();
}

// Drops the reached flag, so 0 can mean a missing library or export as well as the library's own
// answer. In the missing case the answer set is left untouched.
int CallLibraryCommand(const QString &command, const TStringSet &input, TStringSet *answer)
{
    bool reached = false;
    return SendCommand(command, input, answer, reached);
}

bool EditFormats(const TDBGridRecord *grid)
{
    return Guarded(false, [&] {
        TStringSet input;
        input.FindOrAdd("DBGrid")->SetValueObject(grid);
        TStringSet answer;
        CallLibraryCommand("SetFormatsCNN", input, &answer);
        return ReadBool(answer, u"result");
    });
}

QString GetFormatsText()
{
    return Guarded(QString(), [] {
        TStringSet input;
        TStringSet answer;
        bool reached = false;
        const int number = SendCommand("GetFormatsCNN", input, &answer, reached);
        // BindExport has already reported a missing library or export; returning here avoids a
        // second message about the version.
        if (!reached)
            return QString();
        const QString value = ReadText(answer, u"Value");
        if (ReadBool(answer, u"result"))
            return value;
        // A sound library answers so while there is no formats file yet.
        const bool noFormatsFile = number != 0 && answer.Find(u"result") && value.isEmpty();
        if (!noFormatsFile)
            ReportLibraryVersionError();
        return QString();
    });
}

bool EditFormulas(const TDBGridRecord *grid, TProcFormuli applyFormulas)
{
    return Guarded(false, [&] {
        TStringSet input;
        input.FindOrAdd("DBGrid")->SetValueObject(grid);
        // The callback crosses to the library inside the value set, next to the grid.
        input.FindOrAdd("ProcFormuli")->SetValueProc(applyFormulas);
        TStringSet answer;
        CallLibraryCommand("SetFormulsCNN", input, &answer);
        return ReadBool(answer, u"result");
    });
}

QString GetFormulasText()
{
    return Guarded(QString(), [] {
        TStringSet input;
        TStringSet answer;
        CallLibraryCommand("GetFormulsCNN", input, &answer);
        return ReadBool(answer, u"result") ? ReadText(answer, u"Value") : QString();
    });
}

void ImportFromExcel(const QString &file, const TMassProc &host)
{
    Guarded(0, [&] {
        // The set carries the address of this copy, so the copy must outlive the command call
        // below.
        const TMassProc copy = host;
        TStringSet input;
        Put(input, "filename", file);
        input.FindOrAdd("MassProc")->SetValueObject(&copy);
        TStringSet answer;
        CallLibraryCommand("ImportXlsEx", input, &answer);
        return 0;
    });
    // Stands outside Guarded, so the window comes back to the front even when the import failed.
    if (QWidget *window = ApplicationWindow()) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

bool EditLabelTemplate(const QString &fields, const QString &templateFile)
{
    return Guarded(false, [&] {
        const QString path = TemplatePath(templateFile);
        const TOffice office = OfficeOf(path);
        if (office == TOffice::None)
            return false;
        TStringSet input;
        Put(input, "fields", fields);
        Put(input, "filename", path);
        TStringSet answer;
        const int number = CallLibraryCommand(office == TOffice::Word ? "EditLabelTemplateMSWordFileLast"
                                                                      : "EditLabelTemplateMSExcelFileLast",
                                              input, &answer);
        // Both signs of success are needed: a non-zero number and a true "result" in the answer.
        return number != 0 && ReadBool(answer, u"result");
    });
}

void CheckLabelTemplate(const QString &fields, const QString &templateFile)
{
    Guarded(0, [&] {
        const QString path = TemplatePath(templateFile);
        const TOffice office = OfficeOf(path);
        if (office == TOffice::None)
            return 0;
        TStringSet input;
        Put(input, "fileName", path);
        Put(input, "fields", fields);
        return CallLibraryCommand(office == TOffice::Word ? "CheckLabelTemplateMSWordFileLast"
                                                          : "CheckLabelTemplateMSExcelFileLast",
                                  input, nullptr);
    });
}

void ImportWordLabelTemplates(const QString &fields)
{
    Guarded(0, [&] {
        TStringSet input;
        Put(input, "fields", fields);
        return CallLibraryCommand("ImportLabelTemplateMSWordFileLast", input, nullptr);
    });
}

void ImportExcelLabelTemplates(const QString &fields)
{
    Guarded(0, [&] {
        TStringSet input;
        Put(input, "fields", fields);
        return CallLibraryCommand("ImportLabelTemplateMSExcelFileLast", input, nullptr);
    });
}

void SetBarcodeFontVariant(int variant)
{
    gBarcodeFontVariant = variant;
}

void SetDisabledFirm(bool disabled)
{
    // Stored before the library is called, so that later prints carry the value even if this
    // command fails. Unlike SetBarcodeFontVariant, which only stores, this also sends the value at
    // once and so may load the library.
    gDisabledFirm = disabled;
    Guarded(0, [&] {
        TStringSet input;
        input.FindOrAdd("value")->SetValueBool(disabled);
        return CallLibraryCommand("DisabledFirm", input, nullptr);
    });
}

void PrintPriceLabels(const QString &templateFile, const QString &tableText)
{
    Guarded(0, [&] {
        // Tested first, so an empty table neither loads the library nor causes a report.
        if (tableText.isEmpty())
            return 0;
        const QString path = TemplatePath(templateFile);
        const TOffice office = OfficeOf(path);
        if (office == TOffice::None)
            return 0;
        TStringSet input;
        Put(input, "LabelTemplate", path);
        // The document file gets the template's own extension, so both belong to the same office
        // program.
        Put(input, "FilePriceLabels", TagDocumentFile(FileExtension(path)));
        Put(input, "tableTxt", tableText);
        input.FindOrAdd("enf")->SetValueBool(gDisabledFirm);
        input.FindOrAdd("shtrih")->SetValueInt(gBarcodeFontVariant);
        return CallLibraryCommand(office == TOffice::Word ? "PrintPriceLabelsIzTxtMSWordMemLast"
                                                          : "PrintPriceLabelsIzTxtMSExcelMemLast",
                                  input, nullptr);
    });
}

void ImportFromText(const QString &file, const TMassProc &host)
{
    CallImport("ImportTxtEx", file, host, std::nullopt);
}

void ImportFromTextTuned(const QString &file, const TMassProc &host, int mode)
{
    CallImport("ImportTxtTuneEx", file, host, mode);
}

void ImportFromDatabase(const QString &file, const TMassProc &host)
{
    CallImport("ImportDBEx", file, host, std::nullopt);
}

void ImportFromDatabaseTuned(const QString &file, const TMassProc &host, int mode)
{
    CallImport("ImportDBTuneEx", file, host, mode);
}

void EnumRememberedSources(const TRememberedSourceProc &procedure)
{
    if (!procedure)
        return;
    // Bypasses BindExport, so nothing is reported and "SyncApp" is not called.
    EnsureMainLibrary();
    void *module = MainLibraryModule();
    if (!module)
        return;
    const struct
    {
        const char *exportName;
        QString folder;
    } lists[] = { { "GetSourceFromTxt", TextLoadFolder() }, { "GetSourceFromDB", DbfLoadFolder() } };
    // Declared outside both loops and never advanced here: a procedure that adds one per call sees
    // 0, 1 for two text sources and 2 for the first database source.
    int index = 0;
    for (const auto &list : lists) {
        const TGetSourceProc proc = Lookup<TGetSourceProc>(module, list.exportName);
        // A missing export skips only its own list, and the other is still read.
        if (!proc)
            continue;
        for (const QString &name : ListFilesSorted(list.folder, { QStringLiteral("txt") })) {
            const QString settingsFile = JoinPath(list.folder, name);
            const TMassProc noHost {};
            // Zeroed and one byte longer than the size the library is told, so a name that fills
            // that size still ends in a zero.
            char sourceName[kSourceNameBytes + 1] = {};
            uint8_t exists = 0;
            const char *sourceFile =
                proc(settingsFile.toUtf8().constData(), &noHost, sourceName, kSourceNameBytes, &exists);
            // A null result is the library's sign of failure. The exception ends the enumeration,
            // though sources already handed to the procedure stay delivered.
            if (!sourceFile)
                RaiseFailed(list.exportName, settingsFile);
            procedure(settingsFile, QString::fromUtf8(sourceFile), index, exists != 0,
                      Utf8FromBuffer(sourceName, sizeof sourceName));
        }
    }
}

QString LoadFieldList()
{
    const TLoadAllFieldsComProc proc = BindExport<TLoadAllFieldsComProc>("LoadAllFieldsCom", false, true);
    if (!proc)
        return {};
    const QString file = FieldListFile();
    std::vector<char> buffer(kFieldListBytes, 0);
    // The size passed includes room for the closing zero. A status other than kExportFailed is not
    // examined; the text is then taken from the zeroed buffer.
    if (proc(file.toUtf8().constData(), buffer.data(), kFieldListBytes) == kExportFailed)
        RaiseFailed("LoadAllFieldsCom", file);
    return LeftCharacters(Utf8FromBuffer(buffer.data(), kFieldListBytes), kFieldListCharacters);
}

bool SaveFieldList(const QString &text)
{
    const TSaveAllFieldsComProc proc = BindExport<TSaveAllFieldsComProc>("SaveAllFieldsCom", false, true);
    if (!proc)
        return false;
    const QString file = FieldListFile();
    const int32_t status = proc(file.toUtf8().constData(), text.toUtf8().constData());
    // Tested before the status is reduced to a bool, so that an error raised in the library never
    // passes for an ordinary answer.
    if (status == kExportFailed)
        RaiseFailed("SaveAllFieldsCom", file);
    return status != 0;
}

QString GetLibraryVersion()
{
    return Guarded(QString(), [] {
        const TLibraryVersionProc proc = BindExport<TLibraryVersionProc>("GetVersia", false, false);
        // Both a missing export and a null text end as an empty string, without a report.
        const char *text = proc ? proc(1) : nullptr;
        return text ? QString::fromUtf8(text) : QString();
    });
}
