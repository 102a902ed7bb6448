// The list input: a modal memo for a list of entries, one a line, that the find dialog
// opens for its list of search values.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TMemInput : public QDialog
{
    Q_OBJECT

public:
    explicit TMemInput(QWidget *owner = nullptr);

    QPlainTextEdit *Memo;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
};

// Opens the list input with the caption at the point (left, top), moved left and up so
// that it ends inside the screen under the point, with the text in the memo. On OK the
// text becomes the memo's lines joined by line breaks and the result is true.
bool ShowListInput(QWidget *owner, const QString &caption, int left, int top, QString &text);
