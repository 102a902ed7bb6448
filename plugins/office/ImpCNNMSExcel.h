// The check of a workbook template's field markers against the column captions of the
// goods table.
#pragma once

#include "plugins/office/TemplateCheckForm.h"

#include "foundation/ModuleExports.h"

#include <QString>

// The check dialog over the spreadsheet's templates.
class TImpCNNMSExcel_ : public TTemplateCheckForm
{
    Q_OBJECT

public:
    TImpCNNMSExcel_(const QString &templateFile, const QStringList &captions, QWidget *owner);
};

// Checks the markers of the template's label "cell_0" against the host's captions (when
// given), or those of the list (one per line) when it has any, and shows the check
// dialog when markers match none; true once done, false when the spreadsheet cannot be
// run.
bool CheckTemplate(const QString &templateFile, const TMassProc *host, const QString &fields);
// The check with the captions given, its boxes and dialog owned by owner.
bool CheckSheetTemplate(const QStringList &captions, const QString &templateFile, QWidget *owner);
