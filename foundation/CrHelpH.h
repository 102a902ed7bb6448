// The explanation of how a price-tag template is made, opened from the short instruction.
#pragma once

#include <QDialog>

class QPushButton;
class TMyStaticText;

// On top of other windows, without title-bar buttons; "Закрыть" closes it.
class TCrHelpH_ : public QDialog
{
    Q_OBJECT

public:
    explicit TCrHelpH_(QWidget *parent = nullptr);

    TMyStaticText *Text;
    QPushButton *BtnClose;
};
