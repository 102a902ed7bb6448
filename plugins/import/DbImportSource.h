// The headless part of the database import dialog: the table file and its folder, the
// two drivers ("ADO" and "BDE", here both our table engine, the one reading text in
// the connection string's code page, the other in the table's own), their queries, the
// SQL text, and the query builder's and drag-and-drop rules.
#pragma once

#include "platform/TableQuery.h"
#include "plugins/import/DbGridModel.h"

#include <QString>
#include <QStringList>

#include <memory>

class TDbImportSource
{
public:
    enum class TDrivers { Both, AdoOnly, BdeOnly };
    enum class TDriver { None, Ado, Bde };

    // model: the grids' records, which the open query fills.
    TDbImportSource(const QString &file, TDbGridModel *model);
    ~TDbImportSource();

    QString File() const { return FFile; }
    // The file's folder, ending with "/".
    QString Folder() const { return FFolder; }
    // ".DBF", ".DB" or ".MDB" (an .ACCDB counts as .MDB).
    QString Extension() const { return FExtension; }
    bool IsJetFile() const { return FExtension == QLatin1String(".MDB"); }
    // The file name without its folder.
    QString FileName() const;

    QString ConnectionString;
    QString SqlText;
    bool AdoInUse = false;
    bool BdeInUse = false;
    // The two radio buttons: enabled where the driver opened the file, one ticked at most.
    bool AdoEnabled = true;
    bool BdeEnabled = true;
    TDriver Ticked = TDriver::None;
    // The tables of the file, the chosen one, and the fields to drag.
    QStringList Tables;
    int TableIndex = -1;
    QStringList ListFields;
    // Whether the tables list can be used (only for a Jet file).
    bool TablesEnabled = false;

    // The connection string when none is saved (for a Jet file, ours).
    QString DefaultConnectionString() const;

    // Opens the file with the drivers and runs their first query.
    void OpenSource(TDrivers which);
    // Closes the open query and runs sql (characters below 32 removed, so lines join
    // without a blank) with the driver or drivers in use.
    void ReopenWithSql(const QString &sql);
    // Runs the query of a driver again with its own SQL.
    void OpenQuery(TDriver driver);
    void CloseQuery(TDriver driver);
    // Which query feeds the grids; none, or a closed query, leaves them empty.
    TDriver DataSource() const { return FDataSource; }
    void SetDataSource(TDriver driver);
    // The field names of a table of the Jet file.
    QStringList TableFields(const QString &table);
    // Ends the queries after a load.
    void CloseQueries();

    // Text without the characters below 32.
    static QString WithoutControlCharacters(const QString &text);
    // The builder's statement: "select " fields " from " the table, then " where " and
    // the condition when it is not blank, then " order by " and the sort list (with
    // " desc") when that is not blank, each part after a blank.
    static QString BuilderSql(const QString &fields, const QString &table, const QString &condition,
                              const QString &sortFields, bool descending);
    // What the builder names: the file in double quotes, or a Jet file's chosen table
    // as it stands.
    QString BuilderTable() const;
    // A field name dropped on the fields list replaces "*" or nothing, else is added
    // after ","; on the condition or the sort list it is added after "," unless the
    // field is empty.
    static QString DropOnFields(const QString &text, const QString &field);
    static QString DropOnList(const QString &text, const QString &field);

private:
    struct TQueryState
    {
        std::unique_ptr<TTableQuery> Query;
        QString Sql;
        TQueryResult Result;
        bool Open = false;
    };
    TQueryState &State(TDriver driver) { return driver == TDriver::Ado ? FAdo : FBde; }
    bool Connect(TDriver driver);
    void ShowDataSource();
    TTableSourceKind Kind() const;

    QString FFile;
    QString FFolder;
    QString FExtension;
    TDbGridModel *FModel;
    TQueryState FAdo;
    TQueryState FBde;
    TDriver FDataSource = TDriver::None;
};
