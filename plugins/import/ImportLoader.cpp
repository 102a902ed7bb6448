// The loads of the import dialogs and their saved settings.
#include "plugins/import/ImportLoader.h"

#include "foundation/LibPluginProtocol.h"
#include "foundation/LibSysAllStrings.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/LibValuesInString.h"
#include "mainwin/CrCRSS.h"
#include "plugins/import/ImportMessages.h"

#include <algorithm>

namespace {

// The host takes captions of at most this many characters.
constexpr int kCaptionCharacters = 255;

const QString True = QStringLiteral("true");

// The progress window closes however the loop ends.
class TProgressGuard
{
public:
    // Remembers whether a window was opened, so that stepping and closing do nothing for a load
    // that shows no progress.
    TProgressGuard(bool show, int maximum, TProgressFormStyle style, const QString &caption)
        : FShown(show)
    {
        if (FShown)
            ShowProgress(maximum, style, caption);
    }
    ~TProgressGuard()
    {
        if (FShown)
            CloseProgress();
    }
    void Step() const
    {
        if (FShown)
            StepProgress();
    }

private:
    bool FShown;
};

// The order matters when a settings file holds several choices: ReadSavedOptions keeps the last
// match, so FirstEmpty wins over AllEmpty. None is left out because it has no key of its own.
constexpr TSkipCondition kConditions[] = { TSkipCondition::AllEmpty, TSkipCondition::AnyEmpty,
                                           TSkipCondition::FirstEmpty, TSkipCondition::ChosenEmpty };
constexpr TLoadMode kModes[] = { TLoadMode::ClearFolder, TLoadMode::FromEnd, TLoadMode::FromCurrent };

} // namespace

TImportLoader::TImportLoader(const TMassProc *host, TImportLoaderOptions options)
    : FHost(host ? *host : TMassProc {})
    , FOptions(std::move(options))
{
}

// Starts the mapping afresh: each host column gets a ticked row with choice 0, and earlier ticks
// and choices are dropped. Saved mappings therefore have to be applied after this call.
void TImportLoader::BuildMappingRows()
{
    FCaptions = HostFieldCaptions(FHost);
    MappingRows.clear();
    for (const QString &caption : FCaptions)
        MappingRows.append({ caption, true, 0 });
}

// These captions are also the settings keys under which SaveSettings stores the choice and
// ReadSavedOptions looks for it. Changing a text, or the colon after the chosen-field caption,
// makes choices saved earlier unreadable.
QString TImportLoader::SkipConditionCaption(TSkipCondition condition)
{
    switch (condition) {
    case TSkipCondition::AllEmpty:
        return TxtAllFieldsEmpty();
    case TSkipCondition::AnyEmpty:
        return TxtAnyFieldEmpty();
    case TSkipCondition::FirstEmpty:
        return TxtFirstFieldEmpty();
    case TSkipCondition::ChosenEmpty:
        return TxtChosenFieldEmpty() + u':';
    case TSkipCondition::None:
        break;
    }
    return {};
}

QString TImportLoader::LoadModeCaption(TLoadMode mode)
{
    switch (mode) {
    case TLoadMode::ClearFolder:
        return TxtClearTableBeforeLoad();
    case TLoadMode::FromEnd:
        return TxtLoadAtTableEnd();
    case TLoadMode::FromCurrent:
        return TxtLoadAtCurrentPosition();
    case TLoadMode::None:
        break;
    }
    return {};
}

QString TImportLoader::SkipBoxKey() const
{
    return SettingsKey(TxtSkipRecordsWithEmptyFields());
}

QString TImportLoader::ModesBoxKey() const
{
    return SettingsKey(FOptions.ModesBoxCaption);
}

QString TImportLoader::AddBoxKey() const
{
    return SettingsKey(TxtAddFileToRefreshSources());
}

