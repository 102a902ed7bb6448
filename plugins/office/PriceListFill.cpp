// The price list through the word-processor and spreadsheet routines.
#include "plugins/office/PriceListFill.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "mainwin/CrCRSS.h"
#include "platform/DesktopLauncher.h"
#include "platform/PathTools.h"
#include "platform/office/UnoValues.h"
#include "plugins/office/DocumentInUse.h"
#include "plugins/office/ME042008.h"
#include "plugins/office/MW042008.h"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>

#include <QFileInfo>
#include <QVariant>

#include <algorithm>

using namespace com::sun::star;

namespace {

const QString kMarker = QStringLiteral("###table&");

QString Extension(TPriceListEditor editor)
{
    return editor == TPriceListEditor::Word ? QStringLiteral(".doc") : QStringLiteral(".xls");
}

// The progress window of one fill, closed however the fill ends.
class TFillProgress
{
public:
    explicit TFillProgress(int maximum)
    {
        ShowProgress(maximum, TProgressFormStyle::StayOnTop, QString());
        ResetProgress();
    }
    ~TFillProgress()
    {
        ResetProgress();
        CloseProgress();
    }
    TFillProgress(const TFillProgress &) = delete;
    TFillProgress &operator=(const TFillProgress &) = delete;
};

QString WordTemplateText()
{
    return TxtPriceList() + u'\n' + u'(' + TxtPriceListHeaderPlaceholder() + u')' + QStringLiteral("\n\n") + kMarker +
        QStringLiteral("  <-----(") + TxtPriceListTablePlaceholder() + QStringLiteral(". ") +
        TxtDoNotDeleteTheseChars() + QStringLiteral(".)") + QStringLiteral("\n\n") + u'(' +
        TxtPriceListSignaturePlaceholder() + u')';
}

// The default templates, written in the office that runs already.
bool WriteWordTemplate(const QString &file)
{
    if (!WordAddDocument())
        return false;
    const bool saved = WordInsertText(WordTemplateText(), true) && WordSaveAs(file);
    WordCloseDocument();
    return saved;
}

bool WriteExcelTemplate(const QString &file)
{
    if (!ExcelAddWorkbook())
        return false;
    const bool saved = ExcelSetRange(1, QStringLiteral("A2"), TxtPriceList()) &&
        ExcelSetRange(1, QStringLiteral("A3"), u'(' + TxtPriceListHeaderPlaceholder() + u')') &&
        ExcelSetRange(1, QStringLiteral("A5"), kMarker) &&
        ExcelSetRange(1, QStringLiteral("C5"),
                      QStringLiteral("  <-----(") + TxtPriceListTablePlaceholder() + QStringLiteral(". ") +
                          TxtDoNotDeleteTheseChars() + QStringLiteral(".)")) &&
        ExcelSetRange(1, QStringLiteral("A7"), u'(' + TxtPriceListSignaturePlaceholder() + u')') && ExcelSaveAs(file);
    ExcelCloseWorkbook();
    return saved;
}

// The template copied over the price list. Only a missing template is written anew: a
// copy that fails for another reason (a price list that cannot be replaced) never
// overwrites the user's own template.
bool CopyTemplate(const TPriceListJob &job, bool (*writeTemplate)(const QString &))
{
    if (job.TemplateFile.isEmpty() || job.ResultFile.isEmpty())
        return false;
    if (CopyFileOver(job.TemplateFile, job.ResultFile))
        return true;
    if (QFileInfo::exists(job.TemplateFile))
        return false;
    return writeTemplate(job.TemplateFile) && CopyFileOver(job.TemplateFile, job.ResultFile);
}

// A price list that an office shows is left as it is.
bool ResultIsFree(const TPriceListJob &job)
{
    return DocumentIsFree(job.ResultFile, ShowPriceListInUse, job.Owner);
}

// The rows go to the office a block at a time: one call per cell or row costs more
// than the writing itself.
constexpr int kRowsPerCall = 100;

// Rows of texts into the active document's table (numbered from 1) from a row on (from
// 1), in one call.
bool SetWordTableRows(int table, int firstRow, const QList<QStringList> &rows)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<container::XIndexAccess> tables(
            uno::Reference<text::XTextTablesSupplier>(WordActiveDocumentObject(), uno::UNO_QUERY_THROW)
                ->getTextTables(),
            uno::UNO_QUERY_THROW);
        if (table < 1 || table > tables->getCount() || rows.isEmpty())
            return false;
        const sal_Int32 columns = sal_Int32(rows.first().size());
        uno::Sequence<uno::Sequence<uno::Any>> data(sal_Int32(rows.size()));
        for (sal_Int32 r = 0; r < data.getLength(); ++r) {
            uno::Sequence<uno::Any> cells(columns);
            for (sal_Int32 c = 0; c < columns; ++c)
                cells.getArray()[c] <<= ToUno(rows[r].value(c));
            data.getArray()[r] = cells;
        }
        const uno::Reference<table::XCellRange> cells(tables->getByIndex(table - 1), uno::UNO_QUERY_THROW);
        uno::Reference<sheet::XCellRangeData>(
            cells->getCellRangeByPosition(0, firstRow - 1, columns - 1, firstRow + data.getLength() - 2),
            uno::UNO_QUERY_THROW)
            ->setDataArray(data);
        return true;
    });
}

