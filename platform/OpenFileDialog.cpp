/*
 * Answers open and save requests with Qt's file dialog, or with a replacement service. The free
 * functions pass each request to the service gOpenFileDialog points at. The built-in service sends
 * both modes to RunDialog, which sets the dialog up from the request and writes the filter used
 * back into it. The pointer is one plain global shared by all callers, so a replacement affects
 * every later dialog until it is put back.
 */
#include "platform/OpenFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// The folder, or the nearest one above it that exists: a folder not made yet (the
// documents folder of a fresh account) would otherwise be offered as a file name.
QString ExistingFolder(const QString &folder)
{
    QString path = folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Climbs one level a pass. The root is its own parent, so the equality test ends the loop
    // there with an empty path.
    while (!path.isEmpty() && !QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).absolutePath();
        path = parent == path ? QString() : parent;
    }
    return path;
}

QString RunDialog(QWidget *owner, TFileDialogRequest &request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(owner, request.Caption, ExistingFolder(request.StartFolder));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.Filters.isEmpty()) {
        dialog.setNameFilters(request.Filters);
        // The request counts filters from 1 and the list from 0: 3 picks entry 2, and both 0 and 1
        // pick entry 0. A number past the end leaves the dialog's own choice.
        const int index = request.FilterIndex > 0 ? request.FilterIndex - 1 : 0;
        if (index < request.Filters.size())
            dialog.selectNameFilter(request.Filters.at(index));
    }
    if (!request.DefaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.DefaultSuffix);
    if (!request.ConfirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.InitialFile.isEmpty())
        dialog.selectFile(request.InitialFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Reached only after a file was accepted, so cancelling leaves FilterIndex as it came in. A
    // filter text not found in the list counts as the first.
    const int chosen = request.Filters.indexOf(dialog.selectedNameFilter());
    request.FilterIndex = chosen >= 0 ? chosen + 1 : 1;
    return QDir::cleanPath(QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath());
}

class TQtOpenFileDialog : public TOpenFileDialog
{
public:
    QString ChooseOpenFile(QWidget *owner, TFileDialogRequest &request) override
    {
        return RunDialog(owner, request, QFileDialog::AcceptOpen);
    }
    QString ChooseSaveFile(QWidget *owner, TFileDialogRequest &request) override
    {
        return RunDialog(owner, request, QFileDialog::AcceptSave);
    }
};

TQtOpenFileDialog gQtOpenFileDialog;
TOpenFileDialog *gOpenFileDialog = &gQtOpenFileDialog;

} // namespace

TOpenFileDialog *SetOpenFileDialog(TOpenFileDialog *dialog)
{
    TOpenFileDialog *previous = gOpenFileDialog;
    // The pointer is never null, so the forwarding functions need no check.
    gOpenFileDialog = dialog ? dialog : &gQtOpenFileDialog;
    // The built-in service is reported as nullptr, so the result can be handed back to this
    // function to restore the earlier state. Nothing is deleted here.
    return previous == &gQtOpenFileDialog ? nullptr : previous;
}

QString ChooseOpenFile(QWidget *owner, TFileDialogRequest &request)
{
    return gOpenFileDialog->ChooseOpenFile(owner, request);
}

QString ChooseSaveFile(QWidget *owner, TFileDialogRequest &request)
{
    return gOpenFileDialog->ChooseSaveFile(owner, request);
}

QString ChooseOpenFile(QWidget *owner, const QString &caption, const QString &startFolder,
                       const QString &initialFile, const QStringList &filters,
                       const QString &defaultSuffix, int *filterIndex)
{
    // The values follow the member order of TFileDialogRequest, so reordering that struct means
    // changing this list too.
    TFileDialogRequest request{ caption, startFolder, initialFile, filters, defaultSuffix,
                                filterIndex ? *filterIndex : 0, true };
    const QString file = ChooseOpenFile(owner, request);
    if (filterIndex && !file.isEmpty())
        *filterIndex = request.FilterIndex;
    return file;
}
