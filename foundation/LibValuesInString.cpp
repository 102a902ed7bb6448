#include "foundation/LibValuesInString.h"

#include "foundation/LibSysAllStrings.h"

#include <QStringEncoder>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <type_traits>

namespace {

constexpr char16_t kSetStart = 0x01;
constexpr char16_t kSetEnd = 0x02;
constexpr char16_t kFieldStart = 0x04;
constexpr char16_t kValueStart = 0x05;
constexpr char16_t kFieldEnd = 0x06;
constexpr qsizetype kFieldFrameSize = 14; // 4 "name=" 5 "value=" 6

// The bytes that frame a set, and 0, which ends a text at a module boundary.
bool IsFrameByte(char16_t c)
{
    return c <= kFieldEnd && c != 0x03;
}

// The scans below go in blocks without early exit, which the compiler turns into
// vector code: a value may carry a whole table.
constexpr qsizetype kScanBlock = 64;

bool HasFrameBytes(const char16_t *text, qsizetype size)
{
    qsizetype i = 0;
    for (; i + kScanBlock <= size; i += kScanBlock) {
        unsigned found = 0;
        for (qsizetype j = 0; j < kScanBlock; ++j) {
            const unsigned c = text[i + j];
            found |= unsigned(c <= kFieldEnd) & unsigned(c != 0x03);
        }
        if (found)
            return true;
    }
    for (; i < size; ++i) {
        if (IsFrameByte(text[i]))
            return true;
    }
    return false;
}

// An upper bound of the UTF-8 size: 2 bytes for a unit from 0x80, 3 from 0x800 (a
// surrogate pair, 4 bytes, counts 6).
qsizetype Utf8Bound(QStringView text)
{
    const char16_t *units = reinterpret_cast<const char16_t *>(text.data());
    const qsizetype size = text.size();
    qsizetype extra = 0;
    qsizetype i = 0;
    for (; i + kScanBlock <= size; i += kScanBlock) {
        unsigned short block = 0;
        for (qsizetype j = 0; j < kScanBlock; ++j) {
            const unsigned short c = units[i + j];
            block += static_cast<unsigned short>((c >= 0x80) + (c >= 0x800));
        }
        extra += block;
    }
    for (; i < size; ++i)
        extra += (units[i] >= 0x80) + (units[i] >= 0x800);
    return size + extra;
}

QString WithoutFrameBytes(const QString &text)
{
    const char16_t *begin = reinterpret_cast<const char16_t *>(text.constData());
    if (!HasFrameBytes(begin, text.size()))
        return text;
    QString clean;
    clean.reserve(text.size());
    for (const char16_t *c = begin; c != begin + text.size(); ++c) {
        if (!IsFrameByte(*c))
            clean.append(QChar(*c));
    }
    return clean;
}

// The parser reads UTF-16 text and UTF-8 bytes alike: the frame bytes are ASCII and
// never occur inside a UTF-8 sequence.
qsizetype IndexOf(QStringView text, char16_t frame, qsizetype from)
{
    return text.indexOf(QChar(frame), from);
}

qsizetype IndexOf(QByteArrayView text, char16_t frame, qsizetype from)
{
    if (from >= text.size())
        return -1;
    // Fields may stand close together: a byte next door needs no search.
    if (text[from] == char(frame))
        return from;
    const void *found = std::memchr(text.data() + from, char(frame), std::size_t(text.size() - from));
    return found ? static_cast<const char *>(found) - text.data() : -1;
}

// In blocks, as the scans above, so that counting the fields of a table costs little.
template<typename Unit> qsizetype CountUnits(const Unit *text, qsizetype size, Unit wanted)
{
    qsizetype count = 0;
    qsizetype i = 0;
    for (; i + kScanBlock <= size; i += kScanBlock) {
        unsigned block = 0;
        for (qsizetype j = 0; j < kScanBlock; ++j)
            block += unsigned(text[i + j] == wanted);
        count += block;
    }
    for (; i < size; ++i)
        count += text[i] == wanted;
    return count;
}

qsizetype CountOf(QStringView text, char16_t frame)
{
    return CountUnits(reinterpret_cast<const char16_t *>(text.data()), text.size(), frame);
}

qsizetype CountOf(QByteArrayView text, char16_t frame)
{
    return CountUnits(text.data(), text.size(), char(frame));
}

// Where the prefix stands is looked up only when it does not stand first, as it does
// in every field that a set has written.
bool Contains(QStringView text, const char *prefix)
{
    const QLatin1StringView wanted(prefix);
    return text.startsWith(wanted) || text.contains(wanted);
}

bool Contains(QByteArrayView text, const char *prefix)
{
    const QByteArrayView wanted(prefix);
    return text.startsWith(wanted) || text.contains(wanted);
}

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The text without its first count characters, so that UTF-16 text and UTF-8 bytes lose
// the same: a character beyond the basic plane is one, not two units or four bytes.
QStringView DropCharacters(QStringView text, qsizetype count)
{
    qsizetype i = 0;
    for (qsizetype c = 0; c < count && i < text.size(); ++c)
        i += text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    return text.sliced(i);
}

QByteArrayView DropCharacters(QByteArrayView text, qsizetype count)
{
    qsizetype i = 0;
    for (qsizetype c = 0; c < count && i < text.size(); ++c) {
        ++i;
        while (i < text.size() && IsContinuationByte(text[i]))
            ++i;
    }
    return text.sliced(i);
}

QString Decode(QStringView text)
{
    return text.toString();
}

QString Decode(QByteArrayView text)
{
    return QString::fromUtf8(text);
}

// The name and value in what stands between the bytes 4 and 6 of one field; see
// TFieldStr::FromText.
template<typename View> void BodyParts(View body, View &namePart, View &valuePart)
{
    const qsizetype valueStart = IndexOf(body, kValueStart, 0);
    namePart = valueStart < 0 ? View() : body.first(valueStart);
    valuePart = valueStart < 0 ? body : body.sliced(valueStart + 1);
    // Wherever "name=" or "value=" stands, the first five or six characters come off:
    // every peer reads fields so.
    if (Contains(namePart, "name="))
        namePart = DropCharacters(namePart, 5);
    if (Contains(valuePart, "value="))
        valuePart = DropCharacters(valuePart, 6);
}

template<typename View> void ParseFieldBody(View body, QString &name, QString &value)
{
    View namePart, valuePart;
    BodyParts(body, namePart, valuePart);
    name = Decode(namePart);
    value = Decode(valuePart);
}

template<typename View> void ParseFieldText(View text, QString &name, QString &value)
{
    const qsizetype fieldStart = IndexOf(text, kFieldStart, 0);
    const View from = fieldStart < 0 ? text : text.sliced(fieldStart + 1);
    const qsizetype fieldEnd = IndexOf(from, kFieldEnd, 0);
    ParseFieldBody(fieldEnd < 0 ? View() : from.first(fieldEnd), name, value);
}

// What stands between the bytes 1 and 2 of a set; empty when either is missing.
template<typename View> std::optional<View> SetContent(View text)
{
    const qsizetype setStart = IndexOf(text, kSetStart, 0);
    if (setStart < 0)
        return std::nullopt;
    const qsizetype setEnd = IndexOf(text, kSetEnd, setStart + 1);
    if (setEnd < 0)
        return std::nullopt;
    return text.sliced(setStart + 1, setEnd - setStart - 1);
}

// Where each field's body starts in the set's content, as TFieldStr::FromText reads the
// rest of the set from pos, with every search resumed from where the last one stood,
// so that a set carrying megabytes of table is read in one pass. A field whose byte 4
// lies beyond the byte 6 it is dropped at (a value that held a byte 6) starts where the
// last one did, and so reads the same.
template<typename View, typename Found> void ForEachBodyStart(View rest, Found found)
{
    qsizetype pos = 0;
    qsizetype nextFieldStart = -1;
    bool noFieldStart = false;
    while (pos < rest.size()) {
        const qsizetype dropTo = IndexOf(rest, kFieldEnd, pos);
        if (dropTo < 0)
            break;
        if (!noFieldStart && nextFieldStart < pos) {
            nextFieldStart = IndexOf(rest, kFieldStart, pos);
            noFieldStart = nextFieldStart < 0;
        }
        found(noFieldStart ? pos : nextFieldStart + 1);
        pos = dropTo + 1;
    }
}

// A text of few fields for its size is read into fields at once: their objects then
// take little beside the text they hold. Any other text keeps its fields as places.
constexpr qsizetype kBytesPerEagerField = 64;
constexpr qsizetype kEagerAlways = 4096;

template<typename View> bool ReadsEagerly(View rest, qsizetype fields)
{
    return fields * kBytesPerEagerField <= rest.size() + kEagerAlways;
}

// The body of the field that starts at bodyStart: up to the first byte 6 from there.
template<typename View> View FieldBody(View rest, qsizetype bodyStart)
{
    const qsizetype bodyEnd = IndexOf(rest, kFieldEnd, bodyStart);
    return bodyEnd < 0 ? View() : rest.sliced(bodyStart, bodyEnd - bodyStart);
}

bool IsAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

char16_t FoldLatin(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}

// SameTextLatin of UTF-8 bytes and a name of ASCII only, without decoding the bytes.
bool SameAsciiLatin(QByteArrayView bytes, QStringView name)
{
    if (bytes.size() != name.size())
        return false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80 || FoldLatin(c) != FoldLatin(name[i].unicode()))
            return false;
    }
    return true;
}

