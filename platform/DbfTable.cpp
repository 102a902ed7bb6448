// The dBASE and FoxPro table reader.
#include "platform/DbfTable.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kHeaderSize = 32;
constexpr int kDescriptorSize = 32;
// Records are read this many bytes at a time.
constexpr qint64 kBufferBytes = 1 << 20;
// The block size of dBASE III memo files, and the default of the later ones.
constexpr int kDbtBlock = 512;
constexpr int kFptDefaultBlock = 64;

// The bytes pass through uchar because a signed char of 0x80 or more would spread its sign into
// the high bits. Bytes 41 01 give 0x0141, or 321.
quint16 Le16(const char *p)
{
    return quint16(uchar(p[0]) | uchar(p[1]) << 8);
}

quint32 Le32(const char *p)
{
    return quint32(uchar(p[0])) | quint32(uchar(p[1])) << 8 | quint32(uchar(p[2])) << 16 | quint32(uchar(p[3])) << 24;
}

// FoxPro memo files store their lengths high byte first, unlike the numbers in the table itself:
// 00 00 01 00 is 256.
quint32 Be32(const char *p)
{
    return quint32(uchar(p[3])) | quint32(uchar(p[2])) << 8 | quint32(uchar(p[1])) << 16 | quint32(uchar(p[0])) << 24;
}

qint64 Le64(const char *p)
{
    return qint64(quint64(Le32(p)) | quint64(Le32(p + 4)) << 32);
}

bool IsReadVersion(int version)
{
    switch (version) {
    case 0x03: // dBASE III, IV, 5 without memo
    case 0x83: // dBASE III with memo
    case 0x8B: // dBASE IV with memo
    case 0x8E: // dBASE IV with SQL table
    case 0xF5: // FoxPro with memo
    case 0xFB: // FoxBASE
    case 0x30: // Visual FoxPro
    case 0x31: // Visual FoxPro with autoincrement
    case 0x32: // Visual FoxPro with varchar
        return true;
    default:
        return false;
    }
}

// Decides both the memo file's extension and its block layout in Open.
bool IsFoxVersion(int version)
{
    return version == 0xF5 || version == 0xFB || (version >= 0x30 && version <= 0x32);
}

// Bytes without the blanks and zero bytes writers pad with.
QByteArrayView TrimmedRight(QByteArrayView bytes)
{
    qsizetype end = bytes.size();
    while (end > 0 && (bytes[end - 1] == ' ' || bytes[end - 1] == '\0'))
        --end;
    return bytes.first(end);
}

// The result is a view into the caller's bytes, so it lives no longer than they do. A field of
// blanks only comes out empty.
QByteArrayView Trimmed(QByteArrayView bytes)
{
    bytes = TrimmedRight(bytes);
    qsizetype begin = 0;
    while (begin < bytes.size() && bytes[begin] == ' ')
        ++begin;
    return bytes.sliced(begin);
}

// The memo file beside a table, with the extension in any letter case.
QString MemoFileBeside(const QString &tablePath, const QString &extension)
{
    const QFileInfo table(tablePath);
    // completeBaseName drops only the last extension, so "a.b.dbf" looks for "a.b.fpt".
    const QString wanted = table.completeBaseName() + u'.' + extension;
    const QString exact = table.dir().filePath(wanted);
    if (QFileInfo(exact).isFile())
        return exact;
    // Name filters ignore letter case unless told otherwise, which finds "GOODS.FPT" beside
    // "goods.dbf" on a case-sensitive disk. Sorting makes the pick the same each time when several
    // match.
    const QStringList found = table.dir().entryList({ wanted }, QDir::Files, QDir::Name);
    return found.isEmpty() ? QString() : table.dir().filePath(found.first());
}

} // namespace

// A memo file, read block by block on demand.
class TDbfTable::TMemoFile
{
public:
    enum TKind { DbaseIII, DbaseIV, FoxPro };

    bool Open(const QString &path, TKind kind)
    {
        FKind = kind;
        FFile.setFileName(path);
        if (path.isEmpty() || !FFile.open(QIODevice::ReadOnly))
            return false;
        FSize = FFile.size();
        QByteArray header = FFile.read(kDbtBlock);
        // A short file is padded with zeros so that the header bytes below can be read; a block
        // size of zero then selects the default.
        header.resize(kDbtBlock, '\0');
        if (kind == FoxPro) {
            // The block size is high byte first here, but low byte first at offset 20 in the dBASE
            // IV header.
            const int block = uchar(header[6]) << 8 | uchar(header[7]);
            FBlockSize = block > 0 ? block : kFptDefaultBlock;
        } else if (kind == DbaseIV) {
            const int block = Le16(header.constData() + 20);
            FBlockSize = block > 0 ? block : kDbtBlock;
        } else {
            FBlockSize = kDbtBlock;
        }
        return true;
    }

