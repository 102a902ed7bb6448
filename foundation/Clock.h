// The program's clock: one replaceable source of the current date and time, so that
// what depends on "today" can be tested on a day the test chooses.
#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

using TClockSource = std::function<QDateTime()>;

// The current local date and time, from the installed source.
QDateTime CurrentDateTime();
QDate CurrentDate();

// Replaces the source (an empty one restores the system clock); returns the one before.
TClockSource SetClockSource(TClockSource source);
