/*
 * Checks TStringSet and TFieldStr, which pack named values into one string framed by control
 * characters, together with the helpers that read single keys and move UTF-8 through byte buffers.
 * Most tests build a set with FindOrAdd or parse one with SetText or SetTextUtf8, then compare its
 * fields in order or its written text. The UTF-16 and UTF-8 routes must agree, even on malformed
 * input. Framed makes the fixtures and FieldsOf flattens a set for comparison.
 */
#include "foundation/LibValuesInString.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

using TFields = std::vector<std::pair<QString, QString>>;

// A vector of pairs keeps the order and any repeated names, which a map would lose.
TFields FieldsOf(const TStringSet &set)
{
    TFields fields;
    for (int i = 0; i < set.Count(); ++i)
        fields.emplace_back(set.Field(i)->Name(), set.Field(i)->GetValue());
    return fields;
}

// Writes the frame bytes as signs so that fixtures stay readable: [ ] start and end
// of the set, < | > start of a field, start of its value, end of the field.
QString Framed(const char *text)
{
    // Every one of these five signs is replaced, so a fixture cannot use them as ordinary
    // characters.
    QString result = QString::fromUtf8(text);
    result.replace('[', QChar(1)).replace(']', QChar(2));
    result.replace('<', QChar(4)).replace('|', QChar(5)).replace('>', QChar(6));
    return result;
}

// It is never called; it only provides a function address to store and read back.
void SomeProcedure(int32_t, const char *)
{
}

} // namespace

TEST(LibValuesInString, BuildThenParseGivesTheSameFields)
{
    // Tabs and line breaks have no meaning in the frame, so a whole table must pass through as one
    // value.
    const QString table = QString::fromUtf8("NAME\tFIELD1\r\n+\tТовар\r\n+\tvalue=x\r\n");
    // Values that themselves contain "name=" or "value=" check that only one prefix comes off:
    // "value=value=value=" must read as "value=value=".
    const TFields cases[] = {
        {},
        { { "a", "1" }, { "B", "" } },
        { { "v", "value=value=" }, { "n", "name=" } },
        { { "tableTxt", table }, { "enf", "-1" } },
    };
    for (const TFields &fields : cases) {
        TStringSet built;
        for (const auto &[name, value] : fields)
            built.FindOrAdd(name)->SetValue(value);
        TStringSet parsed;
        parsed.SetText(built.GetText());
        EXPECT_EQ(FieldsOf(parsed), fields);
        TStringSet fromBytes;
        fromBytes.SetTextUtf8(built.GetTextUtf8().constData());
        EXPECT_EQ(FieldsOf(fromBytes), fields);
    }
    TStringSet empty;
    // Even an empty set writes its start and end bytes.
    EXPECT_EQ(empty.GetText(), Framed("[]"));
    EXPECT_EQ(empty.GetTextUtf8(), QByteArray("\x01\x02"));
}

TEST(LibValuesInString, TextLayoutIsByteExact)
{
    TStringSet set;
    set.FindOrAdd("a")->SetValueInt(-12);
    // True is written as -1 and false as 0.
    set.FindOrAdd("b")->SetValueBool(true);
    set.FindOrAdd("c")->SetValueBool(false);
    EXPECT_EQ(set.GetText(), Framed("[<name=a|value=-12><name=b|value=-1><name=c|value=0>]"));
    // A single field writes its own frame, without the start and end of the set.
    EXPECT_EQ(set.Field(0)->ToText(), Framed("<name=a|value=-12>"));
}

