/*
 * Turns TAB-separated clipboard text into rows and writes them into a grid's data set.
 * PasteTableFromClipboard builds the dialog, whose constructor parses the text into FBlock and
 * fills the preview; then either PasteSingleColumn runs with nothing shown, or PasteRows runs once
 * confirm returns true. Both reduce their choice to one list, indexed by grid column, and hand it
 * to WriteRows, which does the writing. The user's rearrangement is kept nowhere but in the order
 * of the preview's header sections.
 */
#include "mainwin/CRCLIPBD.h"

#include "foundation/ClipboardText.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/StrsText.h"
#include "goods/GoodsSql.h"
#include "goods/OvDBGrid.h"
#include "goods/RowOperations.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TClipboardBlock ReadClipboardBlock(const QString &text)
{
    TClipboardBlock block;
    const QStringList lines = ClipboardLines(text);
    block.Rows.reserve(lines.size());
    for (const QString &line : lines) {
        QStringList cells = line.split(u'\t');
        for (QString &cell : cells)
            cell = CleanCellText(cell);
        // Rows keep their own lengths, so lines of 2, 5 and 3 fields give Columns 5. An empty line
        // splits into one empty cell and still counts as a row.
        block.Columns = std::max(block.Columns, int(cells.size()));
        block.Rows.append(cells);
    }
    return block;
}

TCRCLIPBD_::TCRCLIPBD_(TOvDBGrid *grid, const QString &clipText, QWidget *owner)
    : QDialog(owner)
    , FGrid(grid)
    , FClipText(clipText)
{
    setObjectName(QStringLiteral("CRCLIPBD_"));
    setWindowTitle(TxtClipboardDataSetup());
    setWindowState(Qt::WindowMaximized);

    StringGridCopy = new QTableWidget(this);
    StringGridCopy->setObjectName(QStringLiteral("StringGridCopy"));
    StringGridCopy->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridCopy->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGridCopy->verticalHeader()->hide();
    StringGridCopy->horizontalHeader()->setSectionsMovable(true);
    StringGridCopy->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    OKBtn = new QPushButton(TxtInsert(), Panel1);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(TxtCancel(), Panel1);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto *buttons = new QHBoxLayout(Panel1);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(StringGridCopy, 1);
    layout->addWidget(Panel1);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    FBlock = ReadClipboardBlock(FClipText);
    // Only a width of exactly 1 sets the flag; a block without rows has width 0 and goes the way
    // of the preview.
    FSingleColumn = FBlock.Columns == 1 ? 1 : -1;
    const int columns = FGrid ? FGrid->ColumnCount() : 0;
    StringGridCopy->setColumnCount(columns);
    StringGridCopy->setRowCount(int(FBlock.Rows.size()));
    // Column 0 stands under the grid's first column (the mark column) and holds no data;
    // fields past the grid's last column are not shown.
    for (int row = 0; row < FBlock.Rows.size(); ++row) {
        const QStringList &cells = FBlock.Rows.at(row);
        for (int field = 0; field < cells.size() && field + 1 < columns; ++field)
            StringGridCopy->setItem(row, field + 1, new QTableWidgetItem(cells.at(field)));
    }
    WriteTitles();
    connect(StringGridCopy->horizontalHeader(), &QHeaderView::sectionMoved, this, &TCRCLIPBD_::WriteTitles);
}

// Dragging a section moves its header item along with the data. Dealing the captions out again
// from left to right after each move makes the data appear to slide under captions that stay in
// place.
void TCRCLIPBD_::WriteTitles()
{
    if (!FGrid)
        return;
    QHeaderView *header = StringGridCopy->horizontalHeader();
    const QSignalBlocker quiet(header);
    for (int visual = 0; visual < StringGridCopy->columnCount() && visual < FGrid->ColumnCount(); ++visual) {
        const int logical = header->logicalIndex(visual);
        StringGridCopy->setHorizontalHeaderItem(logical, new QTableWidgetItem(FGrid->ColumnTitle(visual)));
        header->resizeSection(logical, FGrid->Column(visual).Width);
    }
}

// If the user drags data column 3 to the second place, logicalIndex(1) is 3, so grid column 1
// receives the third field of each line.
int TCRCLIPBD_::DataColumnUnder(int gridColumn) const
{
    if (gridColumn < 0 || gridColumn >= StringGridCopy->columnCount())
        return 0;
    const int logical = StringGridCopy->horizontalHeader()->logicalIndex(gridColumn);
    return logical >= 1 && logical <= FBlock.Columns ? logical : 0;
}