// Writes the whole file between CreateTuneFile and CloseTuneFile, and learns of a failure only
// from the close. An unticked box writes no key at all, and ReadSavedOptions takes that absence to
// mean unticked.
bool TImportLoader::SaveSettings(const QString &sourceFile, const QList<std::pair<QString, QString>> &ownLines,
                                 QWidget *owner)
{
    CreateTuneFile(FOptions.Folder, sourceFile);
    WriteMappingLines(MappingRows, Saved, FOptions.SavesStartRow ? std::optional<int>(StartRow) : std::nullopt);
    for (const auto &[key, value] : ownLines)
        WriteTuneLine(key, value);
    if (SkipBox) {
        WriteTuneLine(SkipBoxKey(), True);
        // This condition stores the chosen column's caption as its value where the others store
        // "true", so one line carries both the choice and its column.
        if (Skip == TSkipCondition::ChosenEmpty)
            WriteTuneLine(SubKey(SkipBoxKey(), SkipConditionCaption(Skip)), SkipCaption);
        else if (Skip != TSkipCondition::None)
            WriteTuneLine(SubKey(SkipBoxKey(), SkipConditionCaption(Skip)), True);
    }
    if (ModesBox) {
        WriteTuneLine(ModesBoxKey(), True);
        if (Mode != TLoadMode::None)
            WriteTuneLine(SubKey(ModesBoxKey(), LoadModeCaption(Mode)), True);
    }
    if (AddToSources) {
        WriteTuneLine(AddBoxKey(), True);
        WriteTuneLine(SubKey(AddBoxKey(), QStringLiteral("Name_file")), NameFile);
        WriteTuneLine(SubKey(AddBoxKey(), QStringLiteral("Name_source")), NameSource);
    }
    QString file;
    if (CloseTuneFile(&file))
        return true;
    ShowFileWriteError(owner, file);
    return false;
}

bool TImportLoader::ApplySavedMapping(const QString &sourceFile, bool useFlags)
{
    // The flags are read into copies, so with useFlags false Saved and StartRow keep their values
    // while the mapping rows are still handed over for filling. When the start row is not among
    // the saved settings, the copy just returns StartRow to itself.
    bool saved = Saved;
    int startRow = StartRow;
    const bool applied = ApplyMappingLines(FOptions.Folder, sourceFile, MappingRows, saved,
                                           FOptions.SavesStartRow ? &startRow : nullptr);
    if (useFlags) {
        Saved = saved;
        StartRow = startRow;
    }
    return applied;
}

void TImportLoader::ReadSavedOptions(const QString &sourceFile, const QString &previousFile)
{
    const TTuneFolder folder = FOptions.Folder;
    SkipBox = TuneKeyExists(folder, sourceFile, SkipBoxKey());
    // A box saved unticked saved no choice: its defaults stay, so that a reload loads
    // as the load that saved it did.
    if (SkipBox) {
        // A ticked box starts from no condition, so one saved without a choice does not pick up
        // the default left in Skip.
        Skip = TSkipCondition::None;
        for (TSkipCondition condition : kConditions)
            if (TuneKeyExists(folder, sourceFile, SubKey(SkipBoxKey(), SkipConditionCaption(condition))))
                Skip = condition;
        if (Skip == TSkipCondition::ChosenEmpty)
            SkipCaption = ReadTuneValue(folder, sourceFile,
                                        SubKey(SkipBoxKey(), SkipConditionCaption(TSkipCondition::ChosenEmpty)));
    }
    ModesBox = TuneKeyExists(folder, sourceFile, ModesBoxKey());
    if (ModesBox) {
        Mode = TLoadMode::None;
        for (TLoadMode mode : kModes)
            if (TuneKeyExists(folder, sourceFile, SubKey(ModesBoxKey(), LoadModeCaption(mode))))
                Mode = mode;
    }
    AddToSources = TuneKeyExists(folder, sourceFile, AddBoxKey());
    // After a missing file was replaced, only the source name comes from the old file's settings;
    // the boxes and choices above come from the new file's. NameFile becomes the new path, so
    // saving again records the replacement.
    const QString namesOf = previousFile.isEmpty() ? sourceFile : previousFile;
    NameSource = ReadTuneValue(folder, namesOf, SubKey(AddBoxKey(), QStringLiteral("Name_source")));
    NameFile = sourceFile;
}

bool TImportLoader::AnyTicked() const
{
    for (const TMappingRow &row : MappingRows)
        if (row.Ticked)
            return true;
    return false;
}

