/*
 * Shows a data set in a table view and keeps the two in step in both directions. The model turns
 * the data set's signals into model signals and counts one extra row while a new record is being
 * entered. The delegate paints and edits cells, and the grid passes the user's moves to the data
 * set and follows the data set's own moves. FFollowing, FWalking and FApplyingColumns keep a
 * change made on one side from echoing back. Rows count from 0 and records from 1, so they are
 * converted with RecNoOfRow and RowOfRecNo.
 */
#include "goods/OvDBGrid.h"

#include "foundation/Currency.h"
#include "foundation/LibErrorLog.h"
#include "foundation/LibMessageBox.h"
#include "goods/DisplayFormat.h"
#include "goods/OvPapki.h"
#include "goods/TTabs.h"
#include "platform/SqlDataSet.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelection>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace {

// A money field without a format of its own shows as money does on a Russian desktop.
const QString MoneyFormat = QStringLiteral("#,##0.00 \"р.\"");

bool IsNumberKind(TFieldKind kind)
{
    return kind == TFieldKind::Integer || kind == TFieldKind::Currency || kind == TFieldKind::Float;
}

// Characters a field shows by default, as the field's display width. A long text column
// starts no wider than a short line, so that it does not push the others out of sight;
// the mark column holds "+" or a tag count.
int DisplayWidthOfField(const TSqlField &field)
{
    constexpr int widestText = 24;
    if (field.FieldName.compare(u"NAME", Qt::CaseInsensitive) == 0)
        return 4;
    switch (field.Kind) {
    case TFieldKind::WideString:
        // A declared size of 100 is cut to 24, a size of 10 stays 10, and a column without a size
        // gets 20.
        return field.Size > 0 ? std::min(field.Size, widestText) : 20;
    case TFieldKind::DateTime:
        return 18;
    case TFieldKind::Boolean:
        return 5;
    default:
        return 10;
    }
}

// Takes doubles and 64-bit integers. A null, a text or another type gives none, and the callers
// then fall back on the plain cell text.
std::optional<TCurrency> MoneyOf(const QVariant &value)
{
    if (value.typeId() != QMetaType::Double && value.typeId() != QMetaType::LongLong)
        return std::nullopt;
    return TCurrency::FromDouble(value.toDouble());
}

// The cell editor: a line edit, with the column's "..." button inside it on the right.
class TCellEditor : public QLineEdit
{
public:
    TCellEditor(QWidget *parent, bool withButton)
        : QLineEdit(parent)
    {
        setFrame(false);
        if (!withButton)
            return;
        FButton = new QToolButton(this);
        FButton->setText(QStringLiteral("..."));
        FButton->setCursor(Qt::ArrowCursor);
        // The keyboard focus stays in the line edit when the button is pressed.
        FButton->setFocusPolicy(Qt::NoFocus);
    }

    QToolButton *Button() const { return FButton; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLineEdit::resizeEvent(event);
        if (!FButton)
            return;
        // This is the rectangle the delegate paints the button in, so it does not jump when
        // editing starts. The right text margin keeps the typed text from running under it.
        const QRect area = TGridCellDelegate::ButtonRect(rect());
        FButton->setGeometry(area);
        setTextMargins(0, 0, area.width(), 0);
    }

private:
    QToolButton *FButton = nullptr;
};

} // namespace

// --- TGoodsGridModel ---

TGoodsGridModel::TGoodsGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void TGoodsGridModel::SetDataSet(TSqlDataSet *dataSet)
{
    // The old connections go first; otherwise signals of the previous data set would go on
    // changing the rows of this model.
    for (const QMetaObject::Connection &hook : std::as_const(FHooks))
        disconnect(hook);
    FHooks.clear();
    FDataSet = dataSet;
    if (dataSet) {
        FHooks << connect(dataSet, &TSqlDataSet::RowsReset, this, &TGoodsGridModel::RowsReset)
               << connect(dataSet, &TSqlDataSet::RowChanged, this, &TGoodsGridModel::RowChanged)
               << connect(dataSet, &TSqlDataSet::RowInserted, this, &TGoodsGridModel::RowInserted)
               << connect(dataSet, &TSqlDataSet::RowRemoved, this, &TGoodsGridModel::RowRemoved)
               << connect(dataSet, &TSqlDataSet::CurrentChanged, this, &TGoodsGridModel::CurrentChanged)
               << connect(dataSet, &TSqlDataSet::StateChanged, this, &TGoodsGridModel::StateChanged)
               << connect(dataSet, &QObject::destroyed, this, &TGoodsGridModel::RowsReset);
    }
    RowsReset();
}

// Rebuilds rows, current row and column mapping from the data set's present state. An insert that
// is already open counts as an extra row: 5 records with an insert at index 2 give 6 rows, with
// row 2 as the current one.
void TGoodsGridModel::RowsReset()
{
    beginResetModel();
    FRowCount = FDataSet && FDataSet->IsOpen() ? FDataSet->RecordCount() : 0;
    FInsertRow = -1;
    FInsertPosted = false;
    if (FDataSet && FDataSet->State() == TDataSetState::Insert) {
        FInsertRow = FDataSet->InsertIndex();
        ++FRowCount;
    }
    FCurrentRow = FInsertRow >= 0 ? FInsertRow : FDataSet ? RowOfRecNo(FDataSet->RecNo()) : -1;
    // Default columns are remade before MapFields, which walks the column list to find the fields.
    if (FDefaultColumns)
        MakeDefaultColumns();
    MapFields();
    endResetModel();
    emit ColumnsChanged();
}

