/*
 * Ties a shell list view to a section of the settings file and filters what it lists. Attaching a
 * list swaps in an add-item handler that reads the filter flag at each call, so a change of the
 * flag shows at the next Refresh. Loading and saving first point the text bank at the section,
 * then use keys that begin with the list's own name.
 */
#include "mainwin/OvTuneShellListView.h"

#include "foundation/LibPathsFiles.h"
#include "foundation/OvTextBank.h"
#include "mainwin/OvEdtPrnCenn.h"
#include "platform/ShellListView.h"

#include <algorithm>

TOvTuneShellListView::TOvTuneShellListView(QObject *owner, const QString &name)
    : QObject(owner)
    , FTextBank(new TOvTextBank(this, SettingsIniFile()))
{
    setObjectName(name);
}

TShellListView *TOvTuneShellListView::ShellListView() const
{
    return FList;
}

void TOvTuneShellListView::SetShellListView(TShellListView *list)
{
    // The previous list gets its own handler back first, so setting the same list twice does not
    // chain the filter to itself.
    if (FList)
        FList->OnAddItem = FChained;
    FList = list;
    FChained = nullptr;
    if (!list)
        return;
    FChained = list->OnAddItem;
    list->OnAddItem = [this](const QString &name, bool &canAdd) {
        // The filter writes canAdd first; the earlier handler sees that verdict and can still
        // change it.
        canAdd = !FFiltered || IsTemplateFile(name);
        if (FChained)
            FChained(name, canAdd);
    };
}

QString TOvTuneShellListView::Section() const
{
    if (!FSection.isEmpty())
        return FSection;
    return objectName() + u'.' + (FList ? FList->objectName() : QString());
}

void TOvTuneShellListView::SetFiltered(bool filtered)
{
    FFiltered = filtered;
    if (FList)
        FList->Refresh();
}

// Does not test FList: LoadTunes and SaveTunes return earlier when there is no list. A list named
// ShellListView1 gives "ShellListView1.Left".
QString TOvTuneShellListView::Key(const char *suffix) const
{
    return FList->objectName() + QString::fromLatin1(suffix);
}

void TOvTuneShellListView::LoadTunes()
{
    if (!FList)
        return;
    FTextBank->SetSection(Section());
    FList->SetViewStyle(FTextBank->ReadInteger(Key(".ViewStyle"), TShellListView::vsSmallIcon));
    // The list usually fills its window, whose layout then decides; the size is kept
    // for a list that stands free.
    FList->setGeometry(FTextBank->ReadInteger(Key(".Left"), 20), FTextBank->ReadInteger(Key(".Top"), 20),
                       std::max(FTextBank->ReadInteger(Key(".Width"), 600), 10),
                       std::max(FTextBank->ReadInteger(Key(".Height"), 300), 10));
    // Set directly, not through SetFiltered, so the Refresh below is the only one.
    FFiltered = FTextBank->ReadBool(Key(".filterDOC"));
    FList->Refresh();
}

void TOvTuneShellListView::SaveTunes()
{
    if (!FList)
        return;
    FTextBank->SetSection(Section());
    FTextBank->WriteInteger(Key(".ViewStyle"), FList->ViewStyle());
    FTextBank->WriteInteger(Key(".Left"), FList->x());
    FTextBank->WriteInteger(Key(".Top"), FList->y());
    FTextBank->WriteInteger(Key(".Width"), FList->width());
    FTextBank->WriteInteger(Key(".Height"), FList->height());
    FTextBank->WriteBool(Key(".filterDOC"), FFiltered);
}
