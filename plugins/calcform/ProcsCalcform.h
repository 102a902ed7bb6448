// The string commands of the Calcform module: number formats, formulas and the
// EAN-13 encoder, reached through its export InputOutputStr; and the two list files
// the format and formula editors keep.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

struct TDBGridRecord;

// Runs the command named (in any letter case) by command with the value string
// params. A known command that gives a result points *result at its text, which
// stays valid until the next command; an unknown name returns 0 and leaves *result
// as the caller set it.
int32_t CalcformInputOutput(const char *command, const char *params, const char **result);

// The lines of a text, each ended by CR LF: the form of a list file and of the
// lists the commands answer.
QString ListText(QStringView text);
// The same with LF alone, as an editor's memo holds it.
QString MemoText(QStringView text);

// A list file ("formati.txt", "formuli.txt") as text, every line ended by CR LF;
// none when the file is missing or cannot be read.
std::optional<QString> ReadListFile(const QString &path);
// Replaces the list file by the lines of text in Windows-1251 with CR LF, whole or
// not at all. Returns the text as written (a character the code page lacks reads
// as "?"), none when the file could not be written.
std::optional<QString> WriteListFile(const QString &path, QStringView text);

// How a list dialog ended: closed without OK, OK with the list saved, or OK with a
// file that could not be written (the user has been told).
enum class TListSave { Closed, Saved, Failed };
struct TListOutcome
{
    TListSave Save = TListSave::Closed;
    QString Text; // as written, when saved
};
// After a list dialog: on OK writes the memo's text to the list file.
TListOutcome SaveListOnOk(bool accepted, const QString &path, const QString &memoText);

// The captions that the editors offer: those of the grid's columns in their order,
// the mark column (field NAME in any letter case) left out; none without a grid.
QStringList GridColumnList(const TDBGridRecord *grid);

// "<caption> := body;", the statement an editor adds to its list.
QString ListStatement(const QString &caption, const QString &body);
// The memo's text with the statement added as a line of its own and two empty lines
// after it.
QString AppendStatementLine(const QString &memoText, const QString &statement);
