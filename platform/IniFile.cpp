/*
 * Reads and edits ini text while keeping comments, blank lines and order. TIniDocument holds the
 * whole text in one buffer, a list of the offsets of its header and key lines, and a hash table
 * over their names. Every edit changes the buffer and then calls Index(), because the stored
 * offsets are stale from that moment. TIniFile answers reads from a cached document, reread when
 * the file's stamp changes, and sends writes through Modify, which reads the file afresh, applies
 * the change and replaces the file.
 */
#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1251Codec.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <limits>
#include <sys/stat.h>

namespace {

// What the lookups compare of a Windows-1251 byte: its character case-folded, and
// whether it is a blank that names and values are trimmed of, as QString compares and
// trims the decoded text.
struct TByteTables
{
    // One byte stands for one character and folds to one UTF-16 unit, so names can be compared
    // position by position without decoding them.
    char16_t Fold[256];
    bool Blank[256];
    TByteTables()
    {
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QChar c = DecodeCp1251(QByteArrayView(&byte, 1)).at(0);
            Fold[b] = c.toCaseFolded().unicode();
            Blank[b] = c.isSpace();
        }
    }
};

const TByteTables &Tables()
{
    static const TByteTables tables;
    return tables;
}

bool IsBlank(char c)
{
    // The cast matters where char is signed: Cyrillic letters have bytes above 127 and would give
    // negative indexes.
    return Tables().Blank[static_cast<unsigned char>(c)];
}

// The name as the lookups compare it: trimmed and case-folded.
QString FoldedName(const QString &name)
{
    QString folded = name.trimmed();
    for (QChar &c : folded)
        c = c.toCaseFolded();
    return folded;
}

constexpr std::size_t kHashSeed = 1469598103934665603ull;
constexpr std::size_t kHashPrime = 1099511628211ull;

// The section number seeds the hash, so the same key name in two sections usually starts its
// search at different slots. Header lines use 0 and keys use their header's entry number plus 1.
std::size_t HashStart(std::size_t section)
{
    return (kHashSeed ^ (section * 0x9E3779B97F4A7C15ull)) * kHashPrime;
}

std::size_t HashUnit(std::size_t hash, char16_t unit)
{
    // Unsigned multiplication wraps, which is intended here.
    return (hash ^ unit) * kHashPrime;
}

// Spreads the bits before they pick a slot, so that names alike in their last units
// do not pile up.
std::size_t SlotOf(std::size_t hash, std::size_t mask)
{
    // These shifts, and the one by 56 in TagOf, need a 64-bit std::size_t. The mask is the table
    // size minus 1, and works only because that size is a power of two.
    hash ^= hash >> 29;
    hash *= 0xBF58476D1CE4E5B9ull;
    hash ^= hash >> 32;
    return hash & mask;
}

quint8 TagOf(std::size_t hash)
{
    // A short fingerprint kept beside each slot: different tags prove different names, so most
    // strangers met in a search are rejected without touching the text. Setting the lowest bit
    // leaves seven useful bits; top bytes 0x42 and 0x43 both give 0x43.
    return quint8(hash >> 56) | 1;
}

enum class TLineKind { Other, Section, Key };

// Sorts a line by its first nonblank character. "[x" counts as a section even without its bracket,
// "; a=1" is a comment, and "=5" is Other because no name stands before the sign.
TLineKind KindOfLine(const char *line, qsizetype size)
{
    qsizetype i = 0;
    while (i < size && IsBlank(line[i]))
        ++i;
    if (i == size || line[i] == ';')
        return TLineKind::Other;
    if (line[i] == '[')
        return TLineKind::Section;
    const void *equals = std::memchr(line + i, '=', std::size_t(size - i));
    // An equals sign in first place would leave an empty key name.
    return equals && equals != line + i ? TLineKind::Key : TLineKind::Other;
}

bool IsQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