bool SameNameLatin(QStringView part, QStringView name, bool)
{
    return SameTextLatin(part, name);
}

bool SameNameLatin(QByteArrayView part, QStringView name, bool asciiName)
{
    return asciiName ? SameAsciiLatin(part, name) : SameTextLatin(QString::fromUtf8(part), name);
}

// An upper bound of a part's UTF-8 size once decoded and encoded again.
qsizetype Utf8Bound(QByteArrayView bytes)
{
    // A byte that is no UTF-8 becomes a replacement character of three bytes.
    return bytes.isValidUtf8() ? bytes.size() : bytes.size() * 3;
}

struct TUtf16Out
{
    QString &Text;
    void frame(char16_t c) { Text += QChar(c); }
    void text(QStringView s) { Text += s; }
    void text(QByteArrayView utf8) { Text += QString::fromUtf8(utf8); }
};

struct TUtf8Out
{
    char *Pos;
    QStringEncoder Encoder { QStringEncoder::Utf8 };
    void frame(char16_t c) { *Pos++ = char(c); }
    void text(QStringView s) { Pos = Encoder.appendToBuffer(Pos, s); }
    // Sound UTF-8 goes over as it is; anything else as its decoding would.
    void text(QByteArrayView utf8)
    {
        if (!utf8.isValidUtf8()) {
            text(QString::fromUtf8(utf8));
            return;
        }
        std::memcpy(Pos, utf8.data(), std::size_t(utf8.size()));
        Pos += utf8.size();
    }
};

