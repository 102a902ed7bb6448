/*
 * Turns a call for a named situation into a modal box and gives the pressed button back as a
 * number such as IdYes. The named functions only choose wording, caption and flags, then pass them
 * to ShowMessageBox, usually by way of Attention. It hands one request to the service behind
 * gService, the shared pointer that decides who answers and is never null. The built-in service
 * decodes the flags, builds a QMessageBox, waits, and translates Qt's button into the program's
 * number. The application title is kept on the application object, so it can be set and read only
 * while that object exists.
 */
#include "foundation/LibMessageBox.h"

#include "foundation/LibTextiStrok.h"
#include "foundation/OvHelp.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The program's own boxes: Qt message boxes with the Windows button and icon sets.
class TQtMessageBoxService : public TMessageBoxService
{
public:
    // One int carries separate parts that the masks cut out. For MbYesNo | MbIconQuestion |
    // MbDefButton2 it is 0x124: the icon mask leaves 0x20, the question icon, the button mask
    // leaves 0x04, the Yes/No set, and the 0x100 bit moves the default to No. Like other Qt widget
    // code, this has to run on the GUI thread.
    int Show(const TMessageBoxRequest &request) override
    {
        // The owner becomes the Qt parent, and null gives a box without one. The box is a local
        // that owns its buttons, so no button pointer taken below may outlive this call.
        QMessageBox box(request.Owner);
        box.setWindowTitle(request.Caption);
        box.setText(request.Text);
        // Texts can carry file names, paths and error messages. Qt's default format guesses
        // whether a text is rich, so a name with angle brackets could be taken for markup. Plain
        // text shows the characters as they are and keeps the line breaks some callers put in.
        box.setTextFormat(Qt::PlainText);
        // The icon is a number inside the mask, not a set of bits: MbIconWarning, 0x30, equals
        // MbIconError | MbIconQuestion. So the masked value is compared whole, and two icon flags
        // must not be combined.
        switch (request.Flags & MbIconMask) {
        case MbIconError:
            box.setIcon(QMessageBox::Critical);
            break;
        case MbIconQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case MbIconWarning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MbIconInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
        }
        // Keeps the answer buttons in the order they are added, which is what MbDefButton2 counts
        // by. The place of a button on screen is up to the platform's style and may differ.
        QList<QPushButton *> buttons;
        switch (request.Flags & MbButtonsMask) {
        case MbYesNoCancel:
            buttons = { box.addButton(QMessageBox::Yes), box.addButton(QMessageBox::No),
                        box.addButton(QMessageBox::Cancel) };
            // Escape and the window's close button act as a click on this one, so the caller gets
            // IdCancel.
            box.setEscapeButton(buttons.last());
            break;
        case MbYesNo:
            buttons = { box.addButton(QMessageBox::Yes), box.addButton(QMessageBox::No) };
            // With no Cancel here, dismissing the box means No, and a caller that acts only on
            // IdYes then does nothing.
            box.setEscapeButton(buttons.last());
            break;
        // MbOk is 0, so flags that name no button set land here. The escape button is set by hand
        // because Qt finds one by itself only in simple cases: with Help beside OK it would find
        // none and ignore the key.
        default:
            buttons = { box.addButton(QMessageBox::Ok) };
            box.setEscapeButton(buttons.first());
            break;
        }
        // The size test keeps MbDefButton2 on an OK box from reading past a list of one; the flag
        // then changes nothing. In both question sets index 1 is No. Help is not in the list, so
        // it cannot become the default.
        QPushButton *defaultButton =
            (request.Flags & MbDefButton2) && buttons.size() > 1 ? buttons.at(1) : buttons.first();
        // The buttons speak the program's language whatever Qt translations are installed.
        const std::pair<QMessageBox::StandardButton, const char *> captions[] = { { QMessageBox::Yes, "&Да" },
                                                                                  { QMessageBox::No, "&Нет" },
                                                                                  { QMessageBox::Cancel, "Отмена" },
                                                                                  { QMessageBox::Ok, "OK" } };
        // box.button gives null for a button this box lacks, so a Yes/No box skips Cancel and OK.
        // Only the caption changes: the button stays Qt's standard one, which the translation
        // after exec relies on.
        for (const auto &[button, caption] : captions)
            if (QAbstractButton *shown = box.button(button))
                shown->setText(QString::fromUtf8(caption));
        box.setDefaultButton(defaultButton);
        QPushButton *help = nullptr;
        if (request.Flags & MbHelp) {
            help = box.addButton(QStringLiteral("Справка"), QMessageBox::HelpRole);
            // A click on it would close the box: it only opens the help.
            help->disconnect();
            // Has to follow the disconnect, which would remove this connection too. Capturing the
            // box by reference holds because the help button belongs to the box and cannot be
            // clicked after it is gone.
            QObject::connect(help, &QPushButton::clicked, &box,
                             [&box] { CallHtmlHelp(&box, HelpFileName(), HH_DISPLAY_TOPIC, 0); });
        }
        // Runs a nested event loop, so timers and other events are still handled while the caller
        // waits. The answer is read from clickedButton, not from exec's result, and this covers
        // Escape as well.
        box.exec();
        switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Yes:
            return IdYes;
        case QMessageBox::No:
            return IdNo;
        case QMessageBox::Cancel:
            return IdCancel;
        // OK has no case of its own and is answered here. A box that ended without a click also
        // arrives here, and counts as Cancel if it had a Cancel button.
        default:
            return (request.Flags & MbButtonsMask) == MbYesNoCancel ? IdCancel : IdOk;
        }
    }
};

