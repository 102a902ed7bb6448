// The word-processor template editor: a tool window over a visible word processor in
// which the user makes or changes a price-tag template.
#pragma once

#include "foundation/ModuleExports.h"

#include <QString>

// Each shows the editor on the template (a new one is made when the file does not
// exist), with the host's column captions or those of the list (one per line), and
// answers true once it has been closed. False while the editor is not part of the
// module.
bool EditTemplateWithHost(const TMassProc &host, const QString &templateFile);
bool EditTemplateWithFields(const QString &fields, const QString &templateFile);
