// The real office plug-ins' modal windows answered as a user answers them, and the
// frame of a test of one plug-in.
#pragma once

#include "tests/support/PluginModule.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

class QListWidget;
class QMessageBox;

struct TShownBox
{
    QString Caption;
    QString Text;
    // Whether No was the default button.
    bool NoIsDefault = false;
};

// While it lives, answers the message boxes that come up (from Answers, else with their
// default button) and hands each dialog named in Dialogs to its action, which should
// close it; a dialog the action leaves open, and any other dialog, is rejected, so that
// no test waits for ever.
class TModalScript
{
public:
    TModalScript();

    QList<int> Answers; // IdYes, IdNo, IdOk ...
    QList<TShownBox> Boxes;
    QMap<QString, std::function<void(QDialog *)>> Dialogs;
    QStringList DialogsSeen;

    QStringList BoxTexts() const;

private:
    void Poll();
    void Answer(QMessageBox *box);

    QTimer FPoll;
    // Every box and dialog met: a dialog comes back to the top after the dialogs its
    // action opened, and is not handed over again.
    QList<QPointer<QWidget>> FSeen;
};

// An action for TModalScript that waits until ready says the dialog is (a minute at
// most), then runs steps; whatever they leave open is cancelled, unless keepOpen: then
// it waits (a minute at most) for the dialog to close itself. A dialog that never gets
// ready is cancelled.
std::function<void(QDialog *)> WhenReady(std::function<bool(QDialog *)> ready, std::function<void(QDialog *)> steps,
                                         bool keepOpen = false);

// A dialog's child of that name and class; fails the test when there is none.
template<typename T> T *Child(QDialog *dialog, const char *name)
{
    return dialog->findChild<T *>(QString::fromLatin1(name));
}

// The texts of a list's lines.
QStringList ListItems(QListWidget *list);

// Where our offices keep their profiles in the test home.
QString OfficeProfilesRoot();

// A test of one plug-in: the plug-in loaded, a fresh folder named after the test, our
// offices headless while it runs (the display server of the test program refuses an
// office's connection now and then, and these tests start many), and no office of
// ours left running when it ends.
class TOfficePluginTest : public testing::Test
{
protected:
    explicit TOfficePluginTest(const char *file)
        : Plugin(file)
    {
    }
    void SetUp() override;
    void TearDown() override;

    TPluginModule Plugin;
    QString Folder;

private:
    QByteArray FDisplay;
    QByteArray FWayland;
};

// The address of the recording host record, for "MassProc"; its columns are set with
// TRecordingHost::Reset.
QString RecordingHostAddress();
