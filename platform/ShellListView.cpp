#include "platform/ShellListView.h"

#include "platform/FolderFileModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTableView>

#include <algorithm>

TShellListView::TShellListView(QWidget *parent)
    : QWidget(parent)
    , IconView(new QListView)
    , ReportView(new QTableView)
    , FModel(new TFolderFileModel(this))
    , FSelection(new QItemSelectionModel(FModel, this))
    , FStack(new QStackedLayout(this))
{
    FModel->SetFilter([this](const QString &name) {
        bool canAdd = true;
        if (OnAddItem)
            OnAddItem(name, canAdd);
        return canAdd;
    });

    IconView->setModel(FModel);
    IconView->setModelColumn(TFolderFileModel::ColumnName);
    IconView->setSelectionModel(FSelection);
    IconView->setMovement(QListView::Static);
    IconView->setResizeMode(QListView::Adjust);

    ReportView->setModel(FModel);
    ReportView->setSelectionModel(FSelection);
    ReportView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ReportView->setShowGrid(false);
    ReportView->setWordWrap(false);
    ReportView->setSortingEnabled(false);
    ReportView->verticalHeader()->hide();
    ReportView->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ReportView->horizontalHeader()->setHighlightSections(false);
    ReportView->horizontalHeader()->setSectionResizeMode(TFolderFileModel::ColumnName, QHeaderView::Stretch);
    for (int column :
         { int(TFolderFileModel::ColumnSize), int(TFolderFileModel::ColumnType), int(TFolderFileModel::ColumnDate) })
        ReportView->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);

    for (QAbstractItemView *view :
         { static_cast<QAbstractItemView *>(IconView), static_cast<QAbstractItemView *>(ReportView) }) {
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        // The pop-up menu is the list's own, asked of this widget.
        view->setContextMenuPolicy(Qt::NoContextMenu);
        view->installEventFilter(this);
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex &index) { emit ItemActivated(index.row()); });
        FStack->addWidget(view);
    }
    // After the views: their own reset empties the selection, which is then put back.
    connect(FModel, &QAbstractItemModel::modelAboutToBeReset, this, &TShellListView::RememberSelection);
    connect(FModel, &QAbstractItemModel::modelReset, this, &TShellListView::RestoreSelection);
    connect(FSelection, &QItemSelectionModel::selectionChanged, this, &TShellListView::SelectionChanged);
    setFocusProxy(IconView);
    SetViewStyle(vsSmallIcon);
}

void TShellListView::SetRoot(const QString &folder)
{
    FModel->SetFolder(folder);
}

QString TShellListView::Root() const
{
    return FModel->Folder();
}

void TShellListView::Refresh()
{
    FModel->Refresh();
}

void TShellListView::SetViewStyle(int style)
{
    if (style < vsIcon || style > vsReport)
        style = vsSmallIcon;
    FViewStyle = style;
    switch (style) {
    case vsIcon:
        IconView->setViewMode(QListView::IconMode);
        IconView->setFlow(QListView::LeftToRight);
        IconView->setWrapping(true);
        IconView->setIconSize(QSize(32, 32));
        IconView->setGridSize(QSize(96, 72));
        IconView->setWordWrap(true);
        IconView->setTextElideMode(Qt::ElideMiddle);
        break;
    case vsSmallIcon:
    case vsList:
        IconView->setViewMode(QListView::ListMode);
        // Small icons run along the rows, a list down the columns.
        IconView->setFlow(style == vsSmallIcon ? QListView::LeftToRight : QListView::TopToBottom);
        IconView->setWrapping(true);
        IconView->setIconSize(QSize(16, 16));
        IconView->setGridSize(QSize());
        IconView->setWordWrap(false);
        IconView->setTextElideMode(Qt::ElideRight);
        break;
    default:
        break;
    }
    FitSmallIconColumns();
    QAbstractItemView *shown = style == vsReport ? static_cast<QAbstractItemView *>(ReportView) : IconView;
    const bool focused = View() && View()->hasFocus();
    FStack->setCurrentWidget(shown);
    setFocusProxy(shown);
    if (focused)
        shown->setFocus();
    if (FSelection->currentIndex().isValid())
        shown->scrollTo(FSelection->currentIndex());
}

