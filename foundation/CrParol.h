// The two password dialogs of the protected areas, and the service through which the
// password operations show them.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Ввод нового пароля": the new password twice.
class TCrParol1_ : public QDialog
{
    Q_OBJECT

public:
    explicit TCrParol1_(QWidget *parent = nullptr);

    QLineEdit *ENewPassword;
    QLineEdit *ERepPassword;
    QPushButton *BtnOk; // default
    QPushButton *BtnClose; // cancel

protected:
    void showEvent(QShowEvent *event) override;
};

// "Введите пароль": the current password.
class TCrParol0_ : public QDialog
{
    Q_OBJECT

public:
    explicit TCrParol0_(QWidget *parent = nullptr);

    QLineEdit *ERepPassword;
    QPushButton *BtnOk; // default
    QPushButton *BtnClose; // cancel

protected:
    void showEvent(QShowEvent *event) override;
};

// Makes the password operations (Set..., Clear...) ask through these dialogs, each
// created for one question, modal and centred on the screen. The program calls it once
// at start-up; until then every question counts as cancelled.
void UsePasswordDialogs();