    // The memo's bytes; empty for none, and for a block the file does not hold whole.
    QByteArray Read(qint64 block)
    {
        // Block 0 is where the memo file's own header lies, so a zero reference means that the
        // record has no memo.
        if (block <= 0 || !FFile.isOpen())
            return {};
        // Blocks are counted from the start of the file, header included: block 3 of 512 bytes
        // begins at byte 1536.
        const qint64 offset = block * FBlockSize;
        if (offset / FBlockSize != block || offset >= FSize)
            return {};
        if (!FFile.seek(offset))
            return {};
        if (FKind == FoxPro) {
            const QByteArray head = FFile.read(8);
            if (head.size() < 8)
                return {};
            // The length occupies the last four of the eight leading bytes and does not count
            // those eight.
            const qint64 length = Be32(head.constData() + 4);
            // Checked against the file size before reading, so a damaged length neither asks for a
            // huge buffer nor returns half a memo.
            if (length > FSize - offset - 8)
                return {};
            return FFile.read(length);
        }
        // If these eight bytes turn out not to be a dBASE IV block head, they are already text,
        // and the seek further down goes back over them.
        const QByteArray head = FFile.read(8);
        if (FKind == DbaseIV && head.size() == 8 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xFF &&
            head[2] == 0x08 && head[3] == 0x00) {
            // Here the stored length includes the eight-byte head: 108 means 100 bytes of text. A
            // value below 8 turns negative and is refused.
            const qint64 length = qint64(Le32(head.constData() + 4)) - 8;
            if (length < 0 || length > FSize - offset - 8)
                return {};
            return FFile.read(length);
        }
        // dBASE III: the text runs to the first end-of-file mark.
        FFile.seek(offset);
        QByteArray text;
        while (!FFile.atEnd()) {
            const QByteArray chunk = FFile.read(kDbtBlock);
            if (chunk.isEmpty())
                break;
            const qsizetype end = chunk.indexOf('\x1A');
            if (end >= 0) {
                text += chunk.first(end);
                return text;
            }
            text += chunk;
        }
        // Without an end mark the text runs to the end of the file and is returned as far as it
        // goes.
        return text;
    }

private:
    QFile FFile;
    TKind FKind = DbaseIII;
    qint64 FSize = 0;
    int FBlockSize = kDbtBlock;
};

TDbfTable::TDbfTable() = default;

// Defined after TMemoFile because FMemo needs the complete type to delete it.
TDbfTable::~TDbfTable() = default;

// Gives the code page for the field names, and for the values too unless the caller of Open names
// another.
TSourceCodePage TDbfTable::CodePageOfLanguageByte(int languageByte)
{
    switch (languageByte) {
    case 0xC9:
        return TSourceCodePage::Cp1251;
    case 0x03:
    case 0x57:
        return TSourceCodePage::Cp1252;
    default:
        // 0x26 and 0x65 name CP866; DOS files seldom set the byte at all.
        return TSourceCodePage::Cp866;
    }
}

void TDbfTable::Close()
{
    FFile.close();
    FMemo.reset();
    FOpen = false;
    FFields.clear();
    FLayouts.clear();
    FBuffer.clear();
    FBufferRecords = 0;
    FNextRecord = 0;
    FEnded = false;
}

