// The exports and string commands of the real Calcform.so, with its data folder in
// the test's temporary home.
#include <gtest/gtest.h>

#include "tests/support/QStringPrinter.h"

#include "foundation/LibPathsFiles.h"
#include "platform/Cp1251Codec.h"
#include "tests/calcform/CalcformModule.h"

#include <QFile>

namespace {

const QString kBarcodeFormats = QStringLiteral("<Код> := EAN13(12+1)[000000000000];");

class ProcsCalcform : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FModule.Loaded());
        FModule.Command("DestroyEAN13");
        QFile::remove(FormatsFile());
        QFile::remove(FormulasFile());
    }

    QString Barcode() { return FModule.FormatCell(kBarcodeFormats, "Код", "400638133393"); }

    static void WriteFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    TCalcformModule FModule;
};

} // namespace

TEST_F(ProcsCalcform, ExportsTheCommonPluginCalls)
{
    ASSERT_NE(FModule.GetVersia, nullptr);
    ASSERT_NE(FModule.SyncApp, nullptr);
    EXPECT_STREQ(FModule.GetVersia(), "Calcform.dll - 18.03.2012");
    FModule.SyncApp(0);
    FModule.SyncApp(12345); // a handle of no window is harmless
    EXPECT_EQ(FModule.Command("CreateEAN13").Code, 1);
}

TEST_F(ProcsCalcform, CommandNamesMatchWholeInAnyLetterCase)
{
    const struct
    {
        const char *name;
        int32_t code;
        bool answered;
    } cases[] = {
        { "GetFormatsCNN", 1, true },   { "getformatscnn", 1, true },   { "GETFORMULSCNN", 1, true },
        { "GetFormats", 0, false }, // only the beginning of a name
        { "GetFormatsCNN ", 0, false }, { "GetFormatsCNNX", 0, false }, { "", 0, false },
        { "PrintPriceList", 0, false },
    };
    for (const auto &c : cases) {
        const TCommandAnswer answer = FModule.Command(c.name);
        EXPECT_EQ(answer.Code, c.code) << '"' << c.name << '"';
        EXPECT_EQ(answer.Answered, c.answered) << '"' << c.name << '"';
    }
    EXPECT_EQ(FModule.RawCommand(nullptr, nullptr).Code, 0);
}

TEST_F(ProcsCalcform, EditorCommandsAnswerNothingYet)
{
    for (const char *name : { "SetFormatsCNN", "SetFormatsCNNFile", "setformulscnn" }) {
        const TCommandAnswer answer = FModule.Command(name, { { "fields", "Цена" } });
        EXPECT_EQ(answer.Code, 0) << name;
        EXPECT_FALSE(answer.Answered) << name;
    }
}

TEST_F(ProcsCalcform, ListsWithoutTheirFiles)
{
    for (const char *name : { "GetFormatsCNN", "GetFormulsCNN" }) {
        const TCommandAnswer answer = FModule.Command(name, { { "Value", "ignored" } });
        EXPECT_EQ(answer.Code, 1) << name;
        EXPECT_EQ(answer.Keys(), QStringList({ "Value", "result" })) << name;
        EXPECT_EQ(answer.Key("Value"), "") << name;
        EXPECT_EQ(answer.Key("result"), "0") << name;
    }
}

TEST_F(ProcsCalcform, ListsAreReadFromTheDataFolder)
{
    // Windows-1251 on disk; every line comes back ended by CR LF, whatever ended it.
    WriteFile(FormatsFile(), EncodeCp1251(u"<Цена> := [0][,][00];\n\n<Вес> := [0];\r\n\r<Код> := [0]"));
    WriteFile(FormulasFile(), EncodeCp1251(u"<Сумма> := <Цена> * 2;\r\n"));

    const TCommandAnswer formats = FModule.Command("GetFormatsCNN");
    EXPECT_EQ(formats.Code, 1);
    EXPECT_EQ(formats.Key("result"), "-1");
    EXPECT_EQ(formats.Key("Value"), "<Цена> := [0][,][00];\r\n\r\n<Вес> := [0];\r\n\r\n<Код> := [0]\r\n");

    const TCommandAnswer formulas = FModule.Command("GetFormulsCNN");
    EXPECT_EQ(formulas.Key("result"), "-1");
    EXPECT_EQ(formulas.Key("Value"), "<Сумма> := <Цена> * 2;\r\n");

    WriteFile(FormatsFile(), "");
    const TCommandAnswer empty = FModule.Command("GetFormatsCNN");
    EXPECT_EQ(empty.Key("result"), "-1");
    EXPECT_EQ(empty.Key("Value"), "");
}