QString UnquotedValue(const QString &raw)
{
    const QString value = raw.trimmed();
    // Only one matching outer pair is taken off, and blanks inside it survive. A lone quote or a
    // mixed pair such as "x' stays as it is.
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

QString OneLine(const QString &value)
{
    QString line = value;
    // The pair must go first; otherwise CR LF would turn into two blanks instead of one.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

// The text to put after "=" so that the reader gives value back.
QString StoredValue(const QString &value)
{
    const QString line = OneLine(value);
    // A value that itself looks quoted needs another pair: 'x' is stored as "'x'", and the reader
    // removes just the outer quotes. A value with blanks at its ends is wrapped too, because
    // reading trims them.
    const bool unquotedOnRead = line.size() >= 2 && IsQuote(line.front()) && line.back() == line.front();
    if (line != line.trimmed() || unquotedOnRead)
        return u'"' + line + u'"';
    return line;
}

bool HasLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

// One line of the document's own form: Windows-1251 and a line feed.
QByteArray DocumentLine(const QString &text)
{
    return EncodeCp1251(text) + '\n';
}

} // namespace

// ---------------------------------------------------------------------------------

TIniDocument TIniDocument::FromBytes(QByteArray bytes)
{
    TIniDocument document;
    // Offsets are kept in 31 bits; nothing near that size is ever read.
    if (bytes.size() >= qsizetype(SectionBit))
        return document;
    // CR LF, CR and LF all end a line; each line becomes one line feed, in place.
    char *data = bytes.data();
    const qsizetype size = bytes.size();
    // The write position never passes the read position in this loop, because each step writes one
    // byte and reads one or two.
    qsizetype out = 0;
    for (qsizetype in = 0; in < size; ++in) {
        const char c = data[in];
        if (c == '\r') {
            data[out++] = '\n';
            if (in + 1 < size && data[in + 1] == '\n')
                ++in;
        } else {
            data[out++] = c;
        }
    }
    if (out > 0 && data[out - 1] != '\n')
        data[out++] = '\n';
    bytes.truncate(out);
    document.FText = std::move(bytes);
    document.Index();
    return document;
}

// Each line feed gains a carriage return, so the size is known beforehand: "a=1\nb=2\n" has 8
// bytes and 2 feeds and becomes 10 bytes. A file that used bare line feeds is therefore converted
// by the first successful write.
QByteArray TIniDocument::ToBytes() const
{
    const qsizetype lines = FText.count('\n');
    QByteArray bytes(FText.size() + lines, Qt::Uninitialized);
    char *out = bytes.data();
    for (const char c : FText) {
        if (c == '\n')
            *out++ = '\r';
        *out++ = c;
    }
    return bytes;
}

// Rebuilds everything from the text, so its cost grows with the whole document and not with the
// size of the edit.
void TIniDocument::Index()
{
    FEntries.clear();
    FSections.clear();
    FSlots.clear();
    FTags.clear();
    FIndexed = 0;
    const char *text = FText.constData();
    const qsizetype size = FText.size();
    // Counted first, so that the lists are made once at their size.
    std::size_t entries = 0, sections = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (qsizetype start = 0; start < size;) {
            // Empty lines are passed over at once: a file may hold millions.
            if (text[start] == '\n') {
                ++start;
                continue;
            }
            const char *feed = static_cast<const char *>(std::memchr(text + start, '\n', std::size_t(size - start)));
            const qsizetype end = feed ? feed - text : size;
            const TLineKind kind = KindOfLine(text + start, end - start);
            if (kind != TLineKind::Other) {
                if (pass == 0) {
                    ++entries;
                    sections += kind == TLineKind::Section;
                } else {
                    // Stores the number the header is about to get in FEntries. The numbers rise,
                    // and the binary searches in SectionOf and SectionEnd rely on that.
                    if (kind == TLineKind::Section)
                        FSections.push_back(quint32(FEntries.size()));
                    FEntries.push_back(quint32(start) | (kind == TLineKind::Section ? SectionBit : 0));
                }
            }
            start = end + 1;
        }
        if (pass == 0) {
            FEntries.reserve(entries);
            FSections.reserve(sections);
        }
    }
    // Made once at a size for every entry: growing would hash every name again.
    std::size_t slotCount = 16;
    // Keeps the table at most three quarters full: 12 entries fit in 16 slots, while 13 need 32.
    // The free slots are also what ends an unsuccessful search.
    while (slotCount * 3 < FEntries.size() * 4)
        slotCount *= 2;
    // Zero means a free slot, so entry numbers are stored plus 1.
    FSlots.assign(slotCount, 0);
    FTags.assign(slotCount, 0);
    // Only the first section of a name is ever looked up, and the keys in it. The keys
    // go in a few places behind their hashing, with their slots fetched ahead: a large
    // file's table does not fit the processor's caches.
    constexpr std::size_t Ahead = 16;
    struct TPending
    {
        std::size_t Entry, Section, Hash;
    } pending[Ahead];
    // The pending keys form a ring: first is the oldest one, and waiting is how many are in it.
    std::size_t first = 0, waiting = 0;
    auto insertFirst = [&] {
        const TPending &next = pending[first];
        Insert(next.Entry, next.Section, next.Hash);
        first = (first + 1) % Ahead;
        --waiting;
    };
    const std::size_t mask = FSlots.size() - 1;
    bool sectionIndexed = false;
    std::size_t header = npos;
    for (std::size_t entry = 0; entry < FEntries.size(); ++entry) {
        if (IsSectionEntry(entry)) {
            // Keys of the previous section are placed before the next header, so entries reach the
            // table in document order.
            while (waiting > 0)
                insertFirst();
            header = entry;
            const std::size_t before = FIndexed;
            Insert(entry, 0, HashOfEntry(entry, 0));
            // An unchanged count means that the name was already taken. With two [A] sections, the
            // keys of the second are not put in the table, and Value does not find them.
            sectionIndexed = FIndexed != before;
        } else if (header != npos && sectionIndexed) {
            const std::size_t hash = HashOfEntry(entry, header + 1);
            const std::size_t at = SlotOf(hash, mask);
            __builtin_prefetch(&FSlots[at]);
            __builtin_prefetch(&FTags[at]);
            // The oldest key leaves first, which keeps the first of two equal names the winner.
            if (waiting == Ahead)
                insertFirst();
            pending[(first + waiting) % Ahead] = { entry, header + 1, hash };
            ++waiting;
        }
    }
    while (waiting > 0)
        insertFirst();
}

