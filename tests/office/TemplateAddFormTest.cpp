/*
 * Checks that the form's list, title and buttons keep step with the waiting folder while templates
 * are deleted and added. The tests click the form's own widgets, with the message boxes scripted,
 * and read the state back from the widgets. The files are written before a form is made, because
 * its list is expected to be filled from the start.
 */
#include "plugins/office/TemplateAddForm.h"

#include "plugins/office/ImpCenMSExcel.h"
#include "plugins/office/ImpCenMSWord.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(TemplateAddForm, TheListCaptionAndButtonsFollowTheWaitingFolder)
{
    const QString waiting = TestHomePath("form/NEWCNN"), templates = TestHomePath("form/CNN");
    QDir(TestHomePath("form")).removeRecursively();
    QDir().mkpath(waiting);
    QDir().mkpath(templates);
    // Both kinds are tried while the folder is still empty, so everything that needs a chosen
    // template must be off.
    for (const TTemplateAddKind &kind : { WordTemplateKind(), SheetTemplateKind() }) {
        TTemplateAddForm empty(kind, templates, waiting, "SBOpen", nullptr);
        EXPECT_EQ(empty.windowTitle(), "Добавляем шаблон ценника - новых ценников нет!");
        for (QWidget *button : { static_cast<QWidget *>(empty.BitBAdd), static_cast<QWidget *>(empty.SBOpen),
                                 static_cast<QWidget *>(empty.SBDel) })
            EXPECT_FALSE(button->isEnabled());
        // This button brings a template in, so it has to work with an empty list.
        EXPECT_TRUE(empty.SBPapka->isEnabled());
        EXPECT_EQ(empty.SBPapka->toolTip(), "Найти на локальном диске и добавить");
        EXPECT_EQ(empty.SBDel->toolTip(), "Удалить шаблон");
        EXPECT_EQ(empty.SBOpen->toolTip(), "Открыть шаблон");
        EXPECT_EQ(empty.Label1->text(), "Выберите шаблон ценника, который необходимо добавить");
    }

    // The .doc is expected first although its name sorts later: the first extension's files lead
    // the list.
    for (const char *name : { "b.doc", "a.docx" }) {
        QFile file(waiting + '/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TTemplateAddForm form(WordTemplateKind(), templates, waiting, "SBWord", nullptr);
    ASSERT_EQ(form.CBNewCNN->count(), 2);
    EXPECT_EQ(form.CBNewCNN->item(0)->text(), "b.doc");
    EXPECT_EQ(form.windowTitle(), "Добавляем шаблон ценника - b.doc");
    EXPECT_TRUE(form.BitBAdd->isEnabled());
    EXPECT_TRUE(form.BitBAdd->isDefault());
    form.CBNewCNN->setCurrentRow(1);
    EXPECT_EQ(form.windowTitle(), "Добавляем шаблон ценника - a.docx");

    TScriptedMessageBoxes boxes;
    // Confirms both deletions below.
    boxes.DefaultAnswer = IdYes;
    // Row 1 is selected, so a.docx goes and the selection falls back to b.doc, the one name left.
    form.SBDel->click();
    EXPECT_EQ(form.CBNewCNN->count(), 1);
    EXPECT_EQ(form.windowTitle(), "Добавляем шаблон ценника - b.doc");
    // Deleting the last template must bring back the empty title and turn the add button off.
    form.SBDel->click();
    EXPECT_EQ(form.windowTitle(), "Добавляем шаблон ценника - новых ценников нет!");
    EXPECT_FALSE(form.BitBAdd->isEnabled());
}

TEST(TemplateAddForm, AnAddedTemplateHasLeftTheListBeforeTheCheckIsOffered)
{
    const QString waiting = TestHomePath("added/NEWCNN"), templates = TestHomePath("added/CNN");
    QDir(TestHomePath("added")).removeRecursively();
    QDir().mkpath(waiting);
    QDir().mkpath(templates);
    for (const char *name : { "a.xls", "b.xlsx" }) {
        QFile file(waiting + '/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TTemplateAddForm form(SheetTemplateKind(), templates, waiting, "SBExcel", nullptr);
    QStringList listedAtCheck;
    QString titleAtCheck;
    // The hook copies the list and the title at the moment it is called. Reading them after the
    // click could not show whether the form was updated before or after the check was offered.
    form.Flow().CheckHook = [&](const QString &) {
        for (int row = 0; row < form.CBNewCNN->count(); ++row)
            listedAtCheck.append(form.CBNewCNN->item(row)->text());
        titleAtCheck = form.windowTitle();
    };
    TScriptedMessageBoxes boxes;
    // Yes to the check question is what makes the hook run.
    boxes.DefaultAnswer = IdYes;
    form.BitBAdd->click();
    // The form starts on a.xls, so that is the template added and b.xlsx is what remains.
    EXPECT_EQ(listedAtCheck, QStringList { "b.xlsx" });
    EXPECT_EQ(titleAtCheck, "Добавляем шаблон ценника - b.xlsx");
}
