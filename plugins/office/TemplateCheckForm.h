// The check dialog both office plug-ins show over a template's field check: the markers
// that name no column, the captions to put in their place, and the planned changes.
#pragma once

#include "plugins/office/TemplateFieldCheck.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

class TTemplateCheckForm : public QDialog
{
    Q_OBJECT

public:
    TTemplateCheckForm(TTemplateLabelOffice &office, const QString &templateFile, const QStringList &captions,
                       QWidget *owner);

    // Reads the template and starts over (also "Очистить").
    TTemplateFieldCheck::TScan ScanTemplate();
    // Scans and, when markers name no column, shows the dialog until it is closed.
    // False when the office program cannot be run.
    bool Run();

    TTemplateFieldCheck &Check() { return FCheck; }

    QLabel *StaticText1;
    QListWidget *fieldsh;
    QComboBox *fieldst;
    QPushButton *BitBZamenit;
    QListWidget *fieldsnh;
    QListWidget *fieldsnt;
    QToolButton *SB_del;
    QListWidget *fieldshd;
    QToolButton *SB_vostan;
    QPushButton *BitBCleare;
    QPushButton *BitBSave;
    QPushButton *BitBClose;

private:
    void Replace();
    void Delete();
    void Restore();
    void Clear();
    void Save();
    // Shows the check's lists, each keeping its chosen line where it can.
    void ShowLists();

    TTemplateFieldCheck FCheck;
};
