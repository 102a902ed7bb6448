// The program's version texts, shown by the About box.
#pragma once

#include <QString>

#include <functional>

// "3.2.22".
QString ProgramVersion();
// "OrnavikKivo.exe - 3.2.22 (29.04.2012)"; with the library, a line feed and the main
// library's version text with details follow (empty when the library is missing).
QString ProgramVersionText(bool withLibrary);

// Seam for the main library's version text with details ("GetVersia" with its flag set),
// which the main-library client answers. Until a source is set the text is empty, as
// when the library is missing.
using TLibraryVersionSource = std::function<QString()>;
void SetLibraryVersionSource(const TLibraryVersionSource &source);
