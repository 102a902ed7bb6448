/*
 * Checks the mapping between declared column types and field kinds in both directions. One test
 * reads kind and size out of type names; the other creates a table for each kind in a real SQLite
 * file and looks at how its values are stored.
 */
#include "platform/SqlColumnTypes.h"
#include "platform/SqlConnection.h"
#include "tests/support/TestHome.h"

#include <QDate>
#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

TEST(SqlColumnTypes, DeclaredTypesMapToKinds)
{
    // A length decides what TEXT means: TEXT(20) is a string of 20, plain TEXT a memo. VARCHAR
    // without a length counts as 255, and the digits of DECIMAL(19,4) are not taken for a size.
    struct Case
    {
        const char *declared;
        TFieldKind kind;
        int size;
    } cases[] = {
        { "INTEGER", TFieldKind::Integer, 0 },
        { "varchar(50)", TFieldKind::WideString, 50 },
        { "VARCHAR", TFieldKind::WideString, 255 },
        { "TEXT(20)", TFieldKind::WideString, 20 },
        { "TEXT", TFieldKind::Memo, 0 },
        { "CURRENCY", TFieldKind::Currency, 0 },
        { "DECIMAL(19,4)", TFieldKind::Currency, 0 },
        { "DATETIME", TFieldKind::DateTime, 0 },
        { "BOOLEAN", TFieldKind::Boolean, 0 },
        { "VARBINARY(16)", TFieldKind::VarBytes, 16 },
        { "BLOB", TFieldKind::Blob, 0 },
        { "DOUBLE", TFieldKind::Float, 0 },
        { "", TFieldKind::Unknown, 0 },
        { "GEOMETRY", TFieldKind::Unknown, 0 },
    };
    for (const Case &c : cases) {
        // No case expects -1, so a size left unset fails the check.
        int size = -1;
        EXPECT_EQ(FieldKindOfDeclaredType(QString::fromUtf8(c.declared), &size), c.kind) << c.declared;
        EXPECT_EQ(size, c.size) << c.declared;
    }
}

// Each kind's declared type must give SQLite the affinity that keeps its values as the
// kind means them: "007" and an EAN-13 with leading zeros stay text.
TEST(SqlColumnTypes, DeclaredTypesKeepValuesAsTheirKindMeansThem)
{
    const QString path = TestHomePath("kinds.mdb");
    // Tables left from an earlier run would make CREATE TABLE fail.
    QFile::remove(path);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_close(db);

    TSqlConnection connection;
    ASSERT_TRUE(connection.Open(path));
    // Numeric affinity turns text that looks like a number into one, so "12" is stored as the
    // integer 12, and "007" would become 7. Text affinity keeps the zeros.
    struct Case
    {
        TFieldKind kind;
        QVariant value;
        const char *storedAs;
        const char *stored;
    } cases[] = {
        { TFieldKind::WideString, "007", "text", "007" },
        { TFieldKind::WideString, "0460123456789", "text", "0460123456789" },
        { TFieldKind::Memo, "00123", "text", "00123" },
        { TFieldKind::Currency, 12.5, "real", "12.5" },
        { TFieldKind::Currency, "12", "integer", "12" },
        { TFieldKind::Integer, "42", "integer", "42" },
        { TFieldKind::Boolean, true, "integer", "1" },
        { TFieldKind::DateTime, QDate(2026, 12, 20), "text", "2026-12-20" },
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString table = QStringLiteral("t%1").arg(++n);
        ASSERT_TRUE(connection.Exec("CREATE TABLE " + table + " (c " + DeclaredTypeOfKind(c.kind, 20) + ")"));
        ASSERT_TRUE(connection.Exec("INSERT INTO " + table + " VALUES (?1)", { c.value }));
        // typeof gives the storage class of the stored value, not the column's declared type.
        EXPECT_EQ(connection.QueryValue("SELECT typeof(c) FROM " + table).toString(), c.storedAs) << c.stored;
        EXPECT_EQ(connection.QueryValue("SELECT c FROM " + table).toString(), c.stored);
        int size = 0;
        // The declared type must also lead back to the kind it was made from.
        EXPECT_EQ(FieldKindOfDeclaredType(DeclaredTypeOfKind(c.kind, 20), &size), c.kind) << c.stored;
    }
}
