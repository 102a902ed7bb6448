// The string commands of the Docbridge module.
#include "plugins/office/ProcsMSWord.h"

#include "foundation/LibPluginProtocol.h"
#include "plugins/office/ImpCNNMSWord.h"
#include "plugins/office/ImpCenMSWord.h"

namespace {

using enum TPluginOwner;

int32_t CheckWithHostCommand(TPluginCall &call)
{
    return CheckTemplateWithHost(call.Host, call.Text(u"fileName")) ? 1 : 0;
}

int32_t CheckWithFieldsCommand(TPluginCall &call)
{
    return CheckTemplateWithFields(call.Text(u"fields"), call.Text(u"fileName")) ? 1 : 0;
}

int32_t AddWithHostCommand(TPluginCall &call)
{
    return AddTemplatesWithHost(call.Host, call.Text(u"directory"), call.Text(u"directorynew")) ? 1 : 0;
}

int32_t AddWithFieldsCommand(TPluginCall &call)
{
    return AddTemplatesWithFields(call.Text(u"fields"), call.Text(u"directory"), call.Text(u"directorynew")) ? 1
                                                                                                               : 0;
}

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
    { "CheckLabelTemplateMSWordLast", { "fileName" }, true, Host, CheckWithHostCommand },
    { "CheckLabelTemplateMSWordFileLast", { "fileName", "fields" }, false, None, CheckWithFieldsCommand },
    { "EditLabelTemplateMSWordLast", { "fileName" }, true, None, nullptr },
    { "EditLabelTemplateMSWordFileLast", { "fileName", "fields" }, false, None, nullptr },
    { "ImportLabelTemplateMSWordLast", { "directorynew", "directory" }, true, None, AddWithHostCommand },
    { "ImportLabelTemplateLast", { "directorynew", "directory" }, true, None, AddWithHostCommand },
    { "ImportLabelTemplateMSWordFileLast",
      { "directorynew", "directory", "fields" },
      false,
      None,
      AddWithFieldsCommand },
    { "ImportLabelTemplateFileLast", { "directorynew", "directory", "fields" }, false, None, AddWithFieldsCommand },
    { "GetFieldsLabelTemplateMSWordLast", { "fileName" }, false, Host, nullptr },
    { "GetListLabelTemplateLast", { "source" }, false, Host, nullptr },
};

} // namespace

int32_t MSWordInputOutput(const char *command, const char *params, const char **result)
{
    return RunPluginCommand(kCommands, command, params, result);
}
