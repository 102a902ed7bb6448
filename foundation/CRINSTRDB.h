// The short instruction: the order of work for printing price tags and a few tips on
// the table, each line a word-wrapped text panel.
#pragma once

#include <QDialog>
#include <QList>

class QPushButton;
class QToolButton;
class TCaptionPanel;
class TMyStaticText;

// Maximized, white; "OK" closes it and "Подробней..." opens the template explanation.
class TCRINSTRDB_ : public QDialog
{
    Q_OBJECT

public:
    explicit TCRINSTRDB_(QWidget *parent = nullptr);

    TCaptionPanel *PanelZG1;
    TCaptionPanel *PanelZG2;
    QList<TMyStaticText *> StepLines; // the four steps
    QList<TMyStaticText *> TipLines; // the five tips
    QList<QToolButton *> PictureButtons; // what the real buttons look like
    QPushButton *BitBtnPodrobney;
    QPushButton *BtnOk;

    // Shows the template explanation modally.
    void ShowMoreDetails();
};
