// Keeps a form's window state, position and size in the settings between runs, under
// keys made of the form's name and ".WindowState", ".Left", ".Top", ".Width" and
// ".Height" in a section of its own.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;
class TOvTextBank;

class TOvTuneForm : public QObject
{
    Q_OBJECT

public:
    // The owner is the form whose placement is kept; the component's own name stands
    // for an empty section.
    explicit TOvTuneForm(QWidget *owner, const QString &name = QString());

    QString Section() const;
    void SetSection(const QString &section) { FSection = section; }

    // Missing keys give a normal window at 5, 5 of 800 by 500; a width or height below
    // 10 becomes 10; the placement is then brought onto the screens that exist.
    void LoadPlacement();
    // Writes left, top, width, height (of the normal window while maximized or
    // minimized) and the window state 0..2.
    void SavePlacement();

    // What a dialog calls when it is shown, and the settings keeper at load and save.
    void Restore() { LoadPlacement(); }
    void LoadTunes() { LoadPlacement(); }
    void SaveTunes() { SavePlacement(); }

private:
    QPointer<QWidget> FForm;
    TOvTextBank *FTextBank;
    QString FSection;
};
