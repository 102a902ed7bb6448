// A host callback record for the import tests: its columns from a list, and every call
// written down in order.
#pragma once

#include "foundation/ModuleExports.h"

#include <QStringList>

#include <functional>

struct TRecordingHost
{
    // "GetFieldName", "Set(caption, value)", "NextRow", "ClearFolder" ...
    static QStringList Calls;
    static QStringList Captions;
    // Runs with each value before it is written down.
    static std::function<void()> OnValue;

    // Empties the calls, takes the columns and drops OnValue.
    static void Reset(const QStringList &captions);
    // The calls without the column listing.
    static QStringList Loads();

    // Every procedure but the reserved one.
    static const TMassProc Full;
    // Only what lists the columns and writes values.
    static const TMassProc Sparse;
};
