/*
 * Copies, moves and deletes lists of files with the user's consent, and passes file lists to and
 * from the clipboard. A batch keeps going after a failure and reports it through one combined
 * result, while a file the user declines to replace is skipped and does not count as a failure.
 * Pasting filters the clipboard's list down to text files and then runs the same copy loop as a
 * direct copy, with renaming and moving switched off. No state is kept between calls; the
 * clipboard is read afresh each time.
 */
#include "foundation/LibShellFiles.h"

#include "foundation/ClipboardText.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "platform/PathTools.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Compares canonical paths, which resolve links and ".." parts, so two spellings of one file
// match. A missing file has an empty canonical path; the emptiness test keeps two missing files
// from counting as the same one.
bool SameFile(const QString &a, const QString &b)
{
    const QString first = QFileInfo(a).canonicalFilePath();
    return !first.isEmpty() && first == QFileInfo(b).canonicalFilePath();
}

} // namespace

bool CopyFilesToFolder(QWidget *owner, const QStringList &names, const QString &folder, bool renameOnCollision,
                       bool move)
{
    // Without a target folder the call succeeds only if there was nothing to copy.
    // PasteTextFilesFromClipboard relies on this when the clipboard holds no text files.
    if (folder.isEmpty())
        return names.isEmpty();
    bool ok = true;
    for (const QString &name : names) {
        // A missing file or a folder counts as a failure, but the rest of the list is still
        // handled.
        if (!QFileInfo(name).isFile()) {
            ok = false;
            continue;
        }
        // Only the last part of the source path is kept, so sources from different folders can
        // collide here, even two from the same list.
        QString target = JoinPath(folder, QFileInfo(name).fileName());
        if (QFileInfo::exists(target)) {
            if (renameOnCollision) {
                // This branch comes before any same-file test, so copying a file into its own
                // folder makes a second file under a free name.
                target = UniqueCopyName(target);
            } else {
                // Any answer but Yes leaves both files untouched, and ok stays as it was: a
                // refusal is not an error.
                if (AskReplaceFile(owner, QFileInfo(target).fileName(), MbYesNo | MbIconQuestion) != IdYes)
                    continue;
                // Replacing a file by itself would only risk it.
                if (SameFile(name, target))
                    continue;
            }
        }
        // The target is either free, newly named or approved for replacement by now, so the copy
        // may overwrite.
        const bool copied = CopyFileOver(name, target);
        // Once false, ok stays false: a later success cannot hide an earlier failure.
        ok = copied && ok;
        // The source is removed only after its copy succeeded, so a failed move never loses the
        // file. If the removal fails, both files exist and the result is false.
        if (copied && move && !QFile::remove(name))
            ok = false;
    }
    return ok;
}

bool DeleteFiles(QWidget *owner, const QStringList &names)
{
    // An empty list returns before the question is shown. One answer covers the whole list.
    if (names.isEmpty() || AskConfirmDelete(owner) != IdYes)
        return true;
    bool ok = true;
    // remove() stands left of && so that it runs for each name; the other way round, the first
    // failure would short-circuit the remaining deletions.
    for (const QString &name : names)
        ok = QFile::remove(name) && ok;
    return ok;
}

bool PutFilesOnClipboard(const QStringList &names)
{
    return SetClipboardFiles(names);
}

QStringList ClipboardTextFiles()
{
    QStringList names;
    // Order and duplicates of the clipboard's list are kept; only the extension decides, not the
    // content or whether the file exists.
    for (const QString &name : ClipboardFiles()) {
        if (HasExtension(name, QStringLiteral("txt")))
            names.append(name);
    }
    return names;
}

bool ClipboardHasTextFiles()
{
    // Builds the filtered list anew, so the answer holds only for the moment of the call.
    return !ClipboardTextFiles().isEmpty();
}

bool PasteTextFilesFromClipboard(QWidget *owner, const QString &folder, bool *ok)
{
    // Set before the early return, so a caller that passes ok reads a defined value even when the
    // clipboard has no file list.
    if (ok)
        *ok = true;
    // Tests the unfiltered list: a clipboard with only pictures still counts as holding files, so
    // the function goes on, copies nothing and returns true with ok true.
    if (ClipboardFiles().isEmpty())
        return false;
    // The two false arguments mean ask before replacing instead of renaming, and copy instead of
    // move, so the clipboard's source files stay in place.
    const bool copied = CopyFilesToFolder(owner, ClipboardTextFiles(), folder, false, false);
    if (ok)
        *ok = copied;
    return true;
}
