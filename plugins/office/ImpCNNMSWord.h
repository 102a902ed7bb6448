// The check of a word-processor template's field markers against the column captions
// of the goods table.
#pragma once

#include "plugins/office/TemplateCheckForm.h"

#include "foundation/ModuleExports.h"

#include <QString>

// The check dialog over the word processor's templates.
class TImpCNNMSWord_ : public TTemplateCheckForm
{
    Q_OBJECT

public:
    TImpCNNMSWord_(const QString &templateFile, const QStringList &captions, QWidget *owner);
};

// Each checks the template's markers against the host's captions or those of the list
// (one per line) and shows the check dialog when markers match none; true once done,
// false when the word processor cannot be run.
bool CheckTemplateWithHost(const TMassProc &host, const QString &templateFile);
bool CheckTemplateWithFields(const QString &fields, const QString &templateFile);
// The check with the captions given, its boxes and dialog owned by owner.
bool CheckWordTemplate(const QStringList &captions, const QString &templateFile, QWidget *owner);
