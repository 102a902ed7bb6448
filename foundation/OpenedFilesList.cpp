/*
 * Holds the recent names in memory and moves them to and from one settings value as a whole;
 * AddFileName builds on the names in memory, so stored names carry over only after a ReadList.
 */
#include "foundation/OpenedFilesList.h"

#include "foundation/LibPathsFiles.h"

TOpenedFilesList::TOpenedFilesList(QObject *owner)
    : QObject(owner)
{
}

void TOpenedFilesList::SetMaxCount(int count)
{
    FMaxCount = std::clamp(count, 2, 10);
}

void TOpenedFilesList::ReadList()
{
    TOvTextBank settings(nullptr, SettingsIniFile());
    settings.SetSection(FSection);
    // Skipping empty parts makes an empty value an empty list, not one empty name.
    FNames = settings.ReadString(QString::fromLatin1(kOpenedFilesKey)).split(u'|', Qt::SkipEmptyParts);
    while (FNames.size() > FMaxCount)
        FNames.removeLast();
}

bool TOpenedFilesList::WriteList()
{
    TOvTextBank settings(nullptr, SettingsIniFile());
    settings.SetSection(FSection);
    return settings.WriteString(QString::fromLatin1(kOpenedFilesKey), FNames.join(u'|'));
}

bool TOpenedFilesList::AddFileName(const QString &name)
{
    if (name.isEmpty() || name.contains(u'|'))
        return false;
    FNames.removeIf([&](const QString &known) { return known.compare(name, Qt::CaseInsensitive) == 0; });
    FNames.prepend(name);
    // Written before trimming: with a limit of 5 and 5 other names known, 6 are written and
    // reading back keeps 5.
    const bool written = WriteList();
    ReadList();
    return written;
}
