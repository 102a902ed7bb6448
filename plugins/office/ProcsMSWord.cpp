// The string commands of the Docbridge module.
#include "plugins/office/ProcsMSWord.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPluginProtocol.h"
#include "plugins/office/CrNextMSWord.h"
#include "plugins/office/CrPrintMSWord.h"
#include "plugins/office/ImpCNNMSWord.h"
#include "plugins/office/ImpCenMSWord.h"
#include "plugins/office/MW042008.h"
#include "plugins/office/PCOMNNMSWord.h"
#include "plugins/office/PrnCnnTxtMSWordFVer004.h"
#include "plugins/office/TemplateMarkers.h"

namespace {

using enum TPluginOwner;

const QStringList kWordExtensions { QStringLiteral("doc"), QStringLiteral("docx") };

// What follows a print window: the install message when no office could be run, the
// output dialog when the document was made.
int32_t AfterPrint(int end, const QString &output)
{
    if (end == JobNoOffice) {
        // The host lives on: ending the process would lose its unsaved goods table.
        ShowNeedWordProcessor(nullptr);
        return 0;
    }
    if (end != JobMade)
        return 0;
    DeliverOutput(AskOutputChoice(), output, kWordExtensions);
    return 1;
}

int32_t PrintFromFileCommand(TPluginCall &call)
{
    const QString output = call.Text(u"FilePriceLabels");
    return AfterPrint(PrintFromFile(call.Text(u"LabelTemplate"), call.Text(u"firma"), output, call.Flag(u"enf"),
                                    call.Text(u"fileNameTxt")),
                      output);
}

int32_t PrintFromTextCommand(TPluginCall &call)
{
    const QString output = call.Text(u"FilePriceLabels");
    return AfterPrint(PrintFromText(call.Text(u"LabelTemplate"), call.Text(u"firma"), output, call.Flag(u"enf"),
                                    call.Text(u"tableTxt")),
                      output);
}

int32_t PrintFromClipboardCommand(TPluginCall &call)
{
    const QString output = call.Text(u"FilePriceLabels");
    return AfterPrint(PrintFromClipboard(call.Text(u"LabelTemplate"), call.Text(u"firma"), output, call.Flag(u"enf")),
                      output);
}

// The markers of the template's label, read through our office in any format; without
// an office, or a label, the answer is empty.
int32_t FieldsCommand(TPluginCall &call)
{
    QString text;
    if (WordStart()) {
        WordSetVisible(false);
        if (WordOpenCurrentDocument(call.Text(u"fileName"))) {
            if (!WordCurrentTextBoxText(1, text))
                text.clear();
            WordCloseCurrentDocument();
        }
        WordQuit();
    }
    call.Answer({ { "result", FieldMarkersOfText(text) } });
    return 1;
}

int32_t ListTemplatesCommand(TPluginCall &call)
{
    return ListLabelTemplates(call, kWordExtensions);
}

int32_t EditWithHostCommand(TPluginCall &call)
{
    return EditTemplateAnswer(call, EditTemplateWithHost(call.Host, call.Text(u"fileName")));
}

int32_t EditWithFieldsCommand(TPluginCall &call)
{
    return EditTemplateAnswer(call, EditTemplateWithFields(call.Text(u"fields"), call.Text(u"fileName")));
}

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
    return AddTemplatesWithFields(call.Text(u"fields"), call.Text(u"directory"), call.Text(u"directorynew")) ? 1 : 0;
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
      PrintFromFileCommand },
    { "PrintPriceLabelsIzTxtMSWordMemLast",
      { "tableTxt", "FilePriceLabels", "firma", "LabelTemplate" },
      false,
      NoneRemembered,
      PrintFromTextCommand },
    { "PrintPriceLabelsIzTxtMSWordClipboardLast",
      { "FilePriceLabels", "firma", "LabelTemplate" },
      false,
      NoneRemembered,
      PrintFromClipboardCommand },
    { "CheckLabelTemplateMSWordLast", { "fileName" }, true, Host, CheckWithHostCommand },
    { "CheckLabelTemplateMSWordFileLast", { "fileName", "fields" }, false, None, CheckWithFieldsCommand },
    { "EditLabelTemplateMSWordLast", { "fileName" }, true, None, EditWithHostCommand },
    { "EditLabelTemplateMSWordFileLast", { "fileName", "fields" }, false, None, EditWithFieldsCommand },
    { "ImportLabelTemplateMSWordLast", { "directorynew", "directory" }, true, None, AddWithHostCommand },
    { "ImportLabelTemplateLast", { "directorynew", "directory" }, true, None, AddWithHostCommand },
    { "ImportLabelTemplateMSWordFileLast",
      { "directorynew", "directory", "fields" },
      false,
      None,
      AddWithFieldsCommand },
    { "ImportLabelTemplateFileLast", { "directorynew", "directory", "fields" }, false, None, AddWithFieldsCommand },
    { "GetFieldsLabelTemplateMSWordLast", { "fileName" }, false, Host, FieldsCommand },
    { "GetListLabelTemplateLast", { "source" }, false, Host, ListTemplatesCommand },
};

} // namespace

int32_t MSWordInputOutput(const char *command, const char *params, const char **result)
{
    return RunPluginCommand(kCommands, command, params, result);
}
