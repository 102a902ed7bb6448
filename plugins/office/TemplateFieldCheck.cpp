/*
 * Compares the markers in a template's label with the captions and keeps the user's plans for
 * those that match none. Scan reads the label through the office interface, LabelMarkers cuts it
 * into markers, and MarkersNamingNoCaption picks the bad ones. Replace, Delete and Restore then
 * only move entries between lists in memory, and Save hands the result to the office in one call.
 * Scan comes first, since it is what fills the list the plans draw on.
 */
#include "plugins/office/TemplateFieldCheck.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPluginProtocol.h"
#include "foundation/LibSysAllStrings.h"
#include "foundation/LibTextiStrok.h"
#include "platform/TextCollation.h"
#include "plugins/office/TemplateMarkers.h"

#include <algorithm>

QString MarkerFieldName(const QString &marker)
{
    const qsizetype open = marker.indexOf(u'<');
    const qsizetype close = marker.indexOf(u'>');
    const qsizetype from = open + 1;
    // Without a ">" close is -1 and the name is empty, as it is for "<>", where both positions are
    // 1. Without a "<" from is 0, so "abc>" gives "abc".
    return close >= from ? marker.mid(from, close - from) : QString();
}

QStringList LabelMarkers(const QString &text)
{
    // The field commands answer each marker followed by ";". A marker ends at its
    // first ">", so every ">;" of their answer closes one.
    const QString joined = FieldMarkersOfText(text);
    QStringList markers;
    qsizetype from = 0;
    // For "<a>;<b>;" the first end is 2, giving "<a>" and from = 4; the next end is 6, giving
    // "<b>". Whatever follows the last ">;" is dropped.
    for (qsizetype end = joined.indexOf(u">;"); end >= 0; end = joined.indexOf(u">;", from)) {
        markers.append(joined.mid(from, end + 1 - from));
        from = end + 2;
    }
    return markers;
}

QStringList MarkersNamingNoCaption(const QStringList &markers, const QStringList &captions)
{
    QStringList bad;
    for (const QString &marker : markers) {
        const QString name = MarkerFieldName(marker);
        // With no captions at all none_of is true for every marker, so all of them are reported.
        if (std::none_of(captions.begin(), captions.end(),
                         [&](const QString &caption) { return SameTextIgnoringCase(name, caption); }))
            bad.append(marker);
    }
    return bad;
}

QStringList CheckCaptions(const TMassProc *host, const QString &fields)
{
    const QStringList listed = SplitTextLines(fields);
    if (!listed.isEmpty())
        return listed;
    // The host is asked only when the text gives no lines; without either, the list is empty.
    return host ? HostFieldCaptions(*host) : QStringList();
}

TTemplateFieldCheck::TTemplateFieldCheck(TTemplateLabelOffice &office, const QString &templateFile,
                                         const QStringList &captions)
    : FOffice(office)
    , FFile(templateFile)
    , FCaptions(captions)
{
}

QString TTemplateFieldCheck::Caption() const
{
    return TxtTemplateFieldsSetup() + QStringLiteral(" - ") + FFile;
}

TTemplateFieldCheck::TScan TTemplateFieldCheck::Scan(QWidget *owner)
{
    // The lists are emptied before the reading, so a failed scan leaves no plans from an earlier
    // one behind.
    FBad.clear();
    FReplaced.clear();
    FReplacing.clear();
    FDeleted.clear();
    QString text;
    switch (FOffice.ReadLabel(FFile, text)) {
    case TTemplateAccess::NoOffice:
        FOffice.ShowNoOffice(owner);
        return TScan::NoOffice;
    case TTemplateAccess::NotOpened:
    case TTemplateAccess::NotSaved:
        // Reporting an unreadable template as matching would pass a broken one.
        ShowTemplateOpenFailed(owner, FFile);
        return TScan::Failed;
    case TTemplateAccess::ReadFailed:
        return TScan::Failed;
    case TTemplateAccess::Done:
        break;
    }
    FBad = MarkersNamingNoCaption(LabelMarkers(text), FCaptions);
    if (!FBad.isEmpty())
        return TScan::Mismatch;
    ShowTemplateFieldsMatch(owner);
    return TScan::Matching;
}

bool TTemplateFieldCheck::Replace(int bad, int caption, QWidget *owner)
{
    if (bad < 0 || bad >= FBad.size() || caption < 0 || caption >= FCaptions.size()) {
        ShowChooseNeededRow(owner);
        return false;
    }
    // Both lists grow together and stay equally long, as Save pairs them by line. Only the chosen
    // entry moves: a marker listed twice keeps its other entry among the bad ones.
    FReplaced.append(FBad.takeAt(bad));
    FReplacing.append(FCaptions.at(caption));
    return true;
}

bool TTemplateFieldCheck::Delete(int bad, QWidget *owner)
{
    if (bad < 0 || bad >= FBad.size()) {
        ShowChooseNeededRow(owner);
        return false;
    }
    FDeleted.append(FBad.takeAt(bad));
    return true;
}

bool TTemplateFieldCheck::Restore(int deleted, QWidget *owner)
{
    if (deleted < 0 || deleted >= FDeleted.size()) {
        ShowChooseNeededRow(owner);
        return false;
    }
    // The marker returns at the end of the list, not at its former place.
    FBad.append(FDeleted.takeAt(deleted));
    return true;
}

bool TTemplateFieldCheck::HasPlans() const
{
    return !FReplaced.isEmpty() || !FDeleted.isEmpty();
}

bool TTemplateFieldCheck::Save(QWidget *owner)
{
    if (!HasPlans())
        return true;
    QList<TMarkerReplacement> replaced;
    // The caption gets its brackets here: "Price" is written as "<Price>", a marker whose name the
    // next scan finds among the captions.
    for (qsizetype line = 0; line < FReplaced.size(); ++line)
        replaced.append({ FReplaced.at(line), u'<' + FReplacing.at(line) + u'>' });
    switch (FOffice.ChangeLabel(FFile, FDeleted, replaced)) {
    case TTemplateAccess::Done:
        return true;
    case TTemplateAccess::NoOffice:
        FOffice.ShowNoOffice(owner);
        return false;
    // Not opened, not read and not saved all end in the same box, and the lists are left
    // untouched.
    default:
        ShowSaveChangesFailed(owner);
        return false;
    }
}
