/*
 * Asks where a made document should go and then takes it there. The dialog starts from the stored
 * choice and a countdown; OK and an expired countdown both store the checked button and accept,
 * while a click on either radio button ends the countdown. Callers run the dialog modally, read
 * its answer after it has closed and pass that number on for delivery. Printing runs on a worker
 * thread under a local event loop, and a failed print falls back to opening the document.
 */
#include "plugins/office/CrPrintMSWord.h"

#include "foundation/LibErrorLog.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibPluginWindow.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvDeferredMessage.h"
#include "foundation/OvOldTune.h"
#include "goods/WindowPlacement.h"
#include "platform/DesktopLauncher.h"
#include "platform/office/OfficeConvert.h"

#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <thread>

// The pause is capped before anything starts, so a setting of 25 counts down from 10.
TOutputCountdown::TOutputCountdown(int pause, std::function<void()> onTick, std::function<void()> onExpired,
                                   std::unique_ptr<TDeferredTimer> ticks)
    : FRemaining(std::min(pause, kMaxPause))
    , FOnTick(std::move(onTick))
    , FOnExpired(std::move(onExpired))
    , FTicks(ticks ? std::move(ticks) : std::make_unique<TQtDeferredTimer>())
{
    // With a pause of 0 or less no tick is ever started, so onExpired never runs and the dialog
    // stays until the user answers.
    if (FRemaining > 0)
        FTicks->Start(kTick, [this] { Tick(); });
}

TOutputCountdown::~TOutputCountdown() = default;

bool TOutputCountdown::Running() const
{
    return !FStopped && FRemaining > 0 && FTicks->IsActive();
}

QString TOutputCountdown::Text() const
{
    if (FRemaining <= 0)
        return {};
    return TxtPause() + u' ' + QString::number(FRemaining) + u' ' + TxtSecondsAbbrev();
}

void TOutputCountdown::Stop()
{
    FStopped = true;
    FTicks->Stop();
}

void TOutputCountdown::SetTickSource(std::unique_ptr<TDeferredTimer> ticks)
{
    // Read before the old source is stopped, because Running() also asks that source whether it is
    // active.
    const bool running = Running();
    FTicks->Stop();
    FTicks = std::move(ticks);
    if (running)
        FTicks->Start(kTick, [this] { Tick(); });
}

void TOutputCountdown::Tick()
{
    if (FStopped || FRemaining <= 0)
        return;
    // A pause of 3 gives two ticks that call onTick, with 2 and 1 left, and a third that calls
    // only onExpired.
    if (--FRemaining == 0) {
        FStopped = true;
        if (FOnExpired)
            FOnExpired();
        return;
    }
    // The next tick is started before onTick runs, so a Stop() called from inside onTick still
    // ends the countdown.
    FTicks->Start(kTick, [this] { Tick(); });
    if (FOnTick)
        FOnTick();
}

TCrPrintMSWord_::TCrPrintMSWord_(QWidget *owner, const QString &firstChoice)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , RadioButton1(new QRadioButton(this))
    , RadioButton2(new QRadioButton(this))
    , Label1(new QLabel(this))
    , OKBtn(new QPushButton(this))
    , CancelBtn(new QPushButton(this))
{
    setObjectName("CrPrintMSWord_");
    setWindowTitle(TxtPrint());
    setFixedSize(282, 132);
    RadioButton1->setGeometry(16, 12, 250, 22);
    RadioButton2->setGeometry(16, 38, 250, 22);
    Label1->setGeometry(16, 66, 250, 18);
    OKBtn->setGeometry(104, 94, 80, 27);
    CancelBtn->setGeometry(190, 94, 80, 27);
    SetControlCaption(RadioButton1, firstChoice.isEmpty() ? TxtOutputToWord() : firstChoice);
    SetControlCaption(RadioButton2, TxtOutputToPrinter());
    SetControlCaption(OKBtn, "OK");
    SetControlCaption(CancelBtn, QStringLiteral("Отмена"));
    OKBtn->setDefault(true);
    RadioButton1->setChecked(true);

    // Any stored value other than these two leaves the first button checked, as set above.
    const int stored = ReadSettingInt(TxtPrinterOutput());
    if (stored == OutputOpen)
        RadioButton1->setChecked(true);
    else if (stored == OutputPrint)
        RadioButton2->setChecked(true);

    // The tick callback reads FCountdown, which is assigned only after the countdown is built; the
    // countdown's constructor calls neither callback itself.
    FCountdown = std::make_unique<TOutputCountdown>(
        ReadSettingInt(TxtPrintDialogPause()), [this] { Label1->setText(FCountdown->Text()); },
        [this] {
            StoreChoice();
            accept();
        });
    Label1->setText(FCountdown->Text());

    // A choice by hand stops the countdown: the dialog then waits for the user.
    for (QRadioButton *button : { RadioButton1, RadioButton2 })
        connect(button, &QRadioButton::clicked, this, [this] { FCountdown->Stop(); });
    connect(OKBtn, &QPushButton::clicked, this, &TCrPrintMSWord_::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TCrPrintMSWord_::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CentreOnScreen(this);
}

TCrPrintMSWord_::~TCrPrintMSWord_() = default;

int TCrPrintMSWord_::Choice() const
{
    // The radio buttons count only after accept(); before that, or after Cancel, their state is
    // ignored.
    if (result() != QDialog::Accepted)
        return OutputNone;
    return RadioButton2->isChecked() ? OutputPrint : OutputOpen;
}

void TCrPrintMSWord_::OKBtnClick()
{
    StoreChoice();
    accept();
}

void TCrPrintMSWord_::StoreChoice()
{
    // Reached from OK and from the expired countdown only, so a cancelled dialog leaves the stored
    // choice as it was.
    WriteSettingInt(TxtPrinterOutput(), RadioButton2->isChecked() ? OutputPrint : OutputOpen);
}

int AskOutputChoice(const QString &firstChoice)
{
    TCrPrintMSWord_ dialog(PluginOwnerWindow(), firstChoice);
    dialog.exec();
    return dialog.Choice();
}

namespace {

// Prints the document through our office. The office takes seconds: the window keeps
// painting meanwhile but takes no input, so nothing else starts in between.
bool PrintDocument(const QString &file, QString &error)
{
    // The worker writes printed and error by reference, so both must outlive it and may be read
    // only after the join.
    bool printed = false;
    QEventLoop wait;
    std::thread printer([&] {
        TOfficeConvert office(OfficeProfilesFolder());
        printed = office.Print(file);
        error = office.LastError();
        // The quit is queued to the thread that owns the loop: if printing ends before exec()
        // begins, the event still waits there and ends the loop once it runs.
        QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
    });
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    printer.join();
    return printed;
}

} // namespace

void DeliverOutput(int choice, const QString &document, const QStringList &extensions)
{
    switch (choice) {
    case OutputOpen:
        OpenDocumentWithDesktop(document, extensions);
        break;
    case OutputPrint: {
        QString error;
        if (!PrintDocument(document, error)) {
            WriteErrorLog(QStringLiteral("Printing \"%1\" failed: %2").arg(document, error));
            OpenDocumentWithDesktop(document, extensions);
        }
        break;
    }
    // OutputNone ends here, as does any other number: the document is neither opened nor printed.
    default:
        break;
    }
}
