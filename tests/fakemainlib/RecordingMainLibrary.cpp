// A main library that records every call with its arguments and answers as the test
// sets it up through the Fake... exports.
#include "foundation/ModuleExports.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// What InputOutputStr gives back for one command: its return value and the text behind *result.
struct TAnswer
{
    int32_t Number = 0;
    std::string Result;
};

// One entry per call, in call order: the export's name, then its arguments as text. The exports
// record before doing anything else, so a call that is set up to fail is listed too.
std::vector<std::vector<std::string>> gCalls;
std::map<std::string, TAnswer> gAnswers;
// Keyed by the exact export name; an export without an entry answers with the fallback it passes
// to Status.
std::map<std::string, int32_t> gStatus;
std::string gFieldList;
std::string gSourceName;
// Set: "SetFormulsCNN" gives the grid this formulas text and recalculates every row,
// as the formulas plug-in's "Пересчитать" does.
bool gRecalc = false;
std::string gRecalcFormulas;
uint8_t gSourceExists = 0;
// What was handed back, alive until the next call.
std::string gReturned;

void Record(std::vector<std::string> call)
{
    gCalls.push_back(std::move(call));
}

std::string Text(const char *text)
{
    // "<null>" keeps a null argument apart from an empty one and avoids building a std::string
    // from a null pointer.
    return text ? text : "<null>";
}

// The twelve slots as decimal numbers.
std::string Slots(const TMassProc *host)
{
    if (!host)
        return "<null>";
    // The bytes are copied as they lie, so TMassProc must be at least twelve pointers large. The
    // slots are just written out as numbers here; none of them is called.
    intptr_t slots[12];
    std::memcpy(slots, host, sizeof slots);
    std::string text;
    for (intptr_t slot : slots)
        text += (text.empty() ? "" : ",") + std::to_string(slot);
    return text;
}

int32_t Status(const char *exportName, int32_t fallback)
{
    const auto found = gStatus.find(exportName);
    return found == gStatus.end() ? fallback : found->second;
}

const char *Source(const char *exportName, const char *settingsFile, const TMassProc *host, char *sourceName,
                   int32_t maxLength, uint8_t *exists)
{
    Record({ exportName, Text(settingsFile), Slots(host), std::to_string(maxLength) });
    // A failure set through FakeStatus returns null and leaves sourceName and *exists as the
    // caller had them.
    if (Status(exportName, 0) == kExportFailed)
        return nullptr;
    // Raw bytes up to the limit, as a careless plug-in would cut them.
    const std::size_t length = std::min(gSourceName.size(), std::size_t(maxLength));
    // maxLength does not count the terminator: with a 10-byte name and a limit of 4, four bytes
    // are copied and the zero lands at index 4, so the buffer must hold maxLength + 1 bytes.
    std::memcpy(sourceName, gSourceName.data(), length);
    sourceName[length] = 0;
    *exists = gSourceExists;
    // The answer shows which settings file arrived: "dir/a.txt" gives "src-a.txt". Without a
    // slash, npos + 1 wraps to 0 and the whole path is kept.
    const std::string path = Text(settingsFile);
    gReturned = "src-" + path.substr(path.rfind('/') + 1);
    return gReturned.c_str();
}

// The value of a field of a value string; empty when it is missing.
std::string FieldValue(const std::string &params, const std::string &name)
{
    // Byte 4 opens a field, byte 5 stands before its value and byte 6 closes it: 4 "name=DBGrid" 5
    // "value=123" 6 gives "123". A value with no byte 6 after it runs to the end of the string.
    const std::string head = "\x04name=" + name + "\x05value=";
    const std::size_t start = params.find(head);
    if (start == std::string::npos)
        return {};
    const std::size_t value = start + head.size();
    const std::size_t end = params.find('\x06', value);
    return params.substr(value, end == std::string::npos ? std::string::npos : end - value);
}

void RecalcThroughTheHost(const std::string &params)
{
    // The host passes addresses as decimal text. A missing field gives an empty string, which
    // strtoll turns into 0, so the pointer is null and the check below stops.
    const auto procedure =
        reinterpret_cast<TProcFormuli>(std::strtoll(FieldValue(params, "ProcFormuli").c_str(), nullptr, 10));
    const auto *grid =
        reinterpret_cast<const TDBGridRecord *>(std::strtoll(FieldValue(params, "DBGrid").c_str(), nullptr, 10));
    if (!procedure || !IsDBGridRecord(grid))
        return;
    // The formulas go to the host before the walk, so each row is posted with the new text already
    // in place.
    procedure(0, gRecalcFormulas.c_str());
    for (grid->First(grid->Context); !grid->Eof(grid->Context); grid->Next(grid->Context))
        grid->EditPost(grid->Context);
}

} // namespace

ORNAVIK_EXPORT void SyncApp(intptr_t hostWindow)
{
    Record({ "SyncApp", std::to_string(hostWindow) });
}

ORNAVIK_EXPORT const char *GetVersia(int32_t details)
{
    Record({ "GetVersia", std::to_string(details) });
    return details ? "fake library\nwith plug-ins" : "fake library";
}

