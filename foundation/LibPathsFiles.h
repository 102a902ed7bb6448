// The data folder and every folder and file the system keeps in it or in the
// documents folder, and the small file routines the other units share.
//
// Folders map to XDG places: the application-data folder is $XDG_DATA_HOME (default
// ~/.local/share), the documents folder the XDG one. A locator returns an empty path
// when the home folder cannot be found or its folder cannot be created, and every
// path built on it is then empty too, so nothing is ever made relative to the current
// folder or at "/". Paths have no trailing "/".
#pragma once

#include <QString>
#include <QStringList>

// Names inside the data folder, as the system names them.
inline constexpr const char *kMakerFolderName = "Belmarsk";
inline constexpr const char *kDataFolderName = "Ornavik - kivo(USER)";
inline constexpr const char *kCommonDataFolderName = "Ornavik - kivo";
inline constexpr const char *kSettingsIniName = "ornavik.ini";
inline constexpr const char *kCmdProgIniName = "ornavik_cmdProg.ini";
inline constexpr const char *kFieldListName = "fieldcom.txt";
inline constexpr const char *kFormulasName = "formuli.txt";
inline constexpr const char *kFormatsName = "formati.txt";
inline constexpr const char *kGridLayoutName = "gr1.dat";
inline constexpr const char *kErrorLogName = "LogFileError.txt";
inline constexpr const char *kDefaultTableTextName = "ornavik_doc.txt";
inline constexpr const char *kDatabaseFolderName = "db";
inline constexpr const char *kDefaultDatabaseName = "ov.mdb";
inline constexpr const char *kTemplateFolderName = "CNN";
inline constexpr const char *kNewTemplateFolderName = "NEWCNN";
inline constexpr const char *kWorkFolderName = "tmp";
inline constexpr const char *kTextLoadFolderName = "TXTLOAD";
inline constexpr const char *kDbfLoadFolderName = "DBFLOAD";
inline constexpr const char *kXlsLoadFolderName = "XLSLOAD";
inline constexpr const char *kOfficeFolderName = "office";

// $XDG_DATA_HOME, or ~/.local/share; empty when neither can be found.
QString AppDataFolder();
// The all-users application-data folder, /var/lib.
QString CommonAppDataFolder();
// Tests point the all-users folder elsewhere; an empty folder restores /var/lib.
void SetCommonAppDataFolder(const QString &folder);
// The XDG documents folder; empty when the home folder cannot be found.
QString PersonalFolder();
// The data folder, created (with its maker folder) at every call when missing.
QString SettingsFolder();
// The all-users data folder, which the set-up makes; created here when missing and
// possible (a user can seldom create it under /var/lib).
QString CommonSettingsFolder();
// The folder of the running program file.
QString ProgramFolder();

// For start-up: whether the data folder can be found and made. When not, message
// (when given) holds the text to show before the program refuses to start.
bool CheckDataFolder(QString *message = nullptr);

QString SettingsIniFile();
// The defaults of the main library's outside command program.
QString CmdProgIniFile();
// The firm name the main library prints on the tags: "FirmName" of section "ForPrint"
// in that file; empty when missing. A line break written becomes a blank.
QString ReadFirmName();
bool WriteFirmName(const QString &name);
// The table text the main library formats when a print names no file.
QString DefaultTableTextFile();
QString ErrorLogFile();
// Opens the error log in the desktop's viewer for text files; false when there is no
// log yet or the desktop refused.
bool OpenErrorLog();
// "fieldcom.txt", created with the default field list when missing. ok (when given)
// is false when the file was missing and could not be created.
QString FieldListFile(bool *ok = nullptr);
// The default field list: the mark column and four columns, each "caption,width".
QString DefaultFieldListText();
// Writes the default field list to path (Windows-1251, CR LF); false on failure.
bool CreateFieldListFile(const QString &path);
// Not created: their writers make them.
QString FormulasFile();
QString FormatsFile();

