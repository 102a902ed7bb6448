// Cell values printed by their field's format, through "GetFieldOfFormat" of the
// real module; the program's decimal separator is ",".
#include <gtest/gtest.h>

#include "tests/support/QStringPrinter.h"

#include "plugins/calcform/LibFormFormt.h"
#include "tests/calcform/CalcformModule.h"

namespace {

struct TPrintCase
{
    const char *body;
    const char *value;
    const char *printed;
};

class LibFormFormt : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FModule.Loaded());
        FModule.Command("DestroyEAN13");
    }
    // The value printed by a formats text that gives the field "Цена" this body.
    QString Print(const QString &body, const QString &value)
    {
        return FModule.FormatCell(QStringLiteral("<Цена> := %1;\r\n\r\n").arg(body), QStringLiteral("Цена"), value);
    }
    template<std::size_t N> void ExpectPrinted(const TPrintCase (&cases)[N])
    {
        for (const TPrintCase &c : cases)
            EXPECT_EQ(Print(QString::fromUtf8(c.body), QString::fromUtf8(c.value)), QString::fromUtf8(c.printed))
                << c.body << " on " << c.value;
    }

    TCalcformModule FModule;
};

} // namespace

TEST_F(LibFormFormt, TemplatesPrintNumbers)
{
    const TPrintCase cases[] = {
        { "[### ### ### ### руб.][ ][00 коп.]", "1234250,45", "1 234 250 руб. 45 коп." },
        { "[### ### ### ### руб.][ ][00 коп.]", "25,125", "25 руб. 13 коп." },
        { "[### ### ### ### руб.][ ][00 коп.]", "-25,125", "-25 руб. 13 коп." },
        { "[### ### ### ### руб.][ ][00 коп.]", "7", "7 руб. 00 коп." },
        { "[### ### ### ### руб.][ ][00 коп.]", "-1234,5", "-1 234 руб. 50 коп." },
        { "[# руб.][ ][# коп.]", "250,75", "0 руб. 8 коп." },
        { "[# кг.][ ][000 гр.]", "25,045", "5 кг. 045 гр." },
        { "[$### ### ### ###][=][00]", "1234250,45", "$ 1 234 250=45" },
        { "[$### ### ### ###][=][00]", "250,45", "$   250=45" },
        { "[0000][,][00]", "12,3", "0012,30" },
        { "[#][.][##]", "5", "5.00" },
        { "[#][.][##]", "5,5", "5.5" },
        { "[###]", "12345,678", "346" },
        { "[000]", "-5", "0-5" },
        { "[#,###]", "-1234", "1,234" },
        { "[#,###]", "234", ",234" },
        // Rounding is exact in the fixed point, where binary floating point gives 1,00.
        { "[0][,][00]", "1,005", "1,01" },
        { "[#0][,][00]", "-1,005", "-1,01" },
        { "[############ руб.][ ][00 коп.]", "250,45", "250 руб. 45 коп." },
        { "[############ кг.][ ][000 гр.]", "25,045", "25 кг. 045 гр." },
        // Cells are cleaned before they are read.
        { "[############][,][##]", "12,50 рублей", "12,5" },
        { "[############][,][##]", "1 234", "1234,00" },
        { "[############][,][##]", "12.5", "12,5" },
        { "[############][,][##]", "\t+7\r\n", "7,00" },
        // A body without brackets prints the plain number, EAN-13 prefix or not.
        { " 0.00", "1234,50", "1234,5" },
        { "EAN13()", "4006381333931", "4006381333931" },
        // The fixed point's edges: its least value prints; past its ends the cell
        // prints cleaned.
        { "[################][,][0000]", "-922337203685477,5808", "-922337203685477,5808" },
        { "[0][,][000]", "922337203685477,5807", "922337203685477,5807" },
        { "[0]", "922337203685478", "922337203685478" },
        { "[0]", "99999999999999999999", "99999999999999999999" },
    };
    ExpectPrinted(cases);
}

TEST_F(LibFormFormt, ValuesThatAreNoNumbersPrintCleaned)
{
    EXPECT_EQ(Print("[0][,][00]", "abc"), ",");
    EXPECT_EQ(Print("[0][,][00]", "12-3"), "12-3");
    EXPECT_EQ(Print("[0][,][00]", "1,2,3"), "1,2,3");
    EXPECT_EQ(Print("[0][,][00]", "Цена"), "");
}

