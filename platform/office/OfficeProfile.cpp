// The office program and our private office profiles.
#include "platform/office/OfficeProfile.h"

#include "platform/AtomicFile.h"
#include "platform/DesktopLauncher.h"
#include "platform/PathTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QUrl>

namespace {

// How many offices of ours may run at once over one root.
constexpr int kMaxProfiles = 32;

QMutex gProgramMutex;
QString gProgram;

QString DefaultOfficeProgram()
{
    const QByteArray fromEnvironment = qgetenv("ORNAVIK_OFFICE_PROGRAM");
    if (!fromEnvironment.isEmpty())
        return QFile::decodeName(fromEnvironment);
    return QStringLiteral(ORNAVIK_OFFICE_PROGRAM_DIR "/soffice.bin");
}

// The settings every profile of ours holds: first start done (the office redoes it at
// every headless start otherwise), no tips, and the top macro security, so that even
// a load that forgot to say so runs no macro.
struct TSeedItem
{
    const char *Path;
    const char *Name;
    const char *Value;
};

const TSeedItem kSeedItems[] = {
    { "/org.openoffice.Setup/Product", "ooSetupLastVersion", "7.4" },
    { "/org.openoffice.Setup/Office", "ooSetupInstCompleted", "true" },
    { "/org.openoffice.Office.Common/Misc", "FirstRun", "false" },
    { "/org.openoffice.Office.Common/Misc", "ShowTipOfTheDay", "false" },
    { "/org.openoffice.Office.Common/Security/Scripting", "MacroSecurityLevel", "3" },
    { "/org.openoffice.Office.Common/Security/Scripting", "DisableMacrosExecution", "true" },
};

QByteArray SeedItemLine(const TSeedItem &item)
{
    return QByteArray("<item oor:path=\"") + item.Path + "\"><prop oor:name=\"" + item.Name +
        "\" oor:op=\"fuse\"><value>" + item.Value + "</value></prop></item>\n";
}

// Writes the seed into a new profile, and puts back any seed item that an existing
// profile lost or changed; the office keeps the file's other items as they are.
bool SeedProfile(const QString &folder)
{
    const QString userFolder = JoinPath(folder, QStringLiteral("user"));
    if (!QDir().mkpath(userFolder))
        return false;
    const QString file = JoinPath(userFolder, QStringLiteral("registrymodifications.xcu"));
    QByteArray text;
    QFile existing(file);
    if (existing.open(QIODevice::ReadOnly))
        text = existing.readAll();
    const QByteArray end("</oor:items>");
    if (!text.contains(end))
        text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
               "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n" +
            end + "\n";
    QByteArray missing;
    for (const TSeedItem &item : kSeedItems) {
        const QByteArray line = SeedItemLine(item);
        if (!text.contains(line.trimmed()))
            missing += line;
    }
    if (missing.isEmpty())
        return true;
    // A later item overrides an earlier one of the same name.
    text.insert(text.lastIndexOf(end), missing);
    return WriteFileAtomically(file, text, nullptr, 0600);
}

QString LockFileOf(const QString &root, const QString &profileName)
{
    return JoinPath(root, profileName + QStringLiteral(".lock"));
}

std::unique_ptr<QLockFile> TryLockProfile(const QString &root, const QString &profileName)
{
    auto lock = std::make_unique<QLockFile>(LockFileOf(root, profileName));
    // Only a lock whose office is gone is stale, however long a live one holds it.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

QString ProfileUrl(const QString &folder)
{
    return QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded);
}

// The fields of an office lock file: comma-separated, ";" at the end, "\" escapes.
QStringList LockFileFields(const QString &text)
{
    QStringList fields;
    QString field;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            field += text[++i];
        } else if (c == QLatin1Char(',')) {
            fields.append(field);
            field.clear();
        } else if (c == QLatin1Char(';')) {
            break;
        } else {
            field += c;
        }
    }
    fields.append(field);
    return fields;
}

} // namespace

QString OfficeProgram()
{
    QMutexLocker locker(&gProgramMutex);
    return gProgram.isEmpty() ? DefaultOfficeProgram() : gProgram;
}

void SetOfficeProgram(const QString &path)
{
    QMutexLocker locker(&gProgramMutex);
    gProgram = path;
}

QString UserOfficeProgram()
{
    return JoinPath(QFileInfo(OfficeProgram()).absolutePath(), QStringLiteral("soffice"));
}

bool OpenAsNewDocumentInUserOffice(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    // An absolute path never reads as an option.
    return StartDetachedProgram(UserOfficeProgram(), { QStringLiteral("-n"), file.absoluteFilePath() });
}

