// Text compared the way a person reads it: letter case ignored, Cyrillic included,
// in the order of the Russian alphabet. The goods database names the same comparison
// in its statements (SqlConnection.h), so that C++ code and SQL agree.
#pragma once

#include <QString>

// Negative, 0 or positive, as a sorts before, with or after b.
int CompareTextIgnoringCase(QStringView a, QStringView b);

inline bool SameTextIgnoringCase(QStringView a, QStringView b)
{
    return CompareTextIgnoringCase(a, b) == 0;
}
