// The host's application window of a plug-in.
#include "foundation/LibPluginWindow.h"

#include <QWidget>

namespace {

intptr_t gHostWindow = 0;

} // namespace

void SyncPluginWindow(intptr_t hostWindow)
{
    gHostWindow = hostWindow;
}

intptr_t PluginWindowHandle()
{
    return gHostWindow;
}

QWidget *PluginOwnerWindow()
{
    return gHostWindow ? QWidget::find(static_cast<WId>(gHostWindow)) : nullptr;
}
