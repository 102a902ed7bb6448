// The formula list: the formulas of computed grid columns, edited as one text, kept in
// "formuli.txt", and put to work on every row of the grid at the user's request.
#pragma once

#include "foundation/ModuleExports.h"
#include "plugins/calcform/ProcsCalcform.h"

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

// What shows the progress of a recalculation.
class TRecalcGauge
{
public:
    virtual ~TRecalcGauge() = default;
    // Before the first row, with the number of rows.
    virtual void Open(int maximum) = 0;
    // The rows posted so far; 0 once the walk is over, just before Close.
    virtual void SetPosition(int position) = 0;
    virtual void Close() = 0;
};

// Recalculates every row the grid shows: hides the grid, remembers its current row,
// gives the host the formulas text (when it gave a procedure), edits and posts each
// row, then goes back to the remembered row and shows the grid again. False when a row
// could not be posted: the walk stops there, and the rest is done all the same.
// Without a grid nothing happens.
bool RecalcGridRows(const TDBGridRecord *grid, TProcFormuli applyFormulas, const QString &formulas,
                    TRecalcGauge &gauge);

class TCrFrmlDB_ : public QDialog
{
    Q_OBJECT

public:
    TCrFrmlDB_(QWidget *owner, const TDBGridRecord *grid, TProcFormuli applyFormulas);

    QPlainTextEdit *mformuli;
    QPushButton *AddBtn;
    QPushButton *RecalcBtn;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

private:
    void AddStatement();
    void RecalcAll();

    const TDBGridRecord *FGrid;
    TProcFormuli FApplyFormulas;
};

// Runs the formula list over the grid (none: an empty column list, and recalculation
// does nothing) and saves the list on OK.
TListOutcome EditFormulaList(const TDBGridRecord *grid, TProcFormuli applyFormulas);
