// The base of the main window's feature components and the binding of their commands
// to the form's actions: an action named "Action" + command is taken through the
// component's property "Act" + command, shows the command's bank text as caption and
// hint, and runs the component's command when it is triggered.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QWidget;

// A command handler; the sender is the action that ran it, or what a caller passes.
using TNotifyEvent = std::function<void(QObject *sender)>;

// Keeps a component's actions together, as the class library's action manager does.
// Forms are written in code, so it only marks that the component's actions are in place.
class TActionManager : public QObject
{
    Q_OBJECT

public:
    explicit TActionManager(QObject *owner = nullptr);
};

// One bindable command of a component.
struct TComboControl
{
    TNotifyEvent SavedExecute; // the action's execute handler before binding
    TNotifyEvent ButtonClick; // called after the command when the sender is a button
    TNotifyEvent MenuClick; // the same for a menu-item sender
    QPointer<QAction> Action;
    QString Hint; // the command's bank text, set by the component's constructor
    QString Caption; // filled by BindAction with the hint
};

// The handler that runs when the action is triggered (empty when none).
TNotifyEvent ActionExecuteHandler(QAction *action);
void SetActionExecuteHandler(QAction *action, const TNotifyEvent &handler);
// The handler that enables or disables the action; every one runs whenever the program
// falls idle (the event loop is about to wait) and at UpdateBoundActions.
void SetActionUpdateHandler(QAction *action, const TNotifyEvent &handler);
void UpdateBoundActions();

class TOvCComponent;

// binding.Action := action; with an action: its caption and hint := the binding's hint
// (also kept as the binding's caption), its previous execute handler is kept in the
// binding, and triggering it runs execute for as long as the component lives.
void BindAction(QAction *action, TComboControl &binding, const TNotifyEvent &execute, TOvCComponent *component);
// When the binding has an action, its update handler := update (while the component lives).
void BindActionUpdate(TComboControl &binding, const TNotifyEvent &update, TOvCComponent *component);
// After a command: the binding's button click handler for a sender of exactly the button
// classes (QPushButton, QToolButton), its menu click handler for an action.
void CallBoundClick(QObject *sender, const TComboControl &binding);
// The owner form's action of that name; none without a form or a manager, or when the
// form has no action of that name. It never creates one.
QAction *FindOrCreateAction(TOvCComponent *component, QWidget *ownerForm, TActionManager *manager, const QString &name);

// A non-visual component of a form. Its commands are properties "Act" + command of type
// QAction *, whose setters call BindAction; setting the action manager binds each of
// them to the form's action "Action" + command when the form has one (a property whose
// action the form lacks keeps what it holds, so a form may set it by hand).
class TOvCComponent : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TActionManager *AActionManager READ AActionManager WRITE SetAActionManager)

public:
    explicit TOvCComponent(QWidget *ownerForm);

    virtual void Hook();

    QWidget *OwnerForm() const { return FOwnerForm; }
    TActionManager *AActionManager() const { return FAActionManager; }
    void SetAActionManager(TActionManager *manager);

private:
    QPointer<QWidget> FOwnerForm;
    QPointer<TActionManager> FAActionManager;
};
