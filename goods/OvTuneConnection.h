// The keeper of the goods connection: it counts the open transaction levels from the
// connection's reports and enables save and undo while any is open, saves and undoes,
// asks about unsaved changes when the program closes, and keeps dated copies of the
// database file in its folder.
#pragma once

#include "foundation/LocaleFormat.h"
#include "foundation/OvComComp.h"
#include "platform/SqlConnection.h"

#include <QAction>
#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// The status a level report carries to the owner's handler, which may change it.
enum class TEventStatus { Ok, ErrorsOccurred, Cancel };

struct TBackupTune
{
    bool BackupEnabled = false;
    int KeepDays = 0; // 0..1000
};

class TOvTuneConnection : public TOvCComponent
{
    Q_OBJECT
    Q_PROPERTY(QAction *ActSaveControl READ ActSaveControl WRITE SetActSaveControl)
    Q_PROPERTY(QAction *ActBackControl READ ActBackControl WRITE SetActBackControl)

public:
    static constexpr int DefaultKeepDays = 10;
    static constexpr int MaxKeepDays = 1000;

    using TBeginTransComplete =
        std::function<void(TSqlConnection *connection, int level, const QString &error, TEventStatus &status)>;
    using TTransComplete = std::function<void(TSqlConnection *connection, const QString &error, TEventStatus &status)>;

    explicit TOvTuneConnection(QWidget *ownerForm = nullptr);
    ~TOvTuneConnection() override;

    // Open levels as the reports counted them; never below 0.
    int TransactionCount() const { return FTransactionCount; }

    // Hooks the connection's three level reports (whatever handled them before is
    // replaced; the owner hooks in through the events below) and its report of levels
    // that SQLite ended by itself, which the user is told of.
    void SetConnection(TSqlConnection *connection);
    TSqlConnection *Connection() const { return FConnection; }

    // Triggering the save action saves, the undo action undoes one level; binding an
    // action disables it until a level opens.
    void SetActSaveControl(QAction *action);
    void SetActBackControl(QAction *action);
    QAction *ActSaveControl() const { return FSave.Action; }
    QAction *ActBackControl() const { return FBack.Action; }
    void SetActionsEnabled(bool enabled);

    // What refreshes the grid's columns after save and undo (the grid keeper's
    // column refresh with its drop flag); may be empty.
    void SetGridColumnsRefresh(std::function<void()> refresh) { FRefreshGridColumns = std::move(refresh); }

    bool InTransaction() const;
    // Posts a changed row being edited, then commits every open level; false, after
    // telling the user, when one could not be committed.
    bool SaveChanges();
    // Rolls back the innermost level only.
    void UndoStep();
    void RollbackAll();
    void ActionSaveExecute(QObject *sender);
    void ActionBackExecute(QObject *sender);

    // Posts a changed row being edited; with unsaved changes then asks "Сохранить
    // изменения?": Yes saves, No discards, Cancel (or a failed save) keeps everything
    // open. Then closes the connection and makes the dated copy, unless the file never
    // opened. Answers 0 (nothing to save), IdYes, IdNo or IdCancel; IdNo without a
    // connection.
    int CloseConnection();

    // The database file and the keep-days from the settings; backups are switched on.
    void LoadTunes();
    // The keep-days are written by the settings dialog, so nothing is saved here.
    void SaveTunes() { }
    // The same from given values.
    void ApplyTunes(const QString &databaseFile, int keepDays);
    void SetBackupTune(const TBackupTune &tune);
    TBackupTune BackupTune() const { return FBackupTune; }

    QString FileBaza() const { return FFileBaza; }
    void SetFileBaza(const QString &file) { FFileBaza = file; }
    // Folder for the dated copies; empty = the database file's folder.
    QString BackPath() const { return FBackPath; }
    void SetBackPath(const QString &folder) { FBackPath = folder; }

    // The dated copy and the removal of old copies; returns 0.
    int BackupDatabaseFile();
    // The copy the last backup made; empty when it made none.
    QString LastDatedCopy() const { return FLastDatedCopy; }

    // The conventions whose short date names the copies (the program's by default).
    void SetLocaleFormat(const TLocaleFormat &locale) { FLocale = locale; }

    // The date part of a copy's name: the short date with every non-digit as "-".
    static QString DatedCopyDateText(const QDate &date, const TLocaleFormat &locale = LocaleFormat());
    // The first free name of the day in folder for a copy of the database file, the
    // file name in upper case (OV_20-12-2026.MDB, then OV_20-12-2026(1).MDB, ...).
    static QString DatedCopyPath(const QString &folder, const QString &databaseFile, const QString &dateText);
    // Whether fileName follows the dated-copy pattern of the database file (letter case
    // ignored).
    static bool IsDatedCopyName(const QString &fileName, const QString &databaseFile);

    TBeginTransComplete OnBeginTransComplete;
    TTransComplete OnCommitTransComplete;
    TTransComplete OnRollbackTransComplete;

private:
    void DoBeginTransComplete(int level, bool ok, const QString &error);
    void DoCommitTransComplete(bool ok, const QString &error);
    void DoRollbackTransComplete(bool ok, const QString &error);
    void LevelClosed(TEventStatus status);
    void RefreshGridColumns();
    void MakeDatedCopy();
    void RemoveOldCopies();

    int FTransactionCount = 0;
    QPointer<TSqlConnection> FConnection;
    TComboControl FSave;
    TComboControl FBack;
    std::function<void()> FRefreshGridColumns;
    QString FFileBaza;
    QString FBackPath;
    TBackupTune FBackupTune;
    QString FLastDatedCopy;
    TLocaleFormat FLocale;
};