// Must give the same number as the hash in Lookup for an equal name: same seed, same folded units,
// same order. Changing one without the other makes names unfindable.
std::size_t TIniDocument::HashOfEntry(std::size_t entry, std::size_t section) const
{
    const TByteTables &tables = Tables();
    const auto [start, length] = NameSpan(entry);
    const unsigned char *name = reinterpret_cast<const unsigned char *>(FText.constData()) + start;
    std::size_t hash = HashStart(section);
    for (qsizetype i = 0; i < length; ++i)
        hash = HashUnit(hash, tables.Fold[name[i]]);
    return hash;
}

bool TIniDocument::SameName(std::size_t entry, std::size_t other) const
{
    const auto [start, length] = NameSpan(entry);
    const auto [otherStart, otherLength] = NameSpan(other);
    if (length != otherLength)
        return false;
    const TByteTables &tables = Tables();
    const unsigned char *a = reinterpret_cast<const unsigned char *>(FText.constData()) + start;
    const unsigned char *b = reinterpret_cast<const unsigned char *>(FText.constData()) + otherStart;
    for (qsizetype i = 0; i < length; ++i) {
        if (tables.Fold[a[i]] != tables.Fold[b[i]])
            return false;
    }
    return true;
}

// Takes the next free slot from the hash's own position, wrapping at the end. It neither checks
// for duplicates nor grows the table; Insert checks first and Index has sized the table.
void TIniDocument::Place(std::size_t entry, std::size_t hash)
{
    const std::size_t mask = FSlots.size() - 1;
    std::size_t at = SlotOf(hash, mask);
    while (FSlots[at] != 0)
        at = (at + 1) & mask;
    FSlots[at] = quint32(entry + 1);
    FTags[at] = TagOf(hash);
}

void TIniDocument::Insert(std::size_t entry, std::size_t section, std::size_t hash)
{
    const quint8 tag = TagOf(hash);
    const std::size_t mask = FSlots.size() - 1;
    // Section 0 means that the entry is itself a header. Keys never use 0, because theirs is the
    // header's number plus 1.
    const bool sectionLine = section == 0;
    for (std::size_t at = SlotOf(hash, mask); FSlots[at] != 0; at = (at + 1) & mask) {
        if (FTags[at] != tag)
            continue;
        const std::size_t other = FSlots[at] - 1;
        // Kind and section are compared before the name: a header and a key may share a name, as
        // may keys of different sections, and each keeps its own slot.
        if (IsSectionEntry(other) == sectionLine && (sectionLine || SectionOf(other) + 1 == section) &&
            SameName(entry, other))
            return; // the first of the name wins
    }
    Place(entry, hash);
    ++FIndexed;
}

