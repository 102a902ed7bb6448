#include "tests/office/OfficePluginDriver.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibValuesInString.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>

#include <dlfcn.h>

#include <memory>

namespace {

QStringList gCaptions;

void HostFieldName(int32_t *index, char *name, int32_t size)
{
    Utf8ToBuffer(*index >= 1 && *index <= gCaptions.size() ? gCaptions[*index - 1] : QString(), name, size);
    ++*index;
}

const TMassProc gHost {
    &HostFieldName, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0
};

} // namespace

TOfficePlugin::TOfficePlugin(const char *file)
{
    FHandle = dlopen((QByteArray(ORNAVIK_BIN_DIR "/") + file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (FHandle)
        FInputOutputStr = reinterpret_cast<TInputOutputStrProc>(dlsym(FHandle, "InputOutputStr"));
}

TOfficePlugin::~TOfficePlugin()
{
    if (FHandle)
        dlclose(FHandle);
}

int32_t TOfficePlugin::Command(const char *name, std::initializer_list<std::pair<const char *, QString>> keys,
                               QByteArray *result)
{
    TStringSet set;
    for (const auto &[key, value] : keys)
        set.FindOrAdd(QString::fromLatin1(key))->SetValue(value);
    const char *text = "";
    const int32_t answer = FInputOutputStr(name, set.GetTextUtf8().constData(), &text);
    if (result)
        *result = text;
    return answer;
}

void TOfficePlugin::SetHostCaptions(const QStringList &captions)
{
    gCaptions = captions;
}

QString TOfficePlugin::HostAddress()
{
    return QString::number(reinterpret_cast<intptr_t>(&gHost));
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
    // A dialog comes back to the top whenever a box it opened closes: each window is
    // answered once only, however the ticks fall.
    if (!modal || !modal->isVisible() || FHandled.contains(modal))
        return;
    FHandled.removeAll(nullptr);
    FHandled.append(modal);
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        Answer(box);
        return;
    }
    auto *dialog = qobject_cast<QDialog *>(modal);
    if (!dialog)
        return;
    DialogsSeen.append(dialog->objectName());
    const auto action = Dialogs.value(dialog->objectName());
    // Outside this tick, so that the boxes the action brings up are answered.
    QTimer::singleShot(0, dialog, [dialog, action] {
        if (action)
            action(dialog);
        else
            dialog->reject();
    });
}

void TModalScript::Answer(QMessageBox *box)
{
    Boxes.append({ box->windowTitle(), box->text(),
                   box->defaultButton() && box->defaultButton() == box->button(QMessageBox::No) });
    QAbstractButton *press = box->defaultButton();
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
    if (!press)
        press = box->buttons().value(0);
    QTimer::singleShot(0, press, &QAbstractButton::click);
}

std::function<void(QDialog *)> WhenReady(std::function<bool(QDialog *)> ready, std::function<void(QDialog *)> steps,
                                         bool keepOpen)
{
    auto since = std::make_shared<QElapsedTimer>();
    auto run = std::make_shared<std::function<void(QDialog *)>>();
    *run = [ready, steps, keepOpen, since, run](QDialog *dialog) {
        if (!since->isValid())
            since->start();
        const bool isReady = ready(dialog);
        if (!isReady && since->elapsed() < 60000) {
            QTimer::singleShot(10, dialog, [run, dialog] {
                if (*run)
                    (*run)(dialog);
            });
            return;
        }
        if (isReady)
            steps(dialog);
        if ((!keepOpen || !isReady) && dialog->isVisible())
            dialog->reject();
        *run = nullptr;
    };
    return [run](QDialog *dialog) {
        if (*run)
            (*run)(dialog);
    };
}
