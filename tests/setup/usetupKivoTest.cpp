// The installation steps on temporary trees: every place lies inside the test's folder.
#include "setup/usetupKivo.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibTextiStrok.h"
#include "platform/Cp1251Codec.h"
#include "setup/showlicSetup.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileSystemModel>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One recorded call of Run. TRecordingSystem fills it by position in braces, so the fields must
// keep the order of Run's arguments.
struct TRun
{
    QString Program;
    QStringList Arguments;
    QString Folder;
    bool Wait = false;
};

// Takes the place of the setup system for its lifetime, so an installation under test launches no
// program and opens no page. Both calls report success and keep their arguments, in call order,
// for the test to read.
class TRecordingSystem : public TSetupSystem
{
public:
    // The system that was active is kept and put back by the destructor, so two of these objects
    // must end in the reverse order of their creation.
    TRecordingSystem() { FPrevious = SetSetupSystem(this); }
    ~TRecordingSystem() override { SetSetupSystem(FPrevious); }

    QList<TRun> Runs;
    QStringList Opened;

    bool Run(const QString &program, const QStringList &arguments, const QString &folder, bool wait) override
    {
        Runs.append({ program, arguments, folder, wait });
        return true;
    }
    bool OpenHelpPage(const QString &path) override
    {
        Opened << path;
        return true;
    }

private:
    TSetupSystem *FPrevious = nullptr;
};

// Creates the missing folders, then replaces the file's content. A failed ASSERT here ends only
// this helper, not the calling test. The mode is set after the file is closed, so 0444 doesn't
// hinder the writing itself, and chmod, unlike a creation mode, isn't reduced by the umask.
void WriteFile(const QString &path, const QByteArray &bytes, unsigned mode = 0644)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
    file.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// A file that can't be opened gives "<missing>" instead of empty bytes, so a comparison tells it
// from an empty file.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The mask 07777 keeps the set-group-ID bit beside the permissions, which the check for 02775
// needs. A missing file gives 0.
unsigned ModeOf(const QString &path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// A file replaced by another one has a different inode even when the bytes are equal, which a
// comparison of contents can't show. A missing file gives 0.
ino_t InodeOf(const QString &path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// The literal is split after \x7f because a hex escape takes every hex digit that follows, and the
// E of ELF is one.
const QByteArray kElf = QByteArray("\x7f" "ELF", 4) + QByteArray("program");

// A small distribution and a set of target places under one temporary folder. FRoot is declared
// first and so is destroyed last, after the recording system and the message boxes. Both of these
// are in place before SetUp runs.
class SetupInstall : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FRoot.isValid());
        FSource = Path("dist");
        // The modes differ from the expected 0755 on purpose: a program without write permission
        // and a library without execute permission. script.sh below is executable but has no ELF
        // start, so a choice by the execute bit alone would show.
        WriteFile(Path("dist/OrnavikKivo"), kElf + "1", 0555);
        WriteFile(Path("dist/OrnavikLibKivo.so"), "library 1", 0444);
        WriteFile(Path("dist/script.sh"), "#!/bin/sh\n", 0755);
        WriteFile(Path("dist/readme_kivo.txt"), "terms 1");
        WriteFile(Path("dist/.hidden"), "hidden");
        WriteFile(Path("dist/db/ov.mdb"), "database 1", 0444);
        WriteFile(Path("dist/CNN/tag.doc"), "doc 1");
        WriteFile(Path("dist/CNN/tag.docx"), "docx 1");
        WriteFile(Path("dist/formati.txt"), "formats 1");
        WriteFile(Path("dist/formuli.txt"), "formulas 1");
        WriteFile(Path("dist/DB.CNN"), "connection");
        WriteFile(Path("dist/OrnavikEAN13.ttf"), "font");
        WriteFile(Path("dist/sub/module.so"), "sub module");
        // A symbolic link to a file that is itself copied; the first test expects no link.txt
        // among the data.
        QFile::link(Path("dist/readme_kivo.txt"), Path("dist/link.txt"));

        // CommonFolder isn't set here; the test of the all-users folder sets it for itself.
        FPlaces.ProgramFilesDir = Path("opt");
        FPlaces.DataFolder = Path("data");
        FPlaces.FontsFolder = Path("fonts");
        FPlaces.ApplicationsFolder = Path("applications");
        FPlaces.DirectoriesFolder = Path("desktop-directories");
        FPlaces.MenusFolder = Path("menus/applications-merged");
        FPlaces.DesktopFolder = Path("Desktop");
        FPlaces.RegistryFile = Path("config/Belmarsk/Ornavik - kivo.ini");
        // Only these three places exist beforehand. Without the program folder's parent the
        // installer would ask whether to create it. The folders for fonts, menu entries and
        // settings are left for the installer to make.
        QDir().mkpath(FPlaces.ProgramFilesDir);
        QDir().mkpath(FPlaces.DataFolder);
        QDir().mkpath(FPlaces.DesktopFolder);
    }

    QString Path(const QString &relative) const { return FRoot.filePath(relative); }
    QString Data(const QString &relative) const { return FRoot.filePath(QStringLiteral("data/") + relative); }
    // The installer adds "Qel/Ornavik - kivo(User)" to the folder chosen; this is the result for
    // ProgramFilesDir.
    QString ProgramFolder() const { return Path(QStringLiteral("opt/Qel/Ornavik - kivo(User)")); }

    // Each call makes a new installer, so a second installation knows of the first only through
    // the files on disk.
    bool Install(bool overwrite = false)
    {
        TSetupInstaller installer(FPlaces, FSource);
        installer.Overwrite = overwrite;
        return installer.Install(FPlaces.ProgramFilesDir);
    }

    QTemporaryDir FRoot;
    QString FSource;
    TSetupPlaces FPlaces;
    TRecordingSystem FSystem;
    TScriptedMessageBoxes FBoxes;
};

