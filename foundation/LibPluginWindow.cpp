// The host's application window of a plug-in.
#include "foundation/LibPluginWindow.h"

#include <QWidget>

namespace {

// Holds a window id as an integer, with 0 for no owner. An id stays valid to look up after its
// window closes, where a stored pointer would dangle.
intptr_t gHostWindow = 0;
intptr_t gRememberedWindow = 0;

} // namespace

void SyncPluginWindow(intptr_t hostWindow)
{
    // Saved before the overwrite: calls with 5 and then 7 leave 5 remembered and 7 in force.
    // Swapping the two lines would lose the earlier handle.
    gRememberedWindow = gHostWindow;
    gHostWindow = hostWindow;
}

void SetPluginWindowHandle(intptr_t handle)
{
    // Leaves gRememberedWindow alone, so an earlier SyncPluginWindow can still be undone from it.
    gHostWindow = handle;
}

intptr_t PluginWindowHandle()
{
    return gHostWindow;
}

intptr_t RememberedPluginWindowHandle()
{
    return gRememberedWindow;
}

QWidget *PluginOwnerWindow()
{
    // The lookup runs on each call and covers only this process's Qt widgets, so an id that
    // belongs to none of them gives null as well. Callers should not keep the pointer.
    return gHostWindow ? QWidget::find(static_cast<WId>(gHostWindow)) : nullptr;
}
