// The code pages of source tables.
#include "platform/SourceTable.h"

#include "platform/Cp1251Codec.h"

namespace {

const char *DecoderName(TSourceCodePage page)
{
    switch (page) {
    case TSourceCodePage::Cp866:
        return "IBM866";
    case TSourceCodePage::Cp1252:
        return "windows-1252";
    case TSourceCodePage::Cp1251:
    case TSourceCodePage::Utf8:
        break;
    }
    return "UTF-8";
}

} // namespace

std::optional<TSourceCodePage> SourceCodePageFromNumber(int number)
{
    switch (number) {
    case 866:
        return TSourceCodePage::Cp866;
    case 1251:
        return TSourceCodePage::Cp1251;
    case 1252:
        return TSourceCodePage::Cp1252;
    case 65001:
        return TSourceCodePage::Utf8;
    default:
        return std::nullopt;
    }
}

int SourceCodePageNumber(TSourceCodePage page)
{
    switch (page) {
    case TSourceCodePage::Cp866:
        return 866;
    case TSourceCodePage::Cp1251:
        return 1251;
    case TSourceCodePage::Cp1252:
        return 1252;
    case TSourceCodePage::Utf8:
        break;
    }
    return 65001;
}

TSourceTextDecoder::TSourceTextDecoder(TSourceCodePage page)
    : FPage(page)
    , FDecoder(DecoderName(page), QStringDecoder::Flag::Stateless)
{
}

QString TSourceTextDecoder::Decode(QByteArrayView bytes)
{
    if (FPage == TSourceCodePage::Cp1251)
        return DecodeCp1251(bytes);
    // Plain ASCII reads the same in every code page; most values are.
    bool ascii = true;
    for (char c : bytes) {
        if (uchar(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes);
    return FDecoder.decode(bytes);
}
