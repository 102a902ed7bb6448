// Open- and save-file dialogs for tests: record each request and answer with set files.
#pragma once

#include "platform/OpenFileDialog.h"

#include <QList>

class TScriptedOpenFileDialog : public TOpenFileDialog
{
public:
    // Installs itself for its lifetime.
    TScriptedOpenFileDialog() { FPrevious = SetOpenFileDialog(this); }
    ~TScriptedOpenFileDialog() override { SetOpenFileDialog(FPrevious); }

    // The answers, taken in order; when they run out, the last one again (empty means
    // cancelled). AnswerFilterIndex is the filter reported as used (0 leaves it as asked).
    QStringList Answers;
    int AnswerFilterIndex = 0;
    QList<TFileDialogRequest> Asked;
    QList<bool> WasSave;

    QString ChooseOpenFile(QWidget *, TFileDialogRequest &request) override { return Answer(request, false); }
    QString ChooseSaveFile(QWidget *, TFileDialogRequest &request) override { return Answer(request, true); }

private:
    QString Answer(TFileDialogRequest &request, bool save)
    {
        Asked.append(request);
        WasSave.append(save);
        if (Answers.isEmpty())
            return {};
        const QString answer = Answers.size() > 1 ? Answers.takeFirst() : Answers.constFirst();
        if (!answer.isEmpty() && AnswerFilterIndex > 0)
            request.FilterIndex = AnswerFilterIndex;
        return answer;
    }

    TOpenFileDialog *FPrevious = nullptr;
};
