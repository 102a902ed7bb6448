// The goods grid: a table view over the goods data set through a lazy model. Cells are
// read from the data set's snapshot only as they are painted; nothing is built per row
// and no column width ever measures the rows, so a large table shows as fast as a
// small one. The grid keeps its own column collection (field, width, visibility, fonts,
// colours, title, edit button), a formulas text, and hands itself to the formulas
// plug-in as a plain C record.
#pragma once

#include "foundation/ModuleExports.h"
#include "goods/RowFormulas.h"

#include "platform/SqlDataSet.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <optional>

class QLineEdit;
class QMimeData;

// An edit button as the column asks for it: Auto shows none for the goods fields
// (there are no pick lists), Ellipsis shows "...", None none.
enum class TColumnButtonStyle { Auto, Ellipsis, None };

// One column of the grid. Unset fonts and colours follow the grid's; an empty title
// shows the field's display label.
struct TGridColumn
{
    QString FieldName;
    int Width = 64;
    bool Visible = true;
    std::optional<QFont> Font;
    std::optional<QColor> Color;
    QString TitleCaption;
    std::optional<QFont> TitleFont;
    std::optional<QColor> TitleColor;
    TColumnButtonStyle ButtonStyle = TColumnButtonStyle::Auto;
};

// The columns and rows of the grid over a data set. Row r is the data set's record
// r + 1 of the current view (folder, sort and filter as the data set has them).
class TGoodsGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TGoodsGridModel(QObject *parent = nullptr);

    void SetDataSet(TSqlDataSet *dataSet);
    TSqlDataSet *DataSet() const { return FDataSet; }
    // The grid's font, which sizes the default columns.
    void SetFont(const QFont &font);

    // Without a column collection of its own the grid shows one column per field of the
    // data set, made anew at every open; any change of the columns ends that.
    bool DefaultColumns() const { return FDefaultColumns; }
    void UseDefaultColumns();
    const QList<TGridColumn> &Columns() const { return FColumns; }
    void SetColumns(const QList<TGridColumn> &columns);
    void SetColumn(int index, const TGridColumn &column);
    // A width the user dragged: the view has it already.
    void SetColumnWidth(int index, int width);
    void AppendColumn(const TGridColumn &column);
    void RemoveColumn(int index);
    void MoveColumn(int from, int to);
    // The data set's field index of a column; -1 when its field is not in the data set.
    int FieldOfColumn(int column) const;
    // The column a field would get in the default collection, its width measured with
    // the font from the field's display width and its title.
    TGridColumn DefaultColumnOfField(int field, const QFont &font) const;

    // What a cell shows: the display format of money and date-time fields, else the
    // field's text. What its editor starts with: the edit format of money fields.
    QString DisplayText(int row, int column) const;
    QString EditText(int row, int column) const;

    // A row being inserted shows as a row of its own until it is posted or cancelled:
    // the data set's record number of a row (0 for that new row) and the row of a
    // record number.
    int RecNoOfRow(int row) const;
    int RowOfRecNo(int recNo) const;
    // The row of the new row being inserted; -1 when there is none.
    int InsertRow() const { return FInsertRow; }

    void SetEditable(bool editable) { FEditable = editable; }
    bool Editable() const { return FEditable; }
    // Makes the drag data of the rows being dragged; none: no drag.
    std::function<QMimeData *()> OnDragData;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }

signals:
    // The columns were replaced, moved, added or removed: the view applies their widths
    // and visibility again.
    void ColumnsChanged();
    // A typed value the data set did not take (it does not convert, is too long, or its
    // post failed, busy when another program held the lock); the row is as it was.
    void ValueRefused(int row, int column, const QString &text, const QString &error, bool busy);
    // A new row being inserted has come into view at that row.
    void InsertRowShown(int row);

private:
    void RowsReset();
    void RowChanged(int recNo);
    void RowInserted(int recNo);
    void RowRemoved(int recNo);
    void CurrentChanged(int recNo);
    void StateChanged();
    QVariant CellValue(int row, int field) const;
    QString CellText(int row, int field) const;
    void MapFields();
    void MakeDefaultColumns();

    QPointer<TSqlDataSet> FDataSet;
    QList<QMetaObject::Connection> FHooks;
    QList<TGridColumn> FColumns;
    QList<int> FColumnFields;
    QFont FFont;
    bool FDefaultColumns = true;
    bool FEditable = true;
    int FRowCount = 0;
    int FCurrentRow = -1;
    int FInsertRow = -1;
    // The posted new row is the one already shown: the data set's report of it adds none.
    bool FInsertPosted = false;
};

class TOvDBGrid;

// Draws the ellipsis button into the current cell of a column that has one and gives
// its editor the same button.
class TGridCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TGridCellDelegate(TOvDBGrid *grid);

    // Where a cell's button lies.
    static QRect ButtonRect(const QRect &cell);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    TOvDBGrid *FGrid;
};

class TOvDBGrid : public QTableView
{
    Q_OBJECT

public:
    // Until the keeper measures the fonts.
    static constexpr int InitialRowHeight = 50;

    explicit TOvDBGrid(QWidget *parent = nullptr);
    ~TOvDBGrid() override;

