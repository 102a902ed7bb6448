/*
 * Checks how an import turns rows of texts into calls on the host program. A loader asks the host
 * for its captions and makes a mapping row of each, a plan lists the source rows to take, and a
 * load walks the plan and passes the ticked rows' items to the host. The recording host notes each
 * call as text, so the tests compare whole sequences, order included. That record is static and
 * shared by the tests, which is why the fixture resets it and the helper that makes a loader
 * clears it. The last tests save a loader's options to a settings file and read them back into
 * another.
 */
#include "plugins/import/ImportLoader.h"

#include "foundation/LibTextiStrok.h"
#include "mainwin/CrCRSS.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The progress window as the first value of a load found it.
int gProgressMaximum = -1;
// The window is gone once a load returns, so its flags have to be copied while the load runs.
Qt::WindowFlags gProgressFlags;

// Runs at the values set by the host's record. The maximum starts at -1, which marks that nothing
// is noted yet, so later values of the same load leave the first finding alone.
void NoteProgress()
{
    if (gProgressMaximum < 0 && ProgressWindow()) {
        gProgressMaximum = ProgressWindow()->Maximum();
        gProgressFlags = ProgressWindow()->windowFlags();
    }
}

// A reference to the static record, not a copy: clearing it here clears what the host has noted.
QStringList &gCalls = TRecordingHost::Calls;
const TMassProc &FullHost = TRecordingHost::Full;

// Rows of items, row numbers from 1.
class TTableRows : public TImportRows
{
public:
    // Passing false for open gives a source that has rows but reports that it could not be opened.
    explicit TTableRows(QList<QStringList> rows, bool open = true)
        : FRows(std::move(rows))
        , FOpen(open)
    {
    }
    bool IsOpen() const override { return FOpen; }
    // Rows count from 1 and choices from 0, so row 2 with choice 1 reads FRows[1][1]. Anything
    // outside gives an empty text, which the skip conditions treat as an empty item.
    QString ItemText(int row, int choice) const override
    {
        if (row < 1 || row > FRows.size() || choice < 0 || choice >= FRows[row - 1].size())
            return {};
        return FRows[row - 1][choice];
    }

private:
    QList<QStringList> FRows;
    bool FOpen;
};

class ImportLoaderTest : public testing::Test
{
protected:
    // Settings files and the host's record outlive a test, so both are set back before the next
    // one. The note of the progress window returns to -1, or NoteProgress would keep the value of
    // an earlier test.
    void SetUp() override
    {
        ClearTestDataFolders();
        TRecordingHost::Reset({ "Товар", "Цена", "Страна" });
        TRecordingHost::OnValue = &NoteProgress;
        gProgressMaximum = -1;
    }

    // The options of the text import. With them a load goes ahead even if no mapping row is
    // ticked.
    static TImportLoaderOptions TextOptions()
    {
        return { TTuneFolder::Text, TxtTextLoadModesChoose(), TxtTextFileDataImport(), true, false };
    }
    // A loader with its mapping rows asked from the host and the calls so far forgotten.
    static TImportLoader Loader(const TMassProc &host = FullHost, TImportLoaderOptions options = TextOptions())
    {
        TImportLoader loader(&host, std::move(options));
        loader.BuildMappingRows();
        gCalls.clear();
        return loader;
    }
};

} // namespace

TEST_F(ImportLoaderTest, MappingRowsAreTheHostColumnsAskedOneByOne)
{
    TImportLoader loader(&FullHost, TextOptions());
    loader.BuildMappingRows();
    // Three captions take four calls: the count of columns is not known beforehand, and the fourth
    // call finds that there are no more.
    EXPECT_EQ(gCalls, QStringList(4, "GetFieldName"));
    EXPECT_EQ(loader.HostCaptions(), TRecordingHost::Captions);
    ASSERT_EQ(loader.MappingRows.size(), 3);
    for (const TMappingRow &row : loader.MappingRows) {
        EXPECT_TRUE(row.Ticked);
        EXPECT_EQ(row.Choice, 0);
    }
    // Without a host there is nobody to ask, and the list stays empty.
    TImportLoader blind(nullptr, TextOptions());
    blind.BuildMappingRows();
    EXPECT_TRUE(blind.MappingRows.isEmpty());
}

