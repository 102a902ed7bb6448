/*
 * Passes folder questions to the current dialog object, the desktop's own unless a replacement is
 * set.
 */
#include "platform/FolderDialog.h"

#include <QFileDialog>

namespace {

class TQtFolderDialog : public TFolderDialog
{
public:
    QString ChooseFolder(QWidget *owner, const QString &caption, const QString &startFolder) override
    {
        return QFileDialog::getExistingDirectory(owner, caption, startFolder, QFileDialog::ShowDirsOnly);
    }
};

TQtFolderDialog gQtFolderDialog;
TFolderDialog *gFolderDialog = &gQtFolderDialog;

} // namespace

TFolderDialog *SetFolderDialog(TFolderDialog *dialog)
{
    TFolderDialog *previous = gFolderDialog;
    gFolderDialog = dialog ? dialog : &gQtFolderDialog;
    // The built-in dialog comes back as nullptr, which SetFolderDialog takes as the request to
    // restore it; a replacement stays owned by its caller.
    return previous == &gQtFolderDialog ? nullptr : previous;
}

QString ChooseFolder(QWidget *owner, const QString &caption, const QString &startFolder)
{
    return gFolderDialog->ChooseFolder(owner, caption, startFolder);
}
