// The format list: the number formats of the price-tag fields, edited as one text
// and kept in "formati.txt".
#pragma once

#include "plugins/calcform/ProcsCalcform.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class QPlainTextEdit;
class QPushButton;

class TCrForm0DB_ : public QDialog
{
    Q_OBJECT

public:
    // The format editor offers the columns.
    TCrForm0DB_(QWidget *owner, const QStringList &columns);

    QPlainTextEdit *mformati;
    QPushButton *AddBtn;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

private:
    void AddStatement();

    QStringList FColumns;
};

// Runs the format list over the grid's columns, or over the field names when given
// (then without a grid), and saves the list on OK.
TListOutcome EditFormatList(const TDBGridRecord *grid, const std::optional<QStringList> &fields);
