/*
 * Finds the program's folders and files anew from the environment at each call, makes missing
 * folders on the way, and copies settings files between folders. Paths in the data folder go
 * through InDataFolder to SettingsFolder, which creates that folder, so asking for a file name can
 * already write to disk. Failure travels as an empty string, which the locators hand on instead of
 * joining to it. The state kept between calls is the all-users base and the template folder
 * choice. The rest shortens paths for display, matches masks and moves list items.
 */
#include "foundation/LibPathsFiles.h"

#include "foundation/LibErrorLog.h"
#include "foundation/LibPasswords.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvOldTune.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1251Codec.h"
#include "platform/DesktopLauncher.h"
#include "platform/IniFile.h"
#include "platform/PathTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace {

QString gCommonAppDataFolder;
QString gChosenTemplateFolder;
bool gUseChosenTemplateFolder = false;

// An absolute path that is not the root itself: the only kind a data folder may be
// built on.
bool UsableBase(const QString &path)
{
    // cleanPath resolves the dots first, so a spelling such as "/tmp/.." is refused as the root
    // too. An unset variable arrives here as an empty string, which is not absolute.
    return QDir::isAbsolutePath(path) && QDir::cleanPath(path) != QLatin1String("/");
}

// Only $HOME names the home folder, as the XDG rules have it: without a usable one
// the program refuses to start rather than guess.
QString HomeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    return UsableBase(home) && QFileInfo(home).isDir() ? QDir::cleanPath(home) : QString();
}

// The user's own folders are his alone; the all-users tree is shared with the local
// users group, as the set-up makes it.
constexpr mode_t kOwnFolderMode = 0700;
// The leading 2 is the set-group-ID bit: entries made inside take the folder's group, so members
// of that group can go on sharing them.
constexpr mode_t kAllUsersFolderMode = 02775;

// Makes the missing folders of path with exactly that mode, whatever the umask; the
// folders that exist stay as they are.
bool MakeFolders(const QString &path, mode_t mode)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    // Parents come first, since mkdir makes one level only. With only "/a" present, "/a/b/c" makes
    // "/a/b" and then "/a/b/c", both with the same mode. The comparison ends the recursion at the
    // root, which is its own parent.
    const QString parent = info.absolutePath();
    if (parent != info.absoluteFilePath() && !MakeFolders(parent, mode))
        return false;
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    // EEXIST with a folder there means another process made it in the meantime, which counts as
    // success; a plain file of that name does not. The chmod after it is needed because mkdir
    // masks the mode with the umask.
    if (::mkdir(name.constData(), mode) != 0)
        return errno == EEXIST && QFileInfo(path).isDir();
    ::chmod(name.constData(), mode);
    return true;
}

bool InAllUsersFolder(const QString &path)
{
    const QString maker = QDir::cleanPath(JoinPath(CommonAppDataFolder(), kMakerFolderName));
    const QString folder = QDir::cleanPath(path);
    // The added slash keeps out a neighbour whose name merely begins alike: "/var/lib/Belmarsk2"
    // is not inside "/var/lib/Belmarsk".
    return folder == maker || folder.startsWith(maker + u'/');
}

// Returns its argument on success so that locators can chain it; an empty path stays empty and
// nothing is made. Missing parents get the same mode as the last folder, chosen by where the path
// lies.
QString MakeFolder(const QString &path)
{
    if (path.isEmpty() || !MakeFolders(path, InAllUsersFolder(path) ? kAllUsersFolderMode : kOwnFolderMode))
        return {};
    return path;
}

// Only works the path out, without creating it, so CheckDataFolder can still name the folder after
// creating it has failed.
QString DataFolderPath()
{
    const QString appData = AppDataFolder();
    if (appData.isEmpty())
        return {};
    return JoinPath(JoinPath(appData, kMakerFolderName), kDataFolderName);
}

// Creates the data folder when missing, but not the entry called name.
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
        MakeFolder(path);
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
    // Asked before Qt, because Qt takes "/" as the home when HOME is unset.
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
    // applicationDirPath needs the application object; before it exists the Linux link
    // /proc/self/exe names the running program.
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

