// The bodies of the import plug-ins' exports: the import with its dialog, the import
// driven by the saved settings, and the entry of the list of remembered sources.
// Tabsource and Textsource differ only in the dialog they open and the folder of
// their settings. None lets an exception out: an error raised inside answers
// kExportFailed (or nullptr for the source entry).
#pragma once

#include "foundation/ModuleExports.h"
#include "plugins/import/LibTuneFileImport.h"

#include <QString>

#include <functional>

// One opening of an import dialog.
struct TImportDialogCall
{
    TMassProc Host {};
    QString File;
    // The saved file that File replaced, when a settings-driven call found it missing.
    QString PreviousFile;
    bool Tuned = false;
    // Of a settings-driven call: 1 silent, 0 with the dialog.
    int Mode = 0;
};

using TImportDialog = std::function<void(const TImportDialogCall &call)>;

// A missing file is told and opens nothing.
int32_t ImportExport(const TImportDialog &dialog, const char *file, const TMassProc *host);
// A missing file is offered to be looked for; the file chosen instead is imported with
// its own settings and the source name saved for the missing one.
int32_t ImportTuneExport(const TImportDialog &dialog, const char *file, const TMassProc *host, int32_t mode);
// The source file saved in the settings file of that name (in the plug-in's folder),
// "???" when it names none; sourceName gets the saved source name (or "???") in at
// most maxLength characters and maxLength bytes, never cut inside a character.
// The answer stays valid until the next call.
const char *GetSourceExport(TTuneFolder folder, const char *settingsFile, char *sourceName, int32_t maxLength,
                            uint8_t *exists);
