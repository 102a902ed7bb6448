// The main program's client of the main library: binds the library beside the
// program at the first call that needs it (and again while loading fails, never
// unloading it), looks each export up by name at each call, and offers one sender per
// string command and direct export, so that nothing else in the program builds a
// value string for the library or touches it. A missing library or export is
// reported in the deferred message box; the call then answers 0, false or empty.
#pragma once

#include "foundation/ModuleExports.h"

#include <QString>

#include <functional>
#include <stdexcept>

class QWidget;
class TStringSet;

// An error that the library raised inside an import or field-list call, raised again
// here for the caller.
class TMainLibraryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The program's application window: the library's windows belong to it (through
// "SyncApp") and so do the deferred reports. None until the main window sets itself.
void SetApplicationWindow(QWidget *window);
QWidget *ApplicationWindow();
// Its native handle, 0 when there is none.
intptr_t ApplicationWindowHandle();

// Binding. Until BindMainLibrary every call finds no library and reports nothing; it
// also makes GetLibraryVersion the source of the About box's library version.
void BindMainLibrary();
// Back to the state before BindMainLibrary: no binding, no library version source and
// no folder, so that nothing of one user of the client reaches the next.
void UnbindMainLibrary();
// The folder the library is loaded from; empty until the first load, which takes the
// program's own folder. Setting it forgets a loaded library (without unloading it),
// so that the next call loads from there: tests point it at their fake libraries.
void SetMainLibraryFolder(const QString &folder);
QString MainLibraryFolder();
// The folder, "/" and the library's file name; the bare name while the folder is empty.
QString MainLibraryPath();
void EnsureMainLibrary();
// The dlopen handle, or nullptr.
void *MainLibraryModule();
void ReportLibraryMissing();
void ReportLibraryVersionError();

// "SyncApp", then "InputOutputStr" with the command and input; answer (when given)
// gets the library's answer. The library's number, or 0 when the library or the
// export is missing (reported).
int CallLibraryCommand(const QString &command, const TStringSet &input, TStringSet *answer);

// Senders of string commands: they catch every error and then answer false, 0 or an
// empty text. "fields" is always the goods table's column captions, one per line.
bool EditFormats(const TDBGridRecord *grid);
// Empty when the library has no formats text; a wrong answer is reported as a wrong
// library version, a missing formats file is not.
QString GetFormatsText();
bool EditFormulas(const TDBGridRecord *grid, TProcFormuli applyFormulas);
QString GetFormulasText();
// Afterwards the application window is shown and brought to the front.
void ImportFromExcel(const QString &file, const TMassProc &host);
// A template given without a folder is taken in the active template folder; ".DOC" and
// ".DOCX" go to the word processor, ".XLS" and ".XLSX" to the spreadsheet, any other
// extension sends nothing.
bool EditLabelTemplate(const QString &fields, const QString &templateFile);
void CheckLabelTemplate(const QString &fields, const QString &templateFile);
void ImportWordLabelTemplates(const QString &fields);
void ImportExcelLabelTemplates(const QString &fields);
// Both are sent with every print; until set, 0 and false.
void SetBarcodeFontVariant(int variant);
void SetDisabledFirm(bool disabled);
// Nothing is sent for an empty table text.
void PrintPriceLabels(const QString &templateFile, const QString &tableText);

// Direct exports. The import calls and the field-list calls raise TMainLibraryError
// for an error raised inside the library.
void ImportFromText(const QString &file, const TMassProc &host);
// mode: 1 silently with the saved settings, 0 with the dialog.
void ImportFromTextTuned(const QString &file, const TMassProc &host, int mode);
void ImportFromDatabase(const QString &file, const TMassProc &host);
void ImportFromDatabaseTuned(const QString &file, const TMassProc &host, int mode);

// One saved import setting: its file, the source file that the import plug-in read
// from it ("???" when none), the running index over all of them (which the procedure
// may advance), whether the source file exists and the source's name.
using TRememberedSourceProc = std::function<void(const QString &settingsFile, const QString &sourceFile, int &index,
                                                 bool exists, const QString &sourceName)>;
// The text sources of the text-import folder, then the database sources of the
// database-import folder, each folder's ".txt" files in name order. Reports nothing.
void EnumRememberedSources(const TRememberedSourceProc &procedure);

// The field-list file's text, at most 10000 characters.
QString LoadFieldList();
bool SaveFieldList(const QString &text);
// The library's version text with its plug-ins'; empty when anything is missing.
// Reports nothing.
QString GetLibraryVersion();
