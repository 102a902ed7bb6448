#include "platform/TextCollation.h"

#include <QCollator>
#include <QLocale>

namespace {

// A collator is not safe to share between threads; each thread keeps its own.
QCollator &Collator()
{
    thread_local QCollator collator = [] {
        QCollator c(QLocale(QLocale::Russian, QLocale::Russia));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        c.setIgnorePunctuation(false);
        return c;
    }();
    return collator;
}

} // namespace

int CompareTextIgnoringCase(QStringView a, QStringView b)
{
    return Collator().compare(a, b);
}
