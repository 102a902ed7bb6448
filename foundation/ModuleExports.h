// The one place that declares what crosses a module boundary: every export of every
// module, the records handed between modules and the modules' file names.
//
// Texts are zero-terminated UTF-8; the caller owns what it passes in, and a returned
// text belongs to the module that returns it and stays valid until the next call into
// that module. Booleans cross as int32_t (0 false, any other value true). No C++
// exception ever leaves an export: each catches everything and answers 0, false or an
// empty text, or, where its caller must see the failure, kExportFailed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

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

// The goods grid as the main program hands it to the formulas plug-in under
// "DBGrid": the address of this record, which the host fills and keeps alive while
// the command runs. A receiver checks Magic and Size before anything else. Every
// operation is set and takes Context first; none throws. A returned text stays valid
// until the next call through the record.
struct TDBGridRecord
{
    uint32_t Magic; // kDBGridRecordMagic
    uint32_t Size; // sizeof(TDBGridRecord) of the host
    void *Context;

    // The grid's columns in their order, the mark column included; column from 0.
    int32_t (*ColumnCount)(void *context);
    // The column's title caption when one is set, else its field's display name.
    const char *(*ColumnCaption)(void *context, int32_t column);
    const char *(*ColumnFieldName)(void *context, int32_t column);
    // Hides (0) or shows the grid while all rows are walked.
    void (*SetVisible)(void *context, int32_t visible);

    // The rows of the grid's data set: the current folder with any filter.
    int32_t (*RecordCount)(void *context);
    // i1 of the current row; 0 when there is none.
    int64_t (*CurrentKey)(void *context);
    void (*First)(void *context);
    void (*Next)(void *context);
    int32_t (*Eof)(void *context);
    // Edits and posts the current row, so that the host computes its formula
    // columns; false when posting failed.
    int32_t (*EditPost)(void *context);
    // Makes the row with this i1 current; false when there is none.
    int32_t (*LocateKey)(void *context, int64_t key);
};

static_assert(offsetof(TDBGridRecord, Size) == 4 && offsetof(TDBGridRecord, Context) == 8,
              "TDBGridRecord starts with its magic number and size");

// Gives the goods grid a new formulas text.
typedef void (*TProcFormuli)(int32_t dummy, const char *formulas);

// Exports common to every module.
typedef void (*TSyncAppProc)(intptr_t hostWindow);
typedef const char *(*TPluginVersionProc)(void);
typedef const char *(*TLibraryVersionProc)(int32_t details);
// The caller sets *result to "" first; the callee may leave it untouched.
typedef int32_t (*TInputOutputStrProc)(const char *command, const char *params, const char **result);

// The main library's own exports.
typedef void (*TInitPathDllProc)(const char *folder);
typedef int32_t (*TPresentDllProc)(void);

// Import calls (the main library forwards them to the import plug-ins): 0, or
// kExportFailed for an error raised inside.
typedef int32_t (*TImportProc)(const char *file, const TMassProc *host);
typedef int32_t (*TImportTuneProc)(const char *file, const TMassProc *host, int32_t mode);
// sourceName has room for maxLength + 1 bytes and is never cut inside a character;
// the answer is nullptr for an error raised inside.
typedef const char *(*TGetSourceProc)(const char *settingsFile, const TMassProc *host, char *sourceName,
                                      int32_t maxLength, uint8_t *exists);

// Field list: one list in memory, and whole list files moved at once.
typedef void (*TCreateFieldComProc)(const char *file);
typedef int32_t (*TCountFieldComProc)(void);
// Valid until the list changes.
typedef const char *(*TGetFieldComProc)(int32_t index);
typedef int32_t (*TSetFieldComProc)(int32_t index, const char *text);
typedef int32_t (*TSaveFieldsComProc)(const char *file);
typedef void (*TDestroyFieldComProc)(void);
// Writes at most size bytes, the terminating zero included, never cutting a
// character; 1 read, 0 not readable, or kExportFailed.
typedef int32_t (*TLoadAllFieldsComProc)(const char *file, char *buffer, int32_t size);
// 1 written, 0 not written, or kExportFailed.
typedef int32_t (*TSaveAllFieldsComProc)(const char *file, const char *text);

// Defaults of the outside command program: a getter and a setter (true when written)
// for each value.
typedef const char *(*TGetDefaultTextProc)(void);
typedef int32_t (*TSetDefaultTextProc)(const char *value);
typedef int32_t (*TGetDefaultNumberProc)(void);
typedef int32_t (*TSetDefaultNumberProc)(int32_t value);

} // extern "C"

// The answer of an export whose caller must see an error raised inside it (the
// import calls, LoadAllFieldsCom and SaveAllFieldsCom): the caller raises it again on
// its side. It is never meant as a Boolean true.
inline constexpr int32_t kExportFailed = INT32_MIN;

inline constexpr uint32_t kDBGridRecordMagic = 0x4F564447; // "OVDG"

// Whether grid is a record this module can use.
inline bool IsDBGridRecord(const TDBGridRecord *grid)
{
    return grid && grid->Magic == kDBGridRecordMagic && grid->Size >= sizeof(TDBGridRecord);
}

// Declares an export with the signature of its pointer type above.
#define ORNAVIK_DECLARE_EXPORT(proc, name) ORNAVIK_EXPORT std::remove_pointer_t<proc> name

