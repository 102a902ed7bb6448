// A delimited text file cut into the cells of the text import's grid.
#include "plugins/import/TextGridModel.h"

#include "foundation/LibSysAllStrings.h"
#include "platform/Cp1251Codec.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

qsizetype RussianLetters(QStringView text)
{
    qsizetype letters = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x0410 && u <= 0x044F) || u == 0x0401 || u == 0x0451)
            ++letters;
    }
    return letters;
}

// The quoted cell that starts at from (on its opening quote), and where the next cell
// starts (-1 when the line ends with this one); false when the quotes make no cell.
bool QuotedCell(QStringView line, qsizetype from, QStringView separator, QString &cell, qsizetype &next)
{
    cell.clear();
    const qsizetype size = line.size();
    for (qsizetype i = from + 1; i < size; ++i) {
        if (line[i] != u'"') {
            cell += line[i];
            continue;
        }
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
        return false;
    }
    return false;
}

} // namespace

QString DecodeSourceText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QString windows = DecodeCp1251(bytes);
    QStringDecoder dos("IBM866", QStringDecoder::Flag::Stateless);
    if (!dos.isValid())
        return windows;
    QString cp866 = dos.decode(bytes);
    return RussianLetters(cp866) > RussianLetters(windows) ? cp866 : windows;
}

QStringList SplitSourceLine(QStringView line, QStringView separator)
{
    if (separator.isEmpty())
        return { line.toString() };
    // A separator holding a quote would make the quoting rules ambiguous.
    const bool quoting = !separator.contains(u'"');
    QStringList cells;
    QString quoted;
    qsizetype position = 0;
    for (;;) {
        qsizetype next = 0;
        if (quoting && position < line.size() && line[position] == u'"'
            && QuotedCell(line, position, separator, quoted, next)) {
            cells.append(quoted);
            if (next < 0)
                return cells;
            position = next;
            continue;
        }
        const qsizetype found = line.indexOf(separator, position);
        if (found < 0) {
            cells.append(line.sliced(position).toString());
            return cells;
        }
        cells.append(line.sliced(position, found - position).toString());
        position = found + separator.size();
    }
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
    FRows.clear();
    FWidest.clear();
    FColumns = 0;
    const QStringList lines = SplitTextLines(text);
    FRows.reserve(lines.size());
    for (const QString &line : lines) {
        QStringList cells = SplitSourceLine(line, separator);
        if (cells.size() > FWidest.size())
            FWidest.resize(cells.size(), 0);
        for (qsizetype i = 0; i < cells.size(); ++i)
            FWidest[i] = std::max(FWidest[i], int(cells[i].size()));
        FRows.append(std::move(cells));
    }
    FColumns = int(FWidest.size());
}

QString TTextGridModel::Cell(int row, int column) const
{
    if (row < 1 || row > FRows.size() || column < 1)
        return {};
    const QStringList &cells = FRows[row - 1];
    return column <= cells.size() ? cells[column - 1] : QString();
}

QStringList TTextGridModel::RowCells(int row) const
{
    QStringList cells;
    cells.reserve(FColumns);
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
    return Cell(index.row() + 1, index.column() + 1);
}

QVariant TTextGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::number(section + 1);
}
