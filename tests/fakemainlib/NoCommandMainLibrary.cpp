// A main library of another version: no "InputOutputStr", no import or field-list
// exports.
#include "foundation/ModuleExports.h"

ORNAVIK_EXPORT void SyncApp(intptr_t)
{
}

ORNAVIK_EXPORT const char *GetVersia(int32_t)
{
    return "library without commands";
}