// "db" of the data folder, or of the all-users data folder; created when missing.
QString DatabaseFolder(bool allUsers);
QString DefaultDatabaseFile(bool allUsers);
// The key of the chosen database file in "OldTunes".
QString DatabasePathSettingKey();
// The chosen database file when the setting names an existing .mdb file (extension
// in any case), else the per-user default.
QString DatabaseFile();
// The key of the database password in "OldTunes".
QString DatabasePasswordSettingKey();
// The database password setting (empty when unset; there is no built-in one). SQLite
// has no password: the connection layer receives it and does not use it. Never log
// or show it.
QString DatabasePassword();
QString DatabasePasswordParam();

// "CNN" of the data folder, created when missing.
QString TemplateFolder();
// "NEWCNN" of the data folder, where added templates are offered from; created when missing.
QString NewTemplateFolder();
// folder when useIt, else TemplateFolder().
QString TemplateFolderFor(const QString &folder, bool useIt);
// A name a template file of a folder can have: no "/", no control character or line
// break, and not "." or "..".
bool IsAllowedTemplateName(const QString &name);
// Remembers the chosen template folder for the running module.
void SetTemplateFolderChoice(const QString &folder, bool useIt);
// The chosen folder while it is chosen and exists; once it is found missing the choice
// is dropped for the rest of the run, and TemplateFolder() is used.
QString ActiveTemplateFolder();

// "tmp" of the data folder, where the print jobs keep their working files; created
// when missing.
QString WorkFolder();
// "office" of the data folder: the private profiles of the offices we run.
QString OfficeProfilesFolder();

// Saved import settings; created when missing, and returned even when that fails.
QString TextLoadFolder();
QString DbfLoadFolder();
QString XlsLoadFolder();

// Printed tag documents in the documents folder; created when missing.
QString TagDocumentsFolder();
// The tag document of the last print, with extension (dot included) as given.
QString TagDocumentFile(const QString &extension);
// The parent of the five settings-set exchange folders; creates it and "Папка 1" to
// "Папка 5" when missing.
QString ExchangeFolder();

// Copies a settings set from one folder to another: "tune.txt", "tune_new.txt",
// "ornavik.ini", "fieldcom.txt", "formuli.txt", "formati.txt" (each overwriting, a
// missing one skipped) and the ".txt" files of "XLSLOAD", "DBFLOAD" and "TXTLOAD". A
// set never carries secrets: "ornavik.ini" is written without the access passwords
// and the database password, and when the set goes into the data folder the data
// folder keeps its own values of those keys. False when a present file failed to
// copy (the others are still copied).
bool CopySettingsSet(const QString &fromFolder, const QString &toFolder);
// The settings keys that never leave the data folder.
QStringList SecretSettingKeys();

// path while it is free; else "Копия (N) " + its file name in its folder, with the
// first N from 1 up that gives a free name.
QString UniqueCopyName(const QString &path);

// True when a file (not a folder) has this path, or matches it when its name holds
// the wildcards "*" or "?" (letter case ignored there).
bool FileFound(const QString &pathOrMask);
bool FolderFound(const QString &path);

// The path as the recent-files menu shows it: at most maximum characters (21 at
// least), the folder part cut first, then the name, then the extension, each ending
// in "..." once cut; the extension shown in brackets ("/a/b.txt" shows "/a/b[.txt]").
QString ShortenPathForDisplay(const QString &path, int maximum);

// Names of the files of folder matching mask + extension whose own extension is
// extension (letter case ignored), in name order.
QStringList FilesToView(const QString &folder, const QString &mask, const QString &extension);

// Copies one file over another, replacing the target whole or leaving it as it was.
bool CopyFileOver(const QString &from, const QString &to);

// Copies every ".txt" file of fromFolder into toFolder (made when missing),
// overwriting. found (when given) says whether there was any; the result is false
// when a file or the folder failed.
bool CopyTxtFiles(const QString &fromFolder, const QString &toFolder, bool *found = nullptr);

class QListWidget;
// Adds one item per file of FilesToView, captioned with its name; the list is not
// cleared first. Nothing without a list or a folder.
void ListFilesToView(const QString &folder, const QString &mask, const QString &extension, QListWidget *view);
// Swap the selected item with the next (previous) one and keep it selected; nothing on
// the last (first) item or without a selection.
void ListBoxMoveDown(QListWidget *box);
void ListBoxMoveUp(QListWidget *box);
