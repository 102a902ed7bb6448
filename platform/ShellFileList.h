// A list of the files of one folder, as a file manager shows them in detail view: files
// only (no folders), in name order, with grid lines and whole-row selection, refreshed
// whenever the folder changes.
#pragma once

#include <QStringList>
#include <QTableWidget>

class QFileSystemWatcher;

class TShellFileList : public QTableWidget
{
    Q_OBJECT

public:
    explicit TShellFileList(QWidget *parent = nullptr);

    void SetFolder(const QString &folder);
    QString Folder() const { return FFolder; }
    // Reads the folder again; the files that were selected stay selected.
    void Refresh();

    QStringList FileNames() const;
    // Full paths of the selected files, in list order.
    QStringList SelectedFiles() const;
    void SelectFile(const QString &name);

private:
    QString FFolder;
    QFileSystemWatcher *FWatcher;
};
