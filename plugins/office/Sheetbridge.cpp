// The Sheetbridge module: its exports, each a thin guard over the units of its folder.
#include "foundation/ModuleExports.h"

#include "foundation/LibPluginWindow.h"
#include "plugins/office/ProcsMSExcel.h"

#include <type_traits>

ORNAVIK_EXPORT void SyncApp(intptr_t hostWindow)
{
    SyncPluginWindow(hostWindow);
}

ORNAVIK_EXPORT const char *GetVersia(void)
{
    return "Sheetbridge.dll - 18.03.2012";
}

ORNAVIK_EXPORT int32_t InputOutputStr(const char *command, const char *params, const char **result)
{
    try {
        return MSExcelInputOutput(command, params, result);
    } catch (...) {
        // The host sees a failed command; the module stays usable.
        return 0;
    }
}

static_assert(std::is_same_v<decltype(&SyncApp), TSyncAppProc>);
static_assert(std::is_same_v<decltype(&GetVersia), TPluginVersionProc>);
static_assert(std::is_same_v<decltype(&InputOutputStr), TInputOutputStrProc>);
