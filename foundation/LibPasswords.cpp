/*
 * Keeps one password per area in the settings, stored as a hash, and sets, checks and removes it.
 * An area is turned into a settings key by PasswordKey, and reads for checks go through
 * StoredValue, which replaces a plain value by its hash on the way. Setting and clearing ask the
 * user through a replaceable entry service, which has to be installed first; without one they
 * return false. The functions at the end bind these steps to a fixed area.
 */
#include "foundation/LibPasswords.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvOldTune.h"
#include "platform/PasswordHash.h"

namespace {

// Borrowed, not owned, and null until SetPasswordEntryService is called.
TPasswordEntryService *gEntryService = nullptr;

// The stored value, a plain one already replaced by its hash.
QString StoredValue(TPasswordArea area)
{
    // The caller gets the value as it was read, so the call that converts a plain password still
    // returns the plain one, and later reads return the hash. A failed write is ignored here; the
    // next read tries again.
    const QString stored = ReadSettingStr(PasswordKey(area));
    if (!stored.isEmpty() && !IsPasswordHash(stored)) {
        // Still the password itself if the replacement cannot be written.
        StorePassword(area, stored);
    }
    return stored;
}

} // namespace

// The key is itself a program text, so changing that text would leave a password stored under the
// former key unread. The switch has no default, which lets a compiler warn about an area without a
// case.
QString PasswordKey(TPasswordArea area)
{
    switch (area) {
    case TPasswordArea::TableStructure:
        return TxtPasswordTableStructure();
    case TPasswordArea::Table:
        return TxtPasswordTable();
    case TPasswordArea::Formulas:
        return TxtPasswordFormulas();
    case TPasswordArea::Formats:
        return TxtPasswordFormats();
    case TPasswordArea::Templates:
        return TxtPasswordTemplates();
    case TPasswordArea::ExternalData:
        return TxtPasswordExternalDataSettings();
    case TPasswordArea::Folders:
        return TxtPasswordFolders();
    case TPasswordArea::Connection:
        return TxtPasswordDatabaseConnection();
    }
    return {};
}

QStringList PasswordKeys()
{
    QStringList keys;
    for (const TPasswordArea area : kPasswordAreas)
        keys.append(PasswordKey(area));
    return keys;
}

// Not a pure read: through StoredValue it may write the settings.
bool HasPassword(TPasswordArea area)
{
    return !StoredValue(area).isEmpty();
}

// An empty password empties the stored value instead of being hashed. An empty hash counts as
// failure and is not written, since that would remove the password; the former value stays.
bool StorePassword(TPasswordArea area, const QString &password)
{
    if (password.isEmpty())
        return WriteSettingStr(PasswordKey(area), QString());
    const QString hash = HashPassword(password);
    return !hash.isEmpty() && WriteSettingStr(PasswordKey(area), hash);
}

// The plain comparison also serves the call in which StoredValue has just written the hash,
// because it returned the value read before.
bool CheckPassword(TPasswordArea area, const QString &entry)
{
    const QString stored = StoredValue(area);
    if (IsPasswordHash(stored))
        return PasswordMatchesHash(entry, stored);
    // A plain value whose replacement could not be stored, or no password at all.
    return ConstantTimeEqual(stored.toUtf8(), entry.toUtf8());
}

// Unlike the message boxes there is no built-in service to fall back on: nullptr leaves none.
TPasswordEntryService *SetPasswordEntryService(TPasswordEntryService *service)
{
    TPasswordEntryService *previous = gEntryService;
    gEntryService = service;
    return previous;
}

// True means that a password is now set. Two empty entries match and empty the stored value, yet
// the result is false, so false does not prove that nothing changed. StorePassword has to stay
// first in the last line, or an empty entry would skip the write.
bool SetPassword(TPasswordArea area)
{
    QString password;
    QString repeated;
    if (!gEntryService || !gEntryService->AskNewPassword(&password, &repeated))
        return false;
    if (password != repeated) {
        ShowPasswordsDiffer(nullptr);
        return false;
    }
    return StorePassword(area, password) && !password.isEmpty();
}

// Needs the current password. False covers a cancelled entry, a wrong one and a failed write
// alike, and no box is shown here to tell them apart.
bool ClearPassword(TPasswordArea area)
{
    QString entry;
    if (!gEntryService || !gEntryService->AskPassword(&entry))
        return false;
    if (!CheckPassword(area, entry))
        return false;
    return WriteSettingStr(PasswordKey(area), QString());
}

// clang-format off
bool SetStructurePassword() { return SetPassword(TPasswordArea::TableStructure); }
// A new area needs a case in PasswordKey and a place in kPasswordAreas besides its own three
// functions here.
bool ClearStructurePassword() { return ClearPassword(TPasswordArea::TableStructure); }
bool HasStructurePassword() { return HasPassword(TPasswordArea::TableStructure); }
bool SetTablePassword() { return SetPassword(TPasswordArea::Table); }
bool ClearTablePassword() { return ClearPassword(TPasswordArea::Table); }
bool HasTablePassword() { return HasPassword(TPasswordArea::Table); }
bool SetFormulasPassword() { return SetPassword(TPasswordArea::Formulas); }
bool ClearFormulasPassword() { return ClearPassword(TPasswordArea::Formulas); }
bool HasFormulasPassword() { return HasPassword(TPasswordArea::Formulas); }
bool SetFormatsPassword() { return SetPassword(TPasswordArea::Formats); }
bool ClearFormatsPassword() { return ClearPassword(TPasswordArea::Formats); }
bool HasFormatsPassword() { return HasPassword(TPasswordArea::Formats); }
bool SetTemplatesPassword() { return SetPassword(TPasswordArea::Templates); }
bool ClearTemplatesPassword() { return ClearPassword(TPasswordArea::Templates); }
bool HasTemplatesPassword() { return HasPassword(TPasswordArea::Templates); }
bool SetExternalDataPassword() { return SetPassword(TPasswordArea::ExternalData); }
bool ClearExternalDataPassword() { return ClearPassword(TPasswordArea::ExternalData); }
bool HasExternalDataPassword() { return HasPassword(TPasswordArea::ExternalData); }
bool SetFoldersPassword() { return SetPassword(TPasswordArea::Folders); }
bool ClearFoldersPassword() { return ClearPassword(TPasswordArea::Folders); }
bool HasFoldersPassword() { return HasPassword(TPasswordArea::Folders); }
bool SetConnectionPassword() { return SetPassword(TPasswordArea::Connection); }
bool ClearConnectionPassword() { return ClearPassword(TPasswordArea::Connection); }
bool HasConnectionPassword() { return HasPassword(TPasswordArea::Connection); }
// clang-format on
