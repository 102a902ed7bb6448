// Showing and hiding the columns of the goods grid, adding columns for the table's
// fields and removing grid columns; every change acts on the live grid at once.
#pragma once

#include <QDialog>
#include <QPointer>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;
class TCaptionPanel;
class TTuneDBGrid;

class TColVisb_ : public QDialog
{
    Q_OBJECT

public:
    // The keeper of the goods grid, whose data set is the goods data set.
    explicit TColVisb_(TTuneDBGrid *keeper, QWidget *owner = nullptr);

    // ">": a grid column for the field of the chosen available column.
    void AddSelectedColumn();
    // "<": the chosen grid column goes; the mark column is refused.
    void RemoveSelectedColumn();

    TCaptionPanel *PanelDostCol;
    QListWidget *ListBox1;
    TCaptionPanel *PanelVisibleCol;
    QListWidget *CheckListBox1;
    QToolButton *BitBtn2; // ">"
    QToolButton *BitBtn1; // "<"
    QPushButton *CancelBtn;

private:
    void FillLists();
    QListWidgetItem *AddGridEntry(const QString &title, bool visible);
    void EntryTicked(QListWidgetItem *item);

    QPointer<TTuneDBGrid> FKeeper;
    bool FFilling = false;
};

// Opens the dialog for the grid of the keeper, modal, for one use.
void ShowColumnsDialog(TTuneDBGrid *keeper, QWidget *owner = nullptr);
