// A colour dialog for tests: records each opening and answers with set colours.
#pragma once

#include "platform/ColorDialog.h"

#include <QList>

class TScriptedColorDialog : public TColorDialog
{
public:
    // Installs itself for its lifetime.
    TScriptedColorDialog() { FPrevious = SetColorDialog(this); }
    ~TScriptedColorDialog() override { SetColorDialog(FPrevious); }

    // The answers, taken in order; an invalid colour (or none left) means cancelled.
    QList<QColor> Answers;
    int Opened = 0;

    QColor ChooseColor(QWidget *, const QColor &) override
    {
        ++Opened;
        return Answers.isEmpty() ? QColor() : Answers.takeFirst();
    }

private:
    TColorDialog *FPrevious = nullptr;
};
