// Paradox tables for the tests.
#include "tests/support/ParadoxFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

// The day before 1 January of year 1, so that date encodes as day 1.
constexpr qint64 kJulianOfDayZero = 1721425;
constexpr int kMbBlock = 4096;

void PutLe16(QByteArray &bytes, int at, quint32 value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8 & 0xFF);
}

void PutLe32(QByteArray &bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i) & 0xFF);
}

// Most significant byte first, keeping only the low bytes that fit: Be(0x8005, 2) gives 80 05.
QByteArray Be(quint64 value, int length)
{
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char(value >> (8 * (length - 1 - i)) & 0xFF);
    return bytes;
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

} // namespace

TParadoxFixture::TParadoxFixture(int fileVersion, int codePage, int blockKilobytes)
    : FVersion(fileVersion)
    , FCodePage(codePage)
    , FBlockSize(blockKilobytes * 0x400)
{
}

void TParadoxFixture::AddField(const QByteArray &name, int type, int size)
{
    FFields.append({ name, type, size });
}

// Missing trailing values become zero bytes in Records, which is null; values beyond the last
// field are not written.
void TParadoxFixture::AddRecord(const QList<QByteArray> &values)
{
    FRecords.append(values);
}

// A BCD field takes 17 bytes whatever its Size, which holds the decimals and goes to the header as
// given.
int TParadoxFixture::FieldBytes(const TField &field) const
{
    return field.Type == Bcd ? 17 : field.Size;
}

// Records divides by this, so a table with records needs at least one field.
int TParadoxFixture::RecordSize() const
{
    int size = 0;
    for (const TField &field : FFields)
        size += FieldBytes(field);
    return size;
}

bool TParadoxFixture::HasMemo() const
{
    for (const TField &field : FFields)
        if (field.Type == MemoBlob)
            return true;
    return false;
}

// Builds the record blocks and the memo file in one pass, because a memo field holds the place its
// text got in that file. DbBytes and MbBytes each run it anew, so the fixture must not change
// between the two calls or the places no longer match.
QByteArray TParadoxFixture::Records(QByteArray *mb) const
{
    QByteArray blobs(kMbBlock, '\0');
    int sharedAt = -1;
    int sharedIndex = 0;
    // The shared block's data follows its table of 64 entries, in 16-byte units.
    int nextUnit = (12 + 64 * 5 + 15) / 16;
    QList<QByteArray> records;
    for (const QList<QByteArray> &values : FRecords) {
        QByteArray record;
        for (qsizetype i = 0; i < FFields.size(); ++i) {
            const TField &field = FFields[i];
            QByteArray value = values.value(i);
            if (field.Type == MemoBlob) {
                const int leader = field.Size - 10;
                // The record keeps the leader even when the whole text also goes to the memo file.
                // The tail after it holds the location (4 bytes), the length (4 bytes) and two
                // zeros.
                QByteArray stored = value.left(leader).leftJustified(leader, '\0', true);
                QByteArray tail(10, '\0');
                PutLe32(tail, 4, quint32(value.size()));
                const int units = (int(value.size()) + 15) / 16;
                if (value.size() <= leader) {
                    // Wholly in the record.
                } else if (SharedMemoBlocks && sharedIndex < 64 && nextUnit + units <= kMbBlock / 16) {
                    // The one shared block is made on first use. A memo that finds no free entry
                    // or too little room in it gets blocks of its own instead.
                    if (sharedAt < 0) {
                        sharedAt = int(blobs.size());
                        blobs += QByteArray(kMbBlock, '\0');
                        blobs[sharedAt] = 3;
                        PutLe16(blobs, sharedAt + 1, 1);
                    }
                    const int entry = sharedAt + 12 + sharedIndex * 5;
                    blobs[entry] = char(nextUnit);
                    blobs[entry + 1] = char(units);
                    // Bytes used in the last 16-byte unit, 1 to 16: a 40-byte memo takes 3 units
                    // and stores 8, a 32-byte one takes 2 and stores 16.
                    blobs[entry + 4] = char(value.size() - (units - 1) * 16);
                    std::memcpy(blobs.data() + sharedAt + nextUnit * 16, value.constData(), std::size_t(value.size()));
                    // Blocks start at multiples of 4096, which leaves the low byte free for the
                    // entry number, 0 to 63. A memo with its own blocks has 0xFF there.
                    PutLe32(tail, 0, quint32(sharedAt) | quint32(sharedIndex));
                    nextUnit += units;
                    ++sharedIndex;
                } else {
                    const int at = int(blobs.size());
                    QByteArray block(9, '\0');
                    block[0] = 2;
                    // Rounds up with the 9-byte block header counted in: 5000 bytes of text take 2
                    // blocks. The padding to whole blocks keeps the next location's low byte zero.
                    const int blocks = (9 + int(value.size()) + kMbBlock - 1) / kMbBlock;
                    PutLe16(block, 1, quint32(blocks));
                    PutLe32(block, 3, quint32(value.size()));
                    block += value;
                    block = block.leftJustified(blocks * kMbBlock, '\0');
                    blobs += block;
                    PutLe32(tail, 0, quint32(at) | 0xFFu);
                }
                value = stored + tail;
            }
            // Cuts or pads to the exact width, since the copy into the block below reads
            // RecordSize() bytes from each record.
            record += value.leftJustified(FieldBytes(field), '\0', true);
        }
        records.append(record);
    }
    if (mb)
        *mb = blobs;

    const int recordSize = RecordSize();
    // 6 bytes go to the block's own header, so 100-byte records in a 2048-byte block fit 20 times.
    // A record must fit in one block, as perBlock is a divisor below.
    const int fit = (FBlockSize - 6) / recordSize;
    const int perBlock = RecordsPerBlock > 0 ? std::min(RecordsPerBlock, fit) : fit;
    QByteArray data;
    const int blockCount = records.isEmpty() ? 0 : int((records.size() + perBlock - 1) / perBlock);
    for (int b = 0; b < blockCount; ++b) {
        QByteArray block(FBlockSize, '\0');
        const int first = b * perBlock;
        const int count = std::min<int>(perBlock, int(records.size()) - first);
        // Blocks are numbered from 1 and 0 means none: the next block's number is b + 2, the
        // previous one's is b.
        PutLe16(block, 0, quint32(b + 1 < blockCount ? b + 2 : 0));
        PutLe16(block, 2, quint32(b));
        // The offset of the last record, not the count: 5 records of 100 bytes store 400.
        PutLe16(block, 4, quint32((count - 1) * recordSize));
        for (int r = 0; r < count; ++r)
            std::memcpy(block.data() + 6 + r * recordSize, records[first + r].constData(), std::size_t(recordSize));
        data += block;
    }
    return data;
}

