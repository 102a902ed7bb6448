// Writes small Paradox tables (.db) with their memo files (.mb), to the published
// layout, for the tests of the table reader and the database import.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class TParadoxFixture
{
public:
    // Field kinds as the header writes them.
    enum : int {
        Alpha = 0x01,
        Date = 0x02,
        Short = 0x03,
        Long = 0x04,
        Currency = 0x05,
        Number = 0x06,
        Logical = 0x09,
        MemoBlob = 0x0C,
        Blob = 0x0D,
        Time = 0x14,
        Timestamp = 0x15,
        AutoInc = 0x16,
        Bcd = 0x17,
        Bytes = 0x18,
    };

    // fileVersion: the header's version byte (3 for Paradox 3.0 ... 12 for Paradox 7).
    explicit TParadoxFixture(int fileVersion = 12, int codePage = 866, int blockKilobytes = 2);

    // size: the field's bytes; for a memo its leader plus 10, for BCD the decimals.
    void AddField(const QByteArray &name, int type, int size);
    // One value for each field as the record holds it (see the encoders below); a memo
    // field holds the memo's text: what fits the leader stays in the record, the rest
    // goes to the .mb file, small ones into a shared block when SharedMemoBlocks.
    void AddRecord(const QList<QByteArray> &values);

    QByteArray DbBytes() const;
    QByteArray MbBytes() const;
    bool HasMemo() const;
    void Write(const QString &path) const;

    int RecordsPerBlock = 0; // 0: as many as a block holds
    bool SharedMemoBlocks = false;
    quint32 Encryption = 0;

    // Values as the record holds them; all zero bytes are null.
    static QByteArray AlphaValue(const QByteArray &text, int size);
    static QByteArray ShortValue(int value);
    static QByteArray LongValue(qint32 value);
    static QByteArray NumberValue(double value);
    static QByteArray DateValue(const QDate &date);
    static QByteArray TimeValue(int msOfDay);
    static QByteArray TimestampValue(const QDateTime &moment);
    static QByteArray LogicalValue(bool value);
    static QByteArray NullValue(int size);

private:
    struct TField
    {
        QByteArray Name;
        int Type;
        int Size;
    };
    int RecordSize() const;
    int FieldBytes(const TField &field) const;
    QByteArray Records(QByteArray *mb) const;

    int FVersion;
    int FCodePage;
    int FBlockSize;
    QList<TField> FFields;
    QList<QList<QByteArray>> FRecords;
};
