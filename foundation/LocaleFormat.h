// The locale's conventions for writing numbers and dates: separators, month and day
// names, the standard date and time formats. The program writes as a Russian
// desktop does whatever the machine's locale, so the default is fixed; tests and
// callers that need other conventions pass their own.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

struct TLocaleFormat
{
    QChar DecimalSeparator;
    QChar ThousandSeparator;
    QChar DateSeparator;
    QChar TimeSeparator;
    QStringList ShortMonthNames; // 12, January first
    QStringList LongMonthNames;
    QStringList ShortDayNames; // 7, Sunday first
    QStringList LongDayNames;
    QString TimeAmText;
    QString TimePmText;
    // Date-time display formats ("dd.mm.yyyy", "h:nn"), as the column formats write them.
    QString ShortDateFormat;
    QString LongDateFormat;
    QString ShortTimeFormat;
    QString LongTimeFormat;
};

// The Russian conventions: "," decimal, no-break space thousands, "." and ":".
TLocaleFormat RussianLocaleFormat();

// The conventions the program uses (the Russian ones).
const TLocaleFormat &LocaleFormat();
