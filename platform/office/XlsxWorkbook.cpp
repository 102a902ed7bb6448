/*
 * Turns an xlsx package into a model that can be edited, and back into a package. Opening reads
 * the workbook part, the sheet list and the workbook-wide names; each sheet, the shared strings,
 * the styles and the custom properties are parsed on first use. A sheet lifts its cells, merges
 * and column spans out of the XML tree, leaves the rest in the tree, and joins both again when
 * stored. Cells point to texts and formats by index into workbook-wide lists that only grow, so an
 * index stays good. Edits set change flags, and Save writes the flagged parts, the workbook part
 * last.
 */
#include "platform/office/XlsxWorkbook.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

const char *const MainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char *const RelationshipNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char *const WorkbookContentType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
const char *const WorksheetContentType = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
const char *const StylesContentType = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
const char *const CustomNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/custom-properties";
const char *const VariantNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";
// The property set identifier the format uses for user-defined properties; SetCustomNumber writes
// it on a property it makes.
const char *const CustomFormatId = "{D5CDD505-2E9C-101B-9397-08002B2CF9AE}";
// Marks the spot for the cell rows while a sheet's tree is serialised; Store then swaps it for the
// text of SheetDataXml. It holds no character that XML escaping would change, so it comes out of
// the serialiser as it went in and can be found again.
const char *const SheetDataPlaceholder = "@@sheet-data@@";

// The children of a worksheet in the order the format requires.
// clang-format off
const char *const WorksheetOrder[] = {
    "sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr", "sheetProtection",
    "protectedRanges", "scenarios", "autoFilter", "sortState", "dataConsolidate", "customSheetViews", "mergeCells",
    "phoneticPr", "conditionalFormatting", "dataValidations", "hyperlinks", "printOptions", "pageMargins",
    "pageSetup", "headerFooter", "rowBreaks", "colBreaks", "customProperties", "cellWatches", "ignoredErrors",
    "smartTags", "drawing", "legacyDrawing", "legacyDrawingHF", "drawingHF", "picture", "oleObjects", "controls",
    "webPublishItems", "tableParts", "extLst", nullptr
};
// clang-format on
// clang-format off
const char *const WorkbookOrder[] = {
    "fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews", "sheets", "functionGroups",
    "externalReferences", "definedNames", "calcPr", "oleSize", "customWorkbookViews", "pivotCaches", "smartTagPr",
    "smartTagTypes", "webPublishing", "fileRecoveryPr", "webPublishObjects", "extLst", nullptr
};
// clang-format on
// clang-format off
const char *const StyleSheetOrder[] = {
    "numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs", "cellStyles", "dxfs", "tableStyles",
    "colors", "extLst", nullptr
};
// clang-format on
// clang-format off
const char *const HeaderFooterOrder[] = {
    "oddHeader", "oddFooter", "evenHeader", "evenFooter", "firstHeader", "firstFooter", nullptr
};
// clang-format on

QString Utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// The way back from Utf8: toStdString encodes as UTF-8, which is what the XML trees and the
// hand-written cell text hold.
std::string Std(const QString &text)
{
    return text.toStdString();
}

// Rows and cells are written as text by hand, past the XML library, so their values have to be
// escaped here. Quotes, line feeds and tabs need it only in attributes: a quote would end the
// value, and an XML reader turns a raw line feed or tab there into a space.
void AppendEscaped(std::string &out, const std::string &text, bool attribute)
{
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            if (attribute)
                out += "&quot;";
            else
                out += c;
            break;
        case '\n':
            if (attribute)
                out += "&#10;";
            else
                out += c;
            break;
        // Escaped in text as well as in attributes, because an XML reader turns a raw carriage
        // return into a line feed wherever it stands.
        case '\r':
            out += "&#13;";
            break;
        case '\t':
            if (attribute)
                out += "&#9;";
            else
                out += c;
            break;
        default:
            out += c;
        }
    }
}

// The shortest text that reads back to the same double, with a decimal point whatever the locale:
// 0.1 gives "0.1". That form takes at most 24 characters, so the buffer cannot run out and the
// error code is not looked at.
std::string FormatNumber(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Takes the text only when all of it is one number, spaces around it aside: "12 " gives 12, while
// "12x", an empty text and a value too large for a double give nothing. Like FormatNumber it pays
// no heed to the locale.
std::optional<double> ParseNumber(const char *text)
{
    while (*text == ' ')
        ++text;
    // from_chars knows a minus sign but refuses a leading plus, so that one is stepped over here.
    if (*text == '+')
        ++text;
    double value = 0;
    const char *end = text + std::strlen(text);
    while (end > text && end[-1] == ' ')
        --end;
    // A conversion that stops early still reports success, so the end pointer has to be compared
    // too; that is what turns "12x" away.
    const auto result = std::from_chars(text, end, value);
    if (result.ec != std::errc() || result.ptr != end || text == end)
        return std::nullopt;
    return value;
}

// Collects what the XML library serialises. The library may hand over its output in several
// pieces, hence the append.
struct TStringWriter : pugi::xml_writer
{
    std::string Text;
    void write(const void *data, size_t size) override { Text.append(static_cast<const char *>(data), size); }
};

// Used to keep children of a cell that the model does not interpret. Raw format adds no line
// breaks or indentation, so the text can go back into the sheet unaltered.
std::string NodeXml(const pugi::xml_node &node)
{
    TStringWriter writer;
    node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.Text;
}

// "B12" (with or without "$") to 1-based row and column.
bool ParseCellReference(const char *text, int &row, int &column)
{
    // Letters are read as base 26 with A as 1, so "AA1" gives column 1 * 26 + 1 = 27. The two
    // results are written only on success; Load relies on this, since it goes on counting from the
    // old column when a reference cannot be read.
    const char *p = text;
    if (*p == '$')
        ++p;
    long col = 0;
    int letters = 0;
    while (*p) {
        const char c = *p;
        if (c >= 'A' && c <= 'Z')
            col = col * 26 + (c - 'A' + 1);
        else if (c >= 'a' && c <= 'z')
            col = col * 26 + (c - 'a' + 1);
        else
            break;
        ++p;
        // Stopping at the fourth letter, and below at the eighth digit, keeps both sums small
        // enough for their type before they are compared with the sheet's limits.
        if (++letters > 3)
            return false;
    }
    if (*p == '$')
        ++p;
    long number = 0;
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
        number = number * 10 + (*p - '0');
        ++p;
        if (++digits > 7)
            return false;
    }
    // Both halves must be there and nothing may follow them: "B", "12" and "B12x" all fail here,
    // and so does "ZZZ1" when its column, 18278, is past the last one.
    if (*p || letters == 0 || digits == 0 || col > XlsxMaxColumns || number < 1 || number > XlsxMaxRows)
        return false;
    row = int(number);
    column = int(col);
    return true;
}

QString HeaderSection(const QString &text, int section)
{
    // Splits a header or footer text into left, centre and right (0, 1, 2) and returns the one
    // asked for. Text before the first section code belongs to the centre, hence the start at 1.
    // "&LDraft&CPage &P" gives "Draft", "Page &P" and an empty right section.
    QString sections[3];
    int current = 1;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            const QChar code = text[i + 1];
            if (code == u'L' || code == u'C' || code == u'R') {
                current = code == u'L' ? 0 : code == u'C' ? 1 : 2;
                i += 2;
                continue;
            }
            // Any other code is taken as a pair and kept with its ampersand. This matters for
            // "&&L": the first two characters are a literal ampersand, and the L after them must
            // not be read as a section code.
            sections[current] += text.mid(i, 2);
            i += 2;
            continue;
        }
        sections[current] += text[i++];
    }
    return sections[section];
}

// A missing attribute and one that is no number both give the fallback, so callers cannot tell the
// two apart; where the difference counts, they test for the attribute first.
double AttributeNumber(const pugi::xml_node &node, const char *name, double fallback)
{
    const auto attribute = node.attribute(name);
    if (!attribute)
        return fallback;
    return ParseNumber(attribute.value()).value_or(fallback);
}

// The fallback covers a missing attribute only. One that is present with anything but "1" or
// "true" counts as false, even when the fallback is true.
bool AttributeTrue(const pugi::xml_node &node, const char *name, bool fallback = false)
{
    const auto attribute = node.attribute(name);
    if (!attribute)
        return fallback;
    const char *value = attribute.value();
    return std::strcmp(value, "1") == 0 || std::strcmp(value, "true") == 0;
}

// Overwrites the attribute when the node has it, since a second one of the same name would make
// the XML ill-formed. The node is a handle, so passing it by value still changes the tree.
void SetAttribute(pugi::xml_node node, const char *name, const std::string &value)
{
    auto attribute = node.attribute(name);
    if (!attribute)
        attribute = node.append_attribute(name);
    attribute.set_value(value.c_str());
}

} // namespace

// --- ranges and references ---

std::optional<TCellRange> TCellRange::Parse(const QString &text)
{
    // A single cell gives a range of one cell. Both corners need a row and a column, so whole
    // columns such as "A:C" and an empty text give nothing.
    const QStringList parts = text.trimmed().split(u':');
    if (parts.size() > 2)
        return std::nullopt;
    TCellRange range;
    if (!ParseCellReference(parts[0].toLatin1().constData(), range.Top, range.Left))
        return std::nullopt;
    range.Bottom = range.Top;
    range.Right = range.Left;
    if (parts.size() == 2) {
        if (!ParseCellReference(parts[1].toLatin1().constData(), range.Bottom, range.Right))
            return std::nullopt;
        // Rows and columns are put in order separately, so any two opposite corners will do:
        // "A5:C2" becomes top 2, left 1, bottom 5, right 3. Code that walks a range counts on this
        // order.
        if (range.Bottom < range.Top)
            std::swap(range.Bottom, range.Top);
        if (range.Right < range.Left)
            std::swap(range.Right, range.Left);
    }
    return range;
}

// Writes one cell without a colon, "B2", and a larger range as "B2:C4". With absolute set each
// letter and number gets its dollar sign: "$B$2:$C$4".
QString TCellRange::ToString(bool absolute) const
{
    const QString dollar = absolute ? QStringLiteral("$") : QString();
    const QString first = dollar + XlsxColumnLetters(Left) + dollar + QString::number(Top);
    if (Top == Bottom && Left == Right)
        return first;
    return first + u':' + dollar + XlsxColumnLetters(Right) + dollar + QString::number(Bottom);
}

// The letters have no zero, so 1 is taken off before each division. For 28: 27 % 26 = 1 gives B,
// 27 / 26 = 1 is left and gives A, together "AB". Zero or a negative column gives an empty text.
QString XlsxColumnLetters(int column)
{
    QString letters;
    while (column > 0) {
        const int digit = (column - 1) % 26;
        letters.prepend(QChar(u'A' + digit));
        column = (column - 1) / 26;
    }
    return letters;
}

