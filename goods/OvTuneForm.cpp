#include "goods/OvTuneForm.h"

#include "foundation/LibPathsFiles.h"
#include "foundation/LibSysAllStrings.h"
#include "foundation/OvTextBank.h"
#include "goods/WindowPlacement.h"

#include <QWidget>

#include <algorithm>

TOvTuneForm::TOvTuneForm(QWidget *owner, const QString &name)
    : QObject(owner)
    , FForm(owner)
    , FTextBank(new TOvTextBank(this, SettingsIniFile()))
{
    setObjectName(name);
}

QString TOvTuneForm::Section() const
{
    return FSection.isEmpty() ? objectName() : FSection;
}

void TOvTuneForm::LoadPlacement()
{
    if (!FForm || !FTextBank)
        return;
    FTextBank->SetSection(Section());
    const QString name = FForm->objectName();
    const Qt::WindowState state = IntToWindowState(FTextBank->ReadInteger(name + ".WindowState", 0));
    QRect placement(FTextBank->ReadInteger(name + ".Left", 5), FTextBank->ReadInteger(name + ".Top", 5),
                    std::max(FTextBank->ReadInteger(name + ".Width", 800), 10),
                    std::max(FTextBank->ReadInteger(name + ".Height", 500), 10));

    // A screen that was there at the last run may be gone. The frame counts, once the
    // window manager has given the form one.
    const QSize frame = FForm->frameGeometry().size() - FForm->size();
    const QRect clamped = ClampToScreens(placement.adjusted(0, 0, frame.width(), frame.height()), ScreenWorkAreas());
    placement = QRect(clamped.topLeft(), clamped.size() - frame);

    // Position and size first: a maximized window keeps them for when it is restored.
    FForm->setWindowState(FForm->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    FForm->move(placement.topLeft());
    FForm->resize(placement.size().expandedTo(QSize(10, 10)));
    FForm->setWindowState((FForm->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)) | state);
}

void TOvTuneForm::SavePlacement()
{
    if (!FForm || !FTextBank)
        return;
    FTextBank->SetSection(Section());
    const QString name = FForm->objectName();
    QPoint position = FForm->pos();
    QSize size = FForm->size();
    const Qt::WindowStates state = FForm->windowState();
    const QRect normal = FForm->normalGeometry();
    if ((state & (Qt::WindowMinimized | Qt::WindowMaximized)) && normal.isValid()) {
        // The normal geometry is that of the client area; the frame stays as it is.
        position = normal.topLeft() - (FForm->geometry().topLeft() - FForm->pos());
        size = normal.size();
    }
    FTextBank->WriteInteger(name + ".Left", position.x());
    FTextBank->WriteInteger(name + ".Top", position.y());
    FTextBank->WriteInteger(name + ".Width", size.width());
    FTextBank->WriteInteger(name + ".Height", size.height());
    FTextBank->WriteInteger(name + ".WindowState", WindowStateToInt(state));
    FTextBank->UpdateFile();
}