// The name must already be trimmed and folded, since only the stored side is folded here. The
// search walks the same slots as Insert and ends at the first free one.
std::size_t TIniDocument::Lookup(std::size_t section, const QString &foldedName, bool sectionLine) const
{
    // Without a table the mask below would wrap round to a huge number.
    if (FSlots.empty())
        return npos;
    std::size_t hash = HashStart(section);
    for (const QChar c : foldedName)
        hash = HashUnit(hash, c.unicode());
    const quint8 tag = TagOf(hash);
    const std::size_t mask = FSlots.size() - 1;
    for (std::size_t at = SlotOf(hash, mask); FSlots[at] != 0; at = (at + 1) & mask) {
        if (FTags[at] != tag)
            continue;
        const std::size_t entry = FSlots[at] - 1;
        if (IsSectionEntry(entry) == sectionLine && (sectionLine || SectionOf(entry) + 1 == section) &&
            EntryIsNamed(entry, foldedName))
            return entry;
    }
    return npos;
}

bool TIniDocument::IsSectionEntry(std::size_t entry) const
{
    return FEntries[entry] & SectionBit;
}

std::size_t TIniDocument::SectionOf(std::size_t entry) const
{
    // Finds the first header after the entry and steps back one. With headers at 0 and 4, entry 3
    // belongs to 0 and entry 4 to itself; an entry before the first header gives npos.
    const auto after = std::upper_bound(FSections.begin(), FSections.end(), quint32(entry));
    return after == FSections.begin() ? npos : *(after - 1);
}

// One past the section's last entry. With headers at 0 and 4 and 7 entries in all, section 0 ends
// at 4 and section 4 at 7.
std::size_t TIniDocument::SectionEnd(std::size_t header) const
{
    const auto after = std::upper_bound(FSections.begin(), FSections.end(), quint32(header));
    return after == FSections.end() ? FEntries.size() : *after;
}

qsizetype TIniDocument::LineEnd(std::size_t entry) const
{
    const qsizetype start = LineStart(entry);
    const void *feed = std::memchr(FText.constData() + start, '\n', std::size_t(FText.size() - start));
    return feed ? static_cast<const char *>(feed) - FText.constData() : FText.size();
}

// Finds the name inside the line without copying it. "  [ Main ] x" gives Main, and a header with
// no closing bracket runs to the end of the line. The result is an offset and a length.
std::pair<qsizetype, qsizetype> TIniDocument::NameSpan(std::size_t entry) const
{
    const char *text = FText.constData();
    qsizetype start = LineStart(entry);
    qsizetype end = LineEnd(entry);
    while (start < end && IsBlank(text[start]))
        ++start;
    if (text[start] == '[') {
        ++start;
        const void *close = std::memchr(text + start, ']', std::size_t(end - start));
        if (close)
            end = static_cast<const char *>(close) - text;
    } else {
        // The search cannot fail, because only lines with an equals sign are indexed as keys. The
        // first sign ends the name, so "a=b=c" is the key a with the value "b=c".
        end = static_cast<const char *>(std::memchr(text + start, '=', std::size_t(end - start))) - text;
    }
    while (start < end && IsBlank(text[start]))
        ++start;
    while (end > start && IsBlank(text[end - 1]))
        --end;
    return { start, end - start };
}

QString TIniDocument::NameText(std::size_t entry) const
{
    const auto [start, length] = NameSpan(entry);
    return DecodeCp1251(QByteArrayView(FText.constData() + start, length));
}

bool TIniDocument::EntryIsNamed(std::size_t entry, const QString &foldedName) const
{
    const auto [start, length] = NameSpan(entry);
    // Bytes can be counted against characters because the code page uses one byte for each.
    if (length != foldedName.size())
        return false;
    const TByteTables &tables = Tables();
    const unsigned char *name = reinterpret_cast<const unsigned char *>(FText.constData()) + start;
    for (qsizetype i = 0; i < length; ++i) {
        if (tables.Fold[name[i]] != foldedName[i].unicode())
            return false;
    }
    return true;
}

std::size_t TIniDocument::FindSection(const QString &section) const
{
    return Lookup(0, FoldedName(section), true);
}

std::size_t TIniDocument::FindKey(std::size_t header, const QString &key) const
{
    return Lookup(header + 1, FoldedName(key), false);
}