TEST(LibValuesInString, MalformedTextsParseAsSpecified)
{
    struct Case
    {
        const char *name;
        const char *text;
        // When a prefix occurs anywhere in its part, as many characters as it has come off the
        // front: 5 for "name=", 6 for "value=". So "xname=" loses "xname" and leaves "=", and
        // "Цена name=" loses "Цена " and leaves "name=". Each byte 6 between the set's start and
        // end makes one field. With "x>y>" the piece "y" has no start of its own and reads the
        // field after it, which is why b appears twice.
        TFields fields;
    } cases[] = {
        { "no end of set", "[<name=a|value=1>", {} },
        { "no start of set", "<name=a|value=1>]", {} },
        { "end before start", "]<name=a|value=1>[", {} },
        { "only field lacks its end", "[<name=a|value=1]", {} },
        { "last field lacks its end", "[<name=a|value=1><name=b|value=2]", { { "a", "1" } } },
        { "field without value byte", "[<name=k>]", { { "", "name=k" } } },
        { "field without start byte", "[name=a|value=1>]", { { "a", "1" } } },
        { "text around fields ignored", "x[y<name=a|value=1>z<name=b|value=2>w]v", { { "a", "1" }, { "b", "2" } } },
        { "prefixes removed wherever they stand", "[<xname=|xvalue=>]", { { "=", "=" } } },
        { "name without prefix", "[<a|1>]", { { "a", "1" } } },
        { "value holding byte 6 reads the next field twice",
          "[<name=a|value=x>y><name=b|value=2>]",
          { { "a", "x" }, { "b", "2" }, { "b", "2" } } },
        { "same name twice kept", "[<name=a|value=1><name=A|value=2>]", { { "a", "1" }, { "A", "2" } } },
        // Characters come off, not bytes: a module boundary must not break a letter.
        { "prefix behind other letters", "[<Цена name=|Сумма value=>]", { { "name=", "value=" } } },
        { "prefix behind a wide character", "[<\U0001F600name=x|\U0001F600value=y>]", { { "=x", "=y" } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TStringSet set;
        // This field must vanish in every case, so a text that fails to parse still empties the
        // set.
        set.FindOrAdd("stale");
        set.SetText(Framed(c.text));
        EXPECT_EQ(FieldsOf(set), c.fields);
        TStringSet fromBytes;
        fromBytes.SetTextUtf8(Framed(c.text).toUtf8());
        EXPECT_EQ(FieldsOf(fromBytes), c.fields) << "through UTF-8";
    }
}

// Parsed fields stay places in the text until asked for: written back untouched they
// give what they give once read, whether the text came as UTF-16 or as UTF-8.
TEST(LibValuesInString, ParsedFieldsWriteBackAsTheyReadFromEitherText)
{
    const QByteArray texts[] = {
        Framed("x[y<name=a|value=1>z<name=b|value=2>w]v").toUtf8(),
        Framed("[<name=a|value=x>y><name=b|value=2>]").toUtf8(),
        Framed("[<Цена name=|Сумма value=><name=k><\U0001F600name=x|\U0001F600value=y>]").toUtf8(),
        // Bytes that are no UTF-8 read as replacement characters, in names and values.
        QByteArray("\x01\x04name=\xff\xfe\x05value=\xc3(\x06\x04name=ok\x05value=\xe2\x82\x06\x02"),
    };
    for (const QByteArray &text : texts) {
        SCOPED_TRACE(text.toStdString());
        // Invalid bytes become replacement characters here, so both routes start from the same
        // characters.
        const QString utf16 = QString::fromUtf8(text);
        for (int utf8 = 0; utf8 < 2; ++utf8) {
            auto parse = [&](TStringSet &set) {
                if (utf8)
                    set.SetTextUtf8(text);
                else
                    set.SetText(utf16);
            };
            TStringSet untouched, read;
            parse(untouched);
            parse(read);
            // The result is dropped on purpose: asking for every name and value makes this set
            // decode its fields, while the other one is written without ever being read.
            FieldsOf(read);
            EXPECT_EQ(untouched.GetText(), read.GetText()) << utf8;
            EXPECT_EQ(untouched.GetTextUtf8(), read.GetTextUtf8()) << utf8;
            EXPECT_EQ(read.GetTextUtf8(), read.GetText().toUtf8()) << utf8;
        }
    }
    TStringSet set;
    set.SetTextUtf8(texts[3]);
    // The lookup ignores case, and the cut three-byte character must decode just as
    // QString::fromUtf8 decodes it.
    EXPECT_EQ(set.Find(u"OK")->GetValue(), QString::fromUtf8("\xe2\x82"));
    // The bytes ff and fe each read as one replacement character, and the field can be found under
    // that decoded name.
    EXPECT_EQ(set.Find(QString(2, QChar(0xFFFD))), set.Field(0));
}

// A text of nothing but separators makes as many empty fields, each a few bytes.
TEST(LibValuesInString, TextOfSeparatorsGivesEmptyFields)
{
    // The first and last bytes become the set's frame, which leaves 1000000 field ends between
    // them.
    QByteArray text(1000002, '\x06');
    text.front() = '\x01';
    text.back() = '\x02';
    TStringSet set;
    set.SetTextUtf8(text);
    EXPECT_EQ(set.Count(), 1000000);
    EXPECT_EQ(set.Find(u"tableTxt"), nullptr);
    EXPECT_EQ(set.Find(u""), set.Field(0));
    EXPECT_EQ(set.Field(999999)->GetValue(), "");
    // An empty field takes 14 bytes: three frame bytes, 5 for "name=" and 6 for "value=". The
    // other 2 frame the set.
    EXPECT_EQ(set.GetTextUtf8().size(), 2 + 1000000 * 14);
}

TEST(LibValuesInString, FindMatchesLatinLettersWithoutCaseAndTakesTheFirst)
{
    TStringSet set;
    set.SetText(Framed("[<name=a|value=1><name=B|value=><name=A|value=3><name=Ключ|value=4>]"));
    ASSERT_NE(set.Find(u"b"), nullptr);
    EXPECT_EQ(set.Find(u"b"), set.Field(1));
    // Both "a" and "A" match, and the earlier field wins.
    EXPECT_EQ(set.FindField(u"A")->GetValue(), "1");
    EXPECT_EQ(set.Find(u"missing"), nullptr);
    EXPECT_NE(set.Find(QString::fromUtf8("Ключ")), nullptr);
    EXPECT_EQ(set.Find(QString::fromUtf8("КЛЮЧ")), nullptr); // only A-Z fold

    // The name is already there, so the existing field comes back and the count stays at 4.
    TFieldStr *existing = set.FindOrAdd("B");
    EXPECT_EQ(existing, set.Field(1));
    EXPECT_EQ(set.Count(), 4);
    TFieldStr *added = set.FindOrAdd("new");
    EXPECT_EQ(set.Count(), 5);
    // A new field goes to the end, so the indexes of the earlier ones do not move.
    EXPECT_EQ(set.Field(4), added);
    EXPECT_EQ(added->GetValue(), "");
}

TEST(LibValuesInString, SettersDropTheFrameBytes)
{
    // Characters 0, 1, 2, 4, 5 and 6 must go, since left in place they could end the text or a
    // field early. Character 3 has no part in the frame and stays.
    const QString hostile = QString::fromUtf8("a") + QChar(0) + QChar(1) + "b" + QChar(2) + QChar(3) + QChar(4) + "c" +
        QChar(5) + QChar(6) + "d";
    const QString clean = QString("ab") + QChar(3) + "cd";
    TStringSet set;
    set.FindOrAdd(hostile)->SetValue(hostile);
    set.FindOrAdd("next")->SetValue("2");
    EXPECT_EQ(set.Field(0)->Name(), clean);
    // The name is cleaned before the search; otherwise this call would add a second field.
    EXPECT_EQ(set.FindOrAdd(hostile), set.Field(0));

    TStringSet parsed;
    parsed.SetText(set.GetText());
    EXPECT_EQ(FieldsOf(parsed), (TFields { { clean, clean }, { "next", "2" } }));
}

TEST(LibValuesInString, NumbersBooleansAndAddresses)
{
    TFieldStr field;
    struct IntCase
    {
        const char *value;
        // 2147483648 is one more than a 32-bit int holds, so it reads as 0 and does not wrap.
        // Fractions and words give 0 as well.
        int expected;
    } ints[] = { { "12", 12 }, { "-12", -12 }, { "2147483647", 2147483647 }, { "2147483648", 0 }, { "2.5", 0 },
                 { "x", 0 },   { "", 0 } };
    for (const IntCase &c : ints) {
        field.SetValue(c.value);
        EXPECT_EQ(field.GetValueInt(), c.expected) << c.value;
    }

    struct BoolCase
    {
        // Any number other than zero is true, fractions included, and so is "true" in either case.
        // Other words are false, and so is "nan", although it is not equal to zero.
        const char *value;
        bool expected;
    } bools[] = { { "-1", true },   { "1", true },    { "2.5", true },  { "TRUE", true },
                  { "true", true }, { "0", false },   { "0.0", false }, { "false", false },
                  { "", false },    { "yes", false }, { "nan", false } };
    for (const BoolCase &c : bools) {
        field.SetValue(c.value);
        EXPECT_EQ(field.GetValueBool(), c.expected) << c.value;
    }

    // The second address needs more than 32 bits, so storing it through an int would lose its
    // upper part.
    const intptr_t addresses[] = { 0, intptr_t(0x7f1234567890), -2, INTPTR_MAX };
    for (intptr_t address : addresses) {
        field.SetValueAddress(address);
        EXPECT_EQ(field.GetValueAddress(), address);
    }
    field.SetValueProc(&SomeProcedure);
    // The address must be cast back to the exact function type before it can be compared.
    EXPECT_EQ(reinterpret_cast<void (*)(int32_t, const char *)>(field.GetValueAddress()), &SomeProcedure);
    field.SetValueObject(&field);
    EXPECT_EQ(reinterpret_cast<TFieldStr *>(field.GetValueAddress()), &field);
    // Digits followed by letters give 0, not 12.
    field.SetValue("12abc");
    EXPECT_EQ(field.GetValueAddress(), 0);
}

TEST(LibValuesInString, FieldFromTextTakesTheFirstField)
{
    TFieldStr field;
    field.FromText(Framed("junk<name=n|value=v>more<name=m|value=w>"));
    EXPECT_EQ(field.Name(), "n");
    EXPECT_EQ(field.GetValue(), "v");
    // Without its end byte there is no field, and the name and value from the earlier call must be
    // cleared.
    field.FromText(Framed("<name=n|value=v"));
    EXPECT_EQ(field.Name(), "");
    EXPECT_EQ(field.GetValue(), "");
}

TEST(LibValuesInString, ReadParamReadsOneKey)
{
    const QString text = Framed("[<name=LabelTemplate|value=a.doc><name=enf|value=-1>]");
    EXPECT_EQ(ReadParamStr(text, u"labeltemplate"), "a.doc");
    EXPECT_EQ(ReadParamStr(text, u"missing"), "");
    EXPECT_TRUE(ReadParamBool(text, u"ENF"));
    EXPECT_FALSE(ReadParamBool(text, u"missing"));
    // Text without a frame has no fields, so the answer is the same as for a missing key.
    EXPECT_FALSE(ReadParamBool(u"not a set", u"enf"));
}

TEST(LibValuesInString, ByteBuffersNeverCutACharacter)
{
    // "аб€" is 2 + 2 + 3 bytes.
    const QString text = QString::fromUtf8("аб€");
    struct Case
    {
        const char *name;
        // The size counts the closing zero: the 7 bytes of text need 8. With 7 there is room for
        // 6, so the two letters fit in 4 and the three-byte sign is left out whole.
        qsizetype size;
        const char *written;
    } cases[] = {
        { "room for all", 8, "аб€" },
        { "one byte short of the last character", 7, "аб" },
        { "cut inside the first character", 2, "" },
        { "room for the zero only", 1, "" },
    };
    for (const Case &c : cases) {
        char buffer[16];
        // The fill makes a write past the given size visible; the sizes go up to 8, so the byte
        // checked below stays inside the array.
        std::memset(buffer, 'x', sizeof buffer);
        // The returned length leaves out the closing zero.
        const qsizetype length = Utf8ToBuffer(text, buffer, c.size);
        EXPECT_EQ(length, qsizetype(std::strlen(c.written))) << c.name;
        EXPECT_STREQ(buffer, c.written) << c.name;
        EXPECT_EQ(buffer[c.size], 'x') << c.name << ": wrote past the buffer";
    }
    char untouched = 'x';
    // With size 0 there is no room even for the zero, so nothing may be written.
    EXPECT_EQ(Utf8ToBuffer(text, &untouched, 0), 0);
    EXPECT_EQ(untouched, 'x');
}

TEST(LibValuesInString, ByteBuffersReadToTheZeroOrTheSizeAndDropACutCharacter)
{
    // The characters take 1, 2 and 3 bytes, so sizes 2 and 5 cut inside a character while size 3
    // ends exactly after the second one. The array also holds a closing zero.
    const char bytes[] = "a\xD0\xB0\xE2\x82\xAC"; // "aа€"
    struct Case
    {
        const char *name;
        const char *buffer;
        qsizetype size;
        const char *read;
    } cases[] = {
        { "whole text", bytes, qsizetype(sizeof bytes), "aа€" },
        { "no zero within the size", bytes, 3, "aа" },
        { "last character cut after two of three bytes", bytes, 5, "aа" },
        { "last character cut after its first byte", bytes, 2, "a" },
        { "zero before the size", "ab\0cd", 5, "ab" },
        { "nothing", nullptr, 10, "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(Utf8FromBuffer(c.buffer, c.size), QString::fromUtf8(c.read)) << c.name;
}
