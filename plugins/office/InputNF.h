// The dialog that asks for the file name of a new word-processor template, offering a
// proposed one.
#pragma once

#include "plugins/office/EditStr.h"

class TInputNF_ : public TdlgEditStr
{
    Q_OBJECT

public:
    explicit TInputNF_(QWidget *owner = nullptr);
};

// The name typed after OK; the proposal after "По умолчанию", Escape or the close box,
// and when the box was emptied.
QString InputTemplateFileName(const QString &proposal, QWidget *owner);
