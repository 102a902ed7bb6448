// The connection dialog of the database import, in place of the platform's data link
// dialog: it shows the table file and lets the user choose the code page its text is
// read in, the one setting of a connection the table engine reads.
#pragma once

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TCrDataLink_ : public QDialog
{
    Q_OBJECT

public:
    explicit TCrDataLink_(QWidget *owner = nullptr);

    // The file shown and the code page chosen (none: the file header's).
    void SetConnection(const QString &file, const QString &connection);
    // The connection with the chosen code page; as it was when the choice is unchanged.
    QString Connection() const;

    // Shows the dialog for the connection of file; true, with connection changed,
    // when the user chose another code page and OK.
    static bool EditConnection(QWidget *owner, const QString &file, QString &connection);

    QLabel *LabelFile;
    QLineEdit *EFile;
    QLabel *LabelCodePage;
    QComboBox *CCodePage;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

private:
    QString FConnection;
    int FShownIndex = 0;
};
