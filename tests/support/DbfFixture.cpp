// dBASE and FoxPro tables for the tests.
#include "tests/support/DbfFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

// Low byte first: 97 becomes 61 00 in hex. The array must already reach at + 1, and bits above the
// sixteenth are dropped.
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

// High byte first, as the FoxPro memo file wants its numbers: 1 becomes 00 00 00 01.
void PutBe32(QByteArray &bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * (3 - i)) & 0xFF);
}

// Fills with zeros up to the next multiple of block: 530 bytes grow to 576 for a block of 64. A
// full block gets nothing added; block must not be 0.
void PadTo(QByteArray &bytes, int block)
{
    while (bytes.size() % block)
        bytes += '\0';
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

} // namespace

TDbfFixture::TDbfFixture(int version, int languageByte)
    : FVersion(version)
    , FLanguageByte(languageByte)
{
    // The version byte settles the memo form; any value not named here falls to dBASE III.
    const bool fox = version == 0xF5 || version == 0xFB || (version >= 0x30 && version <= 0x32);
    MemoForm = fox                             ? TMemoForm::FoxPro
        : (version == 0x8B || version == 0x8E) ? TMemoForm::DbaseIV
                                               : TMemoForm::DbaseIII;
    // Set once from the version. A test that changes MemoForm later keeps this size unless it sets
    // MemoBlockSize too.
    MemoBlockSize = MemoForm == TMemoForm::FoxPro ? 64 : 512;
}

void TDbfFixture::AddField(const QByteArray &name, char type, int length, int decimals, int flags)
{
    FFields.append({ name, type, length, decimals, flags });
}

// Both lists grow together, so one index finds a record and its deletion mark.
void TDbfFixture::AddRecord(const QList<QByteArray> &values, bool deleted)
{
    FRecords.append(values);
    FDeleted.append(deleted);
}

// Length 44 with Decimals 1 makes a C field of 300 bytes. For other types Decimals doesn't change
// the width.
int TDbfFixture::FieldLength(const TField &field) const
{
    return field.Type == 'C' ? field.Length + field.Decimals * 256 : field.Length;
}

bool TDbfFixture::HasMemo() const
{
    for (const TField &field : FFields)
        if (field.Type == 'M')
            return true;
    return false;
}

// Appends to blocks the block number of each memo value, record by record and field by field, with
// 0 for an empty text. TableBytes reads the numbers in this same order.
QByteArray TDbfFixture::BuildMemo(QList<qint64> &blocks) const
{
    QByteArray memo(512, '\0');
    if (MemoForm == TMemoForm::FoxPro) {
        memo[6] = char(MemoBlockSize >> 8);
        memo[7] = char(MemoBlockSize & 0xFF);
    } else if (MemoForm == TMemoForm::DbaseIV) {
        PutLe16(memo, 20, quint32(MemoBlockSize));
    }
    // dBASE III has a fixed block of 512, so MemoBlockSize is ignored for it.
    const int block = MemoForm == TMemoForm::DbaseIII ? 512 : MemoBlockSize;
    // Matters for blocks over 512: the first memo must begin on a block boundary. With 64 it
    // begins at block 8.
    PadTo(memo, block);
    for (const QList<QByteArray> &record : FRecords) {
        for (qsizetype i = 0; i < FFields.size() && i < record.size(); ++i) {
            if (FFields[i].Type != 'M')
                continue;
            const QByteArray &text = record[i];
            if (text.isEmpty()) {
                blocks.append(0);
                continue;
            }
            // Taken before the text is appended; the padding after each memo makes the division
            // exact.
            blocks.append(memo.size() / block);
            if (MemoForm == TMemoForm::FoxPro) {
                QByteArray head(8, '\0');
                // Type 1 marks text. The length after it counts the text alone.
                PutBe32(head, 0, 1);
                PutBe32(head, 4, quint32(text.size()));
                memo += head + text;
            } else if (MemoForm == TMemoForm::DbaseIV) {
                QByteArray head(8, '\0');
                head[0] = char(0xFF);
                head[1] = char(0xFF);
                head[2] = 0x08;
                // Here the length includes the 8 bytes of the head: a text of 5 gives 13.
                PutLe32(head, 4, quint32(text.size() + 8));
                memo += head + text;
            } else {
                // This form stores no length; the two end marks close the text.
                memo += text + "\x1A\x1A";
            }
            PadTo(memo, block);
        }
    }
    // The next free block, known only now that all memos are in. One FoxPro memo of 10 bytes fills
    // block 8, so 9 is written.
    if (MemoForm == TMemoForm::FoxPro)
        PutBe32(memo, 0, quint32(memo.size() / block));
    else
        PutLe32(memo, 0, quint32(memo.size() / block));
    return memo;
}

QByteArray TDbfFixture::MemoBytes() const
{
    QList<qint64> blocks;
    return BuildMemo(blocks);
}

