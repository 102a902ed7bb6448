// A tag document of an earlier print that an office shows: the earlier tags and the
// office's lock file beside them.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Writes "the earlier tags" into document and the lock file an office keeps beside a
// document it shows, naming the profile folder that office runs with.
bool WriteShownTagDocument(const QString &document, const QString &profileFolder);
// The office's lock file beside a document: ".~lock.<name>#".
QString OfficeLockOf(const QString &document);
// Prints over each output while the user's own office shows it (print answers the
// command's code), and checks that the user is told and that nothing is written,
// opened or offered.
void ExpectShownTagDocumentsLeftAlone(const QStringList &outputs, const std::function<int(const QString &)> &print);
