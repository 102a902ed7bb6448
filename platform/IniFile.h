// Ini files as the system's settings files have always been: Windows-1251 text with
// CR LF line ends, sections and keys compared without regard to letter case (Cyrillic
// too), values trimmed and stripped of one pair of quotes, and every other section,
// key, comment and line order kept when a value is written.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The lines of one ini file in memory, kept compact: the file's own bytes, one line
// feed after each line, and the places of its section and key lines, with the names
// found through a hash of their case-folded form. So a hostile file takes little more
// memory than its size, and a lookup costs the length of the name, not of the file.
class TIniDocument
{
public:
    static TIniDocument FromBytes(QByteArray bytes);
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
    static constexpr std::size_t npos = std::size_t(-1);
    bool IsSectionEntry(std::size_t entry) const;
    // Start of the entry's line, and the offset of its line feed.
    qsizetype LineStart(std::size_t entry) const { return FEntries[entry] & ~SectionBit; }
    qsizetype LineEnd(std::size_t entry) const;
    // Where the name of the entry's line stands, blanks trimmed.
    std::pair<qsizetype, qsizetype> NameSpan(std::size_t entry) const;
    QString NameText(std::size_t entry) const;
    bool EntryIsNamed(std::size_t entry, const QString &foldedName) const;
    // The section entry a key entry belongs to; npos before the first section.
    std::size_t SectionOf(std::size_t entry) const;
    // The first entry after the section's entries.
    std::size_t SectionEnd(std::size_t header) const;
    // The entry of the first section of that name, or of the first key of that name in
    // the section at header; npos when there is none.
    std::size_t FindSection(const QString &section) const;
    std::size_t FindKey(std::size_t header, const QString &key) const;
    std::size_t Lookup(std::size_t section, const QString &foldedName, bool sectionLine) const;
    void Index();
    // The hash of the entry's name, folded, for the section it is looked up in.
    std::size_t HashOfEntry(std::size_t entry, std::size_t section) const;
    bool SameName(std::size_t entry, std::size_t other) const;
    // Puts the entry into the hash unless an entry of that name is there already.
    void Insert(std::size_t entry, std::size_t section, std::size_t hash);
    void Place(std::size_t entry, std::size_t hash);

    static constexpr quint32 SectionBit = 0x80000000u;
    QByteArray FText;
    // Line starts of the section and key lines, in file order; SectionBit marks the
    // section lines.
    std::vector<quint32> FEntries;
    // Which entries are section lines, ascending.
    std::vector<quint32> FSections;
    // Open addressing: entry + 1, 0 for a free slot; beside each the top bits of its
    // hash, so that a probe rarely looks at a name that is not the one.
    std::vector<quint32> FSlots;
    std::vector<quint8> FTags;
    std::size_t FIndexed = 0;
};

// One ini file on disk. Every read sees what was last written by anyone (the file is
// read again whenever it changed); every write reaches the disk at once and atomically,
// so the file is either the old one or the new one, never a mix. A write whose result
// would equal the file leaves it alone. Write functions return false when the file
// could not be written; the old file then stays whole and LastError() says why.
class TIniFile
{
public:
    // A larger file is not read: it reads as empty, as an unreadable one does.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

    explicit TIniFile(const QString &fileName);

    // Told, in words, of a file that exists but is not read (too large, unreadable).
    void SetReadFailureReport(std::function<void(const QString &message)> report) { FReport = std::move(report); }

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
    std::function<void(const QString &message)> FReport;
    mutable TIniDocument FDocument;
    mutable std::optional<TStamp> FStamp;
};

// Integer text as the settings hold it: decimal with an optional sign, or hexadecimal
// after "$" or "0x"; nothing else, and only within 32 bits.
std::optional<int> ParseIniInteger(const QString &text);
