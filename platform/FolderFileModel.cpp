/*
 * Keeps a snapshot of one folder's files and serves it as a table of name, size, type and date.
 * SetFolder moves the watcher to the new folder and calls Refresh, and the watcher's signal calls
 * Refresh again on later changes. Name, size and date come from the snapshot, while the type and
 * icon are looked up when a view asks for them.
 */
#include "platform/FolderFileModel.h"

#include "platform/PathTools.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QLocale>
#include <QMimeDatabase>

namespace {

// Icons and type names go by the extension, so a folder of many files of few kinds
// asks the desktop only a few times.
struct TKindOfFile
{
    QIcon Icon;
    QString Type;
};

// The first file met with a suffix decides the icon and type for all others with it; "A.TXT" and
// "b.txt" share the key "txt". The reference points into the hash and a later insertion may move
// it, so callers copy the member they need at once.
const TKindOfFile &KindOf(const QFileInfo &info)
{
    static QHash<QString, TKindOfFile> kinds;
    const QString key = info.suffix().toLower();
    auto found = kinds.find(key);
    if (found == kinds.end()) {
        static QFileIconProvider icons;
        static QMimeDatabase types;
        TKindOfFile kind;
        kind.Icon = icons.icon(info);
        // Matching by extension alone avoids opening the file to look at its content.
        kind.Type = types.mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
        found = kinds.insert(key, kind);
    }
    return *found;
}

} // namespace

TFolderFileModel::TFolderFileModel(QObject *parent)
    : QAbstractTableModel(parent)
    , FWatcher(new QFileSystemWatcher(this))
{
    connect(FWatcher, &QFileSystemWatcher::directoryChanged, this, &TFolderFileModel::Refresh);
}

void TFolderFileModel::SetFolder(const QString &folder)
{
    // The watcher complains when asked to remove an empty list, hence the test.
    if (!FWatcher->directories().isEmpty())
        FWatcher->removePaths(FWatcher->directories());
    FFolder = folder;
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        FWatcher->addPath(folder);
    Refresh();
}

// The new list is complete before the reset begins, so views never see a half-filled model. A
// reset invalidates model indexes and clears the selection in attached views; callers that want to
// keep a row remember its name and use RowOf afterwards.
void TFolderFileModel::Refresh()
{
    QList<TEntry> entries;
    if (!FFolder.isEmpty()) {
        for (const QString &name : ListAllFilesSorted(FFolder)) {
            if (FFilter && !FFilter(name))
                continue;
            const QFileInfo info(JoinPath(FFolder, name));
            entries.append({ name, info.size(), info.lastModified() });
        }
    }
    beginResetModel();
    FEntries = std::move(entries);
    endResetModel();
}

QStringList TFolderFileModel::FileNames() const
{
    QStringList names;
    names.reserve(FEntries.size());
    for (const TEntry &entry : FEntries)
        names.append(entry.Name);
    return names;
}

QString TFolderFileModel::FileName(int row) const
{
    // An out-of-range row, such as the -1 of RowOf, gives an empty name, which FilePath turns into
    // an empty path.
    return row >= 0 && row < FEntries.size() ? FEntries.at(row).Name : QString();
}

QString TFolderFileModel::FilePath(int row) const
{
    const QString name = FileName(row);
    return name.isEmpty() ? QString() : JoinPath(FFolder, name);
}

int TFolderFileModel::RowOf(const QString &name) const
{
    for (int row = 0; row < FEntries.size(); ++row) {
        if (FEntries.at(row).Name == name)
            return row;
    }
    return -1;
}

int TFolderFileModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no rows below them.
    return parent.isValid() ? 0 : int(FEntries.size());
}

int TFolderFileModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TFolderFileModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= FEntries.size())
        return {};
    const TEntry &entry = FEntries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        switch (index.column()) {
        case ColumnName:
            return entry.Name;
        case ColumnSize:
            return QLocale().formattedDataSize(entry.Size);
        case ColumnType:
            return KindOf(QFileInfo(JoinPath(FFolder, entry.Name))).Type;
        case ColumnDate:
            return QLocale().toString(entry.Modified, QLocale::ShortFormat);
        }
        break;
    case Qt::DecorationRole:
        if (index.column() == ColumnName)
            return KindOf(QFileInfo(JoinPath(FFolder, entry.Name))).Icon;
        break;
    case Qt::TextAlignmentRole:
        // The flags are passed as a plain int, a form in which views accept the alignment role.
        if (index.column() == ColumnSize)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    default:
        break;
    }
    return {};
}

QVariant TFolderFileModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The captions of the file manager the program's users know.
    switch (section) {
    case ColumnName:
        return QStringLiteral("Имя");
    case ColumnSize:
        return QStringLiteral("Размер");
    case ColumnType:
        return QStringLiteral("Тип");
    case ColumnDate:
        return QStringLiteral("Изменён");
    default:
        return {};
    }
}

Qt::ItemFlags TFolderFileModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}
