/*
 * Gives the shared template check its access to word-processor documents, and offers entries that
 * take the captions from a host, from a list or ready made. Reading and changing follow one path:
 * start, hide, open, work on the label, close, quit.
 */
#include "plugins/office/ImpCNNMSWord.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPluginWindow.h"
#include "plugins/office/MW042008.h"

namespace {

// The label is the document's first shape; a hidden office of ours is started for each
// read and each change, and ended after it.
class TWordLabelOffice : public TTemplateLabelOffice
{
public:
    TTemplateAccess ReadLabel(const QString &file, QString &text) override
    {
        // A failed start returns before there is anything to quit; from here on the single way out
        // passes WordQuit.
        if (!WordStart())
            return TTemplateAccess::NoOffice;
        WordSetVisible(false);
        TTemplateAccess access = TTemplateAccess::NotOpened;
        if (WordOpenDocument(file)) {
            // A template without a text box has no markers.
            if (!WordTextBoxText(1, text))
                text.clear();
            WordCloseDocument();
            // Done also without a text box: NotOpened is left for a document that would not open.
            access = TTemplateAccess::Done;
        }
        WordQuit();
        return access;
    }

    TTemplateAccess ChangeLabel(const QString &file, const QStringList &deleted,
                                const QList<TMarkerReplacement> &replaced) override
    {
        if (!WordStart())
            return TTemplateAccess::NoOffice;
        WordSetVisible(false);
        TTemplateAccess access = TTemplateAccess::NotOpened;
        if (WordOpenDocument(file)) {
            // Each change replaces the first occurrence inside the label; the first that
            // fails ends them.
            bool changing = true;
            // The flag short-circuits across both loops. With markers A and B to delete and C to
            // replace, a failure at B leaves A deleted and C untouched. The shape is selected anew
            // before each replacement, which keeps the search inside the label.
            for (const QString &marker : deleted)
                changing = changing && WordSelectShape(1) && WordReplaceFirst(marker, QString());
            for (const auto &[marker, replacement] : replaced)
                changing = changing && WordSelectShape(1) && WordReplaceFirst(marker, replacement);
            access = WordSaveActiveDocument() ? TTemplateAccess::Done : TTemplateAccess::NotSaved;
            WordCloseDocument();
        }
        WordQuit();
        return access;
    }

    void ShowNoOffice(QWidget *owner) override { ShowNeedWordProcessor(owner); }
};

// Holds no data between calls, so one instance can serve one dialog after another.
TWordLabelOffice gWordLabels;

} // namespace

TImpCNNMSWord_::TImpCNNMSWord_(const QString &templateFile, const QStringList &captions, QWidget *owner)
    : TTemplateCheckForm(gWordLabels, templateFile, captions, owner)
{
    setObjectName("ImpCNNMSWord_");
}

bool CheckWordTemplate(const QStringList &captions, const QString &templateFile, QWidget *owner)
{
    TImpCNNMSWord_ dialog(templateFile, captions, owner);
    return dialog.Run();
}

bool CheckTemplateWithHost(const TMassProc &host, const QString &templateFile)
{
    return CheckWordTemplate(CheckCaptions(&host, QString()), templateFile, PluginOwnerWindow());
}

bool CheckTemplateWithFields(const QString &fields, const QString &templateFile)
{
    return CheckWordTemplate(CheckCaptions(nullptr, fields), templateFile, PluginOwnerWindow());
}
