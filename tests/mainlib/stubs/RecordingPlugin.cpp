// A recording stand-in for one plug-in. Every call goes into a journal that the tests
// read with StubJournal (and StubTableFiles: the bytes of the file that a command's
// "fileNameTxt" named at the call); commands answer 1 and "result" true unless StubSetAnswer set
// another answer, and "GetFieldOfFormat" answers "[caption]value" with number 0. The
// imports answer kExportFailed when the host record's Reserved2 is set. A command
// with the key "askBox" asks the stub's own deferred box for that text.
#include "foundation/LibMessageBox.h"
#include "foundation/LibSysAllStrings.h"
#include "foundation/LibValuesInString.h"
#include "foundation/ModuleExports.h"
#include "foundation/OvDeferredMessage.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>

namespace {

struct TAnswer
{
    int Number = 1;
    QByteArray Result;
    bool LeaveResult = false;
};

// Entries "call" 0x1F "first" 0x1F "second", joined by 0x1E.
QList<QByteArray> gJournal;
QHash<QString, TAnswer> gAnswers;
QByteArray gResult;
QByteArray gJournalText;
// Entries "path" 0x1F "bytes", joined by 0x1E.
QList<QByteArray> gTableFiles;
QByteArray gTableFilesText;

void Record(const QByteArray &call, const QByteArray &first = {}, const QByteArray &second = {})
{
    gJournal.append(call + '\x1f' + first + '\x1f' + second);
}

} // namespace

ORNAVIK_EXPORT void SyncApp(intptr_t hostWindow)
{
    Record("SyncApp", QByteArray::number(qint64(hostWindow)));
}

ORNAVIK_EXPORT const char *GetVersia(void)
{
    return STUB_NAME ".dll - stub";
}

#ifdef STUB_COMMANDS
ORNAVIK_EXPORT int32_t InputOutputStr(const char *command, const char *params, const char **result)
{
    Record("InputOutputStr", command, params);
    const QString name = UpperCaseLatin(QString::fromUtf8(command));
    if (gAnswers.contains(name)) {
        const TAnswer &answer = gAnswers[name];
        if (!answer.LeaveResult) {
            gResult = answer.Result;
            *result = gResult.constData();
        }
        return answer.Number;
    }
    TStringSet input;
    input.SetTextUtf8(params);
    // The table file as the plug-in finds it, which may be gone after the call.
    if (const TFieldStr *table = input.Find(u"fileNameTxt")) {
        QFile file(table->GetValue());
        gTableFiles.append(table->GetValue().toUtf8() + '\x1f' +
                           (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>")));
    }
    if (const TFieldStr *box = input.Find(u"askBox"))
        DeferredMessage().ShowDeferredMessage(nullptr, box->GetValue(), MbOk);
    TStringSet output;
    int number = 1;
    if (name == QStringLiteral("GETFIELDOFFORMAT")) {
        const QString caption = input.Find(u"field") ? input.Find(u"field")->GetValue() : QString();
        const QString value = input.Find(u"value") ? input.Find(u"value")->GetValue() : QString();
        output.FindOrAdd(QStringLiteral("result"))->SetValue(u'[' + caption + u']' + value);
        number = 0;
    } else {
        output.FindOrAdd(QStringLiteral("result"))->SetValueBool(true);
    }
    gResult = output.GetTextUtf8();
    *result = gResult.constData();
    return number;
}
#endif

#ifdef STUB_IMPORT
ORNAVIK_EXPORT int32_t STUB_IMPORT(const char *file, const TMassProc *host)
{
    Record("Import", file, QByteArray::number(qint64(host->Reserved1)));
    if (host->NextRow)
        host->NextRow();
    return host->Reserved2 ? kExportFailed : 0;
}

ORNAVIK_EXPORT int32_t STUB_IMPORT_TUNE(const char *file, const TMassProc *host, int32_t mode)
{
    Record("ImportTune", file, QByteArray::number(qint64(host->Reserved1)) + ' ' + QByteArray::number(mode));
    if (host->NextRow)
        host->NextRow();
    return host->Reserved2 ? kExportFailed : 0;
}

ORNAVIK_EXPORT const char *STUB_GET_SOURCE(const char *settingsFile, const TMassProc *, char *sourceName,
                                           int32_t maxLength, uint8_t *exists)
{
    Record("GetSource", settingsFile, QByteArray::number(maxLength));
    Utf8ToBuffer(QStringLiteral("Склад"), sourceName, maxLength + 1);
    *exists = 1;
    // A settings file named "fail" stands for an error raised inside the plug-in.
    if (QByteArray(settingsFile) == "fail")
        return nullptr;
    gResult = "/data/" + QByteArray(settingsFile);
    return gResult.constData();
}
#endif

// What the tests use to set answers and read the journal.

// result nullptr: the command leaves the caller's result text as it was.
ORNAVIK_EXPORT void StubSetAnswer(const char *command, int32_t number, const char *result)
{
    TAnswer answer;
    answer.Number = number;
    answer.LeaveResult = result == nullptr;
    answer.Result = result ? QByteArray(result) : QByteArray();
    gAnswers.insert(UpperCaseLatin(QString::fromUtf8(command)), answer);
}

ORNAVIK_EXPORT const char *StubJournal(void)
{
    gJournalText = gJournal.join('\x1e');
    return gJournalText.constData();
}

ORNAVIK_EXPORT const char *StubTableFiles(void)
{
    gTableFilesText = gTableFiles.join('\x1e');
    return gTableFilesText.constData();
}
