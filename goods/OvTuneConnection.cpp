/*
 * Ties a pair of save and undo actions to the nested transaction levels of a database connection,
 * and backs up the database file when the connection closes. SetConnection installs hooks through
 * which the connection reports levels opened, committed and rolled back; these keep
 * FTransactionCount and enable or disable both actions. CloseConnection posts pending edits, asks
 * about open changes, saves or rolls them back, closes, then makes a dated copy and removes old
 * ones. LoadTunes or ApplyTunes has to give the file name before that, since without one the
 * backup step does nothing.
 */
#include "goods/OvTuneConnection.h"

#include "foundation/Clock.h"
#include "foundation/LibErrorLog.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibSysAllStrings.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvOldTune.h"
#include "goods/DisplayFormat.h"
#include "platform/PathTools.h"
#include "platform/SqlConnection.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

TOvTuneConnection::TOvTuneConnection(QWidget *ownerForm)
    : TOvCComponent(ownerForm)
    , FLocale(LocaleFormat())
{
    FSave.Hint = TxtSaveChanges();
    FBack.Hint = TxtCancel();
}

// The hooks hold a pointer to this object, so they are taken off the connection, which may live
// longer.
TOvTuneConnection::~TOvTuneConnection()
{
    SetConnection(nullptr);
}

// Clears the hooks of the previous connection before storing the new one, so a connection that was
// replaced no longer changes the count or the actions here. Null just detaches.
void TOvTuneConnection::SetConnection(TSqlConnection *connection)
{
    if (FConnection) {
        FConnection->OnBeginLevel = nullptr;
        FConnection->OnCommitLevel = nullptr;
        FConnection->OnRollbackLevel = nullptr;
        FConnection->OnLevelsLost = nullptr;
    }
    FConnection = connection;
    if (!connection)
        return;
    connection->OnBeginLevel = [this](int level, bool ok, const QString &error) {
        DoBeginTransComplete(level, ok, error);
    };
    connection->OnCommitLevel = [this](bool ok, const QString &error) { DoCommitTransComplete(ok, error); };
    connection->OnRollbackLevel = [this](bool ok, const QString &error) { DoRollbackTransComplete(ok, error); };
    // The counting has brought the actions down as for an undo; the user must not take
    // that for a save.
    connection->OnLevelsLost = [](int levels, const QString &error) {
        WriteErrorLog(
            QStringLiteral("TOvTuneConnection: %1 levels of unsaved changes lost: %2").arg(levels).arg(error));
        ShowUnsavedChangesLost(nullptr);
    };
}

void TOvTuneConnection::SetActSaveControl(QAction *action)
{
    BindAction(
        action, FSave, [this](QObject *sender) { ActionSaveExecute(sender); }, this);
    // Disabled until DoBeginTransComplete reports an opened level.
    if (action)
        action->setEnabled(false);
}

void TOvTuneConnection::SetActBackControl(QAction *action)
{
    BindAction(
        action, FBack, [this](QObject *sender) { ActionBackExecute(sender); }, this);
    if (action)
        action->setEnabled(false);
}

void TOvTuneConnection::SetActionsEnabled(bool enabled)
{
    if (FSave.Action)
        FSave.Action->setEnabled(enabled);
    if (FBack.Action)
        FBack.Action->setEnabled(enabled);
}

bool TOvTuneConnection::InTransaction() const
{
    return FConnection && FConnection->InTransaction();
}

// The handler runs before the status is acted on. A failure then leads to one of three messages,
// with read-only tested first, and leaves the count and the actions as they were.
void TOvTuneConnection::DoBeginTransComplete(int level, bool ok, const QString &error)
{
    TEventStatus status = ok ? TEventStatus::Ok : TEventStatus::ErrorsOccurred;
    if (OnBeginTransComplete)
        OnBeginTransComplete(FConnection, level, error, status);
    if (status == TEventStatus::ErrorsOccurred) {
        // A file that cannot be written keeps no change: saving first would not help.
        if (FConnection && FConnection->IsReadOnly()) {
            ShowTableReadOnly(nullptr);
            return;
        }
        if (FConnection && IsBusyError(FConnection->LastErrorCode())) {
            // Another program holds the write lock: saving would not help.
            WriteErrorLog(QStringLiteral("TOvTuneConnection: no level opened: ") + error);
            ShowDatabaseBusy(nullptr);
        } else if (AskSaveBeforeCommand(nullptr) == IdYes) {
            // Mostly the level cap: the command can run once the earlier changes are saved.
            SaveChanges();
        }
    } else if (status == TEventStatus::Ok) {
        // The connection's own level number is taken instead of adding one, so the count follows
        // the connection. After level 3 opens, two closed levels bring it to 1 with the actions
        // still enabled, and the third disables them.
        FTransactionCount = level;
        SetActionsEnabled(true);
    }
}

