/*
 * Reuses the word processor's output dialog with a spreadsheet caption on the first choice;
 * countdown, storing and answer are all inherited.
 */
#include "plugins/office/CrPrintMSExcel.h"

#include "foundation/LibPluginWindow.h"
#include "foundation/LibTextiStrok.h"

TCrPrintMSExcel_::TCrPrintMSExcel_(QWidget *owner)
    : TCrPrintMSWord_(owner, TxtOutputToExcel())
{
    setObjectName("CrPrintMSExcel_");
}

int AskExcelOutputChoice()
{
    TCrPrintMSExcel_ dialog(PluginOwnerWindow());
    dialog.exec();
    return dialog.Choice();
}