// The new row has no record number and yields 0. With the new row at 2, rows 0 and 1 are records 1
// and 2, row 2 is 0, and row 3 is record 3.
int TGoodsGridModel::RecNoOfRow(int row) const
{
    if (FInsertRow < 0 || row < FInsertRow)
        return row + 1;
    return row == FInsertRow ? 0 : row;
}

// The reverse of RecNoOfRow: with the new row at 2, record 2 is row 1 and record 3 is row 3.
// Record 0 gives -1, so callers have to check for it.
int TGoodsGridModel::RowOfRecNo(int recNo) const
{
    return FInsertRow < 0 || recNo - 1 < FInsertRow ? recNo - 1 : recNo;
}

void TGoodsGridModel::RowChanged(int recNo)
{
    const int row = RowOfRecNo(recNo);
    if (recNo >= 1 && row < FRowCount)
        emit dataChanged(index(row, 0), index(row, std::max(columnCount() - 1, 0)));
}

void TGoodsGridModel::RowInserted(int recNo)
{
    // For a posted new row StateChanged has already kept the row in place, so this one signal is
    // swallowed. Without that the row would be counted twice. The exchange clears the flag, and
    // the next insertion is handled normally.
    if (std::exchange(FInsertPosted, false))
        return;
    const int row = std::clamp(RowOfRecNo(recNo), 0, FRowCount);
    beginInsertRows(QModelIndex(), row, row);
    ++FRowCount;
    endInsertRows();
}

void TGoodsGridModel::RowRemoved(int recNo)
{
    const int row = RowOfRecNo(recNo);
    if (recNo < 1 || row >= FRowCount)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    --FRowCount;
    endRemoveRows();
}

void TGoodsGridModel::CurrentChanged(int recNo)
{
    const int previous = FCurrentRow;
    FCurrentRow = FInsertRow >= 0 ? FInsertRow : RowOfRecNo(recNo);
    // Both header rows are announced: the sign has to vanish from the old row and appear in the
    // new one.
    for (const int row : { previous, FCurrentRow }) {
        if (row >= 0 && row < FRowCount)
            emit headerDataChanged(Qt::Vertical, row, row);
    }
}

// Shows the extra row when the data set goes into insert, and settles it when the insert ends: the
// row stays if it was posted and goes if it was given up.
void TGoodsGridModel::StateChanged()
{
    const bool inserting = FDataSet && FDataSet->State() == TDataSetState::Insert;
    if (inserting && FInsertRow < 0) {
        const int row = std::clamp(FDataSet->InsertIndex(), 0, FRowCount);
        beginInsertRows(QModelIndex(), row, row);
        FInsertRow = row;
        ++FRowCount;
        endInsertRows();
        emit InsertRowShown(row);
    } else if (!inserting && FInsertRow >= 0) {
        const int row = FInsertRow;
        FInsertRow = -1;
        // FRowCount still includes the new row. With 5 records before the insert it is 6: after a
        // post the data set also has 6 records and the row stays, after a cancel it has 5 and the
        // row is removed.
        if (FDataSet && FDataSet->IsOpen() && FDataSet->RecordCount() == FRowCount) {
            // Posted: the row now stands in the data set where it was shown.
            FInsertPosted = true;
            emit dataChanged(index(row, 0), index(row, std::max(columnCount() - 1, 0)));
        } else {
            beginRemoveRows(QModelIndex(), row, row);
            --FRowCount;
            endRemoveRows();
        }
    }
    // Runs for other state changes as well, since the sign in the row header differs between
    // browsing and editing.
    CurrentChanged(FDataSet ? FDataSet->RecNo() : 0);
}

QVariant TGoodsGridModel::CellValue(int row, int field) const
{
    // The new row has no record to read by number, so its value comes from the data set's current
    // row. Callers check the data set and the field beforehand.
    return row == FInsertRow ? FDataSet->Value(field) : FDataSet->RowValue(RecNoOfRow(row), field);
}

QString TGoodsGridModel::CellText(int row, int field) const
{
    return row == FInsertRow ? FDataSet->AsString(field) : FDataSet->RowText(RecNoOfRow(row), field);
}

void TGoodsGridModel::SetFont(const QFont &font)
{
    FFont = font;
}

// Looks up each column's field once, so that painting need not search by name. A column without a
// field name, or with no open data set, gets -1. It has to run after any change to the order or
// number of columns, because FColumnFields is read by column position.
void TGoodsGridModel::MapFields()
{
    FColumnFields.clear();
    for (const TGridColumn &column : std::as_const(FColumns)) {
        const bool named = FDataSet && FDataSet->IsOpen() && !column.FieldName.isEmpty();
        FColumnFields.append(named ? FDataSet->FieldIndex(column.FieldName) : -1);
    }
}

TGridColumn TGoodsGridModel::DefaultColumnOfField(int field, const QFont &font) const
{
    TGridColumn column;
    if (!FDataSet || field < 0 || field >= FDataSet->FieldCount())
        return column;
    const TSqlField &info = FDataSet->Field(field);
    column.FieldName = info.FieldName;
    const QFontMetrics metrics(font);
    const QString title = info.DisplayLabel.isEmpty() ? info.FieldName : info.DisplayLabel;
    // Cell margins of the style, as the title and the text both need them.
    constexpr int margins = 10;
    // The wider of text and title wins. With 10 characters of 7 pixels and a title of 90 pixels
    // the width is 90 + 10 = 100.
    column.Width =
        std::max(DisplayWidthOfField(info) * metrics.horizontalAdvance(u'0'), metrics.horizontalAdvance(title)) +
        margins;
    return column;
}