QByteArray TDbfFixture::TableBytes() const
{
    QList<qint64> blocks;
    // The memo is built first because the records must carry its block numbers.
    if (HasMemo())
        BuildMemo(blocks);
    const bool visualFox = FVersion >= 0x30 && FVersion <= 0x32;
    // Two fields give 32 + 64 + 1 = 97 bytes, or 360 with the extra area of Visual FoxPro.
    const int headerLength = 32 + 32 * int(FFields.size()) + 1 + (visualFox ? 263 : 0);
    // Starts at 1 for the deletion mark before the fields.
    int recordLength = 1;
    for (const TField &field : FFields)
        recordLength += FieldLength(field);

    QByteArray bytes(headerLength, '\0');
    bytes[0] = char(FVersion);
    bytes[1] = char(124); // 2024-01-02
    bytes[2] = 1;
    bytes[3] = 2;
    PutLe32(bytes, 4, quint32(HeaderRecordCount >= 0 ? HeaderRecordCount : FRecords.size()));
    PutLe16(bytes, 8, quint32(headerLength));
    PutLe16(bytes, 10, quint32(recordLength));
    bytes[29] = char(FLanguageByte);
    int at = 32;
    int offset = 1;
    for (const TField &field : FFields) {
        // At most 10 of the name's 11 bytes are filled, so a zero always ends it.
        std::memcpy(bytes.data() + at, field.Name.constData(), std::min<qsizetype>(field.Name.size(), 10));
        bytes[at + 11] = field.Type;
        PutLe32(bytes, at + 12, quint32(offset));
        bytes[at + 16] = char(field.Length & 0xFF);
        bytes[at + 17] = char(field.Decimals);
        bytes[at + 18] = char(field.Flags);
        offset += FieldLength(field);
        at += 32;
    }
    bytes[at] = 0x0D;

    // Runs on through all records and isn't reset for each one, as blocks is one flat list.
    qsizetype memoIndex = 0;
    for (qsizetype r = 0; r < FRecords.size(); ++r) {
        QByteArray record(recordLength, ' ');
        record[0] = FDeleted[r] ? '*' : ' ';
        int position = 1;
        for (qsizetype i = 0; i < FFields.size(); ++i) {
            const TField &field = FFields[i];
            const int length = FieldLength(field);
            QByteArray value = i < FRecords[r].size() ? FRecords[r][i] : QByteArray();
            if (field.Type == 'M') {
                const qint64 block = blocks.value(memoIndex++);
                // A field of 4 bytes holds the number in binary, a wider one as digits to the
                // right. Block 0, an empty memo, becomes blanks there.
                if (length == 4) {
                    value = QByteArray(4, '\0');
                    PutLe32(value, 0, quint32(block));
                } else {
                    value = block ? QByteArray::number(block).rightJustified(length, ' ') : QByteArray(length, ' ');
                }
            } else if (field.Type == 'N' || field.Type == 'F') {
                value = value.rightJustified(length, ' ', true);
            } else if (field.Type == 'I' || field.Type == 'Y' || field.Type == 'T' || field.Type == 'B') {
                value = value.leftJustified(length, '\0', true);
            } else {
                value = value.leftJustified(length, ' ', true);
            }
            // Every branch leaves at least length bytes in value, which this copy relies on.
            std::memcpy(record.data() + position, value.constData(), std::size_t(length));
            position += length;
        }
        bytes += record;
    }
    if (EndMark)
        bytes += '\x1A';
    return bytes;
}

void TDbfFixture::Write(const QString &path) const
{
    WriteFile(path, TableBytes());
    if (!HasMemo())
        return;
    const QFileInfo table(path);
    const QString extension = MemoForm == TMemoForm::FoxPro ? QStringLiteral(".fpt") : QStringLiteral(".dbt");
    // completeBaseName drops only the last extension: a.b.dbf gets a.b.fpt. The memo is built
    // again here, with the same block numbers as in the table.
    WriteFile(table.dir().filePath(table.completeBaseName() + extension), MemoBytes());
}

QByteArray TDbfFixture::Int32(qint32 value)
{
    QByteArray bytes(4, '\0');
    PutLe32(bytes, 0, quint32(value));
    return bytes;
}

// A whole number of ten-thousandths: 12.34 becomes 123400. The cast cuts toward zero, so the half
// added takes the sign of the value.
QByteArray TDbfFixture::Currency(double value)
{
    const qint64 scaled = qint64(value * 10000.0 + (value < 0 ? -0.5 : 0.5));
    QByteArray bytes(8, '\0');
    PutLe32(bytes, 0, quint32(quint64(scaled) & 0xFFFFFFFFu));
    PutLe32(bytes, 4, quint32(quint64(scaled) >> 32));
    return bytes;
}

// The bits are copied unchanged, then written low byte first whatever the machine's own order.
QByteArray TDbfFixture::Double(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes(8, '\0');
    PutLe32(bytes, 0, quint32(bits & 0xFFFFFFFFu));
    PutLe32(bytes, 4, quint32(bits >> 32));
    return bytes;
}

QByteArray TDbfFixture::DateTime(int julianDay, int msOfDay)
{
    return Int32(julianDay) + Int32(msOfDay);
}
