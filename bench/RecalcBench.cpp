// "Пересчитать" of the formula list over 100,000 rows of a real goods grid, offscreen:
// the walk through the grid record with the progress window, against the grid's own
// recalculation of the same rows in the same run. The record's calls and the window
// should cost at most twice as much; both figures and the ratio are printed last.
#include "bench/OursAgainstRaw.h"
#include "goods/OvDBGrid.h"
#include "goods/RowFormulas.h"
#include "goods/TTabs.h"
#include "platform/SqlConnection.h"
#include "plugins/calcform/CrFrmlDB.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

constexpr int Rows = 100000;

const QString Formulas = QStringLiteral("<Сумма> := <Цена> * 2;\r\n<Наценка> := <Цена> * 0,25;\r\n"
                                        "<Итог> := (<Сумма> + <Наценка>) / 2;\r\n");

struct TStore
{
    QTemporaryDir Folder;
    TSqlConnection Connection;
    TMyTab Tab;
    TOvDBGrid Grid;

    TStore()
    {
        const QString path = Folder.filePath("ov.mdb");
        QFile::copy(QStringLiteral(ORNAVIK_DATA_DIR "/db/ov.mdb"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        Connection.Open(path);
        Connection.ExecScript("BEGIN;"
                              "ALTER TABLE tab1 ADD COLUMN FIELD5 CURRENCY;"
                              "ALTER TABLE tab1 ADD COLUMN FIELD6 CURRENCY;"
                              "ALTER TABLE tab1 ADD COLUMN FIELD7 CURRENCY;"
                              "INSERT INTO MyPropField (tabname, fieldname, caption) VALUES "
                              "('tab1', 'FIELD5', 'Сумма'), ('tab1', 'FIELD6', 'Наценка'), ('tab1', 'FIELD7', 'Итог');");
        TSqlStatement insert = Connection.Prepare("INSERT INTO tab1 (FIELD1, FIELD2, FIELD3, FIELD4) "
                                                  "VALUES (?1, ?2, ?3, ?4)");
        for (int i = 0; i < Rows; ++i) {
            insert.BindAll({ QStringLiteral("Чай чёрный байховый № %1").arg(i),
                             QStringLiteral("%1").arg(i, 7, 10, QChar('0')), (i % 1000) + 0.5,
                             QStringLiteral("Россия") });
            insert.Exec();
        }
        Connection.ExecScript("COMMIT");

        Tab.SetConnection(&Connection);
        Tab.SetTableName("tab1");
        Tab.SetFolderWhere("where (i2 is null)");
        Tab.Open();
        Grid.resize(1000, 700);
        Grid.SetDataSet(&Tab);
        QList<TGridColumn> columns;
        for (const char *field : { "name", "FIELD1", "FIELD2", "FIELD3", "FIELD4", "FIELD5", "FIELD6", "FIELD7" }) {
            TGridColumn column;
            column.FieldName = field;
            column.Width = 90;
            columns.append(column);
        }
        Grid.SetColumns(columns);
        Grid.SetTableName("tab1");
        Grid.show();
    }
};

// Made once the command line is read, gone before the application.
std::unique_ptr<TStore> &StoreHolder()
{
    static std::unique_ptr<TStore> store;
    return store;
}

TStore &Store()
{
    return *StoreHolder();
}

// The host's procedure: the grid takes the formulas text it is given.
void ApplyFormulas(int32_t, const char *formulas)
{
    Store().Grid.SetMyFormuli(QString::fromUtf8(formulas));
}

// The last formula column of the last row, to show that both walks computed the rows.
void CountTotals(benchmark::State &state, TStore &store)
{
    store.Tab.Last();
    state.counters["last Итог"] = store.Tab.FieldValue("FIELD7").toDouble();
}

void RecalcOurs(benchmark::State &state)
{
    TStore &store = Store();
    TCrFrmlDB_ list(nullptr, store.Grid.GridRecord(), ApplyFormulas);
    list.mformuli->setPlainText(Formulas);
    list.show();
    for (auto _ : state) {
        state.PauseTiming();
        store.Grid.SetMyFormuli(QString());
        store.Connection.BeginLevel();
        state.ResumeTiming();
        list.RecalcBtn->click();
        state.PauseTiming();
        CountTotals(state, store);
        store.Connection.RollbackLevel();
        store.Tab.Requery();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(store.Tab.RecordCount());
}

void RecalcRaw(benchmark::State &state)
{
    TStore &store = Store();
    for (auto _ : state) {
        state.PauseTiming();
        store.Grid.SetMyFormuli(Formulas);
        store.Connection.BeginLevel();
        state.ResumeTiming();
        // The grid's own walk: the free recalculation with the grid kept from painting.
        store.Grid.RecalcAllRows();
        state.PauseTiming();
        CountTotals(state, store);
        store.Connection.RollbackLevel();
        store.Tab.Requery();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(store.Tab.RecordCount());
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    const int result = RunOursAgainstRaw(argc, argv, { { "recalc", RecalcOurs, RecalcRaw } },
                                         "Recalculation of 100,000 rows through the grid record and progress window",
                                         2.0, [] { StoreHolder() = std::make_unique<TStore>(); });
    StoreHolder().reset();
    return result;
}
