// Minimal Jet database files for the tests.
#include "tests/support/JetFixture.h"

#include <QDateTime>
#include <QFile>
#include <QStringEncoder>

#include <cstring>

namespace {

// The catalog's table definition is always at page 2, the usage maps on page 1.
constexpr int kMapPage = 1;
constexpr int kCatalogPage = 2;

// Keeps the low 16 bits of the value, low byte first, and overwrites in place; the two bytes must
// already lie inside the array.
void Put16(QByteArray &bytes, int at, quint32 value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8 & 0xFF);
}

void Put32(QByteArray &bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i) & 0xFF);
}

// Low byte first, as Put32 writes, but returned as an array of its own for building rows. The
// length may be 8 at most, the bytes a quint64 has; a negative number cast to quint64 keeps its
// two's complement form, so -2 in two bytes is FE FF.
QByteArray Le(quint64 value, int length)
{
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char(value >> (8 * i) & 0xFF);
    return bytes;
}

// Bytes the column takes in the fixed part of a row. Bool falls to the default: IsFixed counts it
// as fixed, yet it takes 0 bytes there, since Row keeps its value in the mask.
int FixedSize(int type)
{
    switch (type) {
    case TJetFixture::Byte:
        return 1;
    case TJetFixture::Int:
        return 2;
    case TJetFixture::Long:
    case TJetFixture::Float:
        return 4;
    case TJetFixture::Money:
    case TJetFixture::Double:
    case TJetFixture::DateTime:
        return 8;
    default:
        return 0;
    }
}

bool IsFixed(int type)
{
    return type != TJetFixture::Text && type != TJetFixture::Memo && type != TJetFixture::Ole;
}

// The header page's stretch from 0x18 is kept under RC4 with a fixed key.
void Rc4(QByteArray &bytes, int at, int length)
{
    const uchar key[4] = { 0xC7, 0xDA, 0x39, 0x6B };
    uchar state[256];
    for (int i = 0; i < 256; ++i)
        state[i] = uchar(i);
    // The key schedule starts afresh at each call, so the same call both encrypts and decrypts a
    // stretch, and a stretch has to be passed whole, from its first byte.
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + state[i] + key[i % 4]) & 0xFF;
        std::swap(state[i], state[j]);
    }
    for (int n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + state[i]) & 0xFF;
        std::swap(state[i], state[j]);
        bytes[at + n] = char(uchar(bytes[at + n]) ^ state[(state[i] + state[j]) & 0xFF]);
    }
}

} // namespace

TJetFixture::TJetFixture(int version, int codePage)
    : FVersion(version)
    , FCodePage(codePage)
{
}

// The number returned is the table's index in FTables, which AddColumn and AddRow use unchecked.
// Tables are only appended, so it stays valid, and Bytes lays the tables out in the same order.
int TJetFixture::AddTable(const QString &name, qint32 flags)
{
    TTable table;
    table.Name = name;
    table.Flags = flags;
    FTables.append(table);
    return int(FTables.size() - 1);
}

void TJetFixture::AddColumn(int table, const QString &name, int type, int size)
{
    FTables[table].Columns.append({ name, type, size });
}

// Values are matched to columns by position only when the bytes are built, so columns may still be
// added after rows; a row that is too short reads as null in the columns left over.
void TJetFixture::AddRow(int table, const QVariantList &values)
{
    FTables[table].Rows.append(values);
}

void TJetFixture::AddCatalogEntry(const QString &name, int type, qint32 flags)
{
    FEntries.append({ name, type, flags });
}

