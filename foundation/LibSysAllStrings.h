// Small routines that many units share: Latin-only case rules, substring removal,
// decimal rounding, the converters between settings integers and Qt values, and the
// text assembled from pieces at run time.
#pragma once

#include <QFlags>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <Qt>

// Names and keys compare without regard to the case of A-Z only; other letters
// (Cyrillic included) keep their case.
QString UpperCaseLatin(QStringView text);
bool SameTextLatin(QStringView a, QStringView b);

// The lines of a text: CR LF, CR or LF ends a line; a break at the very end adds no
// empty line.
QStringList SplitTextLines(QStringView text);
// The same lines as views into text, which must outlive them.
QList<QStringView> TextLineViews(QStringView text);

// text without the blanks and control characters at both ends.
QString TrimBlanks(const QString &text);

// The first count characters of text; a character beyond the basic plane counts as
// one and is never cut in half.
QString LeftCharacters(const QString &text, qsizetype count);

// Deletes the first occurrence of sub from text; false, text unchanged, when sub
// does not occur (an empty sub never occurs).
bool DeleteSubStr(const QString &sub, QString &text);

// x rounded half away from zero to digits decimal places (0: to an integer; -1: to
// tens, -2: to hundreds ...). The value is rounded as its shortest decimal text
// reads, so RoundToDigits(2, 1.005) gives 1.01, not what 100.49999... would give.
double RoundToDigits(int digits, double x);

// List styles of the file views, stored in the settings as 0..3.
enum TViewStyle { VsIcon = 0, VsSmallIcon = 1, VsList = 2, VsReport = 3 };

// Any other value gives VsIcon.
TViewStyle IntToViewStyle(int value);
int ViewStyleToInt(TViewStyle style);

// 0 normal, 1 minimized, 2 maximized; any other value gives normal.
Qt::WindowState IntToWindowState(int value);
// A window both minimized and maximized counts as minimized; full screen as normal.
int WindowStateToInt(Qt::WindowStates state);

enum TFontStyle { FsBold = 0x1, FsItalic = 0x2, FsUnderline = 0x4, FsStrikeOut = 0x8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

// The styles whose names ("fsBold", "fsItalic", "fsUnderline", "fsStrikeOut") the text
// contains, letter case respected.
TFontStyles FontStyleFromText(QStringView text);

// A text assembled from pieces at run time (the maker's addresses are built this way).
class THideStroka : public QObject
{
public:
    explicit THideStroka(QObject *owner = nullptr)
        : QObject(owner)
    {
    }
    void Clear() { FText.clear(); }
    void Append(const QString &piece) { FText += piece; }
    QString GetText() const { return FText; }

private:
    QString FText;
};
