/*
 * Checks that the spreadsheet variant of the output dialog works on the stored choice and pause: a
 * dialog built directly must show the values written beforehand, then a modal run clicks the first
 * button and the stored choice must go from 1 to 0.
 */
#include "plugins/office/CrPrintMSExcel.h"

#include "foundation/LibTextiStrok.h"
#include "foundation/OvOldTune.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QStringPrinter.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// The word processor's dialog with the spreadsheet as its first choice, on the same
// two settings.
TEST(CrPrintMSExcel, TheTwinOpensInTheSpreadsheetAndKeepsTheWordProcessorsSettings)
{
    WriteSettingInt(TxtPrinterOutput(), 1);
    WriteSettingInt(TxtPrintDialogPause(), 4);
    {
        TCrPrintMSExcel_ dialog;
        EXPECT_EQ(dialog.RadioButton1->text().remove(u'&'), "Вывести в MS Excel");
        EXPECT_TRUE(dialog.RadioButton2->isChecked());
        EXPECT_EQ(dialog.Label1->text(), TxtPause() + " 4 " + TxtSecondsAbbrev());
    }
    // The handler has to be in place before AskExcelOutputChoice, which does not return until the
    // dialog is closed.
    OnNextModalDialog([](QDialog *dialog) {
        auto *excel = qobject_cast<TCrPrintMSExcel_ *>(dialog);
        ASSERT_NE(excel, nullptr);
        excel->RadioButton1->click();
        excel->OKBtn->click();
    });
    EXPECT_EQ(AskExcelOutputChoice(), OutputOpen);
    EXPECT_EQ(ReadSettingInt(TxtPrinterOutput()), 0);
}

} // namespace
