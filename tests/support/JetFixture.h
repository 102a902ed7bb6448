// Writes minimal Jet 3 and Jet 4 database files for the tests of the Jet reader and the
// database import: the header page, the catalog's table definition at page 2 with its
// rows, one definition page and the data pages of each table, and their usage maps, as
// mdbtools' format notes lay them out. Indexes, long memos and page chains are not
// written.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

class TJetFixture
{
public:
    enum : int {
        Bool = 0x01,
        Byte = 0x02,
        Int = 0x03,
        Long = 0x04,
        Money = 0x05,
        Float = 0x06,
        Double = 0x07,
        DateTime = 0x08,
        Text = 0x0A,
        Ole = 0x0B,
        Memo = 0x0C,
    };
    // The catalog's flag of a system object.
    static constexpr qint32 SystemFlags = qint32(0x80000002u);

    // version: 0 for Jet 3, 1 for Jet 4. codePage: the header's (Jet 3 keeps 8-bit text).
    explicit TJetFixture(int version = 1, int codePage = 1252);

    // A table; returns its number for the calls below.
    int AddTable(const QString &name, qint32 flags = 0);
    // size: characters of a text column; ignored for the others.
    void AddColumn(int table, const QString &name, int type, int size = 50);
    // One value for each column: null, bool, qlonglong, double, QDateTime, or for text
    // and memo columns a QString (Jet 3: written in Windows-1251) or a QByteArray (its
    // bytes as they stand).
    void AddRow(int table, const QVariantList &values);
    // A catalog row that is no table (a query: type 5).
    void AddCatalogEntry(const QString &name, int type, qint32 flags = 0);

    QByteArray Bytes() const;
    void Write(const QString &path) const;

private:
    struct TColumn
    {
        QString Name;
        int Type;
        int Size;
    };
    struct TTable
    {
        QString Name;
        qint32 Flags = 0;
        QList<TColumn> Columns;
        QList<QVariantList> Rows;
    };
    struct TCatalogEntry
    {
        QString Name;
        int Type;
        qint32 Flags;
    };

    int PageSize() const { return FVersion == 0 ? 2048 : 4096; }
    QByteArray Name(const QString &text) const;
    QByteArray TextValue(const QVariant &value) const;
    QByteArray Row(const TTable &table, const QVariantList &values) const;
    QList<QByteArray> DataPages(const TTable &table, int tdefPage) const;
    QByteArray TableDefinition(const TTable &table, int usageRow) const;
    QByteArray HeaderPage() const;
    TTable Catalog(const QList<int> &tdefPages) const;

    int FVersion;
    int FCodePage;
    QList<TTable> FTables;
    QList<TCatalogEntry> FEntries;
};
