// The Paradox table reader.
#include "platform/ParadoxTable.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTime>

#include <cmath>
#include <cstring>

namespace {

// The header without the data header of version 4 and later, and with it.
constexpr int kBaseHeader = 0x58;
constexpr int kDataHeader = 0x78;
// Each block starts with the next block's number at byte 0 and the last record's offset at byte 4,
// two bytes each; the records follow.
constexpr int kBlockHeader = 6;
// Days from 1 January of year 1 to the Julian day count.
constexpr qint64 kJulianOfDayZero = 1721425;
constexpr qint64 kMsPerDay = 86400000;

// The type bytes as the header stores them for each field. A type not listed here still takes its
// place in the record, but its values are null.
enum : int {
    Alpha = 0x01,
    Date = 0x02,
    Short = 0x03,
    Long = 0x04,
    Currency = 0x05,
    Number = 0x06,
    Logical = 0x09,
    MemoBlob = 0x0C,
    FmtMemoBlob = 0x0E,
    Time = 0x14,
    Timestamp = 0x15,
    AutoInc = 0x16,
    Bcd = 0x17,
};

// The uchar casts matter where char is signed: a byte such as 0xFF would otherwise spread its sign
// over the higher bits.
quint16 Le16(const char *p)
{
    return quint16(uchar(p[0]) | uchar(p[1]) << 8);
}

// Each byte is widened to quint32 before its shift, so that a top byte of 0x80 or more does not
// run into the sign bit of an int.
quint32 Le32(const char *p)
{
    return quint32(uchar(p[0])) | quint32(uchar(p[1])) << 8 | quint32(uchar(p[2])) << 16 | quint32(uchar(p[3])) << 24;
}

bool AllZero(const char *p, int length)
{
    for (int i = 0; i < length; ++i)
        if (p[i])
            return false;
    return true;
}

// Paradox integers are big-endian with the sign bit inverted, zero bytes being null.
std::optional<qint64> ParadoxInteger(const char *p, int length)
{
    // A real zero is stored as 80 00 or 80 00 00 00, so it cannot be taken for null.
    if (AllZero(p, length))
        return std::nullopt;
    quint64 bits = 0;
    for (int i = 0; i < length; ++i)
        bits = bits << 8 | uchar(p[i]);
    const int width = length * 8;
    // Undoes the inverted sign bit. The two bytes 80 05 become 0005, which is 5; 7F FF becomes
    // FFFF, which the sign extension below turns into -1. The length must stay under 8, since a
    // shift by 64 bits is undefined.
    bits ^= quint64(1) << (width - 1);
    // Sign-extend the two's complement value of that width.
    if (bits & (quint64(1) << (width - 1)))
        bits |= ~quint64(0) << width;
    return qint64(bits);
}

// Doubles: positive values have the sign bit set, negative ones all bits inverted.
std::optional<double> ParadoxDouble(const char *p)
{
    if (AllZero(p, 8))
        return std::nullopt;
    quint64 bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = bits << 8 | uchar(p[i]);
    // 1.0 is stored as BF F0 and zeros, and clearing the top bit gives 3F F0. -1.0 is stored as 40
    // 0F and FF bytes, and inverting gives BF F0 and zeros.
    if (bits & (quint64(1) << 63))
        bits &= ~(quint64(1) << 63);
    else
        bits = ~bits;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Binary-coded decimals: a sign and size byte, then 32 digits of which the last
// decimals are the fraction.
std::optional<double> ParadoxBcd(const char *p, int decimals)
{
    const uchar head = uchar(p[0]);
    if (head == 0)
        return std::nullopt;
    // A set top bit means positive. In negative numbers every digit is stored inverted, so 5
    // appears as A, and A ^ F gives 5 again.
    const bool negative = !(head & 0x80);
    const uchar flip = negative ? 0x0F : 0x00;
    // The low six bits of the head repeat the number of decimals; a value that disagrees with the
    // field's definition is read as null.
    if ((head & 0x3F) != decimals || decimals > 32)
        return std::nullopt;
    QByteArray text = negative ? "-" : "";
    // Counts half-bytes and starts at 2 to pass over the head byte; an even index is the high
    // half. With 2 decimals the point goes in before index 32, and with 0 decimals index 34 is
    // never reached, so there is no point.
    for (int i = 2; i < 34; ++i) {
        if (i == 34 - decimals)
            text += '.';
        const uchar nibble = (i % 2 ? uchar(p[i / 2]) & 0x0F : uchar(p[i / 2]) >> 4) ^ flip;
        if (nibble > 9)
            return std::nullopt;
        text += char('0' + nibble);
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Finds the file with the table's base name and another extension. The exact spelling wins;
// otherwise the name filter, which ignores letter case, also finds TABLE.MB for table.db, taking
// the first by name.
QString FileBeside(const QString &tablePath, const QString &extension)
{
    const QFileInfo table(tablePath);
    const QString wanted = table.completeBaseName() + u'.' + extension;
    const QString exact = table.dir().filePath(wanted);
    if (QFileInfo(exact).isFile())
        return exact;
    const QStringList found = table.dir().entryList({ wanted }, QDir::Files, QDir::Name);
    return found.isEmpty() ? QString() : table.dir().filePath(found.first());
}

} // namespace

TParadoxTable::TParadoxTable() = default;

TParadoxTable::~TParadoxTable() = default;

TSourceCodePage TParadoxTable::CodePageOfNumber(int number)
{
    switch (number) {
    case 1251:
        return TSourceCodePage::Cp1251;
    case 1252:
        return TSourceCodePage::Cp1252;
    default:
        return TSourceCodePage::Cp866;
    }
}

// Also the first step of Open: ReadHeader appends to the field lists, so they must be empty, and
// the block counters must not point into an earlier table's data.
void TParadoxTable::Close()
{
    FFile.close();
    FBlobFile.close();
    FOpen = false;
    FFields.clear();
    FLayouts.clear();
    FVisited.clear();
    FBlock.clear();
    FBlockRecords = FBlockRecord = 0;
    FNextBlock = 0;
}

bool TParadoxTable::Open(const QString &path, std::optional<TSourceCodePage> codePage)
{
    Close();
    FFile.setFileName(path);
    if (!FFile.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = FFile.read(kBaseHeader);
    if (start.size() < kBaseHeader) {
        Close();
        return false;
    }
    // The header's own size stands in its fixed part, so that part is read first and then the
    // whole header from the start.
    FHeaderSize = Le16(start.constData() + 2);
    FFile.seek(0);
    const QByteArray header = FFile.read(FHeaderSize);
    if (header.size() < FHeaderSize || !ReadHeader(header)) {
        Close();
        return false;
    }
    // The caller's code page applies to the values only; the field names were already decoded in
    // ReadHeader with the header's code page.
    FText = TSourceTextDecoder(codePage.value_or(FHeaderCodePage));
    // An incomplete block at the end of the file is not counted. Blocks are numbered from 1, which
    // is why FVisited gets one more entry than there are blocks.
    FBlockCount = (FFile.size() - FHeaderSize) / FBlockSize;
    FVisited.assign(std::size_t(std::max<qint64>(FBlockCount, 0)) + 1, false);
    // A missing memo file does not fail the open: memos that fit inside the record can still be
    // read, and longer ones come out null.
    FBlobFile.setFileName(FileBeside(path, QStringLiteral("mb")));
    if (!FBlobFile.fileName().isEmpty() && FBlobFile.open(QIODevice::ReadOnly))
        FBlobSize = FBlobFile.size();
    FOpen = true;
    return true;
}

// Needs FHeaderSize, which Open sets beforehand. Fills FFields and FLayouts in step, so one index
// means the same field in both; NextRecord relies on that.
bool TParadoxTable::ReadHeader(const QByteArray &header)
{
    const char *data = header.constData();
    FRecordSize = Le16(data + 0x00);
    const int fileType = uchar(data[0x04]);
    const int maxTableSize = uchar(data[0x05]);
    FRecordCount = Le32(data + 0x06);
    // The first block of the chain. NextRecord loads it on its first call, and ReadBlock then
    // replaces the number with that of the following block.
    FNextBlock = Le16(data + 0x0E);
    const int fieldCount = Le16(data + 0x21);
    FFileVersion = uchar(data[0x39]);
    if (fileType != 0 && fileType != 2)
        return false;
    if (maxTableSize < 1 || maxTableSize > 32 || FFileVersion < 3 || FFileVersion > 12)
        return false;
    if (FRecordSize < 1 || fieldCount < 1)
        return false;
    // The header gives the block size in units of 1024 bytes: 4 means 4096, and the largest
    // accepted value, 32, means 32768.
    FBlockSize = maxTableSize * 0x400;
    int at = kBaseHeader;
    if (FFileVersion >= 5 && FHeaderSize < kDataHeader)
        return false;
    // Later versions mark the first key so and keep the real one in the data header.
    quint32 key = Le32(data + 0x25);
    if (key == 0xFF00FF00u && FFileVersion >= 5)
        key = Le32(data + 0x5C);
    // A key other than zero marks an encrypted table, which is refused here before its fields are
    // read.
    if (key != 0)
        return false;
    FHeaderCodePage = TSourceCodePage::Cp866;
    if (FFileVersion >= 5) {
        FHeaderCodePage = CodePageOfNumber(Le16(data + 0x6A));
        at = kDataHeader;
    }
    // The field kinds and sizes, the table name's pointer, the names' pointers, the
    // table name, then the field names, each ending in a zero byte.
    const qint64 namesAt = qint64(at) + fieldCount * 2 + 4 + fieldCount * 4 + (FFileVersion >= 12 ? 261 : 79);
    // With 3 fields in version 12 the names start at 120 + 6 + 4 + 12 + 261 = 403. A start beyond
    // the header means that the counts cannot be right.
    if (namesAt > FHeaderSize)
        return false;
    int offset = 0;
    qint64 name = namesAt;
    TSourceTextDecoder names(FHeaderCodePage);
    for (int i = 0; i < fieldCount; ++i) {
        TFieldLayout layout;
        layout.Type = uchar(data[at + i * 2]);
        layout.Length = uchar(data[at + i * 2 + 1]);
        // For this type the length byte holds the number of decimals, while the value always takes
        // 17 bytes in the record.
        if (layout.Type == Bcd) {
            layout.Decimals = layout.Length;
            layout.Length = 17;
        }
        if (layout.Length < 1)
            return false;
        // Fields lie one after another without gaps: lengths of 10, 4 and 8 give offsets 0, 10 and
        // 14. A sum above the record size refuses the table, since FieldValue would read into the
        // next record.
        layout.Offset = offset;
        offset += layout.Length;
        if (offset > FRecordSize)
            return false;
        const qint64 end = header.indexOf('\0', name);
        if (end < 0)
            return false;
        TSourceField field;
        field.Name = names.Decode(QByteArrayView(data + name, end - name)).trimmed();
        name = end + 1;
        switch (layout.Type) {
        case Alpha:
        case MemoBlob:
        case FmtMemoBlob:
            field.Kind = TSourceFieldKind::Text;
            break;
        case Date:
            field.Kind = TSourceFieldKind::Date;
            break;
        case Short:
        case Long:
        case AutoInc:
            field.Kind = TSourceFieldKind::Integer;
            break;
        case Currency:
        case Number:
        case Bcd:
            field.Kind = TSourceFieldKind::Real;
            break;
        case Logical:
            field.Kind = TSourceFieldKind::Boolean;
            break;
        case Time:
            field.Kind = TSourceFieldKind::Time;
            break;
        case Timestamp:
            field.Kind = TSourceFieldKind::DateTime;
            break;
        // An unknown type keeps its entry, so the names and offsets of the fields after it still
        // match.
        default:
            field.Kind = TSourceFieldKind::Empty;
            break;
        }
        FFields.append(field);
        FLayouts.append(layout);
    }
    return true;
}

bool TParadoxTable::ReadBlock(int block)
{
    // The chain ends at block 0, at a block the file does not hold, or where it turns
    // back on itself.
    if (block <= 0 || block > FBlockCount || FVisited[std::size_t(block)])
        return false;
    // Marked before the read, so each block is tried at most once and a looping chain ends.
    FVisited[std::size_t(block)] = true;
    if (!FFile.seek(FHeaderSize + qint64(block - 1) * FBlockSize))
        return false;
    FBlock.resize(std::size_t(FBlockSize));
    if (FFile.read(FBlock.data(), FBlockSize) < FBlockSize)
        return false;
    FNextBlock = Le16(FBlock.data());
    // The offset of the last record, not a count, and negative for an empty block. With 50-byte
    // records, 150 means records at 0, 50, 100 and 150, so four.
    const int lastOffset = qint16(Le16(FBlock.data() + 4));
    FBlockRecords = lastOffset < 0 ? 0 : lastOffset / FRecordSize + 1;
    // Limits a damaged count to what the block can hold: 4096 bytes with 50-byte records leave
    // room for 4090 / 50 = 81.
    FBlockRecords = std::min(FBlockRecords, (FBlockSize - kBlockHeader) / FRecordSize);
    FBlockRecord = 0;
    return true;
}

bool TParadoxTable::NextRecord(QVariantList &values)
{
    if (!FOpen)
        return false;
    // A loop rather than a single test, because a block in the chain may hold no records.
    while (FBlockRecord >= FBlockRecords) {
        if (!ReadBlock(FNextBlock)) {
            // The end of the chain and a failed read look the same to the caller. IsOpen turns
            // false, further calls return false, and the field list stays until Close.
            FOpen = false;
            return false;
        }
    }
    const char *record = FBlock.data() + kBlockHeader + qint64(FBlockRecord) * FRecordSize;
    ++FBlockRecord;
    values.resize(FFields.size());
    for (qsizetype i = 0; i < FLayouts.size(); ++i)
        values[i] = FieldValue(FLayouts[i], record + FLayouts[i].Offset);
    return true;
}

QVariant TParadoxTable::FieldValue(const TFieldLayout &layout, const char *data)
{
    switch (layout.Type) {
    case Alpha: {
        // A zero first byte is null. Text that fills the whole field has no closing zero, so the
        // search below stops at the field's length.
        if (data[0] == '\0')
            return {};
        return FText.Decode(QByteArrayView(data, qstrnlen(data, layout.Length)));
    }
    case Short:
    case Long:
    case AutoInc: {
        if (layout.Length != (layout.Type == Short ? 2 : 4))
            return {};
        const std::optional<qint64> value = ParadoxInteger(data, layout.Length);
        return value ? QVariant(qlonglong(*value)) : QVariant();
    }
    case Date: {
        const std::optional<qint64> days = layout.Length == 4 ? ParadoxInteger(data, 4) : std::nullopt;
        if (!days)
            return {};
        // Day 1 becomes Julian day 1721426, which is 1 January of year 1.
        const QDate date = QDate::fromJulianDay(*days + kJulianOfDayZero);
        return date.isValid() && date.year() >= 1 && date.year() <= 9999 ? QVariant(date) : QVariant();
    }
    case Time: {
        const std::optional<qint64> ms = layout.Length == 4 ? ParadoxInteger(data, 4) : std::nullopt;
        // Milliseconds since midnight. Keeping them below one day also makes the cast to int fit.
        if (!ms || *ms < 0 || *ms >= kMsPerDay)
            return {};
        return QTime::fromMSecsSinceStartOfDay(int(*ms));
    }
    case Currency:
    case Number: {
        const std::optional<double> value = layout.Length == 8 ? ParadoxDouble(data) : std::nullopt;
        return value ? QVariant(*value) : QVariant();
    }
    case Bcd: {
        const std::optional<double> value = ParadoxBcd(data, layout.Decimals);
        return value ? QVariant(*value) : QVariant();
    }
    case Timestamp: {
        const std::optional<double> ms = layout.Length == 8 ? ParadoxDouble(data) : std::nullopt;
        // The bounds come before the rounding, because a NaN or a huge double has no qint64 value.
        // The year test below narrows the range further.
        if (!ms || !std::isfinite(*ms) || *ms < 0 || *ms > 1e16)
            return {};
        // Milliseconds counted on the same day scale as Date: 90000000 is day 1 and 3600000 over,
        // so 1 January of year 1 at 01:00.
        const qint64 whole = qint64(std::llround(*ms));
        const QDate date = QDate::fromJulianDay(whole / kMsPerDay + kJulianOfDayZero);
        if (!date.isValid() || date.year() > 9999)
            return {};
        // UTC keeps the stored clock time as it is, with no shift or daylight-saving gap from the
        // local zone.
        return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(whole % kMsPerDay)), Qt::UTC);
    }
    case Logical: {
        // The top bit tells a value from null: 0x00 is null, 0x80 false and 0x81 true.
        const uchar value = uchar(data[0]);
        if (!(value & 0x80))
            return {};
        return (value & 0x7F) != 0;
    }
    case MemoBlob:
    case FmtMemoBlob: {
        // The last ten bytes are the reference that ReadBlob takes apart, so a field must be
        // longer than that to have any leading text.
        if (layout.Length <= 10)
            return {};
        const QByteArray memo = ReadBlob(data, layout.Length);
        if (memo.isEmpty())
            return {};
        return FText.Decode(memo);
    }
    default:
        return {};
    }
}

QByteArray TParadoxTable::ReadBlob(const char *data, int length)
{
    // The field holds the memo's first bytes, then its place in the .mb file, its
    // length and a modification number.
    const int leader = length - 10;
    const quint32 place = Le32(data + leader);
    const qint64 size = Le32(data + leader + 4);
    if (size <= 0)
        return {};
    // The whole memo is in the record, so the memo file is not needed. A field of 20 bytes holds
    // up to 10 bytes this way.
    if (size <= leader)
        return QByteArray(data, int(size));
    // The low byte is an entry number and the rest a file offset in steps of 256: 0x1205 is entry
    // 5 of the block at 0x1200.
    const qint64 offset = place & 0xFFFFFF00u;
    const int index = int(place & 0xFF);
    if (offset == 0 || !FBlobFile.isOpen() || offset + 12 > FBlobSize || !FBlobFile.seek(offset))
        return {};
    const QByteArray head = FBlobFile.read(12);
    if (head.size() < 12)
        return {};
    // The entry number must be 0xFF here, and the length repeated in the block's head must equal
    // the one in the record; otherwise the memo is taken as damaged.
    if (head[0] == 2) {
        // A blob of its own block: a 9-byte head, then the data.
        if (index != 0xFF || Le32(head.constData() + 3) != size || offset + 9 + size > FBlobSize)
            return {};
        FBlobFile.seek(offset + 9);
        return FBlobFile.read(size);
    }
    if (head[0] == 3) {
        // A block shared by small blobs: a table of 64 entries of 5 bytes after a
        // 12-byte head, each the data's place and length in 16-byte units.
        if (index >= 64 || !FBlobFile.seek(offset + 12 + index * 5))
            return {};
        const QByteArray entry = FBlobFile.read(5);
        if (entry.size() < 5)
            return {};
        // The last unit is counted by its bytes: 40 bytes are stored as 3 units and 8, giving (3 -
        // 1) * 16 + 8 = 40. A disagreement with the record's length gives an empty memo.
        const qint64 stored = (qint64(uchar(entry[1])) - 1) * 16 + uchar(entry[4]);
        const qint64 start = offset + qint64(uchar(entry[0])) * 16;
        if (stored != size || start + size > FBlobSize || !FBlobFile.seek(start))
            return {};
        return FBlobFile.read(size);
    }
    return {};
}
