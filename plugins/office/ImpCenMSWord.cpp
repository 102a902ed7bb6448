/*
 * Brings the two ways of adding templates, with a host or with a list of field names, down to one
 * optional host plus a list, and runs one dialog over them. The constructor gives the shared form
 * two hooks, so that a check or an edit started from the dialog uses the same source of field
 * names as the call that opened it.
 */
#include "plugins/office/ImpCenMSWord.h"

#include "foundation/LibPluginWindow.h"
#include "plugins/office/CrNextMSWord.h"
#include "plugins/office/ImpCNNMSWord.h"
#include "plugins/office/TemplateFieldCheck.h"

#include <utility>

namespace {

bool ShowAddDialog(std::optional<TMassProc> host, const QString &fields, const QString &templateFolder,
                   const QString &waitingFolder)
{
    // Without either folder the current folder would stand in for it: its files would
    // be listed, moved and deleted.
    if (templateFolder.isEmpty() || waitingFolder.isEmpty())
        return false;
    TImpCenMSWord_ dialog(std::move(host), fields, templateFolder, waitingFolder, PluginOwnerWindow());
    dialog.exec();
    return true;
}

} // namespace

TTemplateAddKind WordTemplateKind()
{
    return { { QStringLiteral("doc"), QStringLiteral("docx") }, QStringLiteral(".DOC"), QStringLiteral("doc"),
             TTemplateAddKind::TReselect::ByIndex };
}

TImpCenMSWord_::TImpCenMSWord_(std::optional<TMassProc> host, const QString &fields, const QString &templateFolder,
                               const QString &waitingFolder, QWidget *owner)
    : TTemplateAddForm(WordTemplateKind(), templateFolder, waitingFolder, "SBWord", owner)
{
    setObjectName("ImpCenMSWord_");
    // The hooks run long after the constructor has returned, so host and fields are captured by
    // copy; the dialog itself is captured to own the boxes of the check.
    Flow().CheckHook = [this, host, fields](const QString &file) {
        CheckWordTemplate(CheckCaptions(host ? &*host : nullptr, fields), file, this);
    };
    Flow().EditHook = [host, fields](const QString &file) {
        if (host)
            EditTemplateWithHost(*host, file);
        else
            EditTemplateWithFields(fields, file);
    };
}

bool AddTemplatesWithHost(const TMassProc &host, const QString &templateFolder, const QString &waitingFolder)
{
    return ShowAddDialog(host, QString(), templateFolder, waitingFolder);
}

bool AddTemplatesWithFields(const QString &fields, const QString &templateFolder, const QString &waitingFolder)
{
    return ShowAddDialog(std::nullopt, fields, templateFolder, waitingFolder);
}
