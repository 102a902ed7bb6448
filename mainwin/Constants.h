// The keys of the two confirmation switches that several commands read, taken from the
// text bank once.
#pragma once

#include <QObject>
#include <QString>

class TLibConstants : public QObject
{
    Q_OBJECT

public:
    TLibConstants();

    // "Отключить диалоги редактирования таблицы" and "Отключить диалоги меток" of
    // section "OldTunes".
    const QString &TableDialogsKey() const { return FTableDialogsKey; }
    const QString &MarkDialogsKey() const { return FMarkDialogsKey; }

private:
    QString FTableDialogsKey;
    QString FMarkDialogsKey;
};

// The one instance, made with the program's first use of it and kept for the run.
TLibConstants &LibConstants();
