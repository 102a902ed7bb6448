/*
 * Installs the program from the set-up's folder. SetupPlaces works out the target folders, the
 * window takes the folder choice and the consent, and TSetupInstaller does the work. Its steps
 * have a fixed order, as the first one sets FProgramFolder and the later ones build on it. The
 * source tree is walked twice by the same rules, once for data files and once for program files,
 * with IsProgramFile dividing the two. Only a missing program folder or a failed copy of the
 * program files makes the installation fail; other steps drop their errors. Other programs are
 * started through gSystem, which can be replaced.
 */
#include "setup/usetupKivo.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1251Codec.h"
#include "platform/DesktopEntry.h"
#include "platform/DesktopLauncher.h"
#include "platform/IniFile.h"
#include "platform/PathTools.h"
#include "platform/RtfText.h"
#include "setup/showlicSetup.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>

#include <filesystem>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TSetupSystem gRealSystem;
// Never null: SetSetupSystem puts gRealSystem back when it is given nullptr, so callers use it
// without a test.
TSetupSystem *gSystem = &gRealSystem;

constexpr unsigned kProgramFileMode = 0755;
constexpr unsigned kDataFileMode = 0644;
constexpr unsigned kDataFolderMode = 0700;
constexpr unsigned kDatabaseMode = 0600;
// The leading 2 is the setgid bit: files made in such a folder take the folder's group instead of
// their creator's, which keeps them shared.
constexpr unsigned kCommonFolderMode = 02775;
constexpr unsigned kCommonDatabaseMode = 0664;

int Attention(QWidget *owner, const QString &text, int flags)
{
    return ShowMessageBox(owner, text, TxtAttention(), flags);
}

QString Quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString WithoutTrailingSlash(QString path)
{
    // Only one slash is dropped, and the size test keeps the root: "/opt/" becomes "/opt", while
    // "/" stays "/".
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString GroupName()
{
    return QStringLiteral("Ornavik - kivo (") + TxtPriceTagsInFiveMinutes() + QLatin1Char(')');
}

// Compares the paths with links and ".." resolved. A path that does not exist has an empty
// canonical form, so it equals nothing, not even itself; an unset FProgramFolder therefore matches
// no folder.
bool SameFile(const QString &a, const QString &b)
{
    const QString left = QFileInfo(a).canonicalFilePath();
    return !left.isEmpty() && left == QFileInfo(b).canonicalFilePath();
}

bool ReadFile(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    // readAll returns what it got even when reading broke off, so the error state is what tells a
    // whole file from a part of one.
    return file.error() == QFileDevice::NoError;
}

bool SetMode(const QString &path, unsigned mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// The all-users folder is shared through the local users group.
void GiveToUsersGroup(const QString &path)
{
    // The owner id -1 leaves the owner as it is and changes the group only. On a system without a
    // "users" group nothing happens.
    if (const group *users = ::getgrnam("users"))
        (void)::chown(QFile::encodeName(path).constData(), static_cast<uid_t>(-1), users->gr_gid);
}

bool WriteEntry(const QString &folder, const QString &name, const QByteArray &text, unsigned mode)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    const QString path = JoinPath(folder, name);
    // The mode is set once more on the finished file because chmod, unlike the creation of a file,
    // is not reduced by the umask.
    return WriteFileAtomically(path, text, nullptr, mode) && SetMode(path, mode);
}

} // namespace

// --- places -------------------------------------------------------------------

