// The price-list dialog the program and the main library share ("Настройка и печать
// прайс-листа"): one check box per offered column in a scroll box, "Выбрать все поля",
// the editor to use, "Редактировать шаблон", OK and "Закрыть". Each caller offers its
// own columns and opens its own template.
#pragma once

#include "plugins/office/PriceListFill.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

// No Q_OBJECT of its own: the program and the main library link this unit, and a meta
// object here would pull every other window of the plug-ins' library in with it.
class TPriceListDialog : public QDialog
{
public:
    explicit TPriceListDialog(QWidget *owner = nullptr);

    // The check box "TCheckBoxVP" + number in the scroll box, 8 pixels from the left and
    // top pixels from the top, as wide as given; boxes keep the order of their numbers.
    QCheckBox *AddColumnBox(int number, const QString &caption, int top, int width);
    void RemoveColumnBoxes();
    QList<QCheckBox *> ColumnBoxes() const { return FBoxes; }
    // The captions of the ticked boxes, in the order of their numbers.
    QStringList CheckedCaptions() const;
    void CheckAll();
    TPriceListEditor Editor() const;

    // "Редактировать шаблон" for the chosen editor.
    std::function<void(TPriceListEditor)> OnEditTemplate;

    QScrollArea *ScrollBox1;
    QWidget *ScrollContents;
    QLabel *Label1;
    QToolButton *SpeedButton1;
    QLabel *Label2;
    QComboBox *editor;
    QPushButton *BitBtn1;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

private:
    QList<QCheckBox *> FBoxes;
    QList<int> FNumbers;
};
