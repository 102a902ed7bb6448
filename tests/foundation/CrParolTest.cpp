/*
 * Tests the password dialogs, first their captions and hidden entries, then setting and clearing
 * the table password through them. The functions under test block while their dialog is open, so
 * each answer is queued with AnswerNextDialog just before the call. The steps share the stored
 * password and the list of shown boxes, so their order matters.
 */
#include "foundation/CrParol.h"

#include "foundation/LibPasswords.h"
#include "tests/support/ScriptedMessageBoxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Answers the next password dialog: fills its entries and presses OK, or Escape when
// no entries are given.
void AnswerNextDialog(const QStringList &entries)
{
    // A zero timer waits for the dialog's event loop to start. The entries are captured by value
    // because the callback runs after this function has returned.
    QTimer::singleShot(0, [entries] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        if (entries.isEmpty()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        const QList<QLineEdit *> edits = dialog->findChildren<QLineEdit *>();
        // Two entries are expected when setting a password and one when clearing it, so an answer
        // meant for the other dialog fails here.
        ASSERT_EQ(edits.size(), entries.size());
        for (int i = 0; i < edits.size(); ++i)
            edits[i]->setText(entries[i]);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
}

} // namespace

TEST(CrParol, DialogsAskWithHiddenEntries)
{
    TCrParol1_ newPassword;
    EXPECT_EQ(newPassword.windowTitle(), "Ввод нового пароля");
    EXPECT_EQ(newPassword.ENewPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(newPassword.ERepPassword->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(newPassword.BtnOk->isDefault());
    EXPECT_EQ(newPassword.BtnClose->text(), "Закрыть");

    TCrParol0_ current;
    EXPECT_EQ(current.windowTitle(), "Введите пароль");
    EXPECT_EQ(current.ERepPassword->echoMode(), QLineEdit::Password);
}

TEST(CrParol, SettingAndClearingThroughTheDialogs)
{
    UsePasswordDialogs();
    TScriptedMessageBoxes boxes;

    // The entries differ just in the case of one letter, which is enough for the mismatch message.
    AnswerNextDialog({ "Секрет", "секрет" });
    EXPECT_FALSE(SetTablePassword());
    ASSERT_EQ(boxes.Shown.size(), 1);
    EXPECT_EQ(boxes.Shown[0].Text, "Не совпадают пароли!");
    EXPECT_FALSE(HasTablePassword());

    // Two equal but empty entries store no password and show no message.
    AnswerNextDialog({ "", "" });
    EXPECT_FALSE(SetTablePassword());
    EXPECT_FALSE(HasTablePassword());

    AnswerNextDialog({});
    EXPECT_FALSE(SetTablePassword());

    AnswerNextDialog({ "Секрет", "Секрет" });
    EXPECT_TRUE(SetTablePassword());
    EXPECT_TRUE(HasTablePassword());

    AnswerNextDialog({ "секрет" });
    EXPECT_FALSE(ClearTablePassword());
    EXPECT_TRUE(HasTablePassword());
    AnswerNextDialog({ "Секрет" });
    EXPECT_TRUE(ClearTablePassword());
    EXPECT_FALSE(HasTablePassword());
    // Still the one box from the mismatch: the empty entries, the Escape and the wrong password
    // were all refused silently.
    EXPECT_EQ(boxes.Shown.size(), 1);
}
