// The Textsource module: its exports, each a thin guard over the units of its folder.
#include "foundation/ModuleExports.h"

#include "foundation/LibPluginWindow.h"
#include "plugins/import/ImpTXT.h"
#include "plugins/import/ImportExports.h"

#include <type_traits>

namespace {

// Both text imports share this body: each export hands it over as a callback, and what differs
// between them arrives in the call.
void RunTextImportDialog(const TImportDialogCall &call)
{
    // The dialog is given a pointer into the call, so it must not outlive it; as a local it ends
    // with this function.
    TImpTXT_ dialog(&call.Host, PluginOwnerWindow());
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
    // A literal has static storage, so the pointer stays valid after the return and must not be
    // freed.
    return "Textsource.dll - 18.03.2012";
}

ORNAVIK_EXPORT int32_t ImportTxtEx(const char *file, const TMassProc *host)
{
    return ImportExport(RunTextImportDialog, file, host);
}

ORNAVIK_EXPORT int32_t ImportTxtTuneEx(const char *file, const TMassProc *host, int32_t mode)
{
    return ImportTuneExport(RunTextImportDialog, file, host, mode);
}

ORNAVIK_EXPORT const char *GetSourceFromTxt(const char *settingsFile, const TMassProc *, char *sourceName,
                                            int32_t maxLength, uint8_t *exists)
{
    return GetSourceExport(TTuneFolder::Text, settingsFile, sourceName, maxLength, exists);
}

// A changed parameter or return type in an export stops the build here, instead of breaking a call
// made through a function pointer at run time.
static_assert(std::is_same_v<decltype(&SyncApp), TSyncAppProc>);
static_assert(std::is_same_v<decltype(&GetVersia), TPluginVersionProc>);
static_assert(std::is_same_v<decltype(&ImportTxtEx), TImportProc>);
static_assert(std::is_same_v<decltype(&ImportTxtTuneEx), TImportTuneProc>);
static_assert(std::is_same_v<decltype(&GetSourceFromTxt), TGetSourceProc>);
