#include "foundation/OvOldTune.h"

#include "foundation/LibPathsFiles.h"

TOvOldTune::TOvOldTune(QObject *owner, const QString &iniFileName)
    : TOvTextBank(owner, iniFileName)
{
    FSection = QString::fromLatin1(kOldTunesSection);
}

// Each function opens the settings file for one value and closes it again, so that
// nothing is cached between calls.

bool SettingExists(const QString &key)
{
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
