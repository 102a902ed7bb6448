// The folder-choice dialog, through one replaceable service so that tests can answer
// it with a folder of their own.
#pragma once

#include <QString>

class QWidget;

class TFolderDialog
{
public:
    virtual ~TFolderDialog() = default;
    // The chosen folder; empty when cancelled.
    virtual QString ChooseFolder(QWidget *owner, const QString &caption, const QString &startFolder) = 0;
};

// Replaces the dialog (nullptr restores the desktop's); returns the one before.
TFolderDialog *SetFolderDialog(TFolderDialog *dialog);

QString ChooseFolder(QWidget *owner, const QString &caption, const QString &startFolder);
