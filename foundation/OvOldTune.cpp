/*
 * Reads and writes single settings in the OldTunes section, from plain numbers and texts up to
 * whole fonts. The colour, character set and font style functions are thin layers over the integer
 * and text ones, which build a temporary TOvOldTune on SettingsIniFile(). A font is spread over
 * five keys under one prefix, written one by one, so a failed write can leave new values beside
 * old ones.
 */
#include "foundation/OvOldTune.h"

#include "foundation/LibPathsFiles.h"

#include <QColor>
#include <QFont>

#include <algorithm>

TOvOldTune::TOvOldTune(QObject *owner, const QString &iniFileName)
    : TOvTextBank(owner, iniFileName)
{
    FSection = QString::fromLatin1(kOldTunesSection);
}

// Each function opens the settings file for one value and closes it again, so that
// nothing is cached between calls.

bool SettingExists(const QString &key)
{
    // Without an owner, the temporary object is destroyed at the end of this statement.
    return TOvOldTune(nullptr, SettingsIniFile()).ValueExists(key);
}

int ReadSettingInt(const QString &key)
{
    return ReadSettingIntDef(key, 0);
}

int ReadSettingIntDef(const QString &key, int def)
{
    return TOvOldTune(nullptr, SettingsIniFile()).ReadInteger(key, def);
}

bool WriteSettingInt(const QString &key, int value)
{
    return TOvOldTune(nullptr, SettingsIniFile()).WriteInteger(key, value);
}

int ReadSettingColor(const QString &key)
{
    return ReadSettingIntDef(key, 0);
}

int ReadSettingColorDef(const QString &key, int def)
{
    return ReadSettingIntDef(key, def);
}

bool WriteSettingColor(const QString &key, int color)
{
    return WriteSettingInt(key, color);
}

int ReadSettingCharset(const QString &key)
{
    return ReadSettingIntDef(key, 1);
}

int ReadSettingCharsetDef(const QString &key, int def)
{
    return ReadSettingIntDef(key, def);
}

bool WriteSettingCharset(const QString &key, int charset)
{
    return WriteSettingInt(key, charset);
}

QString ReadSettingStr(const QString &key)
{
    return TOvOldTune(nullptr, SettingsIniFile()).ReadString(key);
}

bool WriteSettingStr(const QString &key, const QString &value)
{
    return TOvOldTune(nullptr, SettingsIniFile()).WriteString(key, value);
}

bool ReadSettingBool(const QString &key)
{
    return TOvOldTune(nullptr, SettingsIniFile()).ReadBool(key);
}

bool WriteSettingBool(const QString &key, bool value)
{
    return TOvOldTune(nullptr, SettingsIniFile()).WriteBool(key, value);
}

namespace {

// This order is the stored format: position i of the text belongs to entry i, for writing and
// reading alike. Reordering it would change the meaning of values already saved.
const TFontStyle kStyleOrder[] = { FsBold, FsItalic, FsUnderline, FsStrikeOut };

} // namespace

QString FontStyleToSettingText(TFontStyles styles)
{
    QString text;
    for (const TFontStyle style : kStyleOrder)
        text += styles.testFlag(style) ? u'1' : u'0';
    return text;
}

TFontStyles FontStyleFromSettingText(const QString &text)
{
    // Padding makes flags four characters long for any input, so flags[i] stays in range: "01"
    // becomes "010000" and is cut to "0100", italic alone.
    const QString flags = (text + QStringLiteral("0000")).left(4);
    TFontStyles styles;
    for (int i = 0; i < 4; ++i) {
        if (flags[i] == u'1')
            styles |= kStyleOrder[i];
    }
    return styles;
}

TFontStyles ReadSettingFontStyle(const QString &key)
{
    return FontStyleFromSettingText(ReadSettingStr(key));
}

bool WriteSettingFontStyle(const QString &key, TFontStyles styles)
{
    return WriteSettingStr(key, FontStyleToSettingText(styles));
}

// 16711680 is 0xFF0000 and gives red 0, green 0, blue 255; bits above the lowest 24 are ignored.
QColor ColorOfSetting(int value)
{
    // Stored as 0x00BBGGRR.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Red 255, green 128, blue 0 gives 255 + 32768 = 33023. Alpha is not stored, so a colour read back
// is opaque.
int SettingOfColor(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

void ReadSettingFont(const QString &prefix, QFont &font, int &charset, QColor &color)
{
    const QString family = ReadSettingStr(prefix + QStringLiteral(".Name"));
    if (!family.isEmpty())
        font.setFamily(family);
    charset = ReadSettingCharsetDef(prefix + QStringLiteral(".Charset"), 1);
    color = ColorOfSetting(ReadSettingColorDef(prefix + QStringLiteral(".Color"), 0));
    // QFont accepts only sizes above 0, so a stored 0 or negative size becomes 1.
    font.setPointSize(std::max(ReadSettingIntDef(prefix + QStringLiteral(".Size"), 12), 1));
    const TFontStyles styles = ReadSettingFontStyle(prefix + QStringLiteral(".Style"));
    // Each style is set on or off, so that styles the passed font already had do not linger.
    font.setBold(styles.testFlag(FsBold));
    font.setItalic(styles.testFlag(FsItalic));
    font.setUnderline(styles.testFlag(FsUnderline));
    font.setStrikeOut(styles.testFlag(FsStrikeOut));
}

bool WriteSettingFont(const QString &prefix, const QFont &font, int charset, const QColor &color)
{
    TFontStyles styles;
    styles.setFlag(FsBold, font.bold());
    styles.setFlag(FsItalic, font.italic());
    styles.setFlag(FsUnderline, font.underline());
    styles.setFlag(FsStrikeOut, font.strikeOut());
    bool ok = WriteSettingStr(prefix + QStringLiteral(".Name"), font.family());
    // The call stands before && ok so that it runs even after a failed write; ok stays false once
    // a write has failed.
    ok = WriteSettingCharset(prefix + QStringLiteral(".Charset"), charset) && ok;
    ok = WriteSettingColor(prefix + QStringLiteral(".Color"), SettingOfColor(color)) && ok;
    ok = WriteSettingInt(prefix + QStringLiteral(".Size"), font.pointSize()) && ok;
    return WriteSettingFontStyle(prefix + QStringLiteral(".Style"), styles) && ok;
}
