// Whether an office shows a document we are about to write anew.
#pragma once

#include <QString>

class QWidget;

// False, after tellInUse(owner, path) has told the user, when an office shows the file:
// its lock file is there and is no stale one of ours (a stale one is removed). Our
// office could not write over it, and the office showing it would go on showing the
// earlier file, which the user would take for the new one.
bool DocumentIsFree(const QString &path, int (*tellInUse)(QWidget *, const QString &), QWidget *owner);