TSetupPlaces SetupPlaces()
{
    TSetupPlaces places;
    const QString home = QDir::homePath();
    const QString dataHome = AppDataFolder();
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset variable is an empty string and not absolute either, so both an unset and a
    // relative value lead to ".config" in the home folder.
    if (!QDir::isAbsolutePath(configHome))
        configHome = JoinPath(home, QStringLiteral(".config"));
    // The effective user counts, so a set-up started through sudo installs for the whole system.
    const bool root = ::geteuid() == 0;

    places.ProgramFilesDir = root ? QStringLiteral("/opt") : JoinPath(home, QStringLiteral(".local/opt"));
    places.DataFolder = SettingsFolder();
    if (root) {
        places.FontsFolder = QStringLiteral("/usr/local/share/fonts");
        places.ApplicationsFolder = QStringLiteral("/usr/local/share/applications");
        places.DirectoriesFolder = QStringLiteral("/usr/local/share/desktop-directories");
        places.MenusFolder = QStringLiteral("/etc/xdg/menus/applications-merged");
        places.CommonFolder = JoinPath(JoinPath(CommonAppDataFolder(), kMakerFolderName), kCommonDataFolderName);
    } else if (!dataHome.isEmpty()) {
        // With no data home these places stay empty, and the steps that use them (InstallFont,
        // WriteEntry) stop at an empty folder instead of writing somewhere else.
        places.FontsFolder = JoinPath(dataHome, QStringLiteral("fonts"));
        places.ApplicationsFolder = JoinPath(dataHome, QStringLiteral("applications"));
        places.DirectoriesFolder = JoinPath(dataHome, QStringLiteral("desktop-directories"));
        places.MenusFolder = JoinPath(configHome, QStringLiteral("menus/applications-merged"));
    }
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Without a desktop folder of its own Qt answers the home folder itself.
    if (QFileInfo(desktop).isDir() && !SameFile(desktop, home))
        places.DesktopFolder = desktop;
    places.RegistryFile = JoinPath(JoinPath(configHome, kMakerFolderName), QStringLiteral("Ornavik - kivo.ini"));
    return places;
}

// --- system seam --------------------------------------------------------------

bool TSetupSystem::Run(const QString &program, const QStringList &arguments, const QString &folder, bool wait)
{
    // A detached program lives on after the set-up ends, and only its start can be reported.
    if (!wait)
        return QProcess::startDetached(program, arguments, folder);
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    // The child's output goes to the set-up's own output, so a script sees the messages of both.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(10000))
        return false;
    // The limit is in milliseconds, here three minutes. A program still running then is killed,
    // and the second wait lets it end before the QProcess object is destroyed.
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    // The exit code means something only after a normal exit, so a crash is sorted out first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool TSetupSystem::OpenHelpPage(const QString &path)
{
    return OpenDocumentWithDesktop(path, { QStringLiteral("htm"), QStringLiteral("html") });
}

TSetupSystem *SetSetupSystem(TSetupSystem *system)
{
    TSetupSystem *previous = gSystem;
    gSystem = system ? system : &gRealSystem;
    // The real system is reported as nullptr, so a caller can hand the returned value straight
    // back to restore what was there before.
    return previous == &gRealSystem ? nullptr : previous;
}

// --- boxes --------------------------------------------------------------------

int ShowRunAsAdministrator(QWidget *owner) { return Attention(owner, TxtRunAsAdministrator(), MbOk); }
int ShowFolderCreateError(QWidget *owner, const QString &path)
{
    return Attention(owner, TxtDirectoryCreateError() + QLatin1Char(' ') + Quoted(path), MbOk);
}
int ShowProgramFilesCopyError(QWidget *owner) { return Attention(owner, TxtProgramFilesCopyError(), MbOk); }
int AskOverwriteDatabase(QWidget *owner) { return Attention(owner, TxtOverwriteDatabasePrompt(), MbYesNo); }
int AskOverwriteFile(QWidget *owner, const QString &name)
{
    return Attention(owner, TxtOverwriteFile() + QLatin1Char(' ') + name + QLatin1Char('?'), MbYesNo);
}

// --- files --------------------------------------------------------------------

bool IsProgramFile(const QString &path)
{
    const QFileInfo info(path);
    // Links and folders are never program files, whatever their names say.
    if (info.isSymLink() || !info.isFile())
        return false;
    // A shared library is known by its extension alone, as libraries often lack the execute
    // permission.
    if (HasExtension(path, QStringLiteral("so")))
        return true;
    // One execute bit of the three is enough to go on to the look at the content.
    if (!(info.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther)))
        return false;
    QFile file(path);
    // An ELF file starts with these four bytes, so an executable script is no program file and
    // travels with the data files. The literal is split because "E" is also a hex digit: unsplit,
    // the escape would read "\x7fE" as one number.
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArrayLiteral("\x7f" "ELF");
}

