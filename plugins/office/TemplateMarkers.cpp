#include "plugins/office/TemplateMarkers.h"

#include "foundation/LibSysAllStrings.h"

QString FieldMarkersOfText(const QString &text)
{
    QString markers;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(u'<', from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'>', open + 1);
        if (close < 0)
            break;
        markers += QStringView(text).sliced(open, close - open + 1);
        markers += u';';
        from = close + 1;
    }
    return TrimBlanks(markers);
}