// Names in Jet 3 go through Windows-1252, while TextValue puts the values through Windows-1251.
// For Jet 4 the UTF-16 units are copied as they lie in memory, which gives low byte first on a
// little-endian machine.
QByteArray TJetFixture::Name(const QString &text) const
{
    if (FVersion == 0) {
        QStringEncoder encoder("windows-1252");
        return encoder.encode(text);
    }
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

QByteArray TJetFixture::TextValue(const QVariant &value) const
{
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    const QString text = value.toString();
    if (FVersion == 0) {
        QStringEncoder encoder("windows-1251");
        return encoder.encode(text);
    }
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// Builds one row: column count, fixed values, variable values, then a tail of end offset, value
// offsets, variable count and mask. The count, offsets and variable count take one byte each in
// Jet 3 and two in Jet 4. TableDefinition must describe the columns in the same order, or the
// offsets it gives would point to the wrong values.
QByteArray TJetFixture::Row(const TTable &table, const QVariantList &values) const
{
    const bool jet3 = FVersion == 0;
    const int columns = int(table.Columns.size());
    QByteArray fixed;
    QList<QByteArray> variable;
    // One bit for each column, rounded up to whole bytes: 8 columns take 1 byte, 9 take 2. Column
    // 8 is bit 0 of the second byte. A set bit means that a value is present.
    QByteArray mask((columns + 7) / 8, '\0');
    for (int i = 0; i < columns; ++i) {
        const TColumn &column = table.Columns[i];
        const QVariant value = values.value(i);
        const bool present = value.isValid() && !value.isNull();
        // For a bool the mask bit is the value itself, so null and false are written alike, and
        // the column adds nothing to the other parts of the row.
        if (column.Type == Bool) {
            if (present && value.toBool())
                mask[i / 8] = char(uchar(mask[i / 8]) | 1 << (i % 8));
            continue;
        }
        if (present)
            mask[i / 8] = char(uchar(mask[i / 8]) | 1 << (i % 8));
        if (IsFixed(column.Type)) {
            // A null still takes its full width in zeros, because the offsets of the fixed columns
            // after it are the same for every row.
            QByteArray bytes(FixedSize(column.Type), '\0');
            if (present) {
                switch (column.Type) {
                case Byte:
                case Int:
                case Long:
                    bytes = Le(quint64(value.toLongLong()), FixedSize(column.Type));
                    break;
                case Money:
                    // Money is a whole number of ten-thousandths. The cast cuts towards zero, so
                    // half a unit is added away from zero first: 1.25 gives 12500 and -1.25 gives
                    // -12500.
                    bytes = Le(quint64(qint64(value.toDouble() * 10000.0 + (value.toDouble() < 0 ? -0.5 : 0.5))), 8);
                    break;
                case Float: {
                    const float real = float(value.toDouble());
                    quint32 bits;
                    std::memcpy(&bits, &real, sizeof bits);
                    bytes = Le(bits, 4);
                    break;
                }
                case Double: {
                    const double real = value.toDouble();
                    quint64 bits;
                    std::memcpy(&bits, &real, sizeof bits);
                    bytes = Le(bits, 8);
                    break;
                }
                case DateTime: {
                    const QDateTime moment = value.toDateTime();
                    // Days since 30 December 1899 with the time as a fraction: noon on 1 January
                    // 1900 is 2.5.
                    const double days = double(QDate(1899, 12, 30).daysTo(moment.date())) +
                        moment.time().msecsSinceStartOfDay() / 86400000.0;
                    quint64 bits;
                    std::memcpy(&bits, &days, sizeof bits);
                    bytes = Le(bits, 8);
                    break;
                }
                default:
                    break;
                }
            }
            fixed += bytes;
        } else if (!present || column.Type == Ole) {
            // An empty entry keeps the place, so that the n-th offset still belongs to the n-th
            // variable column. The contents of an OLE value are not written.
            variable.append(QByteArray());
        } else if (column.Type == Memo) {
            const QByteArray text = TextValue(value);
            // An inline memo: its length with the inline flag, two empty words, the text.
            variable.append(Le(quint32(text.size()) | 0x80000000u, 4) + QByteArray(8, '\0') + text);
        } else {
            variable.append(TextValue(value));
        }
    }
    QByteArray row = jet3 ? QByteArray(1, char(columns)) : Le(quint32(columns), 2);
    row += fixed;
    // Without variable columns the row has no tail of offsets and no variable count; the mask
    // follows the fixed values at once.
    if (variable.isEmpty())
        return row + mask;
    QList<int> offsets;
    for (const QByteArray &data : variable) {
        offsets.append(int(row.size()));
        row += data;
    }
    // The end offset closes the last value, and the starts follow it in reverse, last column
    // first. In Jet 4 a Long and the text "Ab" give 2 + 4 + 4 = 10 bytes, so the tail is 10, 6,
    // the count 1 and one mask byte, 17 bytes in all.
    const int eod = int(row.size());
    const int entry = jet3 ? 1 : 2;
    row += Le(quint32(eod), entry);
    for (qsizetype i = offsets.size() - 1; i >= 0; --i)
        row += Le(quint32(offsets[i]), entry);
    row += Le(quint32(variable.size()), entry);
    row += mask;
    // Longer Jet 3 rows need a jump table, which is not written.
    if (jet3 && row.size() > 256)
        return {};
    return row;
}

// Packs the rows into as many pages as they need; a table without rows gives no page. The page
// number passed in is only stored in each page and does not affect how many there are, which Bytes
// relies on when it counts pages before all the numbers are known.
QList<QByteArray> TJetFixture::DataPages(const TTable &table, int tdefPage) const
{
    const int header = FVersion == 0 ? 10 : 14;
    const int countAt = FVersion == 0 ? 8 : 12;
    QList<QByteArray> pages;
    QList<QByteArray> rows;
    for (const QVariantList &values : table.Rows)
        rows.append(Row(table, values));
    qsizetype next = 0;
    while (next < rows.size()) {
        QByteArray page(PageSize(), '\0');
        page[0] = 1;
        page[1] = 1;
        Put32(page, 4, quint32(tdefPage));
        int end = PageSize();
        int count = 0;
        // Row offsets grow up from the header while the rows grow down from the page's end, and
        // the check counts the new row's own two-byte offset. Rows are not split, so each must fit
        // an empty page: 4080 bytes in Jet 4, as 14 + 2 + 4080 = 4096.
        while (next < rows.size() && header + 2 * (count + 1) + rows[next].size() <= end) {
            end -= int(rows[next].size());
            std::memcpy(page.data() + end, rows[next].constData(), std::size_t(rows[next].size()));
            Put16(page, header + 2 * count, quint32(end));
            ++count;
            ++next;
        }
        Put16(page, countAt, quint32(count));
        // Free space is the gap between the last offset and the lowest row.
        Put16(page, 2, quint32(end - header - 2 * count));
        pages.append(page);
    }
    return pages;
}

// Writes the fixed head, one record for each column, then all the names in the same order. It all
// has to fit in one page, as no second page is chained on. usageRow is the table's first map row
// on page 1; its free-space map must be the row after it.
QByteArray TJetFixture::TableDefinition(const TTable &table, int usageRow) const
{
    const bool jet3 = FVersion == 0;
    QByteArray page(PageSize(), '\0');
    page[0] = 2;
    page[1] = 1;
    if (jet3) {
        page[2] = 'V';
        page[3] = 'C';
    }
    const int rowsAt = jet3 ? 12 : 16;
    const int typeAt = jet3 ? 20 : 40;
    Put32(page, rowsAt, quint32(table.Rows.size()));
    // Any nonzero flags select 0x53, not just SystemFlags.
    page[typeAt] = char(table.Flags ? 0x53 : 0x4E);
    int variableColumns = 0;
    for (const TColumn &column : table.Columns)
        variableColumns += IsFixed(column.Type) ? 0 : 1;
    Put16(page, typeAt + 1, quint32(table.Columns.size()));
    Put16(page, typeAt + 3, quint32(variableColumns));
    Put16(page, typeAt + 5, quint32(table.Columns.size()));
    // No indexes; the usage map and free-space map are rows of page 1.
    Put32(page, typeAt + 15, quint32(kMapPage << 8 | usageRow));
    // The page number sits above a low byte that holds the row: row 3 of page 1 is 0x103.
    Put32(page, typeAt + 19, quint32(kMapPage << 8 | (usageRow + 1)));
    int at = typeAt + 23;
    // Both run on from column to column as Row lays the values out. Long, Int and Double get the
    // offsets 0, 4 and 6, counted from just after the row's column count; Text and Memo columns
    // get variable indexes 0 and 1 wherever they stand.
    int fixedOffset = 0;
    int variableIndex = 0;
    for (int i = 0; i < table.Columns.size(); ++i) {
        const TColumn &column = table.Columns[i];
        const bool isFixed = IsFixed(column.Type);
        // The length is in bytes, so 50 characters give 50 in Jet 3 and 100 in Jet 4. Memo and OLE
        // columns get 0.
        const int length = column.Type == Text ? column.Size * (jet3 ? 1 : 2) : FixedSize(column.Type);
        page[at] = char(column.Type);
        if (jet3) {
            Put16(page, at + 1, quint32(i));
            Put16(page, at + 3, quint32(isFixed ? 0 : variableIndex));
            Put16(page, at + 5, quint32(i));
            if (column.Type == Text || column.Type == Memo)
                Put16(page, at + 9, 0x409);
            page[at + 13] = char((isFixed ? 0x01 : 0x00) | 0x02);
            Put16(page, at + 14, quint32(isFixed ? fixedOffset : 0));
            Put16(page, at + 16, quint32(length));
            at += 18;
        } else {
            Put16(page, at + 5, quint32(i));
            Put16(page, at + 7, quint32(isFixed ? 0 : variableIndex));
            Put16(page, at + 9, quint32(i));
            if (column.Type == Text || column.Type == Memo)
                Put16(page, at + 11, 0x409);
            page[at + 15] = char((isFixed ? 0x01 : 0x00) | 0x02);
            Put16(page, at + 21, quint32(isFixed ? fixedOffset : 0));
            Put16(page, at + 23, quint32(length));
            at += 25;
        }
        if (isFixed)
            fixedOffset += FixedSize(column.Type);
        else
            ++variableIndex;
    }
    for (const TColumn &column : table.Columns) {
        const QByteArray name = Name(column.Name);
        if (jet3) {
            page[at++] = char(name.size());
        } else {
            // The length counts bytes, not characters: "Id" has 4 in Jet 4.
            Put16(page, at, quint32(name.size()));
            at += 2;
        }
        std::memcpy(page.data() + at, name.constData(), std::size_t(name.size()));
        at += int(name.size());
    }
    Put32(page, 8, quint32(at - 8));
    Put16(page, 2, quint32(PageSize() - at - (jet3 ? 0 : 8)));
    // Jet 3 keeps these two letters where Jet 4 has the free space, so they go back over the
    // number just written.
    if (jet3) {
        page[2] = 'V';
        page[3] = 'C';
    }
    return page;
}

QByteArray TJetFixture::HeaderPage() const
{
    QByteArray page(PageSize(), '\0');
    page[1] = 1;
    std::memcpy(page.data() + 4, "Standard Jet DB", 15);
    page[0x14] = char(FVersion);
    Put16(page, FVersion == 0 ? 0x3A : 0x6E, 0x409);
    Put16(page, 0x3C, quint32(FCodePage));
    // The language and code page fields lie inside the encrypted stretch, so this must come after
    // them. The version byte at 0x14 lies before it and stays readable, which lets a reader tell
    // the format first.
    Rc4(page, 0x18, FVersion == 0 ? 126 : 128);
    return page;
}

// Builds the catalog as an ordinary table, so that Row, DataPages and TableDefinition write it
// too. It lists itself first, then the tables with the pages of their definitions, then the other
// entries with page 0. Missing page numbers read as 0.
TJetFixture::TTable TJetFixture::Catalog(const QList<int> &tdefPages) const
{
    TTable catalog;
    catalog.Name = QStringLiteral("MSysObjects");
    catalog.Flags = SystemFlags;
    catalog.Columns = { { QStringLiteral("Id"), Long, 0 },     { QStringLiteral("ParentId"), Long, 0 },
                        { QStringLiteral("Name"), Text, 128 }, { QStringLiteral("Type"), Int, 0 },
                        { QStringLiteral("Flags"), Long, 0 },  { QStringLiteral("LvProp"), Ole, 0 } };
    catalog.Rows.append(
        { qlonglong(kCatalogPage), qlonglong(0), catalog.Name, qlonglong(1), qlonglong(catalog.Flags), QVariant() });
    for (qsizetype i = 0; i < FTables.size(); ++i)
        catalog.Rows.append({ qlonglong(tdefPages.value(i)), qlonglong(0), FTables[i].Name, qlonglong(1),
                              qlonglong(FTables[i].Flags), QVariant() });
    for (const TCatalogEntry &entry : FEntries)
        catalog.Rows.append(
            { qlonglong(0), qlonglong(0), entry.Name, qlonglong(entry.Type), qlonglong(entry.Flags), QVariant() });
    return catalog;
}

QByteArray TJetFixture::Bytes() const
{
    // Page 0 header, 1 usage maps, 2 the catalog's definition, then the catalog's data
    // pages, then each table's definition and data pages.
    const int catalogPages = int(DataPages(Catalog({}), kCatalogPage).size());
    QList<int> tdefPages;
    QList<int> firstDataPages;
    // The catalog's page count is needed before the tables have page numbers. Counting with an
    // empty list works because Id is a fixed four-byte column, so the real numbers change no row's
    // size. With one catalog page, the first table's definition is page 4 and its data starts at
    // page 5.
    int next = kCatalogPage + 1 + catalogPages;
    for (const TTable &table : FTables) {
        tdefPages.append(next);
        firstDataPages.append(next + 1);
        next += 1 + int(DataPages(table, next).size());
    }
    const TTable catalog = Catalog(tdefPages);

    QList<QByteArray> maps;
    // Appends a pair of maps, usage and then free space. After a zero byte and the first page's
    // number come the bits, one for each page from there on: 10 pages set byte 5 to 0xFF and byte
    // 6 to 0x03. A map covers 984 pages in Jet 3 and 472 in Jet 4; later ones are not marked. The
    // free-space map has no bit set.
    const auto addMaps = [&](int firstPage, int pageCount) {
        QByteArray usage(FVersion == 0 ? 128 : 64, '\0');
        Put32(usage, 1, quint32(firstPage));
        for (int i = 0; i < pageCount && 5 + i / 8 < usage.size(); ++i)
            usage[5 + i / 8] = char(uchar(usage[5 + i / 8]) | 1 << (i % 8));
        QByteArray free(usage.size(), '\0');
        Put32(free, 1, quint32(firstPage));
        maps.append(usage);
        maps.append(free);
    };
    addMaps(kCatalogPage + 1, catalogPages);
    QList<QByteArray> pages;
    pages.append(HeaderPage());
    pages.append(QByteArray()); // the map page, below
    pages.append(TableDefinition(catalog, 0));
    pages += DataPages(catalog, kCatalogPage);
    // Pages must be appended in the order in which they were numbered above, and maps in table
    // order: the catalog has rows 0 and 1, table i has 2 * (i + 1) and the next.
    for (qsizetype i = 0; i < FTables.size(); ++i) {
        const QList<QByteArray> data = DataPages(FTables[i], tdefPages[i]);
        addMaps(firstDataPages[i], int(data.size()));
        pages.append(TableDefinition(FTables[i], int(2 * (i + 1))));
        pages += data;
    }
    QByteArray mapPage(PageSize(), '\0');
    mapPage[0] = 1;
    mapPage[1] = 1;
    const int header = FVersion == 0 ? 10 : 14;
    int end = PageSize();
    // The maps are stored like the rows of a data page, and all must fit on this one. With their
    // offsets they take 130 bytes each in Jet 3 and 66 in Jet 4, which leaves room for the
    // catalog's pair and those of 6 or 29 tables.
    for (qsizetype i = 0; i < maps.size(); ++i) {
        end -= int(maps[i].size());
        std::memcpy(mapPage.data() + end, maps[i].constData(), std::size_t(maps[i].size()));
        Put16(mapPage, header + 2 * int(i), quint32(end));
    }
    Put16(mapPage, FVersion == 0 ? 8 : 12, quint32(maps.size()));
    Put16(mapPage, 2, quint32(end - header - 2 * int(maps.size())));
    // Fills the empty place held since the page list was begun; without it every later page would
    // sit one too early.
    pages[kMapPage] = mapPage;
    QByteArray bytes;
    for (const QByteArray &page : pages)
        bytes += page;
    return bytes;
}

void TJetFixture::Write(const QString &path) const
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(Bytes());
}
