// The office program we run, the private profiles our offices run with (never the
// user's own office or profile, one profile per running office, macros off) and the
// office's file formats.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

// The office program: $ORNAVIK_OFFICE_PROGRAM when set, else the office's own
// soffice.bin. Everything that starts an office asks here.
QString OfficeProgram();
// Points every later start at another program (tests); empty restores the default.
void SetOfficeProgram(const QString &path);
// The office's start program beside OfficeProgram() ("soffice"), with which the user's
// own office (never ours: no profile or connection of ours) shows documents.
QString UserOfficeProgram();
// Shows a copy of the file as a new, unsaved document in the user's own office
// ("soffice -n"), started detached through the desktop launcher, so that nothing of
// ours waits for it; false when that program is missing or does not start.
bool OpenAsNewDocumentInUserOffice(const QString &path);

enum class TOfficeDocumentKind { Text, Spreadsheet };

// The office's filter that writes a document of kind in the format of path's extension
// (letter case ignored): .docx, .doc, .odt, .dotx, .ott, .rtf, .xlsx, .xls, .ods, .xltx,
// .ots, .pdf; empty for any other extension.
QString OfficeFilterForFile(const QString &path, TOfficeDocumentKind kind);
// The kind of document a file of this extension holds: a spreadsheet for .xlsx, .xls,
// .ods, .xltx, .ots, .csv, else text.
TOfficeDocumentKind OfficeKindOfFile(const QString &path);

// The office asks to be started again (it does so once after it made a new profile).
bool OfficeAsksRestart(int exitCode);

// One private profile under a root folder, held for the life of this object so that
// no second office of ours shares it. A lock left by an office that died is taken over.
class TOfficeProfile
{
public:
    // Takes the first free profile folder "1", "2", ... under root and seeds it, so that
    // the office skips its first-start work and runs no macro. Invalid when root cannot
    // be made or every profile is in use.
    explicit TOfficeProfile(const QString &root);
    ~TOfficeProfile();
    TOfficeProfile(const TOfficeProfile &) = delete;
    TOfficeProfile &operator=(const TOfficeProfile &) = delete;

    bool IsValid() const { return !FFolder.isEmpty(); }
    QString Root() const { return FRoot; }
    QString Folder() const { return FFolder; }
    // The office's arguments for this profile and for a start without any window,
    // splash, recovery or start centre.
    QStringList CommonArguments(bool headless) const;

private:
    QString FRoot;
    QString FFolder;
    std::unique_ptr<QLockFile> FLock;
};

// Removes the lock file ".~lock.<name>#" beside path when an office of ours that is no
// longer running left it (a killed office's lock makes every later store over that file
// fail). The lock of a running office, or of an office that is not ours, stays. True
// when no stale lock of ours is left.
bool RemoveStaleDocumentLock(const QString &path, const QString &profileRoot);
