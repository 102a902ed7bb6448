// The OrnavikLibKivo module: its exports, each a thin guard over the units of its folder.
// No exception leaves an export; a failure answers 0, false or an empty text, or
// kExportFailed where the caller must see it. A text handed back stays valid until the
// next call of the same export.
#include "foundation/ModuleExports.h"

#include "foundation/LibPluginWindow.h"
#include "foundation/LibValuesInString.h"
#include "mainlib/LibBoxINIFile.h"
#include "mainlib/LibPlugins.h"
#include "mainlib/LibProcOrnavik_ALL.h"
#include "mainlib/LibProcOrnavik_Com.h"

#include <QByteArray>
#include <QString>

namespace {

// A null pointer from the caller reads as an empty text.
QString FromUtf8(const char *text)
{
    return QString::fromUtf8(text ? text : "");
}

// Keeps the text in buffer until the export's next call.
const char *Keep(QByteArray &buffer, QByteArray text)
{
    buffer = std::move(text);
    return buffer.constData();
}

const char *KeepText(QByteArray &buffer, const QString &text)
{
    return Keep(buffer, text.toUtf8());
}

// Runs the body and turns any exception into the failure value. The return type is deduced from
// that value, so the body's result is converted to it: with "" it is const char *, with 0 it is
// int.
template<typename Result, typename Body> Result Guarded(Result failure, Body body)
{
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

// The one-argument form, for exports that return nothing: an exception is swallowed and the caller
// gets no sign of it.
template<typename Body> void Guarded(Body body)
{
    try {
        body();
    } catch (...) {
    }
}

// The buffers are module-wide because the exports return bare pointers, which must stay good after
// the export has returned.
QByteArray gVersionText;
// Shared by GetSourceFromTxt and GetSourceFromDB, so a text kept by either replaces the one
// before.
QByteArray gSourceText;
// Shared by the four exports that return a default as text. A caller that needs two of them
// together must copy the first before asking for the second.
QByteArray gDefaultText;

// nullptr passes on the plug-in's report of an error raised inside it.
const char *KeepSource(const std::optional<QByteArray> &text)
{
    return text ? Keep(gSourceText, *text) : nullptr;
}

} // namespace

ORNAVIK_EXPORT void SyncApp(intptr_t hostWindow)
{
    SyncPluginWindow(hostWindow);
}

ORNAVIK_EXPORT int32_t InputOutputStr(const char *command, const char *params, const char **result)
{
    // Needs no guard, as DispatchCommand catches everything itself and answers 0.
    return DispatchCommand(command, params, result);
}

ORNAVIK_EXPORT const char *GetVersia(int32_t details)
{
    // Any nonzero details asks for the plug-in versions too, which loads and then unloads all
    // plug-ins.
    return Guarded("", [&] { return Keep(gVersionText, LibraryVersionText(details != 0)); });
}

ORNAVIK_EXPORT void InitPathDll(const char *folder)
{
    // The caller gets no report if the folder could not be set.
    Guarded([&] { SetPluginFolder(FromUtf8(folder)); });
}

ORNAVIK_EXPORT int32_t PresentDLL(void)
{
    return 1;
}

ORNAVIK_EXPORT int32_t ImportTxtEx(const char *file, const TMassProc *host)
{
    // The first argument picks the plug-in: false for the text import, true for the database one.
    // An exception answers kExportFailed, because 0 is an ordinary answer here.
    return Guarded(kExportFailed, [&] { return ForwardImport(false, file, host); });
}

ORNAVIK_EXPORT int32_t ImportTxtTuneEx(const char *file, const TMassProc *host, int32_t mode)
{
    return Guarded(kExportFailed, [&] { return ForwardImportTune(false, file, host, mode); });
}

ORNAVIK_EXPORT const char *GetSourceFromTxt(const char *settingsFile, const TMassProc *host, char *sourceName,
                                            int32_t maxLength, uint8_t *exists)
{
    // The type is spelled out because nullptr alone would deduce std::nullptr_t, which cannot
    // carry the text. The caller sees null after an error and an empty text when the plug-in could
    // not be asked.
    return Guarded<const char *>(nullptr, [&] {
        return KeepSource(ForwardGetSource(false, settingsFile, host, sourceName, maxLength, exists));
    });
}

ORNAVIK_EXPORT int32_t ImportDBEx(const char *file, const TMassProc *host)
{
    return Guarded(kExportFailed, [&] { return ForwardImport(true, file, host); });
}

ORNAVIK_EXPORT int32_t ImportDBTuneEx(const char *file, const TMassProc *host, int32_t mode)
{
    return Guarded(kExportFailed, [&] { return ForwardImportTune(true, file, host, mode); });
}

ORNAVIK_EXPORT const char *GetSourceFromDB(const char *settingsFile, const TMassProc *host, char *sourceName,
                                           int32_t maxLength, uint8_t *exists)
{
    // As in GetSourceFromTxt, the result type must be named for nullptr to serve as the failure
    // value.
    return Guarded<const char *>(
        nullptr, [&] { return KeepSource(ForwardGetSource(true, settingsFile, host, sourceName, maxLength, exists)); });
}

// The defaults of the outside command program.

ORNAVIK_EXPORT const char *GetDefaultFields(void)
{
    return Guarded("", [] { return KeepText(gDefaultText, LibBoxINIFile::GetDefaultFields()); });
}

ORNAVIK_EXPORT int32_t SetDefaultFields(const char *value)
{
    // The setter's result reaches the caller as a number, and an exception gives the same 0 as a
    // false. The other default setters work alike.
    return Guarded(0, [&] { return int32_t(LibBoxINIFile::SetDefaultFields(FromUtf8(value))); });
}

ORNAVIK_EXPORT const char *GetDefaultLabelTemplate(void)
{
    return Guarded("", [] { return KeepText(gDefaultText, LibBoxINIFile::GetDefaultLabelTemplate()); });
}

ORNAVIK_EXPORT int32_t SetDefaultLabelTemplate(const char *value)
{
    return Guarded(0, [&] { return int32_t(LibBoxINIFile::SetDefaultLabelTemplate(FromUtf8(value))); });
}

ORNAVIK_EXPORT const char *GetDefaultFilePriceLabels(void)
{
    return Guarded("", [] { return KeepText(gDefaultText, LibBoxINIFile::GetDefaultFilePriceLabels()); });
}

ORNAVIK_EXPORT int32_t SetDefaultFilePriceLabels(const char *value)
{
    return Guarded(0, [&] { return int32_t(LibBoxINIFile::SetDefaultFilePriceLabels(FromUtf8(value))); });
}

ORNAVIK_EXPORT int32_t GetDefaultFirma(void)
{
    // On failure the answer is 0, which a caller cannot tell from a stored false.
    return Guarded(0, [] { return int32_t(LibBoxINIFile::GetDefaultFirma()); });
}

ORNAVIK_EXPORT int32_t SetDefaultFirma(int32_t value)
{
    // Any nonzero value counts as true.
    return Guarded(0, [&] { return int32_t(LibBoxINIFile::SetDefaultFirma(value != 0)); });
}

ORNAVIK_EXPORT int32_t GetDefaultShtrih(void)
{
    // The fallback is 1 here, not 0 as in the other numeric getter, so an exception still yields
    // variant 1.
    return Guarded(1, [] { return int32_t(LibBoxINIFile::GetDefaultShtrih()); });
}

ORNAVIK_EXPORT int32_t SetDefaultShtrih(int32_t value)
{
    return Guarded(0, [&] { return int32_t(LibBoxINIFile::SetDefaultShtrih(value)); });
}

ORNAVIK_EXPORT const char *GetDefaultTextFileName(void)
{
    return Guarded("", [] { return KeepText(gDefaultText, LibBoxINIFile::GetDefaultTextFileName()); });
}

ORNAVIK_EXPORT int32_t SetDefaultTextFileName(const char *value)
{
    return Guarded(0, [&] { return int32_t(LibBoxINIFile::SetDefaultTextFileName(FromUtf8(value))); });
}

// The field list.

ORNAVIK_EXPORT void CreateFieldCom(const char *file)
{
    Guarded([&] { LibProcOrnavik_Com::CreateFieldCom(FromUtf8(file)); });
}

ORNAVIK_EXPORT int32_t CountFieldCom(void)
{
    // An exception gives the same -1 as a list that does not exist.
    return Guarded(-1, [] { return int32_t(LibProcOrnavik_Com::CountFieldCom()); });
}

ORNAVIK_EXPORT const char *GetFieldCom(int32_t index)
{
    // The pointer leads straight into the list's own cache and is not copied into a buffer of this
    // file, so changing or destroying the list ends its validity.
    return Guarded("", [&] { return LibProcOrnavik_Com::GetFieldCom(index); });
}

ORNAVIK_EXPORT int32_t SetFieldCom(int32_t index, const char *text)
{
    return Guarded(0, [&] { return int32_t(LibProcOrnavik_Com::SetFieldCom(index, FromUtf8(text))); });
}

ORNAVIK_EXPORT int32_t SaveFieldsCom(const char *file)
{
    return Guarded(0, [&] { return int32_t(LibProcOrnavik_Com::SaveFieldsCom(FromUtf8(file))); });
}

ORNAVIK_EXPORT void DestroyFieldCom(void)
{
    Guarded([] { LibProcOrnavik_Com::DestroyFieldCom(); });
}

ORNAVIK_EXPORT int32_t LoadAllFieldsCom(const char *file, char *buffer, int32_t size)
{
    // Three answers: 1 when the text was handed over, 0 when there is no usable buffer or the file
    // cannot be read, and kExportFailed after an exception.
    return Guarded(kExportFailed, [&] {
        // Without room for the terminating zero nothing can be handed over.
        if (!buffer || size < 1)
            return 0;
        QString text;
        // On this failure the caller's buffer is left untouched.
        if (!LibProcOrnavik_Com::LoadAllFieldsCom(FromUtf8(file), text))
            return 0;
        Utf8ToBuffer(text, buffer, size);
        return 1;
    });
}

ORNAVIK_EXPORT int32_t SaveAllFieldsCom(const char *file, const char *text)
{
    // A write that fails in the ordinary way answers 0, and only an exception gives kExportFailed.
    // A null text is written as an empty one.
    return Guarded(kExportFailed,
                   [&] { return int32_t(LibProcOrnavik_Com::SaveAllFieldsCom(FromUtf8(file), FromUtf8(text))); });
}
