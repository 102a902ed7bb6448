// Jet database tables through libmdb.
#include "platform/JetTable.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <vector>

extern "C" {
#include <mdbtools.h>
}

namespace {

// Room for one bound value; longer memo texts are cut by libmdb.
constexpr size_t kBindSize = 64 * 1024;
// NextRecord cuts this text at fixed places, the date in characters 0 to 9 and the time in 11 to
// 18, so a change here needs the same change there.
constexpr char kDateFormat[] = "%Y-%m-%d %H:%M:%S";

MdbHandle *Handle(void *handle)
{
    return static_cast<MdbHandle *>(handle);
}

// libmdb trusts a file's page numbers: a file that is not whole pages of a Jet
// database is refused before it reaches it.
bool LooksLikeJetFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // These 24 bytes hold all that is checked below: the four leading bytes, the 15-character
    // engine name at offset 4 and the version byte at 0x14. A shorter file is refused.
    const QByteArray head = file.read(0x18);
    if (head.size() < 0x18 || head[0] != 0 || head[1] != 1 || head[2] != 0 || head[3] != 0)
        return false;
    const QByteArray engine = head.mid(4, 15);
    if (engine != QByteArray("Standard Jet DB", 15) && engine != QByteArray("Standard ACE DB", 15))
        return false;
    // Without uchar, a byte of 0x80 or more could turn negative where char is signed and slip
    // under the upper limit.
    const int version = uchar(head[0x14]);
    if (version > MDB_VER_ACCDB_2019)
        return false;
    const qint64 page = version == MDB_VER_JET3 ? 2048 : 4096;
    const qint64 size = file.size();
    // With 4096-byte pages a file of 12288 bytes passes, while 8192 (two pages) and 12289 (a
    // broken page) are refused.
    return size >= 3 * page && size % page == 0;
}

const char *IconvName(TSourceCodePage page)
{
    switch (page) {
    case TSourceCodePage::Cp866:
        return "CP866";
    case TSourceCodePage::Cp1252:
        return "CP1252";
    case TSourceCodePage::Utf8:
        return "UTF-8";
    case TSourceCodePage::Cp1251:
        break;
    }
    return "CP1251";
}

// Picks how NextRecord converts a column's text. A type not listed becomes Empty: the column keeps
// its place among the fields, but its value is always an invalid QVariant.
TSourceFieldKind KindOf(int type)
{
    switch (type) {
    case MDB_BOOL:
        return TSourceFieldKind::Boolean;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return TSourceFieldKind::Integer;
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return TSourceFieldKind::Real;
    case MDB_DATETIME:
        return TSourceFieldKind::DateTime;
    case MDB_TEXT:
    case MDB_MEMO:
        return TSourceFieldKind::Text;
    default:
        return TSourceFieldKind::Empty;
    }
}

bool SameName(const QString &a, const QString &b)
{
    return a.toCaseFolded() == b.toCaseFolded();
}

} // namespace

// What libmdb fills on each fetch. It holds raw pointers into Buffers and Lengths, so neither may
// be resized once the columns are bound. Index i is the same column here and in FFields.
struct TJetTable::TPrivate
{
    MdbTableDef *Table = nullptr;
    std::vector<std::vector<char>> Buffers;
    std::vector<int> Lengths;
    std::vector<int> Types;
};

TJetDatabase::TJetDatabase() = default;

TJetDatabase::~TJetDatabase()
{
    Close();
}

void TJetDatabase::Close()
{
    if (FHandle)
        mdb_close(Handle(FHandle));
    FHandle = nullptr;
    FTables.clear();
}

int TJetDatabase::Version() const
{
    return FHandle ? int(Handle(FHandle)->f->jet_version) : -1;
}

// The file open before is closed first, so after any failure no database is open and the table
// list is empty.
bool TJetDatabase::Open(const QString &path, std::optional<TSourceCodePage> codePage)
{
    Close();
    if (!LooksLikeJetFile(path))
        return false;
    // libmdb reads the Jet 3 code page from the environment when it opens a file.
    const char *variable = "MDB_JET3_CHARSET";
    const char *before = std::getenv(variable);
    // A copy is taken because setenv may invalidate the pointer getenv returned; afterwards
    // "before" only tells whether the variable was set at all.
    const QByteArray kept = before ? QByteArray(before) : QByteArray();
    setenv(variable, IconvName(codePage.value_or(TSourceCodePage::Cp1251)), 1);
    MdbHandle *mdb = mdb_open(QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData(), MDB_NOFLAGS);
    // Restored before the result is checked, so that a failed open leaves the environment as it
    // was too.
    if (before)
        setenv(variable, kept.constData(), 1);
    else
        unsetenv(variable);
    if (!mdb)
        return false;
    // Stored before the catalog is read, so that Close() can release the handle if that fails.
    FHandle = mdb;
    mdb_set_date_fmt(mdb, kDateFormat);
    // Must agree with the buffers OpenTable allocates, as libmdb writes up to this size into each.
    mdb_set_bind_size(mdb, kBindSize);
    mdb_set_boolean_fmt_numbers(mdb);
    GPtrArray *catalog = mdb_read_catalog(mdb, MDB_TABLE);
    if (!catalog) {
        Close();
        return false;
    }
    for (guint i = 0; i < catalog->len; ++i) {
        const auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(catalog, i));
        if (entry->object_type != MDB_TABLE || mdb_is_system_table(const_cast<MdbCatalogEntry *>(entry)))
            continue;
        const QString name = QString::fromUtf8(entry->object_name);
        if (name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive))
            continue;
        FTables.append(name);
    }
    return true;
}

