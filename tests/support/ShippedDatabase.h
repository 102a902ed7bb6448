// A fresh copy of the goods database the build makes from the schema-and-seed script.
#pragma once

#include "foundation/LibPathsFiles.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

// Copies the shipped database to name inside the test home (replacing an earlier copy)
// and returns its path.
inline QString CopyShippedDatabase(const QString &name)
{
    const QString target = TestHomePath(name);
    QDir().mkpath(QFileInfo(target).absolutePath());
    for (const QString &leftover : { target, target + "-wal", target + "-shm" })
        QFile::remove(leftover);
    const QString shipped = QStringLiteral(ORNAVIK_DATA_DIR "/db/ov.mdb");
    EXPECT_TRUE(QFile::copy(shipped, target)) << shipped.toStdString();
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

// Puts a fresh copy of the shipped database where the program opens it: the data
// folder's "db/ov.mdb".
inline void InstallShippedDatabase()
{
    const QString database = DefaultDatabaseFile(false);
    QFile::remove(database);
    const QString shipped = QStringLiteral(ORNAVIK_DATA_DIR "/db/ov.mdb");
    ASSERT_TRUE(QFile::copy(shipped, database)) << shipped.toStdString();
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
}
