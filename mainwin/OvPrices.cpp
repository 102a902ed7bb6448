/*
 * Makes price lists in Word or Excel from the marked goods and exports the grid to Excel.
 * MakePriceList counts the marked rows, lets a dialog fill in the captions and choose the editor,
 * and calls the matching fill function. That function reads the grid's rows into a reader of its
 * own, describes the work in a job and hands it to the office plug-in. Template paths are derived
 * from a folder and an editor, so creating, opening and filling a template meet at the same file
 * when given the same folder.
 */
#include "mainwin/OvPrices.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "goods/GoodsSql.h"
#include "goods/OrnavikTab.h"
#include "goods/OvDBGrid.h"
#include "goods/OvPapki.h"
#include "goods/RowOperations.h"
#include "mainwin/CREXPDBD.h"
#include "mainwin/ExportGridToExcel.h"
#include "plugins/office/PriceListFill.h"

#include <memory>

namespace {

// The marked rows the grid shows, read into a copy of their own; each caption's column
// is the one the catalogue gives it, or a column of that very name.
class TGridPriceListRows : public TPriceListRows
{
public:
    // Stops with FRead still false when there is no grid, its data set is not a TMyTab or the rows
    // cannot be opened, so callers must test IsRead before using the rows.
    TGridPriceListRows(TOvDBGrid *grid, const QStringList &captions)
    {
        auto *table = grid ? qobject_cast<TMyTab *>(grid->DataSet()) : nullptr;
        if (!table || !OpenSqlRows(FReader, table->Connection(), RowsOfDataSet(*table)))
            return;
        // A row counts as marked when its NAME text is not empty. If this index is negative,
        // Marked answers false for every row.
        FMark = FReader.FieldIndex(QStringLiteral("NAME"));
        for (const QString &caption : captions) {
            const QString column = table->FieldOfCaption(caption);
            // Appends one entry per caption even when no column is found, because Value uses the
            // caption's position as the index: the second caption is always Value(1).
            FFields.append(FReader.FieldIndex(column.isEmpty() ? caption : column));
        }
        FRead = true;
    }

    bool IsRead() const { return FRead; }

    int MarkedCount() override
    {
        // Counts with a record number of its own and leaves FRecNo alone, so it can be called
        // during a NextMarked walk without losing the place.
        int count = 0;
        for (int recNo = 1; recNo <= FReader.RecordCount(); ++recNo)
            count += Marked(recNo);
        return count;
    }
    bool NextMarked() override
    {
        // Records are numbered from 1 and FRecNo starts at 0, before the first. With records 2 and
        // 4 of 4 marked, the calls stop at 2, stop at 4 and then answer false. Nothing sets FRecNo
        // back, so one object allows one walk.
        while (++FRecNo <= FReader.RecordCount()) {
            if (Marked(FRecNo))
                return true;
        }
        return false;
    }
    QString Value(int caption) override
    {
        // Valid only after NextMarked has answered true, since FRecNo names the row. A caption
        // index outside the list gives -1 and so an empty text, like a caption without a column.
        const int field = FFields.value(caption, -1);
        return field < 0 ? QString() : FReader.RowText(FRecNo, field);
    }

private:
    bool Marked(int recNo) const { return FMark >= 0 && !FReader.RowText(recNo, FMark).isEmpty(); }

    TSqlDataSet FReader;
    QList<int> FFields;
    int FMark = -1;
    int FRecNo = 0;
    bool FRead = false;
};

TPriceListJob GridJob(TOvDBGrid *grid, const QStringList &captions, int rowCount, const QString &templateFile,
                      const QString &priceListFile, TPriceListRows &rows)
{
    TPriceListJob job;
    job.Captions = captions;
    job.TemplateFile = templateFile;
    job.ResultFile = priceListFile;
    // The job holds only the address, so the rows must live until the plug-in call is over; both
    // fill functions keep them in a local variable around it. The row count serves just as the
    // progress maximum.
    job.Rows = &rows;
    job.ProgressMaximum = rowCount;
    job.Owner = grid ? grid->window() : nullptr;
    return job;
}

} // namespace

bool CreateWordPriceTemplate(const QString &folder, QWidget *owner)
{
    return CreateWordPriceListTemplate(PriceListTemplateFile(folder, TPriceListEditor::Word), owner);
}

bool CreateExcelPriceTemplate(const QString &folder, QWidget *owner)
{
    return CreateExcelPriceListTemplate(PriceListTemplateFile(folder, TPriceListEditor::Excel), owner);
}

bool OpenWordPriceTemplate(const QString &folder)
{
    return OpenPriceListTemplateFile(PriceListTemplateFile(folder, TPriceListEditor::Word));
}

bool OpenExcelPriceTemplate(const QString &folder)
{
    return OpenPriceListTemplateFile(PriceListTemplateFile(folder, TPriceListEditor::Excel));
}

