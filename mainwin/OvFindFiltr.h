// The find and filter commands of the main window: the filter dialog of the goods
// table, and the find-in-column dialog on the grid's selected column, which may select
// the folder of a row it found.
#pragma once

#include "foundation/OvComComp.h"

#include <QPointer>

class TOrnavikTab;
class TOvDBGrid;
class TOvPapkiA;

class TOvFindFiltr : public TOvCComponent
{
    Q_OBJECT
    Q_PROPERTY(QAction *ActFilter READ ActFilter WRITE SetActFilter)
    Q_PROPERTY(QAction *ActFind READ ActFind WRITE SetActFind)

public:
    explicit TOvFindFiltr(QWidget *ownerForm);
    ~TOvFindFiltr() override;

    TOrnavikTab *OrnavikTab() const;
    void SetOrnavikTab(TOrnavikTab *dataSet);
    TOvPapkiA *OvPapkiA() const;
    void SetOvPapkiA(TOvPapkiA *tree);
    TOvDBGrid *OvDBGrid() const;
    void SetOvDBGrid(TOvDBGrid *grid);
    QAction *ActFilter() const { return FFilter.Action; }
    void SetActFilter(QAction *action);
    QAction *ActFind() const { return FFind.Action; }
    void SetActFind(QAction *action);

    // The goods table, the folders tree and the grid are all assigned; nothing below
    // runs without them.
    bool IsReady() const;
    void ShowFilter();
    void ShowFind();
    void SelectFoundFolder(int key);

private:
    QPointer<TOrnavikTab> FOrnavikTab;
    QPointer<TOvPapkiA> FOvPapkiA;
    QPointer<TOvDBGrid> FOvDBGrid;
    TComboControl FFilter;
    TComboControl FFind;
};
