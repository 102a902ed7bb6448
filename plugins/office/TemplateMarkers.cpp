/*
 * Pulls field markers out of a label's text, lists a folder's template files and reports an edit,
 * the two command functions returning 1 with an answer and 0 without one.
 */
#include "plugins/office/TemplateMarkers.h"

#include "foundation/LibPluginProtocol.h"
#include "foundation/LibSysAllStrings.h"
#include "platform/PathTools.h"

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
        // The scan goes on after the ">", so "a<b<c>d" gives "<b<c>;": a second "<" belongs to the
        // marker already open.
        from = close + 1;
    }
    return TrimBlanks(markers);
}

int32_t ListLabelTemplates(TPluginCall &call, const QStringList &extensions)
{
    SetPluginResult(call.Result, QByteArray());
    QString source = call.Text(u"source");
    while (source.endsWith(u'/'))
        source.chop(1);
    if (source.isEmpty())
        return 0;
    call.Answer({ { "result", ListFilesSorted(source, extensions).join(u'\n') } });
    return 1;
}

int32_t EditTemplateAnswer(TPluginCall &call, bool edited)
{
    if (!edited)
        return 0;
    call.Answer({ { "result", QStringLiteral("-1") } });
    return 1;
}
