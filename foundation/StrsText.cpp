#include "foundation/StrsText.h"

#include "foundation/LibSysAllStrings.h"
#include "platform/Cp1251Codec.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr QChar kTab(u'\t');
const QString kMarkField = QStringLiteral("NAME");
const QString kOneTag = QStringLiteral("+");

// Where the cell stands in the line: [start, end). False when the line has fewer
// than column TABs (or the column is negative).
bool CellBounds(QStringView line, int column, qsizetype &start, qsizetype &end)
{
    if (column < 0)
        return false;
    // For the cells a, bc and d, column 1 skips the TAB at 1 and yields [2, 4); the last column
    // has no TAB after it and ends with the line.
    start = 0;
    for (int c = 0; c < column; ++c) {
        const qsizetype tab = line.indexOf(kTab, start);
        if (tab < 0)
            return false;
        start = tab + 1;
    }
    end = line.indexOf(kTab, start);
    if (end < 0)
        end = line.size();
    return true;
}

bool ReplaceCell(QString &line, int column, const QString &value)
{
    qsizetype start = 0;
    qsizetype end = 0;
    if (!CellBounds(line, column, start, end))
        return false;
    line.replace(start, end - start, value);
    return true;
}

// A header line's cells: a TAB at its very end adds no empty cell, an empty line has none.
QStringList HeaderCells(const QString &line)
{
    if (line.isEmpty())
        return {};
    QStringList cells = line.split(kTab);
    if (line.endsWith(kTab))
        cells.removeLast();
    return cells;
}

int WholeNumberOr(QStringView text, int fallback)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : fallback;
}

[[noreturn]] void RaiseIndexError(const char *what)
{
    throw std::out_of_range(what);
}

} // namespace

int TMyTextField::AsInteger() const
{
    return WholeNumberOr(FText, 1);
}

bool IsMarkValue(QStringView text)
{
    if (text.isEmpty() || text == kOneTag)
        return true;
    bool ok = false;
    (void)text.toInt(&ok);
    return ok;
}

QString BoundedTagCount(const QString &count)
{
    bool ok = false;
    const int value = count.toInt(&ok);
    return ok && value > MaxTagCount ? QString::number(MaxTagCount) : count;
}

void TTableText::SetLines(QStringView text)
{
    QStringList::operator=(SplitTextLines(text));
}

void TTableText::LoadTableFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the table file cannot be read");
    SetLines(DecodeCp1251(file.readAll()));
    EnsureMarkColumn();
    SplitHeader();
}

void TTableText::LoadTableFromText(QStringView text)
{
    SetTableText(text);
    EnsureMarkColumn();
    SplitHeader();
}

void TTableText::SetTableText(QStringView text)
{
    FTextCache = text.toString();
    SetLines(text);
    SplitHeader();
}

QString TTableText::GetTableText() const
{
    qsizetype size = 0;
    for (const QString &line : *this)
        size += line.size() + 2;
    QString text;
    text.reserve(size);
    for (const QString &line : *this) {
        text += line;
        text += u"\r\n";
    }
    FTextCache = text;
    return text;
}

bool TTableText::SaveTableToFile(const QString &fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = EncodeCp1251(GetTableText());
    // QSaveFile replaces the target only in commit(); a short write skips it, so the old file
    // stays.
    return file.write(bytes) == bytes.size() && file.commit();
}

bool TTableText::HasMarkColumn() const
{
    if (isEmpty())
        return false;
    const QString names = UpperCaseLatin(at(0));
    return names.contains(kMarkField + kTab) || names.endsWith(kMarkField);
}

bool TTableText::FirstColumnIsMarks() const
{
    if (HasMarkColumn())
        return true;
    for (qsizetype i = 1; i < size(); ++i) {
        const QString &line = at(i);
        const qsizetype tab = line.indexOf(kTab);
        if (tab < 0 || !IsMarkValue(QStringView(line).first(tab)))
            return false;
    }
    return true;
}

void TTableText::AddMarkColumn()
{
    const QString prefix = kOneTag + kTab;
    for (QString &line : *this)
        line.prepend(prefix);
}

void TTableText::InsertMarkHeader()
{
    if (isEmpty())
        return;
    const qsizetype tab = at(0).indexOf(kTab);
    if (tab < 0)
        return;
    // The first line is copied with NAME for its first cell, and the original moves down to become
    // the captions: the cells +, Title, Price get NAME, Title, Price above them.
    prepend(kMarkField + at(0).sliced(tab));
}

void TTableText::EnsureMarkColumn()
{
    if (HasMarkColumn())
        return;
    if (!FirstColumnIsMarks())
        AddMarkColumn();
    InsertMarkHeader();
}

void TTableText::SplitHeader()
{
    if (size() < 2)
        RaiseIndexError("the table lacks its header lines");
    QStringList names = HeaderCells(at(0));
    // Stored through the same conversion that FieldIndex() applies to the name it seeks, or the
    // two would not match.
    for (QString &name : names)
        name = UpperCaseLatin(name);
    FFieldNames = std::move(names);
    FCaptions = HeaderCells(at(1));
}

int TTableText::LastRow() const
{
    return size() < 3 ? 0 : int(size()) - 1;
}

QString TTableText::GetCaption(int index) const
{
    if (index < 0 || index >= FCaptions.size())
        RaiseIndexError("no caption at that index");
    return FCaptions.at(index);
}

QString TTableText::GetCell(int row, int column) const
{
    if (row < 0 || row >= size())
        RaiseIndexError("no line at that index");
    const QString &line = at(row);
    qsizetype start = 0;
    qsizetype end = 0;
    if (!CellBounds(line, column, start, end))
        RaiseIndexError("the row has no cell at that index");
    return line.sliced(start, end - start);
}

