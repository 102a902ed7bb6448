// Saved import settings of the import plug-ins.
#include "plugins/import/LibTuneFileImport.h"

#include "foundation/LibPathsFiles.h"
#include "foundation/LibSysAllStrings.h"
#include "foundation/LibTextiStrok.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1251Codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {

// Gathers import settings as lines of key, TAB and value in one buffer, and writes them to disk in
// one go on closing. A writer opens the buffer with CreateTuneFile or TuneFileOpenWrite, adds
// lines and closes it; lines added while nothing is open are dropped. Readers take the file from
// disk again at each call, so they do not see lines still in the buffer. TuneKeyExists and
// ReadTuneValue look for a key anywhere in a line, while the workbook lookup compares it exactly.
const QString Arrow = QStringLiteral("=>");

// The file being written and its lines so far.
struct TOpenTuneFile
{
    QString Path;
    QByteArray Data;
    bool Open = false;
};

// Shared by both ways of opening a file, so one write has to be closed before the other kind
// begins, or its lines are lost.
TOpenTuneFile gWriting;

// An integer as the settings write it; none for anything else.
std::optional<int> WholeNumber(const QString &text)
{
    // An empty text fails too, so a mapping line cut off before its index gives none and not 0.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The workbook open in the office, which has no mapping file.
bool IsOpenWorkbook(const QString &workbook)
{
    return workbook == u'@';
}

// An empty path stands for "no file", both for "@" and when the folder was not found; the callers
// test for it.
QString MappingFile(const QString &workbook)
{
    return IsOpenWorkbook(workbook) ? QString() : TuneFileName(TTuneFolder::Workbook, workbook);
}

QString BackupFile(const QString &workbook)
{
    QString path = MappingFile(workbook);
    // TuneFileName ends each path it gives in ".txt", so the last four characters are the
    // extension: "Book.txt" becomes "Book.tmp".
    if (!path.isEmpty())
        path.replace(path.size() - 4, 4, QStringLiteral(".tmp"));
    return path;
}

// The whole file; none when it is missing or cannot be read.
std::optional<QByteArray> FileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // readAll gives what it got even when reading breaks off, so without this test a partial file
    // would pass for the whole one.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

QString ValueOf(const QString &line)
{
    // Only the first TAB divides the line; later ones belong to the value.
    const qsizetype tab = line.indexOf(u'\t');
    return tab < 0 ? QString() : line.mid(tab + 1);
}

} // namespace

QString TuneFileName(TTuneFolder folder, const QString &sourceFile)
{
    const QString place = folder == TTuneFolder::Text ? TextLoadFolder()
        : folder == TTuneFolder::Database             ? DbfLoadFolder()
                                                      : XlsLoadFolder();
    if (place.isEmpty())
        return {};
    // Only the last extension is cut: "prices.old.csv" gives "prices.old.txt".
    return QDir(place).filePath(QFileInfo(sourceFile).completeBaseName() + QStringLiteral(".txt"));
}

QString MappingKeyPrefix()
{
    return TxtTable() + Arrow + TxtField() + Arrow;
}

QString StartRowKey()
{
    // The key lacks the field part of the mapping prefix, so ApplyMappingLines does not take this
    // line for a column.
    return TxtTable() + QStringLiteral("=>&start");
}

QString SaveFlagKey()
{
    return TxtTable() + QStringLiteral("=>&save");
}

QString SettingsKey(const QString &caption)
{
    return SubKey(TxtAdditionalSettings(), caption);
}

QString SubKey(const QString &key, const QString &item)
{
    return key + Arrow + item;
}

void CreateTuneFile(TTuneFolder folder, const QString &sourceFile)
{
    gWriting.Path = TuneFileName(folder, sourceFile);
    gWriting.Data.clear();
    gWriting.Open = true;
}

void WriteMappingLines(const QList<TMappingRow> &rows, bool saved, std::optional<int> startRow)
{
    const QString prefix = MappingKeyPrefix();
    for (const TMappingRow &row : rows) {
        // Choices are stored from 1 so that 0 can mean none: a ticked row with Choice 2 gives "1",
        // TAB, "3", and an unticked one with Choice -1 gives "0", TAB, "0". ApplyMappingLines
        // takes the 1 off again.
        const QString value =
            QString(row.Ticked ? u'1' : u'0') + u'\t' + QString::number(row.Choice < 0 ? 0 : row.Choice + 1);
        WriteTuneLine(prefix + row.Caption, value);
    }
    if (startRow)
        WriteTuneLine(StartRowKey(), QString::number(*startRow));
    WriteTuneLine(SaveFlagKey(), saved ? QStringLiteral("1") : QStringLiteral("0"));
}

void WriteTuneLine(const QString &key, const QString &value)
{
    if (!gWriting.Open)
        return;
    gWriting.Data += EncodeCp1251(key);
    gWriting.Data += '\t';
    gWriting.Data += EncodeCp1251(value);
    gWriting.Data += "\r\n";
}

bool CloseTuneFile(QString *file, QString *error)
{
    // Closing with nothing open counts as success and leaves file and error untouched.
    if (!gWriting.Open)
        return true;
    // Closed before the write is tried, so a failed write also ends the session: its lines are
    // gone, and a second close does not try again.
    gWriting.Open = false;
    const QString path = gWriting.Path;
    const QByteArray data = std::exchange(gWriting.Data, {});
    if (file)
        *file = path;
    QString why;
    // The data folder could not be found: there is nowhere to write.
    const bool written = !path.isEmpty() && WriteFileAtomically(path, data, &why);
    if (error)
        *error = written ? QString() : why;
    return written;
}

