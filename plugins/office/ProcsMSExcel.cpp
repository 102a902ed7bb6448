// The string commands of the Sheetbridge module.
#include "plugins/office/ProcsMSExcel.h"

#include "foundation/LibPluginProtocol.h"

namespace {

using enum TPluginOwner;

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
    { "GetListLabelTemplateLast", { "source" }, false, Host, nullptr },
    { "ImportLabelTemplateMSExcelLast", { "directorynew", "directory" }, true, None, nullptr },
    { "ImportLabelTemplateLast", { "directorynew", "directory" }, true, None, nullptr },
    { "ImportLabelTemplateMSExcelFileLast", { "directorynew", "directory", "fields" }, false, None, nullptr },
    { "ImportLabelTemplateFileLast", { "directorynew", "directory", "fields" }, false, None, nullptr },
    { "ImportXlsEx", { "filename" }, true, NoneWhileRunning, nullptr },
    { "ImportXlsExString", { "fieldsName", "filename" }, false, None, nullptr },
};

} // namespace

int32_t MSExcelInputOutput(const char *command, const char *params, const char **result)
{
    return RunPluginCommand(kCommands, command, params, result);
}
