// The output dialog of a print: open the made document in the word processor or send
// it to the printer. It remembers the last choice and can close by itself after a
// countdown, so that repeated printing needs no click. The spreadsheet's twin is the
// same dialog with its own first choice.
#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QRadioButton;
class TDeferredTimer;

// The countdown of the dialog: seconds that run down one tick at a time, fed by a
// one-shot tick source that it starts again after each tick.
class TOutputCountdown
{
public:
    static constexpr int kMaxPause = 10;
    static constexpr int kTick = 1000;

    // pause: the setting; above kMaxPause counts as kMaxPause, 0 or less is none.
    // onTick runs after each tick that leaves time, onExpired once when none is left.
    // Without a tick source, the message loop's timer.
    TOutputCountdown(int pause, std::function<void()> onTick, std::function<void()> onExpired,
                     std::unique_ptr<TDeferredTimer> ticks = nullptr);
    ~TOutputCountdown();
    TOutputCountdown(const TOutputCountdown &) = delete;
    TOutputCountdown &operator=(const TOutputCountdown &) = delete;

    int Remaining() const { return FRemaining; }
    bool Running() const;
    // "Пауза 3 сек", empty when there is no countdown.
    QString Text() const;
    // Stops it for good; the remaining seconds stay as they were.
    void Stop();
    // Another tick source (tests); a running countdown goes on with it.
    void SetTickSource(std::unique_ptr<TDeferredTimer> ticks);

private:
    void Tick();

    int FRemaining = 0;
    bool FStopped = false;
    std::function<void()> FOnTick;
    std::function<void()> FOnExpired;
    std::unique_ptr<TDeferredTimer> FTicks;
};

// The answers of the dialog.
enum TOutputChoice {
    OutputOpen = 0,
    OutputPrint = 1,
    OutputNone = 2,
};

class TCrPrintMSWord_ : public QDialog
{
    Q_OBJECT

public:
    // firstChoice: the caption of the open choice ("Вывести в MS Word" when empty).
    explicit TCrPrintMSWord_(QWidget *owner = nullptr, const QString &firstChoice = QString());
    ~TCrPrintMSWord_() override;

    // What the dialog answers once closed: OutputOpen or OutputPrint after OK, else OutputNone.
    int Choice() const;
    TOutputCountdown &Countdown() { return *FCountdown; }

    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QLabel *Label1;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void OKBtnClick();
    void StoreChoice();

    std::unique_ptr<TOutputCountdown> FCountdown;
};

// Shows the dialog modally: OutputOpen, OutputPrint or OutputNone. firstChoice as for
// the dialog.
int AskOutputChoice(const QString &firstChoice = QString());

// Does what the dialog answered with a made document: OutputOpen hands it to the
// desktop (an existing file of one of the extensions only), OutputPrint prints it
// through our office; a print that fails is logged and the document opened instead, so
// that the tags are not lost.
void DeliverOutput(int choice, const QString &document, const QStringList &extensions);
