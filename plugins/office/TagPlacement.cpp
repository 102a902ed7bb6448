/*
 * Works out how many labels a page holds and which offsets and margins suit a wanted number of
 * columns and rows. TTagPlacement derives its counts and gaps from Values at each call, so a
 * changed value shows in the next answer. TPlacementOptimization works on that same placement
 * through a reference, which must therefore outlive it, and holds a copy of the starting values
 * for undoing and for its margin sums. Its counts are clamped against maxima that move with the
 * margins, so the margins have to be set before the counts are trimmed.
 */
#include "plugins/office/TagPlacement.h"

#include "plugins/office/PCOMNNMSWord.h"

#include <algorithm>

namespace {

// The room across or down, as the print measures it.
double Room(double page, double before, double after)
{
    return page - before - after;
}

double Gap(double room, int count, double label)
{
    // Each label gets an equal share of the room, less its own size and one spare unit. Room 300
    // for 4 labels of 60 gives 75 - 60 - 1 = 14; the pitch of 74 then takes 296, staying under 300
    // as a strict count needs. A count of 0 is taken as 1 to avoid dividing by zero.
    const double gap = room / std::max(count, 1) - label;
    return gap >= 1 ? gap - 1 : 1;
}

} // namespace

void TTagPlacement::SetFromPoints(double pageWidth, double pageHeight, double usableWidth, double usableHeight,
                                  double leftMargin, double rightMargin, double topMargin, double bottomMargin,
                                  double labelLeft, double labelTop, double labelWidth, double labelHeight)
{
    // The values follow the order of the fields in TPlacementValues, not that of the parameters.
    // All are doubles, so a swapped pair would compile unnoticed. A page 600 points wide is stored
    // as 300.
    Values = TPlacementValues { labelLeft / kPointsPerUnit,    labelTop / kPointsPerUnit,
                                labelWidth / kPointsPerUnit,   labelHeight / kPointsPerUnit,
                                leftMargin / kPointsPerUnit,   rightMargin / kPointsPerUnit,
                                topMargin / kPointsPerUnit,    bottomMargin / kPointsPerUnit,
                                pageWidth / kPointsPerUnit,    pageHeight / kPointsPerUnit,
                                usableWidth / kPointsPerUnit,  usableHeight / kPointsPerUnit };
    Ready = true;
}

void TTagPlacement::SetMargins(double left, double right, double top, double bottom)
{
    Values.LeftMargin = left;
    Values.RightMargin = right;
    Values.TopMargin = top;
    Values.BottomMargin = bottom;
    // Replaces the usable size taken over by SetFromPoints: page width 300 with margins of 20 and
    // 20 gives 260. The label's values are not touched.
    Values.UsableWidth = Room(Values.PageWidth, left, right);
    Values.UsableHeight = Room(Values.PageHeight, top, bottom);
}

int TTagPlacement::FittingColumns() const
{
    // With a room of 260, an offset of 10 and a width of 60 the pitch is 70: three labels take
    // 210, and a fourth would need 280.
    return LabelsFitting(Room(Values.PageWidth, Values.LeftMargin, Values.RightMargin),
                         Values.LabelLeft + Values.LabelWidth);
}

int TTagPlacement::FittingRows() const
{
    return LabelsFitting(Room(Values.PageHeight, Values.TopMargin, Values.BottomMargin),
                         Values.LabelTop + Values.LabelHeight);
}

int TTagPlacement::MaxColumns() const
{
    // Leaving out the offset in the same example, four labels of 60 take 240 of the 260, so one
    // more column fits.
    return LabelsFitting(Room(Values.PageWidth, Values.LeftMargin, Values.RightMargin), Values.LabelWidth);
}

int TTagPlacement::MaxRows() const
{
    return LabelsFitting(Room(Values.PageHeight, Values.TopMargin, Values.BottomMargin), Values.LabelHeight);
}

double TTagPlacement::GapForColumns(int columns) const
{
    return Gap(Room(Values.PageWidth, Values.LeftMargin, Values.RightMargin), columns, Values.LabelWidth);
}

