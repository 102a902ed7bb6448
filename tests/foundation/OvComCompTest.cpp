/*
 * Tests how a form's actions are tied to the commands of a component, by name through a manager or
 * by hand through a property. A setter calls BindAction, which puts the action into a
 * TComboControl and routes its trigger to the component's method. The cases then follow what
 * happens when two components share an action, when one is deleted, and when update handlers run
 * at idle time.
 */
#include "foundation/OvComComp.h"

#include <QAction>
#include <QEventLoop>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A feature component with two commands, written as every component writes them.
class TTwoCommands : public TOvCComponent
{
    Q_OBJECT
    Q_PROPERTY(QAction *ActSaveControl READ ActSaveControl WRITE SetActSaveControl)
    Q_PROPERTY(QAction *ActBackControl READ ActBackControl WRITE SetActBackControl)

public:
    explicit TTwoCommands(QWidget *owner, const QString &prefix = "")
        : TOvCComponent(owner)
    {
        // The hints are filled before any action is bound, because binding copies them to the
        // action's text and tool tip. The prefix lets a test tell two components apart by that
        // text.
        FSave.Hint = prefix + "Сохранить изменения";
        FBack.Hint = prefix + "Отменить";
    }

    QAction *ActSaveControl() const { return FSave.Action; }
    void SetActSaveControl(QAction *action)
    {
        // The trailing this ties the handler to the component's lifetime: once the component is
        // deleted, a trigger no longer reaches the lambda.
        BindAction(
            action, FSave, [this](QObject *sender) { Save(sender); }, this);
    }
    QAction *ActBackControl() const { return FBack.Action; }
    void SetActBackControl(QAction *action)
    {
        BindAction(
            action, FBack, [this](QObject *sender) { Back(sender); }, this);
    }
    // Takes a pointer so that the handler sees the flag's current value on each run; the flag must
    // outlive the binding. The cast relies on the sender being the bound action.
    void WatchSave(const bool *enabled)
    {
        BindActionUpdate(
            FSave, [enabled](QObject *sender) { static_cast<QAction *>(sender)->setEnabled(*enabled); }, this);
    }

    // Notes the sender, then passes it on to whichever click handler the binding holds for that
    // kind of sender.
    void Save(QObject *sender)
    {
        Saved.append(sender);
        CallBoundClick(sender, FSave);
    }
    void Back(QObject *sender) { Backs.append(sender); }

    TComboControl FSave;
    TComboControl FBack;
    QList<QObject *> Saved;
    QList<QObject *> Backs;
};

QAction *NamedAction(QWidget *form, const QString &name, const QString &text = "")
{
    // The form is the parent, so it deletes the action and a search through its children can find
    // it by name.
    auto *action = new QAction(text, form);
    action->setObjectName(name);
    return action;
}

} // namespace

TEST(OvComComp, ManagerBindsTheFormsActionsByName)
{
    QWidget form;
    QAction *save = NamedAction(&form, "ActionSaveControl", "old");
    QAction *other = NamedAction(&form, "ActionOther", "keep");
    auto *component = new TTwoCommands(&form);
    auto *manager = new TActionManager(&form);

    // Binding happens in this call. The property ActSaveControl is matched with the object name
    // ActionSaveControl, so "Act" in the property stands against "Action" in the name.
    component->SetAActionManager(manager);

    EXPECT_EQ(component->ActSaveControl(), save);
    EXPECT_EQ(save->text(), "Сохранить изменения");
    EXPECT_EQ(save->toolTip(), "Сохранить изменения");
    EXPECT_EQ(component->FSave.Caption, "Сохранить изменения");
    save->trigger();
    ASSERT_EQ(component->Saved.size(), 1);
    EXPECT_EQ(component->Saved[0], save);

    // No "ActionBackControl" on the form: unbound, yet the command runs from code.
    EXPECT_EQ(component->ActBackControl(), nullptr);
    component->Back(nullptr);
    EXPECT_EQ(component->Backs.size(), 1);

    // An action that no property names is left alone.
    other->trigger();
    EXPECT_EQ(other->text(), "keep");
    EXPECT_EQ(component->Saved.size(), 1);
    EXPECT_FALSE(ActionExecuteHandler(other));
}

