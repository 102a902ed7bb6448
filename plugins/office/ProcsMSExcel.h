// The string commands of the Sheetbridge module, reached through its export
// InputOutputStr: printing price tags into workbook templates, editing, checking,
// adding and listing templates, importing goods rows from workbooks.
#pragma once

#include <cstdint>

// Runs the command named (in any letter case) by command with the value string params;
// an unknown name returns 0 and leaves *result as the caller set it.
int32_t MSExcelInputOutput(const char *command, const char *params, const char **result);
