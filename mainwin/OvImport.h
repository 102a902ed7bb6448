// The import component of the main window: it brings goods rows in from workbooks,
// text files and database tables through the import plug-ins, which write them back
// through the host callback record. Here it is wired to the goods data set, the
// folders tree, the grid keeper and the grid that the host procedures work on.
#pragma once

#include "foundation/OvComComp.h"

#include <QPointer>
#include <QString>

#include <functional>

class TOrnavikTab;
class TOvDBGrid;
class TOvFormatiFormuli;
class TOvPapkiA;
class TOvTuneDBGrid;

class TOvImport : public TOvCComponent
{
    Q_OBJECT

public:
    explicit TOvImport(QWidget *ownerForm);
    ~TOvImport() override;

    TOrnavikTab *OrnavikTab() const;
    void SetOrnavikTab(TOrnavikTab *dataSet);
    TOvPapkiA *OvPapkiA() const;
    void SetOvPapkiA(TOvPapkiA *tree);
    TOvTuneDBGrid *OvTuneDBGrid() const;
    void SetOvTuneDBGrid(TOvTuneDBGrid *keeper);
    TOvDBGrid *OvDBGrid() const;
    void SetOvDBGrid(TOvDBGrid *grid);
    // The formulas component, once the main window has one.
    TOvFormatiFormuli *OvFormatiFormuli() const { return FOvFormatiFormuli; }
    void SetOvFormatiFormuli(TOvFormatiFormuli *formulas) { FOvFormatiFormuli = formulas; }

    // 0 (read as 1) at first; the database import makes it 3.
    int FileIndex() const { return FFileIndex; }
    void SetFileIndex(int index) { FFileIndex = index; }

    // Its goods data set, folders tree, grid keeper and grid are all assigned.
    bool IsWired() const;

    // Raised with each file chosen for import.
    std::function<void(QObject *sender, const QString &fileName)> OnOpenFileExport;

private:
    QPointer<TOrnavikTab> FOrnavikTab;
    QPointer<TOvPapkiA> FOvPapkiA;
    QPointer<TOvTuneDBGrid> FOvTuneDBGrid;
    QPointer<TOvDBGrid> FOvDBGrid;
    TOvFormatiFormuli *FOvFormatiFormuli = nullptr;
    int FFileIndex = 0;
};
