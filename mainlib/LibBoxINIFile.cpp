/*
 * Reads and writes single settings of an INI file, with a getter and a setter for each. Each call
 * works on a temporary TMyIni, whose constructor chooses the file, so no value is kept here
 * between calls. Texts go through ReadText and WriteText, while the boolean and integer settings
 * call the object directly. A getter and its setter must name the same section and key, or a
 * stored value would not be found again.
 */
#include "mainlib/LibBoxINIFile.h"

#include "foundation/LibErrorLog.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"

namespace {

const QString kFieldsSection = QStringLiteral("Fields");
const QString kFilesSection = QStringLiteral("Files");
const QString kForPrintSection = QStringLiteral("ForPrint");

// Without a def argument a missing key reads as an empty string.
QString ReadText(const QString &section, const QString &key, const QString &def = {})
{
    return TMyIni().ReadString(section, key, def);
}

bool WriteText(const QString &section, const QString &key, const QString &value)
{
    return TMyIni().WriteString(section, key, value);
}

} // namespace

TMyIni::TMyIni()
    : TIniFile(CmdProgIniFile())
{
    // The report is set here because every call builds a new object, which would otherwise start
    // without it.
    SetReadFailureReport(WriteErrorLogOnce);
}

namespace LibBoxINIFile {

QString GetDefaultFields()
{
    return ReadText(kFieldsSection, QStringLiteral("TabFields"));
}

bool SetDefaultFields(const QString &value)
{
    return WriteText(kFieldsSection, QStringLiteral("TabFields"), value);
}

QString GetDefaultLabelTemplate()
{
    return ReadText(kFilesSection, QStringLiteral("LabelTemplate"));
}

bool SetDefaultLabelTemplate(const QString &value)
{
    return WriteText(kFilesSection, QStringLiteral("LabelTemplate"), value);
}

QString GetDefaultFilePriceLabels()
{
    return ReadText(kFilesSection, QStringLiteral("FilePriceLabels"), TxtGoodsPriceTagsDocName());
}

bool SetDefaultFilePriceLabels(const QString &value)
{
    return WriteText(kFilesSection, QStringLiteral("FilePriceLabels"), value);
}

bool GetDefaultFirma()
{
    // False when the key is missing.
    return TMyIni().ReadBool(kForPrintSection, QStringLiteral("DefaultFirma"), false);
}

bool SetDefaultFirma(bool value)
{
    return TMyIni().WriteBool(kForPrintSection, QStringLiteral("DefaultFirma"), value);
}

int GetDefaultShtrih()
{
    return TMyIni().ReadInteger(kForPrintSection, QStringLiteral("DefaultShtrih"), 1);
}

bool SetDefaultShtrih(int value)
{
    return TMyIni().WriteInteger(kForPrintSection, QStringLiteral("DefaultShtrih"), value);
}

QString GetDefaultTextFileName()
{
    return ReadText(kForPrintSection, QStringLiteral("DefaultTextFileName"), QStringLiteral("temp.txt"));
}

bool SetDefaultTextFileName(const QString &value)
{
    return WriteText(kForPrintSection, QStringLiteral("DefaultTextFileName"), value);
}

} // namespace LibBoxINIFile