TEST_F(ImportLoaderTest, SkipConditionsTestTheTickedRowsChosenItems)
{
    // Item 0 and 1 of each source row; Товар reads item 0, Цена item 1, Страна is unticked.
    const TTableRows rows({ { "", "" }, { "a", "" }, { "", "b" }, { "a", "b" } });
    struct Case
    {
        TSkipCondition condition;
        QString caption;
        QList<bool> skipped; // rows 1 to 4
    } cases[] = {
        { TSkipCondition::None, {}, { false, false, false, false } },
        { TSkipCondition::AllEmpty, {}, { true, false, false, false } },
        { TSkipCondition::AnyEmpty, {}, { true, true, true, false } },
        { TSkipCondition::FirstEmpty, {}, { true, false, true, false } },
        { TSkipCondition::ChosenEmpty, "Цена", { true, true, false, false } },
        // No ticked row of that caption: loaded.
        { TSkipCondition::ChosenEmpty, "Страна", { false, false, false, false } },
    };
    // With these choices row 2 reads "a" for Товар and an empty Цена, so it is skipped by AnyEmpty
    // and by the chosen Цена, but not by FirstEmpty. Row 3 is the reverse: Товар, the first ticked
    // row, is empty and Цена is filled.
    TImportLoader loader = Loader();
    loader.MappingRows[1].Choice = 1;
    loader.MappingRows[2].Ticked = false;
    for (const Case &c : cases) {
        loader.Skip = c.condition;
        loader.SkipCaption = c.caption;
        for (int row = 1; row <= 4; ++row)
            EXPECT_EQ(loader.SkipsRow(rows, row), c.skipped[row - 1])
                << int(c.condition) << " " << c.caption.toStdString() << " row " << row;
    }

    // With no ticked row every row is empty for the first and the all-empty test.
    for (TMappingRow &row : loader.MappingRows)
        row.Ticked = false;
    // Row 4 has both items filled, so the results come from the missing ticks alone. AnyEmpty
    // needs one ticked row with an empty item and finds none, so it lets the row through.
    const QList<std::pair<TSkipCondition, bool>> untickedCases { { TSkipCondition::AllEmpty, true },
                                                                 { TSkipCondition::FirstEmpty, true },
                                                                 { TSkipCondition::AnyEmpty, false },
                                                                 { TSkipCondition::None, false } };
    for (const auto &[condition, skipped] : untickedCases) {
        loader.Skip = condition;
        EXPECT_EQ(loader.SkipsRow(rows, 4), skipped) << int(condition);
    }
}

