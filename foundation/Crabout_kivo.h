// The About box: the program's purpose, its home page and the version texts.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Borderless and centred over a picture that fills it.
class TAbout_kivo : public QDialog
{
    Q_OBJECT

public:
    explicit TAbout_kivo(QWidget *parent = nullptr);

    QLabel *LabelNameProg;
    QLabel *LabelHome; // opens the home page when clicked
    QLabel *LabelVer;
    QPlainTextEdit *MemoVer;
    QPushButton *BtnOk;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
