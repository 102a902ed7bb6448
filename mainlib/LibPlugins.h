// The five plug-ins of the main library: where each is loaded from, loading at first
// need (and again at every need while loading fails), the calls into them and the
// report of one that is missing. Modules are only ever loaded by absolute path.
#pragma once

#include <QByteArray>
#include <QString>

enum class TPlugin { Docbridge, Sheetbridge, Tabsource, Textsource, Calcform };

// The order in which the version query loads, asks and unloads them.
inline constexpr TPlugin kAllPlugins[] = { TPlugin::Docbridge, TPlugin::Sheetbridge, TPlugin::Tabsource,
                                           TPlugin::Textsource, TPlugin::Calcform };

// One trailing "/" is dropped and a relative folder made absolute; an empty folder
// means the main library's own folder. Plug-ins already loaded stay loaded from where
// they were.
void SetPluginFolder(const QString &folder);
QString PluginFolder();
// The folder of the module this code is linked into.
QString LibraryFolder();
QString PluginDllPath(TPlugin plugin);

// Loads the plug-in unless it is loaded; on failure requests the missing-plug-in
// report and answers false.
bool LoadPluginLibrary(TPlugin plugin);
void UnloadPluginLibrary(TPlugin plugin);
void UnloadAllPlugins();
bool PluginLoaded(TPlugin plugin);
// "Проверьте наличие библиотеки" and the plug-in's path, in the library's deferred box.
void ReportMissingPlugin(TPlugin plugin);

// One routed command: load, SyncApp when exported (with the application window the
// caller lent the library, LibPluginWindow), then the plug-in's InputOutputStr
// with result as given. 0 when the plug-in cannot be loaded, lacks InputOutputStr
// (nothing reported then) or fails; the result text is the plug-in's.
int RunPluginCommand(TPlugin plugin, const char *command, const char *params, const char **result);
// The same with the answer copied at once and parsed by the caller.
int RunPluginCommand(TPlugin plugin, const char *command, const QByteArray &params, QByteArray &answer);

// An import export of Tabsource or Textsource, ready to call: the plug-in is loaded
// and has had its SyncApp. nullptr, with the missing-plug-in report, when the plug-in
// or the export is missing.
void *PluginImportExport(TPlugin plugin, const char *name);

// The plug-in's GetVersia text, empty when it is not loaded, lacks it or fails.
QByteArray PluginVersion(TPlugin plugin);
