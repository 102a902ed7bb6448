/*
 * Brings goods rows in from a chosen file, a recent file, an open workbook or the reload dialog.
 * Each of these entries first tests the wiring and then the password. File imports remember the
 * path under its kind, and library calls run through Guarded with the host callback record.
 * ImportFile and ImportRecent finish in AfterImport, while the reload dialog only calls back
 * through its two handlers and leaves the table and focus alone.
 */
#include "mainwin/OvImport.h"

#include "foundation/LibImportKivo.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibPasswords.h"
#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvOldTune.h"
#include "goods/OrnavikTab.h"
#include "goods/OvDBGrid.h"
#include "goods/OvPapki.h"
#include "goods/OvTuneDBGrid.h"
#include "mainwin/CrLoadDB.h"
#include "mainwin/HostMassProc.h"
#include "mainwin/ProgramStart.h"
#include "platform/OpenFileDialog.h"
#include "platform/PathTools.h"

#include <QAction>
#include <QFileInfo>

TOvImport::TOvImport(QWidget *ownerForm)
    : TOvCComponent(ownerForm)
{
    // The array index ties a hint to its action: 0 reload, 1 workbook, 2 database, 3 open
    // workbook, 4 text. The setters below and the getters in the header use the same numbers, so a
    // change of order must be made in all of them.
    FBindings[0].Hint = TxtRefreshFromExternalSources();
    FBindings[1].Hint = TxtImportFromExcelWorkbook();
    FBindings[2].Hint = TxtImportFromDatabaseTable();
    FBindings[3].Hint = TxtImportFromOpenWorkbook();
    FBindings[4].Hint = TxtImportFromTextFile();
}

TOvImport::~TOvImport() = default;

TOrnavikTab *TOvImport::OrnavikTab() const
{
    return FOrnavikTab;
}

void TOvImport::SetOrnavikTab(TOrnavikTab *dataSet)
{
    FOrnavikTab = dataSet;
}

TOvPapkiA *TOvImport::OvPapkiA() const
{
    return FOvPapkiA;
}

void TOvImport::SetOvPapkiA(TOvPapkiA *tree)
{
    FOvPapkiA = tree;
}

TOvTuneDBGrid *TOvImport::OvTuneDBGrid() const
{
    return FOvTuneDBGrid;
}

void TOvImport::SetOvTuneDBGrid(TOvTuneDBGrid *keeper)
{
    FOvTuneDBGrid = keeper;
}

TOvDBGrid *TOvImport::OvDBGrid() const
{
    return FOvDBGrid;
}

void TOvImport::SetOvDBGrid(TOvDBGrid *grid)
{
    FOvDBGrid = grid;
}

bool TOvImport::IsWired() const
{
    return FOrnavikTab && FOvPapkiA && FOvTuneDBGrid && FOvDBGrid;
}

namespace {

// The settings keys of the last file of each kind.
QString LastFileKey(int kind)
{
    // These texts are the names under which paths are stored, so an altered text no longer finds
    // the file remembered before. A kind without a case of its own falls to the workbook key.
    switch (kind) {
    case TOvImport::KindText:
        return QStringLiteral("Загрузка из файла TXT");
    case TOvImport::KindDatabase:
        return QStringLiteral("Загрузка из файла DBF");
    default:
        return QStringLiteral("Загрузка из файла XLS");
    }
}

// Expects the extension in upper case with its dot, as both callers prepare it; the comparison is
// case sensitive, so ".xls" would not match.
bool IsWorkbook(const QString &extension)
{
    return extension == u".XLS" || extension == u".XLSX";
}

bool IsDatabaseTable(const QString &extension)
{
    return extension == u".DBF" || extension == u".DB" || extension == u".MDB";
}

} // namespace

void TOvImport::SetActLoadExData(QAction *action)
{
    BindAction(
        action, FBindings[0],
        [this](QObject *sender) {
            ShowReloadDialog();
            CallBoundClick(sender, FBindings[0]);
        },
        this);
}

void TOvImport::SetActOpenFile(QAction *action)
{
    BindAction(
        action, FBindings[1],
        [this](QObject *sender) {
            // An index of 0 or less counts as the workbook kind. A positive one is passed on
            // unchanged, so 3 opens with the database filter and 11 would import the open workbook
            // with no file dialog.
            ImportFile(FFileIndex <= 0 ? KindWorkbook : FFileIndex);
            CallBoundClick(sender, FBindings[1]);
        },
        this);
}

void TOvImport::SetActOpenFileDB(QAction *action)
{
    BindAction(
        action, FBindings[2],
        [this](QObject *sender) {
            // The workbook command opens with the database filter from now on.
            FFileIndex = KindDatabase;
            ImportFile(KindDatabase);
            CallBoundClick(sender, FBindings[2]);
        },
        this);
}

void TOvImport::SetActOpenOpened(QAction *action)
{
    BindAction(
        action, FBindings[3],
        [this](QObject *sender) {
            ImportFile(KindOpenWorkbook);
            CallBoundClick(sender, FBindings[3]);
        },
        this);
}

void TOvImport::SetActOpenText(QAction *action)
{
    BindAction(
        action, FBindings[4],
        [this](QObject *sender) {
            ImportFile(KindText);
            CallBoundClick(sender, FBindings[4]);
        },
        this);
}

// Shows the refusal itself, so a caller only has to return. Callers test IsWired first in the same
// condition, which keeps an unwired component from showing the message.
bool TOvImport::Locked()
{
    if (!HasTablePassword())
        return false;
    ShowTableEditLocked(OwnerForm());
    return true;
}

// Only TMainLibraryError stops here; another exception type goes on to the caller. After a logged
// error control returns normally, so the steps that follow the import still run.
void TOvImport::Guarded(const std::function<void()> &import)
{
    try {
        import();
    } catch (const TMainLibraryError &) {
        tapp::AppException();
    }
}

