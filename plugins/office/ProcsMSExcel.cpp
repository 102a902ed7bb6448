// The string commands of the Sheetbridge module.
#include "plugins/office/ProcsMSExcel.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPluginProtocol.h"
#include "foundation/LibPluginWindow.h"
#include "platform/PathTools.h"
#include "plugins/office/ImpMSExcel.h"

#include <QFileInfo>

namespace {

using enum TPluginOwner;

// The workbook templates of the folder "source", one name a line, in name order.
int32_t GetListLabelTemplate(TPluginCall &call)
{
    QString folder = call.Text(u"source");
    while (folder.endsWith(u'/'))
        folder.chop(1);
    if (folder.isEmpty()) {
        SetPluginResult(call.Result, {});
        return 0;
    }
    const QStringList names = ListFilesSorted(folder, { QStringLiteral("xls"), QStringLiteral("xlsx") });
    call.Answer({ { "result", names.join(u'\n') } });
    return 1;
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

// Windows without an owner clear the handle first; the workbook import puts it back
// once its dialog is closed. There is no "EditLabelTemplateMSExcelLast" here, though
// the main library routes it to this module. A command whose work is not part of the
// module yet answers 0 after its checks.
const TPluginCommand kCommands[] = {
    { "PrintPriceLabelsIzTxtMSExcelFileLast",
      { "fileNameTxt", "FilePriceLabels", "firma", "LabelTemplate" },
      false,
      None,
      nullptr },
    { "PrintPriceLabelsIzTxtMSExcelMemLast",
      { "tableTxt", "FilePriceLabels", "firma", "LabelTemplate" },
      false,
      None,
      nullptr },
    { "PrintPriceLabelsIzTxtMSExcelClipboardLast",
      { "FilePriceLabels", "firma", "LabelTemplate" },
      false,
      None,
      nullptr },
    { "EditLabelTemplateMSExcelFileLast", { "fileName", "fields" }, false, None, nullptr },
    { "CheckLabelTemplateMSExcelLast", { "fileName" }, true, Host, nullptr },
    { "CheckLabelTemplateMSExcelFileLast", { "fileName", "fields" }, false, None, nullptr },
    { "GetFieldsLabelTemplateMSExcelLast", { "fileName" }, false, Host, nullptr },
    { "GetListLabelTemplateLast", { "source" }, false, Host, GetListLabelTemplate },
    { "ImportLabelTemplateMSExcelLast", { "directorynew", "directory" }, true, None, nullptr },
    { "ImportLabelTemplateLast", { "directorynew", "directory" }, true, None, nullptr },
    { "ImportLabelTemplateMSExcelFileLast", { "directorynew", "directory", "fields" }, false, None, nullptr },
    { "ImportLabelTemplateFileLast", { "directorynew", "directory", "fields" }, false, None, nullptr },
    { "ImportXlsEx", { "filename" }, true, NoneWhileRunning, ImportXlsEx },
    { "ImportXlsExString", { "fieldsName", "filename" }, false, None, ImportXlsExString },
};

} // namespace

int32_t MSExcelInputOutput(const char *command, const char *params, const char **result)
{
    return RunPluginCommand(kCommands, command, params, result);
}