bool InstallFileCopy(const QString &from, const QString &to, unsigned mode)
{
    QByteArray bytes;
    if (!ReadFile(from, &bytes))
        return false;
    QByteArray old;
    const QFileInfo target(to);
    // The sizes are compared first, so the old file is read only when it could be identical. A
    // link at the target goes on to the write below even when the content behind it matches. The
    // mode is set in both cases, so an unchanged file still gets its permissions corrected.
    if (target.isFile() && !target.isSymLink() && target.size() == bytes.size() && ReadFile(to, &old) && old == bytes)
        return SetMode(to, mode);
    return WriteFileAtomically(to, bytes, nullptr, mode) && SetMode(to, mode);
}

// --- the installation ---------------------------------------------------------

TSetupInstaller::TSetupInstaller(const TSetupPlaces &places, const QString &sourceFolder)
    : FPlaces(places), FSource(WithoutTrailingSlash(sourceFolder))
{
}

bool TSetupInstaller::Install(const QString &chosenFolder)
{
    // The registry key of the system becomes the folder of the values file.
    QDir().mkpath(QFileInfo(FPlaces.RegistryFile).absolutePath());
    if (!PrepareProgramFolder(chosenFolder)) {
        // FProgramFolder is still empty when the choice was blank, relative or declined at the
        // question, and then the box names the folder as the user gave it.
        ShowFolderCreateError(Owner, FProgramFolder.isEmpty() ? WithoutTrailingSlash(chosenFolder) : FProgramFolder);
        ShowRunAsAdministrator(Owner);
        return false;
    }
    WriteRegistryValues();
    // Must run before CopyDataFiles: a list converted here already exists when the copy comes to
    // the shipped one, so the user's own list is kept.
    ConvertOldLists();
    CopyDataFiles();
    PrepareCommonFolder();
    if (!CopyProgramFiles()) {
        ShowProgramFilesCopyError(Owner);
        ShowRunAsAdministrator(Owner);
        return false;
    }
    CreateLinks();
    OpenHelp();
    StartProgram();
    return true;
}

bool TSetupInstaller::PrepareProgramFolder(const QString &chosenFolder)
{
    // Cleared first, so that after an early return Install does not name a folder left from an
    // earlier call.
    FProgramFolder.clear();
    const QString chosen = WithoutTrailingSlash(chosenFolder.trimmed());
    // A relative folder would land wherever the set-up happened to be started.
    if (chosen.isEmpty() || !QDir::isAbsolutePath(chosen))
        return false;
    if (!QFileInfo(chosen).isDir()) {
        const QString question =
            TxtFolder() + QLatin1Char(' ') + Quoted(chosen) + QLatin1Char(' ') + TxtNotExistsCreatePrompt();
        if (ShowMessageBox(Owner, question, TxtAttention(), MbYesNo) != IdYes)
            return false;
    }
    // The user picks only the parent: "/opt" becomes "/opt/Qel/Ornavik - kivo(User)".
    FProgramFolder = QDir::cleanPath(JoinPath(chosen, kProgramSubFolder));
    if (QFileInfo(FProgramFolder).isDir())
        return true;
    std::error_code error;
    // The error_code form reports a failure without throwing and supplies the system's own message
    // for the box below. All missing parents are made too.
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(FProgramFolder).toStdString()), error);
    if (error) {
        ShowMessageBox(Owner, QString::fromLocal8Bit(error.message().c_str()), QStringLiteral("error - CreateDirForProgramm"),
                       MbOk);
        return false;
    }
    return QFileInfo(FProgramFolder).isDir();
}

