// The dialog that adds workbook templates from the folder of new templates into the
// template folder.
#pragma once

#include "plugins/office/TemplateAddForm.h"

#include "foundation/ModuleExports.h"

#include <QString>

#include <optional>

// The add dialog over the spreadsheet's templates. The check and the editor get the
// host's captions (when it has a host) or those of the list.
class TImpCenMSExcel_ : public TTemplateAddForm
{
    Q_OBJECT

public:
    TImpCenMSExcel_(std::optional<TMassProc> host, const QString &fields, const QString &templateFolder,
                    const QString &waitingFolder, QWidget *owner);
};

// What the add dialog of the spreadsheet's templates lists and adds.
TTemplateAddKind SheetTemplateKind();

// Shows the add dialog with the host's captions (when given) or those of the list (one
// per line) for the later checks and edits; true once it has been closed, false without
// the template folder or the waiting one.
bool AddTemplates(const QString &templateFolder, const QString &waitingFolder, const TMassProc *host,
                  const QString &fields);
