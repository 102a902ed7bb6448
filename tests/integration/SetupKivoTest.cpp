// The real set-up, run unattended from the staged distribution folder into a fresh
// home, as an unprivileged user when the tests run as root.
#include "foundation/LibErrorLog.h"
#include "platform/Cp1251Codec.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the set-up program as a separate process against a temporary home and then checks what it
// left on disk: installed files and their modes, the ini file, the fonts and the error log. The
// staged folder is copied first, so the run starts from a copy beside that home. The home and its
// "run" folder have to exist, with their owner and mode settled, before the process starts. The
// checks read the results after the process has ended.
bool CopyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator walk(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        // Each path the walk returns begins with "from", so cutting that length leaves the part
        // below it: from "/a/dist", "/a/dist/x/y" becomes to + "/x/y".
        const QString target = to + path.mid(from.size());
        // QFile::copy does not overwrite, so an existing target file ends the copy with false. It
        // carries the permissions along, which keeps the programs executable.
        if (walk.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target))
            return false;
    }
    return true;
}

unsigned ModeOf(const QString &path)
{
    struct stat info
    {
    };
    // A failed stat gives 0, which no expected mode equals, so a missing file fails the check. The
    // mask drops the file type but keeps the set-id and sticky bits: 0100755 becomes 0755.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

QProcessEnvironment CleanEnvironment(const QString &home)
{
    // Starts empty, so the child inherits nothing from the tester's session, such as XDG variables
    // that would point away from the temporary home.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    return environment;
}

TEST(SetupKivo, UnattendedInstallIntoAFreshHome)
{
    QTemporaryDir base;
    // QTemporaryDir opens its folder to the owner alone. The 0755 set next lets another user pass
    // through it to "dist" and "home".
    ASSERT_TRUE(base.isValid());
    ::chmod(QFile::encodeName(base.path()).constData(), 0755);
    const QString dist = base.filePath("dist");
    const QString home = base.filePath("home");
    ASSERT_TRUE(CopyTree(QStringLiteral(ORNAVIK_DIST_DIR), dist));
    ASSERT_TRUE(QDir().mkpath(home + "/run"));
    ::chmod(QFile::encodeName(home + "/run").constData(), 0700);

    QString program = dist + "/SETUP_KIVO";
    QStringList arguments{ QStringLiteral("--unattended") };
    if (::geteuid() == 0) {
        const passwd *nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        // Ownership of these two folders goes to the user the set-up will run as; "dist" stays
        // with root.
        for (const QString &path : { home, home + "/run" })
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        // The program goes in front of its own argument before the setpriv options go in front of
        // both, giving: setpriv, options, SETUP_KIVO, --unattended.
        arguments.prepend(program);
        arguments = QStringList{ "--reuid=nobody", "--regid=nogroup", "--clear-groups" } + arguments;
        program = QStringLiteral("setpriv");
    }
    QProcess setup;
    setup.setProcessEnvironment(CleanEnvironment(home));
    setup.start(program, arguments);
    ASSERT_TRUE(setup.waitForFinished(180000));
    // Checked before the exit code, which has a meaning only after a normal exit.
    ASSERT_EQ(setup.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().toStdString();

    const QString programFolder = home + "/.local/opt/Qel/Ornavik - kivo(User)";
    for (const char *name : { "OrnavikKivo", "SETUP_KIVO", "OrnavikLibKivo.so", "Docbridge.so", "Sheetbridge.so",
                              "Calcform.so", "Tabsource.so", "Textsource.so" }) {
        EXPECT_TRUE(QFileInfo(programFolder + "/" + name).isFile()) << name;
        EXPECT_EQ(ModeOf(programFolder + "/" + name), 0755u) << name;
    }
    const QString dataFolder = home + "/.local/share/Belmarsk/Ornavik - kivo(USER)";
    EXPECT_TRUE(QFileInfo(dataFolder + "/ornavik-tresk/index.htm").isFile());
    EXPECT_TRUE(QFileInfo(dataFolder + "/CNN/Ценник.docx").isFile());
    EXPECT_EQ(ModeOf(dataFolder + "/db/ov.mdb"), 0600u);
    EXPECT_FALSE(QFileInfo::exists(dataFolder + "/SETUP_KIVO"));

    QFile values(home + "/.config/Belmarsk/Ornavik - kivo.ini");
    ASSERT_TRUE(values.open(QIODevice::ReadOnly));
    const QString text = DecodeCp1251(values.readAll());
    // The closing slash and line end are part of the match, so a longer path or a bare line feed
    // would fail.
    EXPECT_TRUE(text.contains("ProgramPath=" + programFolder + "/\r\n"));
    EXPECT_TRUE(text.contains("DataPath=" + dataFolder + "/\r\n"));

    QProcess fonts;
    // The same home as the set-up had, so fc-list also looks among the fonts of that user.
    fonts.setProcessEnvironment(CleanEnvironment(home));
    fonts.start(QStringLiteral("fc-list"), { QStringLiteral(":"), QStringLiteral("family") });
    ASSERT_TRUE(fonts.waitForFinished(60000));
    EXPECT_TRUE(fonts.readAllStandardOutput().contains("Ornavik EAN13"));

    // The program's first start, with "updatedb", ran and ended.
    QFile log(dataFolder + "/LogFileError.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString lines = DecodeCp1251(log.readAll());
    EXPECT_TRUE(lines.contains(ErrorLogStartText()));
    EXPECT_TRUE(lines.contains(ErrorLogStopText()));
}

} // namespace