template<typename Out, typename Part> void AppendField(Out &out, Part name, Part value)
{
    out.frame(kFieldStart);
    out.text(QStringView(u"name="));
    out.text(name);
    out.frame(kValueStart);
    out.text(QStringView(u"value="));
    out.text(value);
    out.frame(kFieldEnd);
}

} // namespace

void TFieldStr::SetName(const QString &name)
{
    FName = WithoutFrameBytes(name);
}

void TFieldStr::SetValue(const QString &value)
{
    FValue = WithoutFrameBytes(value);
}

int TFieldStr::GetValueInt() const
{
    bool ok = false;
    const int value = FValue.toInt(&ok);
    return ok ? value : 0;
}

void TFieldStr::SetValueInt(int value)
{
    FValue = QString::number(value);
}

bool TFieldStr::GetValueBool() const
{
    bool ok = false;
    const double number = FValue.toDouble(&ok);
    if (ok && std::isfinite(number))
        return number != 0;
    return SameTextLatin(FValue, u"True");
}

void TFieldStr::SetValueBool(bool value)
{
    FValue = value ? QStringLiteral("-1") : QStringLiteral("0");
}

intptr_t TFieldStr::GetValueAddress() const
{
    bool ok = false;
    const qlonglong address = FValue.toLongLong(&ok);
    return ok ? intptr_t(address) : 0;
}

