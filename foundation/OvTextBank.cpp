/*
 * Passes each typed read and write to one TIniFile, adding the current FSection. The section is
 * taken at the time of the call, so SetSection() affects only later calls.
 */
#include "foundation/OvTextBank.h"

#include "foundation/LibErrorLog.h"

TOvTextBank::TOvTextBank(QObject *owner, const QString &iniFileName)
    : QObject(owner)
    , FFileName(iniFileName)
    , FIniFile(iniFileName)
{
    // Set here, before a value can be read, so that read failures go to WriteErrorLogOnce from the
    // first read on.
    FIniFile.SetReadFailureReport(WriteErrorLogOnce);
}

bool TOvTextBank::ValueExists(const QString &key) const
{
    return FIniFile.ValueExists(FSection, key);
}

bool TOvTextBank::WriteInteger(const QString &key, int value)
{
    return FIniFile.WriteInteger(FSection, key, value);
}

bool TOvTextBank::WriteString(const QString &key, const QString &value)
{
    return FIniFile.WriteString(FSection, key, value);
}

bool TOvTextBank::WriteBool(const QString &key, bool value)
{
    return FIniFile.WriteBool(FSection, key, value);
}

bool TOvTextBank::DeleteKey(const QString &key)
{
    return FIniFile.DeleteKey(FSection, key);
}

int TOvTextBank::ReadInteger(const QString &key, int def) const
{
    return FIniFile.ReadInteger(FSection, key, def);
}

QString TOvTextBank::ReadString(const QString &key, const QString &def) const
{
    return FIniFile.ReadString(FSection, key, def);
}

bool TOvTextBank::ReadBool(const QString &key) const
{
    return FIniFile.ReadBool(FSection, key, false);
}
