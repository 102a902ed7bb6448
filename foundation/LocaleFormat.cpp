/*
 * Fills one set of Russian separators, names and date and time patterns in code, then shares it
 * read-only from a static built at the first call.
 */
#include "foundation/LocaleFormat.h"

TLocaleFormat RussianLocaleFormat()
{
    TLocaleFormat locale;
    locale.DecimalSeparator = u',';
    // A no-break space, so that a grouped number does not wrap between its digits.
    locale.ThousandSeparator = QChar(0x00A0);
    locale.DateSeparator = u'.';
    locale.TimeSeparator = u':';
    locale.ShortMonthNames =
        QStringList { "янв", "фев", "мар", "апр", "май", "июн", "июл", "авг", "сен", "окт", "ноя", "дек" };
    locale.LongMonthNames = QStringList { "Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                          "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь" };
    // Both day lists begin with Sunday: index 0 is Sunday, 6 is Saturday.
    locale.ShortDayNames = QStringList { "Вс", "Пн", "Вт", "Ср", "Чт", "Пт", "Сб" };
    locale.LongDayNames =
        QStringList { "воскресенье", "понедельник", "вторник", "среда", "четверг", "пятница", "суббота" };
    locale.ShortDateFormat = "dd/mm/yyyy";
    locale.LongDateFormat = "d mmmm yyyy 'г.'";
    locale.ShortTimeFormat = "h:nn";
    locale.LongTimeFormat = "h:nn:ss";
    return locale;
}

const TLocaleFormat &LocaleFormat()
{
    static const TLocaleFormat locale = RussianLocaleFormat();
    return locale;
}
