// One ini file and one section of it, held for the object's lifetime: the typed
// settings reader and writer of every component.
#pragma once

#include "platform/IniFile.h"

#include <QObject>
#include <QString>

class TOvTextBank : public QObject
{
public:
    // Owned by owner when given; otherwise by its creator.
    TOvTextBank(QObject *owner, const QString &iniFileName);

    const QString &FileName() const { return FFileName; }
    const QString &Section() const { return FSection; }
    void SetSection(const QString &section) { FSection = section; }

    bool ValueExists(const QString &key) const;
    // Each write reaches the file at once; false when it could not be written (the
    // file then keeps its old content and LastError() says why).
    bool WriteInteger(const QString &key, int value);
    bool WriteString(const QString &key, const QString &value);
    bool WriteBool(const QString &key, bool value);
    bool DeleteKey(const QString &key);
    // The default when missing or not a number.
    int ReadInteger(const QString &key, int def) const;
    // Empty (or def) when missing.
    QString ReadString(const QString &key, const QString &def = {}) const;
    // False when missing or not a number; otherwise true when not 0.
    bool ReadBool(const QString &key) const;
    // Writes are never held back, so there is nothing to flush; kept for callers that
    // flush after a series of writes.
    void UpdateFile() { }

    QString LastError() const { return FIniFile.LastError(); }

protected:
    QString FSection;

private:
    QString FFileName;
    TIniFile FIniFile;
};