void TFieldStr::SetValueAddress(intptr_t address)
{
    FValue = QString::number(qlonglong(address));
}

QString TFieldStr::ToText() const
{
    QString text;
    text.reserve(FName.size() + FValue.size() + kFieldFrameSize);
    TUtf16Out out { text };
    AppendField(out, QStringView(FName), QStringView(FValue));
    return text;
}

void TFieldStr::FromText(QStringView text)
{
    ParseFieldText(text, FName, FValue);
}

template<typename View>
bool TStringSet::SourceNameMatches(View rest, quint32 bodyStart, QStringView name, bool asciiName) const
{
    const View body = FieldBody(rest, bodyStart);
    // A name is never longer than its body, in UTF-16 units or in UTF-8 bytes.
    if (body.size() < name.size())
        return false;
    View namePart, valuePart;
    BodyParts(body, namePart, valuePart);
    return SameNameLatin(namePart, name, asciiName);
}

void TStringSet::SourceField(quint32 bodyStart, QString &name, QString &value) const
{
    if (FSourceUtf8)
        ParseFieldBody(FieldBody(QByteArrayView(FText8), bodyStart), name, value);
    else
        ParseFieldBody(FieldBody(QStringView(FText16), bodyStart), name, value);
}

TFieldStr *TStringSet::Materialize(std::size_t index) const
{
    const quint32 slot = FSlots.at(index);
    if (slot & OwnedBit)
        return FOwned[slot & ~OwnedBit].get();
    auto field = std::make_unique<TFieldStr>();
    SourceField(slot, field->FName, field->FValue);
    FSlots[index] = OwnedBit | quint32(FOwned.size());
    FOwned.push_back(std::move(field));
    return FOwned.back().get();
}

TFieldStr *TStringSet::Find(QStringView name) const
{
    const bool asciiName = IsAscii(name);
    for (std::size_t i = 0; i < FSlots.size(); ++i) {
        const quint32 slot = FSlots[i];
        const bool matches = (slot & OwnedBit) ? SameTextLatin(FOwned[slot & ~OwnedBit]->FName, name)
            : FSourceUtf8                      ? SourceNameMatches(QByteArrayView(FText8), slot, name, asciiName)
                                               : SourceNameMatches(QStringView(FText16), slot, name, asciiName);
        if (matches)
            return Materialize(i);
    }
    return nullptr;
}

TFieldStr *TStringSet::Field(int index) const
{
    return Materialize(std::size_t(index));
}

TFieldStr *TStringSet::FindOrAdd(const QString &name)
{
    const QString clean = WithoutFrameBytes(name);
    if (TFieldStr *field = Find(clean))
        return field;
    TFieldStr *field = AddField();
    field->FName = clean;
    return field;
}

void TStringSet::Clear()
{
    FSlots.clear();
    FText16.clear();
    FText8.clear();
}

TFieldStr *TStringSet::AddField()
{
    FSlots.push_back(OwnedBit | quint32(FOwned.size()));
    FOwned.push_back(std::make_unique<TFieldStr>());
    return FOwned.back().get();
}

template<typename View> void TStringSet::ParseEagerly(View rest)
{
    qsizetype lastStart = -1;
    const TFieldStr *last = nullptr;
    ForEachBodyStart(rest, [&](qsizetype bodyStart) {
        TFieldStr *field = AddField();
        if (bodyStart == lastStart) {
            field->FName = last->FName;
            field->FValue = last->FValue;
        } else {
            ParseFieldBody(FieldBody(rest, bodyStart), field->FName, field->FValue);
        }
        lastStart = bodyStart;
        last = field;
    });
}

