// The set-up's main window and the installation it runs: the program files into a
// program folder, every other file into the data folder, the barcode font, the menu
// and desktop entries and the values that name both folders.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

// Where an installation puts things, worked out once from the user and the XDG
// variables; tests point every place into a folder of their own.
struct TSetupPlaces
{
    // Where the folder choice starts.
    QString ProgramFilesDir;
    QString DataFolder;
    QString FontsFolder;
    // The menu group: its entries, its directory entry and the merged menu.
    QString ApplicationsFolder;
    QString DirectoriesFolder;
    QString MenusFolder;
    // Empty when the user has no desktop folder (none is made).
    QString DesktopFolder;
    // The values naming the program and data folders.
    QString RegistryFile;
    // The all-users data folder, prepared only by an installation run as root.
    QString CommonFolder;
};

// The places of this user (or of the system, when run as root).
TSetupPlaces SetupPlaces();

// The program folder under the chosen one.
inline constexpr const char *kProgramSubFolder = "Qel/Ornavik - kivo(User)";
inline constexpr const char *kRegistrySection = "Ornavik - kivo";
inline constexpr const char *kMenuEntryName = "belmarsk-ornavik-kivo.desktop";
inline constexpr const char *kHelpEntryName = "belmarsk-ornavik-kivo-help.desktop";
inline constexpr const char *kMenuDirectoryName = "belmarsk-ornavik-kivo.directory";
inline constexpr const char *kMergedMenuName = "belmarsk-ornavik-kivo.menu";

// What the installation asks of the rest of the system, replaceable so that tests can
// record it instead.
class TSetupSystem
{
public:
    virtual ~TSetupSystem() = default;
    // Runs a program with an argument list (never through a shell) in folder (empty:
    // this process's); with wait, true when it ended with exit status 0, else true when
    // it started.
    virtual bool Run(const QString &program, const QStringList &arguments, const QString &folder, bool wait);
    // Opens a help page through the desktop.
    virtual bool OpenHelpPage(const QString &path);
};

// Replaces the system seam (nullptr restores the real one); returns the one before.
TSetupSystem *SetSetupSystem(TSetupSystem *system);

// The set-up's own boxes, captioned "Внимание!".
int ShowRunAsAdministrator(QWidget *owner);
int ShowFolderCreateError(QWidget *owner, const QString &path);
int ShowProgramFilesCopyError(QWidget *owner);
int AskOverwriteDatabase(QWidget *owner);
int AskOverwriteFile(QWidget *owner, const QString &name);

// The installation steps, headless.
class TSetupInstaller
{
public:
    TSetupInstaller(const TSetupPlaces &places, const QString &sourceFolder);

    // Owner of the boxes.
    QWidget *Owner = nullptr;
    // The overwrite box: an existing database and templates are offered for replacing.
    bool Overwrite = false;
    // The unattended run waits for the program's first start and opens no help.
    bool Unattended = false;
    // Told the file being copied.
    std::function<void(const QString &)> ShowStatus;

    const TSetupPlaces &Places() const { return FPlaces; }
    // Set by PrepareProgramFolder.
    QString ProgramFolder() const { return FProgramFolder; }

    // Every step after the terms were accepted; true when the program files are in
    // place (links made and the program started).
    bool Install(const QString &chosenFolder);

    bool PrepareProgramFolder(const QString &chosenFolder);
    void WriteRegistryValues();
    void ConvertOldLists();
    void CopyDataFiles();
    void PrepareCommonFolder();
    // True when at least one program file was copied and none failed.
    bool CopyProgramFiles();
    void CreateLinks();
    void OpenHelp();
    bool StartProgram();

private:
    void CopyDataFolder(const QString &source, const QString &target);
    void CopyDataFile(const QString &source, const QString &targetFolder, const QString &name);
    void CopyProgramFolder(const QString &source, const QString &target);
    bool InstallFont(const QString &source, const QString &name);
    // Entries of a source folder to walk, in name order, links and our own output left out.
    QStringList WalkEntries(const QString &folder) const;
    void Status(const QString &targetFolder, const QString &name);

    TSetupPlaces FPlaces;
    QString FSource;
    QString FProgramFolder;
    int FProgramCopied = 0;
    int FProgramFailed = 0;
};

// True for a file the program folder takes: a shared library (".so" in any letter
// case) or an executable program file.
bool IsProgramFile(const QString &path);

// Copies a file by a temporary file in the target's folder renamed over the target,
// then gives it mode; an identical target is left as it is (and counts as copied).
bool InstallFileCopy(const QString &from, const QString &to, unsigned mode);

class TMainForm : public QDialog
{
    Q_OBJECT

public:
    TMainForm(const TSetupPlaces &places, const QString &sourceFolder, QWidget *parent = nullptr);

    QLabel *LabelVRK = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *edir = nullptr;
    QTreeView *DirectoryListBox1 = nullptr;
    QCheckBox *CB_r_RDCNNMDB = nullptr;
    QPushButton *BitBtnSet = nullptr;
    QLabel *StatusBar1 = nullptr;

    // Whether the last installation put the program files in place.
    bool Installed() const { return FInstalled; }

    void BitBtnSetClick();

private:
    TSetupPlaces FPlaces;
    QString FSource;
    QFileSystemModel *FFolders = nullptr;
    bool FInstalled = false;
};
