#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1251Codec.h"

#include <QFile>

#include <sys/stat.h>

namespace {

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

QString UnquotedValue(const QString &raw)
{
    const QString value = raw.trimmed();
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

QString OneLine(const QString &value)
{
    QString line = value;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

// The text to put after "=" so that the reader gives value back.
QString StoredValue(const QString &value)
{
    const QString line = OneLine(value);
    const bool unquotedOnRead = line.size() >= 2 && IsQuote(line.front()) && line.back() == line.front();
    if (line != line.trimmed() || unquotedOnRead)
        return u'"' + line + u'"';
    return line;
}

bool HasLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

// ---------------------------------------------------------------------------------

TIniDocument::TLine TIniDocument::ParseLine(const QString &text)
{
    TLine line;
    line.Text = text;
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(u'[')) {
        qsizetype close = trimmed.indexOf(u']');
        if (close < 0)
            close = trimmed.size();
        line.Kind = SectionLine;
        line.Name = trimmed.mid(1, close - 1).trimmed();
    } else if (!trimmed.startsWith(u';')) {
        const qsizetype equals = trimmed.indexOf(u'=');
        if (equals > 0) {
            const QString name = trimmed.left(equals).trimmed();
            if (!name.isEmpty()) {
                line.Kind = KeyLine;
                line.Name = name;
            }
        }
    }
    return line;
}

TIniDocument TIniDocument::FromBytes(const QByteArray &bytes)
{
    TIniDocument document;
    const QString text = DecodeCp1251(bytes);
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        document.FLines.append(ParseLine(text.mid(start, end - start)));
        if (end < size && text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return document;
}

QByteArray TIniDocument::ToBytes() const
{
    QString text;
    for (const TLine &line : FLines) {
        text += line.Text;
        text += QLatin1String("\r\n");
    }
    return EncodeCp1251(text);
}

qsizetype TIniDocument::FindSection(const QString &section) const
{
    const QString name = section.trimmed();
    for (qsizetype i = 0; i < FLines.size(); ++i) {
        if (FLines[i].Kind == SectionLine && SameName(FLines[i].Name, name))
            return i;
    }
    return -1;
}

qsizetype TIniDocument::SectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    while (i < FLines.size() && FLines[i].Kind != SectionLine)
        ++i;
    return i;
}

qsizetype TIniDocument::FindKey(qsizetype header, const QString &key) const
{
    const QString name = key.trimmed();
    const qsizetype end = SectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (FLines[i].Kind == KeyLine && SameName(FLines[i].Name, name))
            return i;
    }
    return -1;
}

std::optional<QString> TIniDocument::Value(const QString &section, const QString &key) const
{
    const qsizetype header = FindSection(section);
    if (header < 0)
        return std::nullopt;
    const qsizetype line = FindKey(header, key);
    if (line < 0)
        return std::nullopt;
    const QString &text = FLines[line].Text;
    return UnquotedValue(text.mid(text.indexOf(u'=') + 1));
}

bool TIniDocument::HasSection(const QString &section) const
{
    return FindSection(section) >= 0;
}

QStringList TIniDocument::Sections() const
{
    QStringList names;
    for (const TLine &line : FLines) {
        if (line.Kind == SectionLine)
            names.append(line.Name);
    }
    return names;
}

QStringList TIniDocument::Keys(const QString &section) const
{
    QStringList names;
    const qsizetype header = FindSection(section);
    if (header < 0)
        return names;
    const qsizetype end = SectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (FLines[i].Kind == KeyLine)
            names.append(FLines[i].Name);
    }
    return names;
}

bool TIniDocument::SetValue(const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    if (HasLineBreak(sectionName) || sectionName.contains(u']'))
        return false;
    if (keyName.isEmpty() || HasLineBreak(keyName) || keyName.contains(u'=') || keyName.startsWith(u'[') ||
        keyName.startsWith(u';'))
        return false;

    qsizetype header = FindSection(sectionName);
    if (header < 0) {
        if (!FLines.isEmpty() && !FLines.last().Text.trimmed().isEmpty())
            FLines.append(ParseLine(QString()));
        FLines.append(ParseLine(u'[' + sectionName + u']'));
        header = FLines.size() - 1;
    }
    const qsizetype existing = FindKey(header, keyName);
    if (existing >= 0) {
        TLine &line = FLines[existing];
        line.Text = line.Name + u'=' + StoredValue(value);
        return true;
    }
    // After the section's last key, so that comments and blank lines ahead of the
    // next section stay with it.
    qsizetype insertAt = header + 1;
    const qsizetype end = SectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (FLines[i].Kind == KeyLine)
            insertAt = i + 1;
    }
    FLines.insert(insertAt, ParseLine(keyName + u'=' + StoredValue(value)));
    return true;
}

