/*
 * Stands in for the host during an import: the callbacks in a TMassProc record append their names,
 * in order of arrival, to one static list that the test then compares. The list, the captions and
 * the OnValue hook are shared by the whole program, so a test calls Reset before handing Full or
 * Sparse to the code it checks.
 */
#include "tests/support/RecordingHost.h"

#include "foundation/LibValuesInString.h"

namespace {

// The index counts from 1 and moves on with each call, even past the end, where the name is empty:
// with two captions, index 3 gives an empty name and becomes 4.
void GetFieldName(int32_t *index, char *name, int32_t size)
{
    TRecordingHost::Calls << "GetFieldName";
    const QStringList &captions = TRecordingHost::Captions;
    Utf8ToBuffer(*index >= 1 && *index <= captions.size() ? captions[*index - 1] : QString(), name, size);
    ++*index;
}

void SetFieldValue(const char *caption, const char *value)
{
    if (TRecordingHost::OnValue)
        TRecordingHost::OnValue();
    TRecordingHost::Calls << QStringLiteral("Set(%1, %2)").arg(QString::fromUtf8(caption), QString::fromUtf8(value));
}

// Each name makes its own function without parameters, as a plain callback pointer cannot carry
// the name along.
template<const char *Name> void Record()
{
    TRecordingHost::Calls << QString::fromLatin1(Name);
}

// Named arrays, because a string literal cannot be a template argument.
constexpr char NextRow[] = "NextRow";
constexpr char ClearFolder[] = "ClearFolder";
constexpr char GoToLast[] = "GoToLast";
constexpr char BeginLoad[] = "BeginLoad";
constexpr char EndLoad[] = "EndLoad";
constexpr char RecalcFormulas[] = "RecalcFormulas";

} // namespace

QStringList TRecordingHost::Calls;
QStringList TRecordingHost::Captions;
std::function<void()> TRecordingHost::OnValue;

const TMassProc TRecordingHost::Full { &GetFieldName,
                                       &Record<NextRow>,
                                       &SetFieldValue,
                                       &Record<ClearFolder>,
                                       &Record<GoToLast>,
                                       &Record<BeginLoad>,
                                       &Record<EndLoad>,
                                       nullptr,
                                       &Record<RecalcFormulas>,
                                       0,
                                       0,
                                       0 };
const TMassProc TRecordingHost::Sparse { &GetFieldName, &Record<NextRow>, &SetFieldValue, nullptr, nullptr, nullptr,
                                         nullptr,       nullptr,          nullptr,        0,       0,       0 };

void TRecordingHost::Reset(const QStringList &captions)
{
    Calls.clear();
    Captions = captions;
    OnValue = nullptr;
}

// Filters a copy, so Calls keeps the column listing.
QStringList TRecordingHost::Loads()
{
    QStringList loads = Calls;
    loads.removeAll(QStringLiteral("GetFieldName"));
    return loads;
}
