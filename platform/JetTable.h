// Tables of Jet database files (.mdb of Jet 3 and Jet 4, and the later files libmdb
// reads), read through libmdb. The file is opened read-only; system tables are left out.
#pragma once

#include "platform/SourceTable.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class TJetTable;

class TJetDatabase
{
public:
    TJetDatabase();
    ~TJetDatabase();
    TJetDatabase(const TJetDatabase &) = delete;
    TJetDatabase &operator=(const TJetDatabase &) = delete;

    // False when the file cannot be read as a Jet database. Jet 3 keeps its text in an
    // 8-bit code page: Windows-1251 unless codePage names another. Later files keep
    // Unicode and ignore it.
    bool Open(const QString &path, std::optional<TSourceCodePage> codePage = std::nullopt);
    void Close();
    bool IsOpen() const { return FHandle != nullptr; }
    // 0 for Jet 3, 1 for Jet 4, 2 and later for the later formats.
    int Version() const;

    // The user tables, in the order the catalog lists them.
    QStringList TableNames() const { return FTables; }
    // The table of that name (compared without regard to case); none when there is no
    // such table or it cannot be read. It stays valid while the database is open.
    std::unique_ptr<TJetTable> OpenTable(const QString &name);

private:
    void *FHandle = nullptr;
    QStringList FTables;
};

class TJetTable : public TSourceTable
{
public:
    ~TJetTable() override;
    const QList<TSourceField> &Fields() const override { return FFields; }
    bool NextRecord(QVariantList &values) override;
    qint64 RecordCountHint() const override { return FRecordCount; }

private:
    friend class TJetDatabase;
    struct TPrivate;
    TJetTable();

    std::unique_ptr<TPrivate> d;
    QList<TSourceField> FFields;
    qint64 FRecordCount = 0;
};