TEST_F(SetupInstall, FirstInstallPutsEveryFileInItsPlace)
{
    ASSERT_TRUE(Install());
    EXPECT_TRUE(FBoxes.Shown.isEmpty());

    // Program files: programs and shared libraries only, made runnable.
    EXPECT_EQ(ReadFile(ProgramFolder() + "/OrnavikKivo"), kElf + "1");
    EXPECT_EQ(ModeOf(ProgramFolder() + "/OrnavikKivo"), 0755u);
    EXPECT_EQ(ModeOf(ProgramFolder() + "/OrnavikLibKivo.so"), 0755u);
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + "/script.sh"));
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + "/readme_kivo.txt"));
    // A program file of a sub-folder goes only where that folder already exists.
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + "/sub"));

    // Data files, a read-only source made writable; the database for its owner only.
    EXPECT_EQ(ReadFile(Data("readme_kivo.txt")), "terms 1");
    EXPECT_EQ(ModeOf(Data("readme_kivo.txt")), 0644u);
    EXPECT_EQ(ReadFile(Data(".hidden")), "hidden");
    EXPECT_EQ(ReadFile(Data("script.sh")), "#!/bin/sh\n");
    EXPECT_EQ(ReadFile(Data("db/ov.mdb")), "database 1");
    EXPECT_EQ(ModeOf(Data("db/ov.mdb")), 0600u);
    EXPECT_EQ(ReadFile(Data("CNN/tag.doc")), "doc 1");
    // The folder sub appears among the data although its only file, a library, is not copied
    // there.
    EXPECT_TRUE(QFileInfo(Data("sub")).isDir());
    EXPECT_EQ(ModeOf(Data("CNN")), 0700u);
    EXPECT_FALSE(QFileInfo::exists(Data("sub/module.so")));
    EXPECT_FALSE(QFileInfo::exists(Data("DB.CNN")));
    EXPECT_FALSE(QFileInfo::exists(Data("link.txt")));
    EXPECT_FALSE(QFileInfo::exists(Data("OrnavikEAN13.ttf")));

    // The font goes to the fonts folder and the font cache is rebuilt for it.
    EXPECT_EQ(ReadFile(Path("fonts/OrnavikEAN13.ttf")), "font");
    // Two runs are the least possible: the font cache and the start of the program. The ASSERT
    // also guards the access by index below.
    ASSERT_GE(FSystem.Runs.size(), 2);
    EXPECT_EQ(FSystem.Runs.at(0).Program, QStringLiteral("fc-cache"));
    EXPECT_EQ(FSystem.Runs.at(0).Arguments, (QStringList{ "-f", FPlaces.FontsFolder }));

    // The values naming both folders, each ending in "/".
    const QByteArray values = ReadFile(FPlaces.RegistryFile);
    // The settings file is compared as raw bytes, so the expected texts are encoded in
    // Windows-1251 first.
    EXPECT_TRUE(values.contains(EncodeCp1251(QStringLiteral("[Ornavik - kivo]"))));
    EXPECT_TRUE(values.contains(EncodeCp1251(QStringLiteral("ProgramPath=") + ProgramFolder() + "/")));
    EXPECT_TRUE(values.contains(EncodeCp1251(QStringLiteral("DataPath=") + FPlaces.DataFolder + "/")));

    // Menu group, help entry, desktop copy.
    EXPECT_TRUE(ReadFile(Path("applications/belmarsk-ornavik-kivo.desktop")).contains("Categories=Office;"));
    EXPECT_TRUE(QFileInfo::exists(Path("applications/belmarsk-ornavik-kivo-help.desktop")));
    EXPECT_TRUE(QFileInfo::exists(Path("desktop-directories/belmarsk-ornavik-kivo.directory")));
    EXPECT_TRUE(ReadFile(Path("menus/applications-merged/belmarsk-ornavik-kivo.menu"))
                    .contains("<Filename>belmarsk-ornavik-kivo-help.desktop</Filename>"));
    const QString desktopCopy = Path("Desktop/Ornavik - kivo (ценники за пять минут).desktop");
    EXPECT_EQ(ModeOf(desktopCopy), 0755u);

    // The help opens and the program starts once with "updatedb" in its own folder.
    EXPECT_EQ(FSystem.Opened, QStringList{ Data("ornavik-tresk/index.htm") });
    // The program's start must be the last run, after all the files, settings and links are in
    // place.
    const TRun start = FSystem.Runs.constLast();
    EXPECT_EQ(start.Program, ProgramFolder() + "/OrnavikKivo");
    EXPECT_EQ(start.Arguments, QStringList{ "updatedb" });
    EXPECT_EQ(start.Folder, ProgramFolder());
    EXPECT_FALSE(start.Wait);
}

