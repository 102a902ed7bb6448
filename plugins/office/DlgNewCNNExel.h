// The spreadsheet template editor: a tool window over a visible spreadsheet in which the
// user makes or changes a price-tag template.
#pragma once

#include <QString>

// Shows the editor on the template (a new one is made when the file does not exist),
// with the captions of the list (one per line), and answers true once it has been
// closed. False while the editor is not part of the module.
bool EditTemplate(const QString &fields, const QString &templateFile);
