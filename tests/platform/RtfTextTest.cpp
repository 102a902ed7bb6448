// Plain text out of the rich text that earlier versions kept their lists in.
#include "platform/RtfText.h"

#include <gtest/gtest.h>

namespace {

TEST(RtfText, TextOfRichTextControls)
{
    struct TCase
    {
        const char *name;
        const char *rtf;
        const char *text;
    };
    const TCase cases[] = {
        { "tables and generator skipped, code page bytes",
          "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 Tahoma;}}"
          "{\\colortbl ;\\red0\\green0\\blue0;}{\\*\\generator Riched20 5.50;}\\viewkind4\\uc1\\pard\\f0\\fs16 "
          "<\\'d6\\'e5\\'ed\\'e0>:=<A>*2\\par\n<B>:=1\\par\n}",
          "<Цена>:=<A>*2\n<B>:=1\n" },
        { "unicode with its fallback", "{\\rtf1\\uc1 \\u8364?\\u-4064?x}", "€\xef\x80\xa0x" },
        { "escaped braces and backslash, tab and line", "{\\rtf1 a\\{b\\}\\\\c\\tab d\\line e}", "a{b}\\c\td\ne" },
        { "western code page", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9}", "café" },
        { "stylesheet skipped", "{\\rtf1{\\stylesheet{\\s0 Normal;}}Body}", "Body" },
        { "empty", "", "" },
        { "unclosed group and a lone backslash", "{\\rtf1 text\\", "text" },
    };
    // Input that breaks off must still give the text read so far.
    for (const TCase &c : cases)
        EXPECT_EQ(RtfToPlainText(QByteArray(c.rtf)), QString::fromUtf8(c.text)) << c.name;
}

} // namespace
