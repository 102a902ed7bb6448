// The new size of a text column, 1 to 255 characters.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

class TSizeDLG_ : public QDialog
{
    Q_OBJECT

public:
    explicit TSizeDLG_(QWidget *owner = nullptr);

    QLabel *LabelSize;
    QSpinBox *SpinValue;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
};

// Opens the dialog for the column's caption with its size; on OK the size becomes the
// dialog's (1 to 255) and the result is true.
bool ShowSizeDialog(QWidget *owner, const QString &caption, int &size);
