// A workbook (.xlsx) read and changed without an office program, as the spreadsheet
// print job and the grid export need it.
//
//   TXlsxWorkbook book;  book.Open(path) / book.Save(path) (atomic)   false + LastError()
//   book.Create(sheetName): a new workbook of one empty sheet; AddSheet(name)
//   book.SheetCount(), Sheet(i) (0-based, in tab order), SheetIndex(name)
//   names:   DefinedNameRange(name, &sheet, &range), DefinedNameText, SetDefinedName,
//            RemoveDefinedName, DefinedNames(); names compare without regard to case
//   custom:  HasCustomProperty, CustomNumber (nullopt unless a number), SetCustomNumber
//   styles:  StyleFont(xf), DefaultFont() (the first font of the styles, the sheet's
//            digit-width font), StyleFormat(xf); CellFormatStyle(format) gives the
//            style of a cell format, made once and shared by every cell that has it
//   TXlsxSheet &s = *book.Sheet(0);
//   cells:   CellText, CellNumber, CellFormula (without "="), CellStyle, CellKind;
//            SetCellText (a string of its own), SetCellNumber, SetCellFormula,
//            SetCellStyle, ClearCell; coordinates 1-based (row, column)
//   text:    ReplaceText(range, replacements): markers found in text cells, letter case
//            ignored, rich runs kept; a changed cell gets a string of its own
//   blocks:  CopyBlock(source, destination top-left), FillBlock(source, destination):
//            values, styles, merges inside the block and pictures starting in it, with
//            relative references of formulas shifted
//   clear:   ClearContents(range); ClearRange(range) also resets the formats (general and
//            bottom alignment, no wrap/indent/shrink, no fill, no borders, unmerged;
//            font and number format stay)
//   merges:  Merges, AddMerge, RemoveMergesIntersecting
//   grid:    ColumnWidth, ColumnHidden, SetColumnWidth, RowHeight, RowHidden,
//            SetRowHeight, SheetFormat, SetDefaultColumnWidth, SetDefaultRowHeight,
//            ShowGridLines, SetShowGridLines
//   print:   PageSetup, SetPageSetup (margins in inches), RowBreaks, ColumnBreaks and
//            their setters (manual breaks: the number of the last row/column before
//            the break), HeaderFooterSection(place), SetHeaderFooterSection(place, text)
//            with places 0-5: left, centre, right header, then left, centre, right footer
//   drawing: Anchors() (pictures and shapes with their top-left cell),
//            DeleteAnchorsStartingIn(range)
//
// Formulas are kept as written; a formula that was moved loses its cached result and
// the workbook asks to be recalculated when it is opened.
#pragma once

#include "platform/office/OoxmlPackage.h"
#include "platform/office/RunTextReplacer.h"

#include <QHash>
#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A block of cells, 1-based and inclusive.
struct TCellRange
{
    int Top = 1;
    int Left = 1;
    int Bottom = 1;
    int Right = 1;

    int Rows() const { return Bottom - Top + 1; }
    int Columns() const { return Right - Left + 1; }
    bool Contains(int row, int column) const
    {
        return row >= Top && row <= Bottom && column >= Left && column <= Right;
    }
    bool Intersects(const TCellRange &other) const
    {
        return other.Left <= Right && other.Right >= Left && other.Top <= Bottom && other.Bottom >= Top;
    }
    bool operator==(const TCellRange &) const = default;

    // "B2:D6", "$B$2", "b2" (letter case and "$" ignored); nullopt when it is none.
    static std::optional<TCellRange> Parse(const QString &text);
    // "B2:D6", or "B2" for one cell; with absolute true "$B$2:$D$6".
    QString ToString(bool absolute = false) const;
};

inline constexpr int XlsxMaxRows = 1048576;
inline constexpr int XlsxMaxColumns = 16384;

// "A" for 1, "Z" for 26, "AA" for 27, up to "XFD".
QString XlsxColumnLetters(int column);
// The formula with each relative reference moved by rows and columns ("A1" by 1, 1 is
// "B2"; "$A$1", names, functions and texts stay); a reference moved off the sheet
// becomes "#REF!".
QString ShiftFormulaReferences(const QString &formula, int rows, int columns);

struct TXlsxFont
{
    QString Name;
    double Size = 11; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    std::optional<unsigned> Color; // 0xRRGGBB; none: the automatic colour

    bool operator==(const TXlsxFont &) const = default;
};

enum class TXlsxBorderStyle { None, Thin, Medium };

struct TXlsxBorder
{
    TXlsxBorderStyle Style = TXlsxBorderStyle::None;
    unsigned Color = 0; // 0xRRGGBB

    bool operator==(const TXlsxBorder &) const = default;
};