TEST_F(SetupInstall, SecondInstallKeepsTheUsersFilesAndAsksNothingUnticked)
{
    ASSERT_TRUE(Install());
    // These five stand for what a user may have edited: the database, both templates and the two
    // lists. All differ from the distribution, so an overwrite would show.
    for (const char *name : { "db/ov.mdb", "CNN/tag.doc", "CNN/tag.docx", "formati.txt", "formuli.txt" })
        WriteFile(Data(name), "users own");
    // The terms belong to the program, not to the user, so this old text must be replaced without
    // a question.
    WriteFile(Data("readme_kivo.txt"), "old terms");
    // Taken between the two installations, to be compared with the inode after the second.
    const ino_t program = InodeOf(ProgramFolder() + "/OrnavikKivo");

    ASSERT_TRUE(Install());
    EXPECT_TRUE(FBoxes.Shown.isEmpty());
    for (const char *name : { "db/ov.mdb", "CNN/tag.doc", "CNN/tag.docx", "formati.txt", "formuli.txt" })
        EXPECT_EQ(ReadFile(Data(name)), "users own") << name;
    EXPECT_EQ(ReadFile(Data("readme_kivo.txt")), "terms 1");
    // An identical program file is not written again.
    EXPECT_EQ(InodeOf(ProgramFolder() + "/OrnavikKivo"), program);
}

