// The host callback record: the procedures through which another module (the import
// plug-ins, the workbook import) reads the goods table's column captions and writes
// rows into it one value at a time, without knowing anything of the database.
#pragma once

#include "foundation/ModuleExports.h"

#include <cstdint>

class TOvImport;

// Fills the record once: the host procedures, EndLoad empty, the reserved words 0 and
// the window handle.
void InitMassProc(intptr_t window);
// With the application window's handle.
void InitMassProcForApp();
// The record as filled; every receiver copies it.
const TMassProc &HostMassProc();

// The import component whose goods data set the procedures work on (the main
// window's); none leaves every procedure without effect.
void SetMassProcImport(TOvImport *import);
TOvImport *MassProcImport();

// The host procedures. None throws or reports anything: a failure loses what the call
// was to do.
//
// The caption of column *index (from 1; the FIELD columns and NAME in column order)
// into name, or an empty text past the last; *index advances by one.
void MassGetFieldName(int32_t *index, char *name, int32_t size);
// Past the last row a new empty row is added and posted, else the next row is current.
void MassNextRow();
// The value into the column of that caption in the current row, or into a new row past
// the last; "$" and "количество_ценников" set the tag count, which must be a whole number.
void MassSetFieldValue(const char *caption, const char *value);
// Deletes the rows of the folder chosen in the folders tree, inside the open load.
void MassClearFolder();
// The last row, standing past it, so the next value goes into a new row.
void MassGoToLast();
// Opens a level of unsaved changes that the user saves or undoes. When none can be
// opened (the level cap, and the earlier changes were not saved) the load does not
// start: the calls after it change nothing until the load ends with MassRecalcFormulas.
void MassBeginLoad();
void MassReserved();
// The formulas of every row, once the main window has its formulas component.
void MassRecalcFormulas();
