// "Пересчитать" of the formula list over 100,000 rows of a real goods grid, offscreen:
// the walk through the grid record with the progress window, against the grid's own
// recalculation of the same rows in the same run. The record's calls and the window
// should cost at most twice as much; both figures and the ratio are printed last.
#include "bench/OursAgainstRaw.h"
#include "bench/SeededGoods.h"
#include "goods/OvDBGrid.h"
#include "goods/RowFormulas.h"
#include "goods/TTabs.h"
#include "platform/SqlConnection.h"
#include "plugins/calcform/CrFrmlDB.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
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
        SeedGoodsDatabase(Folder, Connection, Rows, kFormulaColumnsScript);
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

// Times the walk over every row, each time from the seeded rows with the grid's formulas
// as prepare leaves them; the posts go into a level that is rolled back afterwards.
void TimeWalks(benchmark::State &state, const QString &gridFormulas, const std::function<void()> &walk)
{
    TStore &store = Store();
    for (auto _ : state) {
        state.PauseTiming();
        store.Grid.SetMyFormuli(gridFormulas);
        store.Connection.BeginLevel();
        state.ResumeTiming();
        walk();
        state.PauseTiming();
        // The last formula column of the last row, to show that the walk computed it.
        store.Tab.Last();
        state.counters["last Итог"] = store.Tab.FieldValue("FIELD7").toDouble();
        store.Connection.RollbackLevel();
        store.Tab.Requery();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(store.Tab.RecordCount());
}

void RecalcOurs(benchmark::State &state)
{
    // The formulas reach the grid through the host's procedure, as the list gives them.
    TCrFrmlDB_ list(nullptr, Store().Grid.GridRecord(), ApplyFormulas);
    list.mformuli->setPlainText(Formulas);
    list.show();
    TimeWalks(state, QString(), [&] { list.RecalcBtn->click(); });
}

void RecalcRaw(benchmark::State &state)
{
    // The grid's own walk: the free recalculation with the grid kept from painting.
    TimeWalks(state, Formulas, [] { Store().Grid.RecalcAllRows(); });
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
