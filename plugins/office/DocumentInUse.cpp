/*
 * Lets the lock clean-up decide: when it succeeds nothing is shown, otherwise tellInUse speaks
 * before false is returned.
 */
#include "plugins/office/DocumentInUse.h"

#include "foundation/LibPathsFiles.h"
#include "platform/office/OfficeProfile.h"

bool DocumentIsFree(const QString &path, int (*tellInUse)(QWidget *, const QString &), QWidget *owner)
{
    if (RemoveStaleDocumentLock(path, OfficeProfilesFolder()))
        return true;
    tellInUse(owner, path);
    return false;
}
