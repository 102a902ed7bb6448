// Password dialogs for tests: answered from a script, a missing answer being Cancel.
#pragma once

#include "foundation/LibPasswords.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Installs itself for its lifetime and puts the previous service back at the end, so nested
// instances must go in reverse order.
class TScriptedPasswordEntry : public TPasswordEntryService
{
public:
    TScriptedPasswordEntry() { FPrevious = SetPasswordEntryService(this); }
    ~TScriptedPasswordEntry() override { SetPasswordEntryService(FPrevious); }

    // Each entry is the password and its repetition, used up in order; an empty optional is
    // Cancel.
    QList<std::optional<std::pair<QString, QString>>> NewAnswers;
    QList<std::optional<QString>> Answers;

    bool AskNewPassword(QString *password, QString *repeated) override
    {
        // The two texts are handed over uncompared, so a test can script a mismatch. On Cancel the
        // caller's strings stay untouched.
        const auto answer = NewAnswers.isEmpty() ? std::nullopt : NewAnswers.takeFirst();
        if (!answer)
            return false;
        *password = answer->first;
        *repeated = answer->second;
        return true;
    }
    bool AskPassword(QString *password) override
    {
        const auto answer = Answers.isEmpty() ? std::nullopt : Answers.takeFirst();
        if (!answer)
            return false;
        *password = *answer;
        return true;
    }

private:
    TPasswordEntryService *FPrevious = nullptr;
};
