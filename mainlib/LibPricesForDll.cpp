/*
 * Checks the folder and the file before any dialog opens, so bad input ends in a plain false.
 */
#include "mainlib/LibPricesForDll.h"

#include "mainlib/CREXPDForDll.h"

#include <QFileInfo>

bool PrintPriceList(const QString &folder, const QString &fileName)
{
    const QString place = PriceListFolder(folder);
    if (place.isEmpty() || !QFileInfo(place).isDir() || fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    return ShowPriceListDialog(folder, fileName);
}
