// File operations of the settings-set dialog: copy into a folder, delete, and the file
// list on the clipboard. The questions a file manager would ask (replace a file,
// delete files) are our own boxes, and nothing is replaced or deleted without Yes.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Copies (or moves) every file into the folder. An existing target is given a free
// "Копия (N) ..." name with renameOnCollision, else it is replaced only after "Подтвердите
// замену файла" answered Yes. A file copied onto itself stays as it is. False when a
// file failed; the others are still done.
bool CopyFilesToFolder(QWidget *owner, const QStringList &names, const QString &folder, bool renameOnCollision,
                       bool move);

// After "Подтвердите удаление!" answered Yes, deletes the files. False when one could
// not be deleted; true when all were, or when the answer was No.
bool DeleteFiles(QWidget *owner, const QStringList &names);

// The files go on the clipboard as its file list; false when the clipboard refused.
bool PutFilesOnClipboard(const QStringList &names);
// The ".txt" files (extension in any case) of the clipboard's file list.
QStringList ClipboardTextFiles();
bool ClipboardHasTextFiles();
// Copies the clipboard's ".txt" files into the folder, asking before each replace;
// the other files are skipped. The result says whether the clipboard held a file list
// at all; ok (when given) is false when a file failed to copy.
bool PasteTextFilesFromClipboard(QWidget *owner, const QString &folder, bool *ok = nullptr);
