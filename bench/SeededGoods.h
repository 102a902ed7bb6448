// The goods database of the large-table benchmarks: the shipped file copied into a
// folder and filled with rows of tea in no folder.
#pragma once

#include "platform/SqlConnection.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Three money columns for formulas to fill: "Сумма", "Наценка" and "Итог".
inline constexpr const char *kFormulaColumnsScript =
    "ALTER TABLE tab1 ADD COLUMN FIELD5 CURRENCY;"
    "ALTER TABLE tab1 ADD COLUMN FIELD6 CURRENCY;"
    "ALTER TABLE tab1 ADD COLUMN FIELD7 CURRENCY;"
    "INSERT INTO MyPropField (tabname, fieldname, caption) VALUES "
    "('tab1', 'FIELD5', 'Сумма'), ('tab1', 'FIELD6', 'Наценка'), ('tab1', 'FIELD7', 'Итог');";

// Copies the shipped database into folder, opens it on connection and adds the rows
// (FIELD1 to FIELD4) after the script, which may add columns, all in one transaction.
// Returns the file's path.
inline QString SeedGoodsDatabase(const QTemporaryDir &folder, TSqlConnection &connection, int rows,
                                 const char *script = "")
{
    const QString path = folder.filePath("ov.mdb");
    QFile::copy(QStringLiteral(ORNAVIK_DATA_DIR "/db/ov.mdb"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    connection.Open(path);
    connection.ExecScript("BEGIN");
    if (*script)
        connection.ExecScript(script);
    TSqlStatement insert = connection.Prepare("INSERT INTO tab1 (FIELD1, FIELD2, FIELD3, FIELD4) "
                                              "VALUES (?1, ?2, ?3, ?4)");
    for (int i = 0; i < rows; ++i) {
        insert.BindAll({ QStringLiteral("Чай чёрный байховый № %1").arg(i),
                         QStringLiteral("%1").arg(i, 7, 10, QChar('0')), (i % 1000) + 0.5, QStringLiteral("Россия") });
        insert.Exec();
    }
    connection.ExecScript("COMMIT");
    return path;
}