// Shared by commit and rollback, as either one ends a single level. A failed one changes nothing
// here, and the count does not go below 0.
void TOvTuneConnection::LevelClosed(TEventStatus status)
{
    if (status != TEventStatus::Ok)
        return;
    FTransactionCount = std::max(FTransactionCount - 1, 0);
    if (FTransactionCount == 0)
        SetActionsEnabled(false);
}

void TOvTuneConnection::DoCommitTransComplete(bool ok, const QString &error)
{
    TEventStatus status = ok ? TEventStatus::Ok : TEventStatus::ErrorsOccurred;
    if (OnCommitTransComplete)
        OnCommitTransComplete(FConnection, error, status);
    LevelClosed(status);
}

void TOvTuneConnection::DoRollbackTransComplete(bool ok, const QString &error)
{
    TEventStatus status = ok ? TEventStatus::Ok : TEventStatus::ErrorsOccurred;
    if (OnRollbackTransComplete)
        OnRollbackTransComplete(FConnection, error, status);
    LevelClosed(status);
}

void TOvTuneConnection::RefreshGridColumns()
{
    if (FRefreshGridColumns)
        FRefreshGridColumns();
}

// Commits level after level until none is open, and returns true as well when there was nothing to
// commit. The grid columns are refreshed even after a failure.
bool TOvTuneConnection::SaveChanges()
{
    if (!FConnection)
        return false;
    // A changed row still being edited belongs to what is saved.
    FConnection->PostPendingEdits();
    bool saved = true;
    while (FConnection->InTransaction()) {
        // A failed commit can leave its level open, so without leaving the loop here it could
        // repeat forever.
        if (!FConnection->CommitLevel()) {
            saved = false;
            break;
        }
    }
    // Changes the database kept pending; lost ones have been reported as such.
    if (!saved && FConnection->InTransaction()) {
        WriteErrorLog(QStringLiteral("TOvTuneConnection.SaveChanges: ") + FConnection->LastError());
        ShowSaveChangesFailed(nullptr);
    }
    RefreshGridColumns();
    return saved;
}

// Rolls back one level per call, so changes made in three levels take three undos. With no level
// open it just refreshes the grid columns.
void TOvTuneConnection::UndoStep()
{
    if (!FConnection)
        return;
    if (FConnection->InTransaction())
        FConnection->RollbackLevel();
    RefreshGridColumns();
}

void TOvTuneConnection::RollbackAll()
{
    if (!FConnection)
        return;
    while (FConnection->InTransaction()) {
        // Stops at the first failure, because a level that stays open would keep the loop running.
        if (!FConnection->RollbackLevel())
            break;
    }
}

void TOvTuneConnection::ActionSaveExecute(QObject *sender)
{
    SaveChanges();
    CallBoundClick(sender, FSave);
}

void TOvTuneConnection::ActionBackExecute(QObject *sender)
{
    UndoStep();
    CallBoundClick(sender, FBack);
}

// Returns IdCancel when the program must stay open, with the connection not closed. Otherwise it
// returns the user's answer, 0 when there was nothing to ask about, or IdNo without a connection.
int TOvTuneConnection::CloseConnection()
{
    if (!FConnection)
        return IdNo;
    int answer = 0;
    // A file that never opened, missing or damaged, is neither copied nor a reason to
    // let the older copies go: they may be all that is left.
    const bool opened = FConnection->IsOpen();
    // What was typed into the row being edited is asked about with the rest.
    FConnection->PostPendingEdits();
    if (InTransaction()) {
        answer = AskSaveChanges(nullptr);
        if (answer == IdYes) {
            // A save that failed keeps the program open: closing now would lose the changes
            // or pretend they were kept.
            if (!SaveChanges())
                return IdCancel;
        } else if (answer == IdNo) {
            RollbackAll();
        } else {
            return IdCancel;
        }
    }
    // Closed first, so that the file is not copied while this connection still holds it.
    FConnection->Close();
    if (opened)
        BackupDatabaseFile();
    return answer;
}

void TOvTuneConnection::LoadTunes()
{
    ApplyTunes(DatabaseFile(), ReadSettingIntDef(TxtDatabaseKeepDays(), DefaultKeepDays));
}

// Turns the backup on each time, even if SetBackupTune had switched it off before.
void TOvTuneConnection::ApplyTunes(const QString &databaseFile, int keepDays)
{
    FFileBaza = databaseFile;
    SetBackupTune({ true, keepDays });
}

