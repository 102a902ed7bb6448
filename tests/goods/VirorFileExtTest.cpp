/*
 * Drives the modal dialog behind AskTemplateKind and checks its answer: the chosen kind, or an
 * empty text on cancel. The action is registered first, because AskTemplateKind returns only when
 * the dialog closes.
 */
#include "goods/VirorFileExt.h"

#include "tests/support/ModalDialog.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(VirorFileExt, AnswersTheChosenKindOrNothingWhenCancelled)
{
    struct Case
    {
        const char *name;
        std::function<void(TVirorFileExt *)> act;
        QString expected;
    };
    const Case cases[] = {
        { "word processor by default", [](TVirorFileExt *d) { QTest::keyClick(d, Qt::Key_Return); }, "MSWord" },
        { "spreadsheet",
          [](TVirorFileExt *d) {
              d->RB_MSExcel->click();
              d->OKBtn->click();
          },
          "MSExcel" },
        { "cancel button",
          [](TVirorFileExt *d) {
              d->RB_MSExcel->click();
              d->CancelBtn->click();
          },
          "" },
        { "Esc", [](TVirorFileExt *d) { QTest::keyClick(d, Qt::Key_Escape); }, "" },
    };
    for (const Case &c : cases) {
        OnNextModalDialog([&c](QDialog *dialog) {
            // The cast relies on this being the next modal dialog to open.
            auto *form = static_cast<TVirorFileExt *>(dialog);
            // Checked in every case, so a spreadsheet choice must not carry over to the next call.
            EXPECT_TRUE(form->RB_MSWord->isChecked()) << c.name;
            c.act(form);
        });
        EXPECT_EQ(AskTemplateKind(nullptr), c.expected) << c.name;
    }
}