QString CmdProgIniFile()
{
    return InDataFolder(kCmdProgIniName);
}

QString ReadFirmName()
{
    return TIniFile(CmdProgIniFile()).ReadString(QStringLiteral("ForPrint"), QStringLiteral("FirmName"));
}

bool WriteFirmName(const QString &name)
{
    return TIniFile(CmdProgIniFile()).WriteString(QStringLiteral("ForPrint"), QStringLiteral("FirmName"), name);
}

QString DefaultTableTextFile()
{
    return InDataFolder(kDefaultTableTextName);
}

QString ErrorLogFile()
{
    return InDataFolder(kErrorLogName);
}

bool OpenErrorLog()
{
    return OpenDocumentWithDesktop(ErrorLogFile(), { QStringLiteral(".txt") });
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
    return !path.isEmpty() && WriteFileAtomically(path, EncodeCp1251(DefaultFieldListText()));
}

QString FieldListFile(bool *ok)
{
    const QString path = InDataFolder(kFieldListName);
    // An existing file is taken as it is, whatever it holds. The path is returned even when
    // creation fails, so callers that care must look at ok.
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
    // All three conditions are tested at every call and the setting is left alone, so a chosen
    // file that is missing now is used again once it is back. "/x/shop.MDB" passes, "/x/shop.db"
    // gives the default.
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

QString NewTemplateFolder()
{
    return DataSubFolder(kNewTemplateFolderName);
}

QString WorkFolder()
{
    return DataSubFolder(kWorkFolderName);
}

QString OfficeProfilesFolder()
{
    return DataSubFolder(kOfficeFolderName);
}

bool IsAllowedTemplateName(const QString &name)
{
    if (name == u"." || name == u"..")
        return false;
    return std::none_of(name.begin(), name.end(),
                        [](QChar each) { return each == u'/' || each.category() == QChar::Other_Control; });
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
    // This getter changes state: the flag stays false even if the folder reappears, for instance
    // on a remounted drive, until SetTemplateFolderChoice is called again.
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

namespace {

bool HasWildcards(const QString &name)
{
    // "[" does not count as a wildcard, although MatchesMask would read it as a character set; a
    // name like "list[1].txt" is therefore looked up literally.
    return name.contains(u'*') || name.contains(u'?');
}

bool MatchesMask(const QString &name, const QString &mask)
{
    // The converted pattern is anchored at both ends, so the whole name must match: "*.txt" takes
    // "A.TXT" but not "a.txt.bak".
    const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(mask),
                                     QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

QString WithoutTrailingSlash(const QString &folder)
{
    QString path = folder;
    // The length test keeps the root itself: "/a//" becomes "/a", while "/" stays.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

bool ReadWholeFile(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    // readAll returns what it got before a failure, so the error state is what tells a whole file
    // from a cut one.
    return file.error() == QFileDevice::NoError;
}

bool SameFolder(const QString &a, const QString &b)
{
    const QString first = QFileInfo(a).canonicalFilePath();
    // Canonical paths resolve symbolic links, so a link to the data folder is recognised as that
    // folder. A missing path gives an empty string; without the first test two missing folders
    // would count as the same.
    return !first.isEmpty() && first == QFileInfo(b).canonicalFilePath();
}

// "ornavik.ini" of a settings set: the source's settings without the secrets, and the
// data folder's own secrets when the set goes into the data folder.
bool CopySettingsIni(const QString &from, const QString &to, bool intoDataFolder)
{
    QByteArray bytes;
    if (!ReadWholeFile(from, &bytes))
        return false;
    TIniDocument document = TIniDocument::FromBytes(bytes);
    const QString section = QString::fromLatin1(kOldTunesSection);
    const QStringList secrets = SecretSettingKeys();
    for (const QString &key : secrets)
        document.RemoveKey(section, key);
    if (intoDataFolder && QFileInfo::exists(to)) {
        QByteArray current;
        // Unread secrets would be lost with the file: better no copy at all.
        if (!ReadWholeFile(to, &current))
            return false;
        const TIniDocument kept = TIniDocument::FromBytes(current);
        for (const QString &key : secrets) {
            // A key absent from the current file stays absent. With password A in the source and B
            // in the data folder the result holds B; with none in the data folder it holds none,
            // never A.
            if (const std::optional<QString> value = kept.Value(section, key))
                document.SetValue(section, key, *value);
        }
    }
    return WriteFileAtomically(to, document.ToBytes());
}

// A settings-set file larger than any settings file can be is not taken, as one that
// cannot be read is not.
bool TooLargeForASettingsSet(const QString &path)
{
    const qint64 size = QFileInfo(path).size();
    if (size <= TIniFile::MaxFileSize)
        return false;
    WriteErrorLog(QStringLiteral("CopySettingsSet: \"%1\" not copied, larger than %2 bytes (%3)")
                      .arg(path)
                      .arg(TIniFile::MaxFileSize)
                      .arg(size));
    return true;
}

} // namespace

bool CopyFileOver(const QString &from, const QString &to)
{
    QByteArray bytes;
    return ReadWholeFile(from, &bytes) && WriteFileAtomically(to, bytes);
}

QStringList SecretSettingKeys()
{
    // CopySettingsIni uses this list both to remove and to put back keys, so a new secret setting
    // must be added here to stay out of copied sets.
    return PasswordKeys() << DatabasePasswordSettingKey();
}

bool CopySettingsSet(const QString &fromFolder, const QString &toFolder)
{
    const QString from = WithoutTrailingSlash(fromFolder);
    const QString to = WithoutTrailingSlash(toFolder);
    if (from.isEmpty() || to.isEmpty())
        return false;
    const bool intoDataFolder = SameFolder(to, SettingsFolder());
    bool ok = true;
    for (const char *name :
         { "tune.txt", "tune_new.txt", kSettingsIniName, kFieldListName, kFormulasName, kFormatsName }) {
        const QString source = JoinPath(from, QString::fromUtf8(name));
        if (!QFileInfo(source).isFile())
            continue;
        const QString target = JoinPath(to, QString::fromUtf8(name));
        if (TooLargeForASettingsSet(source)) {
            ok = false;
            continue;
        }
        const bool copied = qstrcmp(name, kSettingsIniName) == 0 ? CopySettingsIni(source, target, intoDataFolder)
                                                                 : CopyFileOver(source, target);
        ok = copied && ok;
    }
    // CopyTxtFiles stands left of && so that it runs even after an earlier failure. It also makes
    // the target subfolder when there is nothing to copy into it.
    for (const char *folder : { kXlsLoadFolderName, kDbfLoadFolderName, kTextLoadFolderName })
        ok = CopyTxtFiles(JoinPath(from, folder), JoinPath(to, folder)) && ok;
    return ok;
}

QString UniqueCopyName(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so isSymLink is asked as well;
    // otherwise an occupied name would pass as free.
    if (!info.exists() && !info.isSymLink())
        return path;
    const QString folder = info.path();
    for (int n = 1;; ++n) {
        // With "a.txt" and "Копия (1) a.txt" both present, n = 2 gives "Копия (2) a.txt".
        const QString candidate = JoinPath(folder, TxtCopyNoun() + QStringLiteral(" (%1) ").arg(n) + info.fileName());
        const QFileInfo taken(candidate);
        if (!taken.exists() && !taken.isSymLink())
            return candidate;
    }
}

bool FileFound(const QString &pathOrMask)
{
    if (pathOrMask.isEmpty())
        return false;
    const QFileInfo info(pathOrMask);
    if (!HasWildcards(info.fileName()))
        return info.isFile();
    const QStringList names = ListFilesSorted(info.path());
    return std::any_of(names.begin(), names.end(),
                       [&](const QString &name) { return MatchesMask(name, info.fileName()); });
}

bool FolderFound(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString ShortenPathForDisplay(const QString &path, int maximum)
{
    const qsizetype limit = std::max(maximum, 21);
    // lastIndexOf gives -1 without a slash, and slash + 1 then takes the whole text as the file
    // name. For "/b.txt" the folder is "/" itself.
    const qsizetype slash = path.lastIndexOf(u'/');
    QString folder = slash < 0 ? QString() : (slash == 0 ? QStringLiteral("/") : path.left(slash));
    const QString fileName = path.mid(slash + 1);
    QString extension = FileExtension(fileName);
    QString name = fileName.left(fileName.size() - extension.size());
    // No separator after the root, nor before a name without folder.
    const QString separator = folder.isEmpty() || folder == QLatin1String("/") ? QString() : QStringLiteral("/");
    auto length = [&] { return folder.size() + separator.size() + name.size() + extension.size(); };

    int passes = 0;
    // Each pass drops four characters and adds three dots, so the text shrinks by one and the dots
    // of the pass before are eaten: "/home/anna" (10) becomes "/home/..." (9), then "/home..."
    // (8). The first character survives, and at four characters, "/...", the next part is cut
    // instead.
    for (; length() > limit && folder.size() > 4 && passes < 1000; ++passes)
        folder = folder.left(1) + folder.mid(1, folder.size() - 5) + QStringLiteral("...");
    for (; length() > limit && name.size() > 8 && passes < 1000; ++passes)
        name = name.left(name.size() - 4) + QStringLiteral("...");
    for (; length() > limit && extension.size() > 4 && passes < 1000; ++passes)
        extension = extension.left(extension.size() - 4) + QStringLiteral("...");

    const QString shown = folder + separator + name;
    return extension.isEmpty() ? shown : shown + u'[' + extension + u']';
}

QStringList FilesToView(const QString &folder, const QString &mask, const QString &extension)
{
    QStringList names;
    for (const QString &name : ListFilesSorted(folder)) {
        // mask comes without an extension: "price*" with ".txt" is matched as "price*.txt".
        if (MatchesMask(name, mask + extension) && HasExtension(name, extension))
            names.append(name);
    }
    return names;
}

bool CopyTxtFiles(const QString &fromFolder, const QString &toFolder, bool *found)
{
    const QStringList names = ListFilesSorted(fromFolder, { QStringLiteral(".txt") });
    // Set before the folder is made, so found is valid even when the result is false.
    if (found)
        *found = !names.isEmpty();
    if (MakeFolder(toFolder).isEmpty())
        return false;
    bool ok = true;
    for (const QString &name : names) {
        const QString source = JoinPath(fromFolder, name);
        // ok stands last so that the remaining files are still tried after a failure; a file that
        // is too large is skipped and makes the result false.
        ok = !TooLargeForASettingsSet(source) && CopyFileOver(source, JoinPath(toFolder, name)) && ok;
    }
    return ok;
}

void ListFilesToView(const QString &folder, const QString &mask, const QString &extension, QListWidget *view)
{
    if (!view || !FolderFound(folder))
        return;
    for (const QString &name : FilesToView(folder, mask, extension))
        view->addItem(name);
}

namespace {

void MoveSelectedItem(QListWidget *box, int step)
{
    if (!box)
        return;
    const QList<QListWidgetItem *> selected = box->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = box->row(selected.first());
    const int target = row + step;
    if (target < 0 || target >= box->count())
        return;
    // takeItem hands the item over to the caller and insertItem gives it back to the list. target
    // needs no correction for the removed row: in A, B, C, moving A down leaves B, C, and
    // inserting at 1 gives B, A, C.
    QListWidgetItem *item = box->takeItem(row);
    box->insertItem(target, item);
    // Taking the item out lost its selection, so it is set again and repeated clicks move the same
    // item.
    box->setCurrentItem(item);
    item->setSelected(true);
}

} // namespace

void ListBoxMoveDown(QListWidget *box)
{
    MoveSelectedItem(box, 1);
}

void ListBoxMoveUp(QListWidget *box)
{
    MoveSelectedItem(box, -1);
}
