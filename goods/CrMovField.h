// Moving the values of one column into another: the two columns are chosen from the
// goods table's captioned columns and handed to the operation by their field names.
#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QPushButton;
class TMyTab;

// The two-column choice that the move and copy dialogs share.
class TFieldPairDialog : public QDialog
{
    Q_OBJECT

public:
    TFieldPairDialog(TMyTab *table, QWidget *owner);

    QString SourceField() const;
    QString TargetField() const;

    QLabel *LabelFrom;
    QComboBox *CFielf1;
    QLabel *LabelTo;
    QComboBox *CFielf2;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

public slots:
    // Two different columns run the operation; the dialog closes only when it succeeds.
    void accept() override;

protected:
    virtual bool RunOperation(const QString &source, const QString &target) = 0;

    QPointer<TMyTab> FTable;
};

class TMovField_ : public TFieldPairDialog
{
    Q_OBJECT

public:
    explicit TMovField_(TMyTab *table, QWidget *owner = nullptr);

    // With inFolder the move works on the rows of that folder (folder keys as the goods
    // operations take them), else on the whole table.
    void SetFolder(int folderKey, bool inFolder);

protected:
    bool RunOperation(const QString &source, const QString &target) override;

private:
    int FFolderKey = 0;
    bool FInFolder = false;
};
