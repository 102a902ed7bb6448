// The line editor: a small modal dialog in which the user edits one line of text, such
// as another name for a template whose name is taken.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TdlgEditStr : public QDialog
{
    Q_OBJECT

public:
    explicit TdlgEditStr(QWidget *owner = nullptr);

    QLineEdit *E1;
    QLabel *L1;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

protected:
    void showEvent(QShowEvent *event) override;
};

// Shows the editor with the prompt as its caption and the text in the box; the text
// becomes what the box holds whichever way the dialog closed. 1 for OK, 2 for
// "Закрыть", Escape or the close box.
int EditString(QString &text, const QString &prompt);