void TOvImport::ImportFile(int kind)
{
    if (!IsWired() || Locked())
        return;
    QWidget *owner = OwnerForm();
    // Read before the import, so the question in AfterImport agrees with the notice shown here
    // even if the current folder changes in between.
    const bool allFolders = FOvPapkiA->CurrentFolder() == AllFoldersKey;
    if (allFolders)
        ShowRowsGoOutsideFolders(owner);
    if (kind == KindOpenWorkbook) {
        // "@" stands in the place of a file name. This path stores no last file and does not call
        // OnOpenFileExport.
        Guarded([] { ImportFromExcel(QStringLiteral("@"), HostMassProc()); });
        AfterImport(allFolders);
        return;
    }
    TFileDialogRequest request;
    request.StartFolder = PersonalFolder();
    // The order must match the kinds, because the filter index is compared with them afterwards:
    // workbook 1, text 2, database 3. Moving an entry would make the user's choice name another
    // kind.
    request.Filters = { TxtExcelTable() + QStringLiteral(" (*.xls *.xlsx)"),
                        TxtTableInTxtFormat() + QStringLiteral(" (*.txt)"),
                        TxtDatabaseTable() + QStringLiteral(" (*.dbf *.db *.mdb)") };
    request.DefaultSuffix = kind == KindText ? QStringLiteral("txt")
        : kind == KindDatabase               ? QStringLiteral("dbf")
                                             : QStringLiteral("xls");
    request.InitialFile = ReadSettingStr(LastFileKey(kind));
    // Works in both directions: it selects the filter the dialog opens with, and after the dialog
    // it is read back as the user's choice.
    request.FilterIndex = kind;
    const QString file = ChooseOpenFile(owner, request);
    if (file.isEmpty())
        return;
    // The filter the user left selected says what the file is.
    const int chosen = request.FilterIndex <= 0 ? KindWorkbook : request.FilterIndex;
    const QString extension = FileExtension(file).toUpper();
    // Filter and extension have to agree before a library call is made. A .TXT file chosen under
    // filter 1 matches no branch, so nothing is imported or remembered, though the handler and
    // AfterImport still follow.
    if (chosen == KindWorkbook && IsWorkbook(extension)) {
        // Stored before the import runs, so the path is remembered even when the library raises an
        // error.
        WriteSettingStr(LastFileKey(KindWorkbook), file);
        Guarded([&] { ImportFromExcel(file, HostMassProc()); });
    } else if (chosen == KindText && extension == u".TXT") {
        WriteSettingStr(LastFileKey(KindText), file);
        Guarded([&] { ImportFromText(file, HostMassProc()); });
    } else if (chosen == KindDatabase && IsDatabaseTable(extension)) {
        WriteSettingStr(LastFileKey(KindDatabase), file);
        Guarded([&] { ImportFromDatabase(file, HostMassProc()); });
    }
    if (OnOpenFileExport)
        OnOpenFileExport(this, file);
    AfterImport(allFolders);
}

// Here the extension alone decides, as there is no filter to agree with. An unknown extension
// returns false before a setting is written.
bool TOvImport::ImportByExtension(const QString &fileName)
{
    const QString extension = FileExtension(fileName).toUpper();
    if (IsWorkbook(extension)) {
        WriteSettingStr(LastFileKey(KindWorkbook), fileName);
        Guarded([&] { ImportFromExcel(fileName, HostMassProc()); });
    } else if (extension == u".TXT") {
        WriteSettingStr(LastFileKey(KindText), fileName);
        Guarded([&] { ImportFromText(fileName, HostMassProc()); });
    } else if (IsDatabaseTable(extension)) {
        WriteSettingStr(LastFileKey(KindDatabase), fileName);
        Guarded([&] { ImportFromDatabase(fileName, HostMassProc()); });
    } else {
        return false;
    }
    return true;
}

void TOvImport::ImportRecent(const QString &fileName)
{
    if (!IsWired() || Locked())
        return;
    // False for a directory as well as for a missing path; either way the command ends before the
    // settings or the table are touched.
    if (!QFileInfo(fileName).isFile()) {
        ShowFileNotInFolder(OwnerForm(), fileName, MbOk | MbIconError);
        return;
    }
    ImportByExtension(fileName);
    if (OnOpenFileExport)
        OnOpenFileExport(this, fileName);
    AfterImport(FOvPapkiA->CurrentFolder() == AllFoldersKey);
}

// Tests the wiring again because an import and a handler have run since the first test. With a
// single folder open only the focus moves. With all folders the table is queried again before the
// question, so the user answers with the new rows already read.
void TOvImport::AfterImport(bool allFolders)
{
    if (!IsWired())
        return;
    FOvDBGrid->setFocus();
    if (!allFolders)
        return;
    FOrnavikTab->Requery();
    if (AskGoToOutsideFolders(OwnerForm()) == IdYes)
        FOvPapkiA->SelectFolder(OutsideFoldersKey);
}

void TOvImport::ShowReloadDialog()
{
    if (!IsWired() || Locked())
        return;
    TCrLoadDB_ dialog(OwnerForm());
    // Both handlers must be in place before exec, which blocks until the dialog closes. Each call
    // is guarded separately, so a library error is logged here and does not pass through the
    // dialog's code.
    dialog.OnTextSource = [this](const QString &file, int mode) {
        Guarded([&] { ImportFromTextTuned(file, HostMassProc(), mode); });
    };
    dialog.OnDatabaseSource = [this](const QString &file, int mode) {
        Guarded([&] { ImportFromDatabaseTuned(file, HostMassProc(), mode); });
    };
    dialog.exec();
}
