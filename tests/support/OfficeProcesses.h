// The office processes a test left behind: every process whose command line names a
// folder (our offices name their profile folder there).
#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QUrl>

inline QList<qint64> ProcessesNaming(const QString &folder)
{
    QList<qint64> found;
    const QByteArray needle = QFile::encodeName(folder);
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const qint64 pid = entry.toLongLong(&isNumber);
        if (!isNumber)
            continue;
        QFile cmdline(proc.filePath(entry + QStringLiteral("/cmdline")));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        QByteArray line = cmdline.readAll();
        line.replace('\0', ' ');
        // Profile folders reach the office as file URLs.
        if (line.contains(needle) || line.contains(QUrl::fromLocalFile(folder).toEncoded()))
            found.append(pid);
    }
    return found;
}
