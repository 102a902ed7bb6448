/*
 * Joins and tests paths purely as text, and lists folders through one shared helper that fixes the
 * order of the names.
 */
#include "platform/PathTools.h"

#include <QDir>
#include <QFileInfo>

QString JoinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    if (name.isEmpty())
        return folder;
    const bool folderSlash = folder.endsWith(u'/');
    const bool nameSlash = name.startsWith(u'/');
    // Drops one of the two slashes: "a/" and "/b" give "a/b".
    if (folderSlash && nameSlash)
        return folder + name.mid(1);
    if (folderSlash || nameSlash)
        return folder + name;
    return folder + u'/' + name;
}

QString FileExtension(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot before the last slash belongs to a folder, so "/a.b/c" has no extension. The last dot
    // counts: "a.tar.gz" gives ".gz", and ".profile" is all extension.
    if (dot < 0 || dot < slash)
        return {};
    return path.mid(dot);
}

bool HasExtension(const QString &path, const QString &extension)
{
    const QString wanted = extension.startsWith(u'.') ? extension : u'.' + extension;
    return FileExtension(path).compare(wanted, Qt::CaseInsensitive) == 0;
}

namespace {

QStringList SortedEntries(const QString &folder, QDir::Filters filters)
{
    // Qt's sorting is turned off because the names are sorted below by character code, so "Z"
    // comes before "a" whatever the locale.
    QStringList names = QDir(folder).entryList(filters | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

QStringList ListFilesSorted(const QString &folder, const QStringList &extensions)
{
    QStringList names = SortedEntries(folder, QDir::Files);
    if (extensions.isEmpty())
        return names;
    QStringList kept;
    for (const QString &name : names) {
        for (const QString &extension : extensions) {
            if (HasExtension(name, extension)) {
                kept.append(name);
                // Keeps a name once even when several of the given extensions match it.
                break;
            }
        }
    }
    return kept;
}

QStringList ListAllFilesSorted(const QString &folder)
{
    return SortedEntries(folder, QDir::Files | QDir::Hidden);
}

// Hidden folders are left out, as the filter does not ask for them.
QStringList ListFoldersSorted(const QString &folder)
{
    return SortedEntries(folder, QDir::Dirs);
}
