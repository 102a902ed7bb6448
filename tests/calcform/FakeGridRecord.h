// A goods grid as the formulas plug-in sees it: a grid record filled by the test over
// a few columns and a number of rows, recording every call made through it.
#pragma once

#include "foundation/ModuleExports.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class TFakeGridRecord
{
public:
    // Rows have the keys 1001, 1002, ...; the current row is the first.
    TFakeGridRecord(const QStringList &fields, const QStringList &captions, int rows);
    ~TFakeGridRecord();
    TFakeGridRecord(const TFakeGridRecord &) = delete;
    TFakeGridRecord &operator=(const TFakeGridRecord &) = delete;

    const TDBGridRecord *Record() const { return &FRecord; }
    TDBGridRecord &MutableRecord() { return FRecord; }

    // Every call in order: "SetVisible 0", "CurrentKey", "RecordCount", "First", "Eof",
    // "EditPost", "Next", "LocateKey 1008", and "ProcFormuli <text>" for the procedure.
    QStringList Calls;
    int Current = 0;
    // The row (from 0) whose EditPost fails; -1 for none.
    int FailingRow = -1;
    // Run inside each call of that name, after it is recorded.
    std::function<void(const QString &call)> OnCall;

    int Count(const QString &call) const { return int(Calls.count(call)); }

    // A TProcFormuli that records into the grid made last.
    static TProcFormuli Procedure();

    static qint64 KeyOf(int row) { return 1001 + row; }

private:
    void Log(const QString &call);

    TDBGridRecord FRecord {};
    QStringList FFields;
    QStringList FCaptions;
    int FRows = 0;
    QByteArray FText;
};