TEST_F(SetupInstall, TickedBoxAsksForTheDatabaseAndEachTemplate)
{
    ASSERT_TRUE(Install());
    for (const char *name : { "db/ov.mdb", "CNN/tag.doc", "CNN/tag.docx", "formati.txt" })
        WriteFile(Data(name), "users own");
    // Side files of the old database. Left beside a new one, they would describe pages it doesn't
    // have, so they must go when the database is replaced.
    WriteFile(Data("db/ov.mdb-wal"), "stale log");
    WriteFile(Data("db/ov.mdb-shm"), "stale index");
    // In walk order: the templates of CNN first, then the database of db.
    FBoxes.Answers = { IdNo, IdYes, IdYes };

    ASSERT_TRUE(Install(true));
    ASSERT_EQ(FBoxes.Shown.size(), 3);
    EXPECT_EQ(FBoxes.Shown.at(0).Text, TxtOverwriteFile() + " tag.doc?");
    EXPECT_EQ(FBoxes.Shown.at(1).Text, TxtOverwriteFile() + " tag.docx?");
    EXPECT_EQ(FBoxes.Shown.at(2).Text, TxtOverwriteDatabasePrompt());
    for (const TMessageBoxRequest &box : std::as_const(FBoxes.Shown)) {
        EXPECT_EQ(box.Caption, TxtAttention());
        EXPECT_EQ(box.Flags, MbYesNo);
    }
    // The answers in turn: No leaves tag.doc as "users own", the first Yes turns tag.docx into
    // "docx 1", and the second Yes brings back "database 1".
    EXPECT_EQ(ReadFile(Data("CNN/tag.doc")), "users own");
    EXPECT_EQ(ReadFile(Data("CNN/tag.docx")), "docx 1");
    EXPECT_EQ(ReadFile(Data("db/ov.mdb")), "database 1");
    EXPECT_FALSE(QFileInfo::exists(Data("db/ov.mdb-wal")));
    EXPECT_FALSE(QFileInfo::exists(Data("db/ov.mdb-shm")));
    // Never offered, never overwritten.
    EXPECT_EQ(ReadFile(Data("formati.txt")), "users own");
}

TEST_F(SetupInstall, OldRichTextListsBecomeTextBeforeTheCopy)
{
    // The escapes \'d6\'e5\'ed\'e0 are the Windows-1251 bytes of "Цена", and each \par becomes a
    // CR LF, so this text has two lines. The font table must leave no trace in the result.
    WriteFile(Data("formuli.rtf"), "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Tahoma;}}"
                                   "\\pard\\f0 <\\'d6\\'e5\\'ed\\'e0>:=1\\par <B>:=2\\par }");
    WriteFile(Data("formati.rtf"), "{\\rtf1 new\\par}");
    // A text list already there wins over its rich-text forerunner: "new" must not appear.
    WriteFile(Data("formati.txt"), "kept");

    ASSERT_TRUE(Install());
    // The order of steps shows here. Had the copy come first, formuli.txt would hold "formulas 1"
    // from the distribution, and the user's formulas would not have been taken over.
    EXPECT_EQ(ReadFile(Data("formuli.txt")), EncodeCp1251(QStringLiteral("<Цена>:=1\r\n<B>:=2\r\n")));
    EXPECT_EQ(ReadFile(Data("formati.txt")), "kept");
}

