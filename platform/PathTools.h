// Paths as the system uses them on Linux: "/" separators, extension tests that
// ignore letter case, folder listings in name order.
#pragma once

#include <QString>
#include <QStringList>

// Joins two path parts with exactly one "/" between them.
QString JoinPath(const QString &folder, const QString &name);

// True when the file name ends in "." + extension, letter case ignored. The
// extension may be given with or without its dot.
bool HasExtension(const QString &path, const QString &extension);

// The extension with its dot ("x.Doc" gives ".Doc"); empty when there is none.
QString FileExtension(const QString &path);

// Names (not paths) of the regular files in folder whose extension is one of
// extensions (all files when empty), sorted by name so that results never depend
// on the file system's order.
QStringList ListFilesSorted(const QString &folder, const QStringList &extensions = {});
// Every regular file of folder, hidden ones included, sorted by name.
QStringList ListAllFilesSorted(const QString &folder);

// Names of the sub-folders of folder, sorted by name.
QStringList ListFoldersSorted(const QString &folder);