ORNAVIK_EXPORT int32_t InputOutputStr(const char *command, const char *params, const char **result)
{
    Record({ "InputOutputStr", Text(command), Text(params) });
    // This runs before the answer is put into gReturned, so a call that the host makes back into
    // the library meanwhile cannot overwrite it.
    if (gRecalc && Text(command) == "SetFormulsCNN")
        RecalcThroughTheHost(Text(params));
    const auto found = gAnswers.find(Text(command));
    // A command without a prepared answer returns 0 and leaves *result untouched.
    if (found == gAnswers.end())
        return 0;
    gReturned = found->second.Result;
    *result = gReturned.c_str();
    return found->second.Number;
}

ORNAVIK_EXPORT int32_t ImportTxtEx(const char *file, const TMassProc *host)
{
    Record({ "ImportTxtEx", Text(file), Slots(host) });
    return Status("ImportTxtEx", 0);
}

ORNAVIK_EXPORT int32_t ImportTxtTuneEx(const char *file, const TMassProc *host, int32_t mode)
{
    Record({ "ImportTxtTuneEx", Text(file), Slots(host), std::to_string(mode) });
    return Status("ImportTxtTuneEx", 0);
}

ORNAVIK_EXPORT int32_t ImportDBEx(const char *file, const TMassProc *host)
{
    Record({ "ImportDBEx", Text(file), Slots(host) });
    return Status("ImportDBEx", 0);
}

ORNAVIK_EXPORT int32_t ImportDBTuneEx(const char *file, const TMassProc *host, int32_t mode)
{
    Record({ "ImportDBTuneEx", Text(file), Slots(host), std::to_string(mode) });
    return Status("ImportDBTuneEx", 0);
}

ORNAVIK_EXPORT const char *GetSourceFromTxt(const char *settingsFile, const TMassProc *host, char *sourceName,
                                            int32_t maxLength, uint8_t *exists)
{
    return Source("GetSourceFromTxt", settingsFile, host, sourceName, maxLength, exists);
}

ORNAVIK_EXPORT const char *GetSourceFromDB(const char *settingsFile, const TMassProc *host, char *sourceName,
                                           int32_t maxLength, uint8_t *exists)
{
    return Source("GetSourceFromDB", settingsFile, host, sourceName, maxLength, exists);
}

ORNAVIK_EXPORT int32_t LoadAllFieldsCom(const char *file, char *buffer, int32_t size)
{
    Record({ "LoadAllFieldsCom", Text(file), std::to_string(size) });
    const int32_t status = Status("LoadAllFieldsCom", 1);
    if (status == kExportFailed || size < 1)
        return status;
    // Raw bytes up to the size, as a careless library would cut them.
    const std::size_t length = std::min(gFieldList.size(), std::size_t(size - 1));
    // Unlike maxLength in Source, size includes the terminator: a size of 5 copies at most four
    // bytes and puts the zero at index 4. Below 1 there is no room even for that, hence the return
    // above.
    std::memcpy(buffer, gFieldList.data(), length);
    buffer[length] = 0;
    return status;
}

ORNAVIK_EXPORT int32_t SaveAllFieldsCom(const char *file, const char *text)
{
    Record({ "SaveAllFieldsCom", Text(file), Text(text) });
    return Status("SaveAllFieldsCom", 1);
}

// The test's side.

ORNAVIK_EXPORT void FakeReset()
{
    // Puts back the state a fresh library starts with, except gReturned, so text handed out
    // earlier stays readable until the next call that fills it.
    gCalls.clear();
    gAnswers.clear();
    gStatus.clear();
    gFieldList.clear();
    gSourceName.clear();
    gSourceExists = 0;
    gRecalc = false;
    gRecalcFormulas.clear();
}

ORNAVIK_EXPORT int32_t FakeCallCount()
{
    return int32_t(gCalls.size());
}

// The export's name and its arguments, separated by byte 31.
ORNAVIK_EXPORT const char *FakeCall(int32_t index)
{
    // Shares gReturned with InputOutputStr and the source exports, so their text must be copied
    // before asking for a recorded call. An index out of range makes at() throw.
    gReturned.clear();
    for (const std::string &part : gCalls.at(std::size_t(index)))
        gReturned += (gReturned.empty() ? "" : "\x1f") + part;
    return gReturned.c_str();
}

// InputOutputStr answers number and result for command.
ORNAVIK_EXPORT void FakeAnswer(const char *command, int32_t number, const char *result)
{
    gAnswers[command] = { number, result };
}

// What the import and field-list exports answer.
ORNAVIK_EXPORT void FakeStatus(const char *exportName, int32_t status)
{
    gStatus[exportName] = status;
}

ORNAVIK_EXPORT void FakeFieldList(const char *text)
{
    gFieldList = text;
}

ORNAVIK_EXPORT void FakeRecalcWith(const char *formulas)
{
    // Stays on for each later "SetFormulsCNN" until FakeReset.
    gRecalc = true;
    gRecalcFormulas = formulas;
}

ORNAVIK_EXPORT void FakeSourceName(const char *name, uint8_t exists)
{
    gSourceName = name;
    gSourceExists = exists;
}
