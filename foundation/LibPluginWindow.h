// The host's application window that a plug-in lends to its dialogs and message
// boxes. Each module links its own copy, so each plug-in keeps its own handle, and
// the handle ends with the module: nothing is left to put back at unload.
#pragma once

#include <cstdint>

class QWidget;

// Takes the given handle (a window's winId(), 0 for none) until the next call.
void SyncPluginWindow(intptr_t hostWindow);
intptr_t PluginWindowHandle();
// The window behind the handle; none when the handle is 0 or the window is gone.
QWidget *PluginOwnerWindow();
