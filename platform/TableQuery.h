// SQL over the tables of a database file, as the import's data access ran it: a private
// in-memory SQLite database into which each table a statement names is read the first
// time it is named. Only one read-only statement runs; everything else is refused, and
// the source files are only ever read.
#pragma once

#include "platform/SourceTable.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

struct sqlite3;
class TJetDatabase;

// Where the tables come from: the files of one kind in the folder of the given file
// (dBASE, Paradox), or the tables of the given Jet file.
enum class TTableSourceKind { DbaseFolder, ParadoxFolder, JetFile };

struct TQueryColumn
{
    QString Name;
    TSourceFieldKind Kind = TSourceFieldKind::Text;
};

// A statement's rows, read whole: values are null, qlonglong, double or QString (dates
// as ISO-8601 text, Booleans as 0 and 1), the columns' kinds telling which they stand for.
struct TQueryResult
{
    QList<TQueryColumn> Columns;
    QList<QVariantList> Rows;
    void Clear()
    {
        Columns.clear();
        Rows.clear();
    }
};

class TTableQuery
{
public:
    // file: the table file the import was given. codePage: the text's code page, or
    // none for each table's own (its header's; Windows-1251 for Jet 3).
    TTableQuery(TTableSourceKind kind, const QString &file, std::optional<TSourceCodePage> codePage);
    ~TTableQuery();
    TTableQuery(const TTableQuery &) = delete;
    TTableQuery &operator=(const TTableQuery &) = delete;

    // Whether the given file can be read: the table itself, or the Jet database.
    bool Open();
    bool IsOpen() const { return FOpen; }
    TTableSourceKind Kind() const { return FKind; }

    // The tables a statement may name: a Jet file's user tables; for a folder the
    // names of its files of that kind without their extension, sorted.
    QStringList TableNames() const;

    // Runs one read-only statement (a tail of blanks and ";" may follow it) and reads
    // its rows whole. A table named X is the source's table named X without regard
    // to case (in a folder, the file X with or without its extension). False, with
    // result empty, for a statement that does not run or is refused.
    bool Run(const QString &sql, TQueryResult &result);
    QString LastError() const { return FLastError; }

private:
    bool OpenDatabase();
    bool LoadTable(const QString &name);
    bool LoadFrom(TSourceTable &table, const QString &name);
    std::unique_ptr<TSourceTable> SourceTable(const QString &name);
    bool Exec(const char *sql);

    TTableSourceKind FKind;
    QString FFile;
    std::optional<TSourceCodePage> FCodePage;
    bool FOpen = false;
    sqlite3 *FDb = nullptr;
    std::unique_ptr<TJetDatabase> FJet;
    QSet<QString> FLoaded;
    QString FLastError;
};
