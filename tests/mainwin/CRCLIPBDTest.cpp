/*
 * Tests the way from clipboard text to database rows: the text is split into a block of cells, a
 * preview lets the user move columns, and the result is written into the grid from its current row
 * on. The fixture seeds two goods in a fresh database, and the tests open a real main window on it
 * and compare the table's rows as one string. Most pastes replace the modal preview with a
 * callback that can inspect and rearrange it before answering; the last test goes through the
 * window's command and the real dialog's buttons.
 */
#include "mainwin/CRCLIPBD.h"

#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "goods/OrnavikTab.h"
#include "goods/OvDBGrid.h"
#include "goods/OvTuneConnection.h"
#include "mainwin/MainOrnavikKivo.h"
#include "platform/SqlConnection.h"
#include "tests/support/FakeMainLibrary.h"
#include "tests/support/GoodsQueries.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedClipboard.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/ShippedDatabase.h"
#include "tests/support/TestHome.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

class CRCLIPBDTest : public testing::Test
{
protected:
    // The window's calls to the main library go to the recording stand-in.
    TFakeMainLibrary FFake;

    // Rebuilds the database from nothing, so it can be called again in the middle of a test to
    // undo what an earlier case wrote. The seeding connection goes out of scope here, before a
    // test opens its window on the same file.
    void SetUp() override
    {
        ClearTestDataFolders();
        InstallShippedDatabase();
        TSqlConnection seed;
        ASSERT_TRUE(seed.Open(DefaultDatabaseFile(false)));
        ASSERT_TRUE(seed.Exec("INSERT INTO tab1 (name, FIELD1, FIELD2, FIELD3) VALUES "
                              "('+', 'Хлеб', 'Х1', 10), ('', 'Соль', 'С1', 20)"));
    }

    // "mark/goods/article/price" in key order, "-" for NULL or empty.
    static QString Rows(TMainOrnavikKivo_ &window)
    {
        // For the two text fields nullif turns an empty string into NULL, so both read "-". The
        // mark has no nullif: the seeded second row, whose mark is an empty string, starts with
        // "/", while a row added by a paste has a NULL mark and starts with "-/". The cast drops
        // any fraction of the price.
        return QueryRows(window.OvPADOConnection,
                         "SELECT coalesce(name, '-') || '/' || coalesce(nullif(FIELD1, ''), '-') || '/' || "
                         "coalesce(nullif(FIELD2, ''), '-') || '/' || coalesce(CAST(FIELD3 AS INTEGER), '-') "
                         "FROM tab1 ORDER BY i1");
    }

    // The preview's cells by visual position, rows joined by "|", cells by ",".
    static QString Cells(TCRCLIPBD_ &preview)
    {
        QStringList rows;
        QHeaderView *header = preview.StringGridCopy->horizontalHeader();
        for (int row = 0; row < preview.StringGridCopy->rowCount(); ++row) {
            QStringList cells;
            for (int visual = 0; visual < preview.StringGridCopy->columnCount(); ++visual) {
                // Moving a header section changes the visual order while the items keep their
                // logical column, so each visual position has to be translated first. A cell that
                // was never filled has no item and reads as empty.
                QTableWidgetItem *item = preview.StringGridCopy->item(row, header->logicalIndex(visual));
                cells.append(item ? item->text() : QString());
            }
            rows.append(cells.join(','));
        }
        return rows.join('|');
    }
};

} // namespace

// The expected rows also show that short lines are not padded: in the ragged case the second row
// stays "d", one cell, while Columns is 3 from the first line. A final line break adds no empty
// row, but an empty line between two others is kept as a row.
TEST(ReadClipboardBlockTest, LinesEndAtAnyLineBreakAndTheWidestLineCounts)
{
    struct TCase
    {
        const char *Name;
        const char *Text;
        const char *Rows; // cells joined by ",", rows by "|"
        int Columns;
    };
    const TCase cases[] = {
        { "CR LF", "a\tb\r\nc\td\r\n", "a,b|c,d", 2 },
        { "LF", "a\tb\nc\td\n", "a,b|c,d", 2 },
        { "CR", "a\tb\rc\td\r", "a,b|c,d", 2 },
        { "no final line end keeps the last line", "a\tb\r\nc\td", "a,b|c,d", 2 },
        { "ragged: the widest line counts", "a\tb\tc\r\nd\r\n", "a,b,c|d", 3 },
        { "one column on the last row", "a\tb\r\nc", "a,b|c", 2 },
        { "an empty line in between", "a\tb\n\nc\td\n", "a,b||c,d", 2 },
        { "one column", "5\r\n7\r\n", "5|7", 1 },
        { "cells lose the value-string bytes", "a\x01\tb\r\n", "a,b", 2 },
        { "nothing", "", "", 0 },
    };
    for (const TCase &each : cases) {
        const TClipboardBlock block = ReadClipboardBlock(QString::fromUtf8(each.Text));
        QStringList rows;
        for (const QStringList &row : block.Rows)
            rows.append(row.join(','));
        EXPECT_EQ(rows.join('|'), QString::fromUtf8(each.Rows)) << each.Name;
        EXPECT_EQ(block.Columns, each.Columns) << each.Name;
    }
}

