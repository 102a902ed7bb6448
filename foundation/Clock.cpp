/*
 * Reads the time from a replaceable function kept in a function-local static, and from the system
 * clock while that function is empty.
 */
#include "foundation/Clock.h"

#include <utility>

namespace {

TClockSource &Source()
{
    static TClockSource source;
    return source;
}

} // namespace

QDateTime CurrentDateTime()
{
    const TClockSource &source = Source();
    return source ? source() : QDateTime::currentDateTime();
}

QDate CurrentDate()
{
    return CurrentDateTime().date();
}

TClockSource SetClockSource(TClockSource source)
{
    return std::exchange(Source(), std::move(source));
}
