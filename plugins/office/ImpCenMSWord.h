// The dialog that adds word-processor templates from the folder of templates waiting
// to be added into the template folder.
#pragma once

#include "foundation/ModuleExports.h"

#include <QString>

// Each shows the add dialog with the host's captions or those of the list (one per
// line) for the later checks and edits; true once it has been closed. False while the
// dialog is not part of the module.
bool AddTemplatesWithHost(const TMassProc &host, const QString &templateFolder, const QString &waitingFolder);
bool AddTemplatesWithFields(const QString &fields, const QString &templateFolder, const QString &waitingFolder);
