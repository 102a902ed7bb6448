// The colour dialog, through one replaceable service so that tests can answer it.
#pragma once

#include <QColor>

class QWidget;

class TColorDialog
{
public:
    virtual ~TColorDialog() = default;
    // The chosen colour, starting from the given one; invalid when cancelled.
    virtual QColor ChooseColor(QWidget *owner, const QColor &initial) = 0;
};

// Replaces the dialog (nullptr restores Qt's); returns the one before.
TColorDialog *SetColorDialog(TColorDialog *dialog);

// The colour dialog with its custom colours open; an invalid colour when cancelled.
QColor ChooseColor(QWidget *owner, const QColor &initial = Qt::white);