// Takes the first user table whose name matches without regard to case, and returns null when
// nothing is open, no name matches or the columns cannot be read. Rows are fetched through the
// database's handle, so use the table only while the database stays open.
std::unique_ptr<TJetTable> TJetDatabase::OpenTable(const QString &name)
{
    if (!FHandle)
        return nullptr;
    MdbHandle *mdb = Handle(FHandle);
    if (!mdb->catalog)
        return nullptr;
    MdbCatalogEntry *found = nullptr;
    for (guint i = 0; i < mdb->catalog->len && !found; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry) &&
            SameName(QString::fromUtf8(entry->object_name), name))
            found = entry;
    }
    if (!found)
        return nullptr;
    MdbTableDef *table = mdb_read_table(found);
    if (!table)
        return nullptr;
    if (!mdb_read_columns(table) || !table->columns) {
        // No TJetTable owns the definition yet, so it is freed by hand; once it is stored in
        // result, the destructor does that.
        mdb_free_tabledef(table);
        return nullptr;
    }
    std::unique_ptr<TJetTable> result(new TJetTable);
    result->d->Table = table;
    result->FRecordCount = table->num_rows;
    const guint columns = table->columns->len;
    // All vectors get their final size before the loop, because the addresses of their elements
    // are handed to libmdb there.
    result->d->Buffers.resize(columns);
    result->d->Lengths.assign(columns, 0);
    result->d->Types.resize(columns);
    for (guint i = 0; i < columns; ++i) {
        auto *column = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
        result->d->Types[i] = column->col_type;
        result->d->Buffers[i].assign(kBindSize + 1, 0);
        // libmdb counts columns from 1, the vectors from 0.
        mdb_bind_column(table, int(i) + 1, result->d->Buffers[i].data(), &result->d->Lengths[i]);
        result->FFields.append({ QString::fromUtf8(column->name), KindOf(column->col_type) });
    }
    mdb_rewind_table(table);
    return result;
}

TJetTable::TJetTable()
    : d(std::make_unique<TPrivate>())
{
}

TJetTable::~TJetTable()
{
    if (d->Table)
        mdb_free_tabledef(d->Table);
}

// Fetches the next row into the bound buffers and converts each by its field's kind. On false, at
// the end or without a table, values is left untouched. Numbers and dates that do not parse, empty
// ones included, give an invalid QVariant.
bool TJetTable::NextRecord(QVariantList &values)
{
    if (!d->Table || !mdb_fetch_row(d->Table))
        return false;
    values.resize(FFields.size());
    for (qsizetype i = 0; i < FFields.size(); ++i) {
        const std::vector<char> &buffer = d->Buffers[std::size_t(i)];
        // Keeps the reported length inside the buffer: -1 becomes 0, and 70000 becomes 65536.
        const int length = std::min<int>(std::max(d->Lengths[std::size_t(i)], 0), int(kBindSize));
        const QByteArray text(buffer.data(), qstrnlen(buffer.data(), std::size_t(length)));
        QVariant value;
        switch (FFields[i].Kind) {
        case TSourceFieldKind::Text:
            // Empty text stays a valid, empty string, unlike an empty number or date.
            value = QString::fromUtf8(text);
            break;
        case TSourceFieldKind::Boolean:
            // Relies on mdb_set_boolean_fmt_numbers in Open; any text but "1" reads as false.
            value = text == "1";
            break;
        case TSourceFieldKind::Integer: {
            bool ok = false;
            const qlonglong whole = text.toLongLong(&ok);
            if (ok)
                value = whole;
            break;
        }
        case TSourceFieldKind::Real: {
            bool ok = false;
            // The number may have been written in the process's locale.
            const double real = QByteArray(text).replace(',', '.').toDouble(&ok);
            if (ok)
                value = real;
            break;
        }
        case TSourceFieldKind::DateTime: {
            // Wall-clock values: no time zone may shift or refuse them.
            const QString moment = QString::fromLatin1(text);
            const QDate date = QDate::fromString(moment.left(10), QStringLiteral("yyyy-MM-dd"));
            const QTime time = QTime::fromString(moment.mid(11, 8), QStringLiteral("HH:mm:ss"));
            // A valid date with an unreadable time still counts, as midnight; without a valid date
            // the value stays invalid.
            if (date.isValid())
                value = QDateTime(date, time.isValid() ? time : QTime(0, 0), Qt::UTC);
            break;
        }
        default:
            break;
        }
        values[i] = value;
    }
    return true;
}
