// Value strings: the parameter and answer text of every string command between the
// modules, an ordered list of named text fields framed by control bytes:
//   1, then per field 4 "name=" name 5 "value=" value 6, then 2.
// Numbers, Booleans and addresses travel as decimal text inside it.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TFieldStr
{
public:
    const QString &Name() const { return FName; }
    // The setters drop the bytes 0, 1, 2, 4, 5 and 6, so that no value can end the
    // set or forge a field.
    void SetName(const QString &name);

    const QString &GetValue() const { return FValue; }
    void SetValue(const QString &value);

    // 0 when the value is not a 32-bit integer.
    int GetValueInt() const;
    void SetValueInt(int value);

    // True for a number other than 0 and for "True" in any letter case; false for
    // everything else, the empty text included. Written as "-1" or "0".
    bool GetValueBool() const;
    void SetValueBool(bool value);

    // An object or procedure address as the decimal text of a 64-bit intptr_t; 0,
    // meaning none, when the value is not such a number.
    intptr_t GetValueAddress() const;
    void SetValueAddress(intptr_t address);
    void SetValueObject(const void *object) { SetValueAddress(reinterpret_cast<intptr_t>(object)); }
    template<typename R, typename... Args> void SetValueProc(R (*procedure)(Args...))
    {
        SetValueAddress(reinterpret_cast<intptr_t>(procedure));
    }

    // 4 "name=" name 5 "value=" value 6.
    QString ToText() const;
    // Name and value from the first field found in text; never fails.
    void FromText(QStringView text);

private:
    friend class TStringSet;
    QString FName;
    QString FValue;
};

class TStringSet
{
public:
    TStringSet() = default;
    TStringSet(const TStringSet &) = delete;
    TStringSet &operator=(const TStringSet &) = delete;

    // The first field whose name matches without regard to the case of A-Z;
    // nullptr when there is none.
    TFieldStr *Find(QStringView name) const;
    TFieldStr *FindField(QStringView name) const { return Find(name); }
    // Find, else a new field with that name and an empty value at the end.
    TFieldStr *FindOrAdd(const QString &name);

    // Empties the list; fields handed out stay valid until the set is destroyed.
    void Clear();
    int Count() const { return int(FSlots.size()); }
    TFieldStr *Field(int index) const;

    // Replaces the list by the fields parsed from text; malformed text gives fewer
    // fields, never an error.
    void SetText(QStringView text);
    QString GetText() const;

    // The same across a module boundary, where the text is zero-terminated UTF-8
    // (a const char * converts to QByteArrayView; nullptr reads as empty).
    void SetTextUtf8(QByteArrayView text);
    QByteArray GetTextUtf8() const;

private:
    TFieldStr *AddField();
    template<typename View> void Parse(View text);
    template<typename View> void ParseEagerly(View rest);
    // The parsed field at index as a field of its own, made at the first request.
    TFieldStr *Materialize(std::size_t index) const;
    template<typename View>
    bool SourceNameMatches(View rest, quint32 bodyStart, QStringView name, bool asciiName) const;
    // Name and value of a field that is still only a place in the text.
    void SourceField(quint32 bodyStart, QString &name, QString &value) const;
    template<typename Write> void ForEachField(Write write) const;

    // The text the set was parsed from, and per field either where its body starts in
    // that text or (with OwnedBit) which of the owned fields it is. A text of many
    // fields for its size keeps them as places, each made only when it is asked for,
    // so that millions of fields take a few bytes each, not a field object.
    static constexpr quint32 OwnedBit = 0x80000000u;
    QString FText16;
    QByteArray FText8;
    bool FSourceUtf8 = false;
    mutable std::vector<quint32> FSlots;
    mutable std::vector<std::unique_ptr<TFieldStr>> FOwned;
};

// Parse a whole text and read one key: the value, empty when the name is missing.
QString ReadParamStr(QStringView text, QStringView name);
// GetValueBool of the field; false when the name is missing.
bool ReadParamBool(QStringView text, QStringView name);

// Fixed byte buffers across a module boundary, UTF-8 and zero-terminated.
// The text up to the first zero byte, reading at most size bytes; a character cut
// short at the end is dropped.
QString Utf8FromBuffer(const char *buffer, qsizetype size);
// Writes text into buffer of size bytes with its terminating zero, cut before the
// first character that does not fit; nothing when size is below 1. Returns the bytes
// written before the zero.
qsizetype Utf8ToBuffer(const QString &text, char *buffer, qsizetype size);
