// The string commands of the Calcform module: number formats, formulas and the
// EAN-13 encoder, reached through its export InputOutputStr.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// Runs the command named (in any letter case) by command with the value string
// params. A known command that gives a result points *result at its text, which
// stays valid until the next command; an unknown name returns 0 and leaves *result
// as the caller set it.
int32_t CalcformInputOutput(const char *command, const char *params, const char **result);

// A list file ("formati.txt", "formuli.txt") as text, every line ended by CR LF;
// none when the file is missing or cannot be read.
std::optional<QString> ReadListFile(const QString &path);