TEST_F(ProcsCalcform, FieldOfFormatAnswersOnlyItsResult)
{
    const TCommandAnswer answer = FModule.Command(
        "GetFieldOfFormat", { { "value", "12,5" }, { "field", "Цена" }, { "formats", "<Цена> := [#0][,][00];" } });
    EXPECT_EQ(answer.Code, 0);
    EXPECT_EQ(answer.Keys(), QStringList({ "result" }));
    EXPECT_EQ(answer.Key("result"), "12,50");

    const TCommandAnswer missing = FModule.Command("GetFieldOfFormat");
    EXPECT_EQ(missing.Code, 0);
    EXPECT_TRUE(missing.Answered);
    EXPECT_EQ(missing.Keys(), QStringList({ "result" }));
    EXPECT_EQ(missing.Key("result"), "");
}

TEST_F(ProcsCalcform, EncoderLifecycle)
{
    EXPECT_EQ(Barcode(), ""); // before "CreateEAN13"

    const TCommandAnswer created = FModule.Command("CreateEAN13", { { "value", "1" } });
    EXPECT_EQ(created.Code, 1);
    EXPECT_FALSE(created.Answered);
    EXPECT_EQ(Barcode(), ""); // right after it, with empty tables

    const TCommandAnswer loaded = FModule.Command("LoadDefaultEAN13", { { "value", "1" } });
    EXPECT_EQ(loaded.Code, 1);
    EXPECT_TRUE(loaded.Answered);
    EXPECT_EQ(loaded.Text, "");
    EXPECT_EQ(Barcode(), "%|0@63HA|SSSYSQ|");

    // Variants other than 1 and 2 leave the tables as they are.
    for (const char *variant : { "0", "3", "-1", "abc", "" })
        EXPECT_EQ(FModule.Command("LoadDefaultEAN13", { { "value", variant } }).Code, 1) << variant;
    EXPECT_EQ(FModule.Command("LoadDefaultEAN13").Code, 1);
    EXPECT_EQ(Barcode(), "%|0@63HA|SSSYSQ|");

    FModule.Command("LoadDefaultEAN13", { { "VALUE", "2" } });
    EXPECT_EQ(Barcode(), "%`@63HA|SSSYSq");

    // A second "CreateEAN13" replaces the encoder with an empty one.
    FModule.Command("CreateEAN13");
    EXPECT_EQ(Barcode(), "");

    FModule.Command("LoadDefaultEAN13", { { "value", "2" } });
    const TCommandAnswer destroyed = FModule.Command("DestroyEAN13");
    EXPECT_EQ(destroyed.Code, 1);
    EXPECT_FALSE(destroyed.Answered);
    EXPECT_EQ(Barcode(), "");
    EXPECT_EQ(FModule.Command("DestroyEAN13").Code, 1); // none held: nothing happens
    EXPECT_EQ(FModule.Command("LoadDefaultEAN13", { { "value", "1" } }).Code, 1);
    EXPECT_EQ(Barcode(), "");
}

TEST_F(ProcsCalcform, MalformedParametersReadAsMissing)
{
    FModule.UseEncoderVariant(1);
    for (const char *params : { "", "\x01", "value=2", "\x01\x04name=value\x05value=2\x02" })
        EXPECT_EQ(FModule.RawCommand("LoadDefaultEAN13", params).Code, 1);
    EXPECT_EQ(Barcode(), "%|0@63HA|SSSYSQ|");
    EXPECT_EQ(FModule.RawCommand("GetFieldOfFormat", "\x01\x04name=value\x05value=1\x06\x02").Key("result"), "1");
}
