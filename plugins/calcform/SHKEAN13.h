// The EAN-13 encoder: turns a 13-digit code into the character string that the
// barcode font draws as bars, and computes the check digit of a 12-digit code.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class TSHKEAN13V1
{
public:
    static constexpr int kFirstDigits = 10;
    static constexpr int kPositions = 13;
    static constexpr int kGlyphSets = 6;
    static constexpr int kSetSize = 10;
    // An expression longer than this is cut, so that a damaged one cannot run away.
    static constexpr int kMaxTerms = 50;

    // Offers every line to the readers of the nine keys; other lines are comments.
    void LoadSettings(const QStringList &lines);
    // 1 or 2: the built-in settings of that variant; 0: the current tables in the
    // same layout; any other number: empty.
    QString BuildSettingsText(int variant) const;

    QString Encode(const QString &code) const;
    // The code with the digit at position (1..13) that makes its check sum right;
    // empty when digits is not 12 characters long, none when one is not a digit.
    static std::optional<QString> InsertCheckDigit(const QString &digits, int position);

    // -1 when first is not a digit.
    int SetOfPosition(QChar first, int position) const;
    // "$" for the set -1, "@" for an unknown set, "#" for a non-digit.
    QChar GlyphOf(int set, QChar digit) const;

    struct TTables
    {
        int32_t ParityRows[kFirstDigits][kPositions] = {};
        QChar GlyphSets[kGlyphSets][kSetSize] = {};
        QChar Guard;
        QString ResultExpression;
    };

private:
    void ReadGlyphSet(const QString &line, int set);
    void ReadGuard(const QString &line);
    void ReadParityRow(const QString &line);
    void ReadResult(const QString &line);

    TTables FTables;
};
