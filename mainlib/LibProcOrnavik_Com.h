// The field list of the outside command program: one list of field names kept in
// memory between calls, and whole list files moved between a caller and the disk.
// List files are Windows-1251 with CR LF line ends.
#pragma once

#include <QString>

// Unit-qualified, as the exports of the same names call them.
namespace LibProcOrnavik_Com {

// Creates the list when there is none, then loads the file into it as its whole new
// content; a file that cannot be read leaves the list as it was. A list that is then
// empty gets the one item "Количество".
void CreateFieldCom(const QString &fileName);
// -1 when there is no list.
int CountFieldCom();
// The item as zero-terminated UTF-8, valid until the list changes; empty when there is
// no list or the index is outside it.
const char *GetFieldCom(int index);
// Replaces an item with a text that is not empty and not yet an item; false otherwise.
bool SetFieldCom(int index, const QString &text);
// False when there is no list or the file could not be written.
bool SaveFieldsCom(const QString &fileName);
void DestroyFieldCom();

// The file's lines, each followed by CR LF; nothing when it cannot be read.
bool LoadAllFieldsCom(const QString &fileName, QString &text);
// Writes the text's lines, each ending with CR LF; false when writing failed.
bool SaveAllFieldsCom(const QString &fileName, const QString &text);

} // namespace LibProcOrnavik_Com