// What a cell looks like: its number format, font, fill, borders and wrapping.
struct TXlsxCellFormat
{
    QString NumberFormat; // a format code ("@", "0", "0.00", "DD.MM.YYYY"); empty: general
    std::optional<TXlsxFont> Font; // none: the workbook's default font
    std::optional<unsigned> Fill; // a solid fill 0xRRGGBB; none: no fill
    TXlsxBorder Left;
    TXlsxBorder Right;
    TXlsxBorder Top;
    TXlsxBorder Bottom;
    bool Wrap = false;

    bool operator==(const TXlsxCellFormat &) const = default;
};

struct TXlsxPageSetup
{
    bool HasPaper = false; // false: the sheet names no page set-up, the values are the defaults
    int PaperSize = 1; // the standard's paper numbers: 1 letter, 9 A4 ...
    bool Landscape = false;
    int Scale = 100; // percent
    bool FitToPage = false;
    int FitToWidth = 1;
    int FitToHeight = 1;
    bool HasMargins = false; // false: the sheet names none, the values are the defaults
    double LeftMargin = 0.7;
    double RightMargin = 0.7;
    double TopMargin = 0.75;
    double BottomMargin = 0.75;
    double HeaderMargin = 0.3;
    double FooterMargin = 0.3;
};

struct TXlsxSheetFormat
{
    bool Given = false; // false: the sheet names no format, the values are the defaults
    std::optional<double> DefaultColumnWidth; // characters
    int BaseColumnWidth = 8;
    std::optional<double> DefaultRowHeight; // points
};

enum class TXlsxCellKind { Empty, Number, Text, Boolean, Error, Formula };

struct TXlsxAnchor
{
    QString Kind; // "pic", "sp", "grpSp", "graphicFrame", "cxnSp" ...
    QString Name;
    int Row = 0; // the top-left cell, 1-based; 0 for an anchor not tied to a cell
    int Column = 0;
};

class TXlsxWorkbook;

class TXlsxSheet
{
public:
    ~TXlsxSheet();
    QString Name() const { return FName; }

    TXlsxCellKind CellKind(int row, int column) const;
    // Strings as written; numbers, Booleans and errors as stored; a formula's cached result.
    QString CellText(int row, int column) const;
    std::optional<double> CellNumber(int row, int column) const;
    QString CellFormula(int row, int column) const;
    int CellStyle(int row, int column) const;
    void SetCellText(int row, int column, const QString &text);
    void SetCellNumber(int row, int column, double value);
    void SetCellFormula(int row, int column, const QString &formula);
    void SetCellStyle(int row, int column, int style);
    // The value goes; the cell keeps its style.
    void ClearCell(int row, int column);

    // Returns how many times each replacement was made.
    QList<int> ReplaceText(const TCellRange &range, const QList<TTextReplacement> &replacements);
    void ReplaceText(const TCellRange &range, TRunTextReplacer &replacer);

    // False (nothing changed) when the destination would leave the sheet.
    bool CopyBlock(const TCellRange &source, int top, int left);
    // Tiles the source over the destination, which starts at the source's top-left
    // cell, as the spreadsheet's auto-fill copies a block; a last partial tile is cut.
    bool FillBlock(const TCellRange &source, const TCellRange &destination);
    void ClearContents(const TCellRange &range);
    void ClearRange(const TCellRange &range);

    QList<TCellRange> Merges() const;
    void AddMerge(const TCellRange &range);
    void RemoveMergesIntersecting(const TCellRange &range);

    std::optional<double> ColumnWidth(int column) const;
    bool ColumnHidden(int column) const;
    void SetColumnWidth(int first, int last, double width);
    std::optional<double> RowHeight(int row) const;
    bool RowHidden(int row) const;
    void SetRowHeight(int row, double height);
    TXlsxSheetFormat SheetFormat() const;
    void SetDefaultColumnWidth(double width);
    void SetDefaultRowHeight(double height);
    bool ShowGridLines() const;
    void SetShowGridLines(bool show);

    TXlsxPageSetup PageSetup() const;
    void SetPageSetup(const TXlsxPageSetup &setup);
    QList<int> RowBreaks() const;
    void SetRowBreaks(const QList<int> &rows);
    QList<int> ColumnBreaks() const;
    void SetColumnBreaks(const QList<int> &columns);
    QString HeaderFooterSection(int place) const;
    void SetHeaderFooterSection(int place, const QString &text);

    QList<TXlsxAnchor> Anchors();
    // Deletes the pictures and shapes whose top-left cell lies in the range; returns how many.
    int DeleteAnchorsStartingIn(const TCellRange &range);

private:
    friend class TXlsxWorkbook;
    struct TCellExtra;
    struct TCell;
    struct TRow;
    struct TColumnSpan;
    struct TDrawing;

