// The terms-of-use dialog shown before anything is installed.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class Tshowlic_ : public QDialog
{
    Q_OBJECT

public:
    // Loads "readme_kivo.txt" of the set-up's folder (Windows-1251) when shown.
    explicit Tshowlic_(const QString &sourceFolder, QWidget *parent = nullptr);

    QPlainTextEdit *texls = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *OKBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Choose(bool accept);

    QString FSource;
    int FResult = QDialog::Rejected;
};

// Shows the terms; true only when the user accepted them and pressed the button.
bool AcceptTerms(QWidget *owner, const QString &sourceFolder);
