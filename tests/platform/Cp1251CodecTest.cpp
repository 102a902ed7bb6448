/*
 * Checks the conversion between Unicode text and code page 1251 in both directions, with known
 * characters, with all byte values and with characters the code page lacks.
 */
#include "platform/Cp1251Codec.h"

#include <gtest/gtest.h>

TEST(Cp1251Codec, EveryByteSurvivesRoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // Byte 0x98 has no character assigned in code page 1251, yet it too must decode to something
    // that encodes back to 0x98.
    EXPECT_EQ(EncodeCp1251(DecodeCp1251(all)), all);
}

TEST(Cp1251Codec, KnownCharacters)
{
    struct Case {
        const char *name;
        QString text;
        QByteArray bytes;
    } cases[] = {
        { "ascii", "abc 123", "abc 123" },
        { "cyrillic", QString::fromUtf8("Внимание!"), "\xC2\xED\xE8\xEC\xE0\xED\xE8\xE5!" },
        { "yo and numero", QString::fromUtf8("Ёё№"), "\xA8\xB8\xB9" },
        { "euro and dash", QString::fromUtf8("€—"), "\x88\x97" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EncodeCp1251(c.text), c.bytes) << c.name;
        EXPECT_EQ(DecodeCp1251(c.bytes), c.text) << c.name;
    }
}

TEST(Cp1251Codec, MissingCharactersBecomeOneQuestionMarkEach)
{
    // A character outside the BMP is two UTF-16 units but one "?".
    EXPECT_EQ(EncodeCp1251(QString::fromUtf8("a\xE4\xB8\xAD" "b\xF0\x9F\x98\x80" "c")), QByteArray("a?b?c"));
}
