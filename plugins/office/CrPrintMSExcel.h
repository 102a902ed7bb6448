// The output dialog of a spreadsheet print: the word processor's twin, whose first
// choice opens the workbook in the spreadsheet. It keeps the same two settings.
#pragma once

#include "plugins/office/CrPrintMSWord.h"

class TCrPrintMSExcel_ : public TCrPrintMSWord_
{
    Q_OBJECT

public:
    explicit TCrPrintMSExcel_(QWidget *owner = nullptr);
};

// Shows the dialog modally: OutputOpen, OutputPrint or OutputNone.
int AskExcelOutputChoice();
