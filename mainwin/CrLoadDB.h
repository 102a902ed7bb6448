// The reload dialog: the sources whose import settings were saved, each with a button
// that reloads it silently with those settings and one that opens the plug-in's dialog
// for it, a button that imports a new source, and a menu that deletes saved settings.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QString>

#include <functional>

class QMenu;
class QScrollArea;
class QTimer;
class QWidget;

// A source button: it holds the source file.
class TMyButton : public QPushButton
{
    Q_OBJECT

public:
    TMyButton(const QString &caption, const QString &sourceFile, QWidget *parent);

    QString SourceFile() const { return FSourceFile; }

private:
    QString FSourceFile;
};

// An import of a source file: mode 1 silently with its saved settings, 0 with the
// plug-in's dialog.
using TSourceImport = std::function<void(const QString &file, int mode)>;

class TCrLoadDB_ : public QDialog
{
    Q_OBJECT

public:
    explicit TCrLoadDB_(QWidget *owner = nullptr);

    TSourceImport OnTextSource;
    TSourceImport OnDatabaseSource;

    // Empties the buttons and the delete menu and fills them from the saved settings:
    // the text sources, then the database sources; a source the plug-in cannot name
    // ("???" or nothing) is left out, one whose file is gone gets a disabled source button.
    void BuildList();
    // Imports by the file's extension: ".TXT" as text, ".DBF", ".DB" and ".MDB" as a
    // database table; anything else is not imported.
    void ImportSource(const QString &file, int mode);
    // "Найти новый": a file chosen in the open dialog, imported with its dialog.
    void FindNew();
    // "Удалить": the delete menu at the mouse, unless the external-data password is set.
    void ShowDeleteMenu();
    // A delete menu item: asks, deletes its settings file and builds the list again.
    void DeleteSettings(const QString &settingsFile, const QString &name);

    QWidget *Panel1;
    QPushButton *SBFind;
    QPushButton *SBDel;
    QPushButton *SBReload; // hidden: builds the list again
    QScrollArea *ScrollBox1;
    QWidget *ScrollContent;
    QWidget *Panel2;
    QPushButton *CancelBtn;
    QMenu *PopupMenuFrm;
    QTimer *TimerReLoadButtons;

private:
    void SourceClicked(TMyButton *button);
    void SettingsClicked(TMyButton *button);
};