// Decides by Skip alone and never looks at SkipBox, so a default condition also applies while its
// box is unticked. Only ticked columns count, and a text of one space is not empty. With ticked
// cells "" and "5", AllEmpty keeps the row, while AnyEmpty and FirstEmpty skip it.
bool TImportLoader::SkipsRow(const TImportRows &rows, int row) const
{
    switch (Skip) {
    case TSkipCondition::None:
        return false;
    case TSkipCondition::AllEmpty:
        for (const TMappingRow &mapping : MappingRows)
            if (mapping.Ticked && !rows.ItemText(row, mapping.Choice).isEmpty())
                return false;
        // Reached when no ticked cell holds text, which includes the case of no ticked column at
        // all: the row is then skipped. AnyEmpty answers the opposite for that case.
        return true;
    case TSkipCondition::AnyEmpty:
        for (const TMappingRow &mapping : MappingRows)
            if (mapping.Ticked && rows.ItemText(row, mapping.Choice).isEmpty())
                return true;
        return false;
    case TSkipCondition::FirstEmpty:
        // "First" means the first ticked column in host order, not the first column of the source.
        // The loop returns at that one and ignores the rest.
        for (const TMappingRow &mapping : MappingRows)
            if (mapping.Ticked)
                return rows.ItemText(row, mapping.Choice).isEmpty();
        return true;
    case TSkipCondition::ChosenEmpty:
        for (const TMappingRow &mapping : MappingRows)
            if (mapping.Ticked && mapping.Caption == SkipCaption)
                return rows.ItemText(row, mapping.Choice).isEmpty();
        // A chosen column that is unticked or no longer in the host skips nothing. If two ticked
        // columns share the caption, the first one decides.
        return false;
    }
    return false;
}

void TImportLoader::LoadRow(const TImportRows &rows, int row) const
{
    if (FHost.SetFieldValue) {
        for (const TMappingRow &mapping : MappingRows) {
            if (!mapping.Ticked)
                continue;
            // A value that cannot be read loses that value only.
            try {
                // Both byte arrays are named so that their pointers stay valid throughout the host
                // call. The caption is cut by characters before the conversion, so its UTF-8 form
                // can be longer than 255 bytes.
                const QByteArray caption = LeftCharacters(mapping.Caption, kCaptionCharacters).toUtf8();
                const QByteArray value = rows.ItemText(row, mapping.Choice).toUtf8();
                FHost.SetFieldValue(caption.constData(), value.constData());
            } catch (...) {
            }
        }
    }
    // Called even if some values failed or the host takes no values, so that each loaded source
    // row moves the host on by one. Rows skipped by Load never get here and leave no gap.
    Call(FHost.NextRow);
}

void TImportLoader::Call(void (*procedure)()) const
{
    if (procedure)
        procedure();
}

// Both loads ask this before their first host call, so a refusal leaves the host untouched and no
// BeginLoad without its end.
bool TImportLoader::CanLoad(const TImportRows &rows, QWidget *owner) const
{
    if (!rows.IsOpen()) {
        ShowSourceNotOpened(owner);
        return false;
    }
    if (FOptions.WarnWhenNoField && !AnyTicked()) {
        ShowNoFieldsChosen(owner);
        return false;
    }
    return true;
}

bool TImportLoader::Load(const TImportRows &rows, const TLoadPlan &plan, QWidget *owner)
{
    if (!CanLoad(rows, owner))
        return false;
    Call(FHost.BeginLoad);
    // Positioning comes after BeginLoad and before the first value. FromCurrent and None call
    // nothing and write from wherever the host stands.
    if (Mode == TLoadMode::ClearFolder)
        Call(FHost.ClearFolder);
    else if (Mode == TLoadMode::FromEnd)
        Call(FHost.GoToLast);
    {
        // The enclosing braces end the guard's life before Finish, so the progress window is gone
        // by the time the host recalculates.
        const TProgressGuard progress(true, plan.ProgressMaximum, TProgressFormStyle::Normal, FOptions.ProgressCaption);
        // A row that cannot be read ends the loop; what was loaded stays.
        try {
            for (int row : plan.Rows) {
                if (!SkipsRow(rows, row))
                    LoadRow(rows, row);
                // Skipped rows are stepped too, because progress follows the source rows gone
                // through, not the rows written.
                progress.Step();
            }
        } catch (...) {
        }
    }
    // Stands outside the try block so that the host gets its EndLoad even when reading broke off
    // halfway.
    Finish();
    return true;
}