void TGoodsGridModel::MakeDefaultColumns()
{
    FColumns.clear();
    if (!FDataSet || !FDataSet->IsOpen())
        return;
    for (int field = 0; field < FDataSet->FieldCount(); ++field)
        FColumns.append(DefaultColumnOfField(field, FFont));
}

void TGoodsGridModel::UseDefaultColumns()
{
    FDefaultColumns = true;
    RowsReset();
}

void TGoodsGridModel::SetColumns(const QList<TGridColumn> &columns)
{
    beginResetModel();
    // From here on RowsReset keeps these columns instead of making them again from the fields.
    // SetColumn, AppendColumn, RemoveColumn and MoveColumn clear the flag for the same reason.
    FDefaultColumns = false;
    FColumns = columns;
    MapFields();
    endResetModel();
    emit ColumnsChanged();
}

void TGoodsGridModel::SetColumn(int index, const TGridColumn &column)
{
    if (index < 0 || index >= FColumns.size())
        return;
    FDefaultColumns = false;
    FColumns[index] = column;
    MapFields();
    emit headerDataChanged(Qt::Horizontal, index, index);
    if (FRowCount > 0)
        emit dataChanged(this->index(0, index), this->index(FRowCount - 1, index));
    emit ColumnsChanged();
}

// Stores the width without any signal: the header that reports a new width shows it already, and
// ColumnsChanged would make the grid apply all columns again.
void TGoodsGridModel::SetColumnWidth(int index, int width)
{
    if (index >= 0 && index < FColumns.size())
        FColumns[index].Width = width;
}

void TGoodsGridModel::AppendColumn(const TGridColumn &column)
{
    const int at = int(FColumns.size());
    beginInsertColumns(QModelIndex(), at, at);
    FDefaultColumns = false;
    FColumns.append(column);
    MapFields();
    endInsertColumns();
    emit ColumnsChanged();
}

void TGoodsGridModel::RemoveColumn(int index)
{
    if (index < 0 || index >= FColumns.size())
        return;
    beginRemoveColumns(QModelIndex(), index, index);
    FDefaultColumns = false;
    FColumns.removeAt(index);
    MapFields();
    endRemoveColumns();
    emit ColumnsChanged();
}

void TGoodsGridModel::MoveColumn(int from, int to)
{
    if (from < 0 || from >= FColumns.size() || to < 0 || to >= FColumns.size() || from == to)
        return;
    // Qt wants the position to insert before, counted before the move, while QList::move takes the
    // final index. Moving column 1 to 3 therefore passes 4 here, and moving 3 to 1 passes 1.
    if (!beginMoveColumns(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to))
        return;
    FDefaultColumns = false;
    FColumns.move(from, to);
    MapFields();
    endMoveColumns();
    emit ColumnsChanged();
}

int TGoodsGridModel::FieldOfColumn(int column) const
{
    return column >= 0 && column < FColumnFields.size() ? FColumnFields.at(column) : -1;
}

QString TGoodsGridModel::DisplayText(int row, int column) const
{
    const int field = FieldOfColumn(column);
    if (field < 0 || !FDataSet)
        return {};
    const TSqlField &info = FDataSet->Field(field);
    const QVariant value = CellValue(row, field);
    if (!value.isValid())
        return {};
    // The field's own format comes first, then the money format for a field flagged as currency. A
    // number with neither, or a value MoneyOf does not take, falls through to the plain text at
    // the end.
    if (info.Kind == TFieldKind::Currency || info.Kind == TFieldKind::Float) {
        const QString format = !info.DisplayFormat.isEmpty() ? info.DisplayFormat
            : info.Currency                                  ? MoneyFormat
                                                             : QString();
        if (!format.isEmpty()) {
            if (const std::optional<TCurrency> money = MoneyOf(value))
                return FormatNumberDisplay(format, *money);
        }
    } else if (info.Kind == TFieldKind::DateTime && !info.DisplayFormat.isEmpty() &&
               value.typeId() == QMetaType::QDateTime) {
        return FormatDateTimeDisplay(info.DisplayFormat, value.toDateTime());
    }
    return CellText(row, field);
}

QString TGoodsGridModel::EditText(int row, int column) const
{
    const int field = FieldOfColumn(column);
    if (field < 0 || !FDataSet)
        return {};
    const TSqlField &info = FDataSet->Field(field);
    // The editor does not use the display format. Without an edit format it offers the plain text,
    // free of the "р." that MoneyFormat adds to the cell.
    if (!info.EditFormat.isEmpty()) {
        if (const std::optional<TCurrency> money = MoneyOf(CellValue(row, field)))
            return FormatNumberDisplay(info.EditFormat, *money);
    }
    return CellText(row, field);
}

int TGoodsGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FRowCount;
}

int TGoodsGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FColumns.size());
}

QVariant TGoodsGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= FColumns.size())
        return {};
    const TGridColumn &column = FColumns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return DisplayText(index.row(), index.column());
    case Qt::EditRole:
        return EditText(index.row(), index.column());
    case Qt::FontRole:
        // An invalid variant leaves the view's own font in force; the colour below works the same
        // way.
        return column.Font ? QVariant(*column.Font) : QVariant();
    case Qt::BackgroundRole:
        return column.Color ? QVariant(QBrush(*column.Color)) : QVariant();
    case Qt::TextAlignmentRole: {
        const int field = FieldOfColumn(index.column());
        const bool number = field >= 0 && IsNumberKind(FDataSet->Field(field).Kind);
        return QVariant(int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    default:
        return {};
    }
}

