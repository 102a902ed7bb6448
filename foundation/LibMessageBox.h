// The named message boxes: one function per question or warning, so that every
// command uses the same words for the same situation. All of them go through one
// service, which the program shows as Qt boxes and tests replace with a script.
#pragma once

#include <QString>

class QWidget;

// Button sets and icons, combined with "|" as the caller's flags.
enum TMessageBoxFlag {
    MbOk = 0x00,
    MbYesNoCancel = 0x03,
    MbYesNo = 0x04,
    MbIconError = 0x10,
    MbIconQuestion = 0x20,
    MbIconWarning = 0x30,
    MbIconInformation = 0x40,
    // The second button is the default one (No on a Yes/No box).
    MbDefButton2 = 0x100,
    // A Help button beside the others: it opens the help and leaves the box open.
    MbHelp = 0x4000,
};
constexpr int MbButtonsMask = 0x0F;
constexpr int MbIconMask = 0xF0;

// The button pressed.
enum TMessageBoxResult {
    IdOk = 1,
    IdCancel = 2,
    IdYes = 6,
    IdNo = 7,
};

struct TMessageBoxRequest
{
    QWidget *Owner = nullptr;
    QString Text;
    QString Caption;
    int Flags = MbOk;
};

class TMessageBoxService
{
public:
    virtual ~TMessageBoxService() = default;
    // Shows the box and returns the pressed button.
    virtual int Show(const TMessageBoxRequest &request) = 0;
};

// Replaces the service (nullptr restores the Qt boxes); returns the one before.
TMessageBoxService *SetMessageBoxService(TMessageBoxService *service);

// The application's title, which captions the boxes that speak for the program as a
// whole. Kept on the one application object, so every module of the process reads the
// title the program set; not Qt's display name, which Qt would append to every window
// caption.
QString ApplicationTitle();
void SetApplicationTitle(const QString &title);

// Every named box goes through this. The first button is the default one unless the
// flags hold MbDefButton2; Escape answers Cancel where there is one, No on a Yes/No
// box, OK on an OK box.
int ShowMessageBox(QWidget *owner, const QString &text, const QString &caption, int flags);

// Boxes whose buttons and icon the caller gives.
int AskReplaceFile(QWidget *owner, const QString &name, int flags);
int ShowFileNotInFolder(QWidget *owner, const QString &name, int flags);
// "Файл не найден (name)".
int ShowFileNotFound(QWidget *owner, const QString &name, int flags);
int ShowColumnResizeError(QWidget *owner, const QString &detail, int flags);
int ShowNoRowsMarked(QWidget *owner, int flags);
int ShowNoRowsSelected(QWidget *owner, int flags);

