// The error log "LogFileError.txt" of the data folder: one line per entry, the date
// and time, a blank and the text, appended in Windows-1251 with CR LF.
#pragma once

#include <QDateTime>
#include <QString>

// Appends one line stamped with the current date and time. Opens and closes the file
// for each entry; a failure (no data folder, a read-only file, a full disk) loses the
// entry and is never reported, so logging can never break its caller.
void WriteErrorLog(const QString &text);
// The same, but only the first time this process gives that text: for failures that
// every read would report again.
void WriteErrorLogOnce(const QString &text);

// The line written for text at moment: the locale's short date, a blank, its long time
// (left out at exactly midnight), a blank, the text. Line breaks inside the text become
// blanks, so one entry is always one line.
QString ErrorLogLine(const QDateTime &moment, const QString &text);

// "--------------- Запуск программы ----------------------------" and its end-line
// counterpart.
QString ErrorLogStartText();
QString ErrorLogStopText();

// The line of an exception that reached the message loop: help context, TAB, class
// name, TAB, message, " - ", parent class name, cut to its first 255 characters.
QString ErrorLogExceptionText(int helpContext, const QString &className, const QString &message,
                              const QString &parentClassName);
