// The new caption of a column.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TEdtDLG_ : public QDialog
{
    Q_OBJECT

public:
    explicit TEdtDLG_(QWidget *owner = nullptr);

    QLabel *LabelOld;
    QLineEdit *OldFieldName;
    QLabel *LabelNew;
    QLineEdit *NewFieldName;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

public slots:
    // Refuses a caption that holds a character which would break formulas, templates or
    // text tables.
    void accept() override;
};

// Opens the dialog with the caption in both boxes; on OK the caption becomes the new
// one and the result is true.
bool ShowRenameDialog(QWidget *owner, QString &caption);
