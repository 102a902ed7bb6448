/*
 * Takes a named command with its parameter text, finds the name in one table and either answers it
 * here or sends it to the plug-in the table gives. DispatchCommand is the entry: it looks the name
 * up and hands over to RunOwnCommand or RoutePluginCommand, and the latter may rewrite the
 * parameters before the call or act on the answer after it. The firm flag set by one command is
 * kept between calls and goes out with later prints. The version query and the import forwards
 * bypass the table and turn to the plug-ins directly.
 */
#include "mainlib/LibProcOrnavik_ALL.h"

#include "foundation/LibPathsFiles.h"
#include "foundation/LibSysAllStrings.h"
#include "foundation/LibValuesInString.h"
#include "mainlib/LibBoxINIFile.h"
#include "mainlib/LibFormatFields.h"
#include "mainlib/LibPlugins.h"
#include "mainlib/LibPricesForDll.h"
#include "platform/DesktopLauncher.h"

#include <QStringList>

#include <string_view>

namespace {

// What surrounds the plug-in call. None forwards the parameters as they came, the Print steps and
// FolderPre rewrite them first, EditAfter looks at the answer afterwards, and Own makes no routed
// call through RoutePluginCommand.
enum class TStep { None, PrintFile, PrintMem, PrintClipboard, EditAfter, FolderPre, Own };

struct TRoute
{
    // Matched against the caller's command, and for Own rows compared again in RunOwnCommand, so
    // the spelling must agree in both places.
    const char *Name;
    TPlugin Plugin; // not used by the library's own commands
    TStep Step;
};

// The four lists: Calcform, the library's own, Docbridge and Sheetbridge.
const TRoute kRoutes[] = {
    { "SetFormatsCNN", TPlugin::Calcform, TStep::None },
    { "SetFormatsCNNFile", TPlugin::Calcform, TStep::None },
    { "GetFormatsCNN", TPlugin::Calcform, TStep::None },
    { "GetFieldOfFormat", TPlugin::Calcform, TStep::None },
    { "SetFormulsCNN", TPlugin::Calcform, TStep::None },
    { "GetFormulsCNN", TPlugin::Calcform, TStep::None },
    { "CreateEAN13", TPlugin::Calcform, TStep::None },
    { "DestroyEAN13", TPlugin::Calcform, TStep::None },
    { "LoadDefaultEAN13", TPlugin::Calcform, TStep::None },

    { "PrintPriceList", TPlugin::Calcform, TStep::Own },
    { "GetListLabelTemplateLast", TPlugin::Calcform, TStep::Own },
    { "ShowLabelTemplate", TPlugin::Calcform, TStep::Own },
    { "DisabledFirm", TPlugin::Calcform, TStep::Own },

    { "PrintPriceLabelsIzTxtMSWordFileLast", TPlugin::Docbridge, TStep::PrintFile },
    { "PrintPriceLabelsIzTxtMSWordMemLast", TPlugin::Docbridge, TStep::PrintMem },
    { "PrintPriceLabelsIzTxtMSWordClipboardLast", TPlugin::Docbridge, TStep::PrintClipboard },
    { "EditLabelTemplateMSWordLast", TPlugin::Docbridge, TStep::EditAfter },
    { "EditLabelTemplateMSWordFileLast", TPlugin::Docbridge, TStep::EditAfter },
    { "ImportLabelTemplateMSWordLast", TPlugin::Docbridge, TStep::None },
    { "ImportLabelTemplateMSWordFileLast", TPlugin::Docbridge, TStep::FolderPre },
    { "GetFieldsLabelTemplateMSWordLast", TPlugin::Docbridge, TStep::None },
    { "CheckLabelTemplateMSWordLast", TPlugin::Docbridge, TStep::None },
    { "CheckLabelTemplateMSWordFileLast", TPlugin::Docbridge, TStep::None },

    { "PrintPriceLabelsIzTxtMSExcelFileLast", TPlugin::Sheetbridge, TStep::PrintFile },
    { "PrintPriceLabelsIzTxtMSExcelMemLast", TPlugin::Sheetbridge, TStep::PrintMem },
    { "PrintPriceLabelsIzTxtMSExcelClipboardLast", TPlugin::Sheetbridge, TStep::PrintClipboard },
    { "EditLabelTemplateMSExcelLast", TPlugin::Sheetbridge, TStep::EditAfter },
    { "EditLabelTemplateMSExcelFileLast", TPlugin::Sheetbridge, TStep::EditAfter },
    { "ImportLabelTemplateMSExcelLast", TPlugin::Sheetbridge, TStep::None },
    { "ImportLabelTemplateMSExcelFileLast", TPlugin::Sheetbridge, TStep::FolderPre },
    { "GetFieldsLabelTemplateMSExcelLast", TPlugin::Sheetbridge, TStep::None },
    { "CheckLabelTemplateMSExcelLast", TPlugin::Sheetbridge, TStep::None },
    { "CheckLabelTemplateMSExcelFileLast", TPlugin::Sheetbridge, TStep::None },
    { "ImportXlsEx", TPlugin::Sheetbridge, TStep::None },
    { "ImportXlsExString", TPlugin::Sheetbridge, TStep::None },
};

const char *const kLibraryVersion = "OrnavikLibKivo.dll - 18.03.2012";

// Lives as long as the module stays loaded: one "DisabledFirm" governs every print after it until
// the next one.
bool gHideFirmFlag = false;
// The answers of the library's own commands, valid until the next call.
QByteArray gResultText;
QByteArray gVersionText;

const TRoute *FindRoute(QStringView name)
{
    for (const TRoute &route : kRoutes) {
        if (SameTextLatin(name, QString::fromLatin1(route.Name)))
            return &route;
    }
    return nullptr;
}

const QStringList &TemplateExtensions()
{
    static const QStringList extensions = { QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("xls"),
                                            QStringLiteral("xlsx") };
    return extensions;
}

// Only an existing template file is handed to the desktop; anything else fails.
bool OpenTemplate(const QString &path)
{
    return OpenDocumentWithDesktop(path, TemplateExtensions());
}

// Keeps only bits 0 to 7 of a plug-in's number, so 256 counts as 0, 257 as 1 and -1 as 255.
int LowByte(int number)
{
    return number & 0xFF;
}

const char *Answer(const TStringSet &answer, const char **result)
{
    // The text must be stored in the global first, because the pointer handed out points into that
    // buffer and not into the local answer.
    gResultText = answer.GetTextUtf8();
    *result = gResultText.constData();
    return *result;
}

// The format pass of the print, then the library's "firma" and "enf". False when the
// table cannot be had; nothing is forwarded then. A file print goes on with the
// formatted copy, which lives as long as copy does.
bool PreparePrint(TStep step, TStringSet &input, TFormattedTableCopy &copy)
{
    // A missing "shtrih" means variant 0.
    const TFieldStr *barcode = input.Find(u"shtrih");
    const int barcodeVariant = barcode ? barcode->GetValueInt() : 0;
    switch (step) {
    case TStep::PrintFile: {
        TFieldStr *file = input.Find(u"fileNameTxt");
        if (!file || !copy.Make(file->GetValue(), barcodeVariant))
            return false;
        // The plug-in is pointed at the formatted copy, and the caller's own file name no longer
        // reaches it.
        file->SetValue(copy.FileName());
        break;
    }
    case TStep::PrintMem: {
        TFieldStr *table = input.Find(u"tableTxt");
        if (!table)
            return false;
        const std::optional<QString> text = FormatTableFieldsMem(table->GetValue(), barcodeVariant);
        if (!text)
            return false;
        table->SetValue(*text);
        break;
    }
    // Only PrintClipboard gets here, since RoutePluginCommand handles the other steps itself. A
    // new step value would also be taken for a clipboard print unless it gets its own case. The
    // table stays on the clipboard, so no parameter changes.
    default:
        if (!FormatTableFieldsClipboard(barcodeVariant))
            return false;
        break;
    }
    // Both values are set whether or not the caller sent them, so a "firma" or "enf" in the
    // parameters is overridden.
    input.FindOrAdd(QStringLiteral("firma"))->SetValue(ReadFirmName());
    input.FindOrAdd(QStringLiteral("enf"))->SetValueBool(gHideFirmFlag);
    return true;
}

// Commands without a pre-step pass the caller's text through untouched; the others are parsed,
// changed and written out again as a new parameter text.
int RoutePluginCommand(const TRoute &route, const char *command, const char *params, const char **result)
{
    if (route.Step == TStep::None || route.Step == TStep::EditAfter) {
        const int number = RunPluginCommand(route.Plugin, command, params, result);
        // Calcform's number goes back whole, while the numbers of the other two are cut to their
        // low byte.
        if (route.Plugin == TPlugin::Calcform)
            return number;
        if (route.Step == TStep::EditAfter) {
            TStringSet answer;
            answer.SetTextUtf8(*result);
            const TFieldStr *done = answer.Find(u"result");
            // The desktop opens the template when the plug-in reports failure in either way: a
            // zero low byte, or a "result" that is absent or false. The number returned below
            // stays the plug-in's own, even when the desktop did open the file.
            if (LowByte(number) == 0 || !done || !done->GetValueBool())
                OpenTemplate(ReadParamStr(QString::fromUtf8(params), u"filename"));
        }
        return LowByte(number);
    }

    TStringSet input;
    input.SetTextUtf8(params);
    // Declared here and not in PreparePrint, because the formatted file has to outlast the plug-in
    // call at the end.
    TFormattedTableCopy table;
    if (route.Step == TStep::FolderPre) {
        input.FindOrAdd(QStringLiteral("directory"))->SetValue(TemplateFolder());
        input.FindOrAdd(QStringLiteral("directorynew"))->SetValue(NewTemplateFolder());
    } else if (!PreparePrint(route.Step, input, table)) {
        return 0;
    }
    // The temporary parameter text lives until this whole statement ends, which covers the call
    // but nothing after it.
    return LowByte(RunPluginCommand(route.Plugin, command, input.GetTextUtf8().constData(), result));
}

// Asks both label plug-ins for their templates and joins the lists, each followed by a line feed:
// "a" from the first and "b" from the second give "a\nb\n", and "a\n" remains when the second
// fails.
int GetListLabelTemplates(const TStringSet &input, const char **result)
{
    QString source = input.Find(u"source") ? input.Find(u"source")->GetValue() : QString();
    // An absent and an empty "source" both fall back to the library's template folder.
    if (source.isEmpty())
        source = TemplateFolder();
    TStringSet request;
    request.FindOrAdd(QStringLiteral("source"))->SetValue(source);
    const QByteArray params = request.GetTextUtf8();
    QString joined;
    for (TPlugin plugin : { TPlugin::Docbridge, TPlugin::Sheetbridge }) {
        QByteArray text;
        // A plug-in that fails adds nothing, not even a line feed, whereas one that answers
        // without "result" still adds an empty line.
        if (LowByte(RunPluginCommand(plugin, "GetListLabelTemplateLast", params, text)) == 0)
            continue;
        TStringSet answer;
        answer.SetTextUtf8(text);
        const TFieldStr *list = answer.Find(u"result");
        joined += list ? list->GetValue() : QString();
        joined += u'\n';
    }
    TStringSet answer;
    answer.FindOrAdd(QStringLiteral("result"))->SetValue(joined);
    Answer(answer, result);
    // Success even when neither plug-in answered; the caller then finds an empty "result".
    return 1;
}

int ShowLabelTemplate(const TStringSet &input, const char **result)
{
    // The owner window ("handle") has no meaning to the desktop launcher.
    const TFieldStr *path = input.Find(u"path");
    TStringSet answer;
    answer.FindOrAdd(QStringLiteral("result"))->SetValueBool(path && OpenTemplate(path->GetValue()));
    Answer(answer, result);
    // The number is 0 whether or not the template opened; the outcome is only in the "result"
    // value.
    return 0;
}

int RunOwnCommand(const TRoute &route, const char *params, const char **result)
{
    TStringSet input;
    input.SetTextUtf8(params);
    // The names are told apart by the table's spelling, not the caller's. Whatever matches no
    // branch below runs as "PrintPriceList", so a new Own row needs its branch here.
    const std::string_view name(route.Name);
    if (name == "GetListLabelTemplateLast")
        return GetListLabelTemplates(input, result);
    if (name == "ShowLabelTemplate")
        return ShowLabelTemplate(input, result);
    if (name == "DisabledFirm") {
        const TFieldStr *value = input.Find(u"value");
        // A missing "value" clears the flag. The result text is left as the caller had it.
        gHideFirmFlag = value && value->GetValueBool();
        return 1;
    }
    // "PrintPriceList": an empty text, not a value string.
    *result = "";
    const TFieldStr *folder = input.Find(u"dirdat");
    const TFieldStr *file = input.Find(u"filename");
    return PrintPriceList(folder ? folder->GetValue() : QString(), file ? file->GetValue() : QString()) ? 1 : 0;
}

TMassProc CopyHost(const TMassProc *host)
{
    // A null host becomes a value-initialised record, so the plug-in still receives a valid
    // pointer to one.
    return host ? *host : TMassProc {};
}

TPlugin ImportPlugin(bool database)
{
    return database ? TPlugin::Tabsource : TPlugin::Textsource;
}

} // namespace