TQtMessageBoxService gQtService;
// The service is borrowed, not owned: whoever installs one keeps it alive until another takes its
// place. ShowMessageBox uses the pointer without a null test, so it must keep pointing at some
// service.
TMessageBoxService *gService = &gQtService;

// The blank is added even when the second part is empty, so the text then ends in a blank.
QString WithBlank(const QString &first, const QString &second)
{
    return first + u' ' + second;
}

// An empty name leaves the text as it is, so no empty brackets appear: "Text" with "a.txt" gives
// "Text (a.txt)", with "" just "Text".
QString WithBracketedName(const QString &text, const QString &name)
{
    return name.isEmpty() ? text : text + QStringLiteral(" (") + name + u')';
}

// Gives a box the common caption. Boxes that need another caption call ShowMessageBox themselves.
int Attention(QWidget *owner, const QString &text, int flags)
{
    return ShowMessageBox(owner, text, TxtAttention(), flags);
}

} // namespace

// The built-in service is reported as nullptr, so the result can be passed straight back to
// restore what was there. Installing A over the Qt boxes returns nullptr and then B returns A;
// setting A again returns B, and setting nullptr brings the Qt boxes back.
TMessageBoxService *SetMessageBoxService(TMessageBoxService *service)
{
    TMessageBoxService *previous = gService;
    gService = service ? service : &gQtService;
    return previous == &gQtService ? nullptr : previous;
}

// The request is filled by position, in the field order of TMessageBoxRequest. Text and caption
// are both strings, so reordering those fields would swap them without a compile error.
int ShowMessageBox(QWidget *owner, const QString &text, const QString &caption, int flags)
{
    return gService->Show({ owner, text, caption, flags });
}

// Uses the file-replace caption instead of the common one. The flags decide which answers are
// possible, so the caller has to pass a button set that fits its own handling of the result.
int AskReplaceFile(QWidget *owner, const QString &name, int flags)
{
    return ShowMessageBox(owner, WithBracketedName(TxtFolderHasFileAlready(), name), TxtConfirmFileReplace(), flags);
}

// Unlike the other boxes with a name, this one puts the bracketed name on a line of its own; an
// empty name adds no line.
int ShowFileNotInFolder(QWidget *owner, const QString &name, int flags)
{
    QString text = TxtFileNotInFolder();
    if (!name.isEmpty())
        text += QStringLiteral("\n(") + name + u')';
    return Attention(owner, text, flags);
}