void TCRCLIPBD_::PasteRows()
{
    if (!FGrid)
        return;
    QList<int> dataOfColumn;
    for (int column = 0; column < FGrid->ColumnCount(); ++column) {
        // The program writes no data into the mark column.
        const bool mark = FGrid->Column(column).FieldName.compare(QLatin1String("NAME"), Qt::CaseInsensitive) == 0;
        // A data column that the user moved under the mark column is therefore left out of the
        // paste.
        dataOfColumn.append(mark ? 0 : DataColumnUnder(column));
    }
    WriteRows(dataOfColumn);
}

void TCRCLIPBD_::PasteSingleColumn()
{
    if (!FGrid || FGrid->SelectedColumn() < 0)
        return;
    // With 5 grid columns and column 3 selected the list is 0, 0, 0, 1, 0.
    QList<int> dataOfColumn(FGrid->ColumnCount(), 0);
    dataOfColumn[FGrid->SelectedColumn()] = 1;
    WriteRows(dataOfColumn);
}

// The checks before the walk run in order and stop at the first failure, so a refused Post returns
// before BeginWorkLevel has opened a level.
void TCRCLIPBD_::WriteRows(const QList<int> &dataOfColumn)
{
    TSqlDataSet *dataSet = FGrid->DataSet();
    if (!dataSet || !dataSet->IsOpen() || FBlock.Rows.isEmpty())
        return;
    struct TTarget
    {
        int Field;
        int Data; // from 0
    };
    QList<TTarget> targets;
    for (int column = 0; column < dataOfColumn.size(); ++column) {
        const int field = FGrid->FieldOfColumn(column);
        // Grid columns without a field are dropped, and the number from 1 becomes an index into
        // the cells: data column 3 reads cell 2.
        if (field >= 0 && dataOfColumn.at(column) > 0)
            targets.append({ field, dataOfColumn.at(column) - 1 });
    }
    // Unposted typing goes in first; when it cannot, nothing is pasted over it.
    if (targets.isEmpty() || !dataSet->Post() || !BeginWorkLevel(dataSet->Connection()))
        return;
    const int start = dataSet->RecNo();
    // The ways out of the loop are breaks, not returns, so that control still comes to the
    // matching EndWalk.
    FGrid->BeginWalk();
    for (const QStringList &cells : std::as_const(FBlock.Rows)) {
        // With the cursor on the 9th of 10 rows, four lines edit two rows and append two.
        const bool added = dataSet->IsEmpty() || dataSet->Eof();
        if (!(added ? dataSet->Append() : dataSet->Edit()))
            break;
        for (const TTarget &target : std::as_const(targets)) {
            // A missing field of a short line is an empty cell; a value the column refuses
            // leaves that cell alone.
            const TSqlField &field = dataSet->Field(target.Field);
            QString text = cells.value(target.Data);
            // PasteRows leaves the NAME column out, so this matters when a single column is pasted
            // while that column is selected.
            if (field.FieldName.compare(QLatin1String("NAME"), Qt::CaseInsensitive) == 0)
                text = BoundedTagCount(text);
            // Text that is too long is skipped, not cut: with Size 10, a text of 12 characters
            // leaves its cell as it was while the line's other cells are still written.
            if (IsTextKind(field.Kind) && field.Size > 0 && text.size() > field.Size)
                continue;
            dataSet->SetValue(target.Field, text);
        }
        // A refused row is dropped and ends the paste; the rows posted before it stay.
        if (!dataSet->Post()) {
            dataSet->Cancel();
            break;
        }
        dataSet->Next();
    }
    if (start < 1 || !dataSet->SetRecNo(start))
        dataSet->First();
    FGrid->EndWalk();
}

bool ClipboardHasTable()
{
    try {
        // Narrower than the paste itself, which accepts non-empty text without a TAB as a single
        // column.
        return ClipboardText().contains(u'\t');
    } catch (...) {
        return false;
    }
}

void PasteTableFromClipboard(TOvDBGrid *grid)
{
    PasteTableFromClipboard(grid, [](TCRCLIPBD_ &preview) { return preview.exec() == QDialog::Accepted; });
}

void PasteTableFromClipboard(TOvDBGrid *grid, const std::function<bool(TCRCLIPBD_ &preview)> &confirm)
{
    const QString text = ClipboardText();
    if (!grid || text.isEmpty())
        return;
    TCRCLIPBD_ preview(grid, text, grid->window());
    if (preview.SingleColumn()) {
        preview.PasteSingleColumn();
        return;
    }
    // An empty confirm function counts as a refusal, so the preview path then writes nothing.
    if (confirm && confirm(preview))
        preview.PasteRows();
}