TEST_F(SetupInstall, MissingChosenFolderIsCreatedOnYesAndEndsTheSetUpOnNo)
{
    const QString chosen = Path("apps");
    {
        FBoxes.Answers = { IdNo };
        TSetupInstaller installer(FPlaces, FSource);
        // The folder is passed with a closing "/", while the question below names it without one.
        EXPECT_FALSE(installer.Install(chosen + "/"));
        // After a No the refusal is reported like a failed creation: the question, the creation
        // error, then the advice to run as administrator.
        ASSERT_EQ(FBoxes.Shown.size(), 3);
        EXPECT_EQ(FBoxes.Shown.at(0).Text, TxtFolder() + " \"" + chosen + "\" " + TxtNotExistsCreatePrompt());
        EXPECT_EQ(FBoxes.Shown.at(0).Flags, MbYesNo);
        EXPECT_TRUE(FBoxes.Shown.at(1).Text.startsWith(TxtDirectoryCreateError() + " \""));
        EXPECT_EQ(FBoxes.Shown.at(2).Text, TxtRunAsAdministrator());
        EXPECT_FALSE(QFileInfo::exists(chosen));
        EXPECT_FALSE(QFileInfo::exists(Data("readme_kivo.txt")));
        // Not even the font cache was rebuilt, so the installer stopped before it reached the
        // files.
        EXPECT_TRUE(FSystem.Runs.isEmpty());
    }
    // The boxes of the first attempt are dropped and a new answer is given; the folder still
    // doesn't exist, so the same question comes again.
    FBoxes.Shown.clear();
    FBoxes.Answers = { IdYes };
    TSetupInstaller installer(FPlaces, FSource);
    EXPECT_TRUE(installer.Install(chosen + "/"));
    EXPECT_EQ(installer.ProgramFolder(), chosen + "/Qel/Ornavik - kivo(User)");
    EXPECT_TRUE(QFileInfo(chosen + "/Qel/Ornavik - kivo(User)/OrnavikKivo").isFile());
}

TEST_F(SetupInstall, ProgramFileThatFailsToCopyStopsBeforeLinksAndStart)
{
    ASSERT_TRUE(Install());
    // The records of the successful first installation are cleared, so whatever is found below
    // comes from the failing one.
    FSystem.Runs.clear();
    FSystem.Opened.clear();
    // Removed so that its absence afterwards proves that the links weren't made again.
    QFile::remove(Path("applications/belmarsk-ornavik-kivo.desktop"));
    // The content must differ from the installed library, since an identical program file is
    // skipped and no copy would fail.
    WriteFile(Path("dist/OrnavikLibKivo.so"), "library 2");
    // A target made read-only cannot be replaced, not even by root.
    ::chmod(QFile::encodeName(ProgramFolder() + "/OrnavikLibKivo.so").constData(), 0444);

    EXPECT_FALSE(Install());
    ASSERT_EQ(FBoxes.Shown.size(), 2);
    EXPECT_EQ(FBoxes.Shown.at(0).Text, TxtProgramFilesCopyError());
    EXPECT_EQ(FBoxes.Shown.at(1).Text, TxtRunAsAdministrator());
    EXPECT_FALSE(QFileInfo::exists(Path("applications/belmarsk-ornavik-kivo.desktop")));
    EXPECT_TRUE(FSystem.Opened.isEmpty());
    // Rebuilding the font cache is allowed but not required here: the loop also passes on an empty
    // list. What it rules out is the start of the program.
    for (const TRun &run : std::as_const(FSystem.Runs))
        EXPECT_EQ(run.Program, QStringLiteral("fc-cache"));
}

TEST_F(SetupInstall, ProgramFileOfASubFolderIsCopiedWhereThatFolderExists)
{
    // This also creates the program folder itself before the installation, so the installer must
    // accept one that exists.
    QDir().mkpath(ProgramFolder() + "/sub");
    ASSERT_TRUE(Install());
    EXPECT_EQ(ReadFile(ProgramFolder() + "/sub/module.so"), "sub module");
}

TEST_F(SetupInstall, OutputInsideTheSourceIsNeverWalked)
{
    // Both targets lie in the source: the data in dist/data and, as dist is also the folder
    // chosen, the programs in dist/Qel. The helpers Data and ProgramFolder name other places, so
    // the paths are written out.
    FPlaces.DataFolder = Path("dist/data");
    QDir().mkpath(FPlaces.DataFolder);
    TSetupInstaller installer(FPlaces, FSource);
    ASSERT_TRUE(installer.Install(FSource));
    EXPECT_TRUE(QFileInfo(Path("dist/data/readme_kivo.txt")).isFile());
    // The data folder copied into itself would give dist/data/data; the program folder taken for
    // data would give a Qel tree inside dist/data.
    EXPECT_FALSE(QFileInfo::exists(Path("dist/data/data")));
    EXPECT_FALSE(QFileInfo::exists(Path("dist/data/Qel/Ornavik - kivo(User)")));
    EXPECT_TRUE(QFileInfo(Path("dist/Qel/Ornavik - kivo(User)/OrnavikKivo")).isFile());
}

