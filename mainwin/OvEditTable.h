// The table-editing component of the main window: the 52 commands that mark rows, select
// them, copy and paste through the clipboard, clear and delete rows, add, rename, resize
// and drop columns, set fonts and colours and the row order. Each command first checks
// its lock and asks its question, then calls the goods data set, the grid keeper and the
// folders tree; the component keeps only the grid's font and colour settings.
#pragma once

#include "foundation/OvComComp.h"

#include <QPointer>
#include <QString>

#include <array>

class QLineEdit;
class TOrnavikTab;
class TOvPapkiA;
class TOvTuneDBGrid;

// The commands in the order of their actions.
enum class TEditCommand {
    MetkiUp,
    MetkiDown,
    MetkiInvert,
    MetkiCount,
    MetkiSelectedUp,
    MetkiSelectedDown,
    SelectUpedMetki,
    SelectAllRow,
    SelectAllCheckRow,
    SelectAllNoCheckRow,
    CopyToClipboard,
    CopyAllTable,
    CopyVisibleTable,
    CopyNoFilterTable,
    CopyPapkaTable,
    CopyColumn,
    CopyColumnSelRows,
    PasteFromClipboard,
    PasteTableFromClipboard,
    CopyValueField,
    MoveValueField,
    EditField,
    SaveField,
    ClearAllRows,
    ClearVisibleRows,
    ClearRowsPapka,
    ClearSelected,
    CleareSelectFieldRows,
    ClearSelectColumn,
    DeleteSelectedRows,
    DeleteMetkiRows,
    DeleteAllRows,
    DeletePapkaRows,
    DeleteRow,
    DeleteNullRows,
    DeleteNullSelColumnRows,
    ADDRow,
    ColumnVisbl,
    FormatSelectColumn,
    WidthSelectColumn,
    FontTitleSelectColumn,
    ColorTitleSelectColumn,
    FontSelectColumn,
    ColorSelectColumn,
    FontTable,
    ColorTable,
    NewColumn,
    EditColumnName,
    NewFieldSize,
    DeleteColumn,
    OrderByI1,
    NoOrderBy,
    Count
};

inline constexpr int kEditCommandCount = int(TEditCommand::Count);

// A getter and a binding setter for the action property Act<name>.
#define OV_EDIT_TABLE_ACTION(name)                                                                                     \
    QAction *Act##name() const                                                                                         \
    {                                                                                                                  \
        return FBindings[size_t(TEditCommand::name)].Action;                                                           \
    }                                                                                                                  \
    void SetAct##name(QAction *action)                                                                                 \
    {                                                                                                                  \
        BindCommand(TEditCommand::name, action);                                                                       \
    }

