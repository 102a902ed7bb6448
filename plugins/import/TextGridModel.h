// A delimited text file as the text import shows it: its encoding found, its lines cut
// into cells at a separator, and the cells as a table model for the grid and as rows
// for the loader.
#pragma once

#include "plugins/import/ImportLoader.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The file's text. A UTF-8 byte-order mark, or bytes that are valid UTF-8, give UTF-8;
// other bytes are Windows-1251 or DOS (CP866), whichever gives more letters of the
// Russian alphabet, Windows-1251 on a tie.
QString DecodeSourceText(const QByteArray &bytes);

// One line cut at every occurrence of the separator (which may be several characters
// long); the rest after the last one is the last cell, so a line ending in the
// separator ends in an empty cell. A cell that begins with a double quote and whose
// closing quote ends the line or stands before the separator is one cell without its
// outer quotes, "" inside read as ", separators inside kept; anything else is taken
// literally. An empty separator keeps the line whole.
QStringList SplitSourceLine(QStringView line, QStringView separator);

class TTextGridModel : public QAbstractTableModel, public TImportRows
{
    Q_OBJECT

public:
    explicit TTextGridModel(QObject *parent = nullptr);

    // Reads the file and cuts its lines; false, and an empty grid, when it cannot be
    // opened or read. CR LF, LF or CR end a line; a line end at the very end adds none.
    bool LoadFile(const QString &path, const QString &separator);
    void SetText(const QString &text, const QString &separator);
    // Whether the last load read its file (an empty file reads).
    bool Readable() const { return FReadable; }

    // Grid terms: rows are the lines from 1, columns the cells from 1; anything else,
    // column 0 included, is empty.
    int LineCount() const { return int(FRowFirstCell.size()) - 1; }
    int CellColumnCount() const { return FColumns; }
    QString Cell(int row, int column) const;
    // The cells of a row from column 1 to the last column of the grid.
    QStringList RowCells(int row) const;
    // The length in characters of the longest cell of a column.
    int WidestCell(int column) const;

    bool IsOpen() const override { return FReadable; }
    QString ItemText(int row, int choice) const override { return Cell(row, choice + 1); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void Fill(const QString &text, const QString &separator);
    QStringView CellView(int row, int column) const;

    // Every cell of every row, one after the other in one text, so that a large file
    // costs a few allocations and not one per cell: cell i spans FCellStart[i] to
    // FCellStart[i + 1]; the cells of row r (from 1) are FRowFirstCell[r - 1] up to
    // FRowFirstCell[r].
    QString FCells;
    QList<qsizetype> FCellStart;
    QList<qsizetype> FRowFirstCell { 0 };
    QList<int> FWidest;
    int FColumns = 0;
    bool FReadable = true;
};