TEST_F(SetupInstall, UnattendedRunWaitsForTheProgramAndOpensNoHelp)
{
    TSetupInstaller installer(FPlaces, FSource);
    installer.Unattended = true;
    ASSERT_TRUE(installer.Install(FPlaces.ProgramFilesDir));
    EXPECT_TRUE(FSystem.Opened.isEmpty());
    // An ordinary installation starts the program and goes on; here the last run must be one that
    // waits for its end.
    EXPECT_TRUE(FSystem.Runs.constLast().Wait);
}

TEST_F(SetupInstall, AllUsersFolderIsSharedByTheUsersGroup)
{
    FPlaces.CommonFolder = Path("var/lib/Belmarsk/Ornavik - kivo");
    TSetupInstaller installer(FPlaces, FSource);
    // Called directly, without Install, so the folder and its database must come from this step
    // alone.
    installer.PrepareCommonFolder();
    const QString database = FPlaces.CommonFolder + "/db/ov.mdb";
    // The leading 2 is the set-group-ID bit: files created in the folder later take its group,
    // which keeps them shared among the users.
    EXPECT_EQ(ModeOf(FPlaces.CommonFolder), 02775u);
    EXPECT_EQ(ModeOf(FPlaces.CommonFolder + "/db"), 02775u);
    EXPECT_EQ(ReadFile(database), "database 1");
    EXPECT_EQ(ModeOf(database), 0664u);
    // An ordinary user can give a file only to groups he belongs to, so the group is checked for
    // root alone.
    if (::geteuid() == 0) {
        const group *users = ::getgrnam("users");
        ASSERT_NE(users, nullptr);
        struct stat info
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(database).constData(), &info), 0);
        EXPECT_EQ(info.st_gid, users->gr_gid);
    }
    // A second preparation must leave a database already in shared use as it is.
    WriteFile(database, "shared goods", 0664);
    installer.PrepareCommonFolder();
    EXPECT_EQ(ReadFile(database), "shared goods");
}

// The expected places depend on who runs the test, so one run checks only one branch. The XDG
// variables must be set for it: an unset XDG_DATA_HOME would make the expected fonts folder
// "/fonts".
TEST(SetupPlaces, FollowTheUserOrTheSystem)
{
    const TSetupPlaces places = SetupPlaces();
    if (::geteuid() == 0) {
        EXPECT_EQ(places.ProgramFilesDir, QStringLiteral("/opt"));
        EXPECT_EQ(places.FontsFolder, QStringLiteral("/usr/local/share/fonts"));
        EXPECT_EQ(places.MenusFolder, QStringLiteral("/etc/xdg/menus/applications-merged"));
        EXPECT_EQ(places.CommonFolder, QStringLiteral("/var/lib/Belmarsk/Ornavik - kivo"));
    } else {
        EXPECT_EQ(places.ProgramFilesDir, QDir::homePath() + "/.local/opt");
        EXPECT_EQ(places.FontsFolder, qEnvironmentVariable("XDG_DATA_HOME") + "/fonts");
        EXPECT_TRUE(places.CommonFolder.isEmpty());
    }
    EXPECT_EQ(places.RegistryFile, qEnvironmentVariable("XDG_CONFIG_HOME") + "/Belmarsk/Ornavik - kivo.ini");
    EXPECT_TRUE(places.DataFolder.endsWith(QStringLiteral("/Belmarsk/Ornavik - kivo(USER)")));
}

