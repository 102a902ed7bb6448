// The placement optimisation: the number of columns and rows of price tags wanted on a
// page, the gaps between them and the margins, tried out on the placement preview.
#pragma once

#include "plugins/office/TagPlacement.h"

#include <QDialog>


class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TCrVidMSWord_;

class TCrVidTMSWord_ : public QDialog
{
    Q_OBJECT

public:
    // Works on the preview's placement, which it repaints after each change.
    explicit TCrVidTMSWord_(TCrVidMSWord_ &preview, QWidget *owner = nullptr);

    TPlacementOptimization &Optimization() { return FOptimization; }

    QCheckBox *ChPola;
    QLabel *LColumns;
    QLabel *LRows;
    QSpinBox *SCountColumns;
    QSpinBox *SCountRows;
    QToolButton *SpeedButton1;
    QToolButton *SpeedButton2;
    QGroupBox *GBInterval;
    QRadioButton *RDefault;
    QRadioButton *RMini;
    QRadioButton *RMax;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

public slots:
    // "Закрыть", Escape: every value back, then closed without a change.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowCounts();
    void Changed();

    TCrVidMSWord_ &FPreview;
    TPlacementOptimization FOptimization;
};