double TTagPlacement::GapForRows(int rows) const
{
    return Gap(Room(Values.PageHeight, Values.TopMargin, Values.BottomMargin), rows, Values.LabelHeight);
}

QString TTagPlacement::CountText() const
{
    const int columns = FittingColumns();
    const int rows = FittingRows();
    return QStringLiteral("%1 x %2 = %3").arg(columns).arg(rows).arg(columns * rows);
}

TPlacementOptimization::TPlacementOptimization(TTagPlacement &placement)
    : FPlacement(placement)
    , FKept(placement.Values)
{
    // std::clamp needs its lower bound not to exceed the upper one, which the floor of 1 in
    // ColumnsMaximum ensures. A label too large for the page starts as one column.
    FColumns = std::clamp(placement.FittingColumns(), 1, ColumnsMaximum());
    FRows = std::clamp(placement.FittingRows(), 1, RowsMaximum());
}

int TPlacementOptimization::ColumnsMaximum() const
{
    return std::max(FPlacement.MaxColumns(), 1);
}

int TPlacementOptimization::RowsMaximum() const
{
    return std::max(FPlacement.MaxRows(), 1);
}

void TPlacementOptimization::SetColumns(int columns)
{
    // The count is clamped before the gap is computed, so the gap always belongs to the count
    // kept. With NoChanges the offset stays as it is.
    FColumns = std::clamp(columns, 1, ColumnsMaximum());
    if (FGap == TGap::Minimum)
        FPlacement.Values.LabelLeft = 0;
    else if (FGap == TGap::Maximum)
        FPlacement.Values.LabelLeft = FPlacement.GapForColumns(FColumns);
}

void TPlacementOptimization::SetRows(int rows)
{
    FRows = std::clamp(rows, 1, RowsMaximum());
    if (FGap == TGap::Minimum)
        FPlacement.Values.LabelTop = 0;
    else if (FGap == TGap::Maximum)
        FPlacement.Values.LabelTop = FPlacement.GapForRows(FRows);
}

void TPlacementOptimization::SetGap(TGap gap)
{
    FGap = gap;
    TPlacementValues &values = FPlacement.Values;
    switch (gap) {
    case TGap::NoChanges:
        // Goes back to the offsets held at the start, not to those before the last choice.
        values.LabelLeft = FKept.LabelLeft;
        values.LabelTop = FKept.LabelTop;
        break;
    case TGap::Minimum:
        values.LabelLeft = values.LabelTop = 0;
        break;
    case TGap::Maximum:
        values.LabelLeft = FPlacement.GapForColumns(FColumns);
        values.LabelTop = FPlacement.GapForRows(FRows);
        break;
    }
}

void TPlacementOptimization::SetNoMargins(bool noMargins)
{
    FNoMargins = noMargins;
    if (noMargins) {
        FPlacement.SetMargins(0, 0, 0, 0);
    } else {
        // Half of the spare height less 2 units, at least 1. A page of 400 with 5 rows of 70
        // leaves 50, so each margin is 23 and the usable 354 exceeds the 350 needed. Reading from
        // FKept keeps repeated calls from building on each other.
        const double vertical = std::max((FKept.PageHeight - FRows * FKept.LabelHeight) / 2 - 2, 1.0);
        const double horizontal = std::max((FKept.PageWidth - FColumns * FKept.LabelWidth) / 2 - 2, 1.0);
        FPlacement.SetMargins(horizontal, horizontal, vertical, vertical);
    }
    // The counts stay within what now fits.
    FColumns = std::min(FColumns, ColumnsMaximum());
    // Runs after SetMargins because the maximum depends on the new margins. Counts are only
    // lowered here, never raised when room is gained.
    FRows = std::min(FRows, RowsMaximum());
}

void TPlacementOptimization::Restore()
{
    // Puts back the placement's values only; the counts and choices held in this object stay.
    FPlacement.Values = FKept;
}
