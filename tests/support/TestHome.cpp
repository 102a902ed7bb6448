/*
 * Holds the test process's home folder in one shared string; the paths and the clearing depend on
 * it, so SetTestHomeFolder has to run first.
 */
#include "tests/support/TestHome.h"

#include <QDir>

namespace {
QString gHome;
}

void SetTestHomeFolder(const QString &folder)
{
    gHome = folder;
}

QString TestHomeFolder()
{
    return gHome;
}

QString TestHomePath(const QString &relative)
{
    return QDir(gHome).filePath(relative);
}

void ClearTestDataFolders()
{
    QDir(TestHomePath(".local/share/Belmarsk")).removeRecursively();
    QDir documents(TestHomePath("Documents"));
    documents.removeRecursively();
    documents.mkpath(".");
}
