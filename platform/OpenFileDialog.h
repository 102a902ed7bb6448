// The open-file and save-file dialogs, through one replaceable service so that tests
// can answer them with files of their own.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

struct TFileDialogRequest
{
    QString Caption;
    QString StartFolder;
    QString InitialFile;
    // Qt name filters, one an entry ("Таблица в формате TXT (*.txt)").
    QStringList Filters;
    // Added to a typed name without an extension (no dot), as the Windows dialog did.
    QString DefaultSuffix;
    // The chosen filter, from 1 as the Windows dialog counts them; 0 means the first.
    int FilterIndex = 0;
    // Save dialog only: ask before replacing an existing file.
    bool ConfirmOverwrite = true;
};

class TOpenFileDialog
{
public:
    virtual ~TOpenFileDialog() = default;
    // The chosen existing file; empty when cancelled. Sets FilterIndex to the filter used.
    virtual QString ChooseOpenFile(QWidget *owner, TFileDialogRequest &request) = 0;
    // The chosen file to write; empty when cancelled. Sets FilterIndex to the filter used.
    virtual QString ChooseSaveFile(QWidget *owner, TFileDialogRequest &request) = 0;
};

// Replaces the dialogs (nullptr restores the desktop's); returns the one before.
TOpenFileDialog *SetOpenFileDialog(TOpenFileDialog *dialog);

QString ChooseOpenFile(QWidget *owner, TFileDialogRequest &request);
QString ChooseSaveFile(QWidget *owner, TFileDialogRequest &request);

// The short form: caption, start folder, initial file, filters, default suffix and the
// filter index in and out.
QString ChooseOpenFile(QWidget *owner, const QString &caption, const QString &startFolder,
                       const QString &initialFile, const QStringList &filters,
                       const QString &defaultSuffix, int *filterIndex = nullptr);
