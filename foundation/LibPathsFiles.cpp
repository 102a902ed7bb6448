#include "foundation/LibPathsFiles.h"

#include "foundation/LibTextiStrok.h"
#include "foundation/OvOldTune.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1251Codec.h"
#include "platform/PathTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>


namespace {

QString gCommonAppDataFolder;
QString gChosenTemplateFolder;
bool gUseChosenTemplateFolder = false;

// An absolute path that is not the root itself: the only kind a data folder may be
// built on.
bool UsableBase(const QString &path)
{
    return QDir::isAbsolutePath(path) && QDir::cleanPath(path) != QLatin1String("/");
}

bool HomeFromEnvironment(QString *home)
{
    const QString value = qEnvironmentVariable("HOME");
    if (!UsableBase(value) || !QFileInfo(value).isDir())
        return false;
    *home = QDir::cleanPath(value);
    return true;
}

// Only $HOME names the home folder, as the XDG rules have it: without a usable one
// the program refuses to start rather than guess.
QString HomeFolder()
{
    QString home;
    return HomeFromEnvironment(&home) ? home : QString();
}

QString MakeFolder(const QString &path)
{
    if (path.isEmpty() || !QDir().mkpath(path))
        return {};
    return path;
}

QString DataFolderPath()
{
    const QString appData = AppDataFolder();
    if (appData.isEmpty())
        return {};
    return JoinPath(JoinPath(appData, kMakerFolderName), kDataFolderName);
}

QString InDataFolder(const char *name)
{
    const QString folder = SettingsFolder();
    return folder.isEmpty() ? QString() : JoinPath(folder, QString::fromUtf8(name));
}

QString DataSubFolder(const char *name)
{
    return MakeFolder(InDataFolder(name));
}

// The import folders are used even when they could not be made; their users report
// a failed file write themselves.
QString LoadFolder(const char *name)
{
    const QString path = InDataFolder(name);
    if (!path.isEmpty())
        QDir().mkpath(path);
    return path;
}

} // namespace

QString AppDataFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // The XDG rules ignore a relative value.
    if (UsableBase(xdg))
        return QDir::cleanPath(xdg);
    const QString home = HomeFolder();
    return home.isEmpty() ? QString() : JoinPath(home, ".local/share");
}

QString CommonAppDataFolder()
{
    return gCommonAppDataFolder.isEmpty() ? QStringLiteral("/var/lib") : gCommonAppDataFolder;
}

void SetCommonAppDataFolder(const QString &folder)
{
    gCommonAppDataFolder = folder;
}

QString PersonalFolder()
{
    const QString home = HomeFolder();
    if (home.isEmpty())
        return {};
    // Qt reads the XDG user-dirs file of the home in $HOME.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return UsableBase(documents) ? QDir::cleanPath(documents) : JoinPath(home, "Documents");
}

QString SettingsFolder()
{
    return MakeFolder(DataFolderPath());
}

QString CommonSettingsFolder()
{
    return MakeFolder(JoinPath(JoinPath(CommonAppDataFolder(), kMakerFolderName), kCommonDataFolderName));
}

QString ProgramFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

bool CheckDataFolder(QString *message)
{
    if (!SettingsFolder().isEmpty())
        return true;
    if (message) {
        const QString path = DataFolderPath();
        *message = TxtDataFolderCreateFailed() + u' ' +
            (path.isEmpty() ? QStringLiteral("~/.local/share/%1/%2").arg(kMakerFolderName, kDataFolderName) : path);
    }
    return false;
}

QString SettingsIniFile()
{
    return InDataFolder(kSettingsIniName);
}

QString ErrorLogFile()
{
    return InDataFolder(kErrorLogName);
}

