// The price list, written once for the program and the main library: a copy of the
// price-list template with a table of the marked rows at its marker "###table&", made
// in our own office as a word-processor document (.doc) or a workbook (.xls), then
// shown; and the default templates. The callers give their rows through
// TPriceListRows and their differences through TPriceListJob.
#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

enum class TPriceListEditor { Word, Excel };

// The template's and the price list's file in a folder: "Шаблон прайс-листа" and
// "Прайс-лист" with ".doc" or ".xls".
QString PriceListTemplateFile(const QString &folder, TPriceListEditor editor);
QString PriceListFile(const QString &folder, TPriceListEditor editor);

// The rows of a price list.
class TPriceListRows
{
public:
    virtual ~TPriceListRows() = default;
    // How many rows are marked.
    virtual int MarkedCount() = 0;
    // Moves to the next marked row, the first at the first call; false past the last.
    virtual bool NextMarked() = 0;
    // The text of the current row under the caption of that place in the job's list.
    virtual QString Value(int caption) = 0;
};

struct TPriceListJob
{
    QStringList Captions;
    QString TemplateFile;
    QString ResultFile;
    TPriceListRows *Rows = nullptr;
    // The progress window's maximum.
    int ProgressMaximum = 0;
    // The workbook's font of "Прайс-лист" in A2 and of the captions, and its colour
    // (a stored colour number).
    QFont Font;
    int FontColour = 0;
    // The workbook's widths of the caption columns, in characters; none: not set.
    std::optional<QList<double>> Widths;
    // The owner of the message box.
    QWidget *Owner = nullptr;
};

// The default templates, written through the office started for them and ended again;
// true when the file was saved. An office that cannot be started is told in a box.
bool CreateWordPriceListTemplate(const QString &file, QWidget *owner);
bool CreateExcelPriceListTemplate(const QString &file, QWidget *owner);
// Opens an existing template (.doc, .xls) with the desktop; false when there is none.
bool OpenPriceListTemplateFile(const QString &file);

// The whole run: a price list that an office shows is told in a box and left as it is;
// the office started (when it cannot be, a box says so and nothing is opened), the
// template copied over the price list (a missing template is written anew first), the
// table filled in, the price list saved, the office ended and the price list opened
// with the desktop. Any failure after the start ends the run without a word and
// without opening anything; false then.
bool MakeWordPriceList(const TPriceListJob &job);
bool MakeExcelPriceList(const TPriceListJob &job);

// The spreadsheet run inside an office started already (which stays running): copy,
// fill, save and close.
bool FillExcelPriceListFile(const TPriceListJob &job);