std::optional<QString> TIniDocument::Value(const QString &section, const QString &key) const
{
    const std::size_t header = FindSection(section);
    if (header == npos)
        return std::nullopt;
    const std::size_t line = FindKey(header, key);
    if (line == npos)
        return std::nullopt;
    const qsizetype start = LineStart(line);
    const qsizetype end = LineEnd(line);
    const qsizetype equals = FText.indexOf('=', start);
    return UnquotedValue(DecodeCp1251(QByteArrayView(FText.constData() + equals + 1, end - equals - 1)));
}

bool TIniDocument::HasSection(const QString &section) const
{
    return FindSection(section) != npos;
}

// Lists headers in file order with their own spelling; a name that occurs twice is listed twice,
// though lookups use only the first.
QStringList TIniDocument::Sections() const
{
    QStringList names;
    names.reserve(qsizetype(FSections.size()));
    for (const quint32 entry : FSections)
        names.append(NameText(entry));
    return names;
}

QStringList TIniDocument::Keys(const QString &section) const
{
    QStringList names;
    const std::size_t header = FindSection(section);
    if (header == npos)
        return names;
    // Goes through the entries and not the table, so repeated keys of the section appear each
    // time.
    for (std::size_t entry = header + 1; entry < SectionEnd(header); ++entry)
        names.append(NameText(entry));
    return names;
}

bool TIniDocument::SetValue(const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    // Names that would not read back are refused before anything is changed. A "]" would end the
    // section name early, and a key with "=" would be cut there.
    if (HasLineBreak(sectionName) || sectionName.contains(u']'))
        return false;
    // A key starting with "[" or ";" would be read back as a header or a comment.
    if (keyName.isEmpty() || HasLineBreak(keyName) || keyName.contains(u'=') || keyName.startsWith(u'[') ||
        keyName.startsWith(u';'))
        return false;

    std::size_t header = FindSection(sectionName);
    if (header == npos) {
        QByteArray added;
        // A blank line ahead of the new section, unless the file ends with one.
        qsizetype lastLine = FText.size() - 1;
        while (lastLine > 0 && FText[lastLine - 1] != '\n')
            --lastLine;
        bool lastBlank = true;
        for (qsizetype i = std::max<qsizetype>(lastLine, 0); i < FText.size() - 1; ++i)
            lastBlank = lastBlank && IsBlank(FText[i]);
        if (!FText.isEmpty() && !lastBlank)
            added += '\n';
        added += DocumentLine(u'[' + sectionName + u']');
        FText += added;
        Index();
        // The new section was appended to the text, so after Index() its header is the last one.
        // Offsets and entry numbers from before that call must not be used.
        header = FSections.back();
    }
    const std::size_t existing = FindKey(header, keyName);
    if (existing != npos) {
        // The name is taken from the file, so setting "KEY" over "Key=1" keeps the spelling "Key".
        // Blanks around the name are not kept.
        const QByteArray line = EncodeCp1251(NameText(existing) + u'=' + StoredValue(value));
        FText.replace(LineStart(existing), LineEnd(existing) - LineStart(existing), line);
    } else {
        // After the section's last key, so that comments and blank lines ahead of the
        // next section stay with it.
        const qsizetype insertAt = LineEnd(SectionEnd(header) - 1) + 1;
        FText.insert(insertAt, DocumentLine(keyName + u'=' + StoredValue(value)));
    }
    Index();
    return true;
}

// Walks all entries instead of using the table, so repeated keys go too, also those in repeated
// sections. Removing just the first of "x=1" and "x=2" would bring the second to light.
bool TIniDocument::RemoveKey(const QString &section, const QString &key)
{
    const QString sectionName = FoldedName(section);
    const QString keyName = FoldedName(key);
    QByteArray kept;
    // How far the old text has been dealt with. Stretches between removed lines are copied whole,
    // so many removals cost one pass and one Index(). Still 0 after the loop means nothing
    // matched.
    qsizetype copied = 0;
    bool inSection = false;
    for (std::size_t entry = 0; entry < FEntries.size(); ++entry) {
        if (IsSectionEntry(entry)) {
            inSection = EntryIsNamed(entry, sectionName);
            continue;
        }
        if (!inSection || !EntryIsNamed(entry, keyName))
            continue;
        if (kept.isEmpty())
            kept.reserve(FText.size());
        kept.append(FText.constData() + copied, LineStart(entry) - copied);
        copied = LineEnd(entry) + 1;
    }
    if (copied == 0)
        return false;
    kept.append(FText.constData() + copied, FText.size() - copied);
    FText = std::move(kept);
    Index();
    return true;
}