int DispatchCommand(const char *command, const char *params, const char **result)
{
    try {
        const char *unused = "";
        if (!result)
            result = &unused;
        const TRoute *route = command ? FindRoute(QString::fromUtf8(command)) : nullptr;
        // An unknown or null command leaves here before any plug-in is loaded.
        if (!route)
            return 0;
        if (!params)
            params = "";
        if (route->Step == TStep::Own)
            return RunOwnCommand(*route, params, result);
        return RoutePluginCommand(*route, command, params, result);
    } catch (...) {
        // This catch is what lets the exported function call in without a guard of its own.
        return 0;
    }
}

bool HideFirmFlag()
{
    return gHideFirmFlag;
}

QByteArray LibraryVersionText(bool details)
{
    QByteArray text(kLibraryVersion);
    if (!details)
        return text;
    // Load failures are passed over: a plug-in that is missing has an empty version text, so the
    // answer still gains its line feed and the lines keep the order of kAllPlugins.
    for (TPlugin plugin : kAllPlugins)
        LoadPluginLibrary(plugin);
    for (TPlugin plugin : kAllPlugins)
        text += '\n' + PluginVersion(plugin);
    // This also unloads plug-ins that earlier commands had loaded; the next command that needs one
    // loads it again.
    UnloadAllPlugins();
    return text;
}

