// Access passwords of the eight protected areas. Each is kept in "OldTunes" under a
// bank-text key as a salted one-way hash; an empty value leaves the area unprotected.
// A plain value left by an earlier version is still accepted and is replaced by its
// hash the first time it is read. Nothing here logs or shows a password.
#pragma once

#include <QString>
#include <QStringList>

enum class TPasswordArea {
    TableStructure,
    Table,
    Formulas,
    Formats,
    Templates,
    ExternalData,
    Folders,
    Connection,
};

inline constexpr TPasswordArea kPasswordAreas[] = {
    TPasswordArea::TableStructure, TPasswordArea::Table,        TPasswordArea::Formulas, TPasswordArea::Formats,
    TPasswordArea::Templates,      TPasswordArea::ExternalData, TPasswordArea::Folders,  TPasswordArea::Connection,
};

// The key of the area in "OldTunes" (a bank text), and all eight.
QString PasswordKey(TPasswordArea area);
QStringList PasswordKeys();

// True when the area's stored value is not empty; an unreadable file counts as empty.
bool HasPassword(TPasswordArea area);
// Stores password in protected form; an empty password stores an empty value, which
// removes the protection. False when nothing could be stored.
bool StorePassword(TPasswordArea area, const QString &password);
// Whether entry is the area's password (case counts). An unprotected area matches only
// the empty entry.
bool CheckPassword(TPasswordArea area, const QString &entry);

// How Set... and Clear... ask for passwords: the two password dialogs stand behind it
// in the program, a script in tests. Without one, every question is cancelled.
class TPasswordEntryService
{
public:
    virtual ~TPasswordEntryService() = default;
    // The new-password dialog: false on cancel, else both entries.
    virtual bool AskNewPassword(QString *password, QString *repeated) = 0;
    // The current-password dialog: false on cancel.
    virtual bool AskPassword(QString *password) = 0;
};

// Replaces the service (nullptr: none); returns the one before.
TPasswordEntryService *SetPasswordEntryService(TPasswordEntryService *service);

// Asks for a new password twice. Cancel: false. Two different entries: "Не совпадают
// пароли!" and false. Otherwise the entry is stored (empty unprotects) and the result
// is true when it is not empty.
bool SetPassword(TPasswordArea area);
// Asks for the current password; when it matches, the protection is removed and the
// result is true. Cancel or a wrong password change nothing and show nothing.
bool ClearPassword(TPasswordArea area);

bool SetStructurePassword();
bool ClearStructurePassword();
bool HasStructurePassword();
bool SetTablePassword();
bool ClearTablePassword();
bool HasTablePassword();
bool SetFormulasPassword();
bool ClearFormulasPassword();
bool HasFormulasPassword();
bool SetFormatsPassword();
bool ClearFormatsPassword();
bool HasFormatsPassword();
bool SetTemplatesPassword();
bool ClearTemplatesPassword();
bool HasTemplatesPassword();
bool SetExternalDataPassword();
bool ClearExternalDataPassword();
bool HasExternalDataPassword();
bool SetFoldersPassword();
bool ClearFoldersPassword();
bool HasFoldersPassword();
bool SetConnectionPassword();
bool ClearConnectionPassword();
bool HasConnectionPassword();