bool TTableText::SetCell(int row, int column, const QString &value)
{
    // Rows 0 and 1 are the header and are not changed here. The result speaks of the row alone: a
    // row too short for the column stays as it is and still gives true.
    if (row < 2 || row >= size())
        return false;
    ReplaceCell((*this)[row], column, value);
    return true;
}

bool TTableText::FillCell(int row, int column, bool onlyWhenEmpty, const QString &value)
{
    if (onlyWhenEmpty && !GetCell(row, column).isEmpty())
        return false;
    return SetCell(row, column, value);
}

bool TTableText::FillColumn(int column, const QString &value, bool onlyWhenEmpty)
{
    try {
        // Starts at 0, but SetCell() refuses the header lines. With onlyWhenEmpty, a line too
        // short for the column ends the loop through the exception; rows filled before it stay
        // filled.
        for (int row = 0; row < size(); ++row)
            FillCell(row, column, onlyWhenEmpty, value);
    } catch (const std::out_of_range &) {
        return false;
    }
    return true;
}

bool TTableText::FillColumnByName(QStringView name, const QString &value, bool onlyWhenEmpty)
{
    const int column = FieldIndex(name);
    return column >= 0 && FillColumn(column, value, onlyWhenEmpty);
}

bool TTableText::First()
{
    if (size() < 3)
        return false;
    FRow = 2;
    return true;
}

bool TTableText::Next()
{
    if (size() < 3)
        return false;
    // Stops at size(), one past the last row, where Eof() is true. The result says only that there
    // are data rows, so a loop must test Eof().
    if (FRow < size())
        ++FRow;
    return true;
}

bool TTableText::Eof() const
{
    return size() < 3 || FRow >= size();
}

TMyTextField &TTableText::Fields(int column)
{
    QString cell;
    try {
        cell = GetCell(FRow, column);
    } catch (const std::out_of_range &) {
    }
    // FField is shared by Fields(), FieldByName() and CellByName(): a reference returned earlier
    // shows the new cell after the next call.
    FField.SetAsString(cell);
    return FField;
}

TMyTextField &TTableText::FieldByName(QStringView name)
{
    return CellByName(FRow, name);
}

TMyTextField &TTableText::CellByName(int row, QStringView name)
{
    const int column = FieldIndex(name);
    // An unknown name reads as empty, but a row that is missing or too short makes GetCell()
    // throw, unlike in Fields().
    FField.SetAsString(column < 0 ? QString() : GetCell(row, column));
    return FField;
}

int TTableText::FieldIndex(QStringView name) const
{
    return int(FFieldNames.indexOf(UpperCaseLatin(name)));
}

void TTableText::DeleteUnmarkedRows()
{
    if (size() <= 2)
        return;
    const int column = FieldIndex(kMarkField);
    // Kept rows move up in place: one pass, however many rows go.
    qsizetype kept = 2;
    for (qsizetype i = 2; i < size(); ++i) {
        qsizetype start = 0;
        qsizetype end = 0;
        // An empty mark, a row too short for the mark column, or a table without that column means
        // the row goes.
        if (column >= 0 && CellBounds(at(i), column, start, end) && end > start) {
            if (kept != i)
                (*this)[kept] = std::move((*this)[i]);
            ++kept;
        }
    }
    resize(kept);
}

qint64 TTableText::TagCount(QStringView name) const
{
    const int column = FieldIndex(name);
    qint64 tags = 0;
    qsizetype start = 0;
    qsizetype end = 0;
    for (qsizetype i = 2; i < size(); ++i) {
        const QString &line = at(i);
        int count = 1;
        if (column >= 0 && CellBounds(line, column, start, end)) {
            const QStringView cell = QStringView(line).sliced(start, end - start);
            if (cell != kOneTag)
                count = WholeNumberOr(cell, 1);
        }
        // Marks of +, 3 and 0 add up to 1 + 3 + 1 = 5: a row counts at least once.
        tags += std::max(count, 1);
    }
    return tags;
}

bool TTableText::ExpandMarkedRows(QStringView name)
{
    const int column = FieldIndex(name);
    qsizetype start = 0;
    qsizetype end = 0;
    // An unreadable cursor cell (no such row, or a short one) counts as empty too.
    if (column < 0 || FRow < 0 || FRow >= size() || !CellBounds(at(FRow), column, start, end) || end == start)
        return true;

    // Counted before anything is copied: a refused table stays as it was.
    const qint64 tags = TagCount(name);
    if (tags > MaxTagsPerPrint)
        return false;

    QStringList expanded;
    expanded.reserve(2 + tags);
    for (qsizetype i = 0; i < size(); ++i) {
        QString line = std::move((*this)[i]);
        if (i < 2 || !CellBounds(line, column, start, end)) {
            expanded.append(std::move(line));
            continue;
        }
        const QStringView cell = QStringView(line).sliced(start, end - start);
        int copies = 1;
        if (cell != kOneTag) {
            // Read before the replace, since cell is a view into line. The mark becomes +, so a
            // second run does not multiply the rows again.
            copies = WholeNumberOr(cell, 1);
            line.replace(start, end - start, kOneTag);
        }
        // Makes copies - 1 extra lines, and the append below adds the last: a mark of 3 gives
        // three lines, 0 or -2 still one.
        for (int copy = 1; copy < copies; ++copy)
            expanded.append(line);
        expanded.append(std::move(line));
    }
    QStringList::operator=(std::move(expanded));
    return true;
}
