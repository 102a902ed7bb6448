// The files of one folder as a file manager lists them: files only (no folders), hidden
// ones included, in name order, read again whenever the folder changes. A filter
// decides which names are listed. One reader serves every file list of the program.
#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QStringList>

#include <functional>

class QFileSystemWatcher;

class TFolderFileModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum TColumn { ColumnName, ColumnSize, ColumnType, ColumnDate, ColumnCount };

    explicit TFolderFileModel(QObject *parent = nullptr);

    // Lists the folder and watches it; an empty or missing folder lists nothing.
    void SetFolder(const QString &folder);
    QString Folder() const { return FFolder; }
    // Whether a file of that name is listed; without one every file is. Takes effect at
    // the next Refresh.
    using TFilter = std::function<bool(const QString &name)>;
    void SetFilter(TFilter filter) { FFilter = std::move(filter); }
    // Reads the folder again.
    void Refresh();

    QStringList FileNames() const;
    QString FileName(int row) const;
    QString FilePath(int row) const;
    // The row of exactly that name; -1 when it is not listed.
    int RowOf(const QString &name) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct TEntry
    {
        QString Name;
        qint64 Size = 0;
        QDateTime Modified;
    };

    QString FFolder;
    QList<TEntry> FEntries;
    TFilter FFilter;
    QFileSystemWatcher *FWatcher;
};
