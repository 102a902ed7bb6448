// The one place that declares what crosses a module boundary: every export of every
// module, the records handed between modules and the modules' file names.
#pragma once

#include <cstdint>

#define ORNAVIK_EXPORT extern "C" __attribute__((visibility("default")))

extern "C" {

// The host callback record. Twelve pointer-sized slots in this order; a receiver
// copies it at once and may find any procedure slot empty.
struct TMassProc
{
    // Writes the caption of column *index (1-based, advanced by the host) into
    // name, zero-terminated and cut at a character boundary; empty past the last.
    void (*GetFieldName)(int32_t *index, char *name, int32_t size);
    void (*NextRow)(void);
    // caption: at most 255 characters.
    void (*SetFieldValue)(const char *caption, const char *value);
    void (*ClearFolder)(void);
    void (*GoToLast)(void);
    void (*BeginLoad)(void);
    void (*EndLoad)(void);
    void (*ReservedProc)(void);
    void (*RecalcFormulas)(void);
    intptr_t Reserved1;
    intptr_t Reserved2;
    intptr_t HostWindow;
};

static_assert(sizeof(TMassProc) == 12 * sizeof(void *), "TMassProc has twelve pointer-sized slots");

// Gives the goods grid a new formulas text.
typedef void (*TProcFormuli)(int32_t dummy, const char *formulas);

// Exports common to every module.
typedef void (*TSyncAppProc)(intptr_t hostWindow);
typedef const char *(*TPluginVersionProc)(void);
typedef const char *(*TLibraryVersionProc)(int32_t details);
typedef int32_t (*TInputOutputStrProc)(const char *command, const char *params, const char **result);

// The main library's own exports.
typedef void (*TInitPathDllProc)(const char *folder);
typedef int32_t (*TPresentDllProc)(void);

// Import calls (the main library forwards them to the import plug-ins).
typedef void (*TImportProc)(const char *file, const TMassProc *host);
typedef void (*TImportTuneProc)(const char *file, const TMassProc *host, int32_t mode);
// sourceName has room for maxLength + 1 bytes.
typedef const char *(*TGetSourceProc)(const char *settingsFile, const TMassProc *host, char *sourceName,
                                      int32_t maxLength, uint8_t *exists);

// The main library's field list (Booleans cross as int32_t, 0 false). LoadAllFieldsCom
// writes at most size bytes, the terminating zero included.
typedef void (*TCreateFieldComProc)(const char *file);
typedef int32_t (*TCountFieldComProc)(void);
typedef const char *(*TGetFieldComProc)(int32_t index);
typedef int32_t (*TSetFieldComProc)(int32_t index, const char *text);
typedef int32_t (*TSaveFieldsComProc)(const char *file);
typedef void (*TDestroyFieldComProc)(void);
typedef int32_t (*TLoadAllFieldsComProc)(const char *file, char *buffer, int32_t size);
typedef int32_t (*TSaveAllFieldsComProc)(const char *file, const char *text);

// The main library's defaults: GetDefaultFields, GetDefaultLabelTemplate,
// GetDefaultFilePriceLabels, GetDefaultTextFileName and their setters are text;
// GetDefaultFirma / SetDefaultFirma Boolean; GetDefaultShtrih / SetDefaultShtrih integer.
// Every setter answers whether the value was written.
typedef const char *(*TGetDefaultTextProc)(void);
typedef int32_t (*TSetDefaultTextProc)(const char *value);
typedef int32_t (*TGetDefaultNumberProc)(void);
typedef int32_t (*TSetDefaultNumberProc)(int32_t value);

} // extern "C"

// File names of the deliverables, all in one folder.
inline constexpr const char *kProgramFile = "OrnavikKivo";
inline constexpr const char *kMainLibraryFile = "OrnavikLibKivo.so";
inline constexpr const char *kDocbridgeFile = "Docbridge.so";
inline constexpr const char *kSheetbridgeFile = "Sheetbridge.so";
inline constexpr const char *kCalcformFile = "Calcform.so";
inline constexpr const char *kTabsourceFile = "Tabsource.so";
inline constexpr const char *kTextsourceFile = "Textsource.so";
inline constexpr const char *kSetupFile = "SETUP_KIVO";
