// The goods operations over 100,000 rows: recalculating three row formulas on every
// row, adding, filling and dropping a column, and pasting a 10,000-line block, each
// against the same statements run with raw SQLite calls in the same run. Ours should
// stay within 3 times the raw figure; the ratios are printed last.
#include "bench/OursAgainstRaw.h"
#include "bench/SeededGoods.h"
#include "foundation/ClipboardText.h"
#include "goods/ColumnOperations.h"
#include "goods/LibFormuli.h"
#include "goods/RowFormulas.h"
#include "goods/RowOperations.h"
#include "goods/TTabs.h"
#include "platform/SqlConnection.h"
#include "platform/TextCollation.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

// Runs three operations on one seeded table, each as a pair: the program's own functions through
// TSqlConnection, and hand-written statements through a second, raw handle on the same file.
// TStore owns both and is shared by all the benchmarks, each of which fetches it before its loop,
// so seeding is not timed. Every round undoes its writes with a rollback, which gives the next one
// the same rows and frees the write lock for the other connection. main passes the pairs, the
// limit and a function that builds the store to RunOursAgainstRaw.
constexpr int Rows = 100000;
// Must not exceed Rows, because PasteRaw needs an existing row for each line.
constexpr int PastedLines = 10000;

const QString Formulas = QStringLiteral("<Сумма> := <Цена>*2;\r\n<Наценка> := <Цена>*0,25;\r\n"
                                        "<Итог> := (<Сумма>+<Наценка>)/2;\r\n");
// The formulas with the raw rows' values: target caption, expression, target column.
struct TRawFormula
{
    QString Caption;
    QString Expression;
    int Column; // index into the raw row
};
// These repeat Formulas in the same order, which matters because the third reads the results of
// the first two. A price of 100 gives 200 and 25, then (200+25)/2 = 112,5.
const std::vector<TRawFormula> RawFormulas = {
    { QStringLiteral("Сумма"), QStringLiteral("<Цена>*2"), 5 },
    { QStringLiteral("Наценка"), QStringLiteral("<Цена>*0,25"), 6 },
    { QStringLiteral("Итог"), QStringLiteral("(<Сумма>+<Наценка>)/2"), 7 },
};
// The captions of the raw row's columns after the mark, in grid order.
const QStringList RawCaptions = { "Товар", "Артикул", "Цена", "Страна", "Сумма", "Наценка", "Итог" };

// Keeps the text in memory, since a QCoreApplication offers no system clipboard, and gives every
// paste the same block.
class TMemoryClipboard : public TClipboardService
{
public:
    QString Held;
    QString Text() override { return Held; }
    bool SetText(const QString &text) override
    {
        Held = text;
        return true;
    }
};

// SQLite passes lengths in bytes and a UTF-16 unit takes two, so 10 bytes make a view of 5 units.
// The collation is registered as SQLITE_UTF16_ALIGNED, which is what allows the cast to char16_t.
int CompareCollated(void *, int length1, const void *text1, int length2, const void *text2)
{
    return CompareTextIgnoringCase(QStringView(static_cast<const char16_t *>(text1), length1 / 2),
                                   QStringView(static_cast<const char16_t *>(text2), length2 / 2));
}

struct TStore
{
    // Declared first and so destroyed last: the folder is removed only after the connection inside
    // it is gone.
    QTemporaryDir Folder;
    QString Path;
    TSqlConnection Connection;
    TMyTab Tab;
    TRowFormulas RowFormulas;
    TMemoryClipboard Clipboard;
    sqlite3 *Raw = nullptr;

