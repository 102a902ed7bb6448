// The lines of the error log as the program wrote them.
#pragma once

#include "foundation/LibPathsFiles.h"
#include "platform/Cp1251Codec.h"

#include <QFile>
#include <QStringList>

inline QStringList ErrorLogLines()
{
    QFile file(ErrorLogFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = DecodeCp1251(file.readAll()).split("\r\n");
    lines.removeLast();
    return lines;
}
