// The dialog both office plug-ins show to add the templates waiting in a folder to the
// template folder.
#pragma once

#include "plugins/office/TemplateAddFlow.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

class TTemplateAddForm : public QDialog
{
    Q_OBJECT

public:
    // openButtonName: the object name of the button that opens the chosen template.
    TTemplateAddForm(TTemplateAddKind kind, const QString &templateFolder, const QString &waitingFolder,
                     const char *openButtonName, QWidget *owner);

    // The flow behind the dialog; its hooks run the check and the editor.
    TTemplateAddFlow &Flow() { return FFlow; }

    QLabel *Label1;
    QListWidget *CBNewCNN;
    QToolButton *SBOpen;
    QToolButton *SBDel;
    QToolButton *SBPapka;
    QPushButton *BitBAdd;
    QPushButton *BitBClose;

private:
    // Runs an action of the flow and shows the list, caption and buttons after it.
    void Act(void (TTemplateAddFlow::*action)());
    void ShowFlow();

    TTemplateAddFlow FFlow;
    bool FShowing = false;
};
