// The connection strings the database import keeps and saves: items "key=value"
// separated by ";", a value in double or single quotes holding ";" as it stands. The
// table engine reads one item of them, CodePage; the rest is kept as text.
#pragma once

#include <QString>

#include <optional>

// The string a .DBF or .DB table gets when none is saved; folder ends with "/".
QString DbaseConnectionString(const QString &folder);
// The string a .MDB file gets when none is saved.
QString TablesConnectionString(const QString &file);

// The CodePage item as a number; none when the string has no such item or it is no
// whole number.
std::optional<int> ConnectionCodePage(const QString &connection);
// The string with its CodePage item set to page, or without one for none; the other
// items stay as they stand.
QString WithConnectionCodePage(const QString &connection, std::optional<int> page);

// Whether the string names an "Initial Catalog" (the key compared without regard to case).
bool NamesInitialCatalog(const QString &connection);
// The string with ";Initial Catalog=" and the folder appended when it names none.
QString WithInitialCatalog(const QString &connection, const QString &folder);

// The string without its secrets: items whose key holds "Password" or is "Pwd".
QString WithoutSecrets(const QString &connection);
