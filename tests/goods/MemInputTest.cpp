/*
 * Drives the modal list dialog through ShowListInput. That call returns only once the dialog is
 * closed, so each test first registers with OnNextModalDialog the steps to take inside it.
 * Accepted text comes back through the caller's string, and a cancelled dialog must leave that
 * string alone.
 */
#include "goods/MemInput.h"

#include "goods/WindowPlacement.h"
#include "tests/support/ModalDialog.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(MemInput, OkGivesTheEditedLinesAndCloseKeepsTheText)
{
    QString text = "Чай\nКофе";
    OnNextModalDialog([](QDialog *dialog) {
        auto *input = static_cast<TMemInput *>(dialog);
        EXPECT_EQ(dialog->windowTitle(), "Введите список для поиска");
        EXPECT_EQ(input->Memo->toPlainText(), "Чай\nКофе");
        // A break left at the end adds no empty entry.
        input->Memo->setPlainText("Чай\nКофе\nСахар\n");
        input->OKBtn->click();
    });
    ASSERT_TRUE(ShowListInput(nullptr, "Введите список для поиска", 10, 10, text));
    EXPECT_EQ(text, "Чай\nКофе\nСахар");

    OnNextModalDialog([](QDialog *dialog) {
        auto *input = static_cast<TMemInput *>(dialog);
        input->Memo->setPlainText("other");
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(ShowListInput(nullptr, "Список", 10, 10, text));
    EXPECT_EQ(text, "Чай\nКофе\nСахар");
}

TEST(MemInput, OpensFullyVisibleNearTheScreensBottomRightCorner)
{
    const QRect screen = ScreenAreaAt(QPoint(0, 0), false);
    QString text;
    QRect shown;
    OnNextModalDialog([&shown](QDialog *dialog) {
        // Taken while the dialog is still open, and with the window frame, since the title bar
        // must be on the screen too.
        shown = dialog->frameGeometry();
        dialog->reject();
    });
    // The dialog cannot fit five pixels from the corner, so it has to be shifted back until its
    // frame touches both edges.
    ShowListInput(nullptr, "Список", screen.right() - 5, screen.bottom() - 5, text);
    EXPECT_TRUE(screen.contains(shown)) << shown.x() << "," << shown.y();
    EXPECT_EQ(shown.right(), screen.right());
    EXPECT_EQ(shown.bottom(), screen.bottom());
}
