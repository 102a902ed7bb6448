// The number of price tags to print for one row of goods.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

class TCrMetka_ : public QDialog
{
    Q_OBJECT

public:
    explicit TCrMetka_(QWidget *owner = nullptr);

    QLabel *LabelKol;
    QSpinBox *SpinEdit1;
    QPushButton *OKBtn;
    QPushButton *BtnClose;
};

// The number of tags, 2 to 100 (starting at 2); false when cancelled.
bool ShowTagCountDialog(QWidget *owner, int &count);