void TSetupInstaller::WriteRegistryValues()
{
    // Failures are not told: nothing reads these values.
    TIniFile values(FPlaces.RegistryFile);
    values.WriteString(kRegistrySection, QStringLiteral("ProgramPath"), FProgramFolder + QLatin1Char('/'));
    // The slash is taken off and put on again, so a data folder ends in one slash whether or not
    // it came with one.
    values.WriteString(kRegistrySection, QStringLiteral("DataPath"), WithoutTrailingSlash(FPlaces.DataFolder) + QLatin1Char('/'));
}

void TSetupInstaller::ConvertOldLists()
{
    for (const char *name : { "formati", "formuli" }) {
        const QString base = JoinPath(FPlaces.DataFolder, QString::fromLatin1(name));
        const QString rtf = base + QStringLiteral(".rtf");
        const QString txt = base + QStringLiteral(".txt");
        // Converts only when there is an old list and no new one, so a text list the user already
        // has is never overwritten, and a second installation does nothing here.
        if (!QFileInfo(rtf).isFile() || QFileInfo::exists(txt))
            continue;
        QByteArray bytes;
        if (!ReadFile(rtf, &bytes))
            continue;
        QStringList lines = RtfToPlainText(bytes).split(QLatin1Char('\n'));
        // A text that ends in a line break splits into one empty piece too many: "a\nb\n" gives
        // "a", "b" and "". Without this the new list would end in an extra blank line.
        if (!lines.isEmpty() && lines.constLast().isEmpty())
            lines.removeLast();
        QByteArray text;
        for (const QString &line : std::as_const(lines))
            text += EncodeCp1251(line) + "\r\n";
        WriteFileAtomically(txt, text, nullptr, kDataFileMode);
    }
}

QStringList TSetupInstaller::WalkEntries(const QString &folder) const
{
    QStringList names;
    // The list is complete before the caller copies anything, so entries that appear in the folder
    // meanwhile do not join this pass. Hidden entries are asked for by name, as Qt would leave
    // them out.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        // Links are not followed: a link could lead the walk anywhere, or round in circles.
        if (entry.isSymLink())
            continue;
        // The installation's own output inside the source would be copied for ever.
        if (entry.isDir() && (SameFile(entry.absoluteFilePath(), FProgramFolder) ||
                              SameFile(entry.absoluteFilePath(), FPlaces.DataFolder)))
            continue;
        names << entry.fileName();
    }
    return names;
}

void TSetupInstaller::Status(const QString &targetFolder, const QString &name)
{
    // An unattended run sets no ShowStatus, and calling an empty std::function throws.
    if (ShowStatus)
        ShowStatus(TxtCopying() + QLatin1Char(':') + JoinPath(targetFolder, name));
}

void TSetupInstaller::CopyDataFiles()
{
    if (!FSource.isEmpty() && !FPlaces.DataFolder.isEmpty())
        CopyDataFolder(FSource, FPlaces.DataFolder);
}

void TSetupInstaller::CopyDataFolder(const QString &source, const QString &target)
{
    for (const QString &name : WalkEntries(source)) {
        const QString path = JoinPath(source, name);
        const QFileInfo info(path);
        // Folders are walked depth first and made in the target even when nothing in them turns
        // out to be a data file. The mode is given only to a folder made here; one that was there
        // keeps its own.
        if (info.isDir()) {
            const QString folder = JoinPath(target, name);
            // The data folder is the user's alone, as the program makes its folders.
            if (!QFileInfo(folder).isDir() && QDir().mkpath(folder))
                SetMode(folder, kDataFolderMode);
            CopyDataFolder(path, folder);
        } else if (info.isFile() && !IsProgramFile(path)) {
            // Program files are passed over here and picked up by CopyProgramFiles.
            CopyDataFile(path, target, name);
        }
    }
}

