// The real office plug-ins loaded as the main library loads them, their commands
// called as it calls them, and their modal windows answered as a user answers them.
#pragma once

#include "foundation/ModuleExports.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <utility>

class QMessageBox;

class TOfficePlugin
{
public:
    // file: "Docbridge.so" or "Sheetbridge.so" of the build.
    explicit TOfficePlugin(const char *file);
    ~TOfficePlugin();
    TOfficePlugin(const TOfficePlugin &) = delete;
    TOfficePlugin &operator=(const TOfficePlugin &) = delete;

    bool Loaded() const { return FInputOutputStr != nullptr; }
    // The answer; result (when given) gets the result text.
    int32_t Command(const char *name, std::initializer_list<std::pair<const char *, QString>> keys,
                    QByteArray *result = nullptr);

    // A host whose columns are these captions; its address for "MassProc".
    static void SetHostCaptions(const QStringList &captions);
    static QString HostAddress();

private:
    void *FHandle = nullptr;
    TInputOutputStrProc FInputOutputStr = nullptr;
};

struct TShownBox
{
    QString Caption;
    QString Text;
    // Whether No was the default button.
    bool NoIsDefault = false;
};

// While it lives, answers the message boxes that come up (from Answers, else with their
// default button) and hands each dialog named in Dialogs to its action, which must close
// it; any other dialog is rejected.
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
    QList<QPointer<QWidget>> FHandled;
};

// An action for TModalScript that waits until ready says the dialog is (a minute at
// most), then runs steps; whatever they leave open is cancelled unless keepOpen, so that
// a failed step ends the call. A dialog that never gets ready is cancelled.
std::function<void(QDialog *)> WhenReady(std::function<bool(QDialog *)> ready, std::function<void(QDialog *)> steps,
                                         bool keepOpen = false);

// A dialog's child of that name and class; fails the test when there is none.
template<typename T> T *Child(QDialog *dialog, const char *name)
{
    return dialog->findChild<T *>(QString::fromLatin1(name));
}
