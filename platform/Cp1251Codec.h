// Windows-1251, the 8-bit text of every file the system defines itself. Text is
// converted at those file edges and nowhere else.
#pragma once

#include <QByteArray>
#include <QString>

// A character that the code page lacks becomes "?" (one per character, not per
// UTF-16 unit).
QByteArray EncodeCp1251(QStringView text);
QString DecodeCp1251(QByteArrayView bytes);
