// Number formats of the price-tag fields: the format of a field found in the
// formats text, and a cell value printed by its template, EAN-13 barcodes included.
#pragma once

#include "foundation/Currency.h"

#include <QChar>
#include <QString>

#include <optional>
#include <vector>

// The printed form of a cell value of the field with this caption, numbers read and
// written with the program's decimal separator.
QString FormatFieldValue(const QString &formats, const QString &caption, const QString &value);
// The body of the field's first statement, or empty.
QString FindFieldFormat(const QString &formats, const QString &caption);
// Keeps digits and the signs of arithmetic; every other character that survives
// becomes the decimal separator.
QString CleanNumberText(const QString &value, QChar decimalSeparator);
// None when the body asks for a check digit of a code that is not all digits, or
// when rounding leaves the range of the currency type.
std::optional<QString> ApplyFormatTemplate(const QString &body, TCurrency number);

// The templates that the format picker offers, each with the text it shows beside it.
struct TFormatSample
{
    QString Sample;
    QString Example;
};
std::vector<TFormatSample> FormatSamples();
