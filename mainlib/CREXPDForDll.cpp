/*
 * Makes a price list from a text table. ShowPriceListDialog loads the table, lets TCrExpd_ collect
 * the captions and the editor, and passes both to one of the two exports. Each export wraps the
 * table in TTablePriceListRows, which hands out the marked rows one after another, and describes
 * the work in a TPriceListJob. The dialog and the row reader hold the table by reference, so it
 * must outlive them.
 */
#include "mainlib/CREXPDForDll.h"

#include "foundation/LibPluginWindow.h"

#include <QCheckBox>

#include <stdexcept>

namespace {

bool IsMarkColumn(const QString &name)
{
    return name.compare(QLatin1String("NAME"), Qt::CaseInsensitive) == 0;
}

// The table's rows from line 2 on; a row is marked when its NAME cell is filled.
class TTablePriceListRows : public TPriceListRows
{
public:
    // Captions are resolved to column numbers once, here. One that no column carries gets -1
    // instead of being left out, so FColumns keeps the order and length of captions, and Value can
    // be asked by a caption's position in that list.
    TTablePriceListRows(const TTableText &table, const QStringList &captions)
        : FTable(table)
    {
        const QStringList &names = table.FieldNames();
        FMark = int(names.indexOf(QStringLiteral("NAME")));
        for (const QString &caption : captions) {
            int column = -1;
            for (int i = 0; i < table.FieldCount() && column < 0; ++i) {
                if (table.GetCaption(i) == caption)
                    column = i;
            }
            FColumns.append(column);
        }
    }

    int MarkedCount() override
    {
        // Counting uses its own row variable, so it does not move FRow and can be done before or
        // during the reading.
        int count = 0;
        for (int row = 2; row < FTable.size(); ++row)
            count += Marked(row);
        return count;
    }
    bool NextMarked() override
    {
        // FRow starts at 1 and is raised before the test, so the first call looks at row 2. Value
        // reads the row this stopped at, so NextMarked must have returned true before it.
        while (++FRow < FTable.size()) {
            if (Marked(FRow))
                return true;
        }
        return false;
    }
    QString Value(int caption) override { return Cell(FRow, FColumns.value(caption, -1)); }

private:
    // A cell the row lacks is empty.
    QString Cell(int row, int column) const
    {
        // A caption without a column reads as empty. The same holds for FMark when the table has
        // no NAME field: then no row counts as marked and the list has no rows.
        if (column < 0)
            return {};
        try {
            return FTable.GetCell(row, column);
        } catch (const std::out_of_range &) {
            return {};
        }
    }
    bool Marked(int row) const { return !Cell(row, FMark).isEmpty(); }

    const TTableText &FTable;
    QList<int> FColumns;
    int FMark = -1;
    int FRow = 1;
};

TPriceListJob TableJob(TTablePriceListRows &rows, const QStringList &captions, const QString &templateFile,
                       const QString &resultFile, QWidget *owner)
{
    TPriceListJob job;
    job.Captions = captions;
    job.TemplateFile = templateFile;
    job.ResultFile = resultFile;
    // The job only points at the rows, so the caller must keep them alive until the list is made.
    job.Rows = &rows;
    job.ProgressMaximum = rows.MarkedCount();
    job.Owner = owner;
    return job;
}

} // namespace

TCrExpd_::TCrExpd_(const TTableText &table, const QString &folder, QWidget *owner)
    : TPriceListDialog(owner)
    , FTable(table)
    , FFolder(folder)
{
    setObjectName(QStringLiteral("CrExpd_"));
    OnEditTemplate = [this](TPriceListEditor editor) {
        // The template is created only when opening it fails, and is opened again only if it was
        // created.
        if (!OpenPriceListTemplate(FFolder, editor) && CreatePriceListTemplate(FFolder, editor, this))
            OpenPriceListTemplate(FFolder, editor);
    };
}

void TCrExpd_::showEvent(QShowEvent *event)
{
    // A dialog can get more than one show event, so the boxes are rebuilt each time.
    RemoveColumnBoxes();
    // Every column but the mark column, wherever it stands.
    for (int column = 0; column < FTable.FieldCount(); ++column) {
        // The third argument follows the column's number, not the count of boxes: column 2 gives
        // 72 even when column 1 is the mark column and gets no box.
        if (!IsMarkColumn(FTable.FieldNames()[column]))
            AddColumnBox(column, FTable.GetCaption(column), 24 * column + 24, 100);
    }
    TPriceListDialog::showEvent(event);
}

void TCrExpd_::accept()
{
    // The ticks are stored before the base class ends the dialog; ShowPriceListDialog reads them
    // through Chosen after exec has returned.
    FChosen = CheckedCaptions();
    TPriceListDialog::accept();
}

QString PriceListFolder(const QString &folder)
{
    QString place = folder;
    // The length test keeps a lone "/" as the root folder instead of turning it into an empty
    // path.
    if (place.size() > 1 && (place.endsWith(u'\\') || place.endsWith(u'/')))
        place.chop(1);
    return place;
}

bool ShowPriceListDialog(const QString &folder, const QString &fileName)
{
    const QString place = PriceListFolder(folder);
    TTableText table;
    try {
        table.LoadTableFromFile(fileName);
    } catch (...) {
        return false;
    }
    try {
        TCrExpd_ dialog(table, place, PluginOwnerWindow());
        // Cancelling counts as success: false is kept for a table that could not be loaded.
        if (dialog.exec() != QDialog::Accepted)
            return true;
        const TPriceListEditor editor = dialog.Editor();
        const QString templateFile = PriceListTemplateFile(place, editor);
        const QString resultFile = PriceListFile(place, editor);
        if (editor == TPriceListEditor::Word)
            ExportPriceListToWord(table, dialog.Chosen(), templateFile, resultFile, PluginOwnerWindow());
        else
            ExportPriceListToExcel(table, dialog.Chosen(), dialog.font(), templateFile, resultFile,
                                   PluginOwnerWindow());
    } catch (...) {
    }
    return true;
}

bool OpenPriceListTemplate(const QString &folder, TPriceListEditor editor)
{
    return OpenPriceListTemplateFile(PriceListTemplateFile(folder, editor));
}

bool CreatePriceListTemplate(const QString &folder, TPriceListEditor editor, QWidget *owner)
{
    const QString file = PriceListTemplateFile(folder, editor);
    return editor == TPriceListEditor::Word ? CreateWordPriceListTemplate(file, owner)
                                            : CreateExcelPriceListTemplate(file, owner);
}

void ExportPriceListToWord(const TTableText &table, const QStringList &captions, const QString &templateFile,
                           const QString &resultFile, QWidget *owner)
{
    TTablePriceListRows rows(table, captions);
    MakeWordPriceList(TableJob(rows, captions, templateFile, resultFile, owner));
}

void ExportPriceListToExcel(const TTableText &table, const QStringList &captions, const QFont &font,
                            const QString &templateFile, const QString &resultFile, QWidget *owner)
{
    TTablePriceListRows rows(table, captions);
    TPriceListJob job = TableJob(rows, captions, templateFile, resultFile, owner);
    // TableJob leaves the font alone, since only the Excel export is given one.
    job.Font = font;
    MakeExcelPriceList(job);
}
