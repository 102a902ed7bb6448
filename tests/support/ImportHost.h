// The main program's side of an import, for the end-to-end tests and benchmarks: the
// goods data set, grid, grid keeper, folders tree and import component wired as the main
// window wires them over a goods connection, the host record over them; and TImportHost,
// the same over a copy of the shipped goods database with a folder "Молочное" (key 1)
// holding "Кефир" and "Хлеб" outside it, folder 1 chosen. Programs that include this
// link ornavik_mainwin.
#pragma once

#include "goods/OrnavikTab.h"
#include "goods/OvDBGrid.h"
#include "goods/OvPapki.h"
#include "goods/OvTuneDBGrid.h"
#include "mainwin/HostMassProc.h"
#include "mainwin/OvImport.h"
#include "platform/SqlConnection.h"
#include "tests/support/ShippedDatabase.h"

#include <gtest/gtest.h>

// The parts of the main window that the program's host record reaches, wired over an
// open goods connection as the main window wires them, with the host record over them.
struct TGoodsHost
{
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

// The seeded copy of the shipped database.
struct TImportDatabase
{
    TImportDatabase()
    {
        ClearTestDataFolders();
        EXPECT_TRUE(Connection.Open(CopyShippedDatabase("db/ov.mdb")));
        EXPECT_TRUE(Connection.Exec("INSERT INTO TablePapki (name, caption) VALUES ('Молочное', 'Молочное')"));
        EXPECT_TRUE(Connection.Exec("INSERT INTO tab1 (i2, FIELD1) VALUES (1, 'Кефир')"));
        EXPECT_TRUE(Connection.Exec("INSERT INTO tab1 (i2, FIELD1) VALUES (NULL, 'Хлеб')"));
    }

    TSqlConnection Connection;
};

class TImportHost : public TImportDatabase, public TGoodsHost
{
public:
    TImportHost()
        : TGoodsHost(Connection)
    {
        Tree.SelectFolder(1);
        Goods.LoadCaptionList();
    }

    // The names of the folder's rows in their order.
    QString FolderNames(int folder)
    {
        return Connection
            .QueryValue("SELECT group_concat(FIELD1, '|') FROM (SELECT FIELD1 FROM tab1 WHERE i2 = ?1 ORDER BY i1)",
                        { folder })
            .toString();
    }
};