void TSetupInstaller::CopyDataFile(const QString &source, const QString &targetFolder, const QString &name)
{
    // Names are compared in upper case, so "ov.mdb" and "Ov.Mdb" are both taken for the database.
    const QString upper = name.toUpper();
    if (upper == QLatin1String("DB.CNN"))
        return;
    // A font goes to the fonts folder from whatever sub-folder it lies in, and no copy of it is
    // made in the data folder.
    if (HasExtension(name, QStringLiteral("ttf"))) {
        Status(FPlaces.FontsFolder, name);
        InstallFont(source, name);
        return;
    }
    Status(targetFolder, name);
    const QString target = JoinPath(targetFolder, name);
    // exists() follows links and is false for a broken one, so the link test is needed to count
    // that name as taken.
    const bool exists = QFileInfo::exists(target) || QFileInfo(target).isSymLink();
    const bool database = upper == QLatin1String("OV.MDB");
    const unsigned mode = database ? kDatabaseMode : kDataFileMode;
    bool copy = true;
    if (database) {
        // A new database is copied without a question. An existing one is replaced only when the
        // overwrite box is ticked and the user then says yes; with the box clear, "!exists" and
        // "Overwrite" are both false and no question appears.
        copy = !exists || (Overwrite && AskOverwriteDatabase(Owner) == IdYes);
    } else if (HasExtension(name, QStringLiteral("doc")) || HasExtension(name, QStringLiteral("docx")) ||
               HasExtension(name, QStringLiteral("xls")) || HasExtension(name, QStringLiteral("xlsx"))) {
        copy = !exists || (Overwrite && AskOverwriteFile(Owner, name) == IdYes);
    } else if (upper == QLatin1String("FORMATI.TXT") || upper == QLatin1String("FORMULI.TXT")) {
        // An existing list is kept even with the overwrite box ticked. Files that match none of
        // these cases keep copy at true and are refreshed at each installation.
        copy = !exists;
    }
    // A failed copy of one data file is not told; the next start reports what is missing.
    if (copy && InstallFileCopy(source, target, mode) && database && exists) {
        // SQLite would replay a log of the old database onto the new one.
        QFile::remove(target + QStringLiteral("-wal"));
        QFile::remove(target + QStringLiteral("-shm"));
    }
    // A file copied from a read-only medium becomes the user's to change.
    if (QFileInfo(target).isFile() && !QFileInfo(target).isSymLink())
        SetMode(target, mode);
}

bool TSetupInstaller::InstallFont(const QString &source, const QString &name)
{
    if (FPlaces.FontsFolder.isEmpty() || !QDir().mkpath(FPlaces.FontsFolder))
        return false;
    const QString target = JoinPath(FPlaces.FontsFolder, name);
    bool ok = true;
    // A font of this name that is already installed is left alone, whatever its content.
    if (!QFileInfo::exists(target))
        ok = InstallFileCopy(source, target, kDataFileMode);
    // Registered again every time, as a font already there may not be known yet.
    gSystem->Run(QStringLiteral("fc-cache"), { QStringLiteral("-f"), FPlaces.FontsFolder }, QString(), true);
    // Tells only about the file: the result of fc-cache is not looked at.
    return ok;
}

void TSetupInstaller::PrepareCommonFolder()
{
    // SetupPlaces fills this folder for root only, so a user's own installation leaves here.
    if (FPlaces.CommonFolder.isEmpty())
        return;
    const QString db = JoinPath(FPlaces.CommonFolder, kDatabaseFolderName);
    if (!QDir().mkpath(db))
        return;
    for (const QString &folder : { FPlaces.CommonFolder, db }) {
        GiveToUsersGroup(folder);
        // The mode comes after the group, since a change of group can clear the setgid bit.
        SetMode(folder, kCommonFolderMode);
    }
    const QString shipped = JoinPath(JoinPath(FSource, kDatabaseFolderName), kDefaultDatabaseName);
    const QString target = JoinPath(db, kDefaultDatabaseName);
    // A database already in the common folder is never replaced and no question is asked, as it
    // may hold the data of every user of the machine.
    if (QFileInfo(shipped).isFile() && !QFileInfo::exists(target) && InstallFileCopy(shipped, target, kCommonDatabaseMode)) {
        GiveToUsersGroup(target);
        SetMode(target, kCommonDatabaseMode);
    }
}

