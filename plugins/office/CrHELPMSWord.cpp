/*
 * Only gives the help window its object name; everything else comes from the base class.
 */
#include "plugins/office/CrHELPMSWord.h"

TCrHELPMSWord_::TCrHELPMSWord_(QWidget *parent)
    : TCrHelpH_(parent)
{
    setObjectName("CrHELPMSWord_");
}
