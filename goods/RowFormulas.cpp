/*
 * Computes a row's formula columns just before the row is posted. Hook puts CalcRow in front of
 * the data set's BeforePost handler, and CalcRow runs the formulas through an adapter that reads
 * and writes fields by column caption. RecalcAllRows calculates nothing itself: it edits and posts
 * row after row, so the data set must be hooked first for the formulas to run.
 */
#include "goods/RowFormulas.h"

#include "goods/LibFormuli.h"
#include "goods/TTabs.h"

#include <stdexcept>

namespace {

class TDataSetFormulaRow : public TFormulaRow
{
public:
    // Both arguments are kept by reference and must outlive the row object.
    TDataSetFormulaRow(TMyTab &dataSet, const QList<TFormulaGridColumn> &gridColumns)
        : FDataSet(dataSet)
        , FGridColumns(gridColumns)
    {
    }

    QList<TFormulaColumn> Columns() override
    {
        QList<TFormulaColumn> columns;
        columns.reserve(FGridColumns.size());
        // Starts at 1: the first grid column is not offered to the formulas.
        for (qsizetype i = 1; i < FGridColumns.size(); ++i) {
            const int field = FDataSet.FieldIndex(FGridColumns.at(i).FieldName);
            if (field < 0)
                throw std::runtime_error("a grid column without a field");
            columns.append({ FGridColumns.at(i).Caption, FDataSet.AsString(field) });
        }
        return columns;
    }

    void SetValue(const QString &caption, const QString &value) override
    {
        // The target is looked up in the data set's captions, not in FGridColumns.
        const int field = FDataSet.FieldIndex(FDataSet.FieldOfCaption(caption));
        if (field < 0)
            throw std::runtime_error("no column has the target caption");
        // An empty result is written as an invalid QVariant, not as an empty string.
        if (!FDataSet.SetValue(field, value.isEmpty() ? QVariant() : QVariant(value)))
            throw std::runtime_error("the target column refuses the result");
    }

private:
    TMyTab &FDataSet;
    const QList<TFormulaGridColumn> &FGridColumns;
};

} // namespace

void ApplyRowFormulas(TMyTab &dataSet, const QList<TFormulaGridColumn> &gridColumns, const QString &formulas)
{
    TDataSetFormulaRow row(dataSet, gridColumns);
    ApplyFormulasToRow(formulas, row);
    // Comes after the formulas, so a mark they have just written is normalized too.
    const int mark = dataSet.FieldIndex(QStringLiteral("NAME"));
    if (mark < 0)
        return;
    const QString text = dataSet.AsString(mark);
    const QString normalized = NormalizedMark(text);
    if (normalized != text)
        dataSet.SetValue(mark, normalized);
}

void RecalcAllRows(TSqlDataSet &dataSet, const TRecalcProgress &progress)
{
    if (!dataSet.IsOpen())
        return;
    const int recNo = dataSet.RecNo();
    const int count = dataSet.RecordCount();
    if (progress)
        progress(0, count);
    int done = 0;
    if (!dataSet.IsEmpty()) {
        dataSet.First();
        while (!dataSet.Eof()) {
            // Posting fires BeforePost even though nothing was changed here. The first refusal
            // cancels that row and ends the walk; rows already posted stay so.
            if (!dataSet.Edit() || !dataSet.Post()) {
                dataSet.Cancel();
                break;
            }
            if (progress)
                progress(++done, count);
            dataSet.Next();
        }
    }
    // Reported after an early stop as well, so the listener gets its closing call.
    if (progress)
        progress(0, 0);
    if (!dataSet.SetRecNo(recNo))
        dataSet.First();
}

TRowFormulas::~TRowFormulas() = default;

void TRowFormulas::Hook(TMyTab *dataSet)
{
    // Only the first data set is taken; a later call changes nothing, so the handler is not
    // chained twice.
    if (FDataSet || !dataSet)
        return;
    FDataSet = dataSet;
    FSelf = std::make_shared<TRowFormulas *>(this);
    // The handler can outlive this object. It holds only a weak pointer, so once FSelf is gone it
    // skips the formulas and still calls the previous handler.
    std::weak_ptr<TRowFormulas *> self = FSelf;
    auto previous = dataSet->BeforePost;
    dataSet->BeforePost = [self, previous](TSqlDataSet &posting) {
        if (const std::shared_ptr<TRowFormulas *> formulas = self.lock())
            (*formulas)->CalcRow();
        // Runs second, so the earlier handler sees the calculated values.
        if (previous)
            previous(posting);
    };
}

void TRowFormulas::ApplyRowFormulas(const QString &formulas)
{
    if (FDataSet)
        ::ApplyRowFormulas(*FDataSet, GridColumns ? GridColumns() : QList<TFormulaGridColumn>(), formulas);
}

void TRowFormulas::CalcRowWith(const QString &formulas)
{
    // Without a table name even the mark is left as it is.
    if (!FTableName.isEmpty())
        ApplyRowFormulas(formulas);
}

void TRowFormulas::CalcRow()
{
    CalcRowWith(FFormulas);
}

void TRowFormulas::RecalcAllRows(const TRecalcProgress &progress)
{
    if (FDataSet)
        ::RecalcAllRows(*FDataSet, progress);
}

void TRowFormulas::RecalcFormulas()
{
    // Without a table name CalcRow would do nothing, so the walk and its posts are spared.
    if (!FTableName.isEmpty())
        RecalcAllRows();
}