std::optional<QStringList> ReadTuneLines(const QString &settingsFile)
{
    QFile file(settingsFile);
    // An empty path comes from a folder that was not found and is treated like a missing file.
    if (settingsFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return SplitTextLines(DecodeCp1251(bytes));
}

bool TuneKeyExists(TTuneFolder folder, const QString &sourceFile, const QString &key)
{
    const std::optional<QStringList> lines = ReadTuneLines(TuneFileName(folder, sourceFile));
    if (!lines)
        return false;
    // A longer key answers for a shorter one it contains: asking for S=>box also finds the line of
    // S=>box=>item.
    for (const QString &line : *lines)
        if (line.contains(key))
            return true;
    return false;
}

QString ReadTuneValue(TTuneFolder folder, const QString &sourceFile, const QString &key)
{
    const std::optional<QStringList> lines = ReadTuneLines(TuneFileName(folder, sourceFile));
    if (!lines)
        return {};
    // Goes from the end so that the last matching line wins; one that holds the key but no TAB is
    // passed over and the search goes on upwards.
    for (qsizetype i = lines->size() - 1; i >= 0; --i) {
        const QString &line = lines->at(i);
        if (line.contains(key) && line.contains(u'\t'))
            return ValueOf(line);
    }
    return {};
}

bool ApplyMappingLines(TTuneFolder folder, const QString &sourceFile, QList<TMappingRow> &rows, bool &saved,
                       int *startRow)
{
    const std::optional<QStringList> lines = ReadTuneLines(TuneFileName(folder, sourceFile));
    if (!lines)
        return false;
    const QString prefix = MappingKeyPrefix();
    const QString startKey = StartRowKey();
    const QString saveKey = SaveFlagKey();
    for (const QString &line : *lines) {
        // The mapping prefix has to begin the line, while the start and save keys may stand
        // anywhere in it. Testing the prefix first keeps a column whose caption contains one of
        // those keys from being read as that setting.
        if (QStringView(line).left(prefix.size()) == prefix) {
            // With the prefix off, "Цена", TAB, "1", TAB, "3" gives the caption "Цена", a tick and
            // index 3, so Choice 2. The index takes in everything after the second TAB, so further
            // text there makes it fail as a number.
            const QString rest = line.mid(prefix.size());
            const QString caption = rest.section(u'\t', 0, 0);
            const QString tick = rest.section(u'\t', 1, 1);
            const std::optional<int> index = WholeNumber(rest.section(u'\t', 2));
            if (!index)
                return false;
            for (TMappingRow &row : rows) {
                if (row.Caption != caption)
                    continue;
                row.Ticked = tick == u'1';
                // The index is not compared with the number of source items, which is not known
                // here.
                row.Choice = *index - 1;
            }
        } else if (startRow && line.contains(startKey)) {
            const std::optional<int> row = WholeNumber(ValueOf(line));
            if (!row)
                return false;
            *startRow = *row;
        } else if (line.contains(saveKey)) {
            saved = ValueOf(line) == u'1';
        }
    }
    return true;
}

QString MappingKey(const QString &field)
{
    return TxtFieldMatch() + Arrow + field;
}

bool TuneFileOpenWrite(const QString &workbook)
{
    const QString path = MappingFile(workbook);
    // Nothing is written for "@": the lines that follow go nowhere.
    gWriting.Path = path;
    gWriting.Data.clear();
    gWriting.Open = !path.isEmpty();
    return gWriting.Open;
}

void TuneFileWriteLine(const QString &key, const QString &value)
{
    WriteTuneLine(key, value);
}

bool TuneFileClose()
{
    // Unlike CloseTuneFile, answers false when nothing is open, as after a refused open for "@".
    return gWriting.Open && CloseTuneFile();
}

QString TuneFileRead(const QString &workbook, const QString &key)
{
    const std::optional<QStringList> lines = ReadTuneLines(MappingFile(workbook));
    if (!lines)
        return {};
    for (qsizetype i = lines->size() - 1; i >= 0; --i) {
        const QString &line = lines->at(i);
        const qsizetype tab = line.indexOf(u'\t');
        // The whole text before the TAB must match, so "Цена" is not answered by the line of "Цена
        // 2".
        if (tab >= 0 && QStringView(line).left(tab) == key)
            return line.mid(tab + 1);
    }
    return {};
}

bool TuneFileBackup(const QString &workbook)
{
    const QString mapping = MappingFile(workbook);
    if (mapping.isEmpty())
        return false;
    std::optional<QByteArray> bytes;
    // Tells a missing mapping from an unreadable one: the first is backed up as an empty file, the
    // second gives false and leaves the earlier backup as it was.
    if (QFileInfo::exists(mapping)) {
        bytes = FileBytes(mapping);
        if (!bytes)
            return false;
    }
    return WriteFileAtomically(BackupFile(workbook), bytes.value_or(QByteArray()));
}

bool TuneFileRestore(const QString &workbook)
{
    const QString backup = BackupFile(workbook);
    if (backup.isEmpty())
        return false;
    const std::optional<QByteArray> bytes = FileBytes(backup);
    // Without a readable backup the write is not reached. An empty backup is written like any
    // other and leaves a mapping file in which no key is found.
    return bytes && WriteFileAtomically(MappingFile(workbook), *bytes);
}

bool TuneFileDropBackup(const QString &workbook)
{
    const QString backup = BackupFile(workbook);
    // Also false when there is no backup to remove.
    return !backup.isEmpty() && QFile::remove(backup);
}
