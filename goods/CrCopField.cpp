/*
 * Gives the field-pair dialog its copy wording and passes the chosen source and target to the
 * table's CopyValues, returning that call's result.
 */
#include "goods/CrCopField.h"

#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "goods/TTabs.h"

#include <QLabel>

TCopField_::TCopField_(TMyTab *table, QWidget *owner)
    : TFieldPairDialog(table, owner)
{
    setObjectName("CopField_");
    setWindowTitle(TxtCopyFieldValues());
    SetControlCaption(LabelTo, TxtCopiedIntoField());
}

bool TCopField_::RunOperation(const QString &source, const QString &target)
{
    return FTable->CopyValues(source, target);
}
