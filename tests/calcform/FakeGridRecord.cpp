/*
 * Fills a table of function pointers so that code written for a grid record can walk a grid made
 * up by the test. The callbacks are lambdas without captures, which lets them become plain
 * pointers; they get their object back from the context argument. Those about columns leave no
 * trace, the others go through Log before they do their work, so OnCall can still change the state
 * that the callback then reads.
 */
#include "tests/calcform/FakeGridRecord.h"

namespace {

// The formulas procedure has no context argument, so it finds its grid here.
TFakeGridRecord *gLastGrid = nullptr;

} // namespace

TFakeGridRecord::TFakeGridRecord(const QStringList &fields, const QStringList &captions, int rows)
    : FFields(fields)
    , FCaptions(captions)
    , FRows(rows)
{
    gLastGrid = this;
    FRecord.Magic = kDBGridRecordMagic;
    FRecord.Size = sizeof(TDBGridRecord);
    FRecord.Context = this;
    FRecord.ColumnCount = [](void *context) -> int32_t {
        return int32_t(static_cast<TFakeGridRecord *>(context)->FFields.size());
    };
    FRecord.ColumnCaption = [](void *context, int32_t column) -> const char * {
        auto *grid = static_cast<TFakeGridRecord *>(context);
        // The returned bytes must outlive the call, so the object holds them; the next caption or
        // field name overwrites them. A column out of range reads as an empty text.
        grid->FText = grid->FCaptions.value(column).toUtf8();
        return grid->FText.constData();
    };
    FRecord.ColumnFieldName = [](void *context, int32_t column) -> const char * {
        auto *grid = static_cast<TFakeGridRecord *>(context);
        grid->FText = grid->FFields.value(column).toUtf8();
        return grid->FText.constData();
    };
    FRecord.SetVisible = [](void *context, int32_t visible) {
        static_cast<TFakeGridRecord *>(context)->Log(QStringLiteral("SetVisible %1").arg(visible));
    };
    FRecord.RecordCount = [](void *context) -> int32_t {
        auto *grid = static_cast<TFakeGridRecord *>(context);
        grid->Log("RecordCount");
        return grid->FRows;
    };
    FRecord.CurrentKey = [](void *context) -> int64_t {
        auto *grid = static_cast<TFakeGridRecord *>(context);
        grid->Log("CurrentKey");
        // With 3 rows, Current 2 gives the key 1003 and Current 3, past the last row, gives 0.
        return grid->Current < grid->FRows ? KeyOf(grid->Current) : 0;
    };
    FRecord.First = [](void *context) {
        auto *grid = static_cast<TFakeGridRecord *>(context);
        grid->Log("First");
        grid->Current = 0;
    };
    FRecord.Next = [](void *context) {
        auto *grid = static_cast<TFakeGridRecord *>(context);
        grid->Log("Next");
        if (grid->Current < grid->FRows)
            ++grid->Current;
    };
    FRecord.Eof = [](void *context) -> int32_t {
        auto *grid = static_cast<TFakeGridRecord *>(context);
        grid->Log("Eof");
        return grid->Current >= grid->FRows ? 1 : 0;
    };
    FRecord.EditPost = [](void *context) -> int32_t {
        auto *grid = static_cast<TFakeGridRecord *>(context);
        grid->Log("EditPost");
        return grid->Current == grid->FailingRow ? 0 : 1;
    };
    FRecord.LocateKey = [](void *context, int64_t key) -> int32_t {
        auto *grid = static_cast<TFakeGridRecord *>(context);
        grid->Log(QStringLiteral("LocateKey %1").arg(key));
        // Key 1003 gives row 2; a key of no row leaves Current where it was.
        const int row = int(key - KeyOf(0));
        if (row < 0 || row >= grid->FRows)
            return 0;
        grid->Current = row;
        return 1;
    };
}

TFakeGridRecord::~TFakeGridRecord()
{
    // An older grid that dies must not unregister a newer one.
    if (gLastGrid == this)
        gLastGrid = nullptr;
}

TProcFormuli TFakeGridRecord::Procedure()
{
    return [](int32_t dummy, const char *formulas) {
        if (gLastGrid)
            gLastGrid->Log(QStringLiteral("ProcFormuli %1 ").arg(dummy) + QString::fromUtf8(formulas));
    };
}

void TFakeGridRecord::Log(const QString &call)
{
    Calls.append(call);
    if (OnCall)
        OnCall(call);
}