void TOvTuneConnection::SetBackupTune(const TBackupTune &tune)
{
    FBackupTune.BackupEnabled = tune.BackupEnabled;
    // A negative number would put the threshold in RemoveOldCopies after the database's own time
    // and delete copies newer than it; -5 becomes 0.
    FBackupTune.KeepDays = std::clamp(tune.KeepDays, 0, MaxKeepDays);
}

// Turns each character that is not a digit into a dash, so 05.03.2024 gives 05-03-2024. This keeps
// slashes out of the file name and fits the pattern in IsDatedCopyName.
QString TOvTuneConnection::DatedCopyDateText(const QDate &date, const TLocaleFormat &locale)
{
    QString text = FormatDateTimeDisplay(locale.ShortDateFormat, date.startOfDay(), locale);
    for (QChar &c : text) {
        if (c < u'0' || c > u'9')
            c = u'-';
    }
    return text;
}

// Picks a free name without creating anything. For goods.db it tries goods_05-03-2024.db, then
// goods_05-03-2024(1).db, then (2), apart from letter case. Folders and hidden entries count as
// taken too, and names differing just in case are the same.
QString TOvTuneConnection::DatedCopyPath(const QString &folder, const QString &databaseFile, const QString &dateText)
{
    const QFileInfo database(databaseFile);
    const QString base = database.completeBaseName();
    const QString extension = FileExtension(database.fileName());
    const QStringList existing =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    auto taken = [&](const QString &name) {
        for (const QString &entry : existing) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    QString name = UpperCaseLatin(base + u'_' + dateText + extension);
    for (int copy = 1; taken(name); ++copy)
        name = UpperCaseLatin(base + u'_' + dateText + u'(' + QString::number(copy) + u')' + extension);
    return JoinPath(folder, name);
}

// Must accept every name DatedCopyPath builds: a change to the naming there needs the same change
// here, or old copies stop being removed. The base name and extension are escaped, so a dot or
// bracket in them matches literally.
bool TOvTuneConnection::IsDatedCopyName(const QString &fileName, const QString &databaseFile)
{
    const QFileInfo database(databaseFile);
    const QRegularExpression pattern(u'^' + QRegularExpression::escape(database.completeBaseName()) +
                                         QStringLiteral(R"(_[0-9-]+(\([0-9]+\))?)") +
                                         QRegularExpression::escape(FileExtension(database.fileName())) + u'$',
                                     QRegularExpression::CaseInsensitiveOption);
    return pattern.match(fileName).hasMatch();
}

int TOvTuneConnection::BackupDatabaseFile()
{
    // Stays empty unless this run makes a copy.
    FLastDatedCopy.clear();
    if (FFileBaza.isEmpty())
        return 0;
    if (FBackupTune.BackupEnabled)
        MakeDatedCopy();
    // Runs even with the backup switched off.
    RemoveOldCopies();
    return 0;
}

void TOvTuneConnection::MakeDatedCopy()
{
    const QFileInfo database(FFileBaza);
    const QString folder = FBackPath.isEmpty() ? database.absolutePath() : FBackPath;
    // What a copy killed half-way left behind goes first.
    RemoveAbandonedDatabaseCopies(folder);
    const QString target = DatedCopyPath(folder, FFileBaza, DatedCopyDateText(CurrentDate(), FLocale));
    // Logged when the file check fails, as CopyDatabaseFile is then not called to give its own
    // error.
    QString error = QStringLiteral("the database file does not exist");
    if (database.isFile() && CopyDatabaseFile(FFileBaza, target, &error)) {
        FLastDatedCopy = target;
        return;
    }
    WriteErrorLog(QStringLiteral("BackupDatabaseFile: no copy of \"%1\" as \"%2\": %3").arg(FFileBaza, target, error));
}

// Without the database file nothing is deleted, since the copies may be all that remains.
void TOvTuneConnection::RemoveOldCopies()
{
    const QFileInfo database(FFileBaza);
    if (!database.isFile())
        return;
    // Counted from the last change of the database, not from today, so copies of an unused
    // database do not expire. With a change on 20 March at 10:00 and 7 days kept, copies older
    // than 13 March 10:00 go and one of exactly that time stays.
    const QDateTime threshold = database.lastModified().addDays(-FBackupTune.KeepDays);
    const QString folder = database.absolutePath();
    RemoveAbandonedDatabaseCopies(folder);
    for (const QString &name : ListFilesSorted(folder)) {
        const QFileInfo file(JoinPath(folder, name));
        if (!IsDatedCopyName(name, FFileBaza) ||
            file.absoluteFilePath().compare(database.absoluteFilePath(), Qt::CaseInsensitive) == 0)
            continue;
        if (file.lastModified() < threshold)
            QFile::remove(file.absoluteFilePath());
    }
}
