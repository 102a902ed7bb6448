// The main library's string commands: the dispatcher behind its InputOutputStr, which
// routes each command to the plug-in that owns it with the pre- and after-steps some
// commands need, and answers four commands itself; the version query; and the import
// calls it forwards to the import plug-ins.
#pragma once

#include "foundation/ModuleExports.h"

#include <QByteArray>

#include <optional>

// Routes one command; 0, result untouched, for a name in no list. Never throws.
int DispatchCommand(const char *command, const char *params, const char **result);

// Set by "DisabledFirm", sent as "enf" with every price-tag print.
bool HideFirmFlag();

// "OrnavikLibKivo.dll - 18.03.2012"; with details, then each plug-in's version text
// after a line feed (all five loaded for it and unloaded after).
QByteArray LibraryVersionText(bool details);

// The import calls of Textsource (database false) and Tabsource, with a copy of the
// host record. The answer is the plug-in's: 0, or kExportFailed for an error raised
// inside it; 0 when the plug-in cannot be asked.
int32_t ForwardImport(bool database, const char *file, const TMassProc *host);
int32_t ForwardImportTune(bool database, const char *file, const TMassProc *host, int32_t mode);
// The plug-in's text; empty, the outputs untouched, when it cannot be asked; nothing
// when the plug-in answers an error raised inside it.
std::optional<QByteArray> ForwardGetSource(bool database, const char *settingsFile, const TMassProc *host,
                                           char *sourceName, int32_t maxLength, uint8_t *exists);
