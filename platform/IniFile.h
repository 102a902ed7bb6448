// Ini files as the system's settings files have always been: Windows-1251 text with
// CR LF line ends, sections and keys compared without regard to letter case (Cyrillic
// too), values trimmed and stripped of one pair of quotes, and every other section,
// key, comment and line order kept when a value is written.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The lines of one ini file in memory.
class TIniDocument
{
public:
    static TIniDocument FromBytes(const QByteArray &bytes);
    // Windows-1251, CR LF after every line; characters the code page lacks become "?".
    QByteArray ToBytes() const;

    // The value of the first key of that name in the first section of that name.
    std::optional<QString> Value(const QString &section, const QString &key) const;
    bool HasSection(const QString &section) const;
    QStringList Sections() const;
    QStringList Keys(const QString &section) const;

    // Replaces the key's value in place, or adds the key at the end of its section, or
    // adds the section at the end of the file. False when the section or key cannot be
    // written as one ini line (a key that is empty or holds "=", a section holding "]",
    // a line break in either). Line breaks in the value become blanks; a value that the
    // reader would trim or unquote is written in quotes, so it reads back unchanged.
    bool SetValue(const QString &section, const QString &key, const QString &value);
    // Removes the key from every section of that name; true when something was removed.
    bool RemoveKey(const QString &section, const QString &key);
    bool RemoveSection(const QString &section);

private:
    enum TLineKind { Other, SectionLine, KeyLine };
    struct TLine
    {
        QString Text;
        TLineKind Kind = Other;
        QString Name; // section or key name, trimmed
    };
    static TLine ParseLine(const QString &text);
    // Index of the section's header line, or -1.
    qsizetype FindSection(const QString &section) const;
    // One past the section's last line (the next header or the end).
    qsizetype SectionEnd(qsizetype header) const;
    qsizetype FindKey(qsizetype header, const QString &key) const;

    QList<TLine> FLines;
};

// One ini file on disk. Every read sees what was last written by anyone (the file is
// read again whenever it changed); every write reaches the disk at once and atomically,
// so the file is either the old one or the new one, never a mix. A write whose result
// would equal the file leaves it alone. Write functions return false when the file
// could not be written; the old file then stays whole and LastError() says why.
class TIniFile
{
public:
    explicit TIniFile(const QString &fileName);

    const QString &FileName() const { return FFileName; }

    // Missing text reads as def; a missing or non-numeric integer as def.
    QString ReadString(const QString &section, const QString &key, const QString &def = {}) const;
    int ReadInteger(const QString &section, const QString &key, int def) const;
    // An integer, true when not 0.
    bool ReadBool(const QString &section, const QString &key, bool def) const;

    bool WriteString(const QString &section, const QString &key, const QString &value);
    bool WriteInteger(const QString &section, const QString &key, int value);
    // Written "1" or "0".
    bool WriteBool(const QString &section, const QString &key, bool value);

    bool ValueExists(const QString &section, const QString &key) const;
    bool SectionExists(const QString &section) const;
    QStringList ReadSection(const QString &section) const;
    QStringList ReadSections() const;
    bool DeleteKey(const QString &section, const QString &key);
    bool EraseSection(const QString &section);

    QString LastError() const { return FLastError; }

private:
    struct TStamp
    {
        bool Exists = false;
        unsigned long long Device = 0, Inode = 0;
        long long Size = 0, ModifiedSec = 0, ModifiedNsec = 0;
        bool operator==(const TStamp &) const = default;
    };
    static TStamp StampOf(const QString &fileName);
    const TIniDocument &Current() const;
    template<typename Change> bool Modify(Change change);

    QString FFileName;
    QString FLastError;
    mutable TIniDocument FDocument;
    mutable std::optional<TStamp> FStamp;
};

// Integer text as the settings hold it: decimal with an optional sign, or hexadecimal
// after "$" or "0x"; nothing else, and only within 32 bits.
std::optional<int> ParseIniInteger(const QString &text);