TEST_F(ImportLoaderTest, LoadsInTheHostsOrderByTheMode)
{
    // Row 1 holds headings and is left out by starting the plan at row 2. Row 3 is wholly empty
    // and is skipped without a NextRow, while row 4 lacks just its price and is loaded with an
    // empty text for it.
    const TTableRows rows({ { "Товар", "Цена" }, { "Молоко", "12,5" }, { "", "" }, { "Хлеб", "" } });
    struct Case
    {
        TLoadMode mode;
        QStringList start;
    } cases[] = {
        { TLoadMode::ClearFolder, { "BeginLoad", "ClearFolder" } },
        { TLoadMode::FromEnd, { "BeginLoad", "GoToLast" } },
        { TLoadMode::FromCurrent, { "BeginLoad" } },
        { TLoadMode::None, { "BeginLoad" } },
    };
    // The modes differ in the calls before the first value and nowhere else, so each case lists
    // its start and shares the rest.
    for (const Case &c : cases) {
        TImportLoader loader = Loader();
        loader.MappingRows[1].Choice = 1;
        loader.MappingRows[2].Ticked = false;
        loader.Mode = c.mode;
        // Set back for each mode, because NoteProgress takes a new value when the old one is
        // negative.
        gProgressMaximum = -1;
        ASSERT_TRUE(loader.Load(rows, TImportLoader::GridPlan(2, 4, {}), nullptr));
        const QStringList loaded { "Set(Товар, Молоко)", "Set(Цена, 12,5)", "NextRow",        "Set(Товар, Хлеб)",
                                   "Set(Цена, )",        "NextRow",         "RecalcFormulas", "EndLoad" };
        EXPECT_EQ(gCalls, c.start + loaded) << int(c.mode);
        // With no range selected the maximum is the row count of the grid, 4, although the plan
        // has three rows.
        EXPECT_EQ(gProgressMaximum, 4);
        EXPECT_FALSE(gProgressFlags & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(ProgressWindow(), nullptr);
    }
}

TEST_F(ImportLoaderTest, EveryEmptyHostSlotIsSkipped)
{
    const TTableRows rows({ { "x" } });
    const TMassProc empty {};
    TImportLoader loader = Loader(empty);
    // A host without GetFieldName yields no mapping rows, so one is put in by hand to make the
    // load reach the value calls.
    loader.MappingRows = { { "Товар", true, 0 } };
    EXPECT_TRUE(loader.Load(rows, TImportLoader::GridPlan(1, 1, {}), nullptr));
    EXPECT_TRUE(loader.LoadWithoutClosing(rows, TImportLoader::GridPlanWithoutClosing(1, 1, {}), nullptr));
    loader.Finish();

    TMassProc onlyNext {};
    // One filled slot among empty ones shows that each is tested by itself: NextRow is called
    // although there is no BeginLoad before it and no EndLoad after it.
    onlyNext.NextRow = TRecordingHost::Full.NextRow;
    TImportLoader next = Loader(onlyNext);
    next.MappingRows = { { "Товар", true, 0 } };
    next.Load(rows, TImportLoader::GridPlan(1, 1, {}), nullptr);
    EXPECT_EQ(gCalls, QStringList { "NextRow" });
}

TEST_F(ImportLoaderTest, GridPlansFollowTheCurrentRowAndTheSelection)
{
    // A single cell means from the current row to the end, 2 to 6, with the row count as maximum;
    // a load without closing takes the current row alone. A range runs from the current row to the
    // end of the selection, so rows 3 to 5 entered at row 5 give just row 5. Its maximum is last
    // minus first, 5 - 3 = 2, wherever the current row is.
    struct Case
    {
        const char *name;
        int current;
        TGridSelection selection;
        QList<int> rows;
        int maximum;
        QList<int> rowsWithoutClosing;
    } cases[] = {
        { "one cell", 2, { 2, 2, true }, { 2, 3, 4, 5, 6 }, 6, { 2 } },
        { "rows 3 to 5 from row 3", 3, { 3, 5, false }, { 3, 4, 5 }, 2, { 3, 4, 5 } },
        { "rows 3 to 5 from row 5", 5, { 3, 5, false }, { 5 }, 2, { 5 } },
        { "one row, two cells", 4, { 4, 4, false }, { 4 }, 0, { 4 } },
        { "empty grid", 1, { 1, 1, true }, {}, 0, {} },
    };
    for (const Case &c : cases) {
        const int rowCount = QString(c.name) == "empty grid" ? 0 : 6;
        const TLoadPlan plan = TImportLoader::GridPlan(c.current, rowCount, c.selection);
        EXPECT_EQ(plan.Rows, c.rows) << c.name;
        EXPECT_EQ(plan.ProgressMaximum, c.maximum) << c.name;
        // Two cells of one row already make a range, which is why the single-cell mark decides and
        // not the row numbers.
        EXPECT_EQ(plan.Range, !c.selection.SingleCell) << c.name;
        EXPECT_EQ(TImportLoader::GridPlanWithoutClosing(c.current, rowCount, c.selection).Rows, c.rowsWithoutClosing)
            << c.name;
    }
}

TEST_F(ImportLoaderTest, RecordPlansFollowTheCurrentRecordOrTwoAndMoreSelected)
{
    // Records count from 0, so four of them end at 3. One selected record is no range: a closing
    // load still runs from the current record to the end, whereas a load without closing takes the
    // selected one, 3, rather than the current one, 0. From two on, the selection itself is
    // loaded, sorted ascending. Record 9 does not exist and is dropped, and the maximum counts
    // what is left, 1.
    struct Case
    {
        const char *name;
        int current;
        QList<int> selected;
        QList<int> records;
        int maximum;
        QList<int> recordsWithoutClosing;
    } cases[] = {
        { "nothing selected", 1, {}, { 1, 2, 3 }, 4, { 1 } },
        { "the current one selected", 2, { 2 }, { 2, 3 }, 4, { 2 } },
        { "another one selected", 0, { 3 }, { 0, 1, 2, 3 }, 4, { 3 } },
        { "two selected, last first", 0, { 3, 1 }, { 1, 3 }, 2, { 1, 3 } },
        { "one past the end", 0, { 1, 9 }, { 1 }, 1, { 1 } },
    };
    for (const Case &c : cases) {
        const TLoadPlan plan = TImportLoader::RecordPlan(c.current, 4, c.selected);
        EXPECT_EQ(plan.Rows, c.records) << c.name;
        EXPECT_EQ(plan.ProgressMaximum, c.maximum) << c.name;
        EXPECT_EQ(TImportLoader::RecordPlanWithoutClosing(c.current, 4, c.selected).Rows, c.recordsWithoutClosing)
            << c.name;
    }
    EXPECT_TRUE(TImportLoader::RecordPlan(0, 0, {}).Rows.isEmpty());
}

TEST_F(ImportLoaderTest, LoadsWithoutClosingBeginOncePerLoaderAndSkipNothing)
{
    const TTableRows rows({ { "", "" }, { "Соль", "9" }, { "Мука", "" } });
    TImportLoader loader = Loader();
    loader.MappingRows[2].Ticked = false;
    // The condition would skip rows 1 and 3 in a closing load. Here it is set to show that a load
    // without closing does not look at it.
    loader.Skip = TSkipCondition::AnyEmpty;
    ASSERT_TRUE(loader.LoadWithoutClosing(rows, TImportLoader::GridPlanWithoutClosing(1, 3, {}), nullptr));
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_TRUE(loader.LoadWithoutClosingBegun());
    ASSERT_TRUE(loader.LoadWithoutClosing(rows, TImportLoader::GridPlanWithoutClosing(2, 3, { 2, 3, false }), nullptr));
    // BeginLoad comes once for both loads, while each load goes to the last row first.
    // RecalcFormulas and EndLoad are missing because the load is still open. Both captions keep
    // choice 0, so Цена receives the first item as well.
    EXPECT_EQ(
        gCalls,
        QStringList({ "BeginLoad", "GoToLast", "Set(Товар, )", "Set(Цена, )", "NextRow", "GoToLast", "Set(Товар, Соль)",
                      "Set(Цена, Соль)", "NextRow", "Set(Товар, Мука)", "Set(Цена, Мука)", "NextRow" }));
    EXPECT_EQ(gProgressMaximum, 1);
    // A closing load shows its window without this flag.
    EXPECT_TRUE(gProgressFlags & Qt::WindowStaysOnTopHint);

    // The next dialog's loader begins a load of its own.
    TImportLoader next = Loader();
    // Making the loader cleared the record, so the first call noted is its own: whether a load has
    // begun is kept in each loader, not shared between them.
    next.LoadWithoutClosing(rows, TImportLoader::GridPlanWithoutClosing(2, 3, {}), nullptr);
    EXPECT_EQ(gCalls.first(), "BeginLoad");
}

TEST_F(ImportLoaderTest, ASourceThatIsNotOpenAndNoTickedRowAreToldWithoutAHostCall)
{
    TScriptedMessageBoxes boxes;
    const TTableRows closed({ { "a" } }, false);
    TImportLoader loader = Loader();
    // The source is tested before the host is called, so a refusal leaves no BeginLoad without its
    // EndLoad.
    EXPECT_FALSE(loader.Load(closed, TImportLoader::GridPlan(1, 1, {}), nullptr));
    EXPECT_FALSE(loader.LoadWithoutClosing(closed, TImportLoader::GridPlan(1, 1, {}), nullptr));
    ASSERT_EQ(boxes.Shown.size(), 2);
    EXPECT_EQ(boxes.Shown[0].Caption, "Внимание!");
    EXPECT_EQ(boxes.Shown[0].Text, "Не удалось открыть источник данных, загрузка не выполнена!");
    EXPECT_EQ(boxes.Shown[0].Flags, MbOk | MbIconWarning);
    EXPECT_TRUE(gCalls.isEmpty());
    // A refused load does not count as begun, so the next one that works still sends BeginLoad.
    EXPECT_FALSE(loader.LoadWithoutClosingBegun());

    // The text import loads with no ticked row (every row is skipped); the database
    // import's option refuses.
    const TTableRows open({ { "a" } });
    for (TMappingRow &row : loader.MappingRows)
        row.Ticked = false;
    EXPECT_TRUE(loader.Load(open, TImportLoader::GridPlan(1, 1, {}), nullptr));
    // The calls around the rows are made all the same, so in this mode the folder is cleared
    // although nothing is put into it.
    EXPECT_EQ(gCalls, QStringList({ "BeginLoad", "ClearFolder", "RecalcFormulas", "EndLoad" }));
    gCalls.clear();
    TImportLoaderOptions database { TTuneFolder::Database, TxtLoadModesChoose(), TxtDatabaseTableDataImport(), false,
                                    true };
    TImportLoader warning = Loader(FullHost, database);
    for (TMappingRow &row : warning.MappingRows)
        row.Ticked = false;
    EXPECT_FALSE(warning.Load(open, TImportLoader::GridPlan(1, 1, {}), nullptr));
    EXPECT_FALSE(warning.LoadWithoutClosing(open, TImportLoader::GridPlan(1, 1, {}), nullptr));
    // Two boxes from the closed source and two from the missing ticks; the text import's load
    // between them showed none.
    ASSERT_EQ(boxes.Shown.size(), 4);
    EXPECT_EQ(boxes.Shown[3].Text, "Не выбраны поля, значения которых необходимо загрузить!");
    EXPECT_TRUE(gCalls.isEmpty());
}

TEST_F(ImportLoaderTest, CaptionsReachTheHostCutTo255Characters)
{
    // The clef lies outside the basic plane and takes two UTF-16 units. The caption is thus 257
    // units but 256 characters, and the cut at 255 characters keeps the clef whole and drops the
    // x. A cut by units would split the pair.
    const QString longCaption = QString(254, u'д') + QStringLiteral("𝄞x");
    TRecordingHost::Captions = { longCaption };
    TImportLoader loader = Loader();
    loader.Load(TTableRows({ { "1" } }), TImportLoader::GridPlan(1, 1, {}), nullptr);
    // BeginLoad and ClearFolder come first, so the value is the third call.
    EXPECT_EQ(gCalls[2], QStringLiteral("Set(%1, 1)").arg(QString(254, u'д') + QStringLiteral("𝄞")));
}

TEST_F(ImportLoaderTest, SavedOptionsReadBackAndAnUntickedBoxKeepsItsDefaults)
{
    TImportLoader first = Loader();
    first.MappingRows[1] = { "Цена", false, 2 };
    first.SkipBox = true;
    first.Skip = TSkipCondition::ChosenEmpty;
    first.SkipCaption = "Цена";
    first.ModesBox = true;
    first.Mode = TLoadMode::FromEnd;
    first.AddToSources = true;
    first.NameFile = "/data/old.txt";
    first.NameSource = "Склад";
    first.Saved = true;
    first.StartRow = 3;
    // Lines passed by the caller go into the same file beside the loader's own options.
    ASSERT_TRUE(first.SaveSettings("/data/old.txt", { { "own", "line" } }, nullptr));

    TImportLoader again = Loader();
    // Set to false so that the true expected below can come from nowhere but the file.
    again.Saved = false;
    EXPECT_TRUE(again.ApplySavedMapping("old.txt"));
    // Settings are found by the file's name alone, so another folder gives the same ones. The path
    // passed in, not the saved one, becomes NameFile.
    again.ReadSavedOptions("/elsewhere/old.txt", {});
    EXPECT_FALSE(again.MappingRows[1].Ticked);
    EXPECT_EQ(again.MappingRows[1].Choice, 2);
    EXPECT_TRUE(again.Saved);
    EXPECT_EQ(again.StartRow, 3);
    EXPECT_TRUE(again.SkipBox);
    EXPECT_EQ(again.Skip, TSkipCondition::ChosenEmpty);
    EXPECT_EQ(again.SkipCaption, "Цена");
    EXPECT_TRUE(again.ModesBox);
    EXPECT_EQ(again.Mode, TLoadMode::FromEnd);
    EXPECT_TRUE(again.AddToSources);
    EXPECT_EQ(again.NameFile, "/elsewhere/old.txt");
    EXPECT_EQ(again.NameSource, "Склад");
    EXPECT_EQ(ReadTuneValue(TTuneFolder::Text, "old", "own"), "line");

    // A file chosen for the missing one takes its own settings and the old source name.
    TImportLoader replaced = Loader();
    // No settings exist under the new name, so AddToSources stays off, while the source name is
    // taken from the settings of the old file.
    replaced.ReadSavedOptions("/data/new.txt", "/data/old.txt");
    EXPECT_FALSE(replaced.AddToSources);
    EXPECT_EQ(replaced.NameSource, "Склад");
    EXPECT_EQ(replaced.NameFile, "/data/new.txt");

    // Boxes saved unticked saved no choice: the defaults stay.
    TImportLoader plain = Loader();
    ASSERT_TRUE(plain.SaveSettings("/data/plain.txt", {}, nullptr));
    TImportLoader read = Loader();
    // A value other than the saved one, to show that reading leaves the field alone when the box
    // is unticked.
    read.Skip = TSkipCondition::FirstEmpty;
    read.ReadSavedOptions("/data/plain.txt", {});
    EXPECT_FALSE(read.SkipBox);
    EXPECT_EQ(read.Skip, TSkipCondition::FirstEmpty);
    EXPECT_FALSE(read.ModesBox);
    EXPECT_EQ(read.Mode, TLoadMode::ClearFolder);
    // A ticked box without a choice saved reads as no choice.
    TImportLoader none = Loader();
    none.SkipBox = true;
    none.Skip = TSkipCondition::None;
    ASSERT_TRUE(none.SaveSettings("/data/none.txt", {}, nullptr));
    // The loader still holds FirstEmpty from above, so None here is the result of reading.
    read.ReadSavedOptions("/data/none.txt", {});
    EXPECT_EQ(read.Skip, TSkipCondition::None);
}

TEST_F(ImportLoaderTest, ASettingsFileThatCannotBeWrittenIsTold)
{
    TScriptedMessageBoxes boxes;
    const QString path = TuneFileName(TTuneFolder::Text, "locked.txt");
    // A folder in the place of the settings file makes opening it for writing fail.
    ASSERT_TRUE(QDir().mkpath(path));
    TImportLoader loader = Loader();
    // The folder part of the source does not matter: this path leads to the same settings file as
    // the bare name above.
    EXPECT_FALSE(loader.SaveSettings("/x/locked.txt", {}, nullptr));
    ASSERT_EQ(boxes.Shown.size(), 1);
    EXPECT_EQ(boxes.Shown[0].Caption, "Внимание!");
    EXPECT_EQ(boxes.Shown[0].Text, QStringLiteral("Ошибка записи файла \"%1\"").arg(path));
    EXPECT_EQ(boxes.Shown[0].Flags, MbOk | MbIconWarning);
}