bool TIniDocument::RemoveSection(const QString &section)
{
    const std::size_t header = FindSection(section);
    if (header == npos)
        return false;
    const std::size_t next = SectionEnd(header);
    // The cut reaches to the next header, or to the end of the text, and takes comments and blank
    // lines in between along.
    const qsizetype end = next < FEntries.size() ? LineStart(next) : FText.size();
    FText.remove(LineStart(header), end - LineStart(header));
    Index();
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
    // The digits are checked by hand because toULongLong accepts more, such as a second sign or
    // blanks after the first one: "-+5" must not pass as a number.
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
    // The 32 bits are taken as they stand: "$FF" gives 255 and "$FFFFFFFF" gives -1. A minus sign
    // leads to the ordinary range check instead, so "-$10" is -16.
    if (base == 16 && !negative && magnitude <= 0xFFFFFFFFull) {
        // "$FFFFFFFF" is how a negative 32-bit number is written in hexadecimal.
        return static_cast<int>(static_cast<quint32>(magnitude));
    }
    const long long value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    // The magnitude is tested as well because the signed conversion can wrap: 18446744073709551615
    // would turn into -1 and look in range. "-2147483648" is accepted, while "2147483648" is not.
    if (magnitude > 0x80000000ull || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

TIniFile::TIniFile(const QString &fileName)
    : FFileName(fileName)
{
}

// A cheap fingerprint of the file on disk. Device and inode tell a file that was swapped in under
// the same name even when size and time agree. A file that cannot be examined counts as not
// existing.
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

// The reference points to the cached document, whose contents a later read or write may replace,
// so callers take what they need at once.
const TIniDocument &TIniFile::Current() const
{
    // Taken before the file is read: if the file changes during reading, the kept stamp is the
    // older one and the next call reads again.
    const TStamp stamp = StampOf(FFileName);
    if (FStamp && *FStamp == stamp)
        return FDocument;
    FDocument = TIniDocument();
    // Kept even when reading fails, so a bad file is tried and reported once for each state of the
    // file and not at every lookup.
    FStamp = stamp;
    if (!stamp.Exists)
        return FDocument;
    // An unreadable or oversized file reads as empty: every value takes its default.
    QString failure;
    QFile file(FFileName);
    if (stamp.Size > MaxFileSize)
        failure = QStringLiteral("larger than %1 bytes (%2)").arg(MaxFileSize).arg(stamp.Size);
    else if (!file.open(QIODevice::ReadOnly))
        failure = file.errorString();
    else
        FDocument = TIniDocument::FromBytes(file.readAll());
    if (failure.isEmpty() && file.error() != QFileDevice::NoError)
        failure = file.errorString();
    if (!failure.isEmpty() && FReport)
        FReport(QStringLiteral("Settings file \"%1\" not read, its defaults used: %2").arg(FFileName, failure));
    return FDocument;
}

// The one path for all writes. The change works on a document of its own and returns false to
// refuse, in which case neither the file nor the cache is touched.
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
        if (file.size() > MaxFileSize) {
            FLastError = QStringLiteral("the file is larger than %1 bytes").arg(MaxFileSize);
            return false;
        }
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
    // Equal bytes are not written, which leaves the file's time alone. Deleting a key when there
    // is no file compares empty with empty and creates none.
    if (bytes != old) {
        QString error;
        if (!WriteFileAtomically(FFileName, bytes, &error)) {
            FLastError = error;
            // Forgetting the stamp makes the next read look at the disk again instead of relying
            // on the cache.
            FStamp.reset();
            return false;
        }
    }
    // What the file now holds: a character the code page lacks reads back as "?" here
    // too, as it does for every other reader.
    FDocument = TIniDocument::FromBytes(bytes);
    // Matches the cache to the file just written, so the next read need not load it again.
    FStamp = StampOf(FFileName);
    return true;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    // The default stands in only for a missing key; "x=" gives an empty string.
    return Current().Value(section, key).value_or(def);
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    const std::optional<QString> text = Current().Value(section, key);
    if (!text)
        return def;
    // Text that is no number, or is out of range, gives the default just as a missing key does.
    return ParseIniInteger(*text).value_or(def);
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    // Any nonzero number is true. A word such as "yes" does not parse and gives the default.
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
        // Removing something that is not there counts as success; returning false here would be
        // reported as a name that cannot be written.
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
