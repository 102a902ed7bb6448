#include "foundation/LibValuesInString.h"

#include "foundation/LibSysAllStrings.h"

#include <QStringEncoder>

#include <algorithm>
#include <cmath>
#include <cstring>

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
qsizetype Utf8Bound(const QString &text)
{
    const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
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
    return text.indexOf(char(frame), from);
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

// What stands between the bytes 4 and 6 of one field; see TFieldStr::FromText.
template<typename View> void ParseFieldBody(View body, QString &name, QString &value)
{
    const qsizetype valueStart = IndexOf(body, kValueStart, 0);
    View namePart = valueStart < 0 ? View() : body.first(valueStart);
    View valuePart = valueStart < 0 ? body : body.sliced(valueStart + 1);
    // Wherever "name=" or "value=" stands, the first five or six characters come off:
    // every peer reads fields so.
    if (Contains(namePart, "name="))
        namePart = DropCharacters(namePart, 5);
    if (Contains(valuePart, "value="))
        valuePart = DropCharacters(valuePart, 6);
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

// Each field is read as TFieldStr::FromText reads the rest of the set from pos, with
// every search resumed from where the last one stood, so that a set carrying megabytes
// of table is read in one pass. A field whose byte 4 lies beyond the byte 6 it is
// dropped at (a value that held a byte 6) is read again from the same place, and
// copied from the last one.
template<typename View, typename AddField> void ParseSet(View text, AddField addField)
{
    const qsizetype setStart = IndexOf(text, kSetStart, 0);
    if (setStart < 0)
        return;
    const qsizetype setEnd = IndexOf(text, kSetEnd, setStart + 1);
    if (setEnd < 0)
        return;
    const View rest = text.first(setEnd);

    qsizetype pos = setStart + 1;
    qsizetype nextFieldStart = -1;
    bool noFieldStart = false;
    qsizetype lastBodyStart = -1;
    const TFieldStr *last = nullptr;
    while (pos < rest.size()) {
        const qsizetype dropTo = IndexOf(rest, kFieldEnd, pos);
        if (dropTo < 0)
            break;
        if (!noFieldStart && nextFieldStart < pos) {
            nextFieldStart = IndexOf(rest, kFieldStart, pos);
            noFieldStart = nextFieldStart < 0;
        }
        const qsizetype bodyStart = noFieldStart ? pos : nextFieldStart + 1;
        QString name;
        QString value;
        if (bodyStart == lastBodyStart) {
            name = last->Name();
            value = last->GetValue();
        } else {
            // The first byte 6 from bodyStart on is dropTo, unless bodyStart lies beyond it.
            const qsizetype bodyEnd = bodyStart <= dropTo ? dropTo : IndexOf(rest, kFieldEnd, bodyStart);
            ParseFieldBody(bodyEnd < 0 ? View() : rest.sliced(bodyStart, bodyEnd - bodyStart), name, value);
        }
        last = addField(std::move(name), std::move(value));
        lastBodyStart = bodyStart;
        pos = dropTo + 1;
    }
}

template<typename Out> void AppendField(Out &out, const QString &name, const QString &value)
{
    out.frame(kFieldStart);
    out.text(u"name=");
    out.text(name);
    out.frame(kValueStart);
    out.text(u"value=");
    out.text(value);
    out.frame(kFieldEnd);
}

struct TUtf16Out
{
    QString &Text;
    void frame(char16_t c) { Text += QChar(c); }
    void text(QStringView s) { Text += s; }
};

struct TUtf8Out
{
    char *Pos;
    QStringEncoder Encoder { QStringEncoder::Utf8 };
    void frame(char16_t c) { *Pos++ = char(c); }
    void text(QStringView s) { Pos = Encoder.appendToBuffer(Pos, s); }
};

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
    AppendField(out, FName, FValue);
    return text;
}

void TFieldStr::FromText(QStringView text)
{
    ParseFieldText(text, FName, FValue);
}

TFieldStr *TStringSet::Find(QStringView name) const
{
    for (TFieldStr *field : FFields) {
        if (SameTextLatin(field->FName, name))
            return field;
    }
    return nullptr;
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
    FFields.clear();
}

TFieldStr *TStringSet::AddField()
{
    FOwned.push_back(std::make_unique<TFieldStr>());
    FFields.push_back(FOwned.back().get());
    return FFields.back();
}

TFieldStr *TStringSet::AddParsed(QString name, QString value)
{
    TFieldStr *field = AddField();
    field->FName = std::move(name);
    field->FValue = std::move(value);
    return field;
}

void TStringSet::SetText(QStringView text)
{
    Clear();
    ParseSet(text, [this](QString name, QString value) { return AddParsed(std::move(name), std::move(value)); });
}

void TStringSet::SetTextUtf8(QByteArrayView text)
{
    Clear();
    ParseSet(text, [this](QString name, QString value) { return AddParsed(std::move(name), std::move(value)); });
}

QString TStringSet::GetText() const
{
    qsizetype size = 2;
    for (const TFieldStr *field : FFields)
        size += field->FName.size() + field->FValue.size() + kFieldFrameSize;
    QString text;
    text.reserve(size);
    TUtf16Out out { text };
    out.frame(kSetStart);
    for (const TFieldStr *field : FFields)
        AppendField(out, field->FName, field->FValue);
    out.frame(kSetEnd);
    return text;
}

QByteArray TStringSet::GetTextUtf8() const
{
    // Written straight as UTF-8: a set carrying a whole table is never held twice.
    qsizetype size = 2;
    for (const TFieldStr *field : FFields)
        size += Utf8Bound(field->FName) + Utf8Bound(field->FValue) + kFieldFrameSize;
    QByteArray bytes(size, Qt::Uninitialized);
    TUtf8Out out { bytes.data() };
    out.frame(kSetStart);
    for (const TFieldStr *field : FFields)
        AppendField(out, field->FName, field->FValue);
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