// Serves repeated loads from an open dialog. Unlike Load, it applies neither Skip nor Mode: it
// goes to the last row each time and writes every planned row. It does not call Finish, so the
// host stays inside the load it began.
bool TImportLoader::LoadWithoutClosing(const TImportRows &rows, const TLoadPlan &plan, QWidget *owner)
{
    if (!CanLoad(rows, owner))
        return false;
    // Several calls share one BeginLoad. The flag is set only after CanLoad agreed, so a refused
    // first attempt does not use up the BeginLoad.
    if (!FBegun) {
        FBegun = true;
        Call(FHost.BeginLoad);
    }
    Call(FHost.GoToLast);
    const TProgressGuard progress(plan.Range, plan.ProgressMaximum, TProgressFormStyle::StayOnTop,
                                  FOptions.ProgressCaption);
    try {
        for (int row : plan.Rows) {
            LoadRow(rows, row);
            progress.Step();
        }
    } catch (...) {
    }
    return true;
}

// Formulas are recalculated while the host is still in the load; EndLoad has to stay last.
void TImportLoader::Finish() const
{
    Call(FHost.RecalcFormulas);
    Call(FHost.EndLoad);
}

// Grid rows count from 1, so a current row of 0 starts at 1. A selection limits the rows but does
// not move the start back: with current row 6 of 10 and rows 5 to 7 selected, the plan holds 6 and
// 7. A single cell means everything from the current row down.
TLoadPlan TImportLoader::GridPlan(int currentRow, int rowCount, const TGridSelection &selection)
{
    TLoadPlan plan;
    plan.Range = !selection.SingleCell;
    plan.ProgressMaximum = plan.Range ? selection.Bottom - selection.Top : rowCount;
    for (int row = std::max(currentRow, 1); row <= rowCount; ++row)
        if (!plan.Range || (row >= selection.Top && row <= selection.Bottom))
            plan.Rows.append(row);
    return plan;
}

// Here a single cell means just the current row, not the rest of the grid. A current row outside 1
// to rowCount gives an empty plan. Range stays false, so LoadWithoutClosing shows no progress
// window for it.
TLoadPlan TImportLoader::GridPlanWithoutClosing(int currentRow, int rowCount, const TGridSelection &selection)
{
    if (!selection.SingleCell)
        return GridPlan(currentRow, rowCount, selection);
    TLoadPlan plan;
    if (currentRow >= 1 && currentRow <= rowCount)
        plan.Rows.append(currentRow);
    plan.ProgressMaximum = 1;
    return plan;
}

namespace {

TLoadPlan SelectedRecords(QList<int> selected, int recordCount)
{
    // std::unique removes only neighbouring duplicates, hence the sort, which also makes records
    // load in source order rather than in the order of selection. With 6 records, a selection of
    // 4, 1, 4, 9 becomes 1, 4 and a maximum of 2.
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    TLoadPlan plan;
    plan.Range = true;
    for (int record : selected)
        if (record >= 0 && record < recordCount)
            plan.Rows.append(record);
    plan.ProgressMaximum = int(plan.Rows.size());
    return plan;
}

} // namespace

// Records count from 0, and a current record of -1 starts at 0. A single selected record is not
// treated as a selection: the load runs from the current record to the end. The test counts
// entries before duplicates are removed, so 3, 3 loads record 3 alone.
TLoadPlan TImportLoader::RecordPlan(int currentRecord, int recordCount, QList<int> selected)
{
    if (selected.size() >= 2)
        return SelectedRecords(std::move(selected), recordCount);
    TLoadPlan plan;
    plan.ProgressMaximum = recordCount;
    for (int record = std::max(currentRecord, 0); record < recordCount; ++record)
        plan.Rows.append(record);
    return plan;
}

// A lone selected record counts as a selection only if it differs from the current one: with
// current record 2 and 5 selected, record 5 is loaded, with progress shown. Otherwise the current
// record goes alone, or nothing if it is out of range.
TLoadPlan TImportLoader::RecordPlanWithoutClosing(int currentRecord, int recordCount, QList<int> selected)
{
    if (selected.isEmpty() || (selected.size() == 1 && selected.first() == currentRecord)) {
        TLoadPlan plan;
        if (currentRecord >= 0 && currentRecord < recordCount)
            plan.Rows.append(currentRecord);
        plan.ProgressMaximum = 1;
        return plan;
    }
    return SelectedRecords(std::move(selected), recordCount);
}
