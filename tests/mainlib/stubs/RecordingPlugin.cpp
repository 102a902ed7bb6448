// A recording stand-in for one plug-in. Every call goes into a journal that the tests
// read with StubJournal (and StubTableFiles: the bytes of the file that a command's
// "fileNameTxt" named at the call); commands answer 1 and "result" true unless StubSetAnswer set
// another answer, and "GetFieldOfFormat" answers "[caption]value" with number 0. The
// imports answer kExportFailed when the host record's Reserved2 is set. A command
// with the key "askBox" asks the stub's own deferred box for that text.
//
// StubSetImportScript gives the imports (and "ImportXlsEx") a script to run on the host
// record instead, one step a line: "begin", "clear", "last", "next", "recalc", "end",
// "fields" (reads every caption into the journal), "set <caption>=<value>" and "fail"
// (answer kExportFailed afterwards). A GetSource call whose settings file holds the
// lines "source=<file>" and "name=<name>" answers those, the file existing or not.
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
QList<QByteArray> gImportScript;
// Entries "path" 0x1F "bytes", joined by 0x1E.
QList<QByteArray> gTableFiles;
QByteArray gTableFilesText;

void Record(const QByteArray &call, const QByteArray &first = {}, const QByteArray &second = {})
{
    gJournal.append(call + '\x1f' + first + '\x1f' + second);
}

// Runs the script on the host; false when it asks to fail.
bool RunImportScript(const TMassProc &host)
{
    bool ok = true;
    for (const QByteArray &step : std::as_const(gImportScript)) {
        Record("Step", step);
        if (step == "begin" && host.BeginLoad)
            host.BeginLoad();
        else if (step == "clear" && host.ClearFolder)
            host.ClearFolder();
        else if (step == "last" && host.GoToLast)
            host.GoToLast();
        else if (step == "next" && host.NextRow)
            host.NextRow();
        else if (step == "recalc" && host.RecalcFormulas)
            host.RecalcFormulas();
        else if (step == "end" && host.EndLoad)
            host.EndLoad();
        else if (step == "fail")
            ok = false;
        else if (step == "fields" && host.GetFieldName) {
            int32_t index = 1;
            for (;;) {
                char name[1024] = {};
                host.GetFieldName(&index, name, sizeof name);
                if (!name[0])
                    break;
                Record("Field", name);
            }
        } else if (step.startsWith("set ") && host.SetFieldValue) {
            const qsizetype equals = step.indexOf('=');
            host.SetFieldValue(step.mid(4, equals - 4).constData(), step.mid(equals + 1).constData());
        }
    }
    return ok;
}

} // namespace

ORNAVIK_EXPORT void StubSetImportScript(const char *script)
{
    gImportScript = QByteArray(script ? script : "").split('\n');
    gImportScript.removeAll(QByteArray());
}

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
    if (name == QStringLiteral("IMPORTXLSEX") && !gImportScript.isEmpty()) {
        const TFieldStr *host = input.Find(u"MassProc");
        const auto *record = host ? reinterpret_cast<const TMassProc *>(host->GetValueAddress()) : nullptr;
        const TMassProc copy = record ? *record : TMassProc {};
        return RunImportScript(copy) ? 1 : 0;
    }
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
// The script when one is set, else one NextRow; kExportFailed when asked.
int32_t Imported(const TMassProc *host)
{
    const TMassProc copy = *host;
    if (!gImportScript.isEmpty())
        return RunImportScript(copy) ? 0 : kExportFailed;
    if (copy.NextRow)
        copy.NextRow();
    return copy.Reserved2 ? kExportFailed : 0;
}

ORNAVIK_EXPORT int32_t STUB_IMPORT(const char *file, const TMassProc *host)
{
    Record("Import", file, QByteArray::number(qint64(host->Reserved1)));
    return Imported(host);
}

ORNAVIK_EXPORT int32_t STUB_IMPORT_TUNE(const char *file, const TMassProc *host, int32_t mode)
{
    Record("ImportTune", file, QByteArray::number(qint64(host->Reserved1)) + ' ' + QByteArray::number(mode));
    return Imported(host);
}

ORNAVIK_EXPORT const char *STUB_GET_SOURCE(const char *settingsFile, const TMassProc *, char *sourceName,
                                           int32_t maxLength, uint8_t *exists)
{
    Record("GetSource", settingsFile, QByteArray::number(maxLength));
    // A settings file named "fail" stands for an error raised inside the plug-in.
    if (QByteArray(settingsFile) == "fail")
        return nullptr;
    QFile settings(QString::fromUtf8(settingsFile));
    if (settings.open(QIODevice::ReadOnly)) {
        QByteArray source = "???";
        QString display;
        for (const QByteArray &line : settings.readAll().split('\n')) {
            if (line.startsWith("source="))
                source = line.mid(7).trimmed();
            else if (line.startsWith("name="))
                display = QString::fromUtf8(line.mid(5).trimmed());
        }
        Utf8ToBuffer(display, sourceName, maxLength + 1);
        *exists = QFile::exists(QString::fromUtf8(source)) ? 1 : 0;
        gResult = source;
        return gResult.constData();
    }
    Utf8ToBuffer(QStringLiteral("Склад"), sourceName, maxLength + 1);
    *exists = 1;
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
