// Row formulas over the goods data set: each posted row first gets its computed
// columns. The grid lends the columns the formulas see (its columns in grid order, with
// their titles as captions) and hooks the data set once; every post then computes the
// row before the handler that was there (the folder stamp), and the mark column is kept
// to empty, "+" or a count.
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class TMyTab;
class TSqlDataSet;

// A grid column as the formulas see it: the field it shows and its title.
struct TFormulaGridColumn
{
    QString FieldName;
    QString Caption;
};

// Computes the formula columns of the data set's current row, which must be in edit or
// insert state: the captions of the grid's columns (the first, the mark, left out) are
// replaced by the row's values, and each result goes into the column of its target
// caption. An error ends the statements of this row; the mark is normalised all the same.
void ApplyRowFormulas(TMyTab &dataSet, const QList<TFormulaGridColumn> &gridColumns, const QString &formulas);

// Told the rows done and the rows in all before the first row, after each, and (0, 0)
// at the end.
using TRecalcProgress = std::function<void(int position, int maximum)>;

// Edits and posts every row of the data set once, so that its formulas run, and goes
// back to the record number it was on. The first row that fails to post ends the walk.
// The posts join the innermost open level.
void RecalcAllRows(TSqlDataSet &dataSet, const TRecalcProgress &progress = {});

// What the grid keeps for its formulas: the formulas text, the table name (no formula
// runs while it is empty) and the hook on its data set.
class TRowFormulas
{
public:
    TRowFormulas() = default;
    // A post after this computes nothing and runs the handler that was there.
    ~TRowFormulas();
    TRowFormulas(const TRowFormulas &) = delete;
    TRowFormulas &operator=(const TRowFormulas &) = delete;

    // The grid's columns, asked for every computed row.
    std::function<QList<TFormulaGridColumn>()> GridColumns;

    QString TableName() const { return FTableName; }
    void SetTableName(const QString &name) { FTableName = name; }
    QString Formulas() const { return FFormulas; }
    void SetFormulas(const QString &formulas) { FFormulas = formulas; }

    // Hooks the data set's post once; later calls do nothing.
    void Hook(TMyTab *dataSet);
    bool Hooked() const { return FDataSet != nullptr; }
    TMyTab *DataSet() const { return FDataSet; }

    void ApplyRowFormulas(const QString &formulas);
    // With that text while the table name is set.
    void CalcRowWith(const QString &formulas);
    void CalcRow();
    void RecalcAllRows(const TRecalcProgress &progress = {});
    // RecalcAllRows without progress while the table name is set.
    void RecalcFormulas();

private:
    TMyTab *FDataSet = nullptr;
    std::shared_ptr<TRowFormulas *> FSelf;
    QString FTableName;
    QString FFormulas;
};
