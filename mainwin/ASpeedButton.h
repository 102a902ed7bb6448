// The flat tool-bar button that keeps its own caption and shows it only when told to:
// an action linked to it writes its caption onto it, which the button takes back
// 100 ms later unless EnabledCaption is set.
#pragma once

#include <QToolButton>

class QTimer;

class TASpeedButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool EnabledCaption READ EnabledCaption WRITE SetEnabledCaption)

public:
    explicit TASpeedButton(QWidget *parent = nullptr);

    QString Caption() const { return FCaption; }
    // Each change starts the timer; when it fires the button shows the caption when
    // EnabledCaption is set, else no text.
    void SetCaption(const QString &caption);
    bool EnabledCaption() const { return FEnabledCaption; }
    void SetEnabledCaption(bool enabled);

    QTimer *CaptionTimer() const { return FTimer; }

protected:
    void actionEvent(QActionEvent *event) override;

private:
    void ShowCaption();

    QString FCaption;
    bool FEnabledCaption = false;
    QString FShownText;
    QTimer *FTimer;
};
