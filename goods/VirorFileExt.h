// The choice of the kind of price-tag template to add: word processor or spreadsheet.
#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

class TVirorFileExt : public QDialog
{
    Q_OBJECT

public:
    explicit TVirorFileExt(QWidget *owner = nullptr);

    // "MSWord" or "MSExcel", by the chosen button.
    QString Kind() const;

    QRadioButton *RB_MSWord;
    QRadioButton *RB_MSExcel;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
};

// "MSWord" or "MSExcel" as chosen on OK; empty when cancelled.
QString AskTemplateKind(QWidget *owner);