// Each case runs the whole paste on a fresh database and then undoes it. The block's first field
// lands in the column after the mark column, so "a" goes to the goods name and "b" to the article.
TEST_F(CRCLIPBDTest, ThePreviewShowsTheBlockUnderTheGridsCaptionsAndPastesByPosition)
{
    struct TCase
    {
        const char *Name;
        const char *Clipboard;
        int Current;
        QList<QPair<int, int>> Moves; // visual from, to
        const char *Cells; // the four first columns by visual position
        const char *After;
    };
    // The first four titles; the mark column's is the grid's own.
    const QStringList titles = { "NAME", "Товар", "Артикул", "Цена" };
    // Example of a move: { 1, 2 } takes the column holding "a" to position 2, which brings "b" to
    // position 1, so the name becomes "b" and the article "a". With { 1, 0 } "a" lies under the
    // mark and is dropped, position 1 holds the blank mark column and leaves the name alone, and
    // "b" still reaches the article. A field missing from a short line differs from a column
    // without data: it empties the cell.
    const TCase cases[] = {
        { "two lines into the current row and the next", "a\tb\r\nc\td\r\n", 1, {}, ",a,b,|,c,d,", "+/a/b/10 /c/d/20" },
        { "swapped data columns", "a\tb\r\nc\td\r\n", 1, { { 1, 2 } }, ",b,a,|,d,c,", "+/b/a/10 /d/c/20" },
        { "a column moved under the mark column is not written",
          "a\tb\r\n",
          1,
          { { 1, 0 } },
          "a,,b,",
          "+/Хлеб/b/10 /Соль/С1/20" },
        { "past the last row a row is added", "a\tb\nc\td", 2, {}, ",a,b,|,c,d,", "+/Хлеб/Х1/10 /a/b/20 -/c/d/-" },
        { "a narrower block leaves the other columns", "a\tb\r\n", 2, {}, ",a,b,", "+/Хлеб/Х1/10 /a/b/20" },
        { "a missing field of a short line is emptied", "a\tb\r\nc\r\n", 1, {}, ",a,b,|,c,,", "+/a/b/10 /c/-/20" },
        { "a refused cell is skipped", "a\tb\tмного\r\n", 1, {}, ",a,b,много", "+/a/b/10 /Соль/С1/20" },
        { "a wider block loses its extra columns",
          "a\tb\t5\tРФ\tx\ty\tz\tw\r\n",
          1,
          {},
          ",a,b,5",
          "+/a/b/5 /Соль/С1/20" },
    };
    for (const TCase &each : cases) {
        // The test framework has called this once already; each case needs it again because the
        // one before it wrote to the table.
        SetUp();
        TScriptedMessageBoxes boxes;
        TScriptedClipboard clipboard;
        clipboard.Held = QString::fromUtf8(each.Clipboard);
        TMainOrnavikKivo_ window;
        window.ConnectDatabase();
        window.OrnavikTab->SetRecNo(each.Current);
        // Taken before the paste, since opening the window may leave the undo level at some other
        // value than zero.
        const int level = window.OvPADOConnection->Level();
        QString cells;
        QStringList shownTitles;
        // The callback stands in for the user at the preview: the moves are made before it
        // returns, and true means the paste goes ahead.
        PasteTableFromClipboard(window.OvDBGrid, [&](TCRCLIPBD_ &preview) {
            QHeaderView *header = preview.StringGridCopy->horizontalHeader();
            // Both numbers are visual positions at the time of the move, not logical columns.
            for (const auto &[from, to] : each.Moves)
                header->moveSection(from, to);
            cells = Cells(preview);
            // The titles are expected in the grid's order even after a move: the data travels with
            // its section, while the caption at each position stays that of the grid column to be
            // written.
            for (int visual = 0; visual < 4; ++visual)
                shownTitles.append(preview.StringGridCopy->horizontalHeaderItem(header->logicalIndex(visual))->text());
            EXPECT_EQ(preview.windowTitle(), TxtClipboardDataSetup()) << each.Name;
            return true;
        });
        QStringList firstFour;
        // The preview may have more columns than the cases spell out, so each row is cut to its
        // first four cells before the comparison.
        for (const QString &row : cells.split('|'))
            firstFour.append(row.section(',', 0, 3));
        EXPECT_EQ(firstFour.join('|'), QString::fromUtf8(each.Cells)) << each.Name;
        QStringList expectedTitles = titles;
        expectedTitles[0] = window.OvDBGrid->ColumnTitle(0);
        EXPECT_EQ(shownTitles, expectedTitles) << each.Name;
        EXPECT_EQ(Rows(window), QString::fromUtf8(each.After)) << each.Name;
        // The paste walks over several rows and may add one, yet the current row must be the one
        // it started from.
        EXPECT_EQ(window.OrnavikTab->RecNo(), each.Current) << each.Name;

        // One undo step takes the whole paste back.
        EXPECT_EQ(window.OvPADOConnection->Level(), level + 1) << each.Name;
        // A single undo must restore overwritten cells and also remove an added row, as in the
        // case that starts at row 2 with two lines.
        window.Action("ActionBack")->trigger();
        EXPECT_EQ(Rows(window), "+/Хлеб/Х1/10 /Соль/С1/20") << each.Name;
        // Even the refused price "много" is passed over without a message.
        EXPECT_TRUE(boxes.Shown.isEmpty()) << each.Name;
    }
}

