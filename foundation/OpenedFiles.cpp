/*
 * Puts the recent files of a stored list into an existing menu and reports a click on one through
 * OnSelectFileItem. The list component keeps the names; this side tracks the actions it inserted
 * in FInserted, so that it can take out exactly those. A load rereads the names, turns a
 * placeholder that is still set into the anchor, removes the earlier actions and inserts new ones
 * after the anchor. Until a placeholder is set, AddFileName and LoadFromSettings do nothing.
 */
#include "foundation/OpenedFiles.h"

#include "foundation/LibPathsFiles.h"
#include "foundation/OpenedFilesList.h"

#include <QMenu>

namespace {

constexpr int CaptionLength = 40;

// An action can also sit in a toolbar or another widget, so the first holder that is a QMenu is
// taken; nullptr when there is none.
QMenu *MenuOf(QAction *action)
{
    if (!action)
        return nullptr;
    for (QObject *holder : action->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(holder))
            return menu;
    return nullptr;
}

} // namespace

TMyMenuItem::TMyMenuItem(const QString &fileName, QObject *parent)
    : QAction(parent)
    , FFileName(fileName)
{
    // A "&" in a path is a character, not a mnemonic.
    setText(ShortenPathForDisplay(fileName, CaptionLength).replace(u'&', QStringLiteral("&&")));
}

TOpenedFiles::TOpenedFiles(QObject *owner)
    : QObject(owner)
    , FList(new TOpenedFilesList(this))
{
}

QString TOpenedFiles::Section() const
{
    return FList->Section();
}

void TOpenedFiles::SetSection(const QString &section)
{
    FList->SetSection(section);
}

int TOpenedFiles::MaxCount() const
{
    return FList->MaxCount();
}

void TOpenedFiles::SetMaxCount(int count)
{
    FList->SetMaxCount(count);
}

const QStringList &TOpenedFiles::ListFileNames() const
{
    return FList->ListFileNames();
}

bool TOpenedFiles::AddFileName(const QString &name)
{
    if (!FPopupMenuItem && !FAnchor)
        return false;
    const bool stored = FList->AddFileName(name);
    ClearMenu();
    LoadFromSettings();
    return stored;
}

void TOpenedFiles::ClearMenu()
{
    // The pointers are guarded: an action already destroyed with its menu reads as null, and
    // deleting null does nothing.
    for (const QPointer<QAction> &inserted : std::as_const(FInserted))
        delete inserted.data();
    FInserted.clear();
}

QMenu *TOpenedFiles::AnchorMenu() const
{
    return MenuOf(FAnchor);
}

void TOpenedFiles::InsertAfterAnchor(QAction *action)
{
    QMenu *menu = AnchorMenu();
    const QList<QAction *> items = menu->actions();
    // With the anchor last in its menu, next equals the item count, and the null position makes
    // insertAction append.
    const qsizetype next = items.indexOf(FAnchor.data()) + 1;
    menu->insertAction(next < items.size() ? items.at(next) : nullptr, action);
    FInserted.append(action);
}

void TOpenedFiles::InsertSeparatorAfterAnchor()
{
    auto *line = new QAction(AnchorMenu());
    line->setSeparator(true);
    InsertAfterAnchor(line);
}

void TOpenedFiles::LoadFromSettings()
{
    if (!FPopupMenuItem && !FAnchor)
        return;
    FList->ReadList();
    if (FPopupMenuItem) {
        QMenu *menu = MenuOf(FPopupMenuItem);
        const QList<QAction *> items = menu ? menu->actions() : QList<QAction *>();
        const qsizetype at = items.indexOf(FPopupMenuItem.data());
        if (at <= 0)
            return; // no menu, or nothing before the placeholder to anchor on
        FAnchor = items.at(at - 1);
        // Deleting the placeholder also empties FPopupMenuItem, so later loads skip this block and
        // go by FAnchor.
        delete FPopupMenuItem.data();
    }
    QMenu *menu = AnchorMenu();
    if (!menu)
        return;
    // Built afresh, so that loading twice never doubles the entries.
    ClearMenu();
    // Everything goes in directly after the anchor, so the block is built from the bottom up: for
    // names A, B and both lines on, inserting line, B, A, line reads as line, A, B, line.
    if (FFinishLine)
        InsertSeparatorAfterAnchor();
    const QStringList &names = FList->ListFileNames();
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        auto *entry = new TMyMenuItem(names.at(i), menu);
        connect(entry, &QAction::triggered, this, [this, entry] { MenuItemClick(entry); });
        InsertAfterAnchor(entry);
    }
    if (FStartLine)
        InsertSeparatorAfterAnchor();
}

bool TOpenedFiles::SaveToSettings()
{
    return FList->WriteList();
}

void TOpenedFiles::MenuItemClick(TMyMenuItem *entry)
{
    if (entry)
        emit OnSelectFileItem(this, entry->FileName());
}

QList<TMyMenuItem *> TOpenedFiles::Entries() const
{
    QList<TMyMenuItem *> entries;
    QMenu *menu = AnchorMenu();
    if (!menu)
        return entries;
    for (QAction *item : menu->actions())
        if (auto *entry = qobject_cast<TMyMenuItem *>(item))
            entries.append(entry);
    return entries;
}
