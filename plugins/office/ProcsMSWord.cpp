// The string commands of the Docbridge module.
#include "plugins/office/ProcsMSWord.h"

#include "foundation/LibPluginProtocol.h"

namespace {

using enum TPluginOwner;

// The print commands lend their windows no owner through SyncApp with 0, so the
// handle an unload puts back is the host's; the editor, the check by file and the
// adding of templates clear the handle directly. A command whose work is not part of
// the module yet answers 0 after its checks.
const TPluginCommand kCommands[] = {
    { "PrintPriceLabelsIzTxtMSWordFileLast",
      { "fileNameTxt", "FilePriceLabels", "firma", "LabelTemplate" },
      false,
      NoneRemembered,
      nullptr },
    { "PrintPriceLabelsIzTxtMSWordMemLast",
      { "tableTxt", "FilePriceLabels", "firma", "LabelTemplate" },
      false,
      NoneRemembered,
      nullptr },
    { "PrintPriceLabelsIzTxtMSWordClipboardLast",
      { "FilePriceLabels", "firma", "LabelTemplate" },
      false,
      NoneRemembered,
      nullptr },
    { "CheckLabelTemplateMSWordLast", { "fileName" }, true, Host, nullptr },
    { "CheckLabelTemplateMSWordFileLast", { "fileName", "fields" }, false, None, nullptr },
    { "EditLabelTemplateMSWordLast", { "fileName" }, true, None, nullptr },
    { "EditLabelTemplateMSWordFileLast", { "fileName", "fields" }, false, None, nullptr },
    { "ImportLabelTemplateMSWordLast", { "directorynew", "directory" }, true, None, nullptr },
    { "ImportLabelTemplateLast", { "directorynew", "directory" }, true, None, nullptr },
    { "ImportLabelTemplateMSWordFileLast", { "directorynew", "directory", "fields" }, false, None, nullptr },
    { "ImportLabelTemplateFileLast", { "directorynew", "directory", "fields" }, false, None, nullptr },
    { "GetFieldsLabelTemplateMSWordLast", { "fileName" }, false, Host, nullptr },
    { "GetListLabelTemplateLast", { "source" }, false, Host, nullptr },
};

} // namespace

int32_t MSWordInputOutput(const char *command, const char *params, const char **result)
{
    return RunPluginCommand(kCommands, command, params, result);
}
