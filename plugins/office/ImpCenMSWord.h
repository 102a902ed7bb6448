// The dialog that adds word-processor templates from the folder of templates waiting
// to be added into the template folder.
#pragma once

#include "plugins/office/TemplateAddForm.h"

#include "foundation/ModuleExports.h"

#include <QString>

#include <optional>

// The add dialog over the word processor's templates. The check and the editor get the
// host's captions (when it has a host) or those of the list.
class TImpCenMSWord_ : public TTemplateAddForm
{
    Q_OBJECT

public:
    TImpCenMSWord_(std::optional<TMassProc> host, const QString &fields, const QString &templateFolder,
                   const QString &waitingFolder, QWidget *owner);
};

// What the add dialog of the word processor's templates lists and adds.
TTemplateAddKind WordTemplateKind();

// Each shows the add dialog with the host's captions or those of the list (one per
// line) for the later checks and edits; true once it has been closed, false without the
// template folder or the waiting one.
bool AddTemplatesWithHost(const TMassProc &host, const QString &templateFolder, const QString &waitingFolder);
bool AddTemplatesWithFields(const QString &fields, const QString &templateFolder, const QString &waitingFolder);
