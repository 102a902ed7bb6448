// Pasting a block of TAB-separated lines from the clipboard (as a spreadsheet copies it)
// into the goods grid. A block of one column goes at once into the grid's selected
// column; a wider one is first shown in a preview under the grid's column captions,
// where the user may move the data columns under other captions before pasting.
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QPushButton;
class QTableWidget;
class QWidget;
class TOvDBGrid;

// The lines of a pasted text split at TAB, their cells without line breaks and the bytes
// that delimit value strings. Columns is the widest line's number of fields.
struct TClipboardBlock
{
    QList<QStringList> Rows;
    int Columns = 0;
};
TClipboardBlock ReadClipboardBlock(const QString &text);

class TCRCLIPBD_ : public QDialog
{
    Q_OBJECT

public:
    TCRCLIPBD_(TOvDBGrid *grid, const QString &clipText, QWidget *owner = nullptr);

    // The block holds one data column: it is pasted without showing the preview.
    bool SingleColumn() const { return FSingleColumn == 1; }
    const TClipboardBlock &Block() const { return FBlock; }
    // The data column (from 1) that stands under the grid's column (from 0) now, or 0
    // when the preview column there holds no clipboard data.
    int DataColumnUnder(int gridColumn) const;
    // Writes the rows from the grid's current row down, appending rows past the last,
    // each cell under the grid column its data column stands under; the mark column
    // takes nothing. Inside one level of unsaved changes that stays open.
    void PasteRows();
    // The single column into the grid's selected column, the same way.
    void PasteSingleColumn();

    QTableWidget *StringGridCopy;
    QWidget *Panel1;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

private:
    // The titles and widths from the grid's columns, by visual position.
    void WriteTitles();
    // target[c]: the data column written into the grid's column c, 0 for none.
    void WriteRows(const QList<int> &dataOfColumn);

    QPointer<TOvDBGrid> FGrid;
    QString FClipText;
    TClipboardBlock FBlock;
    int FSingleColumn = -1;
};

// The clipboard's text holds a TAB; false also when it cannot be read.
bool ClipboardHasTable();
// The command: nothing without clipboard text; one column at once, a wider block after
// the preview was confirmed.
void PasteTableFromClipboard(TOvDBGrid *grid);
// The same with the preview's showing replaced: confirm answers whether it was
// confirmed (tests and benchmarks move columns there and answer).
void PasteTableFromClipboard(TOvDBGrid *grid, const std::function<bool(TCRCLIPBD_ &preview)> &confirm);
