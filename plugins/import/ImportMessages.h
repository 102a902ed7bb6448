// The message boxes of the import plug-ins, through the one message-box service.
#pragma once

#include <QString>

class QWidget;

// "Файл не найден (name)": OK, warning icon.
int ShowFileNotFoundWarning(QWidget *owner, const QString &name);
// "Файл не найден (name). Найти файл?": Yes and No, warning icon.
int AskFindMissingFile(QWidget *owner, const QString &name);
// A load with no column chosen (the database import).
int ShowNoFieldsChosen(QWidget *owner);
// "Настроить подключение к базе данных?": Yes and No.
int AskConfigureConnection(QWidget *owner);
// A source that could not be opened or read: nothing was loaded.
int ShowSourceNotOpened(QWidget *owner);
// A settings file that could not be written, with its path.
int ShowFileWriteError(QWidget *owner, const QString &path);
