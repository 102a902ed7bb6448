// Our reader of dBASE and FoxPro tables (.dbf) with their memo files (.dbt, .fpt):
// dBASE III, IV and 5, FoxPro and Visual FoxPro. The file is only read; a file that
// is damaged gives an unreadable table or empty values, never more than it holds.
#pragma once

#include "platform/SourceTable.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class TDbfTable : public TSourceTable
{
public:
    TDbfTable();
    ~TDbfTable() override;

    // Opens the table; false when it cannot be read (missing, of a version not read,
    // dBASE 7, a header that does not hold together). Text is read in codePage, or
    // when none is given in the code page the header names (CP866 when it names none
    // that is known).
    bool Open(const QString &path, std::optional<TSourceCodePage> codePage = std::nullopt);
    void Close();
    bool IsOpen() const { return FOpen; }

    // The version byte and the code page the header names.
    int Version() const { return FVersion; }
    TSourceCodePage HeaderCodePage() const { return FHeaderCodePage; }

    const QList<TSourceField> &Fields() const override { return FFields; }
    // Records marked deleted are passed over; reading stops at the end-of-file mark,
    // after the header's record count, or where the file ends.
    bool NextRecord(QVariantList &values) override;
    qint64 RecordCountHint() const override { return FRecordCount; }

    // The code page a header's language byte names.
    static TSourceCodePage CodePageOfLanguageByte(int languageByte);

private:
    struct TFieldLayout
    {
        char Type = 'C';
        int Offset = 0;
        int Length = 0;
        int Decimals = 0;
    };
    class TMemoFile;

    bool ReadHeader(const QByteArray &header);
    bool FillBuffer();
    QVariant FieldValue(const TFieldLayout &layout, const char *data);

    QFile FFile;
    bool FOpen = false;
    int FVersion = 0;
    bool FVisualFox = false;
    TSourceCodePage FHeaderCodePage = TSourceCodePage::Cp866;
    TSourceTextDecoder FText;
    QList<TSourceField> FFields;
    QList<TFieldLayout> FLayouts;
    qint64 FRecordCount = 0;
    qint64 FHeaderLength = 0;
    int FRecordLength = 0;
    qint64 FNextRecord = 0;
    QByteArray FBuffer;
    qint64 FBufferFirst = 0;
    qint64 FBufferRecords = 0;
    bool FEnded = false;
    std::unique_ptr<TMemoFile> FMemo;
};
