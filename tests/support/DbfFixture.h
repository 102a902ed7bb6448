// Writes small dBASE and FoxPro tables with their memo files, to the published layouts,
// for the tests of the table reader and the database import.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class TDbfFixture
{
public:
    enum class TMemoForm { DbaseIII, DbaseIV, FoxPro };

    // version: the table's first byte; languageByte: byte 29 (the code page).
    explicit TDbfFixture(int version = 0x03, int languageByte = 0);

    // decimals of a C field longer than 255 is the high byte of its length.
    void AddField(const QByteArray &name, char type, int length, int decimals = 0, int flags = 0);
    // One value for each field, as the file holds it: C and N texts are padded to their
    // length (N to the right), memo fields hold the memo's text, the binary kinds
    // (I, Y, T, B) their bytes. An empty memo writes no block.
    void AddRecord(const QList<QByteArray> &values, bool deleted = false);

    QByteArray TableBytes() const;
    // The memo file, in the form of the version unless set.
    QByteArray MemoBytes() const;
    bool HasMemo() const;
    // Writes the table and, when it has memo fields, its .dbt or .fpt beside it.
    void Write(const QString &path) const;

    TMemoForm MemoForm;
    int MemoBlockSize;
    // The record count the header gives; -1 for the true one.
    int HeaderRecordCount = -1;
    bool EndMark = true;

    // Binary values.
    static QByteArray Int32(qint32 value);
    static QByteArray Currency(double value);
    static QByteArray Double(double value);
    static QByteArray DateTime(int julianDay, int msOfDay);

private:
    struct TField
    {
        QByteArray Name;
        char Type;
        int Length;
        int Decimals;
        int Flags;
    };
    int FieldLength(const TField &field) const;
    QByteArray BuildMemo(QList<qint64> &blocks) const;

    int FVersion;
    int FLanguageByte;
    QList<TField> FFields;
    QList<QList<QByteArray>> FRecords;
    QList<bool> FDeleted;
};
