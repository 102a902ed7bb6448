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
