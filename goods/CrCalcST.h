// The calculator the grid opens on a money cell: a thin window over the calculator's
// engine, which it feeds with its buttons and keys.
#pragma once

#include "foundation/Currency.h"
#include "goods/RegistrsCalcST.h"

#include <QDialog>
#include <QHash>
#include <QRect>

#include <optional>

class QLabel;
class QPushButton;

class TCalcST_ : public QDialog
{
    Q_OBJECT

public:
    explicit TCalcST_(QWidget *owner = nullptr);

    // Shows the value as the result of typing it and "=".
    void Start(TCurrency value);
    // What OK took: empty when the engine had no number to give.
    std::optional<TCurrency> TakenValue() const { return FValue; }

    TRegistrsCalcST &Engine() { return FEngine; }
    // A button by its caption ("7", "MS", "OK" ...); nullptr for none.
    QPushButton *Button(const QString &caption) const { return FButtons.value(caption); }

    QLabel *Label1; // the result
    QLabel *Label2; // the calculation, one entry a line
    QLabel *LM; // the memory mark

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *AddButton(const QString &caption);
    void Send(QChar key);
    void TakeValue();
    void Refresh();

    TRegistrsCalcST FEngine;
    std::optional<TCurrency> FValue;
    QHash<QString, QPushButton *> FButtons;
};

// Opens the calculator with the value, at the mouse cursor or 10 pixels right of and
// below the cell's top-left corner (screen coordinates), inside the work area of the
// screen there. On OK with a number the value becomes it and the result is true; when
// the calculation left no number the value stays as it was and the result is false.
bool ShowCalculator(QWidget *owner, TCurrency &value, QRect cell, bool atCursor);