// A block one column wide has nothing to rearrange, so the callback must not run; it would set the
// flag. Starting at row 2 with the price selected, 5 replaces 20 there and 7 goes into a new row
// whose other fields stay NULL.
TEST_F(CRCLIPBDTest, OneColumnGoesIntoTheSelectedColumnWithoutThePreview)
{
    TScriptedClipboard clipboard;
    clipboard.Held = "5\r\n7\r\n";
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    window.OrnavikTab->SetRecNo(2);
    window.OvDBGrid->SetSelectedColumn(GridColumnOf(window.OvDBGrid, "FIELD3"));
    bool shown = false;
    PasteTableFromClipboard(window.OvDBGrid, [&](TCRCLIPBD_ &) { return shown = true; });
    EXPECT_FALSE(shown);
    EXPECT_EQ(Rows(window), "+/Хлеб/Х1/10 /Соль/С1/5 -/-/-/7");
    EXPECT_EQ(window.OrnavikTab->RecNo(), 2);
}

// A one-column paste can write the mark column when it is the selected one, unlike a wider block.
// 2000000000 is cut down to 100, while 3 is within the limit and is stored as it is.
TEST_F(CRCLIPBDTest, TagCountsPastedIntoTheMarkColumnStopAtAHundred)
{
    TScriptedClipboard clipboard;
    clipboard.Held = "2000000000\r\n3\r\n";
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    window.OrnavikTab->SetRecNo(1);
    window.OvDBGrid->SetSelectedColumn(GridColumnOf(window.OvDBGrid, "NAME"));
    PasteTableFromClipboard(window.OvDBGrid, [](TCRCLIPBD_ &) { return true; });
    EXPECT_EQ(Rows(window), "100/Хлеб/Х1/10 3/Соль/С1/20");
}

// Covers the three ways out: no table on the clipboard, a preview that is cancelled and, for
// contrast, the same text confirmed.
TEST_F(CRCLIPBDTest, CancelOrAnEmptyClipboardWritesNothing)
{
    TScriptedClipboard clipboard;
    TMainOrnavikKivo_ window;
    window.ConnectDatabase();
    EXPECT_FALSE(ClipboardHasTable());
    bool shown = false;
    PasteTableFromClipboard(window.OvDBGrid, [&](TCRCLIPBD_ &) { return shown = true; });
    EXPECT_FALSE(shown);

    clipboard.Held = "a\tb\r\n";
    EXPECT_TRUE(ClipboardHasTable());
    // The command shows the preview modally; "Отменить" closes it.
    OnNextModalDialog([](QDialog *dialog) {
        EXPECT_TRUE(dialog->isMaximized());
        static_cast<TCRCLIPBD_ *>(dialog)->CancelBtn->click();
    });
    // The handler above has to be registered first, because the trigger does not return until the
    // modal dialog is closed.
    window.Action("ActionPasteTableFromClipboard")->trigger();
    EXPECT_EQ(Rows(window), "+/Хлеб/Х1/10 /Соль/С1/20");
    // Unchanged rows alone would not show that a cancelled paste left no transaction open behind
    // it.
    EXPECT_FALSE(window.OvPADOConnection->InTransaction());

    // The clipboard still holds the same line, so the different outcome comes from the button
    // alone.
    OnNextModalDialog([](QDialog *dialog) { static_cast<TCRCLIPBD_ *>(dialog)->OKBtn->click(); });
    window.Action("ActionPasteTableFromClipboard")->trigger();
    EXPECT_EQ(Rows(window), "+/a/b/10 /Соль/С1/20");
}
