/*
 * Connects form actions to component commands and runs their handlers. An action that gets a
 * handler is given a child object holding its execute and update handlers; triggering the action
 * runs the first, and the event loop about to wait runs the second. SetAActionManager finds a
 * component's command properties through the meta-object and writes the matching form actions into
 * them, and BindAction then ties an action to its command. Handlers bound for a component are
 * wrapped so that they do nothing once it is destroyed.
 */
#include "foundation/OvComComp.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCoreApplication>
#include <QMetaProperty>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <typeinfo>

namespace {

// The execute and update handlers of one action, kept in a child of the action so that
// they go with it.
class TActionHooks : public QObject
{
    Q_OBJECT

public:
    explicit TActionHooks(QAction *action);
    ~TActionHooks() override;

    QAction *Action() const { return static_cast<QAction *>(parent()); }

    TNotifyEvent Execute;
    TNotifyEvent Update;
};

// A function-local static is built on first use, so it is ready whatever the order in which other
// statics are built. Hooks add themselves on construction and leave on destruction, so the list
// holds living ones.
QList<TActionHooks *> &AllHooks()
{
    static QList<TActionHooks *> hooks;
    return hooks;
}

// Runs the update handlers when the event loop falls idle. The connection is dropped
// when the module's statics go, so that an unloaded module leaves nothing behind.
struct TIdleUpdates
{
    QMetaObject::Connection Connection;

    void Ensure()
    {
        if (Connection)
            return;
        // Without a dispatcher the connection stays empty, and the next SetActionUpdateHandler
        // tries again.
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(qApp ? qApp->thread() : nullptr);
        if (dispatcher)
            Connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &UpdateBoundActions);
    }
    ~TIdleUpdates() { QObject::disconnect(Connection); }
};

TIdleUpdates gIdleUpdates;

TActionHooks::TActionHooks(QAction *action)
    : QObject(action)
{
    AllHooks().append(this);
    QObject::connect(action, &QAction::triggered, this, [this] {
        // A copy: the handler may rebind the action.
        const TNotifyEvent execute = Execute;
        if (execute)
            execute(Action());
    });
}

TActionHooks::~TActionHooks()
{
    AllHooks().removeOne(this);
}

TActionHooks *HooksOf(QAction *action, bool create)
{
    // Only direct children are searched, so an action finds its own hooks, and binding it again
    // reuses them.
    auto *hooks = action->findChild<TActionHooks *>(QString(), Qt::FindDirectChildrenOnly);
    if (!hooks && create)
        hooks = new TActionHooks(action);
    return hooks;
}

// A handler that does nothing once its component is gone.
TNotifyEvent WhileAlive(TOvCComponent *component, const TNotifyEvent &handler)
{
    // An empty handler is returned unwrapped: a wrapper around it would count as set, and the
    // checks that skip empty handlers would let it through.
    if (!component || !handler)
        return handler;
    return [guard = QPointer<TOvCComponent>(component), handler](QObject *sender) {
        if (guard)
            handler(sender);
    };
}

// The meta-object alone would also match a subclass declared without Q_OBJECT, which inherits it;
// typeid tells them apart.
template<typename T> bool IsExactly(QObject *object)
{
    return object->metaObject() == &T::staticMetaObject && typeid(*object) == typeid(T);
}

} // namespace

TActionManager::TActionManager(QObject *owner)
    : QObject(owner)
{
}

TNotifyEvent ActionExecuteHandler(QAction *action)
{
    TActionHooks *hooks = action ? HooksOf(action, false) : nullptr;
    return hooks ? hooks->Execute : TNotifyEvent();
}

void SetActionExecuteHandler(QAction *action, const TNotifyEvent &handler)
{
    if (action)
        HooksOf(action, true)->Execute = handler;
}

void SetActionUpdateHandler(QAction *action, const TNotifyEvent &handler)
{
    if (!action)
        return;
    HooksOf(action, true)->Update = handler;
    gIdleUpdates.Ensure();
}

void UpdateBoundActions()
{
    // The pass runs over guarded pointers in a list of its own, since an update handler may
    // destroy actions or bind new ones, which changes AllHooks().
    QList<QPointer<TActionHooks>> hooks;
    for (TActionHooks *each : AllHooks())
        if (each->Update)
            hooks.append(each);
    for (const QPointer<TActionHooks> &each : hooks) {
        if (!each)
            continue;
        const TNotifyEvent update = each->Update;
        update(each->Action());
    }
}

void BindAction(QAction *action, TComboControl &binding, const TNotifyEvent &execute, TOvCComponent *component)
{
    // A null action only empties binding.Action; an action bound earlier keeps its handler and
    // texts.
    binding.Action = action;
    if (!action)
        return;
    binding.Caption = binding.Hint;
    action->setToolTip(binding.Hint);
    action->setText(binding.Hint);
    // Must come before the new handler is set, or SavedExecute would hold that one instead of the
    // previous.
    binding.SavedExecute = ActionExecuteHandler(action);
    SetActionExecuteHandler(action, WhileAlive(component, execute));
}

void BindActionUpdate(TComboControl &binding, const TNotifyEvent &update, TOvCComponent *component)
{
    if (binding.Action)
        SetActionUpdateHandler(binding.Action, WhileAlive(component, update));
}

void CallBoundClick(QObject *sender, const TComboControl &binding)
{
    if (!sender)
        return;
    if ((IsExactly<QPushButton>(sender) || IsExactly<QToolButton>(sender)) && binding.ButtonClick)
        binding.ButtonClick(sender);
    else if (qobject_cast<QAction *>(sender) && binding.MenuClick)
        binding.MenuClick(sender);
}

QAction *FindOrCreateAction(TOvCComponent *, QWidget *ownerForm, TActionManager *manager, const QString &name)
{
    if (!ownerForm || !manager || name.isEmpty())
        return nullptr;
    return ownerForm->findChild<QAction *>(name);
}

TOvCComponent::TOvCComponent(QWidget *ownerForm)
    : QObject(ownerForm)
    , FOwnerForm(ownerForm)
{
}

void TOvCComponent::Hook()
{
}

void TOvCComponent::SetAActionManager(TActionManager *manager)
{
    FAActionManager = manager;
    if (!FOwnerForm || !FAActionManager)
        return;
    // metaObject() is virtual, so the derived component's properties are seen too, provided its
    // constructor has begun; a call from this base class's constructor would miss them.
    const QMetaObject *meta = metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QString name = QString::fromLatin1(property.name());
        if (!name.startsWith(u"Act") || name.size() <= 3 || property.metaType() != QMetaType::fromType<QAction *>())
            continue;
        // For a property "ActOpen", mid(3) leaves "Open" and the form is searched for
        // "ActionOpen"; the write goes through the property's own setter.
        if (QAction *action = FindOrCreateAction(this, FOwnerForm, FAActionManager, "Action" + name.mid(3)))
            property.write(this, QVariant::fromValue(action));
    }
}

#include "OvComComp.moc"