bool TDbfTable::Open(const QString &path, std::optional<TSourceCodePage> codePage)
{
    Close();
    FFile.setFileName(path);
    if (!FFile.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = FFile.read(kHeaderSize);
    if (start.size() < kHeaderSize) {
        Close();
        return false;
    }
    // The first 32 bytes tell how long the whole header is; it is then read again from the start
    // together with the field descriptors.
    FHeaderLength = Le16(start.constData() + 8);
    FFile.seek(0);
    const QByteArray header = FFile.read(FHeaderLength);
    if (header.size() < FHeaderLength || !ReadHeader(header)) {
        Close();
        return false;
    }
    // The caller's code page outranks the header's, for files whose language byte is missing or
    // wrong. Field names have already been decoded by the header's.
    FText = TSourceTextDecoder(codePage.value_or(FHeaderCodePage));

    bool hasMemo = false;
    for (const TFieldLayout &layout : FLayouts)
        hasMemo = hasMemo || layout.Type == 'M';
    if (hasMemo) {
        FMemo = std::make_unique<TMemoFile>();
        const bool fox = IsFoxVersion(FVersion);
        const TMemoFile::TKind kind = fox            ? TMemoFile::FoxPro
            : (FVersion == 0x8B || FVersion == 0x8E) ? TMemoFile::DbaseIV
                                                     : TMemoFile::DbaseIII;
        // Without its memo file a table still reads; its memos are empty.
        if (!FMemo->Open(MemoFileBeside(path, fox ? QStringLiteral("fpt") : QStringLiteral("dbt")), kind))
            FMemo.reset();
    }
    FOpen = true;
    return true;
}

bool TDbfTable::ReadHeader(const QByteArray &header)
{
    const char *data = header.constData();
    FVersion = uchar(data[0]);
    if (!IsReadVersion(FVersion))
        return false;
    FVisualFox = FVersion >= 0x30 && FVersion <= 0x32;
    FRecordCount = Le32(data + 4);
    FRecordLength = Le16(data + 10);
    FHeaderCodePage = CodePageOfLanguageByte(uchar(data[29]));
    if (FHeaderLength < kHeaderSize + 1 || FRecordLength < 1)
        return false;

    // Offset runs over all columns, including those left out of FFields, since they still take up
    // room in the record.
    int offset = 1; // after the deletion mark
    // The descriptors end at a 0x0D byte, or where no whole descriptor fits into the header any
    // more.
    for (qint64 at = kHeaderSize; at + kDescriptorSize <= FHeaderLength && data[at] != '\x0D'; at += kDescriptorSize) {
        const char *descriptor = data + at;
        TFieldLayout layout;
        layout.Type = char(QChar::toUpper(uchar(descriptor[11])));
        layout.Length = uchar(descriptor[16]);
        layout.Decimals = uchar(descriptor[17]);
        // Character fields longer than 255 keep the high byte of their length in the
        // decimals (FoxPro, Clipper).
        if (layout.Type == 'C') {
            // A length byte of 44 with 1 in the decimals gives 44 + 256 = 300 characters.
            layout.Length += layout.Decimals * 256;
            layout.Decimals = 0;
        }
        layout.Offset = offset;
        offset += layout.Length;
        // One field reaching past the record rejects the table. FieldValue depends on this, as it
        // reads layout.Length bytes without checking the record's end. A record of 11 bytes has
        // room for the mark and 10 bytes of fields.
        if (offset > FRecordLength)
            return false;
        // Visual FoxPro's own columns (the null flags) are not the user's.
        if (FVisualFox && (uchar(descriptor[18]) & 0x01))
            continue;
        // A name fills at most 11 bytes and ends earlier at a zero byte, so the length is bounded
        // rather than trusting a terminator.
        const QByteArray name(descriptor, int(qstrnlen(descriptor, 11)));
        TSourceField field;
        field.Name = TSourceTextDecoder(FHeaderCodePage).Decode(name).trimmed();
        switch (layout.Type) {
        case 'C':
        case 'M':
            field.Kind = TSourceFieldKind::Text;
            break;
        case 'N':
            // Eighteen digits fit a 64-bit integer whatever they are, while nineteen may not, so
            // wider columns are announced as Real.
            field.Kind =
                layout.Decimals == 0 && layout.Length <= 18 ? TSourceFieldKind::Integer : TSourceFieldKind::Real;
            break;
        case 'F':
        case 'Y':
            field.Kind = TSourceFieldKind::Real;
            break;
        case 'B':
            // Only Visual FoxPro keeps a double in this type; elsewhere the column stays in the
            // list, but its values are null.
            field.Kind = FVisualFox ? TSourceFieldKind::Real : TSourceFieldKind::Empty;
            break;
        case 'I':
            field.Kind = TSourceFieldKind::Integer;
            break;
        case 'D':
            field.Kind = TSourceFieldKind::Date;
            break;
        case 'T':
            field.Kind = TSourceFieldKind::DateTime;
            break;
        case 'L':
            field.Kind = TSourceFieldKind::Boolean;
            break;
        default:
            field.Kind = TSourceFieldKind::Empty;
            break;
        }
        // Both lists grow together: NextRecord pairs layout i with field i, so a column must be
        // added to both or to neither.
        FFields.append(field);
        FLayouts.append(layout);
    }
    return !FFields.isEmpty();
}

// Loads the run of records that starts at FNextRecord. With records of 100 bytes a full load holds
// 1048576 / 100 = 10485 of them, so no record is split between two loads.
bool TDbfTable::FillBuffer()
{
    const qint64 left = FRecordCount - FNextRecord;
    if (left <= 0)
        return false;
    const qint64 records = std::min(left, std::max<qint64>(1, kBufferBytes / FRecordLength));
    // With a header of 97 bytes and records of 50, record 10 starts at 97 + 500 = 597.
    if (!FFile.seek(FHeaderLength + FNextRecord * FRecordLength))
        return false;
    FBuffer = FFile.read(records * FRecordLength);
    FBufferFirst = FNextRecord;
    // A file cut short ends with its last whole record.
    FBufferRecords = FBuffer.size() / FRecordLength;
    return FBufferRecords > 0;
}

// Returns the next record that is not deleted. At the end it returns false and leaves values as
// they were.
bool TDbfTable::NextRecord(QVariantList &values)
{
    if (!FOpen)
        return false;
    while (!FEnded) {
        if (FNextRecord >= FBufferFirst + FBufferRecords && !FillBuffer()) {
            FEnded = true;
            break;
        }
        const char *record = FBuffer.constData() + (FNextRecord - FBufferFirst) * FRecordLength;
        // Moves on before the mark is examined, so that skipping a deleted record cannot loop on
        // it.
        ++FNextRecord;
        // An end-of-file mark in place of the deletion mark ends the table, even if the header's
        // count promises more records.
        if (record[0] == '\x1A') {
            FEnded = true;
            break;
        }
        if (record[0] == '*')
            continue;
        values.resize(FFields.size());
        for (qsizetype i = 0; i < FLayouts.size(); ++i)
            values[i] = FieldValue(FLayouts[i], record + FLayouts[i].Offset);
        return true;
    }
    return false;
}

// Turns a field's raw bytes into a value by its type. An invalid QVariant stands for blank or
// unreadable content, so one bad field does not stop the record.
QVariant TDbfTable::FieldValue(const TFieldLayout &layout, const char *data)
{
    const QByteArrayView bytes(data, layout.Length);
    switch (layout.Type) {
    case 'C':
        return FText.Decode(TrimmedRight(bytes));
    case 'N':
    case 'F': {
        QByteArray number = Trimmed(bytes).toByteArray();
        if (number.isEmpty())
            return {};
        number.replace(',', '.');
        bool ok = false;
        // Whole numbers avoid double, which is exact only up to 2^53: 9007199254740993 would come
        // back as 9007199254740992. Digits too many for 64 bits fall through to double after all.
        if (layout.Type == 'N' && layout.Decimals == 0 && !number.contains('.') && !number.contains('e') &&
            !number.contains('E')) {
            const qlonglong whole = number.toLongLong(&ok);
            if (ok)
                return whole;
        }
        const double real = number.toDouble(&ok);
        return ok ? QVariant(real) : QVariant();
    }
    case 'D': {
        const QByteArrayView digits = Trimmed(bytes);
        if (digits.size() != 8)
            return {};
        // Impossible dates become null: "20240229" is read, "20230229" is not.
        const QDate date = QDate::fromString(QString::fromLatin1(digits), QStringLiteral("yyyyMMdd"));
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case 'L':
        // Anything but the listed letters, such as a blank or "?", means not filled in and stays
        // null rather than false.
        switch (bytes.isEmpty() ? ' ' : bytes[0]) {
        case 'T':
        case 't':
        case 'Y':
        case 'y':
            return true;
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            return false;
        default:
            return {};
        }
    case 'I':
        // The cast through qint32 restores the sign: FF FF FF FF is -1, not 4294967295.
        return layout.Length == 4 ? QVariant(qlonglong(qint32(Le32(data)))) : QVariant();
    case 'Y':
        // Currency is stored as an integer count of ten-thousandths: 123456 is 12.3456.
        return layout.Length == 8 ? QVariant(double(Le64(data)) / 10000.0) : QVariant();
    case 'B':
        if (FVisualFox && layout.Length == 8) {
            double real;
            // The bits are assembled low byte first and then copied, so the result does not depend
            // on the machine's byte order or on the alignment of data.
            const quint64 bits = quint64(Le64(data));
            std::memcpy(&real, &bits, sizeof real);
            return real;
        }
        return {};
    case 'T': {
        if (layout.Length != 8)
            return {};
        // The day number comes first, then the milliseconds since midnight: 43200000 is noon. Four
        // blanks read as 538976288, far above the last accepted day.
        const qint64 day = qint32(Le32(data));
        const qint64 ms = qint32(Le32(data + 4));
        // Julian days of the years 1 to 9999; blank fields hold zeros or blanks.
        if (day < 1721426 || day > 5373484 || ms < 0 || ms >= 86400000)
            return {};
        const QDate date = QDate::fromJulianDay(day);
        if (!date.isValid())
            return {};
        // The file stores no time zone; UTC keeps the clock time as written, with no
        // daylight-saving gaps.
        return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC);
    }
    case 'M': {
        if (!FMemo)
            return {};
        qint64 block = 0;
        // A four-byte field holds the block number in binary; other lengths hold it as digits. A
        // blank one fails the conversion and gives null.
        if (layout.Length == 4) {
            block = Le32(data);
        } else {
            bool ok = false;
            block = Trimmed(bytes).toByteArray().toLongLong(&ok);
            if (!ok)
                return {};
        }
        const QByteArray memo = FMemo->Read(block);
        if (memo.isEmpty())
            return {};
        return FText.Decode(memo);
    }
    default:
        return {};
    }
}
