/*
 * Keeps the list of waiting files and the chosen place in it, and carries out what the user does
 * with them. Construction fills the list through Refill, which settles the selection and then
 * tells the listener. Opening, deleting and adding first pass ChosenOrSay, so they work on a
 * chosen name or stop with a box. Deleting, fetching and adding change the folders on disk and
 * then call Refill, since the list is a snapshot of the waiting folder and follows it only there.
 */
#include "plugins/office/TemplateAddFlow.h"

#include "foundation/LibErrorLog.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "platform/DesktopLauncher.h"
#include "platform/OpenFileDialog.h"
#include "platform/PathTools.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

bool Exists(const QString &path)
{
    // QFileInfo::exists() follows links and answers false for a link whose target is gone, so
    // isSymLink() is asked too: such a link still takes up the name.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

TTemplateAddFlow::TTemplateAddFlow(TTemplateAddKind kind, const QString &templateFolder,
                                   const QString &waitingFolder)
    : FKind(std::move(kind))
    , FTemplateFolder(templateFolder)
    , FWaitingFolder(waitingFolder)
{
    // The callbacks are still empty here, so this first filling notifies nobody; an owner that
    // sets Refilled later has to show the list itself once.
    Refill();
}

QString TTemplateAddFlow::SelectedName() const
{
    return FSelected >= 0 && FSelected < FNames.size() ? FNames.at(FSelected) : QString();
}

void TTemplateAddFlow::Select(int index)
{
    FSelected = index >= 0 && index < FNames.size() ? index : -1;
}

void TTemplateAddFlow::Refill()
{
    // Both ways of finding the selection again are read before the list is cleared, because
    // SelectedName() looks into FNames.
    const QString previous = SelectedName();
    const int index = FSelected;
    FNames.clear();
    for (const QString &extension : FKind.Extensions)
        for (const QString &name : ListFilesSorted(FWaitingFolder, { extension }))
            if (!FNames.contains(name))
                FNames.append(name);
    // A list with names always ends up with a selection, even if there was none before. By index,
    // place 4 of five names becomes min(4, 3) = 3 when one file goes; by name, a vanished name
    // gives indexOf -1, raised to 0.
    if (FNames.isEmpty())
        FSelected = -1;
    else if (FKind.Reselect == TTemplateAddKind::TReselect::ByName)
        FSelected = std::max<int>(FNames.indexOf(previous), 0);
    else
        FSelected = index < 0 ? 0 : std::min<int>(index, FNames.size() - 1);
    if (Refilled)
        Refilled();
}

QString TTemplateAddFlow::Caption() const
{
    if (FNames.isEmpty())
        return TxtAddingTemplateNoNewTags();
    return TxtAddingTemplate() + QStringLiteral(" - ") + SelectedName();
}

QString TTemplateAddFlow::WaitingPath(const QString &name) const
{
    return JoinPath(FWaitingFolder, name);
}

bool TTemplateAddFlow::ChosenOrSay()
{
    if (!SelectedName().isEmpty())
        return true;
    ShowNoTemplateToAddChosen(Owner);
    return false;
}

void TTemplateAddFlow::Open()
{
    if (ChosenOrSay())
        OpenDocumentWithDesktop(WaitingPath(SelectedName()), FKind.Extensions);
}

void TTemplateAddFlow::Delete()
{
    // The order matters: without a choice the box of ChosenOrSay is the only one shown, and the
    // question is not asked about an empty name.
    if (!ChosenOrSay() || AskDeleteWaitingTemplate(Owner, SelectedName()) != IdYes)
        return;
    // A file that stays is still listed: that shows the delete failed.
    QFile::remove(WaitingPath(SelectedName()));
    Refill();
}

void TTemplateAddFlow::Fetch()
{
    QStringList patterns;
    for (const QString &extension : FKind.Extensions)
        patterns.append(QStringLiteral("*.") + extension);
    TFileDialogRequest request;
    request.Caption = TxtFindOnDiskAndAdd();
    request.StartFolder = PersonalFolder();
    // For the extensions "doc" and "docx" the filter ends in "(*.doc *.docx)", the space-separated
    // form Qt's file dialogs use.
    request.Filters = { TxtPriceTagTemplate() + QStringLiteral(" (") + patterns.join(u' ') + u')' };
    request.DefaultSuffix = FKind.DefaultSuffix;
    const QString chosen = ChooseOpenFile(Owner, request);
    if (chosen.isEmpty())
        return;
    const QString target = WaitingPath(QFileInfo(chosen).fileName());
    // The user may pick a file that already lies in the waiting folder. Canonical paths resolve
    // links and relative parts, so the same file is recognised by whichever path it was reached.
    const bool sameFile =
        Exists(target) && QFileInfo(chosen).canonicalFilePath() == QFileInfo(target).canonicalFilePath();
    // Read from left to right: the same file is neither asked about nor copied, a free name is
    // copied at once, a taken one only after Yes. Answering No skips the error report as well, as
    // the copy was never tried.
    if (!sameFile && (!Exists(target) || AskOverwriteTemplate(Owner) == IdYes) && !CopyFileOver(chosen, target)) {
        WriteErrorLog(QStringLiteral("Copying \"%1\" to \"%2\" failed").arg(chosen, target));
        ShowCopyError(Owner);
    }
    Refill();
}

bool TTemplateAddFlow::HasKindExtension(const QString &name) const
{
    return std::any_of(FKind.Extensions.begin(), FKind.Extensions.end(),
                       [&](const QString &extension) { return HasExtension(name, extension); });
}

// The name is edited in place, so a refused text comes back in the editor for correction. With no
// EditName set the answer is false, and Add ends without touching a file.
bool TTemplateAddFlow::AskOtherName(QString &name)
{
    for (;;) {
        if (!EditName || EditName(name, TxtTemplateNameTaken()) != 1)
            return false;
        // The name must stay a file of the template folder.
        if (!name.isEmpty() && IsAllowedTemplateName(name))
            return true;
        ShowTemplateNameForbiddenChars(Owner);
    }
}

void TTemplateAddFlow::Add()
{
    if (!ChosenOrSay())
        return;
    const QString waiting = WaitingPath(SelectedName());
    QString name = SelectedName();
    QString target;
    // Each typed name passes the suffix step again before it is tested. With the suffix ".DOC",
    // "Tag" becomes "Tag.DOC"; if that is taken, the editor opens with "Tag.DOC".
    for (;;) {
        if (!HasKindExtension(name))
            name += FKind.AddedSuffix;
        target = JoinPath(FTemplateFolder, name);
        if (!Exists(target))
            break;
        if (!AskOtherName(name))
            return;
    }
    if (!CopyFileOver(waiting, target)) {
        // Not a name taken: asking for another name would not help.
        WriteErrorLog(QStringLiteral("Copying \"%1\" to \"%2\" failed").arg(waiting, target));
        ShowCopyError(Owner);
        Refill();
        return;
    }
    // The waiting file goes only after the copy has succeeded, so a failed copy loses nothing.
    QFile::remove(waiting);
    // From here SelectedName() may be another template, which is why the hooks below get the
    // target path worked out earlier.
    Refill();
    if (AskCheckTemplateFields(Owner) == IdYes && CheckHook)
        CheckHook(target);
    if (AskEditThisTemplate(Owner) == IdYes && EditHook)
        EditHook(target);
}
