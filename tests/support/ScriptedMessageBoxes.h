// A message-box service for tests: records every box and answers from a script.
#pragma once

#include "foundation/LibMessageBox.h"

#include <QList>
#include <QStringList>

class TScriptedMessageBoxes : public TMessageBoxService
{
public:
    // Installs itself for its lifetime.
    TScriptedMessageBoxes() { FPrevious = SetMessageBoxService(this); }
    ~TScriptedMessageBoxes() override { SetMessageBoxService(FPrevious); }

    // Answers given in order; when they run out, boxes answer DefaultAnswer.
    QList<int> Answers;
    int DefaultAnswer = IdOk;
    QList<TMessageBoxRequest> Shown;

    int Show(const TMessageBoxRequest &request) override
    {
        Shown.append(request);
        return Answers.isEmpty() ? DefaultAnswer : Answers.takeFirst();
    }

    // The boxes shown, each as "caption: text".
    QStringList Texts() const
    {
        QStringList texts;
        for (const TMessageBoxRequest &box : Shown)
            texts.append(box.Caption + QStringLiteral(": ") + box.Text);
        return texts;
    }

private:
    TMessageBoxService *FPrevious = nullptr;
};
