// Desktop entries whose Exec survives blanks, quotes and shell characters, checked
// against the desktop's own validator and parsed back by the entry rules.
#include "platform/DesktopEntry.h"

#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The reading side of the rules: string escapes first, then the Exec quoting.
QStringList ParseExec(const QString &fileValue)
{
    // The first pass undoes the string escapes: \s, \n, \t and \r become blank characters, any
    // other escaped character stands for itself, and a lone backslash at the end is kept. The
    // passes can't be merged, because a backslash inside quotes is escaped twice: four in the file
    // become two here and one in the second pass.
    QString value;
    for (qsizetype i = 0; i < fileValue.size(); ++i) {
        if (fileValue.at(i) == QLatin1Char('\\') && i + 1 < fileValue.size()) {
            const QChar next = fileValue.at(++i);
            value += next == QLatin1Char('s') ? QChar(' ') : next == QLatin1Char('n') ? QChar('\n')
                   : next == QLatin1Char('t') ? QChar('\t') : next == QLatin1Char('r') ? QChar('\r') : next;
        } else {
            value += fileValue.at(i);
        }
    }
    // The second pass splits at blanks outside quotes.
    QStringList arguments;
    QString current;
    bool quoted = false;
    // Remembers that quotes were opened, so that "" gives an empty argument and not none at all.
    bool any = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (quoted) {
            // Inside quotes a backslash takes the next character literally, so \" doesn't end the
            // quoting. Outside them it is an ordinary character.
            if (c == QLatin1Char('\\') && i + 1 < value.size()) {
                current += value.at(++i);
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = any = true;
        } else if (c == QLatin1Char(' ')) {
            // In a run of blanks both conditions are false after the first one, so no empty
            // arguments arise.
            if (any || !current.isEmpty())
                arguments << current;
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    // The last argument has no blank after it and must be added here.
    if (any || !current.isEmpty())
        arguments << current;
    // Field codes are expanded in each argument once it is split.
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return arguments;
}

QString ExecLine(const QByteArray &text)
{
    // A line must start with the key, so one such as TryExec= is not taken for it. Without an Exec
    // line the result is empty, parses to no arguments and fails the comparison.
    for (const QByteArray &line : text.split('\n'))
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    return {};
}

TEST(DesktopEntry, ExecOfAnyPathParsesBackToThatPath)
{
    // Besides a plain path, these hold blanks and parentheses, both kinds of quotes, shell
    // characters with a backslash and a percent sign, and letters outside ASCII.
    const char *const paths[] = {
        "/opt/Qel/OrnavikKivo",
        "/home/a b/Qel/Ornavik - kivo(User)/OrnavikKivo",
        "/home/o'brien/\"quoted\"/prog",
        "/home/$(x)/`y`/back\\slash/100%/prog",
        "/home/Пользователь/программа",
    };
    QTemporaryDir folder;
    for (const char *path : paths) {
        TDesktopEntry entry;
        entry.Name = QStringLiteral("Ornavik - kivo");
        entry.Comment = QStringLiteral("Ornavik - kivo (ценники за пять минут)");
        // The second argument shows that a path with blanks still ends where it should.
        entry.Exec = QStringList{ QString::fromUtf8(path), QStringLiteral("updatedb") };
        entry.Path = QString::fromUtf8(path);
        entry.Categories = QStringLiteral("Office;");
        const QByteArray text = DesktopEntryText(entry);
        EXPECT_EQ(ParseExec(ExecLine(text)), entry.Exec) << path;

        const QString file = folder.filePath("test.desktop");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text);
        // Closing writes out the buffered text before the validator, a separate process, reads the
        // file.
        out.close();
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), { file });
        // This is also false when the validator could not be started, so the test needs
        // desktop-file-validate installed.
        ASSERT_TRUE(validate.waitForFinished(30000));
        EXPECT_EQ(validate.exitCode(), 0) << path << validate.readAllStandardOutput().toStdString();
        // Silence is asked for besides a zero exit code, so a mere warning fails the test too.
        EXPECT_TRUE(validate.readAllStandardOutput().trimmed().isEmpty()) << path;
    }
}

TEST(DesktopEntry, DirectoryEntryAndMergedMenuValidate)
{
    QTemporaryDir folder;
    TDesktopEntry group;
    group.Type = QStringLiteral("Directory");
    group.Name = QStringLiteral("Ornavik - kivo (ценники за пять минут)");
    const QString file = folder.filePath("group.directory");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(DesktopEntryText(group));
    out.close();
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), { file });
    ASSERT_TRUE(validate.waitForFinished(30000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();

    // The menu is XML, so the ampersand in the name must come out as an entity.
    const QByteArray menu = MergedMenuText(QStringLiteral("A & B"), QStringLiteral("group.directory"),
                                           { QStringLiteral("a.desktop"), QStringLiteral("b.desktop") });
    EXPECT_TRUE(menu.contains("<Name>A &amp; B</Name>"));
    EXPECT_TRUE(menu.contains("<Directory>group.directory</Directory>"));
    EXPECT_TRUE(menu.contains("<Filename>b.desktop</Filename>"));
}

} // namespace