    TXlsxSheet(TXlsxWorkbook *book, const QString &name, const QString &part);
    bool Load();
    void Store();
    TCell *FindCell(int row, int column);
    const TCell *FindCell(int row, int column) const;
    TCell &MakeCell(int row, int column);
    TRow &MakeRow(int row);
    void SetRowAttribute(int row, const char *name, const std::string &value);
    TDrawing *Drawing();
    std::vector<pugi::xml_node> AnchorsStartingIn(const TCellRange &range);
    void CopyAnchors(const TCellRange &source, int rows, int columns);
    std::string SheetDataXml() const;
    void Changed() { FChanged = true; }

    TXlsxWorkbook *FBook;
    QString FName;
    QString FPart;
    pugi::xml_document FDocument;
    std::map<int, TRow> FRows;
    std::vector<TCellRange> FMerges;
    std::vector<TColumnSpan> FColumns;
    std::unique_ptr<TDrawing> FDrawing;
    bool FDrawingLoaded = false;
    bool FChanged = false;
};

class TXlsxWorkbook
{
public:
    TXlsxWorkbook();
    ~TXlsxWorkbook();
    TXlsxWorkbook(const TXlsxWorkbook &) = delete;
    TXlsxWorkbook &operator=(const TXlsxWorkbook &) = delete;

    bool Open(const QString &path);
    // A new workbook of one empty sheet of that name, whose default font is Calibri 11
    // (its digits are 7 pixels wide at 96 dpi); nothing is written before Save.
    void Create(const QString &sheetName);
    bool Save(const QString &path);
    QString LastError() const { return FLastError; }
    TOoxmlPackage &Package() { return FPackage; }

    int SheetCount() const { return int(FSheets.size()); }
    // Nullptr when there is no such sheet or it cannot be read (LastError says why).
    TXlsxSheet *Sheet(int index);
    int SheetIndex(const QString &name) const;
    // Adds an empty sheet after the last one; its index, or -1 (nothing added) when the
    // name is empty, longer than 31 characters, holds one of []:*?/\ or is taken.
    int AddSheet(const QString &name);

    QStringList DefinedNames() const;
    // The name's formula as written ("'Лист1'!$B$2:$U$11"); empty when there is none.
    QString DefinedNameText(const QString &name) const;
    // False unless the name stands for one block on one sheet.
    bool DefinedNameRange(const QString &name, int *sheet, TCellRange *range) const;
    void SetDefinedName(const QString &name, int sheet, const TCellRange &range);
    void RemoveDefinedName(const QString &name);

    bool HasCustomProperty(const QString &name);
    std::optional<double> CustomNumber(const QString &name);
    void SetCustomNumber(const QString &name, double value);

    TXlsxFont DefaultFont();
    TXlsxFont StyleFont(int style);
    // The format of a style as the workbook holds it (the font always given).
    TXlsxCellFormat StyleFormat(int style);
    // The style of cells with that format: one style per distinct format, made at the
    // first call for it.
    int CellFormatStyle(const TXlsxCellFormat &format);

private:
    friend class TXlsxSheet;
    struct TStyles;
    struct TSheetEntry
    {
        QString Name;
        QString Part;
        std::unique_ptr<TXlsxSheet> Sheet;
        bool Failed = false;
    };

    void Reset();
    bool Fail(const QString &text);
    // Shared strings.
    bool LoadStrings();
    // Equal texts added here share one string; a string changed later gets a copy of
    // its own first (see ReplaceText), so sharing is never seen.
    int AddString(const QString &text);
    int AddStringCopy(const pugi::xml_node &item);
    pugi::xml_node StringItem(int index) const;
    QString StringText(int index) const;
    // Styles.
    TStyles *Styles();
    int StyleWithoutFormats(int style);
    bool LoadCustomProperties();
    void NeedsRecalculation() { FRecalculate = true; }

    TOoxmlPackage FPackage;
    QString FLastError;
    QString FWorkbookPart;
    pugi::xml_document FWorkbook;
    bool FWorkbookChanged = false;
    std::vector<TSheetEntry> FSheets;
    QHash<QString, pugi::xml_node> FNames; // upper-case name -> definedName

    QString FStringsPart;
    pugi::xml_document FStrings;
    std::vector<pugi::xml_node> FStringItems;
    QHash<QString, int> FAddedStrings;
    bool FStringsLoaded = false;
    bool FStringsChanged = false;

    std::unique_ptr<TStyles> FStyles;

    QString FCustomPart;
    pugi::xml_document FCustom;
    bool FCustomLoaded = false;
    bool FCustomChanged = false;

    bool FRecalculate = false;
};
