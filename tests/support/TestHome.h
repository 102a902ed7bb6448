// The temporary home folder every test process runs in.
#pragma once

#include <QString>

// The fresh home folder made for this test process; HOME, XDG_DATA_HOME,
// XDG_CONFIG_HOME and the documents folder all lie inside it.
QString TestHomeFolder();

// Path of the given name inside the test's home folder.
QString TestHomePath(const QString &relative);

// Removes the data folder tree ("Belmarsk" under XDG_DATA_HOME) and everything in the
// documents folder, so that a test starts as a fresh user account.
void ClearTestDataFolders();
