// The protocol of the command plug-ins' export InputOutputStr: a table of commands
// whose names match in any letter case, the keys each reads before it does anything,
// the host callback record copied whole, the owner of the command's windows, and the
// result text the module keeps until the next call.
#pragma once

#include "foundation/LibValuesInString.h"
#include "foundation/ModuleExports.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <span>

// Whether command names known: both upper-cased by the locale's rules.
bool IsPluginCommand(const char *command, const char *known);

// Keeps text as the module's result text, valid until the next call into the
// module, and points *result at it.
void SetPluginResult(const char **result, QByteArray text);

// The host's column captions: GetFieldName from index 1 until it gives an empty
// caption; none without that slot.
QStringList HostFieldCaptions(const TMassProc &host);

// Who owns the windows a command shows.
enum class TPluginOwner {
    // The host window the main library set.
    Host,
    // None: the handle is cleared, nothing remembered.
    None,
    // None through SyncApp with 0, which remembers the host's handle.
    NoneRemembered,
    // None while the command runs; the handle in force before comes back after it.
    NoneWhileRunning,
};

// One command while it runs: the parameters it was given, and the host record.
struct TPluginCall
{
    TStringSet Params;
    // A copy of the record under "MassProc", for the commands that need one.
    TMassProc Host {};
    const char **Result = nullptr;

    // The value of a key; empty when it is missing.
    QString Text(QStringView key) const;
    // A flag: false when missing or not a Boolean.
    bool Flag(QStringView key) const;
    // Empties the parameters, puts the answer's keys into them and hands their text
    // back as the result text.
    void Answer(std::initializer_list<std::pair<const char *, QString>> keys);
};

// A command of a plug-in: its name, the text keys it cannot run without, whether it
// needs the host record, the owner of its windows and what it does (none while the
// command is not built: it then answers 0 after its checks).
struct TPluginCommand
{
    const char *Name;
    std::initializer_list<const char *> TextKeys;
    bool NeedsHost;
    TPluginOwner Owner;
    int32_t (*Run)(TPluginCall &call);
};

// Runs the command of the table that command names. None matches: 0, *result as the
// caller set it. A missing text key, or a "MassProc" that is missing, zero or not a
// number, fails the command (0) before anything runs or any window opens. An error
// that escapes the command gives 0 and leaves the module usable.
int32_t RunPluginCommand(std::span<const TPluginCommand> commands, const char *command, const char *params,
                         const char **result);
