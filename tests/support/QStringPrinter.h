// Lets GoogleTest print a QString as its text. Include it in every test file of a
// program that compares QStrings: the printer that one file instantiates is the one
// the whole program gets.
#pragma once

#include <QString>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