bool TSetupInstaller::CopyProgramFiles()
{
    // The counts start afresh, so a repeated call judges only its own copies.
    FProgramCopied = 0;
    FProgramFailed = 0;
    if (!FSource.isEmpty() && !FProgramFolder.isEmpty())
        CopyProgramFolder(FSource, FProgramFolder);
    // A source with no program files at all leaves both counts at 0 and fails too. With 5 copied
    // and 1 failed the answer is also false, although the 5 files stay in place.
    return FProgramCopied > 0 && FProgramFailed == 0;
}

void TSetupInstaller::CopyProgramFolder(const QString &source, const QString &target)
{
    for (const QString &name : WalkEntries(source)) {
        const QString path = JoinPath(source, name);
        if (QFileInfo(path).isDir()) {
            // Sub-folders are not made here: a program file goes only where its folder exists.
            const QString folder = JoinPath(target, name);
            if (QFileInfo(folder).isDir())
                CopyProgramFolder(path, folder);
            continue;
        }
        if (!IsProgramFile(path))
            continue;
        Status(target, name);
        // A failure does not stop the walk; the remaining files are still tried. An identical file
        // already in place counts as copied, so installing the same files again succeeds.
        if (InstallFileCopy(path, JoinPath(target, name), kProgramFileMode))
            ++FProgramCopied;
        else
            ++FProgramFailed;
    }
}

void TSetupInstaller::CreateLinks()
{
    const QString program = JoinPath(FProgramFolder, QStringLiteral("OrnavikKivo"));
    const QString description = GroupName();

    TDesktopEntry main;
    main.Name = QStringLiteral("Ornavik - kivo");
    main.Comment = description;
    main.Exec = QStringList{ program };
    main.Path = FProgramFolder;
    main.Categories = QStringLiteral("Office;");
    // The results of these writes are dropped: an installation without its menu entries still
    // counts as done.
    WriteEntry(FPlaces.ApplicationsFolder, kMenuEntryName, DesktopEntryText(main), 0644);

    TDesktopEntry help;
    // A comment equal to the name is only noise to menus.
    help.Name = TxtHelp();
    // The command is a list of arguments, so the path of the help page stays one argument even
    // with blanks in it.
    help.Exec = QStringList{ QStringLiteral("xdg-open"), JoinPath(FPlaces.DataFolder, QStringLiteral("ornavik-tresk/index.htm")) };
    help.Path = FPlaces.DataFolder;
    help.Categories = QStringLiteral("Office;");
    WriteEntry(FPlaces.ApplicationsFolder, kHelpEntryName, DesktopEntryText(help), 0644);

    TDesktopEntry group;
    group.Type = QStringLiteral("Directory");
    group.Name = description;
    WriteEntry(FPlaces.DirectoriesFolder, kMenuDirectoryName, DesktopEntryText(group), 0644);
    // The merged menu refers to the entries by file name, so it has to use the same constants
    // under which they were written above.
    WriteEntry(FPlaces.MenusFolder, kMergedMenuName,
               MergedMenuText(description, kMenuDirectoryName, { kMenuEntryName, kHelpEntryName }), 0644);

    if (!FPlaces.DesktopFolder.isEmpty()) {
        // The desktop entry starts the same program as the menu entry but shows the longer group
        // name, which also becomes its file name.
        TDesktopEntry desktop = main;
        desktop.Name = description;
        // Desktops start only entries that are executable.
        WriteEntry(FPlaces.DesktopFolder, description + QStringLiteral(".desktop"), DesktopEntryText(desktop), 0755);
    }
}

void TSetupInstaller::OpenHelp()
{
    if (!Unattended)
        gSystem->OpenHelpPage(JoinPath(FPlaces.DataFolder, QStringLiteral("ornavik-tresk/index.htm")));
}

bool TSetupInstaller::StartProgram()
{
    // Unattended is passed as wait: a script gets control back only after the program has ended,
    // while in a normal run the program starts on its own and the set-up can close.
    return gSystem->Run(JoinPath(FProgramFolder, QStringLiteral("OrnavikKivo")), { QStringLiteral("updatedb") },
                        FProgramFolder, Unattended);
}

