// A list of the files of one folder, as a file manager shows them in detail view: files
// only (no folders), in name order, with grid lines, whole-row selection of several
// files, refreshed whenever the folder changes.
#pragma once

#include "platform/ShellListView.h"

class TShellFileList : public TShellListView
{
    Q_OBJECT

public:
    explicit TShellFileList(QWidget *parent = nullptr);

    void SetFolder(const QString &folder) { SetRoot(folder); }
    QString Folder() const { return Root(); }
};
