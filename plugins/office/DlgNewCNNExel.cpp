#include "plugins/office/DlgNewCNNExel.h"

// The editor itself comes with the template editors; until then it is not shown.
bool EditTemplate(const QString &, const QString &)
{
    return false;
}
