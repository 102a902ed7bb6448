// The window behaviour of the import dialogs.
#include "plugins/import/ImportForm.h"

#include "foundation/Bcompon.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The width of the window showing only its top bar.
constexpr int kNormalWidth = 720;

} // namespace

// Builds the top bar and an empty PanelBody. The timers are only configured here; the show and
// resize handlers start them. A derived dialog fills PanelBody first and then calls
// ShowTopBarOnly.
TImportForm::TImportForm(QWidget *owner, const QString &name, const QString &caption, const QString &parametersName,
                         const QString &loadName)
    : QDialog(owner)
{
    setObjectName(name);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(caption);

    PanelTop = new TCaptionPanel(this);
    PanelTop->setObjectName("PanelTop");
    PanelTop->SetBevelOuter(TCaptionPanel::BevelRaised);
    ParametersButton = new QPushButton(PanelTop);
    ParametersButton->setObjectName(parametersName);
    SetControlCaption(ParametersButton, TxtLoadParameters());
    LoadButton = new QPushButton(PanelTop);
    LoadButton->setObjectName(loadName);
    SetControlText(LoadButton, TxtLoad(), TxtContinue());
    LoadButton->setDefault(true);
    Button3 = new QPushButton(PanelTop);
    Button3->setObjectName("Button3");
    Button3->hide();
    auto *bar = new QHBoxLayout(PanelTop);
    bar->setContentsMargins(6, 6, 6, 6);
    bar->addWidget(ParametersButton);
    bar->addWidget(LoadButton);
    bar->addWidget(Button3);
    bar->addStretch();
    // Taken after the buttons are in the layout, since the hint depends on them. SetCollapsed
    // later uses this fixed height as the height of the whole collapsed window.
    PanelTop->setFixedHeight(bar->sizeHint().height());

    PanelBody = new QWidget(this);
    PanelBody->setObjectName("PanelBody");

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(100);
    // With a single shot, each new start() begins the 100 ms again, so a burst of resize events
    // ends in one layout after the last of them.
    Timer1->setSingleShot(true);
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(300);
    Timer2->setSingleShot(true);

    auto *layout = new QVBoxLayout(this);
    // The panels appear as the window is maximized: a minimum size growing with them
    // would make the window resize itself and lose the maximized state.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PanelTop);
    layout->addWidget(PanelBody, 1);
}

void TImportForm::SetSource(const QString &file, const QString &previousFile, bool tuned, int mode)
{
    FFile = file;
    FPreviousFile = previousFile;
    FTuned = tuned;
    FMode = mode;
}

void TImportForm::Run()
{
    if (FTuned && FMode == 1) {
        // No show event comes on the silent path, so FormShow is called by hand to read the source
        // and settings. Timer2 is stopped afterwards so that a pending tick cannot apply the
        // settings a second time beside LoadSilently.
        FormShow();
        Timer2->stop();
        if (LoadSilently())
            return;
        // No saved settings to load with: the dialog opens as a call with it does.
        FMode = 0;
    }
    exec();
}

void TImportForm::ToggleMaximized()
{
    if (windowState() & Qt::WindowMaximized)
        showNormal();
    else
        showMaximized();
}

void TImportForm::ShowTopBarOnly()
{
    SetCollapsed(true);
}

void TImportForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // This class only reads FShown. A FormShow that leaves it false would run again at every
    // showing. Once it is set, a settings-driven call with the dialog starts Timer2 here instead,
    // which is also how a silent call that fell back to mode 0 gets its settings applied.
    if (!FShown)
        FormShow();
    else if (!Timer2->isActive() && FTuned && FMode == 0)
        Timer2->start();
    Timer1->start();
}

void TImportForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Timer1->start();
}

void TImportForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Both ToggleMaximized and the window's own title bar buttons arrive here, so the panels
    // follow the window state without either having to touch them.
    if (event->type() == QEvent::WindowStateChange)
        SetCollapsed(!(windowState() & Qt::WindowMaximized));
}

void TImportForm::SetCollapsed(bool collapsed)
{
    // isHidden() reports the body's own flag, even before the dialog is on screen, whereas
    // isVisible() would be false for any child of an unshown window. Returning when nothing
    // changes also avoids a needless resize.
    if (PanelBody->isHidden() == collapsed)
        return;
    PanelBody->setVisible(!collapsed);
    // Only collapsing sets a size; when the body reappears, the maximized state has already given
    // the window its size.
    if (collapsed)
        resize(kNormalWidth, PanelTop->height());
}