QString OfficeFilterForFile(const QString &path, TOfficeDocumentKind kind)
{
    static const struct
    {
        const char *Extension;
        TOfficeDocumentKind Kind;
        const char *Filter;
    } kFilters[] = {
        { ".docx", TOfficeDocumentKind::Text, "MS Word 2007 XML" },
        { ".doc", TOfficeDocumentKind::Text, "MS Word 97" },
        { ".odt", TOfficeDocumentKind::Text, "writer8" },
        { ".dotx", TOfficeDocumentKind::Text, "MS Word 2007 XML Template" },
        { ".ott", TOfficeDocumentKind::Text, "writer8_template" },
        { ".rtf", TOfficeDocumentKind::Text, "Rich Text Format" },
        { ".pdf", TOfficeDocumentKind::Text, "writer_pdf_Export" },
        { ".xlsx", TOfficeDocumentKind::Spreadsheet, "Calc MS Excel 2007 XML" },
        { ".xls", TOfficeDocumentKind::Spreadsheet, "MS Excel 97" },
        { ".ods", TOfficeDocumentKind::Spreadsheet, "calc8" },
        { ".xltx", TOfficeDocumentKind::Spreadsheet, "Calc MS Excel 2007 XML Template" },
        { ".ots", TOfficeDocumentKind::Spreadsheet, "calc8_template" },
        { ".pdf", TOfficeDocumentKind::Spreadsheet, "calc_pdf_Export" },
    };
    const QString extension = FileExtension(path).toLower();
    for (const auto &filter : kFilters)
        if (filter.Kind == kind && extension == QLatin1String(filter.Extension))
            return QString::fromLatin1(filter.Filter);
    return QString();
}

TOfficeDocumentKind OfficeKindOfFile(const QString &path)
{
    for (const char *extension : { ".xlsx", ".xls", ".ods", ".xltx", ".ots", ".csv" })
        if (HasExtension(path, QLatin1String(extension)))
            return TOfficeDocumentKind::Spreadsheet;
    return TOfficeDocumentKind::Text;
}

bool OfficeAsksRestart(int exitCode)
{
    // The office's own codes for a normal restart and a restart after a new profile.
    return exitCode == 79 || exitCode == 81;
}

TOfficeProfile::TOfficeProfile(const QString &root)
{
    if (root.isEmpty() || !QDir().mkpath(root))
        return;
    FRoot = QFileInfo(root).canonicalFilePath();
    for (int number = 1; number <= kMaxProfiles; ++number) {
        const QString name = QString::number(number);
        std::unique_ptr<QLockFile> lock = TryLockProfile(FRoot, name);
        if (!lock)
            continue;
        const QString folder = JoinPath(FRoot, name);
        if (!SeedProfile(folder))
            return;
        FLock = std::move(lock);
        FFolder = folder;
        return;
    }
}

TOfficeProfile::~TOfficeProfile() = default;

QStringList TOfficeProfile::CommonArguments(bool headless) const
{
    QStringList arguments;
    arguments << (headless ? QStringLiteral("--headless") : QStringLiteral("--invisible")) << QStringLiteral("--nologo")
              << QStringLiteral("--norestore") << QStringLiteral("--nodefault") << QStringLiteral("--nolockcheck")
              << QStringLiteral("-env:UserInstallation=") + ProfileUrl(FFolder);
    return arguments;
}

bool RemoveStaleDocumentLock(const QString &path, const QString &profileRoot)
{
    const QFileInfo document(path);
    const QString lockPath = JoinPath(document.absolutePath(), QStringLiteral(".~lock.") + document.fileName() + '#');
    QFile lockFile(lockPath);
    if (!lockFile.exists())
        return true;
    if (!lockFile.open(QIODevice::ReadOnly))
        return false;
    const QStringList fields = LockFileFields(QString::fromUtf8(lockFile.readAll()));
    lockFile.close();
    if (fields.size() < 5)
        return false;
    const QUrl owner(fields[4]);
    if (!owner.isLocalFile())
        return false;
    const QFileInfo ownerFolder(owner.toLocalFile());
    const QString root = QFileInfo(profileRoot).canonicalFilePath();
    if (root.isEmpty() || QFileInfo(ownerFolder.absolutePath()).canonicalFilePath() != root)
        return false;
    // Ours: stale when no office of ours holds that profile now.
    std::unique_ptr<QLockFile> held = TryLockProfile(root, ownerFolder.fileName());
    if (!held)
        return false;
    return QFile::remove(lockPath);
}
