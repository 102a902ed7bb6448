// The host's application window that a plug-in lends to its dialogs and message
// boxes. Each module links its own copy, so each plug-in keeps its own handle. The
// handle ends with the module; the one remembered by the last SyncApp is what an
// unload puts back, which nothing outside the module can see.
#pragma once

#include <cstdint>

class QWidget;

// SyncApp: remembers the handle in force, then takes the given one (a window's
// winId(), 0 for none) until the next call.
void SyncPluginWindow(intptr_t hostWindow);
// Sets the handle without remembering anything, as the commands whose windows have no
// owner do.
void SetPluginWindowHandle(intptr_t handle);
intptr_t PluginWindowHandle();
// The handle in force before the last SyncPluginWindow; 0 before the first.
intptr_t RememberedPluginWindowHandle();
// The window behind the handle; none when the handle is 0 or the window is gone.
QWidget *PluginOwnerWindow();
