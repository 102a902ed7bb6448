// Runs every test inside a fresh temporary home with the offscreen Qt platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

void SetTestHomeFolder(const QString &folder);

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);

    // The folder and all the tests leave in it are removed when home goes out of scope at the end
    // of main.
    QTemporaryDir home(QDir::tempPath() + "/ornavik-test-XXXXXX");
    if (!home.isValid())
        return 2;
    const QByteArray root = QFile::encodeName(home.path());
    // Set before QApplication exists and tests run, so that Qt's standard paths and child
    // processes already see this home.
    setenv("HOME", root.constData(), 1);
    setenv("XDG_DATA_HOME", (root + "/.local/share").constData(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/.config").constData(), 1);
    setenv("XDG_CACHE_HOME", (root + "/.cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", root.constData(), 1);
    QDir().mkpath(home.path() + "/.config");
    QDir().mkpath(home.path() + "/Documents");
    // A platform named by the caller wins over offscreen.
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    SetTestHomeFolder(home.path());

    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
