// How many price tags of a label fit a page, and the gaps and margins the placement
// optimisation chooses for a number of columns and rows. The layout is the print's:
// the label's own offsets from the margins are the gaps, so the pitch across is left +
// width and down top + height, and the counts are the print's strict ones.
#pragma once

#include <QString>

// The page and the label in preview units (1 unit = 2 points).
struct TPlacementValues
{
    double LabelLeft = 0;
    double LabelTop = 0;
    double LabelWidth = 0;
    double LabelHeight = 0;
    double LeftMargin = 0;
    double RightMargin = 0;
    double TopMargin = 0;
    double BottomMargin = 0;
    double PageWidth = 0;
    double PageHeight = 0;
    double UsableWidth = 0;
    double UsableHeight = 0;

    bool operator==(const TPlacementValues &) const = default;
};

class TTagPlacement
{
public:
    static constexpr double kPointsPerUnit = 2;

    TPlacementValues Values;
    // Nothing is painted before the first refresh.
    bool Ready = false;

    // Takes the page (as the word processor's page metrics give it) and the label, all
    // in points; ready from then on.
    void SetFromPoints(double pageWidth, double pageHeight, double usableWidth, double usableHeight,
                       double leftMargin, double rightMargin, double topMargin, double bottomMargin, double labelLeft,
                       double labelTop, double labelWidth, double labelHeight);
    // New margins: the usable extent follows them.
    void SetMargins(double left, double right, double top, double bottom);

    // The labels that fit across and down with their gaps.
    int FittingColumns() const;
    int FittingRows() const;
    // The same without gaps.
    int MaxColumns() const;
    int MaxRows() const;
    // The gap that fits n labels across (down) with room to spare, at least 1.
    double GapForColumns(int columns) const;
    double GapForRows(int rows) const;

    // "C x R = P": the labels that fit across, down and on the page.
    QString CountText() const;
};

// The optimisation dialog's work on a placement: a copy of every value is kept when it
// starts, so that closing without OK puts the placement back as it was.
class TPlacementOptimization
{
public:
    enum class TGap { NoChanges, Minimum, Maximum };

    explicit TPlacementOptimization(TTagPlacement &placement);

    int Columns() const { return FColumns; }
    int Rows() const { return FRows; }
    // The spin boxes' maxima: the labels that fit without gaps, at least 1.
    int ColumnsMaximum() const;
    int RowsMaximum() const;
    TGap Gap() const { return FGap; }
    bool NoMargins() const { return FNoMargins; }

    // A new count changes the gap the chosen choice gives; clamped to 1 .. maximum.
    void SetColumns(int columns);
    void SetRows(int rows);
    // A click on one of the gap choices.
    void SetGap(TGap gap);
    // "Убрать поля": margins of 0, or the page's spare room shared out round the labels.
    void SetNoMargins(bool noMargins);
    // Every value back as it was when the dialog started.
    void Restore();

    const TPlacementValues &Kept() const { return FKept; }

private:
    TTagPlacement &FPlacement;
    TPlacementValues FKept;
    int FColumns = 1;
    int FRows = 1;
    TGap FGap = TGap::NoChanges;
    bool FNoMargins = false;
};
