// A folder dialog for tests: records each question and answers with a set folder.
#pragma once

#include "platform/FolderDialog.h"

#include <QList>

class TScriptedFolderDialog : public TFolderDialog
{
public:
    // Installs itself for its lifetime.
    TScriptedFolderDialog() { FPrevious = SetFolderDialog(this); }
    ~TScriptedFolderDialog() override { SetFolderDialog(FPrevious); }

    struct TQuestion
    {
        QString Caption;
        QString StartFolder;
    };

    // The answer to every question; empty means cancelled.
    QString Answer;
    QList<TQuestion> Asked;

    QString ChooseFolder(QWidget *, const QString &caption, const QString &startFolder) override
    {
        Asked.append({ caption, startFolder });
        return Answer;
    }

private:
    TFolderDialog *FPrevious = nullptr;
};