TEST_F(LibFormFormt, ValuesWithoutAFormatStayAsReceived)
{
    const QString formats = QStringLiteral("<Цена> := [0][,][00];<Вес> [0];<Код>:=;");
    const struct
    {
        QString formats;
        QString field;
        QString value;
    } cases[] = {
        { formats, "Товар", " 12,5 " }, // no statement for the field
        { formats, "Вес", "12,5" }, // its statement lacks ":="
        { formats, "Код", "12,5" }, // an empty body
        { formats, "< Цена", "12,5" },  { formats, " Цена", "12,5" }, // the caption is not trimmed
        { "", "Цена", "12,5" },         { formats, "", "12,5" },
        { formats, "Цена", "  \t" },    { formats, "Цена", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(FModule.FormatCell(c.formats, c.field, c.value), c.value) << c.field.toStdString();
}

TEST_F(LibFormFormt, FieldsAreFoundByCaption)
{
    const QString formats = QStringLiteral("<Вес> := [0];\r\n\r\n  <цена>  := [00];\r\n<ЦЕНА> := [000];\r\n"
                                           "<Код>\r\n := [0\t000];");
    EXPECT_EQ(FModule.FormatCell(formats, "Цена", "5"), "05"); // letter case ignored, the first wins
    EXPECT_EQ(FModule.FormatCell(formats, "Код", "5"), "0005"); // control characters dropped
    EXPECT_EQ(FModule.FormatCell(formats, "вес", "15"), "5");
}

TEST_F(LibFormFormt, BarcodesAreEncodedWhenTheTextHasTheirLength)
{
    FModule.UseEncoderVariant(1);
    const TPrintCase cases[] = {
        { "EAN13(12+1)[000000000000]", "400638133393", "%|0@63HA|SSSYSQ|" },
        { "EAN13()[0000000000000]", "4006381333931", "%|0@63HA|SSSYSQ|" },
        { "EAN13()[0000000000000]", "0", "!|000000|PPPPPP|" },
        { "EAN13()[0000000000000]", "123", "!|000000|PPPQRS|" },
        { "EAN13()[0000000000000]", "94006381333931", "%|0@63HA|SSSYSQ|" }, // the last 13 digits
        { "EAN13(1+12)[000000000000]", "400638133393", "(|4@0F3H|QSSSYS|" },
        { "EAN13(13,7)[000000000000]", "400638133393", "%|0@63HC|QSSSYS|" },
        { "EAN13(13, x)[000000000000]", "400638133393", "%|0@63HA|SSSYSQ|" },
        // A position below 1 puts the check digit first.
        { "EAN13(13,0)[000000000000]", "400638133393", "(|4@0F3H|QSSSYS|" },
        { "EAN13(13,-3)[000000000000]", "400638133393", "(|4@0F3H|QSSSYS|" },
        // Another length stays as it is.
        { "EAN13()[############]", "400638133393", "400638133393" },
        { "EAN13(12+1)[#############]", "4006381333931", "4006381333931" },
        // A check digit for a text that is not all digits fails: the cell prints cleaned.
        { "EAN13(12+1)[000000000000]", "-40063813339", "-40063813339" },
    };
    ExpectPrinted(cases);

    FModule.UseEncoderVariant(2);
    EXPECT_EQ(Print("EAN13(12+1)[000000000000]", "400638133393"), "%`@63HA|SSSYSq");
    EXPECT_EQ(Print("EAN13()[0000000000000]", "0"), "!`00000|PPPPPp");
}

TEST_F(LibFormFormt, BarcodesAreEmptyWithoutATable)
{
    const QString body = QStringLiteral("EAN13(12+1)[000000000000]");
    EXPECT_EQ(Print(body, "400638133393"), ""); // no encoder yet
    EXPECT_EQ(Print(body, "-40063813339"), "");
    FModule.Command("CreateEAN13");
    EXPECT_EQ(Print(body, "400638133393"), ""); // an empty expression
    FModule.Command("LoadDefaultEAN13", { { "value", "2" } });
    EXPECT_EQ(Print(body, "400638133393"), "%`@63HA|SSSYSq");
    FModule.Command("DestroyEAN13");
    EXPECT_EQ(Print(body, "400638133393"), "");
    EXPECT_EQ(Print("EAN13()[0000000000000]", "4006381333931"), "");
}

TEST(FormatSamples, ThePickersSamplesPrintWhatItShows)
{
    const std::vector<TFormatSample> samples = FormatSamples();
    ASSERT_EQ(samples.size(), 4u);
    const auto print = [](const QString &sample, const char *number) {
        return ApplyFormatTemplate(sample, *TCurrency::FromText(QString::fromLatin1(number), QLatin1Char(',')));
    };
    // The whole number, without grouping.
    EXPECT_EQ(print(samples[0].Sample, "250,45"), samples[0].Example);
    EXPECT_EQ(print(samples[0].Sample, "1234250,45"), "1234250 руб. 45 коп.");
    EXPECT_EQ(print(samples[3].Sample, "25,045"), samples[3].Example);
    EXPECT_EQ(print(samples[1].Sample, "1234250,45"), "1 234 250 руб. 45 коп.");
    EXPECT_EQ(print(samples[2].Sample, "1234250,45"), "$ 1 234 250=45");
}
