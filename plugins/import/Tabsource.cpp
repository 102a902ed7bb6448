// The Tabsource module: its exports, each a thin guard over the units of its folder.
#include "foundation/ModuleExports.h"

#include "foundation/LibPluginWindow.h"
#include "plugins/import/ImpDB.h"
#include "plugins/import/ImportExports.h"

#include <type_traits>

namespace {

// Passes the host's calls on to shared export helpers and supplies what is particular to the
// database import: its dialog and its settings folder. Both import entries hand the same runner to
// their helper; the runner builds the dialog with the host record and the plug-in's owner window,
// sets the source, and only then runs it.
void RunDatabaseImportDialog(const TImportDialogCall &call)
{
    TImpDB_ dialog(&call.Host, PluginOwnerWindow());
    dialog.SetSource(call.File, call.PreviousFile, call.Tuned, call.Mode);
    dialog.Run();
}

} // namespace

ORNAVIK_EXPORT void SyncApp(intptr_t hostWindow)
{
    SyncPluginWindow(hostWindow);
}

ORNAVIK_EXPORT const char *GetVersia(void)
{
    // A string literal lives as long as the module is loaded, so the caller must not free it.
    return "Tabsource.dll - 01.04.2012";
}

ORNAVIK_EXPORT int32_t ImportDBEx(const char *file, const TMassProc *host)
{
    return ImportExport(RunDatabaseImportDialog, file, host);
}

ORNAVIK_EXPORT int32_t ImportDBTuneEx(const char *file, const TMassProc *host, int32_t mode)
{
    return ImportTuneExport(RunDatabaseImportDialog, file, host, mode);
}

ORNAVIK_EXPORT const char *GetSourceFromDB(const char *settingsFile, const TMassProc *, char *sourceName,
                                           int32_t maxLength, uint8_t *exists)
{
    return GetSourceExport(TTuneFolder::Database, settingsFile, sourceName, maxLength, exists);
}

// The build stops here when an export's signature no longer matches the function type declared for
// it.
static_assert(std::is_same_v<decltype(&SyncApp), TSyncAppProc>);
static_assert(std::is_same_v<decltype(&GetVersia), TPluginVersionProc>);
static_assert(std::is_same_v<decltype(&ImportDBEx), TImportProc>);
static_assert(std::is_same_v<decltype(&ImportDBTuneEx), TImportTuneProc>);
static_assert(std::is_same_v<decltype(&GetSourceFromDB), TGetSourceProc>);
