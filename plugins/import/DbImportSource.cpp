// The database import's source and queries.
#include "plugins/import/DbImportSource.h"

#include "plugins/import/AdoConnectionString.h"

#include <QFileInfo>

TDbImportSource::TDbImportSource(const QString &file, TDbGridModel *model)
    : FFile(file)
    , FModel(model)
{
    const QFileInfo info(file);
    FFolder = info.absolutePath();
    // absolutePath gives "C:/data" without a closing slash but "C:/" for a root, so the slash is
    // added only where it is missing.
    if (!FFolder.endsWith(u'/'))
        FFolder += u'/';
    // Upper case lets the later comparisons be exact: "goods.dbf" gives ".DBF", and a name without
    // a suffix gives just ".".
    FExtension = u'.' + info.suffix().toUpper();
    if (FExtension == QLatin1String(".ACCDB"))
        FExtension = QStringLiteral(".MDB");
}

TDbImportSource::~TDbImportSource() = default;

QString TDbImportSource::FileName() const
{
    return QFileInfo(FFile).fileName();
}

QString TDbImportSource::DefaultConnectionString() const
{
    // A Jet file holds its own tables, so the connection names the file; for the other kinds the
    // folder stands for the database.
    return IsJetFile() ? TablesConnectionString(FFile) : DbaseConnectionString(FFolder);
}

TTableSourceKind TDbImportSource::Kind() const
{
    if (IsJetFile())
        return TTableSourceKind::JetFile;
    // An extension that is neither ".MDB" nor ".DB" falls through to the dBase kind.
    return FExtension == QLatin1String(".DB") ? TTableSourceKind::ParadoxFolder : TTableSourceKind::DbaseFolder;
}

// Replaces the driver's query object and empties its result, but keeps its SQL. The connection
// string is read only here, so a changed code page takes effect with the next Connect.
bool TDbImportSource::Connect(TDriver driver)
{
    TQueryState &state = State(driver);
    state.Open = false;
    state.Result.Clear();
    // "ADO" reads text in the code page its connection names, "BDE" in the table's own.
    std::optional<TSourceCodePage> page;
    if (driver == TDriver::Ado)
        page = SourceCodePageFromNumber(ConnectionCodePage(ConnectionString).value_or(0));
    state.Query = std::make_unique<TTableQuery>(Kind(), FFile, page);
    if (!state.Query->Open()) {
        // A null Query marks a driver that did not open; OpenQuery and TableFields test for it.
        state.Query.reset();
        return false;
    }
    return true;
}

// ADO goes first and BDE second, and each success overwrites FDataSource and Ticked, so BDE is the
// one ticked when both succeed. A driver that fails to connect or to run its query gets its radio
// button disabled.
void TDbImportSource::OpenSource(TDrivers which)
{
    if (which == TDrivers::Both) {
        AdoInUse = false;
        BdeInUse = false;
    }
    const QString whole = QStringLiteral("select * from \"") + FileName() + u'"';
    if (which != TDrivers::BdeOnly) {
        bool ok = Connect(TDriver::Ado);
        if (ok) {
            Tables = FAdo.Query->TableNames();
            TableIndex = Tables.isEmpty() ? -1 : 0;
            TablesEnabled = IsJetFile();
            // value(0) is empty when the file has no tables, and TableFields then returns no
            // names.
            if (IsJetFile())
                ListFields = TableFields(Tables.value(0));
            if (which == TDrivers::Both) {
                // A Jet file has no single table to open, so its first SQL is empty: the query
                // stays closed while ok remains true, and ADO is still enabled and ticked.
                FAdo.Sql = IsJetFile() ? QString() : whole;
                SqlText = FAdo.Sql;
            } else {
                FAdo.Sql = SqlText;
            }
            if (!FAdo.Sql.isEmpty())
                ok = FAdo.Query->Run(FAdo.Sql, FAdo.Result);
            FAdo.Open = ok && !FAdo.Sql.isEmpty();
        }
        if (ok) {
            FDataSource = TDriver::Ado;
            AdoInUse = true;
            Ticked = TDriver::Ado;
        }
        AdoEnabled = ok;
    }
    // There is no BDE for a Jet file.
    if (IsJetFile()) {
        BdeEnabled = false;
    } else if (which != TDrivers::AdoOnly) {
        bool ok = Connect(TDriver::Bde);
        if (ok) {
            FBde.Sql = which == TDrivers::Both ? whole : SqlText;
            if (which == TDrivers::Both)
                SqlText = FBde.Sql;
            ok = FBde.Query->Run(FBde.Sql, FBde.Result);
            FBde.Open = ok;
        }
        if (ok) {
            FDataSource = TDriver::Bde;
            BdeInUse = true;
            Ticked = TDriver::Bde;
        }
        BdeEnabled = ok;
    }
    ShowDataSource();
}

