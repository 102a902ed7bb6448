// Small reads of the goods table and grid for the main window's tests.
#pragma once

#include "goods/OvDBGrid.h"
#include "platform/SqlConnection.h"

#include <QString>
#include <QStringList>

// The grid column of the field (letter case ignored); -1 when it has none.
inline int GridColumnOf(const TOvDBGrid *grid, const QString &field)
{
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        if (grid->Column(i).FieldName.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The first column of every row the query gives, joined by blanks; seen through the
// connection given, so that its unsaved changes count.
inline QString QueryRows(TSqlConnection *connection, const char *sql)
{
    QStringList rows;
    TSqlStatement query = connection->Prepare(QString::fromUtf8(sql));
    while (query.Step() == TSqlStep::Row)
        rows.append(query.Text(0));
    return rows.join(u' ');
}
