/*
 * Keeps two switch keys in one object, which LibConstants creates on its first call and never
 * deletes.
 */
#include "mainwin/Constants.h"

#include "foundation/LibTextiStrok.h"

TLibConstants::TLibConstants()
    : FTableDialogsKey(TxtDisableTableEditDialogs())
    , FMarkDialogsKey(TxtDisableMarkDialogs())
{
    setObjectName(QStringLiteral("LibConstants"));
}

TLibConstants &LibConstants()
{
    static TLibConstants *constants = new TLibConstants;
    return *constants;
}
