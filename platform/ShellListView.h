// A file manager's view of one folder's files: large icons, small icons, a list, or a
// report with size, type and date. It never goes into sub-folders. An item is opened
// by a double click or Enter; the selection is kept by name when the folder is read
// again.
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QModelIndex;
class QStackedLayout;
class QTableView;
class TFolderFileModel;

class TShellListView : public QWidget
{
    Q_OBJECT

public:
    // The view styles in the order the settings store them.
    enum TViewStyle { vsIcon = 0, vsSmallIcon = 1, vsList = 2, vsReport = 3 };

    explicit TShellListView(QWidget *parent = nullptr);

    void SetRoot(const QString &folder);
    QString Root() const;
    // Reads the folder again; the selected files stay selected.
    void Refresh();
    TFolderFileModel *Model() const { return FModel; }

    int ViewStyle() const { return FViewStyle; }
    void SetViewStyle(int style);
    void SetGridLines(bool on);
    void SetMultiSelect(bool on);

    // Asked for every file before it is listed; canAdd starts true.
    std::function<void(const QString &name, bool &canAdd)> OnAddItem;

    int Count() const;
    QStringList FileNames() const;
    QString FileName(int index) const;
    QString FilePath(int index) const;
    // The current item when it is selected, else the first selected one; -1 for none.
    int SelectedIndex() const;
    QString SelectedName() const;
    QString SelectedPath() const;
    // Full paths of the selected files, in list order.
    QStringList SelectedFiles() const;
    // Makes the item the only selected one and the current one; -1 clears the selection.
    void SelectIndex(int index);
    // Adds the file of that name to the selection (and makes it current).
    void SelectFile(const QString &name);
    // The item's place in the shown view, in its viewport's coordinates.
    QRect ItemRect(int index) const;
    void ScrollBy(int dx, int dy);

    // The view that shows the files now, and the two behind the styles.
    QAbstractItemView *View() const;
    QListView *IconView;
    QTableView *ReportView;

signals:
    void ItemActivated(int index);
    void SelectionChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<int> SelectedRows() const;
    void FitSmallIconColumns();
    void RememberSelection();
    void RestoreSelection();

    TFolderFileModel *FModel;
    QItemSelectionModel *FSelection;
    QStackedLayout *FStack;
    int FViewStyle = vsSmallIcon;
    QStringList FKeptSelection;
    QString FKeptCurrent;
};