bool TIniDocument::RemoveKey(const QString &section, const QString &key)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    bool removed = false;
    bool inSection = false;
    for (qsizetype i = 0; i < FLines.size();) {
        const TLine &line = FLines[i];
        if (line.Kind == SectionLine)
            inSection = SameName(line.Name, sectionName);
        if (inSection && line.Kind == KeyLine && SameName(line.Name, keyName)) {
            FLines.removeAt(i);
            removed = true;
        } else {
            ++i;
        }
    }
    return removed;
}

bool TIniDocument::RemoveSection(const QString &section)
{
    const qsizetype header = FindSection(section);
    if (header < 0)
        return false;
    FLines.remove(header, SectionEnd(header) - header);
    return true;
}

// ---------------------------------------------------------------------------------

std::optional<int> ParseIniInteger(const QString &text)
{
    QString digits = text.trimmed();
    bool negative = false;
    if (digits.startsWith(u'-') || digits.startsWith(u'+')) {
        negative = digits.startsWith(u'-');
        digits.remove(0, 1);
    }
    int base = 10;
    if (digits.startsWith(u'$')) {
        base = 16;
        digits.remove(0, 1);
    } else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        digits.remove(0, 2);
    }
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        const bool decimal = u >= u'0' && u <= u'9';
        const bool hex = decimal || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!(base == 16 ? hex : decimal))
            return std::nullopt;
    }
    bool ok = false;
    const qulonglong magnitude = digits.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    if (base == 16 && !negative && magnitude <= 0xFFFFFFFFull) {
        // "$FFFFFFFF" is how a negative 32-bit number is written in hexadecimal.
        return static_cast<int>(static_cast<quint32>(magnitude));
    }
    const long long value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    if (magnitude > 0x80000000ull || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

TIniFile::TIniFile(const QString &fileName)
    : FFileName(fileName)
{
}

TIniFile::TStamp TIniFile::StampOf(const QString &fileName)
{
    TStamp stamp;
    struct stat info
    {
    };
    if (fileName.isEmpty() || ::stat(QFile::encodeName(fileName).constData(), &info) != 0)
        return stamp;
    stamp.Exists = true;
    stamp.Device = info.st_dev;
    stamp.Inode = info.st_ino;
    stamp.Size = info.st_size;
    stamp.ModifiedSec = info.st_mtim.tv_sec;
    stamp.ModifiedNsec = info.st_mtim.tv_nsec;
    return stamp;
}

const TIniDocument &TIniFile::Current() const
{
    const TStamp stamp = StampOf(FFileName);
    if (FStamp && *FStamp == stamp)
        return FDocument;
    FDocument = TIniDocument();
    if (stamp.Exists) {
        QFile file(FFileName);
        // An unreadable file reads as empty: every value takes its default.
        if (file.open(QIODevice::ReadOnly))
            FDocument = TIniDocument::FromBytes(file.readAll());
    }
    FStamp = stamp;
    return FDocument;
}

template<typename Change> bool TIniFile::Modify(Change change)
{
    FLastError.clear();
    if (FFileName.isEmpty()) {
        FLastError = QStringLiteral("no settings file");
        return false;
    }
    // Read afresh and strictly: writing over a file that could not be read would
    // lose every other setting in it.
    QByteArray old;
    const bool existed = QFile::exists(FFileName);
    if (existed) {
        QFile file(FFileName);
        if (!file.open(QIODevice::ReadOnly)) {
            FLastError = file.errorString();
            return false;
        }
        old = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            FLastError = file.errorString();
            return false;
        }
    }
    TIniDocument document = TIniDocument::FromBytes(old);
    if (!change(document)) {
        FLastError = QStringLiteral("the name cannot be written as an ini line");
        return false;
    }
    const QByteArray bytes = document.ToBytes();
    if (bytes != old) {
        QString error;
        if (!WriteFileAtomically(FFileName, bytes, &error)) {
            FLastError = error;
            FStamp.reset();
            return false;
        }
    }
    // What the file now holds: a character the code page lacks reads back as "?" here
    // too, as it does for every other reader.
    FDocument = TIniDocument::FromBytes(bytes);
    FStamp = StampOf(FFileName);
    return true;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    return Current().Value(section, key).value_or(def);
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    const std::optional<QString> text = Current().Value(section, key);
    if (!text)
        return def;
    return ParseIniInteger(*text).value_or(def);
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    return Modify([&](TIniDocument &document) { return document.SetValue(section, key, value); });
}

bool TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    return Current().Value(section, key).has_value();
}

bool TIniFile::SectionExists(const QString &section) const
{
    return Current().HasSection(section);
}

QStringList TIniFile::ReadSection(const QString &section) const
{
    return Current().Keys(section);
}

QStringList TIniFile::ReadSections() const
{
    return Current().Sections();
}

bool TIniFile::DeleteKey(const QString &section, const QString &key)
{
    return Modify([&](TIniDocument &document) {
        document.RemoveKey(section, key);
        return true;
    });
}

bool TIniFile::EraseSection(const QString &section)
{
    return Modify([&](TIniDocument &document) {
        document.RemoveSection(section);
        return true;
    });
}
