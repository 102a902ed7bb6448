// Copying the values of one column into another, over the whole goods table.
#pragma once

#include "goods/CrMovField.h"

class TCopField_ : public TFieldPairDialog
{
    Q_OBJECT

public:
    explicit TCopField_(TMyTab *table, QWidget *owner = nullptr);

protected:
    bool RunOperation(const QString &source, const QString &target) override;
};