QByteArray TParadoxFixture::DbBytes() const
{
    const QByteArray data = Records(nullptr);
    const int blocks = int(data.size() / FBlockSize);
    const int infoAt = FVersion >= 5 ? 0x78 : 0x58;
    QByteArray header(infoAt, '\0');
    for (const TField &field : FFields) {
        header += char(field.Type);
        header += char(field.Size);
    }
    header += QByteArray(4 + 4 * FFields.size(), '\0');
    header += QByteArray("table").leftJustified(FVersion >= 12 ? 261 : 79, '\0');
    for (const TField &field : FFields)
        header += field.Name + '\0';
    for (qsizetype i = 0; i < FFields.size(); ++i)
        header += char(i + 1) + QByteArray(1, '\0');
    header += QByteArray("ascii") + '\0';
    // Rounds up to a multiple of 2048, so the data blocks start right after the padding: 2100
    // bytes become 4096.
    const int headerSize = int((header.size() + 0x7FF) / 0x800 * 0x800);
    header = header.leftJustified(headerSize, '\0');

    // The fixed fields are filled in last because the header size is known only after the variable
    // part is appended.
    PutLe16(header, 0x00, quint32(RecordSize()));
    PutLe16(header, 0x02, quint32(headerSize));
    header[0x04] = 2; // a table without a primary key
    header[0x05] = char(FBlockSize / 0x400);
    PutLe32(header, 0x06, quint32(FRecords.size()));
    PutLe16(header, 0x0A, quint32(blocks));
    PutLe16(header, 0x0C, quint32(blocks));
    PutLe16(header, 0x0E, quint32(blocks ? 1 : 0));
    PutLe16(header, 0x10, quint32(blocks));
    PutLe16(header, 0x21, quint32(FFields.size()));
    // Version 4 and later keep the key in the data header, marking the first one so.
    PutLe32(header, 0x25, FVersion >= 5 ? 0xFF00FF00u : Encryption);
    header[0x39] = char(FVersion);
    // Only the longer header has room for these: before version 5 the field entries start at 0x58
    // and would be overwritten. The key is just recorded here; Records does not transform the data
    // with it.
    if (FVersion >= 5) {
        PutLe32(header, 0x5C, Encryption);
        PutLe16(header, 0x6A, quint32(FCodePage));
    }
    return header + data;
}

QByteArray TParadoxFixture::MbBytes() const
{
    QByteArray mb;
    Records(&mb);
    return mb;
}

void TParadoxFixture::Write(const QString &path) const
{
    WriteFile(path, DbBytes());
    if (HasMemo()) {
        const QFileInfo table(path);
        WriteFile(table.dir().filePath(table.completeBaseName() + QStringLiteral(".mb")), MbBytes());
    }
}

QByteArray TParadoxFixture::AlphaValue(const QByteArray &text, int size)
{
    return text.leftJustified(size, '\0', true);
}

// Flipping the sign bit makes the bytes sort in numeric order: 5 gives 80 05 and -1 gives 7F FF.
// -32768 comes out as all zeros, the same as null.
QByteArray TParadoxFixture::ShortValue(int value)
{
    return Be(quint16(value) ^ 0x8000u, 2);
}

QByteArray TParadoxFixture::LongValue(qint32 value)
{
    return Be(quint32(value) ^ 0x80000000u, 4);
}

// A positive number gets its sign bit set; a negative one has all its bits inverted, because its
// larger magnitudes must sort first. 1.0 starts with BF F0, -1.0 with 40 0F.
QByteArray TParadoxFixture::NumberValue(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits = (bits & (quint64(1) << 63)) ? ~bits : bits | (quint64(1) << 63);
    return Be(bits, 8);
}

QByteArray TParadoxFixture::DateValue(const QDate &date)
{
    return LongValue(qint32(date.toJulianDay() - kJulianOfDayZero));
}

QByteArray TParadoxFixture::TimeValue(int msOfDay)
{
    return LongValue(msOfDay);
}

// Milliseconds counted from day zero, so one second into 1 January of year 1 is 86401000.
QByteArray TParadoxFixture::TimestampValue(const QDateTime &moment)
{
    const double ms =
        double(moment.date().toJulianDay() - kJulianOfDayZero) * 86400000.0 + moment.time().msecsSinceStartOfDay();
    return NumberValue(ms);
}

// The high bit keeps false (0x80) apart from null (0).
QByteArray TParadoxFixture::LogicalValue(bool value)
{
    return QByteArray(1, char(0x80 | (value ? 1 : 0)));
}

QByteArray TParadoxFixture::NullValue(int size)
{
    return QByteArray(size, '\0');
}
