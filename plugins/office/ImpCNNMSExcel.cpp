#include "plugins/office/ImpCNNMSExcel.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPluginWindow.h"
#include "plugins/office/LibExcel30032011.h"

namespace {

// The label is the range "cell_0" of the first sheet; the dialog instance of our office
// is started for each read and each change, and ended after it.
class TSheetLabelOffice : public TTemplateLabelOffice
{
public:
    TTemplateAccess ReadLabel(const QString &file, QString &text) override
    {
        if (!XlStartSession())
            return TTemplateAccess::NoOffice;
        XlSetVisible(false);
        TTemplateAccess access = TTemplateAccess::NotOpened;
        if (XlOpenWorkbook(file)) {
            // A workbook without the label has no markers, as a document without a text box.
            bool read = true;
            const auto label = XlNamedRange(QStringLiteral("cell_0"));
            text = label.is() ? XlRangeFormulaText(label, &read) : QString();
            access = read ? TTemplateAccess::Done : TTemplateAccess::ReadFailed;
            XlCloseWorkbooks();
        }
        XlEndSession();
        return access;
    }

    TTemplateAccess ChangeLabel(const QString &file, const QStringList &deleted,
                                const QList<TMarkerReplacement> &replaced) override
    {
        if (!XlStartSession())
            return TTemplateAccess::NoOffice;
        XlSetVisible(false);
        TTemplateAccess access = TTemplateAccess::NotOpened;
        if (XlOpenWorkbook(file)) {
            // Every occurrence in the label's cells, letter case ignored; an error ends
            // the replacing.
            try {
                const TXlSheet sheet = XlCurrentSheet();
                for (const QString &marker : deleted)
                    XlReplaceInLabel(sheet, 0, marker, QString());
                for (const auto &[marker, replacement] : replaced)
                    XlReplaceInLabel(sheet, 0, marker, replacement);
            } catch (...) {
            }
            access = XlSaveToOwnFile() ? TTemplateAccess::Done : TTemplateAccess::NotSaved;
            XlCloseWorkbooks();
        }
        XlEndSession();
        return access;
    }

    void ShowNoOffice(QWidget *owner) override { ShowNeedSpreadsheet(owner); }
};

TSheetLabelOffice gSheetLabels;

} // namespace

TImpCNNMSExcel_::TImpCNNMSExcel_(const QString &templateFile, const QStringList &captions, QWidget *owner)
    : TTemplateCheckForm(gSheetLabels, templateFile, captions, owner)
{
    setObjectName("ImpCNNMSExcel_");
}

bool CheckSheetTemplate(const QStringList &captions, const QString &templateFile, QWidget *owner)
{
    TImpCNNMSExcel_ dialog(templateFile, captions, owner);
    return dialog.Run();
}

bool CheckTemplate(const QString &templateFile, const TMassProc *host, const QString &fields)
{
    return CheckSheetTemplate(CheckCaptions(host, fields), templateFile, PluginOwnerWindow());
}
