#include "plugins/office/ImpCenMSWord.h"

// The dialog comes with the template commands; until then the import commands answer 0.
bool AddTemplatesWithHost(const TMassProc &, const QString &, const QString &)
{
    return false;
}

bool AddTemplatesWithFields(const QString &, const QString &, const QString &)
{
    return false;
}
