// For the tests that load the real import modules: a host that writes down every call
// it gets, and a watcher of the modules' modal windows that answers their message boxes,
// hands on their file dialogs and drives their import dialog as a user would.
#pragma once

#include "foundation/LibValuesInString.h"
#include "foundation/ModuleExports.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace {

QStringList gCalls;
const QStringList Captions { "Товар", "Цена", "Страна" };
// Called with every value the host is given, while the module's loop runs.
std::function<void()> gOnSetFieldValue;

void GetFieldName(int32_t *index, char *name, int32_t size)
{
    const QString caption = *index >= 1 && *index <= Captions.size() ? Captions[*index - 1] : QString();
    Utf8ToBuffer(caption, name, size);
    ++*index;
}
void SetFieldValue(const char *caption, const char *value)
{
    gCalls << QStringLiteral("Set(%1, %2)").arg(QString::fromUtf8(caption), QString::fromUtf8(value));
    if (gOnSetFieldValue)
        gOnSetFieldValue();
}
void NextRow()
{
    gCalls << "NextRow";
}
void ClearFolder()
{
    gCalls << "ClearFolder";
}
void GoToLast()
{
    gCalls << "GoToLast";
}
void BeginLoad()
{
    gCalls << "BeginLoad";
}
void EndLoad()
{
    gCalls << "EndLoad";
}
void RecalcFormulas()
{
    gCalls << "RecalcFormulas";
}

// The main program leaves EndLoad empty; this host gives every procedure but the reserved one.
const TMassProc Host { &GetFieldName,
                       &NextRow,
                       &SetFieldValue,
                       &ClearFolder,
                       &GoToLast,
                       &BeginLoad,
                       &EndLoad,
                       nullptr,
                       &RecalcFormulas,
                       0,
                       0,
                       0 };
// Only what lists the columns and writes values.
const TMassProc SparseHost { &GetFieldName, &NextRow, &SetFieldValue, nullptr, nullptr, nullptr,
                             nullptr,       nullptr,  nullptr,        0,       0,       0 };

struct TShownBox
{
    QString Caption;
    QString Text;
    QMessageBox::Icon Icon;
};

// Watches the modal windows of the module while a call runs: answers message boxes
// (from Answers, else with their first button), hands a file dialog to OnFileDialog
// and the import dialog, once its saved settings are applied, to OnDialog, which must
// close it (by default it is closed as with its close box).
class TModalWatcher
{
public:
    TModalWatcher()
    {
        FPoll.setInterval(10);
        QObject::connect(&FPoll, &QTimer::timeout, [this] { Poll(); });
        FPoll.start();
    }

    QList<QMessageBox::StandardButton> Answers;
    QList<TShownBox> Boxes;
    std::function<void(QDialog *)> OnDialog;
    std::function<void(QFileDialog *)> OnFileDialog;
    int DialogsSeen = 0;
    bool WasMaximized = false;

private:
    void Poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (box == FLastBox)
                return;
            FLastBox = box;
            Boxes.append({ box->windowTitle(), box->text(), box->icon() });
            QAbstractButton *button = Answers.isEmpty() ? box->buttons().value(0) : box->button(Answers.takeFirst());
            QTimer::singleShot(0, button, &QAbstractButton::click);
            return;
        }
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            if (OnFileDialog)
                OnFileDialog(files);
            else
                files->reject();
            return;
        }
        // The import dialogs of both modules.
        auto *dialog = qobject_cast<QDialog *>(modal);
        if (!dialog || (dialog->objectName() != "ImpTXT_" && dialog->objectName() != "ImpDB_") || dialog == FLastDialog)
            return;
        auto *timer2 = dialog->findChild<QTimer *>("Timer2");
        if (timer2 && timer2->isActive())
            return;
        FLastDialog = dialog;
        ++DialogsSeen;
        WasMaximized = dialog->isMaximized();
        // Outside this timer's tick, so that boxes the action brings up are answered.
        QTimer::singleShot(0, dialog, [this, dialog] {
            if (OnDialog)
                OnDialog(dialog);
            // A test that failed half-way has not closed it: fail, do not hang.
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    QTimer FPoll;
    QPointer<QMessageBox> FLastBox;
    QPointer<QDialog> FLastDialog;
};

} // namespace