bool FillWordPriceListFile(const TPriceListJob &job)
{
    if (!job.Rows || job.Captions.isEmpty() || !CopyTemplate(job, WriteWordTemplate) ||
        !WordOpenDocument(job.ResultFile))
        return false;
    // Without the marker the table goes to the start of the document.
    WordGoToStart();
    WordFind(kMarker);
    // The table is made at its full size at once and its rows are written a block at a
    // time: a row appended, or a cell written, one call at a time makes the word
    // processor lay the growing table out again each time.
    const int columns = int(job.Captions.size());
    // Our office numbers its tables in the order they were made, so the count is the
    // new table's number, whatever tables follow the marker.
    int table = 0;
    bool filled = WordAddTable(1 + job.Rows->MarkedCount(), columns, table);
    {
        TFillProgress progress(job.ProgressMaximum);
        for (int j = 0; filled && j < columns; ++j)
            filled = WordSetCellText(table, 1, j + 1, job.Captions[j]);
        int row = 1;
        QList<QStringList> block;
        auto writeBlock = [&] {
            if (filled && !block.isEmpty())
                filled = SetWordTableRows(table, row - int(block.size()) + 1, block);
            block.clear();
        };
        while (filled && job.Rows->NextMarked()) {
            QStringList values;
            for (int j = 0; j < columns; ++j)
                values.append(job.Rows->Value(j));
            block.append(values);
            ++row;
            if (block.size() == kRowsPerCall)
                writeBlock();
            StepProgress();
        }
        writeBlock();
    }
    filled = filled && WordSaveAs(job.ResultFile);
    WordCloseDocument();
    return filled;
}

// Rows top to bottom of the first columns.
QString BlockRange(int top, int bottom, int columns)
{
    return QStringLiteral("A%1:%2%3").arg(top).arg(ColumnLetter(columns)).arg(bottom);
}

} // namespace

QString PriceListTemplateFile(const QString &folder, TPriceListEditor editor)
{
    return JoinPath(folder, TxtPriceListTemplate() + Extension(editor));
}

QString PriceListFile(const QString &folder, TPriceListEditor editor)
{
    return JoinPath(folder, TxtPriceList() + Extension(editor));
}

bool CreateWordPriceListTemplate(const QString &file, QWidget *owner)
{
    if (!WordStart()) {
        ShowNeedWordProcessor(owner);
        return false;
    }
    const bool saved = WriteWordTemplate(file);
    // The office has ended when this returns, so the file is complete.
    WordQuit();
    return saved;
}

bool CreateExcelPriceListTemplate(const QString &file, QWidget *owner)
{
    if (!ExcelStart()) {
        ShowNeedSpreadsheet(owner);
        return false;
    }
    const bool saved = WriteExcelTemplate(file);
    ExcelQuit();
    return saved;
}

bool OpenPriceListTemplateFile(const QString &file)
{
    return OpenDocumentWithDesktop(file, { QStringLiteral("doc"), QStringLiteral("xls") });
}

bool MakeWordPriceList(const TPriceListJob &job)
{
    if (!ResultIsFree(job))
        return false;
    if (!WordStart()) {
        ShowNeedWordProcessor(job.Owner);
        return false;
    }
    const bool made = FillWordPriceListFile(job);
    WordQuit();
    return made && OpenDocumentWithDesktop(job.ResultFile, { QStringLiteral("doc") });
}

bool MakeExcelPriceList(const TPriceListJob &job)
{
    if (!ResultIsFree(job))
        return false;
    if (!ExcelStart()) {
        ShowNeedSpreadsheet(job.Owner);
        return false;
    }
    const bool made = FillExcelPriceListFile(job);
    ExcelQuit();
    return made && OpenDocumentWithDesktop(job.ResultFile, { QStringLiteral("xls") });
}

bool FillExcelPriceListFile(const TPriceListJob &job)
{
    const int columns = int(job.Captions.size());
    if (!job.Rows || columns == 0 || !CopyTemplate(job, WriteExcelTemplate) || !ExcelOpenWorkbook(job.ResultFile))
        return false;
    QString address;
    QString letters;
    int top = 0;
    int rows = 0;
    int width = 0;
    bool filled = ExcelSetRange(1, QStringLiteral("A2"), TxtPriceList()) &&
        ExcelSetFont(1, QStringLiteral("A2"), job.Font, job.FontColour) && ExcelFindCell(1, kMarker);
    if (filled) {
        ExcelSelectionInfo(address, rows, width, filled);
        SplitCellAddress(address, letters, top);
    }
    // Each inserted row pushes the marker down, so that the last data row falls on it.
    const int marked = filled ? job.Rows->MarkedCount() : 0;
    filled = filled && top > 0 && ExcelInsertRows(1, top, marked);
    {
        TFillProgress progress(job.ProgressMaximum);
        if (filled) {
            QVariantList captions;
            for (const QString &caption : job.Captions)
                captions.append(caption);
            const QString header = BlockRange(top, top, columns);
            filled = ExcelSetRange(1, header, QVariantList { QVariant(captions) }) &&
                ExcelSetWrapText(1, header, true) && ExcelSetFont(1, header, job.Font, job.FontColour);
        }
        for (int j = 0; filled && job.Widths && j < columns && j < job.Widths->size(); ++j)
            filled = ExcelSetColumnWidth(1, j + 1, std::min((*job.Widths)[j], 100.0));
        int row = top;
        QVariantList block;
        auto writeBlock = [&] {
            if (filled && !block.isEmpty())
                filled = ExcelSetRange(1, BlockRange(row - int(block.size()) + 1, row, columns), block);
            block.clear();
        };
        while (filled && job.Rows->NextMarked()) {
            QVariantList values;
            for (int j = 0; j < columns; ++j)
                values.append(job.Rows->Value(j));
            block.append(QVariant(values));
            ++row;
            if (block.size() == kRowsPerCall)
                writeBlock();
            StepProgress();
        }
        writeBlock();
        if (filled && row > top)
            filled = ExcelSetWrapText(1, BlockRange(top + 1, row, columns), true);
    }
    filled = filled && ExcelSaveAs(job.ResultFile);
    ExcelCloseWorkbook();
    return filled;
}