TEST(SetupTerms, ButtonFollowsTheChoice)
{
    QTemporaryDir folder;
    WriteFile(folder.filePath("readme_kivo.txt"), EncodeCp1251(QStringLiteral("Условия")));
    struct TCase
    {
        const char *name;
        bool accept;
        const char *button;
        bool accepted;
    };
    for (const TCase &c : { TCase{ "accepted", true, "Установить", true }, TCase{ "declined", false, "Закрыть", false } }) {
        bool result = !c.accepted;
        // Registered before AcceptTerms, which returns only when the dialog closes. The references
        // it captures stay valid because the dialog runs within the same turn of the loop.
        OnNextModalDialog([&](QDialog *dialog) {
            auto *terms = qobject_cast<Tshowlic_ *>(dialog);
            ASSERT_NE(terms, nullptr);
            EXPECT_EQ(terms->windowTitle(), QStringLiteral("Условия использования программы"));
            EXPECT_EQ(terms->texls->toPlainText(), QStringLiteral("Условия"));
            // Until a choice is made the button reads "СТОП" and is disabled, so the terms can't
            // be passed by pressing it at once.
            EXPECT_EQ(terms->OKBtn->text(), QStringLiteral("СТОП"));
            EXPECT_FALSE(terms->OKBtn->isEnabled());
            // The click goes to the label, not to the radio button, to prove that the text beside
            // a button selects it too. In the declined case Label3 checks RadioButton2, the button
            // reads "Закрыть", and AcceptTerms gives false.
            QTest::mouseClick(c.accept ? terms->Label2 : terms->Label3, Qt::LeftButton);
            EXPECT_TRUE((c.accept ? terms->RadioButton1 : terms->RadioButton2)->isChecked());
            EXPECT_EQ(terms->OKBtn->text(), QString::fromUtf8(c.button)) << c.name;
            EXPECT_TRUE(terms->OKBtn->isEnabled());
            terms->OKBtn->click();
        });
        result = AcceptTerms(nullptr, folder.path());
        EXPECT_EQ(result, c.accepted) << c.name;
    }
}

TEST(SetupWindow, CaptionsFolderChoiceAndDeclinedTerms)
{
    QTemporaryDir root;
    TSetupPlaces places;
    places.ProgramFilesDir = root.filePath("opt");
    places.DataFolder = root.filePath("data");
    // The folder must exist before the model is asked for it, as a path that doesn't exist has no
    // valid index.
    QDir().mkpath(root.filePath("pick/here"));
    TScriptedMessageBoxes boxes;
    TMainForm form(places, root.filePath("dist"));
    EXPECT_EQ(form.windowTitle(), TxtProgramSetup() + " Ornavik - kivo [пользователь/ПК]");
    EXPECT_EQ(form.LabelVRK->text(), TxtChooseProgramWorkDirectory());
    EXPECT_EQ(form.BitBtnSet->text(), TxtSet());
    EXPECT_EQ(form.CB_r_RDCNNMDB->text(), QStringLiteral("Перезаписать базу данных и шаблоны ценников"));
    EXPECT_FALSE(form.CB_r_RDCNNMDB->isChecked());
    EXPECT_EQ(form.edir->text(), places.ProgramFilesDir);

    auto *model = form.DirectoryListBox1->model();
    // The cast is unchecked: it holds only while the list shows a QFileSystemModel directly,
    // without a proxy model between them.
    const QModelIndex here = static_cast<QFileSystemModel *>(model)->index(root.filePath("pick/here"));
    form.DirectoryListBox1->setCurrentIndex(here);
    EXPECT_EQ(form.edir->text(), root.filePath("pick/here"));

    // Declined terms install nothing and leave the window to try again.
    OnNextModalDialog([](QDialog *dialog) {
        auto *terms = qobject_cast<Tshowlic_ *>(dialog);
        ASSERT_NE(terms, nullptr);
        terms->RadioButton2->click();
        terms->OKBtn->click();
    });
    // Shown first, since a window that was never visible would fail the check that it stays open.
    form.show();
    form.BitBtnSetClick();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.Installed());
    EXPECT_FALSE(QFileInfo::exists(root.filePath("pick/here/Qel")));
    EXPECT_TRUE(boxes.Shown.isEmpty());
}

} // namespace
