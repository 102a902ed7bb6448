// The defaults of the outside command program in "ornavik_cmdProg.ini" of the data
// folder. Every call opens the file, reads or writes one value and lets it go, so each
// sees what the last wrote.
#pragma once

#include "platform/IniFile.h"

#include <QString>

class TMyIni : public TIniFile
{
public:
    // "ornavik_cmdProg.ini" of the data folder; without a data folder every read gives
    // its default and every write fails.
    TMyIni();
};

// Unit-qualified, as the exports of the same names call them.
namespace LibBoxINIFile {

QString GetDefaultFields();
bool SetDefaultFields(const QString &value);
QString GetDefaultLabelTemplate();
bool SetDefaultLabelTemplate(const QString &value);
// "Ценники на товар Ornavik" when missing.
QString GetDefaultFilePriceLabels();
bool SetDefaultFilePriceLabels(const QString &value);
bool GetDefaultFirma();
bool SetDefaultFirma(bool value);
// 1 when missing.
int GetDefaultShtrih();
bool SetDefaultShtrih(int value);
// "temp.txt" when missing.
QString GetDefaultTextFileName();
bool SetDefaultTextFileName(const QString &value);

} // namespace LibBoxINIFile
