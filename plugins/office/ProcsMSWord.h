// The string commands of the Docbridge module, reached through its export
// InputOutputStr: printing price tags into word-processor templates, editing,
// checking and adding templates, listing them and reading their field markers.
#pragma once

#include <cstdint>

// Runs the command named (in any letter case) by command with the value string params;
// an unknown name returns 0 and leaves *result as the caller set it.
int32_t MSWordInputOutput(const char *command, const char *params, const char **result);