// Each module's exports. The build defines ORNAVIK_MODULE_<NAME> for a module's own
// sources, so that each one's definitions are checked against its list; the main
// library and the plug-ins differ in GetVersia, so no source sees both lists.
#if defined(ORNAVIK_MODULE_ORNAVIKLIBKIVO)
ORNAVIK_DECLARE_EXPORT(TSyncAppProc, SyncApp);
ORNAVIK_DECLARE_EXPORT(TLibraryVersionProc, GetVersia);
ORNAVIK_DECLARE_EXPORT(TInputOutputStrProc, InputOutputStr);
ORNAVIK_DECLARE_EXPORT(TInitPathDllProc, InitPathDll);
ORNAVIK_DECLARE_EXPORT(TPresentDllProc, PresentDLL);
ORNAVIK_DECLARE_EXPORT(TImportProc, ImportTxtEx);
ORNAVIK_DECLARE_EXPORT(TImportTuneProc, ImportTxtTuneEx);
ORNAVIK_DECLARE_EXPORT(TGetSourceProc, GetSourceFromTxt);
ORNAVIK_DECLARE_EXPORT(TImportProc, ImportDBEx);
ORNAVIK_DECLARE_EXPORT(TImportTuneProc, ImportDBTuneEx);
ORNAVIK_DECLARE_EXPORT(TGetSourceProc, GetSourceFromDB);
ORNAVIK_DECLARE_EXPORT(TCreateFieldComProc, CreateFieldCom);
ORNAVIK_DECLARE_EXPORT(TCountFieldComProc, CountFieldCom);
ORNAVIK_DECLARE_EXPORT(TGetFieldComProc, GetFieldCom);
ORNAVIK_DECLARE_EXPORT(TSetFieldComProc, SetFieldCom);
ORNAVIK_DECLARE_EXPORT(TSaveFieldsComProc, SaveFieldsCom);
ORNAVIK_DECLARE_EXPORT(TDestroyFieldComProc, DestroyFieldCom);
ORNAVIK_DECLARE_EXPORT(TLoadAllFieldsComProc, LoadAllFieldsCom);
ORNAVIK_DECLARE_EXPORT(TSaveAllFieldsComProc, SaveAllFieldsCom);
// "Fields"/"TabFields"
ORNAVIK_DECLARE_EXPORT(TGetDefaultTextProc, GetDefaultFields);
ORNAVIK_DECLARE_EXPORT(TSetDefaultTextProc, SetDefaultFields);
// "Files"/"LabelTemplate"
ORNAVIK_DECLARE_EXPORT(TGetDefaultTextProc, GetDefaultLabelTemplate);
ORNAVIK_DECLARE_EXPORT(TSetDefaultTextProc, SetDefaultLabelTemplate);
// "ForPrint"/"DefaultFirma", a Boolean
ORNAVIK_DECLARE_EXPORT(TGetDefaultNumberProc, GetDefaultFirma);
ORNAVIK_DECLARE_EXPORT(TSetDefaultNumberProc, SetDefaultFirma);
// "ForPrint"/"DefaultShtrih"
ORNAVIK_DECLARE_EXPORT(TGetDefaultNumberProc, GetDefaultShtrih);
ORNAVIK_DECLARE_EXPORT(TSetDefaultNumberProc, SetDefaultShtrih);
// "Files"/"FilePriceLabels"
ORNAVIK_DECLARE_EXPORT(TGetDefaultTextProc, GetDefaultFilePriceLabels);
ORNAVIK_DECLARE_EXPORT(TSetDefaultTextProc, SetDefaultFilePriceLabels);
// "ForPrint"/"DefaultTextFileName"
ORNAVIK_DECLARE_EXPORT(TGetDefaultTextProc, GetDefaultTextFileName);
ORNAVIK_DECLARE_EXPORT(TSetDefaultTextProc, SetDefaultTextFileName);
#elif defined(ORNAVIK_MODULE_CALCFORM) || defined(ORNAVIK_MODULE_DOCBRIDGE) || defined(ORNAVIK_MODULE_SHEETBRIDGE)
ORNAVIK_DECLARE_EXPORT(TSyncAppProc, SyncApp);
ORNAVIK_DECLARE_EXPORT(TPluginVersionProc, GetVersia);
ORNAVIK_DECLARE_EXPORT(TInputOutputStrProc, InputOutputStr);
#elif defined(ORNAVIK_MODULE_TABSOURCE)
ORNAVIK_DECLARE_EXPORT(TSyncAppProc, SyncApp);
ORNAVIK_DECLARE_EXPORT(TPluginVersionProc, GetVersia);
ORNAVIK_DECLARE_EXPORT(TImportProc, ImportDBEx);
ORNAVIK_DECLARE_EXPORT(TImportTuneProc, ImportDBTuneEx);
ORNAVIK_DECLARE_EXPORT(TGetSourceProc, GetSourceFromDB);
#elif defined(ORNAVIK_MODULE_TEXTSOURCE)
ORNAVIK_DECLARE_EXPORT(TSyncAppProc, SyncApp);
ORNAVIK_DECLARE_EXPORT(TPluginVersionProc, GetVersia);
ORNAVIK_DECLARE_EXPORT(TImportProc, ImportTxtEx);
ORNAVIK_DECLARE_EXPORT(TImportTuneProc, ImportTxtTuneEx);
ORNAVIK_DECLARE_EXPORT(TGetSourceProc, GetSourceFromTxt);
#endif

// File names of the deliverables, all in one folder.
inline constexpr const char *kProgramFile = "OrnavikKivo";
inline constexpr const char *kMainLibraryFile = "OrnavikLibKivo.so";
inline constexpr const char *kDocbridgeFile = "Docbridge.so";
inline constexpr const char *kSheetbridgeFile = "Sheetbridge.so";
inline constexpr const char *kCalcformFile = "Calcform.so";
inline constexpr const char *kTabsourceFile = "Tabsource.so";
inline constexpr const char *kTextsourceFile = "Textsource.so";
inline constexpr const char *kSetupFile = "SETUP_KIVO";