// --- the main window ----------------------------------------------------------

TMainForm::TMainForm(const TSetupPlaces &places, const QString &sourceFolder, QWidget *parent)
    : QDialog(parent), FPlaces(places), FSource(sourceFolder)
{
    setWindowTitle(TxtProgramSetup() + QLatin1Char(' ') + TxtSetupEditionCaption());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    LabelVRK = new QLabel(TxtChooseProgramWorkDirectory(), this);
    Label2 = new QLabel(QStringLiteral(" Kivo "), this);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label2->setStyleSheet(QStringLiteral("color: green;"));

    edir = new QLineEdit(this);
    edir->setText(FPlaces.ProgramFilesDir);

    FFolders = new QFileSystemModel(this);
    // Only folders are listed, as the tree serves to pick the parent of the program folder.
    FFolders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    FFolders->setRootPath(QStringLiteral("/"));
    DirectoryListBox1 = new QTreeView(this);
    DirectoryListBox1->setModel(FFolders);
    // Column 0 holds the name; the others (size, type, date) would only take room.
    for (int column = 1; column < FFolders->columnCount(); ++column)
        DirectoryListBox1->hideColumn(column);
    DirectoryListBox1->header()->hide();
    DirectoryListBox1->setMinimumHeight(220);
    // Start at the nearest folder that exists on the way to the proposed one.
    QString start = FPlaces.ProgramFilesDir;
    // Climbs one level at a time: if "/home/u/.local/opt" and "/home/u/.local" are missing, the
    // tree opens at "/home/u". The parent of "/" is "/" again, so the comparison with the own path
    // is what ends the loop there.
    while (!start.isEmpty() && !QFileInfo(start).isDir())
        start = QFileInfo(start).path() == start ? QString() : QFileInfo(start).path();
    if (!start.isEmpty()) {
        const QModelIndex index = FFolders->index(start);
        // Done before the signal is connected below. In the other order this selection would
        // replace the proposed folder in edir with its nearest existing parent.
        DirectoryListBox1->setCurrentIndex(index);
        DirectoryListBox1->scrollTo(index);
    }
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                // The tree writes into edir but does not follow what is typed there. The text of
                // edir is what gets installed to, so a folder that does not exist yet can be
                // entered by hand.
                if (current.isValid())
                    edir->setText(FFolders->filePath(current));
            });

    CB_r_RDCNNMDB = new QCheckBox(TxtOverwriteDatabaseAndTemplates(), this);
    BitBtnSet = new QPushButton(TxtSet(), this);
    BitBtnSet->setDefault(true);
    connect(BitBtnSet, &QPushButton::clicked, this, &TMainForm::BitBtnSetClick);
    StatusBar1 = new QLabel(this);
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    StatusBar1->setMinimumWidth(420);

    auto *top = new QHBoxLayout;
    top->addWidget(LabelVRK);
    top->addStretch();
    top->addWidget(Label2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(edir);
    layout->addWidget(DirectoryListBox1);
    layout->addWidget(CB_r_RDCNNMDB);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnSet);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
    resize(480, 420);
}

void TMainForm::BitBtnSetClick()
{
    // Refusing the terms returns to the open window with nothing installed, and the button can be
    // pressed again.
    if (!AcceptTerms(this, FSource))
        return;
    TSetupInstaller installer(FPlaces, FSource);
    installer.Owner = this;
    // Read at the moment of the click; the installer works with this copy for the whole run.
    installer.Overwrite = CB_r_RDCNNMDB->isChecked();
    // Install keeps the interface thread busy and does not return to the event loop between files.
    // setText alone would only schedule a redraw, so repaint draws the new text at once.
    installer.ShowStatus = [this](const QString &text) {
        StatusBar1->setText(text);
        StatusBar1->repaint();
    };
    // The folder is passed as typed; PrepareProgramFolder trims and checks it.
    FInstalled = installer.Install(edir->text());
    // Success or failure, the set-up ends here.
    accept();
}
