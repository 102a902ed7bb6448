#include "mainwin/ASpeedButton.h"

#include <QAction>
#include <QActionEvent>
#include <QTimer>

TASpeedButton::TASpeedButton(QWidget *parent)
    : QToolButton(parent)
    , FTimer(new QTimer(this))
{
    FTimer->setInterval(100);
    FTimer->setSingleShot(true);
    connect(FTimer, &QTimer::timeout, this, &TASpeedButton::ShowCaption);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void TASpeedButton::SetCaption(const QString &caption)
{
    FCaption = caption;
    FTimer->start();
}

void TASpeedButton::SetEnabledCaption(bool enabled)
{
    FEnabledCaption = enabled;
    FTimer->start();
}

void TASpeedButton::ShowCaption()
{
    FTimer->stop();
    FShownText = FEnabledCaption ? FCaption : QString();
    setText(FShownText);
    setToolButtonStyle(FShownText.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

void TASpeedButton::actionEvent(QActionEvent *event)
{
    QToolButton::actionEvent(event);
    QAction *action = event->action();
    if (action != defaultAction() || (event->type() != QEvent::ActionAdded && event->type() != QEvent::ActionChanged))
        return;
    // The linked action's caption comes in as the button's caption. Any other change of
    // the action (enabled, checked ...) rewrites the text too: the shown one goes back.
    if (action->iconText() != FCaption)
        SetCaption(action->iconText());
    else if (event->type() == QEvent::ActionChanged)
        setText(FShownText);
}
