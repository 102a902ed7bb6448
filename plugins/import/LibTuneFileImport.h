// Saved import settings: per source file, how the host's columns were tied to source
// items and which options were chosen, in a small Windows-1251 file of lines "key TAB
// value" in the data folder's "TXTLOAD" (text import), "DBFLOAD" (database import) or
// "XLSLOAD" (workbook import). Sources that differ only in folder or extension share
// one file.
//
// Keys are made of the bank's captions joined with "=>", so the files stay readable by
// every earlier and later version; the key routines below build them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Which plug-in's folder holds the settings.
enum class TTuneFolder { Text, Database, Workbook };

// One host column of an import dialog: its caption, whether it is loaded, and the
// source item chosen for it (from 0; -1 for none).
struct TMappingRow
{
    QString Caption;
    bool Ticked = true;
    int Choice = 0;
};

// The settings file of a source: the folder (made when missing), the source's file
// name without folder and extension, ".txt".
QString TuneFileName(TTuneFolder folder, const QString &sourceFile);

// Keys. S stands for "Дополнительные настройки", T for "Таблица".
// T "=>" "Поле" "=>": the start of every mapping line.
QString MappingKeyPrefix();
// T "=>&start" (text import only) and T "=>&save".
QString StartRowKey();
QString SaveFlagKey();
// S "=>" and the caption: the key of an option box, a condition or a mode, and the
// keys below it. SubKey(SubKey(S, box), item) gives S=>box=>item.
QString SettingsKey(const QString &caption);
QString SubKey(const QString &key, const QString &item);

// Writing: the lines are kept until CloseTuneFile writes the file whole, replacing it
// or leaving the old one as it was. One file is open at a time per plug-in; opening
// another drops the lines of the one before.
void CreateTuneFile(TTuneFolder folder, const QString &sourceFile);
// The mapping lines in row order, then the start line when given, then the save line.
void WriteMappingLines(const QList<TMappingRow> &rows, bool saved, std::optional<int> startRow);
void WriteTuneLine(const QString &key, const QString &value);
// False when the file could not be written; file and error then say which and why.
bool CloseTuneFile(QString *file = nullptr, QString *error = nullptr);

// Reading. A missing or unreadable file holds no line.
// Whether some line holds the key anywhere in it.
bool TuneKeyExists(TTuneFolder folder, const QString &sourceFile, const QString &key);
// The text after the first TAB of the last line holding both the key and a TAB; empty
// when there is none.
QString ReadTuneValue(TTuneFolder folder, const QString &sourceFile, const QString &key);
// The lines of a settings file, CR and LF taken off and nothing else (a value may be a
// TAB); none when it is missing or unreadable.
std::optional<QStringList> ReadTuneLines(const QString &settingsFile);

// Applies the mapping lines to every row of that caption (a later line wins), and the
// start row (when asked for) and the save flag, which keep their values when the file
// holds no such line. False when the file is missing or an index or the start row is
// not a whole number; the lines before that one stay applied.
bool ApplyMappingLines(TTuneFolder folder, const QString &sourceFile, QList<TMappingRow> &rows, bool &saved,
                       int *startRow = nullptr);

// The column mappings of the workbook import: one file per workbook in "XLSLOAD", lines
// of the key ("Соответствие поля!=>" and the field) and the column letters, and a backup
// beside it (".tmp") that brings the mapping of before back when the import is left.
// "@" (the workbook open in the office) has none: for it every routine does nothing and
// answers false or an empty text.
QString MappingKey(const QString &field);
// Starts the mapping file, which TuneFileClose writes whole; false for "@" or when the
// data folder cannot be found.
bool TuneFileOpenWrite(const QString &workbook);
void TuneFileWriteLine(const QString &key, const QString &value);
bool TuneFileClose();
// The value of the last line whose text before its first TAB is the key, compared
// exactly; empty when the file or the key is missing.
QString TuneFileRead(const QString &workbook, const QString &key);
// The mapping file onto the backup; a workbook without one gets an empty backup, so
// that a restore never brings an older mapping back.
bool TuneFileBackup(const QString &workbook);
// The backup onto the mapping file; false, and the mapping file as it was, without one.
bool TuneFileRestore(const QString &workbook);
bool TuneFileDropBackup(const QString &workbook);
