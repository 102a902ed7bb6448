// How a word-processor price-tag template is made: the help of the template editor.
#pragma once

#include "foundation/CrHelpH.h"

// The program's explanation of templates, white and on top, with "Закрыть".
class TCrHELPMSWord_ : public TCrHelpH_
{
    Q_OBJECT

public:
    explicit TCrHELPMSWord_(QWidget *parent = nullptr);
};