void TShellListView::FitSmallIconColumns()
{
    if (FViewStyle != vsSmallIcon)
        return;
    // Small icons stand in columns as wide as the longest name, up to a limit.
    const QFontMetrics metrics(IconView->font());
    int widest = 60;
    for (const QString &name : FModel->FileNames())
        widest = std::max(widest, metrics.horizontalAdvance(name));
    IconView->setGridSize(QSize(std::min(widest, 320) + IconView->iconSize().width() + 16,
                                std::max(metrics.height(), IconView->iconSize().height()) + 6));
}

void TShellListView::SetGridLines(bool on)
{
    ReportView->setShowGrid(on);
}

void TShellListView::SetMultiSelect(bool on)
{
    const auto mode = on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    IconView->setSelectionMode(mode);
    ReportView->setSelectionMode(mode);
}

int TShellListView::Count() const
{
    return FModel->rowCount();
}

QStringList TShellListView::FileNames() const
{
    return FModel->FileNames();
}

QString TShellListView::FileName(int index) const
{
    return FModel->FileName(index);
}

QString TShellListView::FilePath(int index) const
{
    return FModel->FilePath(index);
}

int TShellListView::SelectedIndex() const
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return -1;
    const int current = FSelection->currentIndex().row();
    return rows.contains(current) ? current : rows.first();
}

QList<int> TShellListView::SelectedRows() const
{
    // The icon views select the name alone, the report the whole row.
    QList<int> rows;
    for (const QModelIndex &index : FSelection->selectedIndexes()) {
        if (index.column() == TFolderFileModel::ColumnName)
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

QString TShellListView::SelectedName() const
{
    return FileName(SelectedIndex());
}

QString TShellListView::SelectedPath() const
{
    return FilePath(SelectedIndex());
}

QStringList TShellListView::SelectedFiles() const
{
    QStringList paths;
    for (int row : SelectedRows())
        paths.append(FilePath(row));
    return paths;
}

void TShellListView::SelectIndex(int index)
{
    if (index < 0 || index >= Count()) {
        FSelection->clearSelection();
        return;
    }
    const QModelIndex item = FModel->index(index, TFolderFileModel::ColumnName);
    FSelection->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    View()->scrollTo(item);
}

void TShellListView::SelectFile(const QString &name)
{
    const int row = FModel->RowOf(name);
    if (row < 0)
        return;
    const QModelIndex item = FModel->index(row, TFolderFileModel::ColumnName);
    FSelection->select(item, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    FSelection->setCurrentIndex(item, QItemSelectionModel::NoUpdate);
}

QRect TShellListView::ItemRect(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return View()->visualRect(FModel->index(index, TFolderFileModel::ColumnName));
}

void TShellListView::ScrollBy(int dx, int dy)
{
    QAbstractItemView *view = View();
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + dx);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + dy);
}

QAbstractItemView *TShellListView::View() const
{
    return qobject_cast<QAbstractItemView *>(FStack->currentWidget());
}

bool TShellListView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == IconView || watched == ReportView)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            emit ItemActivated(SelectedIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TShellListView::RememberSelection()
{
    FKeptSelection.clear();
    for (const QString &path : SelectedFiles())
        FKeptSelection.append(path.mid(path.lastIndexOf(u'/') + 1));
    FKeptCurrent = FModel->FileName(FSelection->currentIndex().row());
}

void TShellListView::RestoreSelection()
{
    const bool hadSelection = !FKeptSelection.isEmpty();
    for (const QString &name : std::as_const(FKeptSelection))
        SelectFile(name);
    const int current = FModel->RowOf(FKeptCurrent);
    if (current >= 0)
        FSelection->setCurrentIndex(FModel->index(current, TFolderFileModel::ColumnName),
                                    QItemSelectionModel::NoUpdate);
    FKeptSelection.clear();
    FKeptCurrent.clear();
    FitSmallIconColumns();
    // A selected file that went leaves the selection smaller.
    if (hadSelection)
        emit SelectionChanged();
}
