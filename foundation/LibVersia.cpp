/*
 * Joins fixed version literals with text from one replaceable callback, which is called anew for
 * each text that includes the library.
 */
#include "foundation/LibVersia.h"

namespace {

TLibraryVersionSource &LibraryVersionSource()
{
    static TLibraryVersionSource source;
    return source;
}

} // namespace

QString ProgramVersion()
{
    return QStringLiteral("3.2.22");
}

QString ProgramVersionText(bool withLibrary)
{
    QString text = QStringLiteral("OrnavikKivo.exe - ") + ProgramVersion() + QStringLiteral(" (29.04.2012)");
    if (withLibrary) {
        const TLibraryVersionSource &source = LibraryVersionSource();
        // An empty std::function is tested first, because calling one throws
        // std::bad_function_call.
        text += u'\n' + (source ? source() : QString());
    }
    return text;
}

void SetLibraryVersionSource(const TLibraryVersionSource &source)
{
    LibraryVersionSource() = source;
}
