/*
 * Runs the one-line string editor through EditString and checks both the result code and the
 * string handed back. EditString does not return until its dialog ends, so each test registers a
 * callback first; the callback inspects the box, types into it and ends it by key or click. Return
 * gives 1, while Escape and the cancel button give 2. In both cases the caller's string takes what
 * the box held.
 */
#include "plugins/office/EditStr.h"

#include "tests/support/ModalDialog.h"
#include "tests/support/QStringPrinter.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(EditStr, OkGivesTheEditedLine)
{
    QString text = "Ценник";
    OnNextModalDialog([](QDialog *dialog) {
        auto *editor = static_cast<TdlgEditStr *>(dialog);
        EXPECT_EQ(dialog->windowTitle(), "Введите другое имя шаблона");
        EXPECT_EQ(dialog->size(), QSize(363, 135));
        EXPECT_EQ(editor->E1->text(), "Ценник");
        EXPECT_EQ(editor->E1->width(), 337);
        EXPECT_EQ(dialog->focusWidget(), editor->E1);
        EXPECT_EQ(editor->OKBtn->text(), "OK");
        EXPECT_EQ(editor->CancelBtn->text(), "Закрыть");
        editor->E1->setText("Ценник 2");
        QTest::keyClick(editor->E1, Qt::Key_Return); // OK is the default button
    });
    EXPECT_EQ(EditString(text, "Введите другое имя шаблона"), 1);
    EXPECT_EQ(text, "Ценник 2");
}

TEST(EditStr, EscapeAndCloseGiveTwoWithWhatTheBoxShowed)
{
    QString text = "Ценник";
    OnNextModalDialog([](QDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), ""); // an empty prompt: no caption
        static_cast<TdlgEditStr *>(dialog)->E1->setText("другое");
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(EditString(text, ""), 2);
    EXPECT_EQ(text, "другое");

    // A second run needs its own callback. The box starts from "другое" and is not edited, so the
    // same text comes back.
    OnNextModalDialog([](QDialog *dialog) { static_cast<TdlgEditStr *>(dialog)->CancelBtn->click(); });
    EXPECT_EQ(EditString(text, "Имя"), 2);
    EXPECT_EQ(text, "другое");

    // A fresh dialog shows the bank's caption before a prompt is set.
    EXPECT_EQ(TdlgEditStr().windowTitle(), "Редактор строки");
}
