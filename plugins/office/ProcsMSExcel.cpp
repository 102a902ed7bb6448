// The string commands of the Sheetbridge module.
#include "plugins/office/ProcsMSExcel.h"

#include "foundation/ClipboardText.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibPluginProtocol.h"
#include "foundation/LibPluginWindow.h"
#include "platform/PathTools.h"
#include "plugins/office/CrPrintMSExcel.h"
#include "plugins/office/DlgNewCNNExel.h"
#include "plugins/office/DlgPrnCNNExel.h"
#include "plugins/office/DocumentInUse.h"
#include "plugins/office/ImpCNNMSExcel.h"
#include "plugins/office/ImpCenMSExcel.h"
#include "plugins/office/ImpMSExcel.h"
#include "plugins/office/LibExcel30032011.h"
#include "plugins/office/PrnCnnTxtMSWordFVer004.h"
#include "plugins/office/TemplateMarkers.h"

#include <QFileInfo>

namespace {

using enum TPluginOwner;

const QStringList kWorkbookExtensions { QStringLiteral("xls"), QStringLiteral("xlsx") };

// A print: the window runs the job on the prepared table; a made workbook goes where
// the output dialog says. Without an office for a .xls workbook the install message
// is shown and the command fails; the host lives on, as ending it would lose its
// unsaved goods table.
int32_t Print(const TPluginCall &call, const QString &preparedTable)
{
    TExcelLabelJob job;
    job.TemplateFile = call.Text(u"LabelTemplate");
    job.OutputFile = call.Text(u"FilePriceLabels");
    job.TableText = preparedTable;
    job.FirmName = call.Text(u"firma");
    job.NoFirm = call.Flag(u"enf");
    job.WorkFolder = WorkFolder();
    job.OfficeFolder = OfficeProfilesFolder();
    // Checked before anything is written: an office showing the last tags would keep
    // showing them after the new print.
    if (!DocumentIsFree(job.OutputFile, ShowTagDocumentInUse, PluginOwnerWindow()))
        return 0;
    const int result =
        RunExcelPrintWindow([job](const TExcelJobProgress &progress) { return RunExcelLabelJob(job, progress); });
    if (result == XlJobNoSpreadsheet) {
        ShowNeedSpreadsheet(nullptr);
        return 0;
    }
    if (result != XlJobDone)
        return 0;
    DeliverOutput(AskExcelOutputChoice(), job.OutputFile, kWorkbookExtensions);
    return 1;
}

int32_t PrintFromFileCommand(TPluginCall &call)
{
    return Print(call, PreparePrintTableFromFile(call.Text(u"fileNameTxt")));
}

int32_t PrintFromTextCommand(TPluginCall &call)
{
    return Print(call, PreparePrintTableFromText(call.Text(u"tableTxt")));
}

int32_t PrintFromClipboardCommand(TPluginCall &call)
{
    return Print(call, PreparePrintTableFromText(ClipboardText()));
}

// The markers of the template's label "cell_0", read through our office from a .xls
// or .xlsx workbook alike. No office, or a workbook that does not open: an empty
// answer; no label: the command fails.
int32_t GetFieldsLabelTemplate(TPluginCall &call)
{
    QString text;
    bool labelRead = true;
    if (XlStartSession()) {
        if (XlOpenWorkbook(call.Text(u"fileName"))) {
            const css::uno::Reference<css::table::XCellRange> label = XlNamedRange(QStringLiteral("cell_0"));
            labelRead = label.is();
            if (labelRead)
                text = XlRangeText(label);
            XlCloseWorkbookUnsaved();
        }
        XlEndSession();
    }
    if (!labelRead)
        return 0;
    call.Answer({ { "result", FieldMarkersOfText(text) } });
    return 1;
}

int32_t GetListLabelTemplate(TPluginCall &call)
{
    return ListLabelTemplates(call, kWorkbookExtensions);
}

// The import of a workbook that is not there ends with a warning; "@" names the
// workbook open in the spreadsheet. True when the import may go on.
bool ImportFileFound(const TPluginCall &call)
{
    const QString file = call.Text(u"filename");
    if (file == u"@" || QFileInfo(file).isFile())
        return true;
    ShowFileNotFound(PluginOwnerWindow(), file, MbOk | MbIconWarning);
    return false;
}

int32_t ImportXlsEx(TPluginCall &call)
{
    if (ImportFileFound(call))
        ImportFromWorkbook(call.Text(u"filename"), call.Host);
    SetPluginResult(call.Result, {});
    return 1;
}

int32_t ImportXlsExString(TPluginCall &call)
{
    QString text;
    if (ImportFileFound(call))
        text = ImportWorkbookToText(call.Text(u"filename"), call.Text(u"fieldsName"));
    call.Answer({ { "OutPutText", text }, { "result", QStringLiteral("-1") } });
    return 1;
}

int32_t EditCommand(TPluginCall &call)
{
    return EditTemplateAnswer(call, EditTemplate(call.Text(u"fields"), call.Text(u"fileName")));
}

int32_t CheckWithHostCommand(TPluginCall &call)
{
    return CheckTemplate(call.Text(u"fileName"), &call.Host, QString()) ? 1 : 0;
}

int32_t CheckWithFieldsCommand(TPluginCall &call)
{
    return CheckTemplate(call.Text(u"fileName"), nullptr, call.Text(u"fields")) ? 1 : 0;
}

int32_t AddWithHostCommand(TPluginCall &call)
{
    return AddTemplates(call.Text(u"directory"), call.Text(u"directorynew"), &call.Host, QString()) ? 1 : 0;
}

int32_t AddWithFieldsCommand(TPluginCall &call)
{
    return AddTemplates(call.Text(u"directory"), call.Text(u"directorynew"), nullptr, call.Text(u"fields")) ? 1 : 0;
}

// Windows without an owner clear the handle first; the workbook import puts it back
// once its dialog is closed. There is no "EditLabelTemplateMSExcelLast" here, though
// the main library routes it to this module. A command whose work is not part of the
// module yet answers 0 after its checks.
const TPluginCommand kCommands[] = {
    { "PrintPriceLabelsIzTxtMSExcelFileLast",
      { "fileNameTxt", "FilePriceLabels", "firma", "LabelTemplate" },
      false,
      None,
      PrintFromFileCommand },
    { "PrintPriceLabelsIzTxtMSExcelMemLast",
      { "tableTxt", "FilePriceLabels", "firma", "LabelTemplate" },
      false,
      None,
      PrintFromTextCommand },
    { "PrintPriceLabelsIzTxtMSExcelClipboardLast",
      { "FilePriceLabels", "firma", "LabelTemplate" },
      false,
      None,
      PrintFromClipboardCommand },
    { "EditLabelTemplateMSExcelFileLast", { "fileName", "fields" }, false, None, EditCommand },
    { "CheckLabelTemplateMSExcelLast", { "fileName" }, true, Host, CheckWithHostCommand },
    { "CheckLabelTemplateMSExcelFileLast", { "fileName", "fields" }, false, None, CheckWithFieldsCommand },
    { "GetFieldsLabelTemplateMSExcelLast", { "fileName" }, false, Host, GetFieldsLabelTemplate },
    { "GetListLabelTemplateLast", { "source" }, false, Host, GetListLabelTemplate },
    { "ImportLabelTemplateMSExcelLast", { "directorynew", "directory" }, true, None, AddWithHostCommand },
    { "ImportLabelTemplateLast", { "directorynew", "directory" }, true, None, AddWithHostCommand },
    { "ImportLabelTemplateMSExcelFileLast",
      { "directorynew", "directory", "fields" },
      false,
      None,
      AddWithFieldsCommand },
    { "ImportLabelTemplateFileLast", { "directorynew", "directory", "fields" }, false, None, AddWithFieldsCommand },
    { "ImportXlsEx", { "filename" }, true, NoneWhileRunning, ImportXlsEx },
    { "ImportXlsExString", { "fieldsName", "filename" }, false, None, ImportXlsExString },
};

} // namespace

int32_t MSExcelInputOutput(const char *command, const char *params, const char **result)
{
    return RunPluginCommand(kCommands, command, params, result);
}
