#include "platform/RtfText.h"

#include "platform/Cp1251Codec.h"

#include <QStringDecoder>

#include <vector>

namespace {

struct TGroupState
{
    bool Skipped = false;
    int UnicodeSkip = 1;
};

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class TRtfReader
{
public:
    explicit TRtfReader(const QByteArray &rtf) : FRtf(rtf) { FGroups.push_back({}); }

    QString Read()
    {
        while (FPos < FRtf.size()) {
            const char c = FRtf.at(FPos);
            if (c == '{') {
                ++FPos;
                FlushBytes();
                FGroups.push_back(FGroups.back());
                FGroupStart = true;
                continue;
            }
            if (c == '}') {
                ++FPos;
                FlushBytes();
                if (FGroups.size() > 1)
                    FGroups.pop_back();
                FGroupStart = false;
                continue;
            }
            if (c == '\\') {
                ReadControl();
                FGroupStart = false;
                continue;
            }
            ++FPos;
            FGroupStart = false;
            // Line ends in the file are layout only.
            if (c == '\r' || c == '\n')
                continue;
            if (FSkipChars > 0) {
                --FSkipChars;
                continue;
            }
            AddByte(c);
        }
        FlushBytes();
        return FText;
    }

private:
    bool Skipped() const { return FGroups.back().Skipped; }

    void AddByte(char c)
    {
        if (!Skipped())
            FBytes.append(c);
    }

    void AddText(const QString &text)
    {
        FlushBytes();
        if (!Skipped())
            FText += text;
    }

    void FlushBytes()
    {
        if (FBytes.isEmpty())
            return;
        if (FCodePage == 1251) {
            FText += DecodeCp1251(FBytes);
        } else {
            QStringDecoder decoder(FCodePage == 866 ? "IBM866" : "windows-1252");
            FText += decoder.isValid() ? decoder(FBytes) : QString::fromLatin1(FBytes);
        }
        FBytes.clear();
    }

    void ReadControl()
    {
        ++FPos; // the backslash
        if (FPos >= FRtf.size())
            return;
        const char c = FRtf.at(FPos);
        if (!IsLetter(c)) {
            ++FPos;
            ReadSymbol(c);
            return;
        }
        const qsizetype start = FPos;
        while (FPos < FRtf.size() && IsLetter(FRtf.at(FPos)))
            ++FPos;
        const QByteArray word = FRtf.mid(start, FPos - start);
        bool hasParameter = false;
        long long parameter = 0;
        bool negative = false;
        if (FPos < FRtf.size() && FRtf.at(FPos) == '-') {
            negative = true;
            ++FPos;
        }
        while (FPos < FRtf.size() && FRtf.at(FPos) >= '0' && FRtf.at(FPos) <= '9') {
            hasParameter = true;
            if (parameter < 100000000)
                parameter = parameter * 10 + (FRtf.at(FPos) - '0');
            ++FPos;
        }
        if (negative)
            parameter = -parameter;
        // One blank ends the word and belongs to it.
        if (FPos < FRtf.size() && FRtf.at(FPos) == ' ')
            ++FPos;
        ReadWord(word, hasParameter, parameter);
    }

    void ReadSymbol(char c)
    {
        switch (c) {
        case '\'': {
            const int high = FPos < FRtf.size() ? HexValue(FRtf.at(FPos)) : -1;
            const int low = FPos + 1 < FRtf.size() ? HexValue(FRtf.at(FPos + 1)) : -1;
            if (high < 0 || low < 0)
                return;
            FPos += 2;
            if (FSkipChars > 0) {
                --FSkipChars;
                return;
            }
            AddByte(static_cast<char>(high * 16 + low));
            return;
        }
        case '*':
            if (FGroupStart)
                FGroups.back().Skipped = true;
            return;
        case '~': AddText(QString(QChar(0x00A0))); return;
        case '_': AddText(QStringLiteral("-")); return;
        case '-': return; // optional hyphen
        case '\r':
        case '\n': AddText(QStringLiteral("\n")); return;
        default: AddByte(c); // \\ \{ \} and any other escaped character
        }
    }

    void ReadWord(const QByteArray &word, bool hasParameter, long long parameter)
    {
        if (word == "fonttbl" || word == "colortbl" || word == "stylesheet") {
            FGroups.back().Skipped = true;
        } else if (word == "par" || word == "line") {
            AddText(QStringLiteral("\n"));
        } else if (word == "tab") {
            AddText(QStringLiteral("\t"));
        } else if (word == "ansicpg" && hasParameter) {
            FlushBytes();
            FCodePage = parameter == 1252 || parameter == 866 ? int(parameter) : 1251;
        } else if (word == "uc" && hasParameter) {
            FGroups.back().UnicodeSkip = int(qBound(0LL, parameter, 8LL));
        } else if (word == "u" && hasParameter) {
            const long long code = parameter < 0 ? parameter + 65536 : parameter;
            if (code > 0 && code < 0x110000 && !(code >= 0xD800 && code < 0xE000)) {
                const char32_t character = char32_t(code);
                AddText(QString::fromUcs4(&character, 1));
            }
            FSkipChars = FGroups.back().UnicodeSkip;
            return;
        }
        FSkipChars = 0;
    }

    const QByteArray &FRtf;
    qsizetype FPos = 0;
    std::vector<TGroupState> FGroups;
    bool FGroupStart = false;
    int FCodePage = 1251;
    int FSkipChars = 0;
    QByteArray FBytes;
    QString FText;
};

} // namespace

QString RtfToPlainText(const QByteArray &rtf)
{
    return TRtfReader(rtf).Read();
}