    TGoodsGridModel *Model() const { return FModel; }

    // The data source: the data set the grid shows; setting it hooks the data set.
    void SetDataSet(TSqlDataSet *dataSet);
    TSqlDataSet *DataSet() const;
    bool HasDataSet() const;

    // The goods table; formulas run only while it is set.
    QString TableName() const { return FFormulas.TableName(); }
    void SetTableName(const QString &name) { FFormulas.SetTableName(name); }
    QString MyFormuli() const { return FFormulas.Formulas(); }
    void SetMyFormuli(const QString &formulas) { FFormulas.SetFormulas(formulas); }
    // Hooks the goods data set's post once, so that every posted row first gets its
    // formulas over the grid's columns; setting the data set hooks it too.
    void HookDataSet();
    // The formula columns of the current row, which is being edited.
    void ApplyRowFormulas(const QString &formulas) { FFormulas.ApplyRowFormulas(formulas); }
    void CalcRowWith(const QString &formulas) { FFormulas.CalcRowWith(formulas); }
    void CalcRow() { FFormulas.CalcRow(); }
    // Posts every row once so that its formulas run; the grid does not repaint meanwhile.
    void RecalcAllRows(const TRecalcProgress &progress = {});
    void RecalcFormulas();

    // Options of the goods grid that callers switch.
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return FReadOnly; }
    void SetTitlesShown(bool shown);
    bool TitlesShown() const;

    // Columns in grid order.
    int ColumnCount() const { return int(FModel->Columns().size()); }
    const TGridColumn &Column(int index) const { return FModel->Columns().at(index); }
    QList<TGridColumn> Columns() const { return FModel->Columns(); }
    void SetColumns(const QList<TGridColumn> &columns) { FModel->SetColumns(columns); }
    void SetColumn(int index, const TGridColumn &column) { FModel->SetColumn(index, column); }
    void AppendColumn(const TGridColumn &column) { FModel->AppendColumn(column); }
    void RemoveColumn(int index) { FModel->RemoveColumn(index); }
    void MoveColumn(int from, int to) { FModel->MoveColumn(from, to); }
    // The data set's field of a column; -1 when it has none.
    int FieldOfColumn(int column) const { return FModel->FieldOfColumn(column); }
    // The column a field gets by default, sized for the grid's font.
    TGridColumn DefaultColumnOfField(int field) const { return FModel->DefaultColumnOfField(field, font()); }
    // The selected column (the current cell's); -1 when there is none.
    int SelectedColumn() const;
    void SetSelectedColumn(int column);
    // The effective fonts and colours of a column.
    QFont ColumnFont(int column) const;
    QFont TitleFont(int column) const;
    // The title a column shows.
    QString ColumnTitle(int column) const;
    // Whether the column's cells show the edit button.
    bool ShowsEditButton(int column) const;

    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);
    int TitleRowHeight() const;

    // The selected rows as record numbers in the data set's order.
    QList<int> SelectedRecNos() const;
    int SelectedCount() const { return int(SelectedRecNos().size()); }
    void SetRowSelected(int recNo, bool selected);
    void SelectRecNos(const QList<int> &recNos);

    // While rows are walked the grid does not follow the data set's row; at the end it
    // shows the data set's row again.
    void BeginWalk();
    void EndWalk();

    // The current cell in screen coordinates.
    QRect CurrentCellRect() const;

    // The handler of the edit button (sender: the grid).
    std::function<void(QObject *sender)> OnEditButtonClick;
    // After a change of column widths by the user.
    std::function<void(QObject *sender)> OnColWidthsChanged;
    // The mouse moving over the cells, in grid coordinates.
    std::function<void(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y)> OnMouseMove;
    // A press on the titles; the keeper sorts by the column's field.
    std::function<void(int column)> OnTitleClick;
    // A column dragged by its title to another place.
    std::function<void()> OnColumnMoved;
    // A press on a column title starts a new click, so a drag's end is told apart.
    std::function<void()> OnTitlePressed;

    // The record that the formulas plug-in uses to reach this grid. It stays valid as
    // long as the grid lives.
    const TDBGridRecord *GridRecord();

    // A value the cell did not take is never thrown away unseen: the error log gets its
    // line, a box says why, and the text waits in the cell's editor for correction
    // (Escape drops it).
    void RefuseValue(int row, int column, const QString &text, const QString &error, bool busy);

    // Presses the current cell's edit button, as the user does.
    void PressEditButton();
    // Closes an open cell editor without taking its text.
    void CancelCellEditor();
    // The open cell editor; none when no cell is being edited.
    QLineEdit *CellEditor() const;

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ApplyColumnsToHeader();
    void FollowDataSetRow(int recNo);
    void SectionResized(int logical, int oldSize, int newSize);
    void SectionMoved(int logical, int oldVisual, int newVisual);
    void FillGridRecord();

    TGoodsGridModel *FModel;
    TRowFormulas FFormulas;
    bool FReadOnly = false;
    int FApplyingColumns = 0;
    int FWalking = 0;
    bool FFollowing = false;
    bool FHiddenByRecord = false;
    TDBGridRecord FRecord {};
    QByteArray FRecordText;
};
