#include "platform/ShellFileList.h"

TShellFileList::TShellFileList(QWidget *parent)
    : TShellListView(parent)
{
    SetViewStyle(vsReport);
    SetGridLines(true);
    SetMultiSelect(true);
}