QString DefaultFieldListText()
{
    const QString lines[] = {
        QStringLiteral("+,24"),
        TxtFieldGoods() + QStringLiteral(",280"),
        TxtFieldArticle() + QStringLiteral(",150"),
        TxtFieldPrice() + QStringLiteral(",100"),
        TxtFieldCountry() + QStringLiteral(",180"),
    };
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

bool CreateFieldListFile(const QString &path)
{
    return !path.isEmpty() && WriteFileAtomically(path, EncodeCp1251(DefaultFieldListText()), nullptr, 0644);
}

QString FieldListFile(bool *ok)
{
    const QString path = InDataFolder(kFieldListName);
    bool present = !path.isEmpty() && QFileInfo::exists(path);
    if (!path.isEmpty() && !present)
        present = CreateFieldListFile(path);
    if (ok)
        *ok = present;
    return path;
}

QString FormulasFile()
{
    return InDataFolder(kFormulasName);
}

QString FormatsFile()
{
    return InDataFolder(kFormatsName);
}

QString DatabaseFolder(bool allUsers)
{
    const QString base = allUsers ? CommonSettingsFolder() : SettingsFolder();
    return base.isEmpty() ? QString() : MakeFolder(JoinPath(base, kDatabaseFolderName));
}

QString DefaultDatabaseFile(bool allUsers)
{
    const QString folder = DatabaseFolder(allUsers);
    return folder.isEmpty() ? QString() : JoinPath(folder, kDefaultDatabaseName);
}

QString DatabasePathSettingKey()
{
    return TxtDatabasePath() + QStringLiteral(" MBD");
}

QString DatabaseFile()
{
    const QString chosen = ReadSettingStr(DatabasePathSettingKey());
    if (!chosen.isEmpty() && QFileInfo(chosen).isFile() && FileExtension(chosen).toUpper() == QLatin1String(".MDB"))
        return chosen;
    return DefaultDatabaseFile(false);
}

QString DatabasePasswordSettingKey()
{
    return QStringLiteral("Пароль базы данных");
}

QString DatabasePassword()
{
    return ReadSettingStr(DatabasePasswordSettingKey());
}

QString DatabasePasswordParam()
{
    return QStringLiteral("Jet OLEDB:Database Password=") + DatabasePassword();
}

QString TemplateFolder()
{
    return DataSubFolder(kTemplateFolderName);
}

QString TemplateFolderFor(const QString &folder, bool useIt)
{
    return useIt ? folder : TemplateFolder();
}

void SetTemplateFolderChoice(const QString &folder, bool useIt)
{
    gChosenTemplateFolder = folder;
    gUseChosenTemplateFolder = useIt;
}

QString ActiveTemplateFolder()
{
    if (gChosenTemplateFolder.isEmpty() || !QFileInfo(gChosenTemplateFolder).isDir())
        gUseChosenTemplateFolder = false;
    return gUseChosenTemplateFolder ? gChosenTemplateFolder : TemplateFolder();
}

QString TextLoadFolder()
{
    return LoadFolder(kTextLoadFolderName);
}

QString DbfLoadFolder()
{
    return LoadFolder(kDbfLoadFolderName);
}

QString XlsLoadFolder()
{
    return LoadFolder(kXlsLoadFolderName);
}

QString TagDocumentsFolder()
{
    const QString documents = PersonalFolder();
    return documents.isEmpty() ? QString()
                               : MakeFolder(JoinPath(documents, TxtPriceTagsLower() + QStringLiteral(" Ornavik")));
}

QString TagDocumentFile(const QString &extension)
{
    const QString folder = TagDocumentsFolder();
    return folder.isEmpty() ? QString() : JoinPath(folder, TxtGoodsPriceTagsDocName() + extension);
}

QString ExchangeFolder()
{
    const QString documents = PersonalFolder();
    if (documents.isEmpty())
        return {};
    const QString parent = MakeFolder(JoinPath(documents, TxtSettingsFolderName()));
    if (parent.isEmpty())
        return {};
    for (int i = 1; i <= 5; ++i) {
        if (MakeFolder(JoinPath(parent, TxtFolder() + QStringLiteral(" %1").arg(i))).isEmpty())
            return {};
    }
    return parent;
}
