#include "plugins/office/ImpCNNMSWord.h"

// The check comes with the template commands; until then the check commands answer 0.
bool CheckTemplateWithHost(const TMassProc &, const QString &)
{
    return false;
}

bool CheckTemplateWithFields(const QString &, const QString &)
{
    return false;
}
