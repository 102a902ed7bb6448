// Text tables: the rows handed from the program to the libraries as one text. Line 0
// holds the field names, line 1 the captions, every further line one row; cells are
// separated by TAB, lines end with CR LF. The mark column NAME holds "+" for one tag,
// a whole number for that many, or nothing for an unmarked row.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The holder in which the column lookups return a cell. It is shared: each lookup
// overwrites what the one before returned.
class TMyTextField
{
public:
    const QString &AsString() const { return FText; }
    // 1 when the text is not a whole number ("+" and the empty text included).
    int AsInteger() const;
    void SetAsString(const QString &text) { FText = text; }

private:
    QString FText = QStringLiteral("1123");
};

// True for the empty text, "+" or a whole number.
bool IsMarkValue(QStringView text);

// The tag-count dialog gives 2 to MaxTagCount; one print makes at most MaxTagsPerPrint
// tags, so that no count can exhaust the memory of a print.
inline constexpr int MaxTagCount = 100;
inline constexpr int MaxTagsPerPrint = 100000;
// A tag count as an import or a paste stores it: a whole number above MaxTagCount
// becomes MaxTagCount; every other text stays as it is.
QString BoundedTagCount(const QString &count);

// A string list with one entry per text line that knows the table layout. Reading a
// cell that the row lacks, a caption past the last, or a header line that the table
// lacks raises std::out_of_range.
class TTableText : public QStringList
{
public:
    TTableText() = default;
    virtual ~TTableText() = default;

    // The file's lines (Windows-1251; CR, LF or CR LF end a line), then the mark
    // column is ensured and the header split. Raises std::runtime_error when the file
    // cannot be read.
    virtual void LoadTableFromFile(const QString &fileName);
    // SetTableText, EnsureMarkColumn, SplitHeader.
    void LoadTableFromText(QStringView text);
    // The lines become the text's lines and the header is split; the mark column is
    // not checked.
    void SetTableText(QStringView text);
    // Every line ended by CR LF, the last one too.
    QString GetTableText() const;
    // GetTableText in Windows-1251; false when the file cannot be written.
    bool SaveTableToFile(const QString &fileName) const;

    // Line 0 has a field NAME (or one merely ending in NAME) before a TAB, or ends with NAME.
    bool HasMarkColumn() const;
    // The mark column exists, or every line from line 1 on has a TAB and a first
    // cell that is a mark value.
    bool FirstColumnIsMarks() const;
    // Puts "+" and a TAB in front of every line, the header lines included.
    void AddMarkColumn();
    // When line 0 has a TAB: a new line 0 of NAME and the old one's other cells.
    void InsertMarkHeader();
    // So a table without NAME gets one, each row marked "+" unless its first column
    // already held marks.
    void EnsureMarkColumn();
    // Field names := the cells of line 0 upper-cased (A-Z); captions := those of line 1.
    void SplitHeader();

    // The last line index, or 0 with fewer than 3 lines.
    int LastRow() const;
    int FieldCount() const { return int(FFieldNames.size()); }
    const QStringList &FieldNames() const { return FFieldNames; }
    QString GetCaption(int index) const;

    // A TAB at the end of a line stands before one more, empty cell.
    QString GetCell(int row, int column) const;
    // False for the header lines and for lines that do not exist; a column past the
    // row's last cell leaves the line unchanged and gives true.
    bool SetCell(int row, int column, const QString &value);
    // SetCell, or with onlyWhenEmpty only when the cell is empty (false otherwise).
    bool FillCell(int row, int column, bool onlyWhenEmpty, const QString &value);
    // FillCell on every line; false when a cell could not be read.
    bool FillColumn(int column, const QString &value, bool onlyWhenEmpty);
    // FillColumn of the column so named; false when there is none.
    bool FillColumnByName(QStringView name, const QString &value, bool onlyWhenEmpty);

    // The row cursor: a line index, 2 at first.
    bool First();
    bool Next();
    bool Eof() const;
    int CurrentRow() const { return FRow; }
    QString GetCurrentCell(int column) const { return GetCell(FRow, column); }
    bool SetCurrentCell(int column, const QString &value) { return SetCell(FRow, column, value); }
    // The cursor row's cell; empty for a negative column or a cell the row lacks.
    TMyTextField &Fields(int column);
    // The cursor row's (or the row's) cell of the named column; empty when there is
    // no such column, std::out_of_range when the row lacks the cell.
    TMyTextField &FieldByName(QStringView name);
    TMyTextField &CellByName(int row, QStringView name);

    // Drops every row whose NAME cell is empty or missing.
    void DeleteUnmarkedRows();
    // The tags the rows make by their counts in the named column: "+", a count below 2
    // and a cell that is no number make one.
    qint64 TagCount(QStringView name) const;
    // Each row stands as many times as its count in the named column, every copy
    // marked "+"; nothing changes when the cursor row's cell is empty. False, with the
    // table unchanged, when the rows would add up to more than MaxTagsPerPrint tags.
    bool ExpandMarkedRows(QStringView name);

private:
    int FieldIndex(QStringView name) const;
    void SetLines(QStringView text);

    QStringList FFieldNames;
    QStringList FCaptions;
    TMyTextField FField;
    mutable QString FTextCache;
    int FRow = 2;
};