int ShowFileNotFound(QWidget *owner, const QString &name, int flags)
{
    return Attention(owner, WithBracketedName(TxtFileNotFound(), name), flags);
}

// The detail takes the place of a name in the brackets and may be empty, in which case only the
// general text is shown.
int ShowColumnResizeError(QWidget *owner, const QString &detail, int flags)
{
    return Attention(owner, WithBracketedName(TxtColumnResizeError(), detail), flags);
}

// Two lines: what is missing, then the hint on how to mark rows. The box for selected rows differs
// only in its first line and shares the hint.
int ShowNoRowsMarked(QWidget *owner, int flags)
{
    return Attention(owner, TxtNoRowMarkedForPrint() + u'\n' + TxtHintMarkRowsShiftCtrl(), flags);
}

int ShowNoRowsSelected(QWidget *owner, int flags)
{
    return Attention(owner, TxtNoRowSelectedForPrint() + u'\n' + TxtHintMarkRowsShiftCtrl(), flags);
}

// clang-format off
int ShowAccessRestricted(QWidget *owner) { return Attention(owner, TxtAccessRestricted(), MbOk | MbIconError); }
// MbOk is zero, so on its own it means an OK button and no icon, and joined to an icon flag it
// adds nothing. The result of such a box carries no choice and can be ignored.
int ShowRenameFailed(QWidget *owner) { return Attention(owner, TxtRenameFailed(), MbOk); }
int AskConfirmCommand(QWidget *owner) { return Attention(owner, TxtConfirmCommand(), MbYesNo | MbIconQuestion); }
int ShowPasswordsDiffer(QWidget *owner) { return Attention(owner, TxtPasswordsDiffer(), MbOk); }
// The boxes about a locked area join two sentences, the ban itself and the advice to ask for full
// access. The advice is one shared text, so changing it changes all of them.
int ShowTableEditLocked(QWidget *owner) { return Attention(owner, WithBlank(TxtTableEditBan(), TxtAskAdminForFullAccess()), MbOk); }
int ShowStructureEditLocked(QWidget *owner) { return Attention(owner, WithBlank(TxtTableStructureEditBan(), TxtAskAdminForFullAccess()), MbOk); }
int ShowNoTemplateChosen(QWidget *owner) { return Attention(owner, TxtNoTemplateChosen(), MbOk | MbIconError); }
int ShowNoFileChosen(QWidget *owner) { return Attention(owner, TxtNoFileChosen(), MbOk | MbIconWarning); }
int ShowTableEditProhibited(QWidget *owner) { return Attention(owner, TxtTableEditForbidden(), MbOk); }
int ShowDeleteError(QWidget *owner) { return Attention(owner, TxtDeleteError(), MbOk); }
int ShowCopyError(QWidget *owner) { return Attention(owner, TxtCopyError(), MbOk); }
int ShowTemplatesLocked(QWidget *owner) { return Attention(owner, WithBlank(TxtTemplatesWorkBan(), TxtAskAdminForFullAccess()), MbOk); }
int ShowFieldNameExists(QWidget *owner) { return Attention(owner, TxtFieldNameExists(), MbOk); }
int ShowFieldNameForbiddenChars(QWidget *owner) { return Attention(owner, TxtFieldNameForbiddenChars(), MbOk); }
int AskConfirmDelete(QWidget *owner) { return Attention(owner, TxtConfirmDelete(), MbYesNo); }
int ShowChooseDifferentFields(QWidget *owner) { return Attention(owner, TxtChooseDifferentFields(), MbOk); }
// Has no Cancel, so Escape answers No here, while in AskSaveChanges it answers Cancel. Callers
// have to treat the two boxes differently.
int AskSaveBeforeCommand(QWidget *owner) { return Attention(owner, WithBlank(TxtSaveChangesBeforeCommand(), TxtSaveChangesPrompt()), MbYesNo | MbIconQuestion); }
// Three outcomes: IdYes, IdNo and IdCancel. A caller that tests only for IdYes would treat Cancel
// as No.
int AskSaveChanges(QWidget *owner) { return Attention(owner, TxtSaveChangesPrompt(), MbYesNoCancel | MbIconQuestion); }
int ShowFormulasLocked(QWidget *owner) { return Attention(owner, WithBlank(TxtFormulasEditBan(), TxtAskAdminForFullAccess()), MbOk); }
int ShowFormatsLocked(QWidget *owner) { return Attention(owner, WithBlank(TxtFormatsEditBan(), TxtAskAdminForFullAccess()), MbOk); }
int AskConfirmCopyData(QWidget *owner) { return Attention(owner, TxtConfirmDataCopy(), MbYesNo | MbIconQuestion); }
int AskConfirmMoveData(QWidget *owner) { return Attention(owner, TxtConfirmDataMove(), MbYesNo | MbIconQuestion); }
int AskClearTable(QWidget *owner) { return Attention(owner, TxtClearTablePrompt(), MbYesNo); }
int AskClearShownRows(QWidget *owner) { return Attention(owner, TxtClearVisiblePartPrompt(), MbYesNo); }
int AskClearFolder(QWidget *owner) { return Attention(owner, TxtClearFolderPrompt(), MbYesNo); }
int AskClearSelectedRows(QWidget *owner) { return Attention(owner, TxtClearSelectedRowsPrompt(), MbYesNo); }
int AskClearColumnInSelection(QWidget *owner) { return Attention(owner, TxtClearColumnInSelectedRowsPrompt(), MbYesNo); }
int AskDeleteSelectedRows(QWidget *owner) { return Attention(owner, TxtConfirmDeleteSelectedRows(), MbYesNo | MbIconQuestion); }
int AskDeleteMarkedRows(QWidget *owner) { return Attention(owner, TxtConfirmDeleteMarkedRows(), MbYesNo | MbIconQuestion); }
int AskDeleteAllRows(QWidget *owner) { return Attention(owner, TxtConfirmDeleteAllRows(), MbYesNo | MbIconQuestion); }
int AskDeleteFolderRows(QWidget *owner) { return Attention(owner, TxtConfirmDeleteAllRowsInFolder(), MbYesNo | MbIconQuestion); }
int AskDeleteRow(QWidget *owner) { return Attention(owner, TxtConfirmDeleteRow(), MbYesNo | MbIconQuestion); }
int AskDeleteEmptyRows(QWidget *owner) { return Attention(owner, TxtConfirmDeleteEmptyRows(), MbYesNo | MbIconQuestion); }
int AskDeleteRowsWithEmptyCell(QWidget *owner) { return Attention(owner, TxtConfirmDeleteRowsEmptyInColumn(), MbYesNo | MbIconQuestion); }
int AskDeleteColumn(QWidget *owner) { return Attention(owner, TxtConfirmDeleteColumn(), MbYesNo | MbIconQuestion); }
int ShowNoRowsForPriceList(QWidget *owner) { return Attention(owner, WithBlank(TxtNoRowsForPriceList(), TxtUseDoubleClick()), MbOk); }
int ShowRowsGoOutsideFolders(QWidget *owner) { return Attention(owner, TxtRecordsWillGoOutsideFolders(), MbOk | MbIconWarning); }
int AskGoToOutsideFolders(QWidget *owner) { return Attention(owner, WithBlank(TxtRecordsWentOutsideFolders(), TxtGoToFolderPrompt()), MbYesNo | MbIconQuestion); }
int ShowFieldNotDeletable(QWidget *owner) { return Attention(owner, TxtFieldCannotBeDeleted(), MbOk | MbIconError); }
int ShowProgramWillClose(QWidget *owner) { return Attention(owner, WithBlank(TxtProgramWillClose(), TxtSettingsApplyAfterRestart()), MbOk); }
int AskChangeFontVariant(QWidget *owner) { return Attention(owner, WithBlank(TxtFontVariantChangesAllFields(), TxtChangePrompt()), MbYesNo | MbIconQuestion); }
int ShowEditLocked(QWidget *owner) { return Attention(owner, WithBlank(TxtEditBan(), TxtAskAdminForFullAccess()), MbOk); }
int ShowTemplateDeleteLocked(QWidget *owner) { return Attention(owner, WithBlank(TxtTemplateDeleteBan(), TxtAskAdminForFullAccess()), MbOk); }
int AskDeleteObject(QWidget *owner) { return Attention(owner, TxtDeleteChosenObjectPrompt(), MbYesNo); }
// The brackets are written here without a test for an empty name, so the caller is expected to
// pass a real one.
int AskDeleteNamedObject(QWidget *owner, const QString &name) { return Attention(owner, TxtDeleteChosenObjectPrompt() + QStringLiteral(" (") + name + u')', MbYesNo); }
int ShowTemplateRenameLocked(QWidget *owner) { return Attention(owner, WithBlank(TxtTemplateRenameBan(), TxtAskAdminForFullAccess()), MbOk); }
int ShowTemplateRenameError(QWidget *owner) { return Attention(owner, TxtTemplateRenameError(), MbOk | MbIconError); }
int ShowTemplateCreateLocked(QWidget *owner) { return Attention(owner, WithBlank(TxtTemplateCreateBan(), TxtAskAdminForFullAccess()), MbOk); }
int ShowTemplateNameForbiddenChars(QWidget *owner) { return Attention(owner, TxtTemplateNameForbiddenChars(), MbOk | MbIconWarning); }
int AskEditExistingTemplate(QWidget *owner) { return Attention(owner, TxtTemplateExistsEditPrompt(), MbYesNo | MbIconWarning); }
int ShowFieldValuesNotConvertible(QWidget *owner) { return Attention(owner, TxtFieldValuesNotConvertible(), MbOk | MbIconError); }
int ShowSaveChangesFailed(QWidget *owner) { return Attention(owner, TxtSaveChangesFailed(), MbOk | MbIconError); }
int ShowUnsavedChangesLost(QWidget *owner) { return Attention(owner, TxtUnsavedChangesLost(), MbOk | MbIconError); }
int ShowTableReadOnly(QWidget *owner) { return Attention(owner, TxtTableReadOnly(), MbOk | MbIconWarning); }
int ShowFormulaRight(QWidget *owner) { return Attention(owner, TxtAllCorrect(), MbOk); }
int ShowFormulaWrong(QWidget *owner) { return Attention(owner, TxtFunctionError(), MbOk); }
int ShowRecalcIncomplete(QWidget *owner) { return Attention(owner, TxtRecalcIncomplete(), MbOk | MbIconWarning); }
int ShowTooManyPriceTags(QWidget *owner) { return Attention(owner, TxtTooManyPriceTagsForOnePrint(), MbOk | MbIconWarning); }
int ShowNeedWordProcessor(QWidget *owner) { return Attention(owner, TxtNeedWord97(), MbOk); }
int ShowNeedSpreadsheet(QWidget *owner) { return Attention(owner, TxtNeedExcel97(), MbOk); }
int ShowTemplateFieldsMatch(QWidget *owner) { return Attention(owner, TxtTemplateFieldsMatch(), MbOk); }
int ShowChooseNeededRow(QWidget *owner) { return Attention(owner, TxtChooseNeededRow(), MbOk); }
int ShowTemplateOpenFailed(QWidget *owner, const QString &path) { return Attention(owner, WithBlank(TxtTemplateOpenFailed(), path), MbOk | MbIconError); }
// The caption is made of two texts, which is why this box goes past Attention. The body then only
// has to say what to do.
int ShowNoTemplateToAddChosen(QWidget *owner) { return ShowMessageBox(owner, TxtChooseNeededTemplate(), WithBlank(TxtAttention(), TxtNoTemplateChosen()), MbOk); }
// MbDefButton2 makes Enter answer No, so a hasty key press deletes nothing.
int AskDeleteWaitingTemplate(QWidget *owner, const QString &name) { return Attention(owner, TxtConfirmTemplateDelete() + QStringLiteral(" \"") + name + u'"', MbYesNo | MbIconQuestion | MbDefButton2); }
int AskOverwriteTemplate(QWidget *owner) { return Attention(owner, TxtTemplateExistsOverwritePrompt(), MbYesNo | MbIconWarning); }
int AskCheckTemplateFields(QWidget *owner) { return Attention(owner, TxtCheckTagFieldsMatchPrompt(), MbYesNo); }
int AskEditThisTemplate(QWidget *owner) { return Attention(owner, TxtEditThisTemplatePrompt(), MbYesNo); }
int ShowFieldValueRefused(QWidget *owner, const QString &caption) { return Attention(owner, TxtFieldValueInvalid() + QStringLiteral(" \"") + caption + u'"', MbOk | MbIconWarning); }
int ShowDatabaseBusy(QWidget *owner) { return Attention(owner, TxtDatabaseBusy(), MbOk | MbIconWarning); }
int ShowProgramAlreadyRunning(QWidget *owner) { return Attention(owner, TxtProgramAlreadyRunning(), MbOk); }
int ShowSheetTemplateCreateError(QWidget *owner) { return ShowMessageBox(owner, TxtSheetTemplateCreateError(), TxtAttentionError(), MbOk); }
int ShowDocumentCreateError(QWidget *owner) { return ShowMessageBox(owner, TxtDocumentCreateError(), TxtAttentionError(), MbOk); }
int ShowExportTableError(QWidget *owner) { return Attention(owner, TxtExportTableError(), MbOk | MbIconError); }
int AskSaveTemplate(QWidget *owner) { return ShowMessageBox(owner, TxtSaveTemplatePrompt(), WithBlank(TxtAttention(), TxtTemplateChangedNeedsSave()), MbYesNo); }
int ShowTemplateCloseError(QWidget *owner) { return Attention(owner, TxtTemplateCloseError(), MbOk | MbIconError); }
int ShowPutCursorInTagFrame(QWidget *owner) { return ShowMessageBox(owner, TxtPutCursorInTagFrame(), TxtAttentionError(), MbOk); }
int AskCloseOpenWorkbooks(QWidget *owner) { return Attention(owner, TxtCloseOpenWorkbooks(), MbYesNo); }
// The flags come to 0x104: the button mask leaves Yes/No, the icon mask leaves 0, so no icon is
// shown, and the default is No.
int AskClearSheet(QWidget *owner) { return Attention(owner, TxtClearSheetPrompt(), MbYesNo | MbDefButton2); }
// The caption is read at the time of the call and is empty if no title has been set yet.
int ShowErrorText(QWidget *owner, const QString &text) { return ShowMessageBox(owner, text, ApplicationTitle(), MbOk); }
int ShowPriceListInUse(QWidget *owner, const QString &path) { return Attention(owner, WithBlank(TxtPriceListInUse(), path), MbOk | MbIconWarning); }
int ShowTagDocumentInUse(QWidget *owner, const QString &path) { return Attention(owner, WithBlank(TxtTagDocumentInUse(), path), MbOk | MbIconWarning); }
// clang-format on

QString ApplicationTitle()
{
    // qApp is null before the application object is built and after it is destroyed. A title never
    // set reads as an invalid QVariant, which also turns into an empty string.
    return qApp ? qApp->property("ornavikApplicationTitle").toString() : QString();
}

// Call it after the application object exists: before that the title is dropped silently. The
// property name has to match the one ApplicationTitle reads, since a dynamic property is found by
// its string alone.
void SetApplicationTitle(const QString &title)
{
    if (qApp)
        qApp->setProperty("ornavikApplicationTitle", title);
}