TEST(OvComComp, ActionSetByHandSurvivesTheManager)
{
    QWidget form;
    // This name does not match ActBackControl, which would need "ActionBackControl". The manager
    // therefore finds nothing and must leave the action set by hand in place.
    QAction *back = NamedAction(&form, "ActionBack");
    auto *component = new TTwoCommands(&form);
    component->SetActBackControl(back);
    component->SetAActionManager(new TActionManager(&form));
    EXPECT_EQ(component->ActBackControl(), back);

    component->SetActBackControl(nullptr);
    EXPECT_EQ(component->ActBackControl(), nullptr);
}

TEST(OvComComp, LastBindingWinsAndADeadComponentRunsNothing)
{
    QWidget form;
    QAction *save = NamedAction(&form, "ActionSaveControl");
    auto *first = new TTwoCommands(&form, "1 ");
    auto *second = new TTwoCommands(&form, "2 ");
    first->SetActSaveControl(save);
    second->SetActSaveControl(save);

    save->trigger();
    EXPECT_EQ(first->Saved.size(), 0);
    EXPECT_EQ(second->Saved.size(), 1);
    EXPECT_EQ(save->text(), "2 Сохранить изменения");
    ASSERT_TRUE(second->FSave.SavedExecute); // the first component's handler
    second->FSave.SavedExecute(save);
    EXPECT_EQ(first->Saved.size(), 1);

    // Deleting the later component does not give the action back to the earlier one: the count
    // stays at the 1 that came from calling the saved handler directly.
    delete second;
    save->trigger();
    EXPECT_EQ(first->Saved.size(), 1);
}

TEST(OvComComp, UpdateHandlersKeepTheEnabledStateCurrent)
{
    QWidget form;
    QAction *save = NamedAction(&form, "ActionSaveControl");
    auto *component = new TTwoCommands(&form);
    bool canSave = false;

    component->WatchSave(&canSave); // no action yet: nothing to watch
    UpdateBoundActions();
    EXPECT_TRUE(save->isEnabled());

    component->SetActSaveControl(save);
    // Repeated because the first call had no action to attach the handler to.
    component->WatchSave(&canSave);
    UpdateBoundActions();
    EXPECT_FALSE(save->isEnabled());

    // The program falling idle runs the handlers by itself.
    canSave = true;
    QEventLoop loop;
    // The loop runs for 30 ms so that the program can fall idle; UpdateBoundActions is
    // deliberately not called here.
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(save->isEnabled());

    delete component;
    canSave = false;
    // The handler went away with its component, so the action keeps its last state although the
    // flag is now false.
    UpdateBoundActions();
    EXPECT_TRUE(save->isEnabled());
}

TEST(OvComComp, FindOrCreateActionNeverCreates)
{
    QWidget form;
    TActionManager manager(&form);
    QAction *existing = NamedAction(&form, "ActionFind");
    TTwoCommands component(nullptr);

    EXPECT_EQ(FindOrCreateAction(&component, &form, &manager, "ActionFind"), existing);
    EXPECT_EQ(FindOrCreateAction(&component, &form, nullptr, "ActionFind"), nullptr);
    EXPECT_EQ(FindOrCreateAction(&component, nullptr, &manager, "ActionFind"), nullptr);
    EXPECT_EQ(FindOrCreateAction(&component, &form, &manager, "ActionFilter"), nullptr);
    // One action on the form means that the failed lookups above added none.
    EXPECT_EQ(form.findChildren<QAction *>().size(), 1);
}

TEST(OvComComp, BoundClickGoesByTheSendersExactClass)
{
    // Without Q_OBJECT this class shares QToolButton's meta-object, so a check by meta-object
    // class name would take it for a plain button. Telling them apart needs the C++ run-time type.
    class TOwnSpeedButton : public QToolButton
    {
    };
    TComboControl binding;
    QList<QObject *> buttons, menus;
    binding.ButtonClick = [&](QObject *sender) { buttons.append(sender); };
    binding.MenuClick = [&](QObject *sender) { menus.append(sender); };

    QToolButton speedButton;
    TOwnSpeedButton ownButton;
    QAction item;
    CallBoundClick(&speedButton, binding);
    CallBoundClick(&ownButton, binding);
    CallBoundClick(&item, binding);
    CallBoundClick(nullptr, binding);

    EXPECT_EQ(buttons, QList<QObject *> { &speedButton });
    EXPECT_EQ(menus, QList<QObject *> { &item });
}

#include "OvComCompTest.moc"
