// The settings section "OldTunes" of "ornavik.ini", and the one-shot functions that
// open the settings file, read or write one value of it and close it again, so that
// every module sees at once what any other wrote.
#pragma once

#include "foundation/LibSysAllStrings.h"
#include "foundation/OvTextBank.h"

class QColor;
class QFont;

inline constexpr const char *kOldTunesSection = "OldTunes";

class TOvOldTune : public TOvTextBank
{
public:
    TOvOldTune(QObject *owner, const QString &iniFileName);
};

// A missing text reads as empty; a missing or non-numeric number, colour or character
// set as the default (0, 0 and 1 where none is passed); a missing Boolean as false.
// Colours are the stored colour numbers (0x00BBGGRR: white 16777215, black 0);
// character sets 0 to 255, 1 being the default one.
// Writes return false when the value could not be written (no data folder, a full
// disk); the settings file then keeps its old content.
bool SettingExists(const QString &key);
int ReadSettingInt(const QString &key);
int ReadSettingIntDef(const QString &key, int def);
bool WriteSettingInt(const QString &key, int value);
int ReadSettingColor(const QString &key);
int ReadSettingColorDef(const QString &key, int def);
bool WriteSettingColor(const QString &key, int color);
int ReadSettingCharset(const QString &key);
int ReadSettingCharsetDef(const QString &key, int def);
bool WriteSettingCharset(const QString &key, int charset);
QString ReadSettingStr(const QString &key);
bool WriteSettingStr(const QString &key, const QString &value);
bool ReadSettingBool(const QString &key);
bool WriteSettingBool(const QString &key, bool value);
// Font styles are four characters "1" or "0": bold, italic, underline, strike-out
// ("1010" is bold and underlined). A short or missing value reads as the styles it
// names, the rest off; any character other than "1" is off.
TFontStyles ReadSettingFontStyle(const QString &key);
bool WriteSettingFontStyle(const QString &key, TFontStyles styles);
QString FontStyleToSettingText(TFontStyles styles);
TFontStyles FontStyleFromSettingText(const QString &text);

// A stored colour number as a colour and back.
QColor ColorOfSetting(int value);
int SettingOfColor(const QColor &color);
// A font as the settings keep it under prefix: ".Name", ".Charset", ".Color", ".Size"
// (points) and ".Style". A missing name leaves the font's family as it is; the size
// defaults to 12, the colour to black, the character set to 1. Fonts on Linux have no
// character set: the caller keeps it so that it is written back unchanged.
void ReadSettingFont(const QString &prefix, QFont &font, int &charset, QColor &color);
bool WriteSettingFont(const QString &prefix, const QFont &font, int charset, const QColor &color);