template<typename View> void TStringSet::Parse(View text)
{
    Clear();
    const std::optional<View> content = SetContent(text);
    if (!content)
        return;
    const qsizetype fields = CountOf(*content, kFieldEnd);
    if (ReadsEagerly(*content, fields)) {
        ParseEagerly(*content);
        return;
    }
    // Places are kept in 31 bits; a set that large is read no further than that.
    const View kept = content->first(std::min<qsizetype>(content->size(), OwnedBit - 1));
    View source;
    if constexpr (std::is_same_v<View, QStringView>) {
        FText16 = kept.toString();
        source = FText16;
    } else {
        FText8 = kept.toByteArray();
        source = FText8;
    }
    FSourceUtf8 = !std::is_same_v<View, QStringView>;
    FSlots.reserve(std::size_t(fields));
    ForEachBodyStart(source, [&](qsizetype bodyStart) { FSlots.push_back(quint32(bodyStart)); });
}

void TStringSet::SetText(QStringView text)
{
    Parse(text);
}

void TStringSet::SetTextUtf8(QByteArrayView text)
{
    Parse(text);
}

// Calls write with the name and value of every field in list order, as views into the
// field or into the text it was parsed from.
template<typename Write> void TStringSet::ForEachField(Write write) const
{
    for (const quint32 slot : FSlots) {
        if (slot & OwnedBit) {
            const TFieldStr &field = *FOwned[slot & ~OwnedBit];
            write(QStringView(field.FName), QStringView(field.FValue));
        } else if (FSourceUtf8) {
            QByteArrayView name, value;
            BodyParts(FieldBody(QByteArrayView(FText8), slot), name, value);
            write(name, value);
        } else {
            QStringView name, value;
            BodyParts(FieldBody(QStringView(FText16), slot), name, value);
            write(name, value);
        }
    }
}

QString TStringSet::GetText() const
{
    qsizetype size = 2;
    ForEachField([&](auto name, auto value) { size += name.size() + value.size() + kFieldFrameSize; });
    QString text;
    text.reserve(size);
    TUtf16Out out { text };
    out.frame(kSetStart);
    ForEachField([&](auto name, auto value) { AppendField(out, name, value); });
    out.frame(kSetEnd);
    return text;
}

QByteArray TStringSet::GetTextUtf8() const
{
    // Written straight as UTF-8: a set carrying a whole table is never held twice.
    qsizetype size = 2;
    ForEachField([&](auto name, auto value) { size += Utf8Bound(name) + Utf8Bound(value) + kFieldFrameSize; });
    QByteArray bytes(size, Qt::Uninitialized);
    TUtf8Out out { bytes.data() };
    out.frame(kSetStart);
    ForEachField([&](auto name, auto value) { AppendField(out, name, value); });
    out.frame(kSetEnd);
    bytes.truncate(out.Pos - bytes.constData());
    return bytes;
}

QString ReadParamStr(QStringView text, QStringView name)
{
    TStringSet set;
    set.SetText(text);
    const TFieldStr *field = set.Find(name);
    return field ? field->GetValue() : QString();
}

bool ReadParamBool(QStringView text, QStringView name)
{
    TStringSet set;
    set.SetText(text);
    const TFieldStr *field = set.Find(name);
    return field && field->GetValueBool();
}

namespace {

// The bytes a character takes by its first byte.
qsizetype Utf8Length(char lead)
{
    const unsigned char c = static_cast<unsigned char>(lead);
    return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
}

} // namespace

QString Utf8FromBuffer(const char *buffer, qsizetype size)
{
    if (!buffer || size <= 0)
        return {};
    const void *zero = std::memchr(buffer, 0, std::size_t(size));
    qsizetype length = zero ? static_cast<const char *>(zero) - buffer : size;
    qsizetype start = length;
    while (start > 0 && length - start < 3 && IsContinuationByte(buffer[start - 1]))
        --start;
    if (start > 0 && length - (start - 1) < Utf8Length(buffer[start - 1]))
        length = start - 1;
    return QString::fromUtf8(buffer, length);
}

qsizetype Utf8ToBuffer(const QString &text, char *buffer, qsizetype size)
{
    if (!buffer || size <= 0)
        return 0;
    const QByteArray bytes = text.toUtf8();
    qsizetype length = std::min(bytes.size(), size - 1);
    if (length < bytes.size()) {
        while (length > 0 && IsContinuationByte(bytes[length]))
            --length;
    }
    std::memcpy(buffer, bytes.constData(), std::size_t(length));
    buffer[length] = 0;
    return length;
}
