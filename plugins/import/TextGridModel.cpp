// A delimited text file cut into the cells of the text import's grid.
#include "plugins/import/TextGridModel.h"

#include "foundation/LibSysAllStrings.h"
#include "platform/Cp1251Codec.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

// The letters of the Russian alphabet (А-Я, а-я, Ё, ё) that the bytes give in each
// 8-bit code page, counted without decoding the text twice.
qsizetype Windows1251Letters(QByteArrayView bytes)
{
    qsizetype letters = 0;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // The letters А to я fill 0xC0 to 0xFF without a gap; Ё and ё lie apart at 0xA8 and 0xB8.
        if (b >= 0xC0 || b == 0xA8 || b == 0xB8)
            ++letters;
    }
    return letters;
}

qsizetype Cp866Letters(QByteArrayView bytes)
{
    qsizetype letters = 0;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // The alphabet is split in two here: the bytes between 0xAF and 0xE0 are mostly
        // frame-drawing characters and are not counted.
        if ((b >= 0x80 && b <= 0xAF) || (b >= 0xE0 && b <= 0xF1))
            ++letters;
    }
    return letters;
}

// The quoted cell that starts at from (on its opening quote), and where the next cell
// starts (-1 when the line ends with this one); false when the quotes make no cell.
bool QuotedCell(QStringView line, qsizetype from, QStringView separator, QString &cell, qsizetype &next)
{
    // After a false result cell may hold part of a text, which the caller does not use.
    cell.clear();
    const qsizetype size = line.size();
    for (qsizetype i = from + 1; i < size; ++i) {
        if (line[i] != u'"') {
            cell += line[i];
            continue;
        }
        // With ";" as separator, the line "a ""b"";c";d gives the cell a "b";c, and next is 12,
        // the place of d.
        if (i + 1 < size && line[i + 1] == u'"') {
            cell += u'"';
            ++i;
            continue;
        }
        // The closing quote: one cell only when the line or the cell ends here.
        if (i + 1 == size) {
            next = -1;
            return true;
        }
        if (line.sliced(i + 1).startsWith(separator)) {
            next = i + 1 + separator.size();
            return true;
        }
        // Text follows the closing quote, as in "ab"c, so the caller cuts the cell literally,
        // quotes included.
        return false;
    }
    // No closing quote was found. The caller then treats the opening one as plain text, so it does
    // not swallow the separators after it.
    return false;
}

} // namespace

QString DecodeSourceText(const QByteArray &bytes)
{
    // The three mark bytes are skipped, or they would become part of the first cell.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    // Stateless makes a sequence cut off at the end of the bytes an error, where the decoder would
    // otherwise wait for more input. Plain ASCII passes as UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder dos("IBM866", QStringDecoder::Flag::Stateless);
    // Where Qt has no such codec the decoder is not valid, and the text is read as Windows-1251.
    if (dos.isValid() && Cp866Letters(bytes) > Windows1251Letters(bytes))
        return dos.decode(bytes);
    return DecodeCp1251(bytes);
}

namespace {

// Hands each cell of the line to add, as SplitSourceLine describes them.
template<typename Add> void ForEachSourceCell(QStringView line, QStringView separator, Add &&add)
{
    // An empty separator would be found at every position without moving on, and the loop below
    // would not end.
    if (separator.isEmpty()) {
        add(line);
        return;
    }
    // A separator holding a quote would make the quoting rules ambiguous.
    const bool quoting = !separator.contains(u'"');
    QString quoted;
    qsizetype position = 0;
    for (;;) {
        qsizetype next = 0;
        if (quoting && position < line.size() && line[position] == u'"' &&
            QuotedCell(line, position, separator, quoted, next)) {
            // The view points into quoted, which the next quoted cell overwrites, so add has to
            // copy the text before it returns.
            add(QStringView(quoted));
            if (next < 0)
                return;
            position = next;
            continue;
        }
        const qsizetype found = line.indexOf(separator, position);
        if (found < 0) {
            // After a separator at the line's end position equals the line's length, so this adds
            // the empty last cell: "a;b;" gives three cells. An empty line gives one empty cell.
            add(line.sliced(position));
            return;
        }
        add(line.sliced(position, found - position));
        position = found + separator.size();
    }
}

} // namespace

