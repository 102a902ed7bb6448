/*
 * Forwards colour requests to gColorDialog, which is the Qt dialog until SetColorDialog puts
 * another in its place.
 */
#include "platform/ColorDialog.h"

#include <QColorDialog>

namespace {

class TQtColorDialog : public TColorDialog
{
public:
    QColor ChooseColor(QWidget *owner, const QColor &initial) override
    {
        // Qt's own dialog: it always shows the custom colours, as a dialog opened in full.
        QColorDialog dialog(initial, owner);
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        // A default QColor is invalid, which is how cancelling is told from choosing black.
        return dialog.exec() == QDialog::Accepted ? dialog.selectedColor() : QColor();
    }
};

TQtColorDialog gQtColorDialog;
TColorDialog *gColorDialog = &gQtColorDialog;

} // namespace

TColorDialog *SetColorDialog(TColorDialog *dialog)
{
    TColorDialog *previous = gColorDialog;
    gColorDialog = dialog ? dialog : &gQtColorDialog;
    // nullptr stands for the built-in dialog, so passing the result back restores it.
    return previous == &gQtColorDialog ? nullptr : previous;
}

QColor ChooseColor(QWidget *owner, const QColor &initial)
{
    return gColorDialog->ChooseColor(owner, initial);
}
