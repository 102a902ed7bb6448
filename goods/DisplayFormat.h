// Display formats of money and date-time columns: how a column's stored format string
// turns a value into the text the grid shows.
//
// Number formats: "0" a digit always shown, "#" a digit shown only when the value has
// one there, the first "." the place of the decimal separator, any "," thousands
// separators, "E+"/"E-" with up to four "0" scientific notation, text in quotes
// shown as it stands, up to three ";" sections (positive, negative, zero); every
// other character, "%" included, is shown as it stands.
//
// Date-time formats: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes right after
// an hour), yy yyyy, h hh, n nn, s ss, z zzz, t tt, c, am/pm a/p ampm (12-hour
// clock for the hours before them), "/" and ":" the locale's separators, quoted
// text as it stands; letters are matched regardless of case.
#pragma once

#include "foundation/Currency.h"
#include "foundation/LocaleFormat.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

QString FormatNumberDisplay(const QString &format, TCurrency value, const TLocaleFormat &locale = LocaleFormat());

// An invalid date-time (an empty cell) shows as the empty text.
QString FormatDateTimeDisplay(const QString &format, const QDateTime &value,
                              const TLocaleFormat &locale = LocaleFormat());

// The formats the format dialog offers for money and for date-time columns, in the
// order it lists them; a fresh list on every call.
QStringList NumberFormatList();
QStringList DateFormatList();
