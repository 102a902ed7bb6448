// The texts of the database import's values, as the lists show them and the host gets them.
#include "plugins/import/DbGridModel.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

TEST(DbGridModel, WritesValuesAsTheDataAccessDid)
{
    using K = TSourceFieldKind;
    // Reals are written with fifteen significant digits, so 0.1 + 0.2, which a double holds as
    // 0.30000000000000004, becomes 0,3. Small values stay in fixed point down to 0,00001 and turn
    // to an exponent at 1,5E-6. A date and time at midnight loses its time part, an hour loses its
    // leading zero, and a text that does not parse as a date comes back unchanged.
    const struct
    {
        const char *Name;
        QVariant Value;
        K Kind;
        QString Text;
    } cases[] = {
        { "shortest number with the comma", 12.5, K::Real, "12,5" },
        { "fifteen digits", 0.1 + 0.2, K::Real, "0,3" },
        { "whole real", -3.0, K::Real, "-3" },
        { "large real", 1e15, K::Real, "1E15" },
        { "small real in fixed point", 0.00001, K::Real, "0,00001" },
        { "smaller real", 1.5e-6, K::Real, "1,5E-6" },
        { "integer", qlonglong(-42), K::Integer, "-42" },
        { "real in an integer column", 2.5, K::Integer, "2,5" },
        { "date", QStringLiteral("2012-04-01"), K::Date, "01.04.2012" },
        { "date and time", QStringLiteral("2012-04-01 10:30:05"), K::DateTime, "01.04.2012 10:30:05" },
        { "midnight", QStringLiteral("2012-04-01 00:00:00"), K::DateTime, "01.04.2012" },
        { "time", QStringLiteral("01:02:03"), K::Time, "1:02:03" },
        { "true", qlonglong(1), K::Boolean, "True" },
        { "false", qlonglong(0), K::Boolean, "False" },
        { "null", QVariant(), K::Text, "" },
        { "null number", QVariant(), K::Real, "" },
        { "text", QStringLiteral("Молоко "), K::Text, "Молоко " },
        { "not a date", QStringLiteral("soon"), K::Date, "soon" },
        { "kind not read", QStringLiteral("x"), K::Empty, "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DbFieldText(c.Value, c.Kind), c.Text) << c.Name;
}

TEST(DbGridModel, ShowsAndGivesTheRecordsOfTheOpenQuery)
{
    TDbGridModel model;
    EXPECT_FALSE(model.IsOpen());
    TQueryResult result;
    result.Columns = { { "NAME", TSourceFieldKind::Text }, { "PRICE", TSourceFieldKind::Real } };
    // The second price is null, so that an empty cell is covered beside a filled one.
    result.Rows = { { QStringLiteral("Чай"), 99.9 }, { QStringLiteral("Кофе"), QVariant() } };
    model.SetResult(result);
    EXPECT_TRUE(model.IsOpen());
    EXPECT_EQ(model.FieldNames(), QStringList({ "NAME", "PRICE" }));
    EXPECT_EQ(model.RecordTexts(0), QStringList({ "Чай", "99,9" }));
    // A null value and a place outside the result read alike, as an empty text, so callers need no
    // range check of their own.
    EXPECT_EQ(model.ItemText(1, 1), "");
    EXPECT_EQ(model.ItemText(1, -1), "");
    EXPECT_EQ(model.ItemText(5, 0), "");
    // The view's display data goes through the same formatting as the texts given to the host,
    // comma included.
    EXPECT_EQ(model.index(0, 1).data().toString(), "99,9");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "PRICE");
    // Closing drops the records too, so a closed model shows no rows.
    model.Close();
    EXPECT_FALSE(model.IsOpen());
    EXPECT_EQ(model.rowCount(), 0);
}
