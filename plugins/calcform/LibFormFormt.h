// Number formats of the price-tag fields: the format of a field found in the
// formats text, and a cell value printed by its template, EAN-13 barcodes included.
#pragma once

#include <QChar>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// A currency number: four-decimal fixed point, held as a count of ten-thousandths,
// so that rounding a printed price is exact.
struct TCurrency
{
    int64_t Units = 0;

    friend bool operator==(TCurrency, TCurrency) = default;
};

inline constexpr int kCurrencyDecimals = 4;

// An optional sign, digits and at most one decimal separator; decimals beyond the
// fourth round half away from zero. None when the text is no number or the number
// lies outside the range of the fixed point.
std::optional<TCurrency> ReadCurrency(const QString &text, QChar decimalSeparator);
// The shortest decimal form: no thousands separators, no trailing zeros.
QString CurrencyPlainText(TCurrency number, QChar decimalSeparator);
// Half away from zero to the given number of decimal places; none on overflow.
std::optional<TCurrency> RoundCurrency(TCurrency number, int decimals);

// The decimal separator of the current locale.
QChar LocaleDecimalSeparator();

// The printed form of a cell value of the field with this caption.
QString FormatFieldValue(const QString &formats, const QString &caption, const QString &value);
// The body of the field's first statement, or empty.
QString FindFieldFormat(const QString &formats, const QString &caption);
// Keeps digits and the signs of arithmetic; every other character that survives
// becomes the decimal separator.
QString CleanNumberText(const QString &value, QChar decimalSeparator);
// None when the body asks for a check digit of a code that is not all digits, or
// when rounding leaves the range of the fixed point.
std::optional<QString> ApplyFormatTemplate(const QString &body, TCurrency number);

// The templates that the format picker offers, each with the text it shows beside it.
struct TFormatSample
{
    QString Sample;
    QString Example;
};
std::vector<TFormatSample> FormatSamples();
