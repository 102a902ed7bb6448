// The list behind the recent-files menu: the last files imported, newest first, kept
// in the settings as one value of names joined by "|". The menu component builds its
// entries from ListFileNames(). The settings file is located at each read and write,
// so a data folder removed while the program runs comes back.
#pragma once

#include "foundation/OvTextBank.h"

#include <QObject>
#include <QStringList>

inline constexpr const char *kOpenedFilesKey = "OpenedFiles";

class TOpenedFilesList : public QObject
{
public:
    explicit TOpenedFilesList(QObject *owner = nullptr);

    // The settings section that holds the list.
    const QString &Section() const { return FSection; }
    void SetSection(const QString &section) { FSection = section; }

    // Always 2 to 10; 5 at first.
    int MaxCount() const { return FMaxCount; }
    void SetMaxCount(int count);

    const QStringList &ListFileNames() const { return FNames; }

    // Takes the stored names (none when missing), dropping the oldest beyond MaxCount().
    void ReadList();
    // Stores the names; false when the settings file could not be written.
    bool WriteList();
    // Moves name to the top (an equal name in other letter case goes), stores the list
    // and reads it back. A name holding "|" cannot be stored and is refused.
    bool AddFileName(const QString &name);

private:
    QString FSection;
    QStringList FNames;
    int FMaxCount = 5;
};