// Writes one cell in a fixed order: move the data set to the row, open it for editing, set the
// value, post. When the value or the post is refused, ValueRefused carries the typed text along,
// because the editor that held it is closing.
bool TGoodsGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !FEditable || !FDataSet || FDataSet->IsReadOnly())
        return false;
    const int field = FieldOfColumn(index.column());
    if (field < 0)
        return false;
    const int recNo = RecNoOfRow(index.row());
    // Moving is needed when another record is current and also when a new row is open, since the
    // edit would otherwise go into the new row. If the data set refuses to move, nothing is
    // written.
    if (recNo > 0 && (FDataSet->RecNo() != recNo || FDataSet->State() == TDataSetState::Insert) &&
        !FDataSet->SetRecNo(recNo))
        return false;
    // A new row is posted with its first value.
    const QString text = value.toString();
    // Leaving a cell of the new row empty counts as done, so walking through its cells does not
    // post an empty record.
    if (recNo == 0 && text.isEmpty())
        return true;
    if (!FDataSet->Edit())
        return false;
    // Each cell is posted as it is left, so the row's formulas show at once.
    const bool taken = FDataSet->SetValue(field, text);
    if (!taken || !FDataSet->Post()) {
        // The error is read before RevertValue or Cancel is called, so that those calls cannot
        // replace it. It counts as busy only if the value was taken and the post failed.
        const QString error = FDataSet->LastError();
        const bool busy = taken && IsBusyError(FDataSet->LastErrorCode());
        // A new row stays new without the value; a row being edited is as it was.
        if (FDataSet->State() == TDataSetState::Insert)
            FDataSet->RevertValue(field);
        else
            FDataSet->Cancel();
        // The row may have moved up when a new row elsewhere was left.
        emit ValueRefused(recNo > 0 ? RowOfRecNo(recNo) : index.row(), index.column(), text, error, busy);
        return false;
    }
    return true;
}

QVariant TGoodsGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role != Qt::DisplayRole || section != FCurrentRow || !FDataSet)
            return {};
        // The new row is tested before the state, so it shows "*"; the current record shows "I"
        // while it is being edited and the arrow otherwise.
        if (section == FInsertRow)
            return QStringLiteral("*");
        const bool editing = FDataSet->State() == TDataSetState::Edit;
        return editing ? QStringLiteral("I") : QStringLiteral("\u25B6");
    }
    if (section < 0 || section >= FColumns.size())
        return {};
    const TGridColumn &column = FColumns.at(section);
    switch (role) {
    case Qt::DisplayRole: {
        // The title falls back step by step: the column's own caption, the field's display label,
        // the field name. A column without a field shows the field name it was given.
        if (!column.TitleCaption.isEmpty())
            return column.TitleCaption;
        const int field = FieldOfColumn(section);
        if (field < 0)
            return column.FieldName;
        const TSqlField &info = FDataSet->Field(field);
        return info.DisplayLabel.isEmpty() ? info.FieldName : info.DisplayLabel;
    }
    case Qt::FontRole:
        return column.TitleFont ? QVariant(*column.TitleFont) : QVariant();
    case Qt::BackgroundRole:
        return column.TitleColor ? QVariant(QBrush(*column.TitleColor)) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags TGoodsGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    // These conditions match the first checks of setData. If they were looser, an editor could
    // open whose text setData then drops.
    if (FEditable && FDataSet && !FDataSet->IsReadOnly() && FieldOfColumn(index.column()) >= 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QMimeData *TGoodsGridModel::mimeData(const QModelIndexList &) const
{
    // With no data returned Qt starts no drag, which is how an empty data set refuses one.
    return OnDragData ? OnDragData() : nullptr;
}

// --- TGridCellDelegate ---

TGridCellDelegate::TGridCellDelegate(TOvDBGrid *grid)
    : QStyledItemDelegate(grid)
    , FGrid(grid)
{
}

// A square button at the right end, no wider than the application font's height plus 6. The + 1 is
// there because QRect::right() is the last pixel inside: for a cell from 100 to 179 and a width of
// 20 the button starts at 160.
QRect TGridCellDelegate::ButtonRect(const QRect &cell)
{
    const int width = std::min(cell.height(), QFontMetrics(QApplication::font()).height() + 6);
    return QRect(cell.right() - width + 1, cell.top(), width, cell.height());
}

void TGridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index != FGrid->currentIndex() || !FGrid->ShowsEditButton(index.column())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The text keeps clear of the button.
    QStyleOptionViewItem text = option;
    QStyleOptionButton button;
    button.rect = ButtonRect(option.rect);
    // The copied option is narrowed, so long text is cut off before the button instead of running
    // beneath it.
    text.rect.setRight(button.rect.left() - 1);
    painter->fillRect(button.rect, option.palette.brush(QPalette::Base));
    QStyledItemDelegate::paint(painter, text, index);
    button.text = QStringLiteral("...");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    button.palette = option.palette;
    FGrid->style()->drawControl(QStyle::CE_PushButton, &button, painter, FGrid);
}

QWidget *TGridCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *editor = new TCellEditor(parent, FGrid->ShowsEditButton(index.column()));
    if (QToolButton *button = editor->Button()) {
        // createEditor is const while closeEditor is a signal of a non-const object, hence the
        // cast.
        auto *self = const_cast<TGridCellDelegate *>(this);
        connect(button, &QToolButton::clicked, self, [self, editor] {
            // The picker takes the field's value, not what was typed.
            emit self->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            // Queued, because the clicked button belongs to the editor being closed: the handler,
            // which may open a window of its own, runs after this click has been dealt with.
            QMetaObject::invokeMethod(self->FGrid, &TOvDBGrid::PressEditButton, Qt::QueuedConnection);
        });
    }
    return editor;
}

void TGridCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(index.data(Qt::EditRole).toString());
        // With the old text selected, the key that opened the editor replaces it.
        line->selectAll();
    }
}

void TGridCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // The result of setData is not looked at here; a refused value comes back through ValueRefused
    // and reaches RefuseValue.
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        model->setData(index, line->text(), Qt::EditRole);
}

void TGridCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                             const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

// --- TOvDBGrid ---

TOvDBGrid::TOvDBGrid(QWidget *parent)
    : QTableView(parent)
    , FModel(new TGoodsGridModel(this))
{
    FModel->SetFont(font());
    setModel(FModel);
    // The columns are read at the moment of the call, so the formulas see the present order and
    // titles.
    FFormulas.GridColumns = [this] {
        QList<TFormulaGridColumn> columns;
        for (int i = 0; i < ColumnCount(); ++i)
            columns.append({ Column(i).FieldName, ColumnTitle(i) });
        return columns;
    };
    setItemDelegate(new TGridCellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Keys open the editor; a click selects the cell without starting to edit.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    // A table view clears the cells of the selected rows after a drag that ended as a
    // move; here the drop's receiver moves the rows, and the cells stay.
    setDragDropOverwriteMode(false);
    setDefaultDropAction(Qt::MoveAction);
    setWordWrap(false);
    setTabKeyNavigation(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Without tracking, mouse moves would arrive only while a button is held, and OnMouseMove
    // would miss plain hovering.
    viewport()->setMouseTracking(true);

    QHeaderView *titles = horizontalHeader();
    titles->setSectionsMovable(true);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setStretchLastSection(false);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titles->viewport()->installEventFilter(this);
    connect(titles, &QHeaderView::sectionClicked, this, [this](int column) {
        if (OnTitleClick)
            OnTitleClick(column);
    });
    connect(titles, &QHeaderView::sectionResized, this, &TOvDBGrid::SectionResized);
    connect(titles, &QHeaderView::sectionMoved, this, &TOvDBGrid::SectionMoved);

    QHeaderView *indicator = verticalHeader();
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    // Lets SetDefaultRowHeight go below the style's own minimum section size.
    indicator->setMinimumSectionSize(1);
    indicator->setDefaultSectionSize(fontMetrics().height() + 6);
    indicator->setDefaultAlignment(Qt::AlignCenter);
    indicator->setFixedWidth(fontMetrics().height() + 4);

    connect(FModel, &TGoodsGridModel::ColumnsChanged, this, &TOvDBGrid::ApplyColumnsToHeader);
    // After the editor that handed the value in has closed.
    connect(FModel, &TGoodsGridModel::ValueRefused, this, &TOvDBGrid::RefuseValue, Qt::QueuedConnection);
    // A new row comes in as the current one, in the column the user stands in.
    connect(FModel, &TGoodsGridModel::InsertRowShown, this, [this](int row) {
        if (FWalking)
            return;
        const int column = std::max(currentIndex().column(), 0);
        FFollowing = true;
        // NoUpdate moves the current cell and leaves the selected rows alone.
        selectionModel()->setCurrentIndex(FModel->index(row, std::min(column, std::max(ColumnCount() - 1, 0))),
                                          QItemSelectionModel::NoUpdate);
        FFollowing = false;
    });
    // A drag carries the current row to the folders tree; the tree's owner moves the
    // selected rows when there are several.
    FModel->OnDragData = [this]() -> QMimeData * {
        TSqlDataSet *dataSet = DataSet();
        if (!dataSet || dataSet->IsEmpty())
            return nullptr;
        return MakeDragData(TElementDragObject { objectName(), MoveGoodsKind(),
                                                 dataSet->FieldValue(QStringLiteral("i1")).toLongLong() });
    };
    FillGridRecord();
}

TOvDBGrid::~TOvDBGrid() = default;

void TOvDBGrid::SetDataSet(TSqlDataSet *dataSet)
{
    if (TSqlDataSet *previous = FModel->DataSet())
        disconnect(previous, nullptr, this, nullptr);
    // The model connects its slots before the grid connects FollowDataSetRow. Qt calls slots in
    // the order of connection, so the model has dealt with CurrentChanged before the grid reacts
    // to it.
    FModel->SetDataSet(dataSet);
    if (dataSet)
        connect(dataSet, &TSqlDataSet::CurrentChanged, this, &TOvDBGrid::FollowDataSetRow);
    HookDataSet();
}

void TOvDBGrid::HookDataSet()
{
    // A data set that is not a TMyTab becomes null in the cast, and null is what the formulas are
    // then hooked to.
    FFormulas.Hook(qobject_cast<TMyTab *>(DataSet()));
}

void TOvDBGrid::RecalcAllRows(const TRecalcProgress &progress)
{
    if (!HasDataSet())
        return;
    // While the records run by, the view neither repaints nor moves its current cell; EndWalk then
    // brings it to the record the data set ended on.
    BeginWalk();
    ::RecalcAllRows(*DataSet(), progress);
    EndWalk();
}

void TOvDBGrid::RecalcFormulas()
{
    if (!TableName().isEmpty())
        RecalcAllRows();
}

TSqlDataSet *TOvDBGrid::DataSet() const
{
    return FModel->DataSet();
}

bool TOvDBGrid::HasDataSet() const
{
    return FModel->DataSet() != nullptr;
}

void TOvDBGrid::SetReadOnly(bool readOnly)
{
    FReadOnly = readOnly;
    FModel->SetEditable(!readOnly);
    // The edit button depends on FReadOnly, so the cells have to be painted again.
    viewport()->update();
}

void TOvDBGrid::SetTitlesShown(bool shown)
{
    horizontalHeader()->setVisible(shown);
}

bool TOvDBGrid::TitlesShown() const
{
    // isHidden reports what was set for the header itself; isVisible would also be false while the
    // window is not yet shown.
    return !horizontalHeader()->isHidden();
}

int TOvDBGrid::SelectedColumn() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

void TOvDBGrid::SetSelectedColumn(int column)
{
    if (column < 0 || column >= ColumnCount())
        return;
    // With no current cell its row is -1 and the data set's record decides; if that gives nothing
    // either, row 0 is taken.
    const int row = std::max(currentIndex().row(), DataSet() ? FModel->RowOfRecNo(DataSet()->RecNo()) : 0);
    selectionModel()->setCurrentIndex(FModel->index(std::max(row, 0), column), QItemSelectionModel::NoUpdate);
}

QFont TOvDBGrid::ColumnFont(int column) const
{
    const TGridColumn &info = Column(column);
    return info.Font ? *info.Font : font();
}

QFont TOvDBGrid::TitleFont(int column) const
{
    const TGridColumn &info = Column(column);
    return info.TitleFont ? *info.TitleFont : horizontalHeader()->font();
}

QString TOvDBGrid::ColumnTitle(int column) const
{
    return FModel->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

bool TOvDBGrid::ShowsEditButton(int column) const
{
    return !FReadOnly && column >= 0 && column < ColumnCount() &&
        Column(column).ButtonStyle == TColumnButtonStyle::Ellipsis;
}

int TOvDBGrid::DefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void TOvDBGrid::SetDefaultRowHeight(int height)
{
    if (height < 1 || height == DefaultRowHeight())
        return;
    // The header reports every row it resizes; the view needs only the new layout, so
    // a large table is not told row by row.
    QHeaderView *indicator = verticalHeader();
    // The previous blocking state is restored afterwards instead of being simply switched off.
    // Since the view hears nothing of the new height, the layout and both repaints are asked for
    // by hand below.
    const bool blocked = indicator->blockSignals(true);
    indicator->setDefaultSectionSize(height);
    indicator->blockSignals(blocked);
    updateGeometries();
    viewport()->update();
    indicator->viewport()->update();
}

int TOvDBGrid::TitleRowHeight() const
{
    return horizontalHeader()->height();
}

QList<int> TOvDBGrid::SelectedRecNos() const
{
    QList<int> recNos;
    const QItemSelection selection = selectionModel()->selection();
    for (const QItemSelectionRange &range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            // The new row is not in the data set yet.
            if (const int recNo = FModel->RecNoOfRow(row); recNo > 0)
                recNos.append(recNo);
        }
    }
    // Ranges come in the order the selection was built, so the numbers are sorted, and a record
    // found in more than one range is kept once.
    std::sort(recNos.begin(), recNos.end());
    recNos.erase(std::unique(recNos.begin(), recNos.end()), recNos.end());
    return recNos;
}

void TOvDBGrid::SetRowSelected(int recNo, bool selected)
{
    const int row = FModel->RowOfRecNo(recNo);
    if (recNo < 1 || row >= FModel->rowCount())
        return;
    // Adds the row to the selection or takes it out without disturbing the other rows; the Rows
    // flag widens the first cell to the whole row.
    selectionModel()->select(FModel->index(row, 0),
                             (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                 QItemSelectionModel::Rows);
}

void TOvDBGrid::SelectRecNos(const QList<int> &recNos)
{
    QList<int> sorted;
    for (const int recNo : recNos)
        sorted.append(FModel->RowOfRecNo(recNo));
    std::sort(sorted.begin(), sorted.end());
    QItemSelection selection;
    const int last = FModel->columnCount() - 1;
    // Neighbouring rows are joined, so a large selection is a few ranges rather than one per row:
    // rows 2, 3, 3, 4 and 7 become 2 to 4 and 7. Comparing with "<=" lets duplicates fall into the
    // same run.
    for (qsizetype i = 0; i < sorted.size();) {
        qsizetype j = i;
        while (j + 1 < sorted.size() && sorted.at(j + 1) <= sorted.at(j) + 1)
            ++j;
        const int top = sorted.at(i), bottom = sorted.at(j);
        if (top >= 0 && bottom < FModel->rowCount() && last >= 0)
            selection.select(FModel->index(top, 0), FModel->index(bottom, last));
        i = j + 1;
    }
    // The old selection is replaced, so an empty list clears it.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TOvDBGrid::BeginWalk()
{
    // Walks may be nested; the outermost one stops the painting, and the matching EndWalk starts
    // it again.
    if (FWalking++ == 0)
        setUpdatesEnabled(false);
}

void TOvDBGrid::EndWalk()
{
    // A call without a walk is ignored, and an inner one just lowers the count.
    if (FWalking == 0 || --FWalking > 0)
        return;
    setUpdatesEnabled(true);
    // FollowDataSetRow did nothing during the walk, so the current cell has to catch up once. The
    // count is already 0 here, or the call would return at once.
    if (DataSet())
        FollowDataSetRow(DataSet()->RecNo());
    viewport()->update();
}

QRect TOvDBGrid::CurrentCellRect() const
{
    // visualRect is relative to the viewport, while a window placed by the cell needs screen
    // coordinates.
    const QRect cell = visualRect(currentIndex());
    return QRect(viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

void TOvDBGrid::RefuseValue(int row, int column, const QString &text, const QString &error, bool busy)
{
    WriteErrorLog(ErrorLogExceptionText(0, QStringLiteral("TOvDBGrid"), error, QStringLiteral("QTableView")));
    // The box comes while no editor is open: one that lost its focus to the box would
    // hand the same text in again.
    if (busy)
        ShowDatabaseBusy(window());
    else
        ShowFieldValueRefused(window(), ColumnTitle(column));
    // The call was queued and a message box has been shown meanwhile, so the cell may be gone or
    // the grid hidden or read-only; the editor is reopened only if the cell can still be edited.
    const QModelIndex cell = FModel->index(row, column);
    if (!cell.isValid() || !isVisible() || FReadOnly)
        return;
    setCurrentIndex(cell);
    edit(cell);
    // The new editor starts with the stored value. The refused text is put back, so the user can
    // correct it instead of typing it again.
    if (auto *editor = qobject_cast<QLineEdit *>(indexWidget(cell))) {
        editor->setText(text);
        editor->setFocus();
    }
}

void TOvDBGrid::PressEditButton()
{
    if (OnEditButtonClick)
        OnEditButtonClick(this);
}

QLineEdit *TOvDBGrid::CellEditor() const
{
    if (state() != QAbstractItemView::EditingState)
        return nullptr;
    return qobject_cast<QLineEdit *>(indexWidget(currentIndex()));
}

void TOvDBGrid::CancelCellEditor()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // Closes the editor without handing its text to setData, so nothing is written.
    if (QWidget *editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void TOvDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    TSqlDataSet *dataSet = DataSet();
    // A move that came from the data set, or one during a walk, must not be sent back, or the two
    // sides would drive each other.
    if (FFollowing || FWalking || !dataSet || !current.isValid())
        return;
    // The new row itself is no record yet; any other row leaves it.
    const int recNo = FModel->RecNoOfRow(current.row());
    if (recNo > 0 && (recNo != dataSet->RecNo() || dataSet->State() == TDataSetState::Insert))
        dataSet->SetRecNo(recNo);
}

void TOvDBGrid::FollowDataSetRow(int recNo)
{
    const int row = FModel->RowOfRecNo(recNo);
    if (FWalking || recNo < 1 || row >= FModel->rowCount())
        return;
    const QModelIndex current = currentIndex();
    // Already on the row: the column the user stands in is kept.
    if (current.isValid() && current.row() == row)
        return;
    // The current column is kept. Without one the first column that is not hidden is taken, and
    // column 0 if there is none.
    int column = current.isValid() ? current.column() : -1;
    for (int i = 0; column < 0 && i < ColumnCount(); ++i) {
        if (!isColumnHidden(i))
            column = i;
    }
    FFollowing = true;
    selectionModel()->setCurrentIndex(FModel->index(row, std::max(column, 0)), QItemSelectionModel::NoUpdate);
    FFollowing = false;
}

void TOvDBGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    // The cell must already be the current one, so a first click selects it and a second presses
    // the button. The base class does not see the press, and no selection or drag starts from it.
    if (event->button() == Qt::LeftButton && index.isValid() && index == currentIndex() &&
        ShowsEditButton(index.column()) && TGridCellDelegate::ButtonRect(visualRect(index)).contains(at)) {
        event->accept();
        PressEditButton();
        return;
    }
    QTableView::mousePressEvent(event);
}

void TOvDBGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (OnMouseMove) {
        // The event is relative to the viewport; the handler gets coordinates of the whole grid,
        // headers included.
        const QPoint at = viewport()->mapTo(this, event->position().toPoint());
        OnMouseMove(event->buttons(), event->modifiers(), at.x(), at.y());
    }
    QTableView::mouseMoveEvent(event);
}

void TOvDBGrid::changeEvent(QEvent *event)
{
    // The font is only stored here; it counts the next time default columns are measured.
    if (event->type() == QEvent::FontChange)
        FModel->SetFont(font());
    QTableView::changeEvent(event);
}

bool TOvDBGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The press is just reported. The event goes on, so the header still sorts out clicks, moves
    // and resizing itself.
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonPress && OnTitlePressed)
        OnTitlePressed();
    return QTableView::eventFilter(watched, event);
}

void TOvDBGrid::ApplyColumnsToHeader()
{
    // While the counter is above 0, SectionResized and SectionMoved ignore the changes made here.
    // Otherwise they would be written back into the columns and reported as the user's own.
    ++FApplyingColumns;
    QHeaderView *titles = horizontalHeader();
    const QList<TGridColumn> &columns = FModel->Columns();
    for (int i = 0; i < columns.size() && i < titles->count(); ++i) {
        // Going from left to right, the places before i are already settled, so moving section i
        // into place does not upset them.
        if (titles->visualIndex(i) != i)
            titles->moveSection(titles->visualIndex(i), i);
        titles->resizeSection(i, columns.at(i).Width);
        titles->setSectionHidden(i, !columns.at(i).Visible);
    }
    --FApplyingColumns;
}

void TOvDBGrid::SectionResized(int logical, int, int newSize)
{
    // A hidden column keeps the width stored for it.
    if (FApplyingColumns || horizontalHeader()->isSectionHidden(logical))
        return;
    FModel->SetColumnWidth(logical, newSize);
    if (OnColWidthsChanged)
        OnColWidthsChanged(this);
}

void TOvDBGrid::SectionMoved(int logical, int oldVisual, int newVisual)
{
    if (FApplyingColumns)
        return;
    // The collection keeps grid order; the header's own order goes back to match it.
    ++FApplyingColumns;
    // The header order is kept equal to the column order, so logical and oldVisual agree. If the
    // user drags column 1 to place 3, the header moves it back from 3 to 1, and MoveColumn(1, 3)
    // then makes the move in the model.
    horizontalHeader()->moveSection(newVisual, oldVisual);
    --FApplyingColumns;
    FModel->MoveColumn(logical, newVisual);
    if (OnColumnMoved)
        OnColumnMoved();
}

// --- the record for the formulas plug-in ---

namespace {

TOvDBGrid *GridOf(void *context)
{
    return static_cast<TOvDBGrid *>(context);
}

// Keeps exceptions from passing through the record's function pointers into the caller; a failure
// comes out as the given value instead.
template<typename T, typename F> T Guarded(T failed, F &&work)
{
    try {
        return work();
    } catch (...) {
        return failed;
    }
}

} // namespace

// The lambdas capture nothing, so they convert to plain function pointers, and they find the grid
// again through Context. The record points at this grid and can be used only while the grid
// exists.
void TOvDBGrid::FillGridRecord()
{
    FRecord.Magic = kDBGridRecordMagic;
    FRecord.Size = sizeof(TDBGridRecord);
    FRecord.Context = this;
    FRecord.ColumnCount = [](void *context) -> int32_t {
        return Guarded<int32_t>(0, [&] { return GridOf(context)->ColumnCount(); });
    };
    FRecord.ColumnCaption = [](void *context, int32_t column) -> const char * {
        return Guarded<const char *>("", [&] {
            TOvDBGrid *grid = GridOf(context);
            // FRecordText owns the bytes behind the returned pointer, and ColumnFieldName uses the
            // same buffer. The caller has to copy the UTF-8 text before asking for another caption
            // or field name.
            grid->FRecordText =
                column >= 0 && column < grid->ColumnCount() ? grid->ColumnTitle(column).toUtf8() : QByteArray();
            return grid->FRecordText.constData();
        });
    };
    FRecord.ColumnFieldName = [](void *context, int32_t column) -> const char * {
        return Guarded<const char *>("", [&] {
            TOvDBGrid *grid = GridOf(context);
            grid->FRecordText =
                column >= 0 && column < grid->ColumnCount() ? grid->Column(column).FieldName.toUtf8() : QByteArray();
            return grid->FRecordText.constData();
        });
    };
    FRecord.SetVisible = [](void *context, int32_t visible) {
        Guarded<int>(0, [&] {
            TOvDBGrid *grid = GridOf(context);
            // The grid is not really hidden; its painting and following stop as in a walk. The
            // flag makes repeated calls with the same value count once, so BeginWalk and EndWalk
            // stay paired.
            if (!visible && !grid->FHiddenByRecord) {
                grid->FHiddenByRecord = true;
                grid->BeginWalk();
            } else if (visible && grid->FHiddenByRecord) {
                grid->FHiddenByRecord = false;
                grid->EndWalk();
            }
            return 0;
        });
    };
    FRecord.RecordCount = [](void *context) -> int32_t {
        return Guarded<int32_t>(0, [&] {
            TSqlDataSet *dataSet = GridOf(context)->DataSet();
            return dataSet ? dataSet->RecordCount() : 0;
        });
    };
    FRecord.CurrentKey = [](void *context) -> int64_t {
        return Guarded<int64_t>(0, [&] {
            TSqlDataSet *dataSet = GridOf(context)->DataSet();
            // A key of 0 stands for no row: no data set, an empty one, or a failure.
            return dataSet && !dataSet->IsEmpty() ? dataSet->FieldValue(QStringLiteral("i1")).toLongLong() : 0;
        });
    };
    FRecord.First = [](void *context) {
        Guarded<int>(0, [&] {
            if (TSqlDataSet *dataSet = GridOf(context)->DataSet())
                dataSet->First();
            return 0;
        });
    };
    FRecord.Next = [](void *context) {
        Guarded<int>(0, [&] {
            if (TSqlDataSet *dataSet = GridOf(context)->DataSet())
                dataSet->Next();
            return 0;
        });
    };
    FRecord.Eof = [](void *context) -> int32_t {
        // A missing data set or a failure reports the end, so a loop that steps until Eof stops.
        return Guarded<int32_t>(1, [&] {
            TSqlDataSet *dataSet = GridOf(context)->DataSet();
            return !dataSet || dataSet->Eof() ? 1 : 0;
        });
    };
    FRecord.EditPost = [](void *context) -> int32_t {
        return Guarded<int32_t>(0, [&] {
            TSqlDataSet *dataSet = GridOf(context)->DataSet();
            // Edits and posts the current row without changing a value, so that what the data set
            // does on posting is done for it. If the post fails, Cancel takes the row out of
            // editing and the result is 0.
            if (!dataSet || !dataSet->Edit())
                return 0;
            if (!dataSet->Post()) {
                dataSet->Cancel();
                return 0;
            }
            return 1;
        });
    };
    FRecord.LocateKey = [](void *context, int64_t key) -> int32_t {
        return Guarded<int32_t>(0, [&] {
            TSqlDataSet *dataSet = GridOf(context)->DataSet();
            return dataSet && dataSet->Locate(QStringLiteral("i1"), qlonglong(key)) ? 1 : 0;
        });
    };
}

const TDBGridRecord *TOvDBGrid::GridRecord()
{
    return &FRecord;
}
