// The dialog that asks a name: the template manager's renames and new templates, and
// the settings dialog's field names.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TDlgRen_ : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgRen_(QWidget *owner = nullptr);

    QLabel *Ltext;
    QLineEdit *stroka;
    QPushButton *OKBtn; // default
    QPushButton *BtnClose; // cancel

protected:
    void showEvent(QShowEvent *event) override;
};

// Shows the dialog with name in the edit; a non-empty caption or label replaces the
// dialog's own. On OK name := the edit's text, and the answer is true when it differs
// from what name held or mustChange is false. Cancel: false, name unchanged.
bool AskNewName(bool mustChange, const QString &caption, const QString &label, QString &name, QWidget *owner = nullptr);