QStringList SplitSourceLine(QStringView line, QStringView separator)
{
    QStringList cells;
    ForEachSourceCell(line, separator, [&](QStringView cell) { cells.append(cell.toString()); });
    return cells;
}

TTextGridModel::TTextGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

bool TTextGridModel::LoadFile(const QString &path, const QString &separator)
{
    QFile file(path);
    QByteArray bytes;
    bool readable = file.open(QIODevice::ReadOnly);
    if (readable) {
        bytes = file.readAll();
        readable = file.error() == QFileDevice::NoError;
    }
    // The file is already read; all changes to the cells lie inside one reset, so attached views
    // do not meet a half-filled grid.
    beginResetModel();
    FReadable = readable;
    Fill(readable ? DecodeSourceText(bytes) : QString(), separator);
    endResetModel();
    return readable;
}

void TTextGridModel::SetText(const QString &text, const QString &separator)
{
    beginResetModel();
    FReadable = true;
    Fill(text, separator);
    endResetModel();
}

void TTextGridModel::Fill(const QString &text, const QString &separator)
{
    FCells.clear();
    FCellStart.clear();
    // Holds one entry more than there are lines, which LineCount relies on; it must not become
    // empty.
    FRowFirstCell = { 0 };
    FWidest.clear();
    FColumns = 0;
    // The cells take no more room than the text they come from.
    FCells.reserve(text.size());
    const QList<QStringView> lines = TextLineViews(text);
    FRowFirstCell.reserve(lines.size() + 1);
    for (QStringView line : lines) {
        int column = 0;
        ForEachSourceCell(line, separator, [&](QStringView cell) {
            FCellStart.append(FCells.size());
            FCells.append(cell);
            // Columns are met in order from 0, so a new one is at most one past the end and a
            // single append is enough.
            if (column == FWidest.size())
                FWidest.append(0);
            FWidest[column] = std::max(FWidest[column], int(cell.size()));
            ++column;
        });
        FRowFirstCell.append(FCellStart.size());
    }
    // The closing entry lets CellView find the end of the last cell. The lines "a;bc" and "d" give
    // FCells "abcd", FCellStart 0, 1, 3, 4 and FRowFirstCell 0, 2, 3.
    FCellStart.append(FCells.size());
    FColumns = int(FWidest.size());
}

QStringView TTextGridModel::CellView(int row, int column) const
{
    if (row < 1 || row > LineCount() || column < 1)
        return {};
    const qsizetype cell = FRowFirstCell[row - 1] + column - 1;
    // Rows may have fewer cells than the grid has columns. In the example in Fill, row 1 column 3
    // gives cell 2, which already belongs to row 2, so it reads as empty.
    if (cell >= FRowFirstCell[row])
        return {};
    return QStringView(FCells).sliced(FCellStart[cell], FCellStart[cell + 1] - FCellStart[cell]);
}

QString TTextGridModel::Cell(int row, int column) const
{
    return CellView(row, column).toString();
}

QStringList TTextGridModel::RowCells(int row) const
{
    QStringList cells;
    cells.reserve(FColumns);
    // Runs to the grid's width, so a short row is filled up with empty texts and each row gives a
    // list of the same length.
    for (int column = 1; column <= FColumns; ++column)
        cells.append(Cell(row, column));
    return cells;
}

int TTextGridModel::WidestCell(int column) const
{
    return column >= 1 && column <= FWidest.size() ? FWidest[column - 1] : 0;
}

int TTextGridModel::rowCount(const QModelIndex &parent) const
{
    // Cells of a table have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : LineCount();
}

int TTextGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FColumns;
}

QVariant TTextGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    // Qt counts rows and columns from 0, Cell from 1.
    return Cell(index.row() + 1, index.column() + 1);
}

QVariant TTextGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Rows and columns are both numbered from 1, the numbers Cell takes.
    return QString::number(section + 1);
}
