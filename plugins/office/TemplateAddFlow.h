// Adding price-tag templates: the templates waiting in one folder are listed, opened,
// deleted, fetched from anywhere on the disk, and added under a free name to the
// template folder, each then offered to the check and the editor. Kept apart from the
// dialogs of the two office plug-ins that show it.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// What differs between the word-processor and the spreadsheet templates.
struct TTemplateAddKind
{
    // The two extensions, without dots ("doc", "docx").
    QStringList Extensions;
    // Appended to a name that ends in neither (".DOC").
    QString AddedSuffix;
    // The file dialog's suffix for a typed name ("doc").
    QString DefaultSuffix;
    // After the list is filled again, the selection stays at its place (the last name
    // when it is past the end), or with its name (else the first).
    enum class TReselect { ByIndex, ByName } Reselect = TReselect::ByIndex;
};

class TTemplateAddFlow
{
public:
    TTemplateAddFlow(TTemplateAddKind kind, const QString &templateFolder, const QString &waitingFolder);

    // The line editor that asks for another name: 1 for OK, the text edited in place.
    std::function<int(QString &text, const QString &prompt)> EditName;
    // Run with an added template when the user wants it checked, or edited.
    std::function<void(const QString &file)> CheckHook;
    std::function<void(const QString &file)> EditHook;
    // The owner of the boxes and the file dialog.
    QWidget *Owner = nullptr;
    // Run after each refill, so that what shows the list shows it before the next box.
    std::function<void()> Refilled;

    // The waiting templates: the files with the first extension by name, then those
    // with the second (any letter case).
    const QStringList &Names() const { return FNames; }
    // From 0; -1 when none is chosen.
    int Selected() const { return FSelected; }
    QString SelectedName() const;
    void Select(int index);
    // Lists the waiting folder again, keeping the selection by the kind's rule.
    void Refill();

    // "Добавляем шаблон ценника - " and the chosen name, or the text that says there
    // are none.
    QString Caption() const;
    // "Добавить", "Открыть шаблон" and "Удалить шаблон" are enabled while names wait.
    bool ButtonsEnabled() const { return !FNames.isEmpty(); }

    // "Открыть шаблон": the chosen template in the desktop's program.
    void Open();
    // "Удалить шаблон": asked first, No the default.
    void Delete();
    // "Найти на локальном диске и добавить": a file chosen anywhere is copied into the
    // waiting folder, over a file of its name only when the user says so.
    void Fetch();
    // "Добавить": the chosen template moves into the template folder under its name, or
    // under another one the user types while the name is taken.
    void Add();

    QString WaitingPath(const QString &name) const;

private:
    bool HasKindExtension(const QString &name) const;
    // Asks the line editor until it gives a name a file can have; false when cancelled.
    bool AskOtherName(QString &name);
    bool ChosenOrSay();

    TTemplateAddKind FKind;
    QString FTemplateFolder;
    QString FWaitingFolder;
    QStringList FNames;
    int FSelected = -1;
};
