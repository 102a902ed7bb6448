#include "platform/ShellFileList.h"

#include "platform/PathTools.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QLocale>

#include <algorithm>

namespace {

enum { ColumnName, ColumnSize, ColumnDate, ColumnCount };

QTableWidgetItem *ReadOnlyItem(const QString &text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(alignment);
    return item;
}

} // namespace

TShellFileList::TShellFileList(QWidget *parent)
    : QTableWidget(0, ColumnCount, parent)
    , FWatcher(new QFileSystemWatcher(this))
{
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(ColumnName, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(ColumnSize, QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(ColumnDate, QHeaderView::ResizeToContents);
    connect(FWatcher, &QFileSystemWatcher::directoryChanged, this, &TShellFileList::Refresh);
}

void TShellFileList::SetFolder(const QString &folder)
{
    if (!FWatcher->directories().isEmpty())
        FWatcher->removePaths(FWatcher->directories());
    FFolder = folder;
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        FWatcher->addPath(folder);
    Refresh();
}

void TShellFileList::Refresh()
{
    QStringList selected;
    for (const QString &path : SelectedFiles())
        selected.append(QFileInfo(path).fileName());
    const QLocale locale;
    const QStringList names = ListFilesSorted(FFolder);
    clearContents();
    setRowCount(int(names.size()));
    for (int row = 0; row < names.size(); ++row) {
        const QFileInfo info(JoinPath(FFolder, names.at(row)));
        setItem(row, ColumnName, ReadOnlyItem(names.at(row)));
        setItem(row, ColumnSize,
                ReadOnlyItem(locale.formattedDataSize(info.size()), Qt::AlignRight | Qt::AlignVCenter));
        setItem(row, ColumnDate, ReadOnlyItem(locale.toString(info.lastModified(), QLocale::ShortFormat)));
    }
    for (const QString &name : selected)
        SelectFile(name);
}

QStringList TShellFileList::FileNames() const
{
    QStringList names;
    for (int row = 0; row < rowCount(); ++row)
        names.append(item(row, ColumnName)->text());
    return names;
}

QStringList TShellFileList::SelectedFiles() const
{
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows(ColumnName))
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QStringList paths;
    for (int row : rows)
        paths.append(JoinPath(FFolder, item(row, ColumnName)->text()));
    return paths;
}

void TShellFileList::SelectFile(const QString &name)
{
    const int row = int(FileNames().indexOf(name));
    if (row < 0)
        return;
    selectionModel()->select(model()->index(row, ColumnName), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    setCurrentCell(row, ColumnName, QItemSelectionModel::NoUpdate);
}