class TOvEditTable : public TOvCComponent
{
    Q_OBJECT
    Q_PROPERTY(QAction *ActMetkiUp READ ActMetkiUp WRITE SetActMetkiUp)
    Q_PROPERTY(QAction *ActMetkiDown READ ActMetkiDown WRITE SetActMetkiDown)
    Q_PROPERTY(QAction *ActMetkiInvert READ ActMetkiInvert WRITE SetActMetkiInvert)
    Q_PROPERTY(QAction *ActMetkiCount READ ActMetkiCount WRITE SetActMetkiCount)
    Q_PROPERTY(QAction *ActMetkiSelectedUp READ ActMetkiSelectedUp WRITE SetActMetkiSelectedUp)
    Q_PROPERTY(QAction *ActMetkiSelectedDown READ ActMetkiSelectedDown WRITE SetActMetkiSelectedDown)
    Q_PROPERTY(QAction *ActSelectUpedMetki READ ActSelectUpedMetki WRITE SetActSelectUpedMetki)
    Q_PROPERTY(QAction *ActSelectAllRow READ ActSelectAllRow WRITE SetActSelectAllRow)
    Q_PROPERTY(QAction *ActSelectAllCheckRow READ ActSelectAllCheckRow WRITE SetActSelectAllCheckRow)
    Q_PROPERTY(QAction *ActSelectAllNoCheckRow READ ActSelectAllNoCheckRow WRITE SetActSelectAllNoCheckRow)
    Q_PROPERTY(QAction *ActCopyToClipboard READ ActCopyToClipboard WRITE SetActCopyToClipboard)
    Q_PROPERTY(QAction *ActCopyAllTable READ ActCopyAllTable WRITE SetActCopyAllTable)
    Q_PROPERTY(QAction *ActCopyVisibleTable READ ActCopyVisibleTable WRITE SetActCopyVisibleTable)
    Q_PROPERTY(QAction *ActCopyNoFilterTable READ ActCopyNoFilterTable WRITE SetActCopyNoFilterTable)
    Q_PROPERTY(QAction *ActCopyPapkaTable READ ActCopyPapkaTable WRITE SetActCopyPapkaTable)
    Q_PROPERTY(QAction *ActCopyColumn READ ActCopyColumn WRITE SetActCopyColumn)
    Q_PROPERTY(QAction *ActCopyColumnSelRows READ ActCopyColumnSelRows WRITE SetActCopyColumnSelRows)
    Q_PROPERTY(QAction *ActPasteFromClipboard READ ActPasteFromClipboard WRITE SetActPasteFromClipboard)
    Q_PROPERTY(QAction *ActPasteTableFromClipboard READ ActPasteTableFromClipboard WRITE SetActPasteTableFromClipboard)
    Q_PROPERTY(QAction *ActCopyValueField READ ActCopyValueField WRITE SetActCopyValueField)
    Q_PROPERTY(QAction *ActMoveValueField READ ActMoveValueField WRITE SetActMoveValueField)
    Q_PROPERTY(QAction *ActEditField READ ActEditField WRITE SetActEditField)
    Q_PROPERTY(QAction *ActSaveField READ ActSaveField WRITE SetActSaveField)
    Q_PROPERTY(QAction *ActClearAllRows READ ActClearAllRows WRITE SetActClearAllRows)
    Q_PROPERTY(QAction *ActClearVisibleRows READ ActClearVisibleRows WRITE SetActClearVisibleRows)
    Q_PROPERTY(QAction *ActClearRowsPapka READ ActClearRowsPapka WRITE SetActClearRowsPapka)
    Q_PROPERTY(QAction *ActClearSelected READ ActClearSelected WRITE SetActClearSelected)
    Q_PROPERTY(QAction *ActCleareSelectFieldRows READ ActCleareSelectFieldRows WRITE SetActCleareSelectFieldRows)
    Q_PROPERTY(QAction *ActClearSelectColumn READ ActClearSelectColumn WRITE SetActClearSelectColumn)
    Q_PROPERTY(QAction *ActDeleteSelectedRows READ ActDeleteSelectedRows WRITE SetActDeleteSelectedRows)
    Q_PROPERTY(QAction *ActDeleteMetkiRows READ ActDeleteMetkiRows WRITE SetActDeleteMetkiRows)
    Q_PROPERTY(QAction *ActDeleteAllRows READ ActDeleteAllRows WRITE SetActDeleteAllRows)
    Q_PROPERTY(QAction *ActDeletePapkaRows READ ActDeletePapkaRows WRITE SetActDeletePapkaRows)
    Q_PROPERTY(QAction *ActDeleteRow READ ActDeleteRow WRITE SetActDeleteRow)
    Q_PROPERTY(QAction *ActDeleteNullRows READ ActDeleteNullRows WRITE SetActDeleteNullRows)
    Q_PROPERTY(QAction *ActDeleteNullSelColumnRows READ ActDeleteNullSelColumnRows WRITE SetActDeleteNullSelColumnRows)
    Q_PROPERTY(QAction *ActADDRow READ ActADDRow WRITE SetActADDRow)
    Q_PROPERTY(QAction *ActColumnVisbl READ ActColumnVisbl WRITE SetActColumnVisbl)
    Q_PROPERTY(QAction *ActFormatSelectColumn READ ActFormatSelectColumn WRITE SetActFormatSelectColumn)
    Q_PROPERTY(QAction *ActWidthSelectColumn READ ActWidthSelectColumn WRITE SetActWidthSelectColumn)
    Q_PROPERTY(QAction *ActFontTitleSelectColumn READ ActFontTitleSelectColumn WRITE SetActFontTitleSelectColumn)
    Q_PROPERTY(QAction *ActColorTitleSelectColumn READ ActColorTitleSelectColumn WRITE SetActColorTitleSelectColumn)
    Q_PROPERTY(QAction *ActFontSelectColumn READ ActFontSelectColumn WRITE SetActFontSelectColumn)
    Q_PROPERTY(QAction *ActColorSelectColumn READ ActColorSelectColumn WRITE SetActColorSelectColumn)
    Q_PROPERTY(QAction *ActFontTable READ ActFontTable WRITE SetActFontTable)
    Q_PROPERTY(QAction *ActColorTable READ ActColorTable WRITE SetActColorTable)
    Q_PROPERTY(QAction *ActNewColumn READ ActNewColumn WRITE SetActNewColumn)
    Q_PROPERTY(QAction *ActEditColumnName READ ActEditColumnName WRITE SetActEditColumnName)
    Q_PROPERTY(QAction *ActNewFieldSize READ ActNewFieldSize WRITE SetActNewFieldSize)
    Q_PROPERTY(QAction *ActDeleteColumn READ ActDeleteColumn WRITE SetActDeleteColumn)
    Q_PROPERTY(QAction *ActOrderByI1 READ ActOrderByI1 WRITE SetActOrderByI1)
    Q_PROPERTY(QAction *ActNoOrderBy READ ActNoOrderBy WRITE SetActNoOrderBy)
    Q_PROPERTY(bool EditingFormatSelectColumn READ EditingFormatSelectColumn)

public:
    // Marks the kinds the add-column dialog offers: integer, text, money and date-time.
    explicit TOvEditTable(QWidget *ownerForm);
    ~TOvEditTable() override;

