// A new column of the goods table: its caption, kind and size.
#pragma once

#include "goods/ColumnOperations.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// Whether a typed caption may name a column: "<", ">", ";", a TAB or a line break would
// break the formulas, templates and text tables that address columns by caption.
bool IsAllowedFieldCaption(const QString &caption);

class TAddFldCp_ : public QDialog
{
    Q_OBJECT

public:
    // typeCaptions: the kinds offered, in list order; the second one is chosen.
    explicit TAddFldCp_(const QStringList &typeCaptions, QWidget *owner = nullptr);

    QGroupBox *GroupBox1;
    QLabel *LabelName;
    QLineEdit *FieldName;
    QLabel *LabelType;
    QComboBox *CDataType;
    QLabel *LabelSize;
    QSpinBox *FieldSize;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

public slots:
    // Refuses a caption that IsAllowedFieldCaption refuses, saying so.
    void accept() override;
};

// Opens the dialog over the offered kinds of the column-type table. On OK the record
// takes the chosen kind, the size and the typed caption and the result is true; when
// cancelled its caption is emptied.
bool ShowAddColumnDialog(QWidget *owner, TTypeSizeCaption &column);