// Moves the relative references of a formula as copying the cell by so many rows and columns
// would. It scans once, copies whatever is no reference and rewrites the rest: "SUM(A1:$B2)+C$3"
// moved by one row and one column becomes "SUM(B2:$B3)+D$3". Load uses it to spread shared
// formulas, CopyBlock for copied ones.
QString ShiftFormulaReferences(const QString &formula, int rows, int columns)
{
    if (rows == 0 && columns == 0)
        return formula;
    const qsizetype n = formula.size();
    // The characters that hold a token together. The dollar sign is among them so that "$A$1"
    // arrives in one piece, and the dot and underscore so that a name such as "A1_total" is not
    // cut into a reference and a rest.
    auto isNameChar = [](QChar c) {
        return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'\\' || c == u'?' || c == u'$';
    };
    // Returns the position just after the closing quote. A doubled quote is an escaped one and
    // does not end the text; without a closing quote the rest of the formula counts as quoted.
    auto copyQuoted = [&](qsizetype i, QChar quote) {
        qsizetype j = i + 1;
        while (j < n) {
            if (formula[j] == quote) {
                if (j + 1 < n && formula[j + 1] == quote) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        return std::min(j + 1, n);
    };
    // A token's parts: optional "$", letters, optional "$", digits.
    struct TParts
    {
        bool ColumnAbsolute = false;
        int Column = 0; // 0: no letters
        bool RowAbsolute = false;
        int Row = 0; // 0: no digits
    };
    // Tells whether the whole token has the shape of a reference, and takes it apart: "$C$7" gives
    // column 3 and row 7, both absolute. False means that the token is something else and is to be
    // copied; the parts are then of no use.
    auto split = [](QStringView token, TParts &parts) {
        qsizetype i = 0;
        if (i < token.size() && token[i] == u'$') {
            parts.ColumnAbsolute = true;
            ++i;
        }
        int letters = 0;
        long column = 0;
        // isLetter and isDigit accept every script, while the arithmetic here fits plain ASCII
        // only; hence the added limit.
        while (i < token.size() && token[i].isLetter() && token[i].unicode() < 128) {
            column = column * 26 + (token[i].toUpper().unicode() - 'A' + 1);
            ++i;
            if (++letters > 3)
                return false;
        }
        if (i < token.size() && token[i] == u'$') {
            if (letters == 0)
                return false;
            parts.RowAbsolute = true;
            ++i;
        }
        int digits = 0;
        long row = 0;
        while (i < token.size() && token[i].isDigit() && token[i].unicode() < 128) {
            row = row * 10 + (token[i].unicode() - '0');
            ++i;
            if (++digits > 7)
                return false;
        }
        if (i != token.size() || (letters == 0 && digits == 0))
            return false;
        if (letters == 0 && parts.ColumnAbsolute) {
            // "$5": an absolute row of a row range
            parts.ColumnAbsolute = false;
            parts.RowAbsolute = true;
        }
        // A token of the right shape but outside the sheet, such as "ABC0", is a name or something
        // else and no reference.
        if ((letters && (column < 1 || column > XlsxMaxColumns)) || (digits && (row < 1 || row > XlsxMaxRows)))
            return false;
        parts.Column = int(column);
        parts.Row = int(row);
        return true;
    };
    // Shifts only the halves without a dollar sign and writes the dollar signs back. A zero half
    // was not in the token and is neither checked nor written.
    auto write = [&](const TParts &parts, QString &out) {
        int column = parts.Column;
        int row = parts.Row;
        if (column && !parts.ColumnAbsolute)
            column += columns;
        if (row && !parts.RowAbsolute)
            row += rows;
        // A reference that would leave the sheet turns into an error as a whole: "A1" moved up by
        // one row would be row 0 and becomes "#REF!".
        if ((parts.Column && (column < 1 || column > XlsxMaxColumns)) ||
            (parts.Row && (row < 1 || row > XlsxMaxRows))) {
            out += QStringLiteral("#REF!");
            return;
        }
        if (parts.Column) {
            if (parts.ColumnAbsolute)
                out += u'$';
            out += XlsxColumnLetters(column);
        }
        if (parts.Row) {
            if (parts.RowAbsolute)
                out += u'$';
            out += QString::number(row);
        }
    };

    QString out;
    out.reserve(n + 8);
    qsizetype i = 0;
    while (i < n) {
        const QChar c = formula[i];
        // String literals and quoted sheet names go through untouched, so the Q1 in "'Q1'!A1"
        // stays while the A1 after it moves.
        if (c == u'"' || c == u'\'') {
            const qsizetype end = copyQuoted(i, c);
            out += QStringView(formula).mid(i, end - i);
            i = end;
            continue;
        }
        if (c == u'[') {
            // a structured reference or an external book's index: copied as it stands
            int depth = 0;
            // Brackets nest, as in "Table1[[#Headers],[A1]]", so the depth is counted and the
            // piece ends with the outermost closing bracket, or with the formula when there is
            // none.
            qsizetype j = i;
            for (; j < n; ++j) {
                if (formula[j] == u'[')
                    ++depth;
                else if (formula[j] == u']' && --depth == 0)
                    break;
            }
            j = std::min(j + 1, n);
            out += QStringView(formula).mid(i, j - i);
            i = j;
            continue;
        }
        // Error values such as "#DIV/0!" are copied in one piece, so that their letters and digits
        // do not reach the reference test.
        if (c == u'#') {
            qsizetype j = i + 1;
            while (j < n &&
                   (formula[j].isLetterOrNumber() || formula[j] == u'/' || formula[j] == u'!' || formula[j] == u'?'))
                ++j;
            out += QStringView(formula).mid(i, j - i);
            i = j;
            continue;
        }
        if (!isNameChar(c)) {
            out += c;
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n && isNameChar(formula[j]))
            ++j;
        const QStringView token = QStringView(formula).mid(i, j - i);
        // What stands on either side decides about a token that looks like a reference. "LOG10"
        // before a parenthesis is a function, though LOG would be a column, and "Q1" before an
        // exclamation mark is a sheet.
        const QChar next = j < n ? formula[j] : QChar();
        const QChar previous = i > 0 ? formula[i - 1] : QChar();
        TParts parts;
        // A column or a row alone is a reference only beside a colon: both ends of "A:C" or "3:5"
        // are shifted, while a plain 5 is a number and is copied.
        const bool isRange = next == u':' || previous == u':';
        if (next == u'(' || next == u'!' || !split(token, parts) ||
            ((parts.Column == 0 || parts.Row == 0) && !isRange)) {
            out += token;
        } else {
            write(parts, out);
        }
        i = j;
    }
    return out;
}

// --- the sheet's own records ---

struct TXlsxSheet::TCellExtra
{
    // This record can outlive the formula, because clearing a cell keeps its further attributes
    // and children. So this flag, and not the presence of the record, says whether the cell has a
    // formula.
    bool HasFormula = false;
    std::string Formula;
    // Names and values of the formula element's attributes, unescaped; they are escaped on
    // writing. The two texts below are finished XML and are written as they are.
    std::vector<std::pair<std::string, std::string>> FormulaAttributes;
    std::string Attributes; // further attributes of the cell, as written
    std::string Children; // further children (extLst), as written
};

struct TXlsxSheet::TCell
{
    int Style = -1; // -1: none written (the default style)
    // Says how to read the value. The letter is written as the file's type, except that n is left
    // out, being the file's default, and r stands for "str".
    char Type = 'n'; // n number, s shared string, b Boolean, e error, r formula text, d date
    bool HasValue = false;
    // For type s this is the decimal index of a shared string and not the text itself; for the
    // other types it is the value as the file writes it.
    std::string Value;
    std::unique_ptr<TCellExtra> Extra;

    TCell() = default;
    // Copies the extra record too, so that two cells never share one: CopyBlock shifts the formula
    // of a copy and must leave the source alone. Because the moves are declared, cells can be
    // copied by construction but not by assignment.
    TCell(const TCell &other)
        : Style(other.Style)
        , Type(other.Type)
        , HasValue(other.HasValue)
        , Value(other.Value)
        , Extra(other.Extra ? std::make_unique<TCellExtra>(*other.Extra) : nullptr)
    {
    }
    TCell(TCell &&) = default;
    TCell &operator=(TCell &&) = default;
    bool HasFormula() const { return Extra && Extra->HasFormula; }
    // Leaves an empty cell of number type that keeps its style and its further attributes and
    // children. The setters call it first, so that no old formula survives under a new value; they
    // must set the type afterwards, as it is reset here.
    void ClearValue()
    {
        HasValue = false;
        Value.clear();
        Type = 'n';
        if (Extra) {
            Extra->HasFormula = false;
            Extra->Formula.clear();
            Extra->FormulaAttributes.clear();
        }
    }
};

struct TXlsxSheet::TRow
{
    // The row's number is its key in the sheet's map, and spans is an optional hint that would no
    // longer fit once cells are added, so neither is kept.
    std::vector<std::pair<std::string, std::string>> Attributes; // other than r and spans
    // Ordered by column, which the file format needs on writing and the range loops need for
    // lower_bound. Inserting one cell does not move the others, so references to them stay good.
    std::map<int, TCell> Cells;

    // Null when the row does not have the attribute. The pointer is good until the list of
    // attributes changes.
    const std::string *Attribute(const char *name) const
    {
        for (const auto &[key, value] : Attributes) {
            if (key == name)
                return &value;
        }
        return nullptr;
    }
};

// One set of attributes for the columns Min to Max, both included. A lookup takes the first span
// that covers the column, so spans should not overlap; SetColumnWidth keeps them apart by
// splitting.
struct TXlsxSheet::TColumnSpan
{
    int Min = 1;
    int Max = 1;
    std::vector<std::pair<std::string, std::string>> Attributes; // other than min and max

    const std::string *Attribute(const char *name) const
    {
        for (const auto &[key, value] : Attributes) {
            if (key == name)
                return &value;
        }
        return nullptr;
    }
    // Replaces the value when the name is there, so that an attribute is not written twice on one
    // element.
    void Set(const char *name, const std::string &value)
    {
        for (auto &[key, old] : Attributes) {
            if (key == name) {
                old = value;
                return;
            }
        }
        Attributes.emplace_back(name, value);
    }
};

// The drawing part of a sheet with its own XML tree. It is loaded when first asked for and written
// back by Store, if Changed is set.
struct TXlsxSheet::TDrawing
{
    QString Part;
    pugi::xml_document Document;
    bool Changed = false;
    // The next free object id, one above the highest found on loading; copied objects take their
    // ids from here.
    unsigned NextId = 1;
};

namespace {

// The anchors of a drawing part: its top-level children, one picture or shape each.
bool IsAnchor(const pugi::xml_node &node)
{
    // Names are compared with their prefixes as written. The wrapper for alternate content counts
    // as an anchor, because it takes the place of one among the top-level children.
    const char *name = node.name();
    return std::strcmp(name, "xdr:twoCellAnchor") == 0 || std::strcmp(name, "xdr:oneCellAnchor") == 0 ||
        std::strcmp(name, "xdr:absoluteAnchor") == 0 || std::strcmp(name, "mc:AlternateContent") == 0;
}

// The cell anchors inside one top-level anchor (both branches of alternate content).
std::vector<pugi::xml_node> CellAnchorsOf(const pugi::xml_node &anchor)
{
    // The branches of alternate content describe the same object for different readers, so a shift
    // has to reach every one of them. A wrapper may hold no anchor at all; callers test for an
    // empty list before they take the first.
    std::vector<pugi::xml_node> found;
    if (std::strcmp(anchor.name(), "mc:AlternateContent") == 0) {
        for (auto branch : anchor.children()) {
            for (auto child : branch.children()) {
                if (IsAnchor(child))
                    found.push_back(child);
            }
        }
    } else {
        found.push_back(anchor);
    }
    return found;
}

// An anchor need not have both markers: one tied to a single cell has no end marker, and a null
// handle is passed over. Markers count from 0, so a shift past the sheet's edge stops there. The
// offsets inside the cell stay as they are.
void ShiftMarker(pugi::xml_node marker, int rows, int columns)
{
    if (!marker)
        return;
    auto col = marker.child("xdr:col");
    auto row = marker.child("xdr:row");
    col.text().set(std::max(0, col.text().as_int() + columns));
    row.text().set(std::max(0, row.text().as_int() + rows));
}

} // namespace

// Only notes where the sheet belongs; nothing is read yet. Load has to succeed before anything
// else is called, which TXlsxWorkbook::Sheet sees to.
TXlsxSheet::TXlsxSheet(TXlsxWorkbook *book, const QString &name, const QString &part)
    : FBook(book)
    , FName(name)
    , FPart(part)
{
}

// Defined here because the nested records are complete types only in this place, and the owning
// pointers need that to destroy them.
TXlsxSheet::~TXlsxSheet() = default;

// Reads the part into a tree and then moves rows, merges and column spans out of it into the
// model. What stays in the tree is the frame that Store fills again. On failure the reason is left
// with the workbook.
bool TXlsxSheet::Load()
{
    if (!FBook->FPackage.ReadXml(FPart, FDocument))
        return FBook->Fail(FBook->FPackage.LastError());
    auto root = FDocument.child("worksheet");
    if (!root)
        return FBook->Fail(QStringLiteral("sheet %1 is damaged").arg(FName));
    auto sheetData = OoxmlChildInOrder(root, WorksheetOrder, "sheetData");

    struct TShared
    {
        int Row;
        int Column;
        std::string Formula;
    };
    // A shared formula is written out once, in its master cell, and the cells that depend on it
    // name only its index. They are collected here and resolved after all rows are read, when
    // every master is known.
    std::map<std::string, TShared> masters;
    std::vector<std::tuple<int, int, std::string>> dependants;

    int rowNumber = 0;
    for (auto rowNode : sheetData.children("row")) {
        const auto r = rowNode.attribute("r");
        // The row number is optional in the file; a row without one follows the row before it.
        rowNumber = r ? r.as_int() : rowNumber + 1;
        if (rowNumber < 1 || rowNumber > XlsxMaxRows)
            continue;
        TRow &row = FRows[rowNumber];
        for (auto attribute : rowNode.attributes()) {
            if (std::strcmp(attribute.name(), "r") != 0 && std::strcmp(attribute.name(), "spans") != 0)
                row.Attributes.emplace_back(attribute.name(), attribute.value());
        }
        int columnNumber = 0;
        for (auto cellNode : rowNode.children("c")) {
            int cellRow = rowNumber;
            const auto reference = cellNode.attribute("r");
            // A cell without a readable reference stands right of the one before it. After "B3",
            // which sets 2, such a cell gets column 3, as a failed parse leaves the number alone.
            if (!reference || !ParseCellReference(reference.value(), cellRow, columnNumber))
                ++columnNumber;
            // A reference that names another row than the one it stands in is not trusted to place
            // the cell, and the cell is left out.
            if (cellRow != rowNumber || columnNumber > XlsxMaxColumns)
                continue;
            TCell cell;
            std::string otherAttributes;
            for (auto attribute : cellNode.attributes()) {
                const char *name = attribute.name();
                if (std::strcmp(name, "r") == 0)
                    continue;
                if (std::strcmp(name, "s") == 0) {
                    cell.Style = attribute.as_int();
                } else if (std::strcmp(name, "t") == 0) {
                    const char *type = attribute.value();
                    // The other types are told apart by their first letter. "str" would then look
                    // like "s", a shared string index, so it becomes r; "inlineStr" is kept as i
                    // until its children are read.
                    cell.Type = std::strcmp(type, "str") == 0 ? 'r'
                        : std::strcmp(type, "inlineStr") == 0 ? 'i'
                                                              : type[0];
                } else {
                    otherAttributes += ' ';
                    otherAttributes += name;
                    otherAttributes += "=\"";
                    // The library hands out attribute values unescaped, so they are escaped again
                    // before they are kept as XML text.
                    AppendEscaped(otherAttributes, attribute.value(), true);
                    otherAttributes += '"';
                }
            }
            std::string otherChildren;
            for (auto child : cellNode.children()) {
                const char *name = child.name();
                if (std::strcmp(name, "v") == 0) {
                    cell.HasValue = true;
                    cell.Value = child.text().get();
                } else if (std::strcmp(name, "f") == 0) {
                    if (!cell.Extra)
                        cell.Extra = std::make_unique<TCellExtra>();
                    cell.Extra->HasFormula = true;
                    cell.Extra->Formula = child.text().get();
                    for (auto attribute : child.attributes())
                        cell.Extra->FormulaAttributes.emplace_back(attribute.name(), attribute.value());
                    if (std::strcmp(child.attribute("t").value(), "shared") == 0) {
                        const std::string index = child.attribute("si").value();
                        // The master is the cell that has both the range and the text of the
                        // formula; the others of the group come without a text or range and wait
                        // for it.
                        if (child.attribute("ref") && !cell.Extra->Formula.empty())
                            masters[index] = { rowNumber, columnNumber, cell.Extra->Formula };
                        else
                            dependants.emplace_back(rowNumber, columnNumber, index);
                    }
                } else if (std::strcmp(name, "is") == 0) {
                    // An inline string becomes a shared one, so that every text cell is alike.
                    cell.Type = 's';
                    cell.HasValue = true;
                    cell.Value = std::to_string(FBook->AddStringCopy(child));
                } else if (child.type() == pugi::node_element) {
                    otherChildren += NodeXml(child);
                }
            }
            // Marked as an inline string but without the child that holds it: whatever value there
            // is counts as plain text.
            if (cell.Type == 'i')
                cell.Type = 'r';
            if (!otherAttributes.empty() || !otherChildren.empty()) {
                if (!cell.Extra)
                    cell.Extra = std::make_unique<TCellExtra>();
                cell.Extra->Attributes = otherAttributes;
                cell.Extra->Children = otherChildren;
            }
            row.Cells[columnNumber] = std::move(cell);
        }
    }
    // Shared formulas become formulas of their own cells, so that copying, clearing or
    // overwriting one cell of a group never breaks the others.
    auto dropSharing = [](TCellExtra &extra) {
        // Without these three attributes the formula reads as an ordinary one. This is run for
        // shared formulas only, so an array formula keeps its type and range.
        std::erase_if(extra.FormulaAttributes, [](const auto &attribute) {
            return attribute.first == "t" || attribute.first == "si" || attribute.first == "ref";
        });
    };
    for (const auto &[row, column, index] : dependants) {
        TCell *cell = FindCell(row, column);
        const auto master = masters.find(index);
        if (!cell || !cell->Extra)
            continue;
        // No master with this index: the formula is given up, and the cached value stays as the
        // cell's plain value.
        if (master == masters.end()) {
            cell->Extra->HasFormula = false;
            continue;
        }
        // Moved by the distance from the master. With "A2*2" in C2, the dependant C5 is three rows
        // down and gets "A5*2".
        cell->Extra->Formula = Std(ShiftFormulaReferences(QString::fromStdString(master->second.Formula),
                                                          row - master->second.Row, column - master->second.Column));
        dropSharing(*cell->Extra);
    }
    for (const auto &[index, master] : masters) {
        Q_UNUSED(index);
        if (TCell *cell = FindCell(master.Row, master.Column))
            dropSharing(*cell->Extra);
    }
    // The element itself stays, empty, as the place where Store puts the rows.
    sheetData.remove_children();

    if (auto merges = root.child("mergeCells")) {
        for (auto merge : merges.children("mergeCell")) {
            if (const auto range = TCellRange::Parse(Utf8(merge.attribute("ref").value())))
                FMerges.push_back(*range);
        }
        root.remove_child(merges);
    }
    if (auto columns = root.child("cols")) {
        for (auto column : columns.children("col")) {
            TColumnSpan span;
            // A missing minimum is 1 and a missing maximum equals the minimum. Clamping the
            // maximum from the minimum upwards means that a span covers at least one column.
            span.Min = std::clamp(column.attribute("min").as_int(1), 1, XlsxMaxColumns);
            span.Max = std::clamp(column.attribute("max").as_int(span.Min), span.Min, XlsxMaxColumns);
            for (auto attribute : column.attributes()) {
                if (std::strcmp(attribute.name(), "min") != 0 && std::strcmp(attribute.name(), "max") != 0)
                    span.Attributes.emplace_back(attribute.name(), attribute.value());
            }
            FColumns.push_back(std::move(span));
        }
        // Store writes the spans in this order, and the format wants the columns ascending.
        std::sort(FColumns.begin(), FColumns.end(), [](const auto &a, const auto &b) { return a.Min < b.Min; });
        root.remove_child(columns);
    }
    return true;
}

// Writes the rows as text straight from the maps, whose order gives the ascending rows and columns
// that the format asks for. The result is the content of the sheetData element without the element
// itself.
std::string TXlsxSheet::SheetDataXml() const
{
    std::string out;
    out.reserve(FRows.size() * 64);
    std::string letters;
    for (const auto &[rowNumber, row] : FRows) {
        // A row can be left with nothing, for instance when CopyBlock has erased its cells; it is
        // then not written.
        if (row.Cells.empty() && row.Attributes.empty())
            continue;
        const std::string rowText = std::to_string(rowNumber);
        out += "<row r=\"";
        out += rowText;
        out += '"';
        for (const auto &[name, value] : row.Attributes) {
            out += ' ';
            out += name;
            out += "=\"";
            AppendEscaped(out, value, true);
            out += '"';
        }
        // A row without cells still counts when it has attributes, such as its height or being
        // hidden.
        if (row.Cells.empty()) {
            out += "/>";
            continue;
        }
        out += '>';
        for (const auto &[columnNumber, cell] : row.Cells) {
            out += "<c r=\"";
            out += XlsxColumnLetters(columnNumber).toStdString();
            out += rowText;
            out += '"';
            // Style -1 means that the file named none, and none is written; a style of 0 that was
            // set is written.
            if (cell.Style >= 0) {
                out += " s=\"";
                out += std::to_string(cell.Style);
                out += '"';
            }
            // Numbers are the file's default type and need no mark. A cell with neither value nor
            // formula has nothing for a type to describe, so it is left out there too.
            if (cell.Type != 'n' && (cell.HasValue || cell.HasFormula())) {
                out += " t=\"";
                out += cell.Type == 'r' ? "str" : std::string(1, cell.Type);
                out += '"';
            }
            if (cell.Extra)
                out += cell.Extra->Attributes;
            const bool formula = cell.HasFormula();
            const bool children = cell.Extra && !cell.Extra->Children.empty();
            if (!formula && !cell.HasValue && !children) {
                out += "/>";
                continue;
            }
            out += '>';
            // The order matters: the format wants the formula first, then the cached value, then
            // any further children.
            if (formula) {
                out += "<f";
                for (const auto &[name, value] : cell.Extra->FormulaAttributes) {
                    out += ' ';
                    out += name;
                    out += "=\"";
                    AppendEscaped(out, value, true);
                    out += '"';
                }
                out += '>';
                AppendEscaped(out, cell.Extra->Formula, false);
                out += "</f>";
            }
            if (cell.HasValue) {
                out += "<v>";
                AppendEscaped(out, cell.Value, false);
                out += "</v>";
            }
            if (children)
                out += cell.Extra->Children;
            out += "</c>";
        }
        out += "</row>";
    }
    return out;
}

// Puts columns, merges and a marker for the rows into the tree, serialises it, replaces the marker
// with the cell text and takes the additions out again. The result goes into the package in
// memory; Save writes the file afterwards.
void TXlsxSheet::Store()
{
    auto root = FDocument.child("worksheet");
    // The used area.
    int top = 0, left = 0, bottom = 0, right = 0;
    for (const auto &[rowNumber, row] : FRows) {
        if (row.Cells.empty())
            continue;
        // Rows count from 1, so 0 means that none was met yet. The map is ascending: the first row
        // with cells is the top, and the last one visited is the bottom.
        if (!top)
            top = rowNumber;
        bottom = rowNumber;
        const int first = row.Cells.begin()->first;
        const int last = row.Cells.rbegin()->first;
        left = left ? std::min(left, first) : first;
        right = std::max(right, last);
    }
    const TCellRange used = top ? TCellRange { top, left, bottom, right } : TCellRange {};
    SetAttribute(OoxmlChildInOrder(root, WorksheetOrder, "dimension"), "ref", Std(used.ToString()));

    pugi::xml_node columns;
    // Written only when there are spans, and likewise for the merges below, because the format
    // does not allow these lists to be empty.
    if (!FColumns.empty()) {
        columns = OoxmlChildInOrder(root, WorksheetOrder, "cols");
        for (const TColumnSpan &span : FColumns) {
            auto column = columns.append_child("col");
            column.append_attribute("min") = span.Min;
            column.append_attribute("max") = span.Max;
            for (const auto &[name, value] : span.Attributes)
                column.append_attribute(name.c_str()) = value.c_str();
        }
    }
    auto sheetData = OoxmlChildInOrder(root, WorksheetOrder, "sheetData");
    // The rows do not pass through the tree, only this short text does.
    sheetData.append_child(pugi::node_pcdata).set_value(SheetDataPlaceholder);
    pugi::xml_node merges;
    if (!FMerges.empty()) {
        merges = OoxmlChildInOrder(root, WorksheetOrder, "mergeCells");
        merges.append_attribute("count") = unsigned(FMerges.size());
        for (const TCellRange &range : FMerges)
            merges.append_child("mergeCell").append_attribute("ref") = Std(range.ToString()).c_str();
    }

    TStringWriter writer;
    FDocument.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    std::string text = std::move(writer.Text);
    const size_t at = text.find(SheetDataPlaceholder);
    if (at != std::string::npos)
        text.replace(at, std::strlen(SheetDataPlaceholder), SheetDataXml());
    FBook->FPackage.WritePart(FPart, QByteArray::fromStdString(text));

    // The model stays the one copy of cells, merges and columns.
    sheetData.remove_children();
    if (columns)
        root.remove_child(columns);
    if (merges)
        root.remove_child(merges);
    // Reached only for a sheet that is stored, so whoever changes the drawing has to mark the
    // sheet as changed as well; otherwise the drawing would stay unwritten.
    if (FDrawing && FDrawing->Changed) {
        FBook->FPackage.WriteXml(FDrawing->Part, FDrawing->Document);
        FDrawing->Changed = false;
    }
    FChanged = false;
}

// Looks without creating, unlike MakeCell; null when the cell does not exist. The pointer stays
// good while other cells are added, until the cell itself is erased.
TXlsxSheet::TCell *TXlsxSheet::FindCell(int row, int column)
{
    const auto foundRow = FRows.find(row);
    if (foundRow == FRows.end())
        return nullptr;
    const auto foundCell = foundRow->second.Cells.find(column);
    return foundCell == foundRow->second.Cells.end() ? nullptr : &foundCell->second;
}

const TXlsxSheet::TCell *TXlsxSheet::FindCell(int row, int column) const
{
    // The cast is harmless, as the other overload only searches.
    return const_cast<TXlsxSheet *>(this)->FindCell(row, column);
}

// Creates the row when it is missing but does not mark the sheet as changed; that is left to the
// callers.
TXlsxSheet::TRow &TXlsxSheet::MakeRow(int row)
{
    return FRows[row];
}

// Marks the sheet as changed before anything is written, so it is for callers that are about to
// set something. A new cell starts empty and without a style.
TXlsxSheet::TCell &TXlsxSheet::MakeCell(int row, int column)
{
    Changed();
    return MakeRow(row).Cells[column];
}

// A formula is reported as such whatever its cached result is. An existing cell that has only a
// style counts as empty. Types other than s, r, b and e fall to number, dates among them.
TXlsxCellKind TXlsxSheet::CellKind(int row, int column) const
{
    const TCell *cell = FindCell(row, column);
    if (!cell)
        return TXlsxCellKind::Empty;
    if (cell->HasFormula())
        return TXlsxCellKind::Formula;
    if (!cell->HasValue)
        return TXlsxCellKind::Empty;
    switch (cell->Type) {
    case 's':
    case 'r':
        return TXlsxCellKind::Text;
    case 'b':
        return TXlsxCellKind::Boolean;
    case 'e':
        return TXlsxCellKind::Error;
    default:
        return TXlsxCellKind::Number;
    }
}

// For a shared string the text is looked up; for other types this is the value as stored, so a
// Boolean gives "1" or "0". A formula cell gives its cached result, and nothing when it has none.
QString TXlsxSheet::CellText(int row, int column) const
{
    const TCell *cell = FindCell(row, column);
    if (!cell || !cell->HasValue)
        return {};
    if (cell->Type == 's')
        return FBook->StringText(std::atoi(cell->Value.c_str()));
    return QString::fromStdString(cell->Value);
}

// Looks at type and value only, so a formula with a cached number gives that number. Digits stored
// as text give nothing.
std::optional<double> TXlsxSheet::CellNumber(int row, int column) const
{
    const TCell *cell = FindCell(row, column);
    if (!cell || !cell->HasValue || cell->Type != 'n')
        return std::nullopt;
    return ParseNumber(cell->Value.c_str());
}

// As the file keeps it, without a leading equals sign; empty when the cell has no formula.
QString TXlsxSheet::CellFormula(int row, int column) const
{
    const TCell *cell = FindCell(row, column);
    return cell && cell->HasFormula() ? QString::fromStdString(cell->Extra->Formula) : QString();
}

// A missing cell and a cell without a style both report 0, the first cell format.
int TXlsxSheet::CellStyle(int row, int column) const
{
    const TCell *cell = FindCell(row, column);
    return cell ? std::max(cell->Style, 0) : 0;
}

// Text goes into the workbook's shared strings, and the cell keeps only the index. Setting the
// type has to follow ClearValue, which resets it.
void TXlsxSheet::SetCellText(int row, int column, const QString &text)
{
    TCell &cell = MakeCell(row, column);
    cell.ClearValue();
    cell.Type = 's';
    cell.HasValue = true;
    cell.Value = std::to_string(FBook->AddString(text));
}

// The type needs no line of its own: ClearValue has just made it a number.
void TXlsxSheet::SetCellNumber(int row, int column, double value)
{
    TCell &cell = MakeCell(row, column);
    cell.ClearValue();
    cell.HasValue = true;
    cell.Value = FormatNumber(value);
}

// The cell has no cached value afterwards, so the workbook is told that it needs recalculating.
// The file keeps formulas without the equals sign, so "=A1+1" and "A1+1" come to the same.
void TXlsxSheet::SetCellFormula(int row, int column, const QString &formula)
{
    TCell &cell = MakeCell(row, column);
    cell.ClearValue();
    if (!cell.Extra)
        cell.Extra = std::make_unique<TCellExtra>();
    cell.Extra->HasFormula = true;
    cell.Extra->Formula = Std(formula.startsWith(u'=') ? formula.mid(1) : formula);
    FBook->NeedsRecalculation();
}

void TXlsxSheet::SetCellStyle(int row, int column, int style)
{
    MakeCell(row, column).Style = style;
}

// The style stays. A cell that does not exist is not created, and the sheet is then not marked as
// changed.
void TXlsxSheet::ClearCell(int row, int column)
{
    if (TCell *cell = FindCell(row, column)) {
        cell->ClearValue();
        Changed();
    }
}

// Makes a replacer for this one range and returns its counts. With the overload below a caller can
// carry one replacer through several ranges or sheets.
QList<int> TXlsxSheet::ReplaceText(const TCellRange &range, const QList<TTextReplacement> &replacements)
{
    TRunTextReplacer replacer(replacements);
    ReplaceText(range, replacer);
    return replacer.Counts();
}

// Visits the existing text cells of the range. Formula cells are passed over, as their text is a
// result that the next calculation would bring back.
void TXlsxSheet::ReplaceText(const TCellRange &range, TRunTextReplacer &replacer)
{
    // lower_bound goes straight to the first existing row or cell of the range, so the work
    // depends on the filled cells and not on the size of the range.
    for (auto row = FRows.lower_bound(range.Top); row != FRows.end() && row->first <= range.Bottom; ++row) {
        auto &cells = row->second.Cells;
        for (auto cell = cells.lower_bound(range.Left); cell != cells.end() && cell->first <= range.Right; ++cell) {
            TCell &c = cell->second;
            if (!c.HasValue || c.HasFormula())
                continue;
            if (c.Type == 'r') {
                QList<QString> runs { QString::fromStdString(c.Value) };
                if (replacer.Replace(runs)) {
                    c.Value = Std(runs[0]);
                    Changed();
                }
                continue;
            }
            if (c.Type != 's')
                continue;
            const pugi::xml_node item = FBook->StringItem(std::atoi(c.Value.c_str()));
            if (!item)
                continue;
            // The item's texts: one plain text, or the texts of its formatted runs.
            std::vector<pugi::xml_node> texts;
            // A run without a text still takes its place in the list, so that the positions here
            // match those in the copy made further down.
            if (auto plain = item.child("t"))
                texts.push_back(plain);
            for (auto run : item.children("r"))
                texts.push_back(run.child("t"));
            QList<QString> runs;
            for (const auto &text : texts)
                runs.append(Utf8(text.text().get()));
            // With nothing replaced no new string is made, and the cell keeps its index.
            if (!replacer.Replace(runs))
                continue;
            // The changed text gets an item of its own: other cells may share the old one.
            const int index = FBook->AddStringCopy(item);
            const pugi::xml_node copy = FBook->StringItem(index);
            // Gathered in the same order as the texts of the original, so each position here
            // belongs to the same position in runs. Only the text of a run is set; its formatting
            // came along with the copy.
            std::vector<pugi::xml_node> copies;
            if (auto plain = copy.child("t"))
                copies.push_back(plain);
            for (auto run : copy.children("r"))
                copies.push_back(run.child("t"));
            for (size_t i = 0; i < copies.size() && i < size_t(runs.size()); ++i) {
                auto text = copies[i];
                text.text().set(runs[qsizetype(i)].toUtf8().constData());
                // A replacement can leave spaces at the start or end of a run, and without this
                // mark a reader may drop them.
                if (!text.attribute("xml:space"))
                    text.append_attribute("xml:space") = "preserve";
            }
            c.Value = std::to_string(index);
            Changed();
        }
    }
}

// Copies cells, the merges inside the block and the pictures starting in it, so that its top left
// corner lands on the given cell; column widths and row heights are not copied. A block that would
// not fit the sheet gives false before anything is changed.
bool TXlsxSheet::CopyBlock(const TCellRange &source, int top, int left)
{
    const int rows = top - source.Top;
    const int columns = left - source.Left;
    if (top < 1 || left < 1 || source.Bottom + rows > XlsxMaxRows || source.Right + columns > XlsxMaxColumns)
        return false;
    if (rows == 0 && columns == 0)
        return true;
    const TCellRange destination { top, left, source.Bottom + rows, source.Right + columns };

    struct TCopied
    {
        int Row;
        int Column;
        TCell Cell;
    };
    // The cells are gathered before the destination is emptied, so that source and destination may
    // overlap.
    std::vector<TCopied> copied;
    for (auto row = FRows.lower_bound(source.Top); row != FRows.end() && row->first <= source.Bottom; ++row) {
        auto &cells = row->second.Cells;
        for (auto cell = cells.lower_bound(source.Left); cell != cells.end() && cell->first <= source.Right; ++cell)
            copied.push_back({ row->first + rows, cell->first + columns, TCell(cell->second) });
    }
    // Erases the old cells with their styles. Places that are blank in the source are then blank
    // in the copy instead of showing what was there.
    for (auto row = FRows.lower_bound(destination.Top); row != FRows.end() && row->first <= destination.Bottom; ++row) {
        auto &cells = row->second.Cells;
        cells.erase(cells.lower_bound(destination.Left), cells.upper_bound(destination.Right));
    }
    for (TCopied &item : copied) {
        if (item.Cell.HasFormula()) {
            TCellExtra &extra = *item.Cell.Extra;
            extra.Formula = Std(ShiftFormulaReferences(QString::fromStdString(extra.Formula), rows, columns));
            // An array formula names the area it fills, and that area moves along: "B2:B4" copied
            // one column to the right becomes "C2:C4".
            for (auto &[name, value] : extra.FormulaAttributes) {
                if (name == "ref")
                    value = Std(ShiftFormulaReferences(QString::fromStdString(value), rows, columns));
            }
            // The cached result belongs to the old place.
            item.Cell.HasValue = false;
            item.Cell.Value.clear();
            item.Cell.Type = 'n';
            FBook->NeedsRecalculation();
        }
        MakeRow(item.Row).Cells[item.Column] = std::move(item.Cell);
    }

    // Gathered before the merges at the destination are removed, since with overlapping blocks
    // some of the source's own would go too. A merge that reaches beyond the source is not copied.
    std::vector<TCellRange> merges;
    for (const TCellRange &merge : FMerges) {
        if (source.Contains(merge.Top, merge.Left) && source.Contains(merge.Bottom, merge.Right))
            merges.push_back({ merge.Top + rows, merge.Left + columns, merge.Bottom + rows, merge.Right + columns });
    }
    RemoveMergesIntersecting(destination);
    FMerges.insert(FMerges.end(), merges.begin(), merges.end());
    // Adds to the drawing only: pictures already standing at the destination stay.
    CopyAnchors(source, rows, columns);
    Changed();
    return true;
}

// Repeats the source over the destination, which has to start at the same corner and be at least
// as large; otherwise false and no change. If a tile does not fit the sheet it also stops with
// false, and the tiles made before stay.
bool TXlsxSheet::FillBlock(const TCellRange &source, const TCellRange &destination)
{
    if (destination.Top != source.Top || destination.Left != source.Left || destination.Bottom < source.Bottom ||
        destination.Right < source.Right)
        return false;
    for (int top = destination.Top; top <= destination.Bottom; top += source.Rows()) {
        for (int left = destination.Left; left <= destination.Right; left += source.Columns()) {
            if (top == source.Top && left == source.Left)
                continue;
            // Tiles at the lower and right edges are cut to what is left. With A1:B2 over A1:E3,
            // the tile at E3 has min(2, 3 - 3 + 1) = 1 row and one column, so only A1 is copied
            // there.
            const TCellRange tile { source.Top, source.Left,
                                    source.Top + std::min(source.Rows(), destination.Bottom - top + 1) - 1,
                                    source.Left + std::min(source.Columns(), destination.Right - left + 1) - 1 };
            if (!CopyBlock(tile, top, left))
                return false;
        }
    }
    return true;
}

// Empties values and formulas; cells, styles and merges stay.
void TXlsxSheet::ClearContents(const TCellRange &range)
{
    for (auto row = FRows.lower_bound(range.Top); row != FRows.end() && row->first <= range.Bottom; ++row) {
        auto &cells = row->second.Cells;
        for (auto cell = cells.lower_bound(range.Left); cell != cells.end() && cell->first <= range.Right; ++cell)
            cell->second.ClearValue();
    }
    Changed();
}

// Goes further than ClearContents: merges that touch the range are dissolved even if they reach
// beyond it, and each styled cell gets its style without fill, border and alignment. Font and
// number format remain.
void TXlsxSheet::ClearRange(const TCellRange &range)
{
    ClearContents(range);
    RemoveMergesIntersecting(range);
    for (auto row = FRows.lower_bound(range.Top); row != FRows.end() && row->first <= range.Bottom; ++row) {
        auto &cells = row->second.Cells;
        for (auto cell = cells.lower_bound(range.Left); cell != cells.end() && cell->first <= range.Right; ++cell) {
            // The default style, 0 or none, is left as it is.
            if (cell->second.Style > 0)
                cell->second.Style = FBook->StyleWithoutFormats(cell->second.Style);
        }
    }
}

QList<TCellRange> TXlsxSheet::Merges() const
{
    return QList<TCellRange>(FMerges.begin(), FMerges.end());
}

// The format does not allow merges to overlap, so those that touch the new one give way to it.
void TXlsxSheet::AddMerge(const TCellRange &range)
{
    RemoveMergesIntersecting(range);
    FMerges.push_back(range);
    Changed();
}

void TXlsxSheet::RemoveMergesIntersecting(const TCellRange &range)
{
    std::erase_if(FMerges, [&range](const TCellRange &merge) { return merge.Intersects(range); });
    Changed();
}

// In characters of the default font, as the file has it. Nothing comes back when no span covers
// the column, or when the covering one names no readable width; the page layout then takes the
// default width.
std::optional<double> TXlsxSheet::ColumnWidth(int column) const
{
    for (const TColumnSpan &span : FColumns) {
        if (column >= span.Min && column <= span.Max) {
            if (const std::string *width = span.Attribute("width"))
                return ParseNumber(width->c_str());
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool TXlsxSheet::ColumnHidden(int column) const
{
    for (const TColumnSpan &span : FColumns) {
        if (column >= span.Min && column <= span.Max) {
            const std::string *hidden = span.Attribute("hidden");
            return hidden && (*hidden == "1" || *hidden == "true");
        }
    }
    return false;
}

// Cuts the spans at both ends of the range, sets the width inside it and adds spans for columns
// that had none. With a span 1-5 and the range 3-8, the result is 1-2 as before, 3-5 with the new
// width and a new span 6-8. Other attributes, such as hidden, are kept. The last column is clamped
// to the first at least.
void TXlsxSheet::SetColumnWidth(int first, int last, double width)
{
    first = std::clamp(first, 1, XlsxMaxColumns);
    last = std::clamp(last, first, XlsxMaxColumns);
    const std::string text = FormatNumber(width);
    std::vector<TColumnSpan> spans;
    for (const TColumnSpan &span : FColumns) {
        if (span.Max < first || span.Min > last) {
            spans.push_back(span);
            continue;
        }
        // The part before the range keeps the old width, and so does the part after it below; each
        // is a full copy with narrower bounds.
        if (span.Min < first) {
            TColumnSpan before = span;
            before.Max = first - 1;
            spans.push_back(before);
        }
        TColumnSpan inside = span;
        inside.Min = std::max(span.Min, first);
        inside.Max = std::min(span.Max, last);
        inside.Set("width", text);
        inside.Set("customWidth", "1");
        spans.push_back(inside);
        if (span.Max > last) {
            TColumnSpan after = span;
            after.Min = last + 1;
            spans.push_back(after);
        }
    }
    std::sort(spans.begin(), spans.end(), [](const auto &a, const auto &b) { return a.Min < b.Min; });
    // Columns of the range that no span covered yet.
    std::vector<TColumnSpan> gaps;
    // The first column of the range not yet accounted for. In the example above it starts at 3,
    // goes to 6 after the span 3-5, and the loop ends with 6 to 8 still open. This needs the spans
    // in ascending order.
    int next = first;
    for (const TColumnSpan &span : spans) {
        if (span.Max < first || span.Min > last)
            continue;
        if (span.Min > next)
            gaps.push_back({ next, span.Min - 1, { { "width", text }, { "customWidth", "1" } } });
        next = span.Max + 1;
    }
    if (next <= last)
        gaps.push_back({ next, last, { { "width", text }, { "customWidth", "1" } } });
    spans.insert(spans.end(), gaps.begin(), gaps.end());
    std::sort(spans.begin(), spans.end(), [](const auto &a, const auto &b) { return a.Min < b.Min; });
    FColumns = std::move(spans);
    Changed();
}

// In points, as the file has it. Nothing when the row does not exist or does not name a height.
std::optional<double> TXlsxSheet::RowHeight(int row) const
{
    const auto found = FRows.find(row);
    if (found == FRows.end())
        return std::nullopt;
    const std::string *height = found->second.Attribute("ht");
    return height ? ParseNumber(height->c_str()) : std::nullopt;
}

bool TXlsxSheet::RowHidden(int row) const
{
    const auto found = FRows.find(row);
    if (found == FRows.end())
        return false;
    const std::string *hidden = found->second.Attribute("hidden");
    return hidden && (*hidden == "1" || *hidden == "true");
}

// Creates the row when it is missing; a row with attributes alone is written too, so an empty row
// can be given a height.
void TXlsxSheet::SetRowAttribute(int row, const char *name, const std::string &value)
{
    TRow &target = MakeRow(row);
    for (auto &[key, old] : target.Attributes) {
        if (key == name) {
            old = value;
            Changed();
            return;
        }
    }
    target.Attributes.emplace_back(name, value);
    Changed();
}

void TXlsxSheet::SetRowHeight(int row, double height)
{
    SetRowAttribute(row, "ht", FormatNumber(height));
    // Tells the reading program that the height was set by hand, so that it does not fit the row
    // to its content again.
    SetRowAttribute(row, "customHeight", "1");
}

// Keeps apart what the sheet states and what is assumed: the optional values are filled only when
// their attribute exists, and Given says whether the element is there at all. The page layout
// picks a different default width for each of these cases.
TXlsxSheetFormat TXlsxSheet::SheetFormat() const
{
    TXlsxSheetFormat format;
    const auto node = FDocument.child("worksheet").child("sheetFormatPr");
    format.Given = bool(node);
    if (node.attribute("defaultColWidth"))
        format.DefaultColumnWidth = AttributeNumber(node, "defaultColWidth", 0);
    format.BaseColumnWidth = node.attribute("baseColWidth").as_int(8);
    // The 15 serves only for an attribute that is there but is no number; without the attribute
    // the value stays unset.
    if (node.attribute("defaultRowHeight"))
        format.DefaultRowHeight = AttributeNumber(node, "defaultRowHeight", 15);
    return format;
}

void TXlsxSheet::SetDefaultColumnWidth(double width)
{
    auto node = OoxmlChildInOrder(FDocument.child("worksheet"), WorksheetOrder, "sheetFormatPr");
    SetAttribute(node, "defaultColWidth", FormatNumber(width));
    // The format requires this attribute on the element, so one that was just made has to get it
    // along with the width.
    if (!node.attribute("defaultRowHeight"))
        node.append_attribute("defaultRowHeight") = "15";
    Changed();
}

void TXlsxSheet::SetDefaultRowHeight(double height)
{
    auto node = OoxmlChildInOrder(FDocument.child("worksheet"), WorksheetOrder, "sheetFormatPr");
    SetAttribute(node, "defaultRowHeight", FormatNumber(height));
    SetAttribute(node, "customHeight", "1");
    Changed();
}

// Grid lines are shown unless the first view says otherwise, hence the fallback of true, which
// also covers a sheet without views.
bool TXlsxSheet::ShowGridLines() const
{
    return AttributeTrue(FDocument.child("worksheet").child("sheetViews").child("sheetView"), "showGridLines", true);
}

void TXlsxSheet::SetShowGridLines(bool show)
{
    auto views = OoxmlChildInOrder(FDocument.child("worksheet"), WorksheetOrder, "sheetViews");
    auto view = views.child("sheetView");
    if (!view) {
        view = views.append_child("sheetView");
        // A view must name the workbook window it belongs to; 0 is the first.
        view.append_attribute("workbookViewId") = "0";
    }
    SetAttribute(view, "showGridLines", show ? "1" : "0");
    Changed();
}

// Elements that are missing give null handles, on which each further call yields the fallback, so
// no step needs a test. HasPaper means that the pageSetup element exists, even if it names no
// paper size; that is then 1.
TXlsxPageSetup TXlsxSheet::PageSetup() const
{
    TXlsxPageSetup setup;
    const auto root = FDocument.child("worksheet");
    const auto page = root.child("pageSetup");
    setup.HasPaper = bool(page);
    setup.PaperSize = page.attribute("paperSize").as_int(1);
    setup.Landscape = std::strcmp(page.attribute("orientation").value(), "landscape") == 0;
    setup.Scale = page.attribute("scale").as_int(100);
    setup.FitToWidth = page.attribute("fitToWidth").as_int(1);
    setup.FitToHeight = page.attribute("fitToHeight").as_int(1);
    // Whether to fit to pages is kept in the sheet's properties and not beside the page counts it
    // goes with.
    setup.FitToPage = AttributeTrue(root.child("sheetPr").child("pageSetUpPr"), "fitToPage");
    if (const auto margins = root.child("pageMargins")) {
        setup.HasMargins = true;
        setup.LeftMargin = AttributeNumber(margins, "left", setup.LeftMargin);
        setup.RightMargin = AttributeNumber(margins, "right", setup.RightMargin);
        setup.TopMargin = AttributeNumber(margins, "top", setup.TopMargin);
        setup.BottomMargin = AttributeNumber(margins, "bottom", setup.BottomMargin);
        setup.HeaderMargin = AttributeNumber(margins, "header", setup.HeaderMargin);
        setup.FooterMargin = AttributeNumber(margins, "footer", setup.FooterMargin);
    }
    return setup;
}

// Writes every value of the set-up without asking HasPaper or HasMargins, so afterwards the sheet
// names both its paper and its margins, and PageSetup reports both flags as true.
void TXlsxSheet::SetPageSetup(const TXlsxPageSetup &setup)
{
    auto root = FDocument.child("worksheet");
    auto margins = OoxmlChildInOrder(root, WorksheetOrder, "pageMargins");
    SetAttribute(margins, "left", FormatNumber(setup.LeftMargin));
    SetAttribute(margins, "right", FormatNumber(setup.RightMargin));
    SetAttribute(margins, "top", FormatNumber(setup.TopMargin));
    SetAttribute(margins, "bottom", FormatNumber(setup.BottomMargin));
    SetAttribute(margins, "header", FormatNumber(setup.HeaderMargin));
    SetAttribute(margins, "footer", FormatNumber(setup.FooterMargin));
    auto page = OoxmlChildInOrder(root, WorksheetOrder, "pageSetup");
    SetAttribute(page, "paperSize", std::to_string(setup.PaperSize));
    SetAttribute(page, "scale", std::to_string(setup.Scale));
    SetAttribute(page, "fitToWidth", std::to_string(setup.FitToWidth));
    SetAttribute(page, "fitToHeight", std::to_string(setup.FitToHeight));
    SetAttribute(page, "orientation", setup.Landscape ? "landscape" : "portrait");
    auto properties = OoxmlChildInOrder(root, WorksheetOrder, "sheetPr");
    auto fit = properties.child("pageSetUpPr");
    if (!fit)
        fit = properties.append_child("pageSetUpPr"); // the last child a sheetPr may have
    SetAttribute(fit, "fitToPage", setup.FitToPage ? "1" : "0");
    Changed();
}

namespace {

QList<int> BreaksOf(const pugi::xml_node &breaks)
{
    // The ids come as the file has them and in its order; a break without an id gives 0.
    QList<int> list;
    for (auto brk : breaks.children("brk"))
        list.append(brk.attribute("id").as_int());
    return list;
}

// Replaces the whole list, and an empty one removes the element. Each break is written as a manual
// one. The max says how far the break reaches across the sheet, counted from 0, which is why
// callers pass the other direction's limit less one.
void SetBreaks(pugi::xml_node root, const char *name, const QList<int> &ids, int max)
{
    if (auto old = root.child(name))
        root.remove_child(old);
    if (ids.isEmpty())
        return;
    auto breaks = OoxmlChildInOrder(root, WorksheetOrder, name);
    breaks.append_attribute("count") = int(ids.size());
    breaks.append_attribute("manualBreakCount") = int(ids.size());
    for (const int id : ids) {
        auto brk = breaks.append_child("brk");
        brk.append_attribute("id") = id;
        brk.append_attribute("max") = max;
        brk.append_attribute("man") = "1";
    }
}

} // namespace

QList<int> TXlsxSheet::RowBreaks() const
{
    return BreaksOf(FDocument.child("worksheet").child("rowBreaks"));
}

void TXlsxSheet::SetRowBreaks(const QList<int> &rows)
{
    SetBreaks(FDocument.child("worksheet"), "rowBreaks", rows, XlsxMaxColumns - 1);
    Changed();
}

QList<int> TXlsxSheet::ColumnBreaks() const
{
    return BreaksOf(FDocument.child("worksheet").child("colBreaks"));
}

void TXlsxSheet::SetColumnBreaks(const QList<int> &columns)
{
    SetBreaks(FDocument.child("worksheet"), "colBreaks", columns, XlsxMaxRows - 1);
    Changed();
}

// Places 0 to 2 are the header's left, centre and right, 3 to 5 the footer's: 4 is the footer, and
// 4 % 3 = 1 its centre. Any other place gives an empty text. Only the text for odd pages is read.
QString TXlsxSheet::HeaderFooterSection(int place) const
{
    if (place < 0 || place > 5)
        return {};
    const auto headerFooter = FDocument.child("worksheet").child("headerFooter");
    const QString text = Utf8(headerFooter.child(place < 3 ? "oddHeader" : "oddFooter").text().get());
    return HeaderSection(text, place % 3);
}

// The file keeps the three sections in one text, so the old one is taken apart, one section
// replaced and all joined again. With "Page &P" as the header and "Draft" set at place 0, the
// result is "&LDraft&CPage &P".
void TXlsxSheet::SetHeaderFooterSection(int place, const QString &text)
{
    if (place < 0 || place > 5)
        return;
    auto headerFooter = OoxmlChildInOrder(FDocument.child("worksheet"), WorksheetOrder, "headerFooter");
    const char *name = place < 3 ? "oddHeader" : "oddFooter";
    auto node = OoxmlChildInOrder(headerFooter, HeaderFooterOrder, name);
    const QString old = Utf8(node.text().get());
    QString sections[3] = { HeaderSection(old, 0), HeaderSection(old, 1), HeaderSection(old, 2) };
    sections[place % 3] = text;
    QString joined;
    const char *codes[3] = { "&L", "&C", "&R" };
    for (int i = 0; i < 3; ++i) {
        if (!sections[i].isEmpty())
            joined += QLatin1String(codes[i]) + sections[i];
    }
    // With no section left the element is removed instead of being kept empty.
    if (joined.isEmpty())
        headerFooter.remove_child(node);
    else
        node.text().set(joined.toUtf8().constData());
    Changed();
}

// Loads the drawing once. The flag is set before trying, so a sheet without a drawing, or with one
// that cannot be read, gives null on each later call without another attempt.
TXlsxSheet::TDrawing *TXlsxSheet::Drawing()
{
    if (FDrawingLoaded)
        return FDrawing.get();
    FDrawingLoaded = true;
    const QString part = FBook->FPackage.RelatedPart(FPart, "drawing");
    if (part.isEmpty())
        return nullptr;
    auto drawing = std::make_unique<TDrawing>();
    drawing->Part = part;
    if (!FBook->FPackage.ReadXml(part, drawing->Document) || !drawing->Document.child("xdr:wsDr"))
        return nullptr;
    // Searched at any depth and under any prefix, because objects inside groups have ids too and a
    // new id must differ from them all.
    unsigned highest = 0;
    for (const auto &found : drawing->Document.select_nodes("//*[local-name()='cNvPr']"))
        highest = std::max(highest, found.node().attribute("id").as_uint());
    drawing->NextId = highest + 1;
    FDrawing = std::move(drawing);
    return FDrawing.get();
}

// Lists the top-level anchors in the order of the drawing. Alternate content counts once and is
// described by its first inner anchor.
QList<TXlsxAnchor> TXlsxSheet::Anchors()
{
    QList<TXlsxAnchor> list;
    TDrawing *drawing = Drawing();
    if (!drawing)
        return list;
    for (auto anchor : drawing->Document.child("xdr:wsDr").children()) {
        if (!IsAnchor(anchor))
            continue;
        const auto cellAnchors = CellAnchorsOf(anchor);
        if (cellAnchors.empty())
            continue;
        const pugi::xml_node first = cellAnchors.front();
        TXlsxAnchor item;
        // The first child that does not deal with the position is the object itself, and its name
        // without the prefix is the kind: "xdr:pic" gives "pic".
        for (auto child : first.children()) {
            const char *name = child.name();
            if (std::strcmp(name, "xdr:from") == 0 || std::strcmp(name, "xdr:to") == 0 ||
                std::strcmp(name, "xdr:pos") == 0 || std::strcmp(name, "xdr:ext") == 0 ||
                std::strcmp(name, "xdr:clientData") == 0)
                continue;
            const char *colon = std::strchr(name, ':');
            item.Kind = Utf8(colon ? colon + 1 : name);
            break;
        }
        const auto property = first.select_node(".//*[local-name()='cNvPr']").node();
        item.Name = Utf8(property.attribute("name").value());
        if (const auto from = first.child("xdr:from")) {
            // The file counts rows and columns from 0, the model from 1. An anchor without a start
            // cell keeps the default position of TXlsxAnchor.
            item.Row = from.child("xdr:row").text().as_int() + 1;
            item.Column = from.child("xdr:col").text().as_int() + 1;
        }
        list.append(item);
    }
    return list;
}

// Returns the top-level nodes, so that copying or deleting takes alternate content as a whole.
// Only the start cell decides, not how far the object reaches; an anchor not tied to a cell is
// never among them.
std::vector<pugi::xml_node> TXlsxSheet::AnchorsStartingIn(const TCellRange &range)
{
    std::vector<pugi::xml_node> found;
    TDrawing *drawing = Drawing();
    if (!drawing)
        return found;
    for (auto anchor : drawing->Document.child("xdr:wsDr").children()) {
        if (!IsAnchor(anchor))
            continue;
        const auto cellAnchors = CellAnchorsOf(anchor);
        if (cellAnchors.empty())
            continue;
        const auto from = cellAnchors.front().child("xdr:from");
        if (from &&
            range.Contains(from.child("xdr:row").text().as_int() + 1, from.child("xdr:col").text().as_int() + 1))
            found.push_back(anchor);
    }
    return found;
}

// The anchors are collected before the first copy is appended, so the search does not run into its
// own copies. Anything found means that the drawing is loaded, so FDrawing is not null below. The
// caller marks the sheet as changed.
void TXlsxSheet::CopyAnchors(const TCellRange &source, int rows, int columns)
{
    const std::vector<pugi::xml_node> toCopy = AnchorsStartingIn(source);
    if (toCopy.empty())
        return;
    TDrawing *drawing = FDrawing.get();
    auto root = drawing->Document.child("xdr:wsDr");
    for (const auto &anchor : toCopy) {
        auto copy = root.append_copy(anchor);
        for (auto cellAnchor : CellAnchorsOf(copy)) {
            ShiftMarker(cellAnchor.child("xdr:from"), rows, columns);
            ShiftMarker(cellAnchor.child("xdr:to"), rows, columns);
        }
        // Ids have to be unique within the drawing, so each object of the copy gets a new one.
        // References to image parts stay the same: the copy is in the same drawing and shows the
        // same image.
        for (const auto &found : copy.select_nodes(".//*[local-name()='cNvPr']"))
            found.node().attribute("id").set_value(drawing->NextId++);
    }
    drawing->Changed = true;
}

// Returns how many were removed. Collecting first keeps the walk over the children clear of the
// removal. The image parts themselves stay in the package.
int TXlsxSheet::DeleteAnchorsStartingIn(const TCellRange &range)
{
    const std::vector<pugi::xml_node> doomed = AnchorsStartingIn(range);
    for (const auto &anchor : doomed)
        anchor.parent().remove_child(anchor);
    if (!doomed.empty()) {
        FDrawing->Changed = true;
        Changed();
    }
    return int(doomed.size());
}

// --- style records ---

namespace {

// The file writes alpha, red, green and blue in hexadecimal; the alpha is cut off, so "FF1F4E79"
// gives 0x1F4E79. A colour given by theme or index has no such attribute and gives nothing.
std::optional<unsigned> RgbColor(const pugi::xml_node &color)
{
    const char *rgb = color.attribute("rgb").value();
    if (!*rgb)
        return std::nullopt;
    char *end = nullptr;
    const unsigned long value = std::strtoul(rgb, &end, 16);
    if (*end)
        return std::nullopt;
    return unsigned(value & 0xFFFFFF);
}

// Puts the opaque alpha back in front: two characters, six digits and the closing zero fill the
// nine bytes.
std::string ArgbText(unsigned color)
{
    char text[9];
    std::snprintf(text, sizeof text, "FF%06X", color & 0xFFFFFF);
    return text;
}

TXlsxFont FontOf(const pugi::xml_node &node)
{
    TXlsxFont font;
    font.Name = Utf8(node.child("name").attribute("val").value());
    font.Size = AttributeNumber(node.child("sz"), "val", font.Size);
    // An element without a value means yes, hence the fallback of true. The test for the child has
    // to come first, as a missing one would also give that fallback.
    font.Bold = node.child("b") && AttributeTrue(node.child("b"), "val", true);
    font.Italic = node.child("i") && AttributeTrue(node.child("i"), "val", true);
    font.StrikeOut = node.child("strike") && AttributeTrue(node.child("strike"), "val", true);
    const auto underline = node.child("u");
    // The element without a value means a single underline, so only "none" turns it off.
    font.Underline = underline && std::strcmp(underline.attribute("val").value(), "none") != 0;
    font.Color = RgbColor(node.child("color"));
    return font;
}

// The font's element, its children in the order the format requires.
void WriteFont(pugi::xml_node node, const TXlsxFont &font)
{
    if (font.Bold)
        node.append_child("b");
    if (font.Italic)
        node.append_child("i");
    if (font.StrikeOut)
        node.append_child("strike");
    if (font.Underline)
        node.append_child("u");
    node.append_child("sz").append_attribute("val") = FormatNumber(font.Size).c_str();
    if (font.Color)
        node.append_child("color").append_attribute("rgb") = ArgbText(*font.Color).c_str();
    node.append_child("name").append_attribute("val") = font.Name.toUtf8().constData();
}

const char *BorderStyleName(TXlsxBorderStyle style)
{
    // Null for no border; the caller then writes the side without a style.
    return style == TXlsxBorderStyle::Thin ? "thin" : style == TXlsxBorderStyle::Medium ? "medium" : nullptr;
}

TXlsxBorder BorderOf(const pugi::xml_node &side)
{
    // Folds the file's line styles into the model's few: hair counts as thin, and every other line
    // as medium. A missing side has no style and stays at none. A colour not given as RGB becomes
    // 0, black.
    TXlsxBorder border;
    const char *style = side.attribute("style").value();
    if (std::strcmp(style, "thin") == 0 || std::strcmp(style, "hair") == 0)
        border.Style = TXlsxBorderStyle::Thin;
    else if (*style && std::strcmp(style, "none") != 0)
        border.Style = TXlsxBorderStyle::Medium;
    border.Color = RgbColor(side.child("color")).value_or(0);
    return border;
}

// The format codes the format numbers without writing them.
struct TBuiltInFormat
{
    int Id;
    const char *Code;
};
// Read in both directions: StyleFormat goes from number to code, and CellFormatStyle from code to
// number. The empty code stands for number 0, the general format.
const TBuiltInFormat BuiltInFormats[] = { { 0, "" },       { 1, "0" },         { 2, "0.00" },
                                          { 3, "#,##0" },  { 4, "#,##0.00" },  { 9, "0%" },
                                          { 10, "0.00%" }, { 14, "mm-dd-yy" }, { 49, "@" } };

// The styles of a new workbook: Calibri 11, no fill, no borders, the normal style.
void NewStyleSheet(pugi::xml_document &document)
{
    auto root = OoxmlNewXml(document, "styleSheet", MainNamespace);
    auto fonts = root.append_child("fonts");
    fonts.append_attribute("count") = "1";
    TXlsxFont calibri;
    calibri.Name = QStringLiteral("Calibri");
    WriteFont(fonts.append_child("font"), calibri);
    auto fills = root.append_child("fills");
    fills.append_attribute("count") = "2";
    fills.append_child("fill").append_child("patternFill").append_attribute("patternType") = "none";
    // Programs that read the format reserve the first two fills for none and this pattern, so both
    // have to be there, and fills of one's own start at index 2.
    fills.append_child("fill").append_child("patternFill").append_attribute("patternType") = "gray125";
    auto borders = root.append_child("borders");
    borders.append_attribute("count") = "1";
    auto border = borders.append_child("border");
    for (const char *side : { "left", "right", "top", "bottom", "diagonal" })
        border.append_child(side);
    for (const char *list : { "cellStyleXfs", "cellXfs" }) {
        auto formats = root.append_child(list);
        formats.append_attribute("count") = "1";
        auto xf = formats.append_child("xf");
        for (const char *id : { "numFmtId", "fontId", "fillId", "borderId" })
            xf.append_attribute(id) = "0";
        // Only the formats that cells use name the style format they build on; those in the first
        // list are the style formats themselves.
        if (std::strcmp(list, "cellXfs") == 0)
            xf.append_attribute("xfId") = "0";
    }
    auto cellStyles = root.append_child("cellStyles");
    cellStyles.append_attribute("count") = "1";
    auto normal = cellStyles.append_child("cellStyle");
    normal.append_attribute("name") = "Normal";
    normal.append_attribute("xfId") = "0";
    normal.append_attribute("builtinId") = "0";
}

pugi::xml_node NthChild(const pugi::xml_node &parent, const char *name, unsigned index)
{
    // Counts from 0 among the children of that name. Past the end the result is a null handle,
    // from which further lookups come back empty, so callers need no test.
    for (auto child : parent.children(name)) {
        if (index-- == 0)
            return child;
    }
    return {};
}

// Appends a child to the style sheet's list, made at its place when missing; returns
// its index in the list.
unsigned AppendToList(pugi::xml_node root, const char *list, const char *name, pugi::xml_node *appended)
{
    // The children are counted before the new one is added, and that count is its index. The
    // list's own count attribute is not touched here; Save works it out anew.
    auto node = OoxmlChildInOrder(root, StyleSheetOrder, list);
    unsigned index = 0;
    for (auto child : node.children(name)) {
        Q_UNUSED(child);
        ++index;
    }
    *appended = node.append_child(name);
    return index;
}

} // namespace

// --- the workbook ---

struct TXlsxWorkbook::TStyles
{
    QString Part;
    pugi::xml_document Document;
    // Handles into the document in the order of their lists, so that an index from a cell or a
    // format leads straight to its record. Whoever appends to the document has to append here too,
    // or the indexes drift apart.
    std::vector<pugi::xml_node> Fonts;
    std::vector<pugi::xml_node> Formats; // cellXfs
    pugi::xml_node FormatList;
    // From a style to the one without fill, border and alignment; a style made that way leads to
    // itself.
    std::map<int, int> WithoutFormats;
    QHash<QString, int> MadeFormats; // a format's key -> its style
    bool Changed = false;
};

// Both are defined here, where the styles record is a complete type, because the owning pointer to
// it needs that.
TXlsxWorkbook::TXlsxWorkbook() = default;
TXlsxWorkbook::~TXlsxWorkbook() = default;

// Returns false so that a caller can note the error and leave in one statement.
bool TXlsxWorkbook::Fail(const QString &text)
{
    FLastError = text;
    return false;
}

// Drops all that belongs to the workbook held before. The maps and lists of node handles have to
// go together with the trees they point into. The sheets are destroyed as well, so pointers from
// Sheet are no longer good after this.
void TXlsxWorkbook::Reset()
{
    FSheets.clear();
    FNames.clear();
    FWorkbook.reset();
    FWorkbookChanged = false;
    FStrings.reset();
    FStringItems.clear();
    FAddedStrings.clear();
    FStringsPart.clear();
    FStringsLoaded = false;
    FStringsChanged = false;
    FStyles.reset();
    FCustom.reset();
    FCustomPart.clear();
    FCustomLoaded = false;
    FCustomChanged = false;
    FRecalculate = false;
}

// Does not parse any sheet, so a damaged one is noticed when Sheet is first asked for it and not
// here.
bool TXlsxWorkbook::Open(const QString &path)
{
    Reset();
    FLastError.clear();
    if (!FPackage.Open(path))
        return Fail(FPackage.LastError());
    // An empty source stands for the package itself, whose relationships name the main part.
    FWorkbookPart = FPackage.RelatedPart({}, "officeDocument");
    if (FWorkbookPart.isEmpty() || !FPackage.ReadXml(FWorkbookPart, FWorkbook) || !FWorkbook.child("workbook"))
        return Fail(QStringLiteral("%1 is no workbook").arg(path));
    const QList<TOoxmlRelationship> relationships = FPackage.Relationships(FWorkbookPart);
    for (auto sheet : FWorkbook.child("workbook").child("sheets").children("sheet")) {
        const QString id = Utf8(sheet.attribute("r:id").value());
        TSheetEntry entry;
        entry.Name = Utf8(sheet.attribute("name").value());
        for (const TOoxmlRelationship &relationship : relationships) {
            if (relationship.Id == id && !relationship.External)
                entry.Part = TOoxmlPackage::ResolveTarget(FWorkbookPart, relationship.Target);
        }
        // The sheet stays in the list, so that the indexes and names of the others fit the file;
        // Sheet gives null for it.
        if (entry.Part.isEmpty() || !FPackage.HasPart(entry.Part))
            entry.Failed = true;
        FSheets.push_back(std::move(entry));
    }
    for (auto name : FWorkbook.child("workbook").child("definedNames").children("definedName")) {
        // A name that holds for one sheet only may repeat a workbook-wide one and is left out.
        // Keys are in upper case because names ignore case, and the first of two equal ones
        // counts.
        if (name.attribute("localSheetId"))
            continue;
        const QString key = Utf8(name.attribute("name").value()).toUpper();
        if (!FNames.contains(key))
            FNames.insert(key, name);
    }
    return true;
}

// Builds the workbook in memory; a file comes only with Save. The bookViews and sheets elements
// are appended in the order the format requires.
void TXlsxWorkbook::Create(const QString &sheetName)
{
    Reset();
    FLastError.clear();
    FPackage.Create();
    FWorkbookPart = QStringLiteral("xl/workbook.xml");
    FPackage.AddRelationship({}, QLatin1String(OoxmlRel::Base) + "officeDocument", FWorkbookPart);
    FPackage.SetContentType(FWorkbookPart, WorkbookContentType);
    auto root = OoxmlNewXml(FWorkbook, "workbook", MainNamespace);
    root.append_attribute("xmlns:r") = RelationshipNamespace;
    root.append_child("bookViews").append_child("workbookView");
    root.append_child("sheets");
    FWorkbookChanged = true;

    // Handed to the package and then let go; Styles reads the part back on first use, as it does
    // for an opened file.
    pugi::xml_document styles;
    NewStyleSheet(styles);
    const QString stylesPart = QStringLiteral("xl/styles.xml");
    FPackage.WriteXml(stylesPart, styles);
    FPackage.SetContentType(stylesPart, StylesContentType);
    FPackage.AddRelationship(FWorkbookPart, QLatin1String(OoxmlRel::Base) + "styles", QStringLiteral("styles.xml"));
    AddSheet(sheetName);
}

// Returns the index of the new sheet, or -1 and no change when the name is refused. The rules are
// those of the format's programs: 1 to 31 characters, none of the forbidden ones, and different
// from the other names even when case is ignored.
int TXlsxWorkbook::AddSheet(const QString &name)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    if (name.isEmpty() || name.size() > 31 || SheetIndex(name) >= 0 ||
        std::any_of(name.begin(), name.end(), [](QChar c) { return forbidden.contains(c); }))
        return -1;
    auto sheets = OoxmlChildInOrder(FWorkbook.child("workbook"), WorkbookOrder, "sheets");
    // The id is one above the highest in use. It depends neither on the sheet's position nor on
    // the number in its part name.
    unsigned sheetId = 0;
    for (auto sheet : sheets.children("sheet"))
        sheetId = std::max(sheetId, sheet.attribute("sheetId").as_uint());

    const QString part = FPackage.FreePartName(QStringLiteral("xl/worksheets/sheet"), QStringLiteral(".xml"));
    pugi::xml_document document;
    auto root = OoxmlNewXml(document, "worksheet", MainNamespace);
    root.append_attribute("xmlns:r") = RelationshipNamespace;
    root.append_child("sheetData");
    // The empty sheet goes into the package at once, so that Sheet can load it later like one from
    // a file.
    FPackage.WriteXml(part, document);
    FPackage.SetContentType(part, WorksheetContentType);
    const QString id = FPackage.AddRelationship(FWorkbookPart, QLatin1String(OoxmlRel::Base) + "worksheet",
                                                TOoxmlPackage::RelativeTarget(FWorkbookPart, part));
    auto sheet = sheets.append_child("sheet");
    sheet.append_attribute("name") = name.toUtf8().constData();
    sheet.append_attribute("sheetId") = sheetId + 1;
    sheet.append_attribute("r:id") = id.toUtf8().constData();
    FWorkbookChanged = true;
    TSheetEntry entry;
    entry.Name = name;
    entry.Part = part;
    FSheets.push_back(std::move(entry));
    return SheetCount() - 1;
}

// Null for an index out of range or a sheet that cannot be read. A failure is remembered, so it is
// not tried again. The sheet is held by pointer, so the address handed out stays the same when
// more sheets are added.
TXlsxSheet *TXlsxWorkbook::Sheet(int index)
{
    if (index < 0 || index >= SheetCount())
        return nullptr;
    TSheetEntry &entry = FSheets[size_t(index)];
    if (entry.Failed)
        return nullptr;
    if (!entry.Sheet) {
        auto sheet = std::unique_ptr<TXlsxSheet>(new TXlsxSheet(this, entry.Name, entry.Part));
        // The sheet is entered only after it has loaded, so a half-read one is never handed out.
        if (!sheet->Load()) {
            entry.Failed = true;
            return nullptr;
        }
        entry.Sheet = std::move(sheet);
    }
    return entry.Sheet.get();
}

int TXlsxWorkbook::SheetIndex(const QString &name) const
{
    for (size_t i = 0; i < FSheets.size(); ++i) {
        if (FSheets[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// Brings the changed parts into the package and then writes the file. The flags are cleared once a
// part is in the package, so if writing fails the changes are still there for another try. Parts
// that nobody changed stay as they were read.
bool TXlsxWorkbook::Save(const QString &path)
{
    FLastError.clear();
    bool cellsChanged = false;
    for (TSheetEntry &entry : FSheets) {
        if (entry.Sheet && entry.Sheet->FChanged) {
            entry.Sheet->Store();
            cellsChanged = true;
        }
    }
    auto workbook = FWorkbook.child("workbook");
    if (cellsChanged) {
        // The calculation chain lists formula cells; the office rebuilds it, a stale one
        // makes it repair the file.
        const TOoxmlRelationship chain = FPackage.FindRelationship(FWorkbookPart, "calcChain");
        if (!chain.Id.isEmpty()) {
            FPackage.RemovePart(TOoxmlPackage::ResolveTarget(FWorkbookPart, chain.Target));
            FPackage.RemoveRelationship(FWorkbookPart, chain.Id);
        }
    }
    if (FRecalculate) {
        // Formulas that were set or copied have no results in the file; this makes the reading
        // program calculate all of them on opening.
        SetAttribute(OoxmlChildInOrder(workbook, WorkbookOrder, "calcPr"), "fullCalcOnLoad", "1");
        FWorkbookChanged = true;
    }
    if (FStringsChanged) {
        auto root = FStrings.child("sst");
        // This attribute counts the uses of strings in all cells, which is not tracked here. It is
        // optional, so it is removed instead of being left wrong.
        root.remove_attribute("count");
        SetAttribute(root, "uniqueCount", std::to_string(FStringItems.size()));
        // Has to be asked before the part is written. A part that is new to the package also needs
        // a relationship and a content type, or readers would not find it.
        if (!FPackage.HasPart(FStringsPart)) {
            FPackage.AddRelationship(FWorkbookPart, QLatin1String(OoxmlRel::Base) + "sharedStrings",
                                     TOoxmlPackage::RelativeTarget(FWorkbookPart, FStringsPart));
            FPackage.SetContentType(FStringsPart,
                                    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml");
        }
        FPackage.WriteXml(FStringsPart, FStrings);
        FStringsChanged = false;
    }
    if (FStyles && FStyles->Changed) {
        auto root = FStyles->Document.child("styleSheet");
        // Records were appended without looking after the counts, so they are worked out from the
        // elements here, once for all changes.
        for (const char *list : { "numFmts", "fonts", "fills", "borders", "cellXfs" }) {
            if (auto node = root.child(list)) {
                unsigned count = 0;
                for (auto child = node.first_child(); child; child = child.next_sibling())
                    count += child.type() == pugi::node_element;
                SetAttribute(node, "count", std::to_string(count));
            }
        }
        FPackage.WriteXml(FStyles->Part, FStyles->Document);
        FStyles->Changed = false;
    }
    if (FCustomChanged) {
        if (!FPackage.HasPart(FCustomPart)) {
            FPackage.AddRelationship({}, QLatin1String(OoxmlRel::Base) + "custom-properties", FCustomPart);
            FPackage.SetContentType(FCustomPart, "application/vnd.openxmlformats-officedocument.custom-properties+xml");
        }
        FPackage.WriteXml(FCustomPart, FCustom);
        FCustomChanged = false;
    }
    if (FWorkbookChanged) {
        FPackage.WriteXml(FWorkbookPart, FWorkbook);
        FWorkbookChanged = false;
    }
    if (!FPackage.Save(path))
        return Fail(FPackage.LastError());
    return true;
}

// --- names ---

QStringList TXlsxWorkbook::DefinedNames() const
{
    // Read from the document and not from the map, whose keys are in upper case; the names come in
    // the order and spelling of the file.
    QStringList names;
    for (auto name : FWorkbook.child("workbook").child("definedNames").children("definedName")) {
        if (!name.attribute("localSheetId"))
            names.append(Utf8(name.attribute("name").value()));
    }
    return names;
}

// The text as the file has it, for instance "Sheet1!$A$1". An unknown name gives a null handle and
// with it an empty text.
QString TXlsxWorkbook::DefinedNameText(const QString &name) const
{
    const auto node = FNames.value(name.toUpper());
    return node ? Utf8(node.text().get()) : QString();
}

// True only for a name that stands for one range on a known sheet. The outputs are written only
// then, and either pointer may be null.
bool TXlsxWorkbook::DefinedNameRange(const QString &name, int *sheet, TCellRange *range) const
{
    const QString text = DefinedNameText(name).trimmed();
    // The last exclamation mark parts the sheet from the range. A list such as
    // "Sheet1!A1,Sheet1!B2" then leaves "Sheet1!A1,Sheet1" as the sheet's name, which is not
    // found, so the result is false.
    const qsizetype bang = text.lastIndexOf(u'!');
    if (bang <= 0)
        return false;
    QString sheetName = text.left(bang);
    if (sheetName.startsWith(u'\'')) {
        if (sheetName.size() < 2 || !sheetName.endsWith(u'\''))
            return false;
        // Takes off the outer quotes and turns doubled apostrophes into single ones: "'It''s'"
        // gives "It's".
        sheetName = sheetName.mid(1, sheetName.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    const int index = SheetIndex(sheetName);
    const auto parsed = TCellRange::Parse(text.mid(bang + 1));
    if (index < 0 || !parsed)
        return false;
    if (sheet)
        *sheet = index;
    if (range)
        *range = *parsed;
    return true;
}

// The sheet's name is quoted whether it needs it or not, which the format allows, and the range is
// absolute so that the name means the same from every cell. An existing name keeps its node and
// gets a new text; an unknown sheet index does nothing.
void TXlsxWorkbook::SetDefinedName(const QString &name, int sheet, const TCellRange &range)
{
    if (sheet < 0 || sheet >= SheetCount())
        return;
    QString sheetName = FSheets[size_t(sheet)].Name;
    sheetName.replace(u'\'', QStringLiteral("''"));
    const QString text = u'\'' + sheetName + QStringLiteral("'!") + range.ToString(true);
    pugi::xml_node node = FNames.value(name.toUpper());
    if (!node) {
        auto names = OoxmlChildInOrder(FWorkbook.child("workbook"), WorkbookOrder, "definedNames");
        node = names.append_child("definedName");
        node.append_attribute("name") = name.toUtf8().constData();
        FNames.insert(name.toUpper(), node);
    }
    node.text().set(text.toUtf8().constData());
    FWorkbookChanged = true;
}

void TXlsxWorkbook::RemoveDefinedName(const QString &name)
{
    // The handle leaves the map before its node is destroyed, so that no lookup can reach a dead
    // node.
    const pugi::xml_node node = FNames.take(name.toUpper());
    if (!node)
        return;
    auto names = node.parent();
    names.remove_child(node);
    // The list goes with its last name.
    if (!names.first_child())
        names.parent().remove_child(names);
    FWorkbookChanged = true;
}

// --- custom properties ---

bool TXlsxWorkbook::LoadCustomProperties()
{
    // Leaves a usable document in any case: the one from the package, or an empty one when there
    // is none to read. That one is written only after a property was set, so merely asking for a
    // property adds no part.
    if (FCustomLoaded)
        return true;
    FCustomLoaded = true;
    FCustomPart = FPackage.RelatedPart({}, "custom-properties");
    if (!FCustomPart.isEmpty() && FPackage.ReadXml(FCustomPart, FCustom) && FCustom.child("Properties"))
        return true;
    FCustomPart = QStringLiteral("docProps/custom.xml");
    OoxmlNewXml(FCustom, "Properties", CustomNamespace).append_attribute("xmlns:vt") = VariantNamespace;
    return true;
}

namespace {

pugi::xml_node FindProperty(const pugi::xml_document &custom, const QString &name)
{
    // Property names are compared without regard to case, as the defined names are.
    const QString wanted = name.toUpper();
    for (auto property : custom.child("Properties").children("property")) {
        if (Utf8(property.attribute("name").value()).toUpper() == wanted)
            return property;
    }
    return {};
}

} // namespace

bool TXlsxWorkbook::HasCustomProperty(const QString &name)
{
    LoadCustomProperties();
    return bool(FindProperty(FCustom, name));
}

// The property's first child gives both the type and the value. Text types are accepted as well,
// so "12" stored as a string gives 12; dates and Booleans give nothing.
std::optional<double> TXlsxWorkbook::CustomNumber(const QString &name)
{
    LoadCustomProperties();
    const auto value = FindProperty(FCustom, name).first_child();
    if (!value)
        return std::nullopt;
    static const char *const numeric[] = { "vt:i1",      "vt:i2",     "vt:i4",    "vt:i8",   "vt:int", "vt:ui1",
                                           "vt:ui2",     "vt:ui4",    "vt:ui8",   "vt:uint", "vt:r4",  "vt:r8",
                                           "vt:decimal", "vt:lpwstr", "vt:lpstr", "vt:bstr" };
    for (const char *type : numeric) {
        if (std::strcmp(value.name(), type) == 0)
            return ParseNumber(value.text().get());
    }
    return std::nullopt;
}

void TXlsxWorkbook::SetCustomNumber(const QString &name, double value)
{
    LoadCustomProperties();
    pugi::xml_node property = FindProperty(FCustom, name);
    if (!property) {
        auto root = FCustom.child("Properties");
        // Property ids start at 2 in this format, so the search begins with 1 and the first
        // property gets 1 + 1.
        int pid = 1;
        for (auto other : root.children("property"))
            pid = std::max(pid, other.attribute("pid").as_int());
        property = root.append_child("property");
        property.append_attribute("fmtid") = CustomFormatId;
        property.append_attribute("pid") = pid + 1;
        property.append_attribute("name") = name.toUtf8().constData();
    }
    // Only the value is replaced; a property that was there keeps its id and name.
    property.remove_children();
    const bool whole = std::floor(value) == value && std::fabs(value) < 2147483648.0;
    property.append_child(whole ? "vt:i4" : "vt:r8").text().set(FormatNumber(value).c_str());
    FCustomChanged = true;
}

// --- shared strings ---

bool TXlsxWorkbook::LoadStrings()
{
    // Collects the items in the order of the file, because a cell names its string by that
    // position. When the workbook has no strings an empty document is set up in memory; Save adds
    // the part once a string was added.
    if (FStringsLoaded)
        return true;
    FStringsLoaded = true;
    FStringsPart = FPackage.RelatedPart(FWorkbookPart, "sharedStrings");
    if (!FStringsPart.isEmpty() && FPackage.ReadXml(FStringsPart, FStrings) && FStrings.child("sst")) {
        for (auto item : FStrings.child("sst").children("si"))
            FStringItems.push_back(item);
        return true;
    }
    if (FStringsPart.isEmpty())
        FStringsPart = TOoxmlPackage::ResolveTarget(FWorkbookPart, QStringLiteral("sharedStrings.xml"));
    OoxmlNewXml(FStrings, "sst", MainNamespace);
    return true;
}

// Texts added through here are remembered, so setting the same one in many cells makes a single
// item. Those that came with the file are not searched. Sharing works because ReplaceText gives a
// changed text a new item instead of altering the old one.
int TXlsxWorkbook::AddString(const QString &text)
{
    LoadStrings();
    const auto known = FAddedStrings.constFind(text);
    if (known != FAddedStrings.constEnd())
        return *known;
    auto item = FStrings.child("sst").append_child("si");
    auto t = item.append_child("t");
    t.text().set(text.toUtf8().constData());
    // A reader may drop white space at the ends of a text unless it is told to preserve it.
    if (text != text.trimmed())
        t.append_attribute("xml:space") = "preserve";
    FStringItems.push_back(item);
    FStringsChanged = true;
    const int index = int(FStringItems.size()) - 1;
    FAddedStrings.insert(text, index);
    return index;
}

// Takes an item of this list or an inline string from a sheet's own tree. Both have the same
// content, plain or in formatted runs, so renaming the copy is enough. It is not remembered for
// AddString, which knows plain texts only.
int TXlsxWorkbook::AddStringCopy(const pugi::xml_node &item)
{
    LoadStrings();
    auto copy = FStrings.child("sst").append_copy(item);
    copy.set_name("si");
    FStringItems.push_back(copy);
    FStringsChanged = true;
    return int(FStringItems.size()) - 1;
}

pugi::xml_node TXlsxWorkbook::StringItem(int index) const
{
    // Loading on first use does not change what the workbook says, so the const callers may set it
    // off.
    const_cast<TXlsxWorkbook *>(this)->LoadStrings();
    if (index < 0 || size_t(index) >= FStringItems.size())
        return {};
    return FStringItems[size_t(index)];
}

// Joins the runs of a formatted text. Phonetic hints are in elements of another name and do not
// get into the result. An index out of range gives an empty text.
QString TXlsxWorkbook::StringText(int index) const
{
    const pugi::xml_node item = StringItem(index);
    QString text = Utf8(item.child("t").text().get());
    for (auto run : item.children("r"))
        text += Utf8(run.child("t").text().get());
    return text;
}

// --- styles ---

TXlsxWorkbook::TStyles *TXlsxWorkbook::Styles()
{
    // Never null. When the workbook has no readable styles the lists stay empty, and callers
    // either fall back to defaults or, like CellFormatStyle, set up the part.
    if (FStyles)
        return FStyles.get();
    FStyles = std::make_unique<TStyles>();
    FStyles->Part = FPackage.RelatedPart(FWorkbookPart, "styles");
    if (!FStyles->Part.isEmpty() && FPackage.ReadXml(FStyles->Part, FStyles->Document)) {
        const auto root = FStyles->Document.child("styleSheet");
        for (auto font : root.child("fonts").children("font"))
            FStyles->Fonts.push_back(font);
        FStyles->FormatList = root.child("cellXfs");
        for (auto format : FStyles->FormatList.children("xf"))
            FStyles->Formats.push_back(format);
    }
    return FStyles.get();
}

// An unknown style, or a font index past the list, leads to the first font; without any fonts the
// result is the default TXlsxFont.
TXlsxFont TXlsxWorkbook::StyleFont(int style)
{
    TStyles *styles = Styles();
    if (styles->Fonts.empty())
        return {};
    size_t fontIndex = 0;
    if (style >= 0 && size_t(style) < styles->Formats.size())
        fontIndex = styles->Formats[size_t(style)].attribute("fontId").as_uint();
    return FontOf(styles->Fonts[fontIndex < styles->Fonts.size() ? fontIndex : 0]);
}

TXlsxFont TXlsxWorkbook::DefaultFont()
{
    // The first font, whatever the first cell format names.
    TStyles *styles = Styles();
    return styles->Fonts.empty() ? TXlsxFont() : FontOf(styles->Fonts.front());
}

// Appends a copy of the format without fill, border and alignment and returns its index. With 12
// formats, style 5 becomes 12; the next cell with style 5 gets 12 again, and clearing a cell with
// 12 keeps 12, so repeated clearing does not make the list grow. An unknown style comes back
// unchanged.
int TXlsxWorkbook::StyleWithoutFormats(int style)
{
    TStyles *styles = Styles();
    if (style < 0 || size_t(style) >= styles->Formats.size())
        return style;
    const auto known = styles->WithoutFormats.find(style);
    if (known != styles->WithoutFormats.end())
        return known->second;
    auto copy = styles->FormatList.append_copy(styles->Formats[size_t(style)]);
    SetAttribute(copy, "fillId", "0");
    SetAttribute(copy, "borderId", "0");
    copy.remove_attribute("applyFill");
    copy.remove_attribute("applyBorder");
    copy.remove_attribute("applyAlignment");
    copy.remove_child("alignment");
    styles->Formats.push_back(copy);
    const int index = int(styles->Formats.size()) - 1;
    styles->WithoutFormats[style] = index;
    styles->WithoutFormats[index] = index;
    styles->Changed = true;
    return index;
}

// The reverse of CellFormatStyle: gathers the parts that a cell format names by index. Whatever is
// missing or out of range stays at its default.
TXlsxCellFormat TXlsxWorkbook::StyleFormat(int style)
{
    TStyles *styles = Styles();
    TXlsxCellFormat format;
    format.Font = StyleFont(style);
    if (style < 0 || size_t(style) >= styles->Formats.size())
        return format;
    const pugi::xml_node xf = styles->Formats[size_t(style)];
    const auto root = styles->Document.child("styleSheet");
    const int numberFormat = xf.attribute("numFmtId").as_int();
    for (const TBuiltInFormat &builtIn : BuiltInFormats) {
        if (builtIn.Id == numberFormat)
            format.NumberFormat = QString::fromLatin1(builtIn.Code);
    }
    // Runs after the built-in codes, so a definition in the workbook wins over the table for the
    // same number.
    for (auto custom : root.child("numFmts").children("numFmt")) {
        if (custom.attribute("numFmtId").as_int() == numberFormat)
            format.NumberFormat = Utf8(custom.attribute("formatCode").value());
    }
    const auto pattern = NthChild(root.child("fills"), "fill", xf.attribute("fillId").as_uint()).child("patternFill");
    // In a solid fill the visible colour is the foreground one. Other patterns are not reported as
    // a fill.
    if (std::strcmp(pattern.attribute("patternType").value(), "solid") == 0)
        format.Fill = RgbColor(pattern.child("fgColor"));
    const auto border = NthChild(root.child("borders"), "border", xf.attribute("borderId").as_uint());
    format.Left = BorderOf(border.child("left"));
    format.Right = BorderOf(border.child("right"));
    format.Top = BorderOf(border.child("top"));
    format.Bottom = BorderOf(border.child("bottom"));
    format.Wrap = AttributeTrue(xf.child("alignment"), "wrapText");
    return format;
}

// Gives the index of a style with this format. The same format asked for twice gives the same
// index; for a new one, fitting number formats, fonts, fills and borders already in the workbook
// are reused and the rest is added. The cell formats of the file itself are not searched.
int TXlsxWorkbook::CellFormatStyle(const TXlsxCellFormat &format)
{
    TStyles *styles = Styles();
    if (!styles->Document.child("styleSheet")) {
        // A workbook without styles gets the part with the default cell format first.
        styles->Part = TOoxmlPackage::ResolveTarget(FWorkbookPart, QStringLiteral("styles.xml"));
        NewStyleSheet(styles->Document);
        const auto root = styles->Document.child("styleSheet");
        // The lists take up the records just made, as Styles does after reading. New indexes are
        // worked out from the sizes of these lists, so they must match the document.
        styles->Fonts.push_back(root.child("fonts").child("font"));
        styles->FormatList = root.child("cellXfs");
        styles->Formats.push_back(styles->FormatList.child("xf"));
        FPackage.AddRelationship(FWorkbookPart, QLatin1String(OoxmlRel::Base) + "styles",
                                 TOoxmlPackage::RelativeTarget(FWorkbookPart, styles->Part));
        FPackage.SetContentType(styles->Part, StylesContentType);
        styles->Changed = true;
    }
    const QString font = format.Font ? QStringLiteral("%1|%2|%3%4%5%6|%7")
                                           .arg(format.Font->Name)
                                           .arg(format.Font->Size)
                                           .arg(format.Font->Bold)
                                           .arg(format.Font->Italic)
                                           .arg(format.Font->Underline)
                                           .arg(format.Font->StrikeOut)
                                           .arg(format.Font->Color ? qint64(*format.Font->Color) : -1)
                                     : QString();
    auto border = [](const TXlsxBorder &side) { return QStringLiteral("%1.%2").arg(int(side.Style)).arg(side.Color); };
    // All fields in one text, joined by a control character that has no place in font names or
    // format codes, so that neighbouring fields cannot run into each other. A missing font colour
    // is -1, which keeps it apart from black, 0.
    const QString key = QStringList { format.NumberFormat,
                                      font,
                                      format.Fill ? QString::number(*format.Fill) : QString(),
                                      border(format.Left),
                                      border(format.Right),
                                      border(format.Top),
                                      border(format.Bottom),
                                      format.Wrap ? QStringLiteral("w") : QString() }
                            .join(QChar(0x1f));
    const auto known = styles->MadeFormats.constFind(key);
    if (known != styles->MadeFormats.constEnd())
        return *known;

    auto root = styles->Document.child("styleSheet");
    // The number format: one the format numbers itself, one the workbook has, or a new one.
    int numberFormat = -1;
    for (const TBuiltInFormat &builtIn : BuiltInFormats) {
        if (format.NumberFormat == QLatin1String(builtIn.Code))
            numberFormat = builtIn.Id;
    }
    if (numberFormat < 0) {
        // Numbers up to 163 are reserved for the format's own codes, so the first one added is
        // 164, or one above the highest in the workbook.
        int highest = 163;
        for (auto custom : root.child("numFmts").children("numFmt")) {
            highest = std::max(highest, custom.attribute("numFmtId").as_int());
            if (Utf8(custom.attribute("formatCode").value()) == format.NumberFormat)
                numberFormat = custom.attribute("numFmtId").as_int();
        }
        if (numberFormat < 0) {
            numberFormat = highest + 1;
            auto custom = OoxmlChildInOrder(root, StyleSheetOrder, "numFmts").append_child("numFmt");
            custom.append_attribute("numFmtId") = numberFormat;
            custom.append_attribute("formatCode") = format.NumberFormat.toUtf8().constData();
        }
    }
    unsigned fontId = 0;
    if (format.Font) {
        // The size of the list doubles as the sign for not found. Fonts are compared through
        // FontOf, that is by the fields TXlsxFont has.
        fontId = unsigned(styles->Fonts.size());
        for (size_t i = 0; i < styles->Fonts.size(); ++i) {
            if (FontOf(styles->Fonts[i]) == *format.Font) {
                fontId = unsigned(i);
                break;
            }
        }
        if (fontId == styles->Fonts.size()) {
            pugi::xml_node node;
            fontId = AppendToList(root, "fonts", "font", &node);
            WriteFont(node, *format.Font);
            // Keeps the list in step with the document; the index returned by AppendToList is this
            // font's position here as well.
            styles->Fonts.push_back(node);
        }
    }
    // Index 0 stands for no fill, and is kept when the format has none. Below it, the same goes
    // for borders.
    unsigned fillId = 0;
    if (format.Fill) {
        bool found = false;
        unsigned index = 0;
        for (auto fill : root.child("fills").children("fill")) {
            const auto pattern = fill.child("patternFill");
            if (std::strcmp(pattern.attribute("patternType").value(), "solid") == 0 &&
                RgbColor(pattern.child("fgColor")) == format.Fill) {
                found = true;
                break;
            }
            ++index;
        }
        if (!found) {
            pugi::xml_node node;
            index = AppendToList(root, "fills", "fill", &node);
            auto pattern = node.append_child("patternFill");
            pattern.append_attribute("patternType") = "solid";
            pattern.append_child("fgColor").append_attribute("rgb") = ArgbText(*format.Fill).c_str();
            pattern.append_child("bgColor").append_attribute("indexed") = "64";
        }
        fillId = index;
    }
    unsigned borderId = 0;
    const TXlsxBorder sides[4] = { format.Left, format.Right, format.Top, format.Bottom };
    if (std::any_of(std::begin(sides), std::end(sides),
                    [](const TXlsxBorder &side) { return side.Style != TXlsxBorderStyle::None; })) {
        const char *names[4] = { "left", "right", "top", "bottom" };
        bool found = false;
        unsigned index = 0;
        for (auto candidate : root.child("borders").children("border")) {
            // A border with a diagonal line would show more than the four sides asked for, so it
            // is passed over.
            bool same = !candidate.child("diagonal").attribute("style");
            for (int i = 0; i < 4 && same; ++i) {
                const TXlsxBorder side = BorderOf(candidate.child(names[i]));
                // The colour counts only where there is a line; on a side without one any colour
                // will do.
                same = side.Style == sides[i].Style &&
                    (side.Style == TXlsxBorderStyle::None || side.Color == sides[i].Color);
            }
            if (same) {
                found = true;
                break;
            }
            ++index;
        }
        if (!found) {
            pugi::xml_node node;
            index = AppendToList(root, "borders", "border", &node);
            for (int i = 0; i < 4; ++i) {
                auto side = node.append_child(names[i]);
                if (const char *style = BorderStyleName(sides[i].Style)) {
                    side.append_attribute("style") = style;
                    side.append_child("color").append_attribute("rgb") = ArgbText(sides[i].Color).c_str();
                }
            }
            node.append_child("diagonal");
        }
        borderId = index;
    }
    if (!styles->FormatList)
        styles->FormatList = OoxmlChildInOrder(root, StyleSheetOrder, "cellXfs");
    auto xf = styles->FormatList.append_child("xf");
    xf.append_attribute("numFmtId") = numberFormat;
    xf.append_attribute("fontId") = fontId;
    xf.append_attribute("fillId") = fillId;
    xf.append_attribute("borderId") = borderId;
    xf.append_attribute("xfId") = "0";
    // These flags tell the reading program to use the values of this record and not those of the
    // named style it builds on.
    xf.append_attribute("applyNumberFormat") = "1";
    xf.append_attribute("applyFont") = "1";
    xf.append_attribute("applyFill") = "1";
    xf.append_attribute("applyBorder") = "1";
    if (format.Wrap) {
        xf.append_attribute("applyAlignment") = "1";
        xf.append_child("alignment").append_attribute("wrapText") = "1";
    }
    // After this the last position of the list is the new format's index, the number a cell writes
    // as its style.
    styles->Formats.push_back(xf);
    styles->Changed = true;
    const int style = int(styles->Formats.size()) - 1;
    styles->MadeFormats.insert(key, style);
    return style;
}
