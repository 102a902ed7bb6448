/*
 * Reads counts and fields straight out of the separated lines by counting or walking separators on
 * each call, so nothing is cached and the list is left unchanged.
 */
#include "plugins/office/LibTableInStrings.h"

int CountParts(const QString &text, QChar separator)
{
    return int(text.count(separator)) + 1;
}

QString GetPart(const QString &text, QChar separator, int index)
{
    if (index < 0)
        return {};
    qsizetype start = 0;
    // For "a;b;c" and index 1 the loop passes the first separator, start is 2, and the text up to
    // the next one, "b", is the part.
    for (int i = 0; i < index; ++i) {
        const qsizetype next = text.indexOf(separator, start);
        if (next < 0)
            return {};
        start = next + 1;
    }
    const qsizetype end = text.indexOf(separator, start);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

int TableFieldCount(const QStringList &list, QChar separator)
{
    return list.isEmpty() ? 0 : CountParts(list[0], separator);
}

QString TableHeaderPart(const QStringList &list, QChar separator, int column)
{
    return list.isEmpty() ? QString() : GetPart(list[0], separator, column);
}

QString TableCell(const QStringList &list, QChar separator, int column, int row)
{
    if (row < 0 || row + 1 >= list.size())
        return {};
    return GetPart(list[row + 1], separator, column);
}

int TableRowCount(const QStringList &list)
{
    return int(list.size()) - 1;
}
