// The formulas and formats commands of the main window. Both dialogs belong to the
// formats plug-in, reached through the main library: the program hands it the goods
// grid and, for the formulas, the procedure through which the plug-in puts a formulas
// text in force before it recalculates the rows.
#pragma once

#include "foundation/OvComComp.h"

#include <QPointer>

#include <cstdint>

class TOvDBGrid;

// The main program's formulas procedure: the grid of the last formulas command gets a
// copy of the text.
void ApplyFormulasText(int32_t dummy, const char *formulas);
// That grid; none before the first formulas command.
TOvDBGrid *FormulasGrid();

class TOvFormatiFormuli : public TOvCComponent
{
    Q_OBJECT
    Q_PROPERTY(QAction *ActFormuli READ ActFormuli WRITE SetActFormuli)
    Q_PROPERTY(QAction *ActFormati READ ActFormati WRITE SetActFormati)

public:
    explicit TOvFormatiFormuli(QWidget *ownerForm);
    ~TOvFormatiFormuli() override;

    TOvDBGrid *OvDBGrid() const;
    void SetOvDBGrid(TOvDBGrid *grid);
    QAction *ActFormuli() const { return FFormuli.Action; }
    void SetActFormuli(QAction *action);
    QAction *ActFormati() const { return FFormati.Action; }
    void SetActFormati(QAction *action);

    // Refused while the formulas password is set; afterwards the grid takes the saved
    // formulas again, whatever the dialog did.
    void EditFormulasCommand();
    // Refused while the formats password is set.
    void EditFormatsCommand();
    // The library's formulas text; empty when it has none.
    QString GetFormulas();

private:
    QPointer<TOvDBGrid> FOvDBGrid;
    TComboControl FFormuli;
    TComboControl FFormati;
};
