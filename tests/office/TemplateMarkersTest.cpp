/*
 * Checks, over a table of texts, the string that lists a text's field markers, with a semicolon
 * after each.
 */
#include "plugins/office/TemplateMarkers.h"

#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

TEST(TemplateMarkers, EachMarkerInItsOrderWithASemicolon)
{
    // Repeated markers stay, blanks inside the brackets are kept, and an unclosed "<" adds
    // nothing.
    const struct
    {
        const char *Text;
        const char *Markers;
    } cases[] = {
        { "Цена: <Цена> руб.", "<Цена>;" },
        { "<Товар>\n<Цена> <Товар>", "<Товар>;<Цена>;<Товар>;" },
        { "<Товар> и <Цена без конца", "<Товар>;" },
        { "a > b <x<y> z", "<x<y>;" },
        { "< Цена >", "< Цена >;" },
        { "###f& и ничего", "" },
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(FieldMarkersOfText(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Markers)) << c.Text;
}

} // namespace
