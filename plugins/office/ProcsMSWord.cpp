// The string commands of the Docbridge module.
#include "plugins/office/ProcsMSWord.h"

#include "foundation/LibErrorLog.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibPluginProtocol.h"
#include "platform/DesktopLauncher.h"
#include "platform/PathTools.h"
#include "platform/office/OfficeConvert.h"
#include "plugins/office/CrNextMSWord.h"
#include "plugins/office/CrPrintMSWord.h"
#include "plugins/office/ImpCNNMSWord.h"
#include "plugins/office/ImpCenMSWord.h"
#include "plugins/office/MW042008.h"
#include "plugins/office/PCOMNNMSWord.h"
#include "plugins/office/PrnCnnTxtMSWordFVer004.h"
#include "plugins/office/TemplateMarkers.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <thread>

namespace {

using enum TPluginOwner;

const QStringList kWordExtensions { QStringLiteral("doc"), QStringLiteral("docx") };

// Prints the document through our office. The office takes seconds: the window keeps
// painting meanwhile but takes no input, so nothing else starts in between.
bool PrintDocument(const QString &file, QString &error)
{
    bool printed = false;
    QEventLoop wait;
    std::thread printer([&] {
        TOfficeConvert office(OfficeProfilesFolder());
        printed = office.Print(file);
        error = office.LastError();
        QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
    });
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    printer.join();
    return printed;
}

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
    switch (AskOutputChoice()) {
    case OutputOpen:
        OpenDocumentWithDesktop(output, kWordExtensions);
        break;
    case OutputPrint: {
        QString error;
        if (!PrintDocument(output, error)) {
            // The tags are not lost: they open in the word processor to be printed there.
            WriteErrorLog(QStringLiteral("Printing \"%1\" failed: %2").arg(output, error));
            OpenDocumentWithDesktop(output, kWordExtensions);
        }
        break;
    }
    default:
        break;
    }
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
    return AfterPrint(
        PrintFromClipboard(call.Text(u"LabelTemplate"), call.Text(u"firma"), output, call.Flag(u"enf")), output);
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
    SetPluginResult(call.Result, QByteArray());
    QString source = call.Text(u"source");
    while (source.endsWith(u'/'))
        source.chop(1);
    if (source.isEmpty())
        return 0;
    call.Answer({ { "result", ListFilesSorted(source, kWordExtensions).join(u'\n') } });
    return 1;
}

// The editor answers "-1" once it has been shown and closed: the template was handled.
int32_t EditAnswer(TPluginCall &call, bool edited)
{
    if (!edited)
        return 0;
    call.Answer({ { "result", QStringLiteral("-1") } });
    return 1;
}

int32_t EditWithHostCommand(TPluginCall &call)
{
    return EditAnswer(call, EditTemplateWithHost(call.Host, call.Text(u"fileName")));
}

int32_t EditWithFieldsCommand(TPluginCall &call)
{
    return EditAnswer(call, EditTemplateWithFields(call.Text(u"fields"), call.Text(u"fileName")));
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
