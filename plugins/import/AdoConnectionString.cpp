// Connection strings of the database import.
#include "plugins/import/AdoConnectionString.h"

#include <QStringList>

namespace {

// The items as they stand, split at the ";" outside quotes.
QStringList Items(const QString &connection)
{
    QStringList items;
    QString item;
    // The quote character that is open, null outside quotes; only the same character closes it, so
    // the other kind may stand inside.
    QChar quote;
    bool inValue = false;
    for (const QChar c : connection) {
        if (!quote.isNull()) {
            item += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u';') {
            items.append(item);
            item.clear();
            inValue = false;
            continue;
        }
        if (c == u'=')
            inValue = true;
        else if (inValue && (c == u'"' || c == u'\'') && item.section(u'=', 1).trimmed().isEmpty())
            quote = c;
        item += c;
    }
    // A closing ";" adds no empty item, while ";;" in the middle does. An unclosed quote runs to
    // the end as one item.
    if (!item.isEmpty())
        items.append(item);
    return items;
}

QString KeyOf(const QString &item)
{
    return item.section(u'=', 0, 0).trimmed();
}

QString ValueOf(const QString &item)
{
    QString value = item.section(u'=', 1).trimmed();
    // The length check keeps a lone quote from counting as both ends.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

} // namespace

QString DbaseConnectionString(const QString &folder)
{
    // The quotes let a folder with ";" in its name stay one item.
    return QStringLiteral("Provider=MSDASQL.1;Persist Security Info=False;Data Source=dBASE Files;Initial Catalog=\"") +
        folder + u'"';
}

QString TablesConnectionString(const QString &file)
{
    return QStringLiteral("Provider=Ornavik.Tables;Data Source=\"") + file + u'"';
}

std::optional<int> ConnectionCodePage(const QString &connection)
{
    std::optional<int> page;
    for (const QString &item : Items(connection)) {
        if (KeyOf(item).compare(QLatin1String("CodePage"), Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        const int number = ValueOf(item).toInt(&ok);
        // The last CodePage item decides, even when it is no number and an earlier one was.
        page = ok ? std::optional<int>(number) : std::nullopt;
    }
    return page;
}

QString WithConnectionCodePage(const QString &connection, std::optional<int> page)
{
    QStringList items;
    // Drops every CodePage item and appends the new one at the end: "CodePage=866;A=1" with page
    // 1251 becomes "A=1;CodePage=1251".
    for (const QString &item : Items(connection))
        if (KeyOf(item).compare(QLatin1String("CodePage"), Qt::CaseInsensitive) != 0)
            items.append(item);
    if (page)
        items.append(QStringLiteral("CodePage=%1").arg(*page));
    return items.join(u';');
}

bool NamesInitialCatalog(const QString &connection)
{
    for (const QString &item : Items(connection))
        if (KeyOf(item).compare(QLatin1String("Initial Catalog"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString WithInitialCatalog(const QString &connection, const QString &folder)
{
    return NamesInitialCatalog(connection) ? connection : connection + QStringLiteral(";Initial Catalog=") + folder;
}

QString WithoutSecrets(const QString &connection)
{
    QStringList items;
    bool removed = false;
    for (const QString &item : Items(connection)) {
        const QString key = KeyOf(item);
        // Only keys are tested, so a value that holds the word "Password" does not remove its
        // item.
        if (key.contains(QLatin1String("Password"), Qt::CaseInsensitive) ||
            key.compare(QLatin1String("Pwd"), Qt::CaseInsensitive) == 0) {
            removed = true;
            continue;
        }
        items.append(item);
    }
    // With nothing removed the string goes back untouched; joining the items again would lose a
    // closing ";".
    return removed ? items.join(u';') : connection;
}
