/*
 * Builds the texts of log entries and appends them to the error log. An entry goes from
 * WriteErrorLog through ErrorLogLine, which stamps it and flattens its line breaks, to the
 * Windows-1251 encoder and a single write. The only state kept between calls is the set of texts
 * that WriteErrorLogOnce has already passed on.
 */
#include "foundation/LibErrorLog.h"

#include "foundation/Clock.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibSysAllStrings.h"
#include "foundation/LibTextiStrok.h"
#include "platform/Cp1251Codec.h"

#include <QFile>
#include <QLocale>
#include <QSet>

#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The locale's long time form without its time-zone field, which the log never had.
QString LongTimeFormat(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'')
            quoted = !quoted;
        // Only an unquoted t is a zone field; one inside quotes is literal text. The blanks before
        // it go too, so "HH:mm:ss t" becomes "HH:mm:ss".
        if (!quoted && c == u't') {
            while (!kept.isEmpty() && kept.back().isSpace())
                kept.chop(1);
            continue;
        }
        kept += c;
    }
    return kept.trimmed();
}

} // namespace

QString ErrorLogLine(const QDateTime &moment, const QString &text)
{
    const QLocale locale;
    QString stamp = locale.toString(moment.date(), QLocale::ShortFormat);
    if (moment.time() != QTime(0, 0))
        stamp += u' ' + locale.toString(moment.time(), LongTimeFormat(locale));
    QString line = text;
    // The pair goes first, so that CR LF gives one blank and not two.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return stamp + u' ' + line;
}

void WriteErrorLog(const QString &text)
{
    const QString path = ErrorLogFile();
    if (path.isEmpty())
        return;
    // Readable by its owner only: the log names files, folders and the goods database.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray line = EncodeCp1251(ErrorLogLine(CurrentDateTime(), text) + QStringLiteral("\r\n"));
    // One write, so that lines from two modules never interleave.
    [[maybe_unused]] const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
    ::close(fd);
}

void WriteErrorLogOnce(const QString &text)
{
    static std::mutex guard;
    static QSet<QString> written;
    {
        // The lock covers the test and the insertion together, so two threads can't both log the
        // same text; it is released before the file is written. The text is compared without its
        // time stamp.
        const std::lock_guard<std::mutex> lock(guard);
        if (written.contains(text))
            return;
        written.insert(text);
    }
    WriteErrorLog(text);
}

QString ErrorLogStartText()
{
    return QStringLiteral("--------------- ") + TxtProgramStart() + u' ' + QString(28, u'-');
}

QString ErrorLogStopText()
{
    return QStringLiteral("--------------- ") + TxtProgramStop() + u' ' + QString(25, u'-');
}

QString ErrorLogExceptionText(int helpContext, const QString &className, const QString &message,
                              const QString &parentClassName)
{
    // The cut applies before ErrorLogLine adds the stamp, so the stamp doesn't count towards the
    // 255 characters.
    const QString text =
        QString::number(helpContext) + u'\t' + className + u'\t' + message + QStringLiteral(" - ") + parentClassName;
    return LeftCharacters(text, 255);
}
