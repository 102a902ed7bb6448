/*
 * Checks the message boxes at two levels. The first test replaces the real boxes with scripted
 * ones and compares the request: caption, text and flags. The other tests let a real QMessageBox
 * open and operate it from a zero-delay timer shot, which must be queued before the blocking call
 * because it runs in the box's own event loop. Together they tie the flags to what the user sees
 * and to the Id that comes back.
 */
#include "foundation/LibMessageBox.h"
#include "tests/support/ScriptedMessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

TEST(LibMessageBox, NamedBoxesCarryTheirTextsButtonsAndIcons)
{
    struct Case
    {
        const char *name;
        std::function<int()> show;
        const char *caption;
        const char *text;
        int flags;
    } cases[] = {
        { "replace with name", [] { return AskReplaceFile(nullptr, "Tag.doc", MbYesNo); }, "Подтвердите замену файла",
          "Папка уже сожержит этот файл! (Tag.doc)", MbYesNo },
        { "replace without name", [] { return AskReplaceFile(nullptr, "", MbOk); }, "Подтвердите замену файла",
          "Папка уже сожержит этот файл!", MbOk },
        { "file not in folder", [] { return ShowFileNotInFolder(nullptr, "a.txt", MbOk); }, "Внимание!",
          "Файла в этом каталоге нет\n(a.txt)", MbOk },
        { "save changes", [] { return AskSaveChanges(nullptr); }, "Внимание!", "Сохранить изменения?",
          MbYesNoCancel | MbIconQuestion },
        { "save before command", [] { return AskSaveBeforeCommand(nullptr); }, "Внимание!",
          "Для выполнения команды необходимо сохраненить все предудущие изменения! Сохранить изменения?",
          MbYesNo | MbIconQuestion },
        { "named object, empty name", [] { return AskDeleteNamedObject(nullptr, ""); }, "Внимание!",
          "Удалить выбранный объект? ()", MbYesNo },
        { "field not deletable", [] { return ShowFieldNotDeletable(nullptr); }, "Внимание!", "Это поле удалять нельзя!",
          MbOk | MbIconError },
        { "too many tags", [] { return ShowTooManyPriceTags(nullptr); }, "Внимание!",
          "Слишком много ценников для одной печати!", MbOk | MbIconWarning },
        { "refused value", [] { return ShowFieldValueRefused(nullptr, "Цена"); }, "Внимание!",
          "Недопустимое значение поля \"Цена\"", MbOk | MbIconWarning },
        { "database busy", [] { return ShowDatabaseBusy(nullptr); }, "Внимание!",
          "База данных занята другой программой, повторите попытку позже!", MbOk | MbIconWarning },
        { "already running", [] { return ShowProgramAlreadyRunning(nullptr); }, "Внимание!",
          "Программа уже запущена!", MbOk },
        { "delete waiting template", [] { return AskDeleteWaitingTemplate(nullptr, "a b.doc"); }, "Внимание!",
          "Подтвердите удаление шаблона ценника \"a b.doc\"", MbYesNo | MbIconQuestion | MbDefButton2 },
        { "no template to add", [] { return ShowNoTemplateToAddChosen(nullptr); },
          "Внимание! Не выбран шаблон ценника!", "Выберите необходимый шаблон ценника.", MbOk },
        { "template open failed", [] { return ShowTemplateOpenFailed(nullptr, "/t/a.doc"); }, "Внимание!",
          "Не удалось открыть шаблон ценника: /t/a.doc", MbOk | MbIconError },
    };
    for (const Case &c : cases) {
        // The script lives for one pass, so Shown starts empty and its entry 0 belongs to this
        // case.
        TScriptedMessageBoxes boxes;
        // IdNo is used even for boxes with just an OK button. A real box of that kind would not
        // give it, so getting it back shows that the function passes the answer on unchanged.
        boxes.DefaultAnswer = IdNo;
        EXPECT_EQ(c.show(), IdNo) << c.name;
        ASSERT_EQ(boxes.Shown.size(), 1) << c.name;
        EXPECT_EQ(boxes.Shown[0].Caption, QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(boxes.Shown[0].Text, QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(boxes.Shown[0].Flags, c.flags) << c.name;
    }
}

TEST(LibMessageBox, QtBoxAnswersCancelOnEscapeWhenItHasCancel)
{
    // Escape needs a button to map to. This box has Yes, No and Cancel, so the key must come back
    // as IdCancel and not as IdNo.
    QTimer::singleShot(0, [] {
        QWidget *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(AskSaveChanges(nullptr), IdCancel);
}

TEST(LibMessageBox, QtBoxDefaultsToTheFirstButton)
{
    // Return presses the default button. No MbDefButton flag is expected in this request, so the
    // default is the first button, Yes.
    QTimer::singleShot(0, [] {
        QWidget *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(AskConfirmDelete(nullptr), IdYes);
}

TEST(LibMessageBox, QtBoxDefaultsToTheSecondButtonWhenAsked)
{
    // MbDefButton2 counts along Yes, No, Cancel, so it lands on No with two buttons and with
    // three. A box with OK alone has no second button, and OK stays the default.
    for (const auto &[flags, answer] : { std::pair { MbYesNo | MbDefButton2, IdNo },
                                         std::pair { MbYesNoCancel | MbDefButton2, IdNo },
                                         std::pair { MbOk | MbDefButton2, IdOk } }) {
        QTimer::singleShot(0, [] {
            QWidget *box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(ShowMessageBox(nullptr, "?", "Внимание!", flags), answer) << flags;
    }
}

TEST(LibMessageBox, QtBoxShowsTheCaptionTextButtonsAndIcon)
{
    // The fields icon and buttons are what the flags should turn into, press is the button to
    // click, and answer is the Id expected for it.
    struct Case
    {
        const char *name;
        std::function<int()> show;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton press;
        int answer;
    } cases[] = {
        { "no file chosen", [] { return ShowNoFileChosen(nullptr); }, QMessageBox::Warning, QMessageBox::Ok,
          QMessageBox::Ok, IdOk },
        { "save changes", [] { return AskSaveChanges(nullptr); }, QMessageBox::Question,
          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No, IdNo },
        { "clear table", [] { return AskClearTable(nullptr); }, QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No,
          QMessageBox::Yes, IdYes },
        { "template rename error", [] { return ShowTemplateRenameError(nullptr); }, QMessageBox::Critical,
          QMessageBox::Ok, QMessageBox::Ok, IdOk },
    };
    for (const Case &c : cases) {
        // The box can be inspected just while c.show() is running, so the lambda copies what it
        // displays into these locals and the checks follow after the return. Capturing them by
        // reference works because the shot fires inside c.show(), within this pass of the loop.
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QTimer::singleShot(0, [&] {
            // The cast gives null for any other kind of widget, so the next check covers both "no
            // box" and "not a QMessageBox".
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            // The click must come last: it closes the box and lets c.show() return.
            box->button(c.press)->click();
        });
        EXPECT_EQ(c.show(), c.answer) << c.name;
        EXPECT_EQ(caption, "Внимание!") << c.name;
        // A text that is not empty also shows that the lambda did read the box. That matters for
        // the "clear table" case, whose expected NoIcon equals the starting value of icon.
        EXPECT_FALSE(text.isEmpty()) << c.name;
        EXPECT_EQ(icon, c.icon) << c.name;
        EXPECT_EQ(buttons, c.buttons) << c.name;
    }
}