void FillWordPriceList(TOvDBGrid *grid, const QStringList &captions, const QString &templateFile, int rowCount,
                       const QString &priceListFile)
{
    TGridPriceListRows rows(grid, captions);
    if (rows.IsRead())
        MakeWordPriceList(GridJob(grid, captions, rowCount, templateFile, priceListFile, rows));
}

void FillExcelPriceList(TOvDBGrid *grid, const QStringList &captions, const QFont &font, int rowCount,
                        const QString &priceListFile, const QString &templateFile)
{
    TGridPriceListRows rows(grid, captions);
    // Also protects the width loop below, which uses the grid without a test: IsRead can be true
    // only when there is a grid.
    if (!rows.IsRead())
        return;
    TPriceListJob job = GridJob(grid, captions, rowCount, templateFile, priceListFile, rows);
    job.Font = font;
    // Caption j's column is as wide as the grid column that carries caption j.
    QList<double> widths;
    // Adds one width per caption, in caption order, so the two lists stay parallel. The first
    // column with that title wins, and a caption that no column carries gets 0.
    for (const QString &caption : captions) {
        int pixels = 0;
        for (int i = 0; i < grid->ColumnCount(); ++i) {
            if (grid->ColumnTitle(i) == caption) {
                pixels = grid->Column(i).Width;
                break;
            }
        }
        // Both operands are integers, so the fraction is dropped before the value becomes a
        // double: 100 pixels give 16, and 5 pixels give 0.
        widths.append(pixels / 6);
    }
    job.Widths = widths;
    MakeExcelPriceList(job);
}

// FFont goes only into the Excel price list; the Word one is filled without a font from here.
TOvPrices::TOvPrices(QWidget *ownerForm)
    : TOvCComponent(ownerForm)
    , FFont(QStringLiteral("Arial"), 12, QFont::Bold)
{
    setObjectName(QStringLiteral("OvPrices1"));
    FExportDannux.Hint = TxtPriceList();
    FExportExcel.Hint = TxtExportToExcel();
}

TOvPrices::~TOvPrices() = default;

QString TOvPrices::Caption() const
{
    return TxtPriceListFunctions();
}

TOrnavikTab *TOvPrices::OrnavikTab() const
{
    return FOrnavikTab;
}

void TOvPrices::SetOrnavikTab(TOrnavikTab *dataSet)
{
    FOrnavikTab = dataSet;
}

TOvPapkiA *TOvPrices::OvPapkiA() const
{
    return FOvPapkiA;
}

void TOvPrices::SetOvPapkiA(TOvPapkiA *tree)
{
    FOvPapkiA = tree;
}

TOvDBGrid *TOvPrices::OvDBGrid() const
{
    return FOvDBGrid;
}

void TOvPrices::SetOvDBGrid(TOvDBGrid *grid)
{
    FOvDBGrid = grid;
}

void TOvPrices::SetActExportDannux(QAction *action)
{
    BindAction(
        action, FExportDannux,
        [this](QObject *sender) {
            MakePriceList();
            CallBoundClick(sender, FExportDannux);
        },
        this);
}

void TOvPrices::SetActExportExcel(QAction *action)
{
    BindAction(
        action, FExportExcel,
        [this](QObject *sender) {
            ExportToExcel();
            CallBoundClick(sender, FExportExcel);
        },
        this);
}

void TOvPrices::MakePriceList()
{
    if (!FOrnavikTab || !FOvPapkiA || !FOvDBGrid)
        return;
    // An exception inside ends only the price list; the action still goes on to its bound click
    // handler.
    try {
        // The same test as Marked, but made by the goods table for the current folder. It decides
        // whether there is anything to do and later sets the progress maximum.
        const int count = FOrnavikTab->CountRows(QStringLiteral("NAME<>''"), FOvPapkiA->CurrentFolder());
        if (count == 0) {
            ShowNoRowsForPriceList(OwnerForm());
            return;
        }
        const QString folder = SettingsFolder();
        QStringList captions;
        // The dialog gets the address of captions, so the list is declared first and outlives it;
        // it is used only after the dialog was accepted.
        TCREXPDBD_ dialog(folder, FOvDBGrid, &captions, OwnerForm());
        if (dialog.exec() != QDialog::Accepted)
            return;
        // The two calls order their arguments differently: Word takes the template before the
        // count and the result last, Excel the result before the template. Both paths are strings,
        // so the compiler does not notice a swap.
        if (dialog.Editor() == TPriceListEditor::Word)
            FillWordPriceList(FOvDBGrid, captions, PriceListTemplateFile(folder, TPriceListEditor::Word), count,
                              PriceListFile(folder, TPriceListEditor::Word));
        else
            FillExcelPriceList(FOvDBGrid, captions, FFont, count, PriceListFile(folder, TPriceListEditor::Excel),
                               PriceListTemplateFile(folder, TPriceListEditor::Excel));
    } catch (...) {
    }
}

// Needs only the grid, whereas MakePriceList also requires the table and the tree.
void TOvPrices::ExportToExcel()
{
    if (FOvDBGrid)
        ExportGridToExcel(QStringLiteral("B2"), FOvDBGrid, 60000, true, true, true);
}
