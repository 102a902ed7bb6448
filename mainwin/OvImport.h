// The import component of the main window: it brings goods rows in from workbooks,
// text files and database tables through the import plug-ins, which write them back
// through the host callback record. Here it is wired to the goods data set, the
// folders tree, the grid keeper and the grid that the host procedures work on.
#pragma once

#include "foundation/OvComComp.h"

#include <QPointer>
#include <QString>

#include <array>
#include <functional>

class TOrnavikTab;
class TOvDBGrid;
class TOvFormatiFormuli;
class TOvPapkiA;
class TOvTuneDBGrid;

class TOvImport : public TOvCComponent
{
    Q_OBJECT
    Q_PROPERTY(QAction *ActLoadExData READ ActLoadExData WRITE SetActLoadExData)
    Q_PROPERTY(QAction *ActOpenFile READ ActOpenFile WRITE SetActOpenFile)
    Q_PROPERTY(QAction *ActOpenFileDB READ ActOpenFileDB WRITE SetActOpenFileDB)
    Q_PROPERTY(QAction *ActOpenOpened READ ActOpenOpened WRITE SetActOpenOpened)
    Q_PROPERTY(QAction *ActOpenText READ ActOpenText WRITE SetActOpenText)

public:
    // The kinds of ImportFile: the filter it opens with.
    static constexpr int KindWorkbook = 1;
    static constexpr int KindText = 2;
    static constexpr int KindDatabase = 3;
    static constexpr int KindOpenWorkbook = 11;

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

    QAction *ActLoadExData() const { return FBindings[0].Action; }
    void SetActLoadExData(QAction *action);
    QAction *ActOpenFile() const { return FBindings[1].Action; }
    void SetActOpenFile(QAction *action);
    QAction *ActOpenFileDB() const { return FBindings[2].Action; }
    void SetActOpenFileDB(QAction *action);
    QAction *ActOpenOpened() const { return FBindings[3].Action; }
    void SetActOpenOpened(QAction *action);
    QAction *ActOpenText() const { return FBindings[4].Action; }
    void SetActOpenText(QAction *action);

    // Picks a file of the kind (the user may switch the filter) and imports it through
    // its plug-in; the open workbook needs no file. Imports write rows, so nothing runs
    // while the table-editing password is set. An error raised inside the library is
    // logged, never thrown on.
    void ImportFile(int kind);
    // Imports a file of the recent files again, by its extension.
    void ImportRecent(const QString &fileName);
    // The reload dialog over the saved import settings.
    void ShowReloadDialog();

    // Raised with each file chosen for import.
    std::function<void(QObject *sender, const QString &fileName)> OnOpenFileExport;

private:
    QPointer<TOrnavikTab> FOrnavikTab;
    QPointer<TOvPapkiA> FOvPapkiA;
    QPointer<TOvTuneDBGrid> FOvTuneDBGrid;
    QPointer<TOvDBGrid> FOvDBGrid;
    TOvFormatiFormuli *FOvFormatiFormuli = nullptr;
    int FFileIndex = 0;
    std::array<TComboControl, 5> FBindings;

    // Runs an import call, logging what the library raised inside it.
    void Guarded(const std::function<void()> &import);
    // Imports by extension; false when the extension names no import.
    bool ImportByExtension(const QString &fileName);
    // After an import: the grid comes forward, and when all folders are shown the new
    // rows are offered in "Вне папок".
    void AfterImport(bool allFolders);
    bool Locked();
};
