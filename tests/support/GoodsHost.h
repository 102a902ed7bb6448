// The parts of the main window that the program's host record reaches, wired over an
// open goods connection as the main window wires them: the goods data set behind its
// grid and grid keeper, the folders tree, and the import component the host record's
// procedures work on. Programs that include this link ornavik_mainwin.
#pragma once

#include "goods/OrnavikTab.h"
#include "goods/OvDBGrid.h"
#include "goods/OvPapki.h"
#include "goods/OvTuneDBGrid.h"
#include "mainwin/HostMassProc.h"
#include "mainwin/OvImport.h"
#include "platform/SqlConnection.h"

struct TGoodsHost
{
    // The rows of no folder are shown; HostMassProc() then loads into them.
    explicit TGoodsHost(TSqlConnection &connection)
    {
        Goods.SetConnection(&connection);
        Goods.SetTableName("Tab1");
        Goods.SetReady(true);
        Grid.SetDataSet(&Goods);
        Keeper.SetDBGrid(&Grid);
        Tree.SetConnection(&connection);
        Tree.onChangePapki = [this](QObject *, const QList<int> &keys) { Goods.SetFolderFilter(keys); };
        Tree.Reload();
        Import.SetOrnavikTab(&Goods);
        Import.SetOvPapkiA(&Tree);
        Import.SetOvTuneDBGrid(&Keeper);
        Import.SetOvDBGrid(&Grid);
        SetMassProcImport(&Import);
        InitMassProc(0);
    }
    ~TGoodsHost() { SetMassProcImport(nullptr); }
    TGoodsHost(const TGoodsHost &) = delete;
    TGoodsHost &operator=(const TGoodsHost &) = delete;

    TOrnavikTab Goods;
    TOvDBGrid Grid;
    TOvTuneDBGrid Keeper;
    TOvPapkiA Tree;
    TOvImport Import { nullptr };
};
