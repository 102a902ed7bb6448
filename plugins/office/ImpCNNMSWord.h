// The check of a word-processor template's field markers against the column captions
// of the goods table.
#pragma once

#include "foundation/ModuleExports.h"

#include <QString>

// Each checks the template's markers against the host's captions or those of the list
// (one per line) and shows the check dialog when markers match none; true once done.
// False while the check is not part of the module.
bool CheckTemplateWithHost(const TMassProc &host, const QString &templateFile);
bool CheckTemplateWithFields(const QString &fields, const QString &templateFile);
