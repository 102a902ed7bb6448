// Whole-file writes that either replace a file completely or leave it as it was, so
// that a crash or a full disk never leaves a truncated settings or list file.
#pragma once

#include <QByteArray>
#include <QString>

// Writes data to a temporary file in the target's folder, flushes it to disk, renames
// it over path and flushes the folder. On failure the old file (if any) is untouched,
// the temporary file is removed and error (when given) says why. A new file gets
// newFileMode; an existing one keeps its mode. A symbolic link is followed, so the
// file it points to is replaced and the link stays. A file that is read-only (no write
// permission for the caller, or none at all) is not replaced.
bool WriteFileAtomically(const QString &path, const QByteArray &data, QString *error = nullptr,
                         unsigned newFileMode = 0600);
