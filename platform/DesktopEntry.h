// Desktop entries (.desktop and .directory files) and merged menus, written by the
// freedesktop.org rules, so that menu and desktop launchers start what they name even
// when a path holds blanks, quotes or parentheses.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct TDesktopEntry
{
    // "Application" or "Directory".
    QString Type = QStringLiteral("Application");
    QString Name;
    QString Comment;
    // The program and its arguments, one an entry; quoted when written.
    QStringList Exec;
    // The working folder.
    QString Path;
    QString Categories;
};

// One Exec argument, quoted when it holds a reserved character, as the Exec key's
// rules ask (before the string escapes of the file itself).
QString QuoteExecArgument(const QString &argument);
// The Exec key's value as it stands in the file: the quoted arguments joined by blanks,
// "%" doubled, then the string escapes applied.
QString ExecKeyValue(const QStringList &arguments);

// The whole text of the entry file, UTF-8.
QByteArray DesktopEntryText(const TDesktopEntry &entry);

// A merged menu file placing the entries of one directory entry in a sub-menu of
// the applications menu.
QByteArray MergedMenuText(const QString &menuName, const QString &directoryFile, const QStringList &desktopFiles);
