// The headless part of the import dialogs: the mapping rows, the skip conditions and
// load modes, the add-to-sources fields and the saved settings, and the loads that push
// source rows into the host through its callback record. The text import and the
// database import share it; what differs between them is in TImportLoaderOptions.
#pragma once

#include "foundation/ModuleExports.h"
#include "plugins/import/LibTuneFileImport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class QWidget;

// The rows of an open source, as a load reads them.
class TImportRows
{
public:
    virtual ~TImportRows() = default;
    // False when the source could not be opened or read; nothing is then loaded.
    virtual bool IsOpen() const = 0;
    // The text of item choice (from 0; -1 for none, which reads as empty) of a row.
    virtual QString ItemText(int row, int choice) const = 0;
};

// The rows a load walks, in order, and the maximum of its progress window.
struct TLoadPlan
{
    QList<int> Rows;
    int ProgressMaximum = 0;
    // More than the current row was chosen: a load without closing shows its progress.
    bool Range = false;
};

// A grid's selection: its first and last row, and whether it is the one current cell.
struct TGridSelection
{
    int Top = 1;
    int Bottom = 1;
    bool SingleCell = true;
};

enum class TSkipCondition { None, AllEmpty, AnyEmpty, FirstEmpty, ChosenEmpty };
enum class TLoadMode { None, ClearFolder, FromEnd, FromCurrent };

struct TImportLoaderOptions
{
    TTuneFolder Folder = TTuneFolder::Text;
    // The caption of the load-modes box, part of its settings keys.
    QString ModesBoxCaption;
    // The caption of the progress window of a load.
    QString ProgressCaption;
    // Whether the row loading starts at is saved and restored.
    bool SavesStartRow = true;
    // Whether a load with no ticked row is refused with a warning.
    bool WarnWhenNoField = false;
};

class TImportLoader
{
public:
    // host is copied at once; none gives a host with every slot empty.
    TImportLoader(const TMassProc *host, TImportLoaderOptions options);

    const TMassProc &Host() const { return FHost; }
    const TImportLoaderOptions &Options() const { return FOptions; }

    // Asks the host for its column captions from 1 until an empty one, and makes one
    // mapping row of each, ticked with item 0 chosen.
    void BuildMappingRows();
    const QStringList &HostCaptions() const { return FCaptions; }
    QList<TMappingRow> MappingRows;

    // The options as the dialog shows them.
    bool SkipBox = false;
    TSkipCondition Skip = TSkipCondition::AllEmpty;
    // The host column of "Пустое поле на выбор:".
    QString SkipCaption;
    bool ModesBox = false;
    TLoadMode Mode = TLoadMode::ClearFolder;
    bool AddToSources = false;
    QString NameFile;
    QString NameSource;
    bool Saved = false;
    int StartRow = 1;

    // The captions of the conditions and modes, as the dialogs show them and the keys
    // hold them; None has none.
    static QString SkipConditionCaption(TSkipCondition condition);
    static QString LoadModeCaption(TLoadMode mode);

    // Writes the settings file of the source: the mapping lines, the start row when
    // saved, the save flag, the dialog's own lines, then the option boxes. A file that
    // cannot be written is told (with owner) and gives false.
    bool SaveSettings(const QString &sourceFile, const QList<std::pair<QString, QString>> &ownLines, QWidget *owner);
    // The saved mapping, save flag and start row (when saved) of the source; false
    // when it has none or they do not read.
    bool ApplySavedMapping(const QString &sourceFile, bool useFlags = true);
    // The option boxes, conditions and modes as saved for the source, and the source
    // name saved for previousFile when given (a file that replaced a missing one), else
    // for the source itself. A box that was not saved ticked keeps its defaults.
    void ReadSavedOptions(const QString &sourceFile, const QString &previousFile);

    bool AnyTicked() const;
    // Whether the skip condition drops the row.
    bool SkipsRow(const TImportRows &rows, int row) const;
    // SetFieldValue for each ticked row in order, then NextRow.
    void LoadRow(const TImportRows &rows, int row) const;

    // "Загрузить": begins the load, clears the folder or goes to the last row by the
    // mode, loads the plan's rows that pass the skip test with the progress window, and
    // finishes. False, with a warning and no host call, when the source is not open or
    // (by the options) no row is ticked.
    bool Load(const TImportRows &rows, const TLoadPlan &plan, QWidget *owner);
    // The load without closing: begins the load the first time for this loader, goes
    // to the last row and loads the plan's rows without skip test; no finish.
    bool LoadWithoutClosing(const TImportRows &rows, const TLoadPlan &plan, QWidget *owner);
    bool LoadWithoutClosingBegun() const { return FBegun; }
    // RecalcFormulas, then EndLoad.
    void Finish() const;

    // A grid's plans. Its rows run from 1 to rowCount. A single current cell loads
    // from the current row to the last (progress maximum: the row count); a larger
    // selection the rows from the current one on that lie inside it (maximum: bottom
    // minus top).
    static TLoadPlan GridPlan(int currentRow, int rowCount, const TGridSelection &selection);
    // Without closing, a single current cell loads only the current row.
    static TLoadPlan GridPlanWithoutClosing(int currentRow, int rowCount, const TGridSelection &selection);
    // A record grid's plans (records from 0). Fewer than two selected records load
    // from the current record to the last (progress maximum: the record count); more
    // load the selected ones in record order (maximum: how many).
    static TLoadPlan RecordPlan(int currentRecord, int recordCount, QList<int> selected);
    // Without closing, the current record alone when no other is selected.
    static TLoadPlan RecordPlanWithoutClosing(int currentRecord, int recordCount, QList<int> selected);

private:
    bool CanLoad(const TImportRows &rows, QWidget *owner) const;
    void Call(void (*procedure)()) const;
    QString SkipBoxKey() const;
    QString ModesBoxKey() const;
    QString AddBoxKey() const;

    TMassProc FHost {};
    TImportLoaderOptions FOptions;
    QStringList FCaptions;
    bool FBegun = false;
};