    TOvTuneDBGrid *OvTuneDBGrid() const;
    void SetOvTuneDBGrid(TOvTuneDBGrid *keeper);
    TOrnavikTab *OrnavikTab() const;
    void SetOrnavikTab(TOrnavikTab *dataSet);
    TOvPapkiA *OvPapkiA() const;
    void SetOvPapkiA(TOvPapkiA *tree);

    // The grid has a selected column whose field takes a display format.
    bool EditingFormatSelectColumn() const;
    // The grid's selected column holds a text field.
    bool TextSelectColumn() const;

    // The grid's font, font colour and background under this component's name.
    void LoadTunes();
    void SaveTunes();

    // Runs the command as its action does, guards and question first.
    void Execute(TEditCommand command, QObject *sender = nullptr);

    OV_EDIT_TABLE_ACTION(MetkiUp)
    OV_EDIT_TABLE_ACTION(MetkiDown)
    OV_EDIT_TABLE_ACTION(MetkiInvert)
    OV_EDIT_TABLE_ACTION(MetkiCount)
    OV_EDIT_TABLE_ACTION(MetkiSelectedUp)
    OV_EDIT_TABLE_ACTION(MetkiSelectedDown)
    OV_EDIT_TABLE_ACTION(SelectUpedMetki)
    OV_EDIT_TABLE_ACTION(SelectAllRow)
    OV_EDIT_TABLE_ACTION(SelectAllCheckRow)
    OV_EDIT_TABLE_ACTION(SelectAllNoCheckRow)
    OV_EDIT_TABLE_ACTION(CopyToClipboard)
    OV_EDIT_TABLE_ACTION(CopyAllTable)
    OV_EDIT_TABLE_ACTION(CopyVisibleTable)
    OV_EDIT_TABLE_ACTION(CopyNoFilterTable)
    OV_EDIT_TABLE_ACTION(CopyPapkaTable)
    OV_EDIT_TABLE_ACTION(CopyColumn)
    OV_EDIT_TABLE_ACTION(CopyColumnSelRows)
    OV_EDIT_TABLE_ACTION(PasteFromClipboard)
    OV_EDIT_TABLE_ACTION(PasteTableFromClipboard)
    OV_EDIT_TABLE_ACTION(CopyValueField)
    OV_EDIT_TABLE_ACTION(MoveValueField)
    OV_EDIT_TABLE_ACTION(EditField)
    OV_EDIT_TABLE_ACTION(SaveField)
    OV_EDIT_TABLE_ACTION(ClearAllRows)
    OV_EDIT_TABLE_ACTION(ClearVisibleRows)
    OV_EDIT_TABLE_ACTION(ClearRowsPapka)
    OV_EDIT_TABLE_ACTION(ClearSelected)
    OV_EDIT_TABLE_ACTION(CleareSelectFieldRows)
    OV_EDIT_TABLE_ACTION(ClearSelectColumn)
    OV_EDIT_TABLE_ACTION(DeleteSelectedRows)
    OV_EDIT_TABLE_ACTION(DeleteMetkiRows)
    OV_EDIT_TABLE_ACTION(DeleteAllRows)
    OV_EDIT_TABLE_ACTION(DeletePapkaRows)
    OV_EDIT_TABLE_ACTION(DeleteRow)
    OV_EDIT_TABLE_ACTION(DeleteNullRows)
    OV_EDIT_TABLE_ACTION(DeleteNullSelColumnRows)
    OV_EDIT_TABLE_ACTION(ADDRow)
    OV_EDIT_TABLE_ACTION(ColumnVisbl)
    OV_EDIT_TABLE_ACTION(FormatSelectColumn)
    OV_EDIT_TABLE_ACTION(WidthSelectColumn)
    OV_EDIT_TABLE_ACTION(FontTitleSelectColumn)
    OV_EDIT_TABLE_ACTION(ColorTitleSelectColumn)
    OV_EDIT_TABLE_ACTION(FontSelectColumn)
    OV_EDIT_TABLE_ACTION(ColorSelectColumn)
    OV_EDIT_TABLE_ACTION(FontTable)
    OV_EDIT_TABLE_ACTION(ColorTable)
    OV_EDIT_TABLE_ACTION(NewColumn)
    OV_EDIT_TABLE_ACTION(EditColumnName)
    OV_EDIT_TABLE_ACTION(NewFieldSize)
    OV_EDIT_TABLE_ACTION(DeleteColumn)
    OV_EDIT_TABLE_ACTION(OrderByI1)
    OV_EDIT_TABLE_ACTION(NoOrderBy)

private:
    void BindCommand(TEditCommand command, QAction *action);
    bool IsWired() const;
    // The lock and the question of the command; false when it must stop.
    bool MayRun(TEditCommand command);
    void Run(TEditCommand command, QObject *sender);
    // The field of the grid's selected column; empty when there is none.
    QString SelectedField() const;
    int CurrentFolder() const;
    // The open cell editor of the grid, when there is one.
    QLineEdit *CellEditor() const;
    void AdjustRows();
    void SetMarkOfSelected(const QString &value);
    void SetMarks(const QString &value);
    void DeleteRowsEmptyInColumn();
    void NewColumn();
    void EditColumnName();
    void DeleteColumn();
    void ChooseTableFont();
    void ChooseTableColor();

    QPointer<TOvTuneDBGrid> FOvTuneDBGrid;
    QPointer<TOrnavikTab> FOrnavikTab;
    QPointer<TOvPapkiA> FOvPapkiA;
    std::array<TComboControl, kEditCommandCount> FBindings;
    // Fonts on Linux have no character set; the stored one is written back unchanged.
    int FFontCharset = 1;
};

#undef OV_EDIT_TABLE_ACTION
