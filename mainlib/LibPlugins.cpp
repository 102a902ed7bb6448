/*
 * Loads the plug-in libraries on demand and calls their exports by name. A command goes from
 * RunPluginCommand to LoadPluginLibrary, then SyncPlugin, then the plug-in's InputOutputStr. The
 * open handles in gPlugins and the folder in gPluginFolder are shared by all functions here and
 * have no lock.
 */
#include "mainlib/LibPlugins.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPluginWindow.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/ModuleExports.h"
#include "foundation/OvDeferredMessage.h"
#include "platform/PathTools.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

struct TPluginState
{
    const char *File;
    void *Handle = nullptr;
};

// The order must follow the numbers of TPlugin, because State uses them as the index.
TPluginState gPlugins[] = {
    { kDocbridgeFile }, { kSheetbridgeFile }, { kTabsourceFile }, { kTextsourceFile }, { kCalcformFile },
};

QString gPluginFolder;

TPluginState &State(TPlugin plugin)
{
    return gPlugins[static_cast<int>(plugin)];
}

void *Symbol(TPlugin plugin, const char *name)
{
    // With glibc a null handle makes dlsym search the whole process, so a plug-in that is not
    // loaded is answered with null before that.
    void *handle = State(plugin).Handle;
    return handle ? dlsym(handle, name) : nullptr;
}

void SyncPlugin(TPlugin plugin)
{
    if (auto sync = reinterpret_cast<TSyncAppProc>(Symbol(plugin, "SyncApp")))
        sync(PluginWindowHandle());
}

// Unloads every plug-in when the library itself goes, so none outlives the code that
// holds its handle.
struct TPluginsUnloader
{
    // This object is defined after gPluginFolder and so is destroyed before it, which keeps the
    // string usable here.
    ~TPluginsUnloader()
    {
        UnloadAllPlugins();
        gPluginFolder.clear();
    }
} gUnloader;

} // namespace

void SetPluginFolder(const QString &folder)
{
    QString path = folder;
    // A lone "/" is kept, as it is the root folder.
    if (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    // A relative folder is taken from the current one now, so that no later load
    // depends on where the process has gone since.
    gPluginFolder = path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

QString PluginFolder()
{
    return gPluginFolder;
}

QString LibraryFolder()
{
    Dl_info info {};
    // dladdr is given an address inside this code, so it names the library that holds it and not
    // the program that loaded it.
    if (!dladdr(reinterpret_cast<const void *>(&LibraryFolder), &info) || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

QString PluginDllPath(TPlugin plugin)
{
    const QString folder = gPluginFolder.isEmpty() ? LibraryFolder() : gPluginFolder;
    return JoinPath(folder, QString::fromUtf8(State(plugin).File));
}

bool LoadPluginLibrary(TPlugin plugin)
{
    TPluginState &state = State(plugin);
    // Only success is remembered: after a failed load the handle stays null and the next call
    // tries again.
    if (state.Handle)
        return true;
    // RTLD_NOW makes unresolved symbols fail here rather than in a later call. RTLD_LOCAL keeps
    // the plug-ins' symbols apart, since several may export the same names.
    state.Handle = dlopen(QFile::encodeName(PluginDllPath(plugin)).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!state.Handle)
        ReportMissingPlugin(plugin);
    return state.Handle != nullptr;
}

void UnloadPluginLibrary(TPlugin plugin)
{
    TPluginState &state = State(plugin);
    if (state.Handle)
        dlclose(state.Handle);
    // Setting null makes a second unload harmless and lets the next load open the file again.
    // Pointers from PluginImportExport must not be used after this.
    state.Handle = nullptr;
}

void UnloadAllPlugins()
{
    for (TPlugin plugin : kAllPlugins)
        UnloadPluginLibrary(plugin);
}

bool PluginLoaded(TPlugin plugin)
{
    return State(plugin).Handle != nullptr;
}

void ReportMissingPlugin(TPlugin plugin)
{
    const QString text =
        TxtCheckLibraryPresent() + QStringLiteral(" \"") + PluginDllPath(plugin) + QStringLiteral("\"!");
    DeferredMessage().ShowDeferredMessage(PluginOwnerWindow(), text, MbOk);
}

int RunPluginCommand(TPlugin plugin, const char *command, const char *params, const char **result)
{
    try {
        if (!LoadPluginLibrary(plugin))
            return 0;
        SyncPlugin(plugin);
        auto inputOutput = reinterpret_cast<TInputOutputStrProc>(Symbol(plugin, "InputOutputStr"));
        if (!inputOutput)
            return 0;
        return inputOutput(command, params ? params : "", result);
    } catch (...) {
        // A plug-in that cannot be loaded, a missing export and an exception all give 0.
        return 0;
    }
}

int RunPluginCommand(TPlugin plugin, const char *command, const QByteArray &params, QByteArray &answer)
{
    const char *result = "";
    const int number = RunPluginCommand(plugin, command, params.constData(), &result);
    // The text is copied at once, so the answer does not depend on memory the plug-in may reuse or
    // free.
    answer = QByteArray(result ? result : "");
    return number;
}

void *PluginImportExport(TPlugin plugin, const char *name)
{
    if (!LoadPluginLibrary(plugin)) {
        ReportMissingPlugin(plugin);
        return nullptr;
    }
    SyncPlugin(plugin);
    void *procedure = Symbol(plugin, name);
    if (!procedure)
        ReportMissingPlugin(plugin);
    return procedure;
}

QByteArray PluginVersion(TPlugin plugin)
{
    try {
        // This does not load the plug-in: one that is not loaded has no symbol and gives an empty
        // version.
        auto version = reinterpret_cast<TPluginVersionProc>(Symbol(plugin, "GetVersia"));
        const char *text = version ? version() : nullptr;
        return QByteArray(text ? text : "");
    } catch (...) {
        return {};
    }
}
