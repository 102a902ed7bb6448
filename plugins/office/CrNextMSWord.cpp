#include "plugins/office/CrNextMSWord.h"

// The editor itself comes with the template commands; until then the edit commands
// answer 0.
bool EditTemplateWithHost(const TMassProc &, const QString &)
{
    return false;
}

bool EditTemplateWithFields(const QString &, const QString &)
{
    return false;
}
