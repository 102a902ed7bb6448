/*
 * Answers a plug-in's modal windows from a 10 ms timer and gives each test a fresh folder and an
 * environment without a display. A tick looks at the active modal widget: a message box is
 * recorded and its button click queued, while a dialog is queued for the action registered under
 * its object name. Because both answers run after the tick, the timer goes on polling while an
 * action sits in a nested window. WhenReady builds such actions, and the fixture's SetUp and
 * TearDown enclose the whole.
 */
#include "tests/office/OfficePluginDriver.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "platform/PathTools.h"
#include "tests/support/OfficeProcesses.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TestHome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

QString RecordingHostAddress()
{
    // The pointer is written as a decimal number, so it means something only within this process.
    return QString::number(reinterpret_cast<intptr_t>(&TRecordingHost::Full));
}

TModalScript::TModalScript()
{
    FPoll.setInterval(10);
    QObject::connect(&FPoll, &QTimer::timeout, [this] { Poll(); });
    FPoll.start();
}

QStringList TModalScript::BoxTexts() const
{
    QStringList texts;
    for (const TShownBox &box : Boxes)
        texts.append(box.Caption + ": " + box.Text);
    return texts;
}

void TModalScript::Poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || FSeen.contains(modal))
        return;
    // Pointers to destroyed windows have turned null, so a new window at an old address still
    // counts as unseen; this drops the dead entries.
    FSeen.removeAll(nullptr);
    FSeen.append(modal);
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        Answer(box);
        return;
    }
    auto *dialog = qobject_cast<QDialog *>(modal);
    if (!dialog)
        return;
    DialogsSeen.append(dialog->objectName());
    // An unregistered name yields an empty function, and the dialog goes straight to the
    // rejection.
    const auto action = Dialogs.value(dialog->objectName());
    // Outside this tick, so that the boxes the action brings up are answered.
    QTimer::singleShot(0, dialog, [dialog, action] {
        if (action)
            action(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}

void TModalScript::Answer(QMessageBox *box)
{
    // The null test comes first because a box with neither a default button nor a No button would
    // otherwise compare null with null and count as true.
    Boxes.append({ box->windowTitle(), box->text(),
                   box->defaultButton() && box->defaultButton() == box->button(QMessageBox::No) });
    QAbstractButton *press = box->defaultButton();
    // One answer is used up per box: with IdYes and IdNo queued, the first box gets Yes, the
    // second No and the third its default button.
    if (!Answers.isEmpty()) {
        switch (Answers.takeFirst()) {
        case IdYes:
            press = box->button(QMessageBox::Yes);
            break;
        case IdNo:
            press = box->button(QMessageBox::No);
            break;
        case IdCancel:
            press = box->button(QMessageBox::Cancel);
            break;
        default:
            press = box->button(QMessageBox::Ok);
            break;
        }
    }
    // Reached when the box lacks the button asked for or has no default one; its first button is
    // taken instead.
    if (!press)
        press = box->buttons().value(0);
    QTimer::singleShot(0, press, &QAbstractButton::click);
}

std::function<void(QDialog *)> WhenReady(std::function<bool(QDialog *)> ready, std::function<void(QDialog *)> steps,
                                         bool keepOpen)
{
    // The wait runs the events here, inside the action: the script rejects whatever its
    // action leaves open once it returns.
    return [ready, steps, keepOpen](QDialog *dialog) {
        const QPointer<QDialog> alive(dialog);
        // The pointer is tested before ready is called, so a dialog destroyed during the wait ends
        // it and is never touched again.
        if (!QTest::qWaitFor([&] { return !alive || ready(dialog); }, 60000) || !alive)
            return;
        steps(dialog);
        if (keepOpen)
            (void)QTest::qWaitFor([&] { return !alive || !alive->isVisible(); }, 60000);
    };
}

QStringList ListItems(QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

QString OfficeProfilesRoot()
{
    return OfficeProfilesFolder();
}

void TOfficePluginTest::SetUp()
{
    // Saved before the assertion below, since TearDown also runs after a failed SetUp and restores
    // from these two fields.
    FDisplay = qgetenv("DISPLAY");
    FWayland = qgetenv("WAYLAND_DISPLAY");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    ASSERT_NE(Plugin.InputOutputStr, nullptr);
    Folder = TestHomePath(QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name()));
    QDir(Folder).removeRecursively();
    QDir().mkpath(Folder);
}

void TOfficePluginTest::TearDown()
{
    EXPECT_TRUE(ProcessesNaming(OfficeProfilesRoot()).isEmpty()) << "an office outlived its command";
    EXPECT_TRUE(ProcessesNaming(OfficeProfilesFolder()).isEmpty()) << "an office outlived its command";
    // An empty saved value means there was nothing to restore, and the variable stays unset.
    if (!FDisplay.isEmpty())
        qputenv("DISPLAY", FDisplay);
    if (!FWayland.isEmpty())
        qputenv("WAYLAND_DISPLAY", FWayland);
}
