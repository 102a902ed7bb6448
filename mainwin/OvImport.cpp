#include "mainwin/OvImport.h"

#include "goods/OrnavikTab.h"
#include "goods/OvDBGrid.h"
#include "goods/OvPapki.h"
#include "goods/OvTuneDBGrid.h"

TOvImport::TOvImport(QWidget *ownerForm)
    : TOvCComponent(ownerForm)
{
}

TOvImport::~TOvImport() = default;

TOrnavikTab *TOvImport::OrnavikTab() const
{
    return FOrnavikTab;
}

void TOvImport::SetOrnavikTab(TOrnavikTab *dataSet)
{
    FOrnavikTab = dataSet;
}

TOvPapkiA *TOvImport::OvPapkiA() const
{
    return FOvPapkiA;
}

void TOvImport::SetOvPapkiA(TOvPapkiA *tree)
{
    FOvPapkiA = tree;
}

TOvTuneDBGrid *TOvImport::OvTuneDBGrid() const
{
    return FOvTuneDBGrid;
}

void TOvImport::SetOvTuneDBGrid(TOvTuneDBGrid *keeper)
{
    FOvTuneDBGrid = keeper;
}

TOvDBGrid *TOvImport::OvDBGrid() const
{
    return FOvDBGrid;
}

void TOvImport::SetOvDBGrid(TOvDBGrid *grid)
{
    FOvDBGrid = grid;
}

bool TOvImport::IsWired() const
{
    return FOrnavikTab && FOvPapkiA && FOvTuneDBGrid && FOvDBGrid;
}