// Leaves SqlText alone, so the callers set it themselves. With both drivers in use the BDE query
// runs last and feeds the grids.
void TDbImportSource::ReopenWithSql(const QString &sql)
{
    CloseQuery(FDataSource);
    const QString text = WithoutControlCharacters(sql);
    if (AdoInUse) {
        FAdo.Sql = text;
        FDataSource = TDriver::Ado;
        OpenQuery(TDriver::Ado);
    }
    if (BdeInUse) {
        FBde.Sql = text;
        FDataSource = TDriver::Bde;
        OpenQuery(TDriver::Bde);
    }
    ShowDataSource();
}

void TDbImportSource::OpenQuery(TDriver driver)
{
    if (driver == TDriver::None)
        return;
    TQueryState &state = State(driver);
    // The tests short-circuit: without a connected query or an SQL text nothing runs and the state
    // counts as closed.
    state.Open = state.Query && !state.Sql.isEmpty() && state.Query->Run(state.Sql, state.Result);
    if (driver == FDataSource)
        ShowDataSource();
}

void TDbImportSource::CloseQuery(TDriver driver)
{
    if (driver == TDriver::None)
        return;
    TQueryState &state = State(driver);
    state.Open = false;
    state.Result.Clear();
    if (driver == FDataSource)
        ShowDataSource();
}

void TDbImportSource::SetDataSource(TDriver driver)
{
    FDataSource = driver;
    ShowDataSource();
}

// The model takes the result by value, so clearing a driver's result does not empty the grids
// until this has run.
void TDbImportSource::ShowDataSource()
{
    if (FDataSource != TDriver::None && State(FDataSource).Open)
        FModel->SetResult(State(FDataSource).Result);
    else
        FModel->Close();
}

QStringList TDbImportSource::TableFields(const QString &table)
{
    if (!FAdo.Query || table.isEmpty())
        return {};
    TQueryResult result;
    // Quotes inside the name are doubled: a"b becomes "a""b".
    const QString quoted = u'"' + QString(table).replace(u'"', QStringLiteral("\"\"")) + u'"';
    // "limit 0" fetches the columns without rows, and the local result leaves the one on show
    // untouched.
    if (!FAdo.Query->Run(QStringLiteral("select * from ") + quoted + QStringLiteral(" limit 0"), result))
        return {};
    QStringList names;
    for (const TQueryColumn &column : result.Columns)
        names.append(column.Name);
    return names;
}

// The SQL texts stay, but with the queries gone OpenQuery cannot reopen anything until Connect has
// made new ones.
void TDbImportSource::CloseQueries()
{
    for (TQueryState *state : { &FAdo, &FBde }) {
        state->Query.reset();
        state->Open = false;
        state->Result.Clear();
    }
    FModel->Close();
}

QString TDbImportSource::WithoutControlCharacters(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text)
        if (c.unicode() >= 32)
            clean += c;
    return clean;
}

QString TDbImportSource::BuilderTable() const
{
    return IsJetFile() ? Tables.value(TableIndex) : u'"' + FileName() + u'"';
}

QString TDbImportSource::BuilderSql(const QString &fields, const QString &table, const QString &condition,
                                    const QString &sortFields, bool descending)
{
    // The blanks add up harmlessly: fields "*", table "a.dbf" in quotes, no condition and the sort
    // list NAME descending give: select * from "a.dbf"   order by NAME desc.
    QString sql = QStringLiteral("select ") + fields + QStringLiteral(" from ") + table + u' ';
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral(" where ") + condition;
    sql += u' ';
    if (!sortFields.trimmed().isEmpty())
        sql += QStringLiteral(" order by ") + sortFields + (descending ? QStringLiteral(" desc") : QString());
    return sql;
}

QString TDbImportSource::DropOnFields(const QString &text, const QString &field)
{
    return text.isEmpty() || text == u'*' ? field : text + u',' + field;
}

QString TDbImportSource::DropOnList(const QString &text, const QString &field)
{
    return text.isEmpty() ? field : text + u',' + field;
}
