// Our reader of Paradox tables (.db, versions 3 to 7) with their memo files (.mb). The
// file is only read; encrypted tables are not read, and a damaged file gives an
// unreadable table or empty values.
#pragma once

#include "platform/SourceTable.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

class TParadoxTable : public TSourceTable
{
public:
    TParadoxTable();
    ~TParadoxTable() override;

    // False when the table cannot be read. Text is read in codePage, or when none is
    // given in the code page the header names (CP866 when it names none that is known).
    bool Open(const QString &path, std::optional<TSourceCodePage> codePage = std::nullopt);
    void Close();
    bool IsOpen() const { return FOpen; }

    // The file version byte of the header (3 for Paradox 3.0 ... 12 for Paradox 7).
    int FileVersion() const { return FFileVersion; }
    TSourceCodePage HeaderCodePage() const { return FHeaderCodePage; }

    const QList<TSourceField> &Fields() const override { return FFields; }
    // The records block by block, in the order the blocks are chained.
    bool NextRecord(QVariantList &values) override;
    qint64 RecordCountHint() const override { return FRecordCount; }

    // The code page of a header's code page number.
    static TSourceCodePage CodePageOfNumber(int number);

private:
    struct TFieldLayout
    {
        int Type = 1;
        int Offset = 0;
        int Length = 0;
        int Decimals = 0;
    };

    bool ReadHeader(const QByteArray &header);
    bool ReadBlock(int block);
    QVariant FieldValue(const TFieldLayout &layout, const char *data);
    QByteArray ReadBlob(const char *data, int length);

    QFile FFile;
    QFile FBlobFile;
    qint64 FBlobSize = 0;
    bool FOpen = false;
    int FFileVersion = 0;
    TSourceCodePage FHeaderCodePage = TSourceCodePage::Cp866;
    TSourceTextDecoder FText;
    QList<TSourceField> FFields;
    QList<TFieldLayout> FLayouts;
    qint64 FRecordCount = 0;
    int FRecordSize = 0;
    int FHeaderSize = 0;
    int FBlockSize = 0;
    qint64 FBlockCount = 0;
    int FNextBlock = 0;
    std::vector<bool> FVisited;
    std::vector<char> FBlock;
    int FBlockRecords = 0;
    int FBlockRecord = 0;
};
