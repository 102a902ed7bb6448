#include "plugins/office/ImpCenMSExcel.h"

#include "foundation/LibPluginProtocol.h"
#include "foundation/LibPluginWindow.h"
#include "plugins/office/DlgNewCNNExel.h"
#include "plugins/office/ImpCNNMSExcel.h"
#include "plugins/office/TemplateFieldCheck.h"

#include <utility>

TTemplateAddKind SheetTemplateKind()
{
    return { { QStringLiteral("xls"), QStringLiteral("xlsx") }, QStringLiteral(".XLS"), QStringLiteral("xls"),
             TTemplateAddKind::TReselect::ByName };
}

TImpCenMSExcel_::TImpCenMSExcel_(std::optional<TMassProc> host, const QString &fields,
                                 const QString &templateFolder, const QString &waitingFolder, QWidget *owner)
    : TTemplateAddForm(SheetTemplateKind(), templateFolder, waitingFolder, "SBExcel", owner)
{
    setObjectName("ImpCenMSExcel_");
    Flow().CheckHook = [this, host, fields](const QString &file) {
        CheckSheetTemplate(CheckCaptions(host ? &*host : nullptr, fields), file, this);
    };
    // Opened with the host, the editor gets the host's captions as its field list.
    Flow().EditHook = [host, fields](const QString &file) {
        EditTemplate(host ? HostFieldCaptions(*host).join(QStringLiteral("\r\n")) : fields, file);
    };
}

bool AddTemplates(const QString &templateFolder, const QString &waitingFolder, const TMassProc *host,
                  const QString &fields)
{
    // Without either folder the current folder would stand in for it: its files would
    // be listed, moved and deleted.
    if (templateFolder.isEmpty() || waitingFolder.isEmpty())
        return false;
    std::optional<TMassProc> copied;
    if (host)
        copied = *host;
    TImpCenMSExcel_ dialog(std::move(copied), fields, templateFolder, waitingFolder, PluginOwnerWindow());
    dialog.exec();
    return true;
}
