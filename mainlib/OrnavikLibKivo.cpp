// The OrnavikLibKivo module: its exports, each a thin guard over the units of its folder.
#include "foundation/ModuleExports.h"