int ShowAccessRestricted(QWidget *owner);
int ShowRenameFailed(QWidget *owner);
int AskConfirmCommand(QWidget *owner);
int ShowPasswordsDiffer(QWidget *owner);
int ShowTableEditLocked(QWidget *owner);
int ShowStructureEditLocked(QWidget *owner);
int ShowNoTemplateChosen(QWidget *owner);
int ShowNoFileChosen(QWidget *owner);
int ShowTableEditProhibited(QWidget *owner);
int ShowDeleteError(QWidget *owner);
int ShowCopyError(QWidget *owner);
int ShowTemplatesLocked(QWidget *owner);
int ShowFieldNameExists(QWidget *owner);
int ShowFieldNameForbiddenChars(QWidget *owner);
int AskConfirmDelete(QWidget *owner);
int ShowChooseDifferentFields(QWidget *owner);
int AskSaveBeforeCommand(QWidget *owner);
int AskSaveChanges(QWidget *owner);
int ShowFormulasLocked(QWidget *owner);
int ShowFormatsLocked(QWidget *owner);
int AskConfirmCopyData(QWidget *owner);
int AskConfirmMoveData(QWidget *owner);
int AskClearTable(QWidget *owner);
int AskClearShownRows(QWidget *owner);
int AskClearFolder(QWidget *owner);
int AskClearSelectedRows(QWidget *owner);
int AskClearColumnInSelection(QWidget *owner);
int AskDeleteSelectedRows(QWidget *owner);
int AskDeleteMarkedRows(QWidget *owner);
int AskDeleteAllRows(QWidget *owner);
int AskDeleteFolderRows(QWidget *owner);
int AskDeleteRow(QWidget *owner);
int AskDeleteEmptyRows(QWidget *owner);
int AskDeleteRowsWithEmptyCell(QWidget *owner);
int AskDeleteColumn(QWidget *owner);
int ShowNoRowsForPriceList(QWidget *owner);
int ShowRowsGoOutsideFolders(QWidget *owner);
int AskGoToOutsideFolders(QWidget *owner);
int ShowFieldNotDeletable(QWidget *owner);
int ShowProgramWillClose(QWidget *owner);
int AskChangeFontVariant(QWidget *owner);
int ShowEditLocked(QWidget *owner);
int ShowTemplateDeleteLocked(QWidget *owner);
int AskDeleteObject(QWidget *owner);
int AskDeleteNamedObject(QWidget *owner, const QString &name);
int ShowTemplateRenameLocked(QWidget *owner);
int ShowTemplateRenameError(QWidget *owner);
int ShowTemplateCreateLocked(QWidget *owner);
int AskEditExistingTemplate(QWidget *owner);
// A template name with "/", a control character or a line break, or "." or "..".
int ShowTemplateNameForbiddenChars(QWidget *owner);
// A copy or move of column values that a target column cannot take.
int ShowFieldValuesNotConvertible(QWidget *owner);
// A save the database refused: the changes are still pending.
int ShowSaveChangesFailed(QWidget *owner);
// Unsaved changes that the database itself undid after a write error.
int ShowUnsavedChangesLost(QWidget *owner);
// "Таблица только для чтения!": a change refused because the database cannot be written.
int ShowTableReadOnly(QWidget *owner);
// The answer of a formula check.
int ShowFormulaRight(QWidget *owner);
int ShowFormulaWrong(QWidget *owner);
// A recalculation of all rows that stopped at a row that could not be posted.
int ShowRecalcIncomplete(QWidget *owner);
// A print whose rows ask for more tags than one print makes (MaxTagsPerPrint).
int ShowTooManyPriceTags(QWidget *owner);
// The word processor a command needs cannot be run.
int ShowNeedWordProcessor(QWidget *owner);
// The spreadsheet a command needs cannot be run.
int ShowNeedSpreadsheet(QWidget *owner);
// The boxes of the template check and of adding templates.
int ShowTemplateFieldsMatch(QWidget *owner);
int ShowChooseNeededRow(QWidget *owner);
// "Не удалось открыть шаблон ценника:", a blank and the path.
int ShowTemplateOpenFailed(QWidget *owner, const QString &path);
// Caption "Внимание! Не выбран шаблон ценника!".
int ShowNoTemplateToAddChosen(QWidget *owner);
// The name in double quotes; No is the default.
int AskDeleteWaitingTemplate(QWidget *owner, const QString &name);
int AskOverwriteTemplate(QWidget *owner);
int AskCheckTemplateFields(QWidget *owner);
int AskEditThisTemplate(QWidget *owner);
// A value the column does not take: "Недопустимое значение поля" and the column's
// caption in double quotes.
int ShowFieldValueRefused(QWidget *owner, const QString &caption);
// Another program holds the goods database's write lock.
int ShowDatabaseBusy(QWidget *owner);
// A second start while a copy of the program runs on the same data folder.
int ShowProgramAlreadyRunning(QWidget *owner);
// The two failures of a word-processor print job.
int ShowSheetTemplateCreateError(QWidget *owner);
int ShowDocumentCreateError(QWidget *owner);
// The grid export could not be written.
int ShowExportTableError(QWidget *owner);
// The template editors.
int AskSaveTemplate(QWidget *owner);
int ShowTemplateCloseError(QWidget *owner);
int ShowPutCursorInTagFrame(QWidget *owner);
int AskCloseOpenWorkbooks(QWidget *owner);
// No is the default.
int AskClearSheet(QWidget *owner);
// An error's own text, captioned with the application title.
int ShowErrorText(QWidget *owner, const QString &text);
// The price list is open in an office, which would keep showing the earlier one.
int ShowPriceListInUse(QWidget *owner, const QString &path);
// The tag document of the last print is open in an office, which would keep showing
// the earlier tags.
int ShowTagDocumentInUse(QWidget *owner, const QString &path);