    TStore()
    {
        Path = SeedGoodsDatabase(Folder, Connection, Rows, kFormulaColumnsScript);
        Tab.SetConnection(&Connection);
        Tab.SetTableName("tab1");
        Tab.SetFolderWhere("where (i2 is null)");
        Tab.Open();
        // Pairs each field with its caption; the formulas refer to columns by caption.
        RowFormulas.GridColumns = [] {
            return QList<TFormulaGridColumn> { { "name", "name" },      { "FIELD1", "Товар" },  { "FIELD2", "Артикул" },
                                               { "FIELD3", "Цена" },    { "FIELD4", "Страна" }, { "FIELD5", "Сумма" },
                                               { "FIELD6", "Наценка" }, { "FIELD7", "Итог" } };
        };
        RowFormulas.SetTableName("tab1");
        RowFormulas.SetFormulas(Formulas);
        RowFormulas.Hook(&Tab);
        SetClipboardService(&Clipboard);
        QStringList lines;
        for (int i = 0; i < PastedLines; ++i)
            lines << QStringLiteral("Кофе молотый № %1\t%2\t%3,25\tБразилия")
                         .arg(i)
                         .arg(i, 7, 10, QChar('0'))
                         .arg(i % 500);
        Clipboard.Held = lines.join("\r\n");

        sqlite3_open_v2(QFile::encodeName(Path).constData(), &Raw, SQLITE_OPEN_READWRITE, nullptr);
        // Waits up to five seconds for a lock held by the other connection instead of failing at
        // once.
        sqlite3_busy_timeout(Raw, 5000);
        // The journal mode is kept in the file, but synchronous belongs to a connection and has to
        // be set on this handle too.
        sqlite3_exec(Raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        // The catalogue lookups compare as ours do.
        sqlite3_create_collation_v2(Raw, SqlTextCollation, SQLITE_UTF16_ALIGNED, nullptr, CompareCollated, nullptr);
    }
    ~TStore()
    {
        // The service points at a member of this store, so it is withdrawn before that member is
        // destroyed.
        SetClipboardService(nullptr);
        sqlite3_close_v2(Raw);
    }
};

TStore &Store()
{
    static TStore store;
    return store;
}

void Exec(sqlite3 *db, const char *sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The caller owns the statement and must finalize it.
sqlite3_stmt *Prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return statement;
}

void BindText(sqlite3_stmt *statement, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because the byte array dies
    // when this function returns.
    sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void RecalcOurs(benchmark::State &state)
{
    TStore &store = Store();
    for (auto _ : state) {
        state.PauseTiming();
        // An outer level opened off the clock, so that one rollback undoes the whole
        // recalculation.
        store.Connection.BeginLevel();
        state.ResumeTiming();
        store.RowFormulas.RecalcAllRows();
        state.PauseTiming();
        store.Connection.RollbackLevel();
        // After the rollback the data set is queried again, so the next round starts from the
        // stored values and not the recalculated ones.
        store.Tab.Requery();
        state.ResumeTiming();
    }
}

// The rows as the grid holds them, read before the clock runs as the data set's are:
// the key, then the columns' texts after the mark.
struct TRawRow
{
    qint64 Key;
    QStringList Values;
};

std::vector<TRawRow> RawRows(sqlite3 *db)
{
    std::vector<TRawRow> rows;
    rows.reserve(Rows);
    // Takes the rows outside any folder, the same condition the store sets on its table.
    sqlite3_stmt *select = Prepare(db,
                                   "SELECT i1, FIELD1, FIELD2, FIELD3, FIELD4, FIELD5, FIELD6, FIELD7 FROM tab1 "
                                   "WHERE i2 IS NULL ORDER BY i1");
    while (sqlite3_step(select) == SQLITE_ROW) {
        TRawRow row { sqlite3_column_int64(select, 0), {} };
        // Column 0 is the key, so columns 1 to 7 become Values 0 to 6. A null column yields an
        // empty text, and 12.5 turns into "12,5" because the expressions are evaluated with a
        // decimal comma.
        for (int column = 1; column < 8; ++column)
            row.Values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(select, column)),
                                            sqlite3_column_bytes(select, column))
                              .replace(u'.', u',');
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(select);
    return rows;
}

void RecalcRaw(benchmark::State &state)
{
    TStore &store = Store();
    // Run for each formula on each row, which comes to 300,000 lookups a round.
    sqlite3_stmt *lookup = Prepare(store.Raw,
                                   "SELECT fieldname FROM MyPropField WHERE tabname = ?1 "
                                   "COLLATE LOCALE_NOCASE AND caption = ?2 COLLATE LOCALE_NOCASE "
                                   "ORDER BY rowid");
    sqlite3_stmt *update = Prepare(store.Raw, "UPDATE tab1 SET FIELD5=?1, FIELD6=?2, FIELD7=?3 WHERE i1=?4");
    for (auto _ : state) {
        state.PauseTiming();
        // Read again each round because the loop below overwrites the values in place; this is off
        // the clock.
        std::vector<TRawRow> rows = RawRows(store.Raw);
        // IMMEDIATE takes the write lock here, before the clock starts, and not at the first
        // update.
        Exec(store.Raw, "BEGIN IMMEDIATE");
        state.ResumeTiming();
        for (TRawRow &row : rows) {
            for (const TRawFormula &formula : RawFormulas) {
                // A copy, since the substitution rewrites the text and the formula is needed again
                // for the next row.
                QString expression = formula.Expression;
                for (int i = 0; i < RawCaptions.size(); ++i)
                    SubstituteField(expression, RawCaptions.at(i), row.Values.at(i));
                // Column counts the key as 0 and Values does not, hence the minus one. Storing the
                // result at once lets the next formula use it: a price of 10 gives "20" and "2,5",
                // and the third then works on (20+2,5)/2.
                row.Values[formula.Column - 1] = EvalExpression(expression, u',');
                BindText(lookup, 1, QStringLiteral("tab1"));
                BindText(lookup, 2, formula.Caption);
                sqlite3_step(lookup);
                benchmark::DoNotOptimize(sqlite3_column_text(lookup, 0));
                // Ends this lookup so that the statement can be bound for the next formula.
                sqlite3_reset(lookup);
            }
            for (int i = 0; i < 3; ++i)
                sqlite3_bind_double(update, i + 1, row.Values[4 + i].replace(u',', u'.').toDouble());
            sqlite3_bind_int64(update, 4, row.Key);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        state.PauseTiming();
        Exec(store.Raw, "ROLLBACK");
        state.ResumeTiming();
    }
    sqlite3_finalize(lookup);
    sqlite3_finalize(update);
}

void ColumnOurs(benchmark::State &state)
{
    TStore &store = Store();
    TTypeSizeCaption column = InitTypeSizeCaption(1, 255);
    column.Caption = QStringLiteral("Копия");
    for (auto _ : state) {
        // The name of the new column comes back from the call, and the copy and the drop below
        // both use it.
        const QString name = AddTableField(&store.Connection, "tab1", column, true);
        CopyValuesSql(&store.Connection, "tab1", "FIELD1", name);
        DropTableField(&store.Connection, "tab1", name, true);
        state.PauseTiming();
        // Several levels may be open by now, so the loop unwinds until none is left.
        while (store.Connection.Level() > 0)
            store.Connection.RollbackLevel();
        state.ResumeTiming();
    }
}

void ColumnRaw(benchmark::State &state)
{
    TStore &store = Store();
    for (auto _ : state) {
        // Reading the column list is part of the timed work.
        sqlite3_stmt *columns = Prepare(store.Raw, "SELECT name FROM pragma_table_info('tab1')");
        while (sqlite3_step(columns) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(columns, 0));
        sqlite3_finalize(columns);
        Exec(store.Raw, "BEGIN IMMEDIATE");
        Exec(store.Raw, "ALTER TABLE tab1 ADD COLUMN FIELD8 VARCHAR(255)");
        Exec(store.Raw, "INSERT INTO MyPropField (tabname, fieldname, caption) VALUES ('tab1', 'FIELD8', 'Копия')");
        // The copy and the drop each get a savepoint inside the transaction. The first is
        // released, while the second is still open when the final ROLLBACK ends everything
        // together.
        Exec(store.Raw, "SAVEPOINT level2");
        Exec(store.Raw, "UPDATE tab1 SET FIELD8=FIELD1");
        Exec(store.Raw, "RELEASE level2");
        Exec(store.Raw, "SAVEPOINT level3");
        // Dropping a column makes SQLite rewrite the rows, whereas adding one only changes the
        // schema.
        Exec(store.Raw, "ALTER TABLE tab1 DROP COLUMN FIELD8");
        Exec(store.Raw, "DELETE FROM MyPropField WHERE tabname='tab1' AND fieldname='FIELD8'");
        state.PauseTiming();
        Exec(store.Raw, "ROLLBACK");
        state.ResumeTiming();
    }
}

void PasteOurs(benchmark::State &state)
{
    TStore &store = Store();
    // In the order of the cells in each clipboard line.
    const QStringList columns = { "FIELD1", "FIELD2", "FIELD3", "FIELD4" };
    for (auto _ : state) {
        PasteBlockSql(&store.Connection, RowsOfDataSet(store.Tab), FolderKeyNoFolder, 1, columns);
        state.PauseTiming();
        // Undoes the paste off the clock, so that each round writes over the original rows.
        store.Connection.RollbackLevel();
        state.ResumeTiming();
    }
}

void PasteRaw(benchmark::State &state)
{
    TStore &store = Store();
    // Split into lines once, before the clock; splitting a line into cells is timed.
    const QStringList lines = store.Clipboard.Held.split("\r\n");
    sqlite3_stmt *update =
        Prepare(store.Raw, "UPDATE tab1 SET FIELD1=?1, FIELD2=?2, FIELD3=?3, FIELD4=?4, i2=?5 WHERE i1=?6");
    for (auto _ : state) {
        Exec(store.Raw, "BEGIN IMMEDIATE");
        std::vector<qint64> keys;
        sqlite3_stmt *select = Prepare(store.Raw, "SELECT i1 FROM tab1 WHERE (i2 is null) ORDER BY i1");
        while (sqlite3_step(select) == SQLITE_ROW)
            keys.push_back(sqlite3_column_int64(select, 0));
        sqlite3_finalize(select);
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList cells = lines.at(i).split(u'\t');
            for (int j = 0; j < 4; ++j) {
                // The third cell is the price and is bound as a number, "7,25" as 7.25; the other
                // three stay text.
                if (j == 2)
                    sqlite3_bind_double(update, j + 1, QString(cells.at(j)).replace(u',', u'.').toDouble());
                else
                    BindText(update, j + 1, cells.at(j));
            }
            // A null i2 keeps the row among those that the key query selects.
            sqlite3_bind_null(update, 5);
            sqlite3_bind_int64(update, 6, keys.at(i));
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        state.PauseTiming();
        Exec(store.Raw, "ROLLBACK");
        state.ResumeTiming();
    }
    sqlite3_finalize(update);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // Kept in a named string because the call below is handed a pointer into it.
    const std::string title = QStringLiteral("Goods operations over %1 rows").arg(Rows).toStdString();
    return RunOursAgainstRaw(argc, argv,
                             {
                                 { "recalc", RecalcOurs, RecalcRaw },
                                 { "column", ColumnOurs, ColumnRaw },
                                 { "paste", PasteOurs, PasteRaw },
                             },
                             title.c_str(), 3.0, [] { Store(); });
}