int32_t ForwardImport(bool database, const char *file, const TMassProc *host)
{
    // The copy is a local, so the pointer passed to the plug-in is good only for the duration of
    // the call.
    const TMassProc copy = CopyHost(host);
    // The cast is unchecked: the export name picked here and the function type must describe the
    // same signature.
    auto import = reinterpret_cast<TImportProc>(
        PluginImportExport(ImportPlugin(database), database ? "ImportDBEx" : "ImportTxtEx"));
    return import ? import(file, &copy) : 0;
}

int32_t ForwardImportTune(bool database, const char *file, const TMassProc *host, int32_t mode)
{
    const TMassProc copy = CopyHost(host);
    auto import = reinterpret_cast<TImportTuneProc>(
        PluginImportExport(ImportPlugin(database), database ? "ImportDBTuneEx" : "ImportTxtTuneEx"));
    return import ? import(file, &copy, mode) : 0;
}

std::optional<QByteArray> ForwardGetSource(bool database, const char *settingsFile, const TMassProc *host,
                                           char *sourceName, int32_t maxLength, uint8_t *exists)
{
    const TMassProc copy = CopyHost(host);
    auto getSource = reinterpret_cast<TGetSourceProc>(
        PluginImportExport(ImportPlugin(database), database ? "GetSourceFromDB" : "GetSourceFromTxt"));
    // An empty but present value, to be told apart from the nullopt below, which stands for an
    // error inside the plug-in.
    if (!getSource)
        return QByteArray();
    const char *text = getSource(settingsFile, &copy, sourceName, maxLength, exists);
    if (!text)
        return std::nullopt;
    // Copies up to the terminating zero, so the result no longer depends on the plug-in's buffer.
    return QByteArray(text);
}
