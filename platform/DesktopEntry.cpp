/*
 * Builds the text of desktop entries and merged menus in memory and returns it as UTF-8 bytes. An
 * Exec value passes three layers in a fixed order: each argument is quoted, its percent signs are
 * doubled, and the joined line gets the string escapes that other values get directly. A reader
 * undoes the layers in reverse, so changing the order changes the command that is started. Menu
 * files take XML escaping instead.
 */
#include "platform/DesktopEntry.h"

namespace {

// The string escapes of every value of an entry file.
QString EscapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    // A leading blank would be trimmed by readers.
    if (out.startsWith(QLatin1Char(' ')))
        out.replace(0, 1, QStringLiteral("\\s"));
    return out;
}

QString XmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

QString QuoteExecArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument is written as "", otherwise it would vanish when the arguments are joined
    // by blanks.
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument)
        needsQuotes = needsQuotes || reserved.contains(c);
    if (!needsQuotes)
        return argument;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        // These four stay special even inside double quotes. The argument a$b becomes "a\$b" here,
        // and EscapeValue later doubles the backslash, giving "a\\$b" in the file.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

QString ExecKeyValue(const QStringList &arguments)
{
    QStringList quoted;
    // A single percent sign starts a field code in an Exec key, so 50% is written as 50%%.
    for (const QString &argument : arguments)
        quoted << QuoteExecArgument(argument).replace(QLatin1Char('%'), QStringLiteral("%%"));
    return EscapeValue(quoted.join(QLatin1Char(' ')));
}

QByteArray DesktopEntryText(const TDesktopEntry &entry)
{
    QString text = QStringLiteral("[Desktop Entry]\n");
    // A key with an empty value is left out altogether rather than written as "Key=".
    auto line = [&text](const char *key, const QString &value) {
        if (!value.isEmpty())
            text += QLatin1String(key) + QLatin1Char('=') + value + QLatin1Char('\n');
    };
    line("Type", entry.Type);
    line("Name", EscapeValue(entry.Name));
    line("Comment", EscapeValue(entry.Comment));
    if (!entry.Exec.isEmpty())
        line("Exec", ExecKeyValue(entry.Exec));
    line("Path", EscapeValue(entry.Path));
    if (entry.Type == QLatin1String("Application"))
        line("Terminal", QStringLiteral("false"));
    line("Categories", entry.Categories);
    return text.toUtf8();
}

QByteArray MergedMenuText(const QString &menuName, const QString &directoryFile, const QStringList &desktopFiles)
{
    QString text = QStringLiteral(
        "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
        "<Menu>\n"
        "  <Name>Applications</Name>\n"
        "  <Menu>\n");
    text += QStringLiteral("    <Name>%1</Name>\n").arg(XmlEscaped(menuName));
    text += QStringLiteral("    <Directory>%1</Directory>\n").arg(XmlEscaped(directoryFile));
    text += QStringLiteral("    <Include>\n");
    for (const QString &file : desktopFiles)
        text += QStringLiteral("      <Filename>%1</Filename>\n").arg(XmlEscaped(file));
    text += QStringLiteral("    </Include>\n  </Menu>\n</Menu>\n");
    return text.toUtf8();
}
